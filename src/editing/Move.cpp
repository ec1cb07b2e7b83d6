// Dragging the selection: one grid step per axis at a time, each step pushed back as a whole when
// it breaks a limit (the drawing area, a segment shorter than one cell, a pin leaving the line of
// a wire end that may not follow it); then the nodes are realigned and the view scrolls at its
// edges.
#include "editing/CircuitEditor.h"
#include "library/Lib.h"
#include "model/Connection.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace {
enum TStepDir { sdNone = -1, sdUp = dirUp, sdLeft = dirLeft, sdDown = dirDown, sdRight = dirRight };

// The direction of a step (previous minus new position), or none for a zero or slanted step.
TStepDir StepDirection(int32_t oldX, int32_t oldY) {
    if (oldX == 0) return oldY > 0 ? sdUp : oldY < 0 ? sdDown : sdNone;
    if (oldY == 0) return oldX > 0 ? sdLeft : sdRight;
    return sdNone;
}

// The correction to apply on one axis: with a negative first value the smallest value, else the
// largest magnitude.
int32_t PickCorrection(const std::vector<int64_t>& list) {
    int64_t v = 0;
    if (list.front() < 0)
        v = *std::min_element(list.begin(), list.end());
    else
        for (int64_t x : list)
            v = std::max(v, x < 0 ? -x : x);
    return int32_t(std::clamp<int64_t>(v, -TViewport::ContentWidth, TViewport::ContentWidth));
}
} // namespace

bool TCircuitEditor::PinPointOf(const TLinkNode& node, QPoint* point) const {
    const TElement* owner = node.CmpOwnerPtr;
    if (!owner) return false;
    if (owner->IsMarker() && MarkerBits(owner->LibID()) == 1) {
        if (owner->MainNode() != &node) return false;
        *point = ConnectionPoint(*owner, !IsInputMarkerCode(owner->LibID()), 0, Lib(),
                                 FCircuit.CellSize);
        return true;
    }
    for (bool output : {false, true}) {
        const TLinkCollection& pins = output ? owner->Output() : owner->Input();
        for (size_t i = 0; i < pins.size(); ++i)
            if (pins[i] == &node) {
                *point = ConnectionPoint(*owner, output, int(i), Lib(), FCircuit.CellSize);
                return true;
            }
    }
    return false;
}

void TCircuitEditor::ShiftSelection(int32_t delta, Qt::Orientation axis) {
    // Everything that moves is taken as it is by the searches from now on.
    MakeSelectionLive();
    const bool horz = axis == Qt::Horizontal;
    const std::unordered_set<const TLink*> selected(FEdit.SelectedLinkList.begin(),
                                                    FEdit.SelectedLinkList.end());
    for (TLink* link : FEdit.SelectedLinkList)
        for (auto it = link->Nodes.rbegin(); it != link->Nodes.rend(); ++it) {
            PLinkNode n = *it;
            if (!n || (link->IsReference(n) && selected.count(n->MainLink))) continue;
            if (horz && (n->MoveDir == mdHorz || n->MoveDir == mdAll)) n->X += delta;
            if (!horz && (n->MoveDir == mdVert || n->MoveDir == mdAll)) n->Y += delta;
        }
    auto shift = [&](TElement& e) {
        if (horz)
            e.SetX(e.X() + delta);
        else
            e.SetY(e.Y() + delta);
    };
    for (TBaseComponent* c : FEdit.SelectedCompList)
        shift(*c);
    for (TIOMarker* m : FEdit.SelectedInputList)
        shift(*m);
    for (TIOMarker* m : FEdit.SelectedOutputList)
        shift(*m);
}

void TCircuitEditor::Drag(int x, int y) {
    const int c = FCircuit.CellSize;

    // 1. At the window's edges the view scrolls by five cells; this move's step stays as it was.
    if (x > FViewport.ClientWidth)
        ScrollTo(Qt::Horizontal, FViewport.ScrollX + 5 * c);
    else if (x < 0)
        ScrollTo(Qt::Horizontal, FViewport.ScrollX - 5 * c);
    if (y > FViewport.ClientHeight)
        ScrollTo(Qt::Vertical, FViewport.ScrollY + 5 * c);
    else if (y < 0)
        ScrollTo(Qt::Vertical, FViewport.ScrollY - 5 * c);

    // 2. The step itself.
    StepSelection();

    // 3. A selection rectangle follows the pointer.
    if (!FEdit.MovSelect) FEdit.RectTo = QPoint(FEdit.MovX, FEdit.MovY);
    // 4. The inspector shows the new positions.
    FSite.RefreshInspector();
    FSite.Repaint();
}

