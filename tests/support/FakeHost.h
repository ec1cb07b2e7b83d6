// A recording stand-in for the main window: answers message boxes from a queue and records
// everything a document asks of it.
#pragma once

#include "document/DocHost.h"
#include "library/Lib.h"

#include <QPoint>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// Lets document code run without a window: calls made through the host interface land in public
// fields that a test fills beforehand or reads afterwards. The label and highlighting flags and
// the library are inputs that the getters hand back. The counters add up over the host's life,
// while the last-value fields are overwritten by each call. Message boxes work both ways, since a
// call is first recorded and then answered from the front of the queue. The document argument is
// ignored, so calls from several documents sharing one host are mixed together.
struct TRecordedMessage {
    QString Text;
    TMsgIcon Icon;
    int Buttons;
};

class TFakeHost : public TDocHost {
public:
    TLibrary Lib{12345u};
    bool Highlighting = false;
    bool MarkerValueText = false;
    bool IOLabels = true;
    bool CompLabels = true;
    // Empty until the first call, so a test can tell "never shown" from a shown point (0, 0).
    std::optional<QPoint> Pointer;     // the last grid point shown
    std::optional<bool> ModifiedShown; // the last modified mark shown
    int Repaints = 0;
    int InspectorRefreshes = 0;
    int InspectorShows = 0; // InspectElement calls, with the last element shown
    int InspectorHides = 0;
    TComponentType InspectedType = ccInput;
    void* Inspected = nullptr;
    int OperationResets = 0;
    int CloseCalls = 0;
    std::vector<TRecordedMessage> Messages;
    std::deque<TMsgResult> Answers; // next answers to message boxes; Ok / Cancel when empty
    QString WarningCaption;
    QStringList WarningLines;
    int WarningCalls = 0;

    TLibrary& Library() override { return Lib; }
    bool HighlightingLink() const override { return Highlighting; }
    bool IOLabel() const override { return IOLabels; }
    bool CompLabel() const override { return CompLabels; }
    bool MarkerValues() const override { return MarkerValueText; }
    void ShowPointer(TCircuitDoc*, int32_t x, int32_t y) override { Pointer = QPoint(x, y); }
    void ShowModified(TCircuitDoc*, bool modified) override { ModifiedShown = modified; }
    void RepaintDocument(TCircuitDoc*) override { ++Repaints; }
    void RefreshInspector(TCircuitDoc*) override { ++InspectorRefreshes; }
    void InspectElement(TCircuitDoc*, TComponentType type, void* element) override {
        ++InspectorShows;
        InspectedType = type;
        Inspected = element;
    }
    void HideInspector(TCircuitDoc*) override {
        ++InspectorHides;
        // InspectedType keeps the last kind shown, so it means something only while Inspected is
        // not null.
        Inspected = nullptr;
    }
    void ResetOperation() override { ++OperationResets; }
    void CloseActiveDocument() override { ++CloseCalls; }
    TMsgResult MessageBox(const QString& text, TMsgIcon icon, int buttons) override {
        Messages.push_back({text, icon, buttons});
        if (!Answers.empty()) {
            // The queued answer is not checked against the offered buttons; the test must queue
            // one that fits the box.
            TMsgResult r = Answers.front();
            Answers.pop_front();
            return r;
        }
        return (buttons & mbCancel) ? TMsgResult::Cancel : TMsgResult::Ok;
    }
    void ShowWarning(const QString& caption, const QStringList& lines) override {
        ++WarningCalls;
        WarningCaption = caption;
        WarningLines = lines;
    }
};
