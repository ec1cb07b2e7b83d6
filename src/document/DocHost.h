// What a document needs from the main window. The editor implements it; tests use a recording fake.
#pragma once

#include "model/LinkNode.h"

#include <QString>
#include <QStringList>

class TLibrary;
class TCircuitDoc;
class TIOMarker;

enum class TMsgIcon { None, Error, Warning, Information };
enum TMsgButton : int { mbOK = 1, mbYes = 2, mbNo = 4, mbCancel = 8 };
enum class TMsgResult { Ok, Yes, No, Cancel };

class TDocHost {
public:
    virtual ~TDocHost() = default;

    // The one component library.
    virtual TLibrary& Library() = 0;

    // View options.
    virtual bool HighlightingLink() const = 0;
    virtual bool IOLabel() const = 0;
    virtual bool CompLabel() const = 0;
    // Multi-bit markers show their values beside their bodies (and, with link highlighting, their
    // pin stubs the colours of their bits). Off: the plain drawing.
    virtual bool MarkerValues() const { return false; }

    // The grid point under the pointer on `doc`'s drawing surface is now (x, y).
    virtual void ShowPointer(TCircuitDoc* doc, int32_t x, int32_t y) = 0;
    // `doc`'s modified mark is now `modified` (set again on every change).
    virtual void ShowModified(TCircuitDoc* doc, bool modified) = 0;

    // The drawing surface of `doc` needs repainting.
    virtual void RepaintDocument(TCircuitDoc* doc) = 0;

    // The object inspector should show the element picked now (or nothing).
    virtual void RefreshInspector(TCircuitDoc* doc) = 0;

    // The object inspector shows `element` of kind `type` (a TLink for ccLink).
    virtual void InspectElement(TCircuitDoc* doc, TComponentType type, void* element) {
        (void)type;
        (void)element;
        RefreshInspector(doc);
    }
    // The object inspector shows nothing.
    virtual void HideInspector(TCircuitDoc* doc) { RefreshInspector(doc); }

    // The document's edit history changed: a step was added, taken back or done again, or the
    // saved state moved (undo and redo commands show their state).
    virtual void HistoryChanged(TCircuitDoc* doc) { (void)doc; }

    // An edit of `doc` may begin (a press on its drawing, a key that edits, undo, redo): whatever
    // runs the circuit on its own stops first.
    virtual void EditBegins(TCircuitDoc* doc) { (void)doc; }
    // An input marker's value of `doc` changed outside the edit history (a poke, the value
    // editor, the inspector): simulation that follows the inputs runs again.
    virtual void InputChanged(TCircuitDoc* doc) { (void)doc; }
    // A poke asks for a new value of multi-bit input marker `marker` of `doc`.
    virtual void EditInputValue(TCircuitDoc* doc, TIOMarker& marker) {
        (void)doc;
        (void)marker;
    }

    // Puts the palette back on the selection tool.
    virtual void ResetOperation() = 0;

    // The main window's Close command (closes the active document's tab).
    virtual void CloseActiveDocument() = 0;

    // A modal message box; `buttons` is a combination of TMsgButton.
    virtual TMsgResult MessageBox(const QString& text, TMsgIcon icon, int buttons) = 0;

    // The Warning dialog with its caption ("Warning" or "Error") and one line per finding.
    virtual void ShowWarning(const QString& caption, const QStringList& lines) = 0;
};
