// The Edit menu's commands on the document: cut, paste (also behind Duplicate) and select all,
// each one step of the history. Copying needs nothing of the document but its selection
// (TClipboardCodec::Encode).
#include "clipboard/ClipboardCodec.h"
#include "document/CrcDoc.h"

void TCircuitDoc::CutSelection() {
    ResetLinkMode();
    if (FEditor.SelectionEmpty()) return;
    DeleteSelection();
    CommitEdit(QStringLiteral("Cut"));
    DocRepaint();
}

bool TCircuitDoc::PasteCircuit(const QByteArray& bytes, std::optional<QPoint> at,
                               const QString& label, QString* refusal) {
    ResetLinkMode();
    QString component;
    switch (TClipboardCodec::Paste(*this, bytes, at, &component)) {
    case TClipboardCodec::TPasteStatus::Ok:
        GeometryChanged();
        break;
    case TClipboardCodec::TPasteStatus::UnknownKey:
        if (refusal) *refusal = UnknownKeyMessage(component);
        return false;
    default:
        return false;
    }
    CommitEdit(label);
    FHost.HideInspector(this);
    DocRepaint();
    return true;
}

void TCircuitDoc::SelectAll() {
    ResetLinkMode();
    FEditor.SelectAll();
    // The selection is remembered with the state, so an undo right after brings it back too.
    CommitEdit();
    DocRepaint();
}
