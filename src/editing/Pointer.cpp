// Pointer tracking and the press dispatch: snapping to the grid, the status bar positions, the pin
// under the pointer, the link tool's drawing direction, and which tool a press goes to.
#include "library/Lib.h"
#include "model/Connection.h"
#include "model/CrcDoc.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Half the height of a pin's pointer zone around its row.
constexpr int kPinZone = 5;

// Integer division that truncates, then times `c`: the grid line at or below (towards zero) v.
int64_t SnapDown(int64_t v, int c) {
    return (v / c) * c;
}
} // namespace

void TCircuitDoc::TrackPointer(int x, int y) {
    const int c = FCellSize;
    // 64-bit, so that no pointer position can overflow; the clamp brings it back into the area.
    const int64_t nx = SnapDown(int64_t(x) + c / 2 + FScrollX, c);
    const int64_t ny = SnapDown(int64_t(y) + c / 2 + FScrollY, c);
    FNewX = int32_t(std::clamp<int64_t>(nx, c, ContentWidth - c));
    FNewY = int32_t(std::clamp<int64_t>(ny, c, ContentHeight - 2 * c));
    FOldX = FMovX - FNewX;
    FOldY = FMovY - FNewY;
    FMovX = FNewX;
    FMovY = FNewY;
    FCorX = int32_t(std::clamp<int64_t>(int64_t(x) + FScrollX, INT32_MIN / 2, INT32_MAX / 2));
    FCorY = int32_t(std::clamp<int64_t>(int64_t(y) + FScrollY, INT32_MIN / 2, INT32_MAX / 2));
    FPointerTracked = true;
    FHost.SetStatusText(0, QStringLiteral("X=") + QString::number(FMovX));
    FHost.SetStatusText(1, QStringLiteral("Y=") + QString::number(FMovY));
}

void TCircuitDoc::MouseMove(Qt::KeyboardModifiers, int x, int y) {
    TrackPointer(x, y);
    if (FMove)
        Drag(x, y);
    else
        FindConnector(int64_t(x) + FScrollX, int64_t(y) + FScrollY);
    UpdateLinkDirection(x, y);
    // The next press must see the pointer on the axis of the wire's last node even when nothing
    // is painted in between (drawing projects it the same way).
    ProjectPointer();
}

void TCircuitDoc::FindConnector(int64_t px, int64_t py) {
    const int c = FCellSize;
    const auto& reg = Lib().RegComponents();
    TSelectedConnector found;
    bool hit = false;
    auto near = [](int64_t p, int64_t row) { return row - kPinZone < p && p < row + kPinZone; };
    auto take = [&](int32_t index, TConnectorType kind, int32_t pin, QPoint point) {
        found.CompIndex = index;
        found.SelConnector = kind;
        found.SelIndex = pin;
        found.ConnPoint = point;
        hit = true;
    };

    // 1. Components: the first pin hit ends their search.
    for (size_t i = 0; i < FComponentList.size(); ++i) {
        const TBaseComponent& cmp = *FComponentList[i];
        const int64_t fx = cmp.X(), fy = cmp.Y(), w = cmp.Width();
        // Pin zones lie within one cell left of the body or right of it.
        if (px <= fx - c || px >= fx + w + c) continue;
        if (cmp.LibID() < 0 || size_t(cmp.LibID()) >= reg.size()) continue;
        const TLibComponent& rec = reg[size_t(cmp.LibID())];
        int32_t pin = -1;
        bool output = false;
        if (fx - c < px && px < fx)
            for (size_t k = 0; k < rec.InputPosArray.size() && k < cmp.Input().size(); ++k)
                if (near(py, fy + int64_t(rec.InputPosArray[k]) * c)) {
                    pin = int32_t(k);
                    break;
                }
        if (pin < 0 && fx + w < px && px < fx + w + c)
            for (size_t k = 0; k < rec.OutputPosArray.size() && k < cmp.Output().size(); ++k)
                if (near(py, fy + int64_t(rec.OutputPosArray[k]) * c)) {
                    pin = int32_t(k);
                    output = true;
                    break;
                }
        if (pin >= 0) {
            take(int32_t(i), output ? ctOutput : ctInput, pin,
                 ConnectionPoint(cmp, output, pin, Lib(), c));
            break;
        }
    }

    // 2. Input markers, searched also after a component pin was hit; a later hit wins.
    for (size_t i = 0; i < FInputList.size(); ++i) {
        const TIOMarker& m = *FInputList[i];
        const int64_t fx = m.X(), fy = m.Y();
        if (m.Bits() == 1) {
            if (fx + c < px && px < fx + c + c / 2 && fy < py && py < fy + c) {
                take(int32_t(i), ctSingInput, 0, ConnectionPoint(m, false, 0, Lib(), c));
                break;
            }
            continue;
        }
        if (!(fx + 3 * c < px && px < fx + 4 * c)) continue;
        for (int b = 0; b < m.Bits() && size_t(b) < m.Input().size(); ++b)
            if (near(py, fy + int64_t(b + 1) * c)) {
                take(int32_t(i), ctSingInput, b, ConnectionPoint(m, false, b, Lib(), c));
                break;
            }
    }

    // 3. Output markers.
    for (size_t i = 0; i < FOutputList.size(); ++i) {
        const TIOMarker& m = *FOutputList[i];
        const int64_t fx = m.X(), fy = m.Y();
        if (m.Bits() == 1) {
            if (fx - c / 2 < px && px < fx && fy < py && py < fy + c) {
                take(int32_t(i), ctSingOutput, 0, ConnectionPoint(m, true, 0, Lib(), c));
                break;
            }
            continue;
        }
        if (!(fx - c < px && px < fx)) continue;
        for (int b = 0; b < m.Bits() && size_t(b) < m.Output().size(); ++b)
            if (near(py, fy + int64_t(b + 1) * c)) {
                take(int32_t(i), ctSingOutput, b, ConnectionPoint(m, true, b, Lib(), c));
                break;
            }
    }

    if (!hit) {
        found.SelConnector = ctNone;
        found.CompIndex = -1;
    }
    FSelectedConnector = found;
    DocRepaint();
}

