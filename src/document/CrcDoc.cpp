// The document container: creation, destruction, clearing, the modified mark, the wire colours
// and renaming.
#include "document/CrcDoc.h"

#include "files/DocTree.h"
#include "history/History.h"

#include <algorithm>

TCircuitDoc::TCircuitDoc(TDocHost& host, TDocUse use) : FHost(host), FUse(use) {
    if (use != TDocUse::Editing) return;
    FHistory = std::make_unique<THistory>(FCircuit, FEdit, FHost.Library());
    FHistory->Reset();
}

TCircuitDoc::~TCircuitDoc() {
    // The tree keeps its root and groups for the next document and lets go of this circuit.
    if (FTree.View) FTree.View->SetOwner(nullptr);
    Clear();
}

void TCircuitDoc::Clear() {
    FEdit.SelectedLinkList.clear();
    FEdit.SelectedCompList.clear();
    FEdit.SelectedInputList.clear();
    FEdit.SelectedOutputList.clear();
    FEdit.CurLink = nullptr;
    FCircuit.Clear();
    FBuild.Order.clear(); // it would only point at released components
    FWires = {};          // their nodes are gone
    ++FEdit.Edits;
    GeometryChanged();
    FHost.RepaintDocument(this);
}

void TCircuitDoc::SetModified() {
    FFile.Modified = true;
    FFile.New = false;
    FHost.ShowModified(this, true);
}

void TCircuitDoc::DocRepaint() {
    FHost.RepaintDocument(this);
}

void TCircuitDoc::Resize(int32_t clientWidth, int32_t clientHeight) {
    FViewport.ClientWidth = std::max(0, clientWidth);
    FViewport.ClientHeight = std::max(0, clientHeight);
}

void TCircuitDoc::ResetLinkColors() {
    FWires = {};
}

void TCircuitDoc::RenameElement(TElement& element, const QString& name) {
    FCircuit.RenameElement(element, name);
    FEditor.NameGrew(element);
}
