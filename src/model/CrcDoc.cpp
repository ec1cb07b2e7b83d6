// The document container: creation, destruction and clearing.
#include "model/CrcDoc.h"

TCircuitDoc::TCircuitDoc(TDocHost& host) : FHost(host) {}

TCircuitDoc::~TCircuitDoc() { Clear(); }

void TCircuitDoc::Clear() {
    // Links go last to first; each releases the nodes it owns (junction references are skipped,
    // they belong to their main link).
    while (!FLinkList.empty())
        FLinkList.pop_back();
    FSelectedLinkList.clear();
    FLinkListNames.clear();
    FCurLink = nullptr;

    // The tree is rebuilt separately: the elements must not touch their items on the way out.
    while (!FComponentList.empty()) {
        FComponentList.back()->SetTreeNode(nullptr);
        FComponentList.pop_back();
    }
    FSelectedCompList.clear();
    while (!FInputList.empty()) {
        FInputList.back()->SetTreeNode(nullptr);
        FInputList.pop_back();
    }
    FSelectedInputList.clear();
    while (!FOutputList.empty()) {
        FOutputList.back()->SetTreeNode(nullptr);
        FOutputList.pop_back();
    }
    FSelectedOutputList.clear();
    FComponentListSort.clear(); // it would only point at released components
    FHost.RepaintDocument(this);
}
