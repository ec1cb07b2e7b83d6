// The Edit menu: undo and redo of the active document's steps, and the clipboard commands.
#include "clipboard/ClipboardCodec.h"
#include "history/History.h"
#include "shell/ClockControl.h"
#include "shell/DocView.h"
#include "shell/Icons.h"
#include "shell/LiveRun.h"
#include "shell/Main.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>

// Creates the Edit menu's actions and carries out their commands on the active document. Undo and
// Redo take their state and text from the document's history, and HistoryChanged refreshes them
// after a step. Copy, Cut, Paste and Duplicate share one byte form made by TClipboardCodec: Cut is
// Copy followed by a removal, while Paste and Duplicate both end in the Paste helper. Without an
// active document the commands do nothing.
void TMainForm::CreateEditActions() {
    AddActions({
        {&ActUndo,
         "Undo",
         {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         "undo",
         &TMainForm::ActUndoExecute},
        {&ActRedo,
         "Redo",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         "redo",
         &TMainForm::ActRedoExecute},
        {&ActCut, "Cut", {QKeySequence(Qt::CTRL | Qt::Key_X)}, "", &TMainForm::ActCutExecute},
        {&ActCopy, "Copy", {QKeySequence(Qt::CTRL | Qt::Key_C)}, "", &TMainForm::ActCopyExecute},
        {&ActPaste, "Paste", {QKeySequence(Qt::CTRL | Qt::Key_V)}, "", &TMainForm::ActPasteExecute},
        {&ActDuplicate,
         "Duplicate",
         {QKeySequence(Qt::CTRL | Qt::Key_D)},
         "",
         &TMainForm::ActDuplicateExecute},
        {&ActSelectAll,
         "Select All",
         {QKeySequence(Qt::CTRL | Qt::Key_A)},
         "",
         &TMainForm::ActSelectAllExecute},
    });
    UpdateEditActions();
}

// A null doc means the active document, and with none at all both actions are disabled. If
// UndoLabel gives "Paste", the menu item reads "Undo Paste".
void TMainForm::UpdateEditActions(TCircuitDoc* doc) {
    // Stops a call made before CreateEditActions has filled the pointers. ActUndo stands for
    // ActRedo too, as one AddActions call creates both.
    if (!ActUndo) return;
    if (!doc) doc = ActivDoc;
    const THistory* h = doc ? &doc->History() : nullptr;
    ActUndo->setEnabled(h && h->CanUndo());
    ActUndo->setText(h && h->CanUndo() ? QStringLiteral("Undo ") + h->UndoLabel()
                                       : QStringLiteral("Undo"));
    ActRedo->setEnabled(h && h->CanRedo());
    ActRedo->setText(h && h->CanRedo() ? QStringLiteral("Redo ") + h->RedoLabel()
                                       : QStringLiteral("Redo"));
}

// The document need not be the active one: the menu follows only the active document, but the live
// run is told of a change in either case.
void TMainForm::HistoryChanged(TCircuitDoc* doc) {
    if (doc == ActivDoc) UpdateEditActions(doc);
    // An edit that began outside the drawing (a rename in the inspector) stops the clock now.
    if (doc == FClock->Doc()) FClock->Stop();
    FLive->Changed(doc);
}

// The document reports the step through HistoryChanged, which updates the actions.
void TMainForm::ActUndoExecute() {
    if (ActivDoc) ActivDoc->Undo();
}

void TMainForm::ActRedoExecute() {
    if (ActivDoc) ActivDoc->Redo();
}

void TMainForm::ActCopyExecute() {
    if (!ActivDoc) return;
    const QByteArray bytes = TClipboardCodec::Encode(*ActivDoc);
    // Nothing encoded means the clipboard keeps what it held.
    if (bytes.isEmpty()) return;
    auto* mime = new QMimeData;
    mime->setData(TClipboardCodec::MimeType, bytes);
    // Other programs get the picture (offered as PNG, among others, by the platform).
    const QImage picture = TClipboardCodec::Picture(bytes, *this);
    if (!picture.isNull()) mime->setImageData(picture);
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TMainForm::ActCutExecute() {
    if (!ActivDoc) return;
    // The copy comes first: after CutSelection the part is no longer in the document to be
    // encoded.
    ActCopyExecute();
    EditBegins(ActivDoc);
    ActivDoc->CutSelection();
}

void TMainForm::ActPasteExecute() {
    if (!ActivDoc) return;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // Only the codec's own format is accepted; a picture or text from another program leaves the
    // document as it is.
    if (!mime || !mime->hasFormat(TClipboardCodec::MimeType)) return;
    const QByteArray bytes = mime->data(TClipboardCodec::MimeType);
    std::optional<QPoint> at;
    if (TDocView* view = ViewOf(ActivDoc)) {
        // The cursor position is in screen coordinates, so it goes through viewport and client
        // coordinates to a grid point. With the pointer outside the viewport, at stays empty.
        const QPoint p = view->viewport()->mapFromGlobal(QCursor::pos());
        if (view->viewport()->rect().contains(p)) {
            const QPoint client = view->ClientAt(p);
            at = ActivDoc->GridPointAt(client.x(), client.y());
        }
    }
    Paste(bytes, at, QStringLiteral("Paste"));
}

// ActivDoc must not be null; both callers check it. A failure shows a message only if PasteCircuit
// gave a reason.
void TMainForm::Paste(const QByteArray& bytes, std::optional<QPoint> at, const QString& label) {
    QString refusal;
    EditBegins(ActivDoc);
    if (ActivDoc->PasteCircuit(bytes, at, label, &refusal))
        FocusDocument();
    else if (!refusal.isEmpty())
        AskMessage(refusal, TMsgIcon::Error, mbOK);
}

// Hands the bytes straight to Paste, so the clipboard keeps its content.
void TMainForm::ActDuplicateExecute() {
    if (!ActivDoc) return;
    const QByteArray bytes = TClipboardCodec::Encode(*ActivDoc);
    if (!bytes.isEmpty()) Paste(bytes, std::nullopt, QStringLiteral("Duplicate"));
}

void TMainForm::FocusDocument() {
    // The pasted part is selected: the keys (Shift+arrows, Delete) go to the document at once.
    if (TDocView* view = ViewOf(ActivDoc)) view->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ActSelectAllExecute() {
    if (ActivDoc) ActivDoc->SelectAll();
}
