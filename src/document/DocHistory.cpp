// The document's side of the edit history: when an edit ends, undo and redo as commands, the
// saved state, and the consistency check that follows every change in checking builds.
#include "document/CrcDoc.h"
#include "document/Invariants.h"
#include "files/DocTree.h"
#include "history/History.h"

void TCircuitDoc::EndEdit() {
    // A wire still being drawn or a button still held: the edit goes on.
    if (FEdit.LinkMode == lmBuild || FEdit.Move) return;
    CommitEdit();
}

void TCircuitDoc::CommitEdit(const QString& label) {
    // Inside a handler the edit is not over yet: the handler commits when it returns.
    if (FEdit.ScopeDepth > 0) return;
    // Without a history nothing tells an edit from no change: the document counts as changed.
    const bool added = FHistory ? FHistory->Commit(label) : true;
    AssertConsistent("an edit");
    if (added) {
        ++FEdit.Edits;
        SetModified();
        FHost.HistoryChanged(this);
    }
}

bool TCircuitDoc::Undo() {
    return HistoryStep(true);
}

bool TCircuitDoc::Redo() {
    return HistoryStep(false);
}

bool TCircuitDoc::HistoryStep(bool undo) {
    if (!FHistory) return false;
    {
        // The wire being drawn ends (and becomes a step); a held button lets go of its drag.
        TCircuitEditor::TEditScope scope(FEditor);
        ResetLinkMode();
        FEdit.Move = false;
    }
    if (!(undo ? FHistory->CanUndo() : FHistory->CanRedo())) return false;
    // Nothing stays selected while objects come and go.
    ResetSelection();
    if (!(undo ? FHistory->Undo() : FHistory->Redo())) return false;
    // The evaluation order may name components that are gone.
    FBuild.Order.clear();
    // The selection of the state put back, in the tree too, with move directions as after any
    // selection.
    for (TBaseComponent* c : FEdit.SelectedCompList)
        SelectElement(*c);
    for (TIOMarker* m : FEdit.SelectedInputList)
        SelectElement(*m);
    for (TIOMarker* m : FEdit.SelectedOutputList)
        SelectElement(*m);
    for (TLink* l : FEdit.SelectedLinkList)
        SelectLinkItem(*l);
    CalcMoveDir();
    GeometryChanged();
    AssertConsistent("an undo or redo");
    ++FEdit.Edits;
    FFile.Modified = !FHistory->IsClean();
    FHost.ShowModified(this, FFile.Modified);
    // The inspector shows the first selected element, else the only selected link, else nothing.
    if (!FEdit.SelectedCompList.empty())
        FHost.InspectElement(this, ccComponent, FEdit.SelectedCompList.front());
    else if (!FEdit.SelectedInputList.empty())
        FHost.InspectElement(this, ccInput, FEdit.SelectedInputList.front());
    else if (!FEdit.SelectedOutputList.empty())
        FHost.InspectElement(this, ccOutput, FEdit.SelectedOutputList.front());
    else if (FEdit.SelectedLinkList.size() == 1)
        FHost.InspectElement(this, ccLink, FEdit.SelectedLinkList.front());
    else
        FHost.HideInspector(this);
    DocRepaint();
    FHost.HistoryChanged(this);
    return true;
}

void TCircuitDoc::SetModifiedFlag(bool m) {
    FFile.Modified = m;
    if (!FHistory) return;
    if (m) {
        // Differs from its file in a way no step knows of: no undo makes it unmodified.
        FHistory->ForgetClean();
        return;
    }
    // What was saved is the state after the last step: an edit still open becomes one first.
    if (FEdit.LinkMode != lmBuild) FHistory->Commit();
    FHistory->MarkClean();
    FHost.HistoryChanged(this);
}

void TCircuitDoc::AssertConsistent(const char* after) const {
#ifdef WB_CHECK_INVARIANTS
    const QStringList broken = CheckInvariants(*this);
    if (!broken.isEmpty())
        qFatal("The circuit broke its rules after %s: %s", after,
               qPrintable(broken.join(QStringLiteral("; "))));
#else
    (void)after;
#endif
}
