// The document container: creation, destruction, clearing, the modified mark and scrolling.
#include "document/CrcDoc.h"

#include "files/DocTree.h"
#include "history/History.h"

#include <algorithm>

TCircuitDoc::TCircuitDoc(TDocHost& host, TDocUse use) : FHost(host), FUse(use) {
    if (use != TDocUse::Editing) return;
    FHistory = std::make_unique<THistory>(*this);
    FHistory->Reset();
}

TCircuitDoc::~TCircuitDoc() {
    Clear();
    // The tree keeps its items for the next document; it must not call back into this one.
    if (FTreeView && FTreeView->Owner() == this) FTreeView->FOwner = nullptr;
}

void TCircuitDoc::Clear() {
    // Every node is released once, through the link that owns it (junction references are
    // skipped, they belong to their main link), and all of them before any link goes: a junction
    // reference must not be looked at after its main link released the node.
    std::vector<PLinkNode> owned;
    for (const auto& link : FLinkList)
        for (PLinkNode n : link->Nodes)
            if (n && !link->IsReference(n)) owned.push_back(n);
    for (const auto& link : FLinkList)
        link->Nodes.clear();
    for (PLinkNode n : owned)
        delete n;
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
    GeometryChanged();
    FHost.RepaintDocument(this);
}

void TCircuitDoc::SetModified() {
    FModified = true;
    FNew = false;
    FHost.SetStatusText(2, QStringLiteral("Modified"));
}

void TCircuitDoc::DocRepaint() {
    FHost.RepaintDocument(this);
}

void TCircuitDoc::Resize(int32_t clientWidth, int32_t clientHeight) {
    FClientWidth = std::max(0, clientWidth);
    FClientHeight = std::max(0, clientHeight);
}

int32_t TCircuitDoc::ScrollTo(Qt::Orientation orientation, int32_t position) {
    const bool horz = orientation == Qt::Horizontal;
    const int32_t range = horz ? ContentWidth : ContentHeight;
    const int32_t client = horz ? FClientWidth : FClientHeight;
    position = std::clamp(position, 0, std::max(0, range - client));
    position = FCellSize * (position / FCellSize);
    (horz ? FScrollX : FScrollY) = position;
    return position;
}
