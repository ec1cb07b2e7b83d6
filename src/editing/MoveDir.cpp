// Move directions of the selected links' nodes: how each node follows a drag of the selection.
#include "editing/CircuitEditor.h"

#include <unordered_set>

void TCircuitEditor::CalcMoveDir() {
    const std::unordered_set<const TLink*> selectedLinks(FEdit.SelectedLinkList.begin(),
                                                         FEdit.SelectedLinkList.end());
    auto selected = [&](const TLink* l) { return l && selectedLinks.count(l) != 0; };
    // A node stands in a link's list as its own node or as a junction reference.
    auto inList = [](const TLink* l, const TLinkNode* n) {
        return n && (n->OwnerLink == l || n->ParentLink == l);
    };

    // First pass: junctions. One whose crossed link stays put slides along the crossed segment;
    // one whose own link stays put moves only along that link's last segment.
    for (TLink* link : FEdit.SelectedLinkList) {
        for (auto it = link->Nodes.rbegin(); it != link->Nodes.rend(); ++it) {
            PLinkNode n = *it;
            if (!n) continue;
            n->MoveDir = mdAll;
            PLinkNode* c = n->Child;
            if (!selected(n->ParentLink)) {
                if (c[1] && c[3] && (c[0] || c[2])) n->MoveDir = mdHorz;
                if (c[0] && c[2] && (c[1] || c[3])) n->MoveDir = mdVert;
            }
            if (!selected(n->MainLink)) {
                if (inList(link, c[1]) && c[1] && c[3] && (c[0] || c[2])) n->MoveDir = mdVert;
                if (inList(link, c[0]) && c[0] && c[2] && (c[1] || c[3])) n->MoveDir = mdHorz;
            }
        }
    }

    // Second pass: a pin node of an element that stays behind stays on its pin, and the straight
    // run of wire that leaves it, up to its first bend, slides only along its line.
    for (TLink* link : FEdit.SelectedLinkList) {
        for (auto it = link->Nodes.rbegin(); it != link->Nodes.rend(); ++it) {
            PLinkNode n = *it;
            if (!n || !n->CmpOwnerPtr || n->CmpOwnerPtr->Selected()) continue;
            n->MoveDir = mdNone;
            int e = -1;
            for (int d : {1, 3, 0, 2})
                if (n->Child[d]) {
                    e = d;
                    break;
                }
            if (e < 0) continue;
            const TMoveDirect along = (e == 1 || e == 3) ? mdHorz : mdVert;
            // The run ends: no circuit has a cycle of neighbours in one direction (the file reader
            // refuses one).
            for (PLinkNode h = n; h->Child[e];) {
                PLinkNode k = h->Child[e];
                k->MoveDir = (k->ParentLink == link && !selected(k->MainLink)) ? mdNone : along;
                if (k->CmpOwnerPtr && !k->CmpOwnerPtr->Selected()) k->MoveDir = mdNone;
                h = k;
            }
        }
    }
}