void TCircuitDoc::UpdateLinkDirection(int x, int y) {
    if (FLinkMode != lmBuild || FCurLinkID < 0 || size_t(FCurLinkID) >= FLinkList.size()) return;
    const TLink& link = *FLinkList[size_t(FCurLinkID)];
    if (link.Nodes.empty() || !link.Nodes.back()) return;
    const TLinkNode& n = *link.Nodes.back();
    const int64_t dx = std::llabs(int64_t(n.X) - FMovX), dy = std::llabs(int64_t(n.Y) - FMovY);
    // The node's client position against the event's own (unsnapped) client position.
    if (dx > dy)
        FLinkDirect = int64_t(n.X) - FScrollX < x ? dirRight : dirLeft;
    else
        FLinkDirect = int64_t(n.Y) - FScrollY < y ? dirDown : dirUp;
}

void TCircuitDoc::ProjectPointer() {
    if (FLinkMode != lmBuild || FCurLinkID < 0 || size_t(FCurLinkID) >= FLinkList.size()) return;
    const TLink& link = *FLinkList[size_t(FCurLinkID)];
    if (link.Nodes.empty() || !link.Nodes.back()) return;
    const TLinkNode& n = *link.Nodes.back();
    if (std::abs(n.Y - FMovY) >= std::abs(n.X - FMovX))
        FMovX = n.X;
    else
        FMovY = n.Y;
}

void TCircuitDoc::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    TEditScope edit(*this);
    // A press is placed at the snapped position of the last pointer move; one that comes before
    // any move (the pointer never moved over the surface) tracks its own position first.
    if (!FPointerTracked) {
        TrackPointer(x, y);
        FindConnector(int64_t(x) + FScrollX, int64_t(y) + FScrollY);
    }
    SetModified();
    FRectFrom = FRectTo = QPoint(FMovX, FMovY);

    if (button == Qt::RightButton) {
        if (!(shift & Qt::ControlModifier)) {
            FHost.ResetOperation();
            ResetLinkMode();
        }
        return;
    }

    const int32_t op = Lib().OperationID();
    if (IsMarkerCode(op) || op >= 0) {
        PlaceElement(op, shift);
    } else if (op == ecLink) {
        LinkPress();
    } else if (op == ecSelect) {
        SelectPress();
    }
    DocRepaint();
}
