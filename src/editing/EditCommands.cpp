// The Edit menu's commands on the document: cut, paste (also behind Duplicate) and select all.
// Copying needs nothing of the document but its selection (TClipboardCodec::Encode).
#include "clipboard/ClipboardCodec.h"
#include "document/CrcDoc.h"
#include "files/DocTree.h"

#include <algorithm>

// Removes without copying: a caller that wants the selection on the clipboard must encode it
// first. With nothing selected, link drawing still ends but no "Cut" step is committed.
void TCircuitDoc::CutSelection() {
    ResetLinkMode();
    if (FEdit.SelectedCompList.empty() && FEdit.SelectedInputList.empty() &&
        FEdit.SelectedOutputList.empty() && FEdit.SelectedLinkList.empty())
        return;
    DeleteSelection();
    CommitEdit(QStringLiteral("Cut"));
    DocRepaint();
}

// Returns true only when the paste succeeded and was committed under `label`. `refusal` may be
// null and is written only for an unknown component key; other failures return false and leave it
// untouched.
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
    // The loops below append without looking for duplicates, so the lists must start empty.
    ResetSelection();
    for (const auto& c : FCircuit.ComponentList) {
        FEdit.SelectedCompList.push_back(c.get());
        SelectElement(*c);
    }
    for (const auto& m : FCircuit.InputList) {
        FEdit.SelectedInputList.push_back(m.get());
        SelectElement(*m);
    }
    for (const auto& m : FCircuit.OutputList) {
        FEdit.SelectedOutputList.push_back(m.get());
        SelectElement(*m);
    }
    for (size_t i = 0; i < FCircuit.LinkList.size(); ++i) {
        FEdit.SelectedLinkList.push_back(FCircuit.LinkList[i].get());
        // The tree item is found by list position, so link rows must be in LinkList order.
        if (FTree.View) FTree.View->SelectAdd(FTree.View->Item(ccLink, int(i)));
    }
    // Needs the complete link selection, so it follows the loops.
    CalcMoveDir();
    // The selection is remembered with the state, so an undo right after brings it back too.
    CommitEdit();
    DocRepaint();
}

QPoint TCircuitDoc::GridPointAt(int x, int y) const {
    const int c = FCircuit.CellSize;
    // Adding half a cell before the division rounds to the nearest grid point. With cells of 10
    // and no scrolling, 14 gives 10 and 15 gives 20; 3 gives 0, which the clamp raises to 10.
    const int64_t nx = ((int64_t(x) + c / 2 + FViewport.ScrollX) / c) * c;
    const int64_t ny = ((int64_t(y) + c / 2 + FViewport.ScrollY) / c) * c;
    return QPoint(int(std::clamp<int64_t>(nx, c, ContentWidth - c)),
                  int(std::clamp<int64_t>(ny, c, ContentHeight - 2 * c)));
}
