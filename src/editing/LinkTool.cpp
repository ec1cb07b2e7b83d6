// The link tool: starting a wire, adding bends and moving its end press by press, and the ways
// drawing ends (right click, double click, loss of focus, another tool).
#include "editing/CircuitEditor.h"

namespace {
// True when `to` lies on the axis through `from`, strictly in direction `d`.
bool Ahead(const TLinkNode& from, int32_t x, int32_t y, int d) {
    switch (d) {
    case dirUp:
        return x == from.X && y < from.Y;
    case dirLeft:
        return y == from.Y && x < from.X;
    case dirDown:
        return x == from.X && y > from.Y;
    default:
        return y == from.Y && x > from.X;
    }
}

PLinkNode NewNode(int32_t x, int32_t y, TLink* owner) {
    auto* n = new TLinkNode;
    n->X = x;
    n->Y = y;
    n->OwnerLink = owner;
    return n;
}
} // namespace

int32_t TCircuitEditor::CurLinkID() const {
    if (!FEdit.CurLink) return -1;
    // Searched from the end: a wire being drawn is usually the newest link.
    for (size_t i = FCircuit.LinkList.size(); i-- > 0;)
        if (FCircuit.LinkList[i].get() == FEdit.CurLink) return int32_t(i);
    return -1;
}

TLink* TCircuitEditor::ActiveCurLink() {
    if (FEdit.LinkMode != lmBuild) return nullptr;
    // The link being drawn must still be in the document and have its newest node.
    if (!FEdit.CurLink || CurLinkID() < 0 || FEdit.CurLink->Nodes.empty() ||
        !FEdit.CurLink->Nodes.back()) {
        FEdit.LinkMode = lmCreate;
        return nullptr;
    }
    return FEdit.CurLink;
}

void TCircuitEditor::LinkPress() {
    TLink* cur = ActiveCurLink();
    if (FEdit.LinkMode != lmBuild) ResetSelection();
    if (cur)
        ExtendLink();
    else
        StartLink();
}

void TCircuitEditor::StartLink() {
    if (FSite.HighlightingLinks()) FSite.ForgetWireValues();
    TLink* l =
        &FCircuit.AddLink(std::make_unique<TLink>(), FCircuit.FreeName(QStringLiteral("Link")));
    PLinkNode node = NewNode(FEdit.MovX, FEdit.MovY, l);
    FEdit.CurLink = l;
    l->Nodes.push_back(node);
    // The first node may land on a free pin or inside another link; drawing goes on either way.
    PLinkNode from = nullptr;
    LinkIntersect(from, node, l);
    FEdit.LinkMode = lmBuild;
    FSite.Repaint();
}

void TCircuitEditor::ExtendLink() {
    if (FSite.HighlightingLinks()) FSite.ForgetWireValues();
    TLink* l = FEdit.CurLink;
    // The wire changes from here on: the searches take it as it is.
    MakeLive(ikLinks, l, CurLinkID());
    PLinkNode n = l->Nodes.back();
    const int d = FEdit.LinkDirect & 3;
    const int o = OppositeDir(d);
    // Only the wire's own previous node counts as the last segment: a first node that is a
    // junction has the crossed link's nodes in its slots, and those must not move.
    PLinkNode prev = l->Nodes.size() >= 2 ? l->Nodes[l->Nodes.size() - 2] : nullptr;
    bool onNode = PointIntersect(FEdit.MovX, FEdit.MovY, l);

    if (prev && n->Child[o] == prev) {
        // Further along the last segment: its end moves to the pointer.
        if (Ahead(*prev, FEdit.MovX, FEdit.MovY, d)) {
            n->X = FEdit.MovX;
            n->Y = FEdit.MovY;
            if (FEdit.SelectedConnector.SelConnector != ctNone) {
                PLinkNode from = prev;
                LinkIntersect(from, n, l);
                FSite.Repaint();
                return;
            }
        }
        onNode = true;
    }
    if (prev && n->Child[d] == prev) {
        // Back along the last segment: shorten it, but never below one cell.
        const int c = FCircuit.CellSize;
        const TLinkNode& q = *prev;
        switch (d) {
        case dirUp:
            n->Y = q.Y < FEdit.MovY ? FEdit.MovY : q.Y + c;
            break;
        case dirLeft:
            n->X = q.X < FEdit.MovX ? FEdit.MovX : q.X + c;
            break;
        case dirDown:
            n->Y = FEdit.MovY < q.Y ? FEdit.MovY : q.Y - c;
            break;
        default:
            n->X = FEdit.MovX < q.X ? FEdit.MovX : q.X - c;
            break;
        }
        onNode = true;
    }
    // A bend: a new node at the pointer, when the pointer lies ahead on a free side of the end.
    if (!onNode && !n->Child[d] && Ahead(*n, FEdit.MovX, FEdit.MovY, d)) {
        PLinkNode added = NewNode(FEdit.MovX, FEdit.MovY, l);
        n->Child[d] = added;
        added->Child[o] = n;
        l->Nodes.push_back(added);
        PLinkNode from = n;
        LinkIntersect(from, added, l);
        FSite.Inspect(ccLink, l);
    }
    FSite.Repaint();
}

bool TCircuitEditor::PointIntersect(int32_t x, int32_t y, const TLink* curLink) const {
    if (!curLink) return false;
    for (const TLinkNode* n : curLink->Nodes)
        if (n && n->X == x && n->Y == y) return true;
    return false;
}

void TCircuitEditor::EndLinkDrawing() {
    // Drawing ends first, so that a palette reset calling back into ResetLinkMode finds nothing
    // left to end.
    FEdit.LinkMode = lmCreate;
    BackToSelectTool();
}

void TCircuitEditor::ResetLinkMode() {
    if (FEdit.LinkMode != lmBuild) return;
    TEditScope edit(*this); // the wire that ends here is one step
    TLink* cur = ActiveCurLink();
    FEdit.LinkMode = lmCreate;
    if (cur && cur->Nodes.size() == 1) DeleteEmptyLink(cur);
    FSite.Repaint();
}

void TCircuitEditor::DblClick(Qt::KeyboardModifiers shift) {
    TEditScope edit(*this);
    // Without Ctrl the palette returns to the selection tool and a wire of one node goes; with
    // Ctrl the tool stays and so does such a wire.
    if (!(shift & Qt::ControlModifier)) {
        BackToSelectTool();
        if (FEdit.LinkMode == lmBuild) {
            TLink* cur = ActiveCurLink();
            if (cur && cur->Nodes.size() == 1) DeleteEmptyLink(cur);
        }
    }
    FEdit.LinkMode = lmCreate;
    FSite.Repaint();
}