void TCircuitEditor::StepSelection() {
    const int c = FCircuit.CellSize;
    const int64_t hr = TViewport::ContentWidth, vr = TViewport::ContentHeight;
    // Everything that moves is taken as it is by the searches from now on.
    MakeSelectionLive();

    // 1. One step per axis; the queue is worked off from its end, so the vertical step goes first.
    FEdit.MoveQueue.push_back(QPoint(FEdit.OldX, 0));
    FEdit.MoveQueue.push_back(QPoint(0, FEdit.OldY));

    const std::unordered_set<const TLink*> selected(FEdit.SelectedLinkList.begin(),
                                                    FEdit.SelectedLinkList.end());
    // 2. Each step: move, collect the corrections the limits ask for, apply one per axis.
    while (!FEdit.MoveQueue.empty()) {
        FEdit.OldX = FEdit.MoveQueue.back().x();
        FEdit.OldY = FEdit.MoveQueue.back().y();
        const TStepDir dir = StepDirection(FEdit.OldX, FEdit.OldY);
        std::vector<int64_t> xs, ys;

        auto moveElement = [&](TElement& e, int64_t reduce) {
            e.SetPosition(e.X() - FEdit.OldX, e.Y() - FEdit.OldY);
            const int64_t ex = e.X(), ey = e.Y();
            if (dir == sdUp && ey < c) ys.push_back(c - ey - reduce);
            if (dir == sdLeft && ex < c) xs.push_back(c - ex - reduce);
            if (dir == sdDown && ey > vr - 2 * c) ys.push_back(vr - 2 * c - ey - reduce);
            if (dir == sdRight && ex > hr - c) xs.push_back(hr - c - ex - reduce);
        };
        for (TBaseComponent* cmp : FEdit.SelectedCompList)
            moveElement(*cmp, 0);
        // A 1-bit marker keeps its centre, not its corner, within the limits.
        for (auto* list : {&FEdit.SelectedInputList, &FEdit.SelectedOutputList})
            for (TIOMarker* m : *list)
                moveElement(*m, m->Bits() == 1 ? c / 2 : 0);

        for (TLink* link : FEdit.SelectedLinkList)
            for (auto it = link->Nodes.rbegin(); it != link->Nodes.rend(); ++it) {
                PLinkNode n = *it;
                // A junction of a selected main link moves with that link, once.
                if (!n || (link->IsReference(n) && selected.count(n->MainLink))) continue;
                if (n->MoveDir == mdHorz || n->MoveDir == mdAll) n->X -= FEdit.OldX;
                if (n->MoveDir == mdVert || n->MoveDir == mdAll) n->Y -= FEdit.OldY;
            }

        for (TLink* link : FEdit.SelectedLinkList)
            for (PLinkNode n : link->Nodes) {
                if (!n) continue;
                const int64_t nx = n->X, ny = n->Y;
                const TLinkNode* const* k = n->Child;
                switch (dir) {
                case sdUp:
                    if (k[dirUp] && ny < int64_t(k[dirUp]->Y) + c)
                        ys.push_back(int64_t(k[dirUp]->Y) + c - ny);
                    if (ny < c) ys.push_back(c - ny);
                    break;
                case sdLeft:
                    if (k[dirLeft] && nx < int64_t(k[dirLeft]->X) + c)
                        xs.push_back(int64_t(k[dirLeft]->X) + c - nx);
                    if (nx < c) xs.push_back(c - nx);
                    break;
                case sdDown:
                    if (k[dirDown] && ny > int64_t(k[dirDown]->Y) - c)
                        ys.push_back(int64_t(k[dirDown]->Y) - c - ny);
                    if (ny > vr - 2 * c) ys.push_back(vr - 2 * c - ny);
                    break;
                case sdRight:
                    if (k[dirRight] && nx > int64_t(k[dirRight]->X) - c)
                        xs.push_back(int64_t(k[dirRight]->X) - c - nx);
                    if (nx > hr - c) xs.push_back(hr - c - nx);
                    break;
                case sdNone:
                    break;
                }
                // A wire end that may only slide along its line pulls its element back onto it.
                if (n->CmpOwnerPtr && (n->MoveDir == mdHorz || n->MoveDir == mdVert)) {
                    QPoint p;
                    if (PinPointOf(*n, &p)) {
                        if (n->MoveDir == mdHorz && n->Y != p.y())
                            ys.push_back(int64_t(n->Y) - p.y());
                        if (n->MoveDir == mdVert && n->X != p.x())
                            xs.push_back(int64_t(n->X) - p.x());
                    }
                }
            }

        if (!xs.empty()) ShiftSelection(PickCorrection(xs), Qt::Horizontal);
        if (!ys.empty()) ShiftSelection(PickCorrection(ys), Qt::Vertical);
        FEdit.MoveQueue.pop_back();
    }

    // 3. Every segment horizontal or vertical again after nodes moved by different amounts.
    for (TLink* link : FEdit.SelectedLinkList)
        for (PLinkNode n : link->Nodes) {
            if (!n) continue;
            if (n->Child[dirDown])
                n->X = n->Child[dirDown]->X;
            else if (n->Child[dirUp])
                n->X = n->Child[dirUp]->X;
            if (n->Child[dirRight])
                n->Y = n->Child[dirRight]->Y;
            else if (n->Child[dirLeft])
                n->Y = n->Child[dirLeft]->Y;
        }
}

void TCircuitEditor::NudgeSelection(int dx, int dy) {
    if (FEdit.SelectedCompList.empty() && FEdit.SelectedInputList.empty() &&
        FEdit.SelectedOutputList.empty() && FEdit.SelectedLinkList.empty())
        return;
    // A step is the previous position minus the new one, as while dragging.
    FEdit.OldX = -dx * FCircuit.CellSize;
    FEdit.OldY = -dy * FCircuit.CellSize;
    StepSelection();
    FSite.RefreshInspector();
    FSite.Repaint();
}
