// Pointer tracking and the press dispatch: snapping to the grid, the status bar positions, the pin
// under the pointer (searched in Search.cpp), the link tool's drawing direction and the pointer
// projected onto the axis of the wire being drawn, and which tool a press goes to.
#include "editing/CircuitEditor.h"
#include "library/Lib.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Integer division that truncates, then times `c`: the grid line at or below (towards zero) v.
int64_t SnapDown(int64_t v, int c) {
    return (v / c) * c;
}
} // namespace

void TCircuitEditor::TrackPointer(int x, int y) {
    const int c = FCircuit.CellSize;
    // 64-bit, so that no pointer position can overflow; the clamp brings it back into the area.
    const int64_t nx = SnapDown(int64_t(x) + c / 2 + FViewport.ScrollX, c);
    const int64_t ny = SnapDown(int64_t(y) + c / 2 + FViewport.ScrollY, c);
    const int32_t newX = int32_t(std::clamp<int64_t>(nx, c, TViewport::ContentWidth - c));
    const int32_t newY = int32_t(std::clamp<int64_t>(ny, c, TViewport::ContentHeight - 2 * c));
    FEdit.OldX = FEdit.MovX - newX;
    FEdit.OldY = FEdit.MovY - newY;
    FEdit.MovX = newX;
    FEdit.MovY = newY;
    FEdit.PointerTracked = true;
    FSite.PointerMoved(FEdit.MovX, FEdit.MovY);
}

void TCircuitEditor::MouseMove(Qt::KeyboardModifiers, int x, int y) {
    TrackPointer(x, y);
    if (FEdit.Move)
        Drag(x, y);
    else
        FindConnector(int64_t(x) + FViewport.ScrollX, int64_t(y) + FViewport.ScrollY);
    UpdateLinkDirection(x, y);
    // While a wire is drawn the stored pointer is the projected one: the next press and the
    // rubber band drawn to it both take it from here.
    ProjectPointer();
}

void TCircuitEditor::FindConnector(int64_t px, int64_t py) {
    FEdit.SelectedConnector = ConnectorAt(px, py);
    FSite.Repaint();
}

void TCircuitEditor::UpdateLinkDirection(int x, int y) {
    if (FEdit.LinkMode != lmBuild || CurLinkID() < 0) return;
    const TLink& link = *FEdit.CurLink;
    if (link.Nodes.empty() || !link.Nodes.back()) return;
    const TLinkNode& n = *link.Nodes.back();
    const int64_t dx = std::llabs(int64_t(n.X) - FEdit.MovX),
                  dy = std::llabs(int64_t(n.Y) - FEdit.MovY);
    // The node's client position against the event's own (unsnapped) client position.
    if (dx > dy)
        FEdit.LinkDirect = int64_t(n.X) - FViewport.ScrollX < x ? dirRight : dirLeft;
    else
        FEdit.LinkDirect = int64_t(n.Y) - FViewport.ScrollY < y ? dirDown : dirUp;
}

void TCircuitEditor::ProjectPointer() {
    if (FEdit.LinkMode != lmBuild || CurLinkID() < 0) return;
    const TLink& link = *FEdit.CurLink;
    if (link.Nodes.empty() || !link.Nodes.back()) return;
    const TLinkNode& n = *link.Nodes.back();
    // The next segment is horizontal when the pointer is farther from the node sideways than up
    // or down; a tie makes it vertical.
    if (std::llabs(int64_t(n.X) - FEdit.MovX) > std::llabs(int64_t(n.Y) - FEdit.MovY))
        FEdit.MovY = n.Y;
    else
        FEdit.MovX = n.X;
}

void TCircuitEditor::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    // The Poke tool changes input values and nothing else: no edit, no modified mark, no step.
    if (FEdit.Tool == ecPoke && button == Qt::LeftButton) {
        TrackPointer(x, y);
        Poke(x, y);
        return;
    }
    TEditScope edit(*this);
    // A press is placed at the snapped position of the last pointer move; one that comes before
    // any move (the pointer never moved over the surface) tracks its own position first.
    if (!FEdit.PointerTracked) {
        TrackPointer(x, y);
        FindConnector(int64_t(x) + FViewport.ScrollX, int64_t(y) + FViewport.ScrollY);
    }
    FSite.MarkModified();
    FEdit.RectFrom = FEdit.RectTo = QPoint(FEdit.MovX, FEdit.MovY);

    if (button == Qt::RightButton) {
        if (!(shift & Qt::ControlModifier)) {
            BackToSelectTool();
            ResetLinkMode();
        }
        return;
    }

    const int32_t op = FEdit.Tool;
    if (IsMarkerCode(op) || op >= 0) {
        PlaceElement(op, shift);
    } else if (op == ecLink) {
        LinkPress();
    } else if (op == ecSelect) {
        SelectPress();
    }
    FSite.Repaint();
}

QPoint TCircuitEditor::GridPointAt(int x, int y) const {
    const int c = FCircuit.CellSize;
    const int64_t nx = ((int64_t(x) + c / 2 + FViewport.ScrollX) / c) * c;
    const int64_t ny = ((int64_t(y) + c / 2 + FViewport.ScrollY) / c) * c;
    return QPoint(int(std::clamp<int64_t>(nx, c, TViewport::ContentWidth - c)),
                  int(std::clamp<int64_t>(ny, c, TViewport::ContentHeight - 2 * c)));
}

int32_t TCircuitEditor::ScrollTo(Qt::Orientation orientation, int32_t position) {
    return FViewport.ScrollTo(orientation == Qt::Horizontal, position, FCircuit.CellSize);
}
