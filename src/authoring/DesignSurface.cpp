// Sizing of the body frame, pin dragging with snapping, scrolling and drawing of the surface.
// All sizes follow the cell size c; c/2 is c divided by 2 rounded toward zero.
#include "authoring/DesignSurface.h"

#include "authoring/BodyGenerator.h"
#include "authoring/ClassName.h"
#include "authoring/DefaultPictures.h"
#include "document/CrcDoc.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// First at least `lo`, then at most `hi`.
int AtLeastAtMost(int v, int lo, int hi) {
    // When lo exceeds hi, hi wins, which can happen in a panel too narrow for the pins; std::clamp
    // would be undefined there.
    return std::min(std::max(v, lo), hi);
}

} // namespace

TDesignSurface::TDesignSurface() {
    Create();
}

// Only stores the size, with negative values taken as 0. The frame is centred by it later, in
// Show, FitFrameToNames or a width drag.
void TDesignSurface::SetPanelSize(int width, int height) {
    FPanelWidth = std::max(width, 0);
    FPanelHeight = std::max(height, 0);
}

void TDesignSurface::Create() {
    FFrameWidth = 33;
    FFrameHeight = 43;
    FFrameTop = FrameTopY;
    FFrameLeft = FPanelWidth / 2 - FFrameWidth / 2;
    UpdateLayout();
}

// The scroll range covers the margin above the frame, the frame and one spare cell below it, less
// what the panel shows; it is 0 when all of that fits.
int TDesignSurface::ScrollMaxFor(int frameHeight) const {
    return std::max(0, frameHeight + CellSize - FPanelHeight + FrameTopY);
}

void TDesignSurface::Show(const TCircuitDoc& doc) {
    const int c = CellSize;
    TComponentName = ProposedClassName(doc.DocName());
    ClassNameText = TComponentName;
    // Scrolling goes back to 0 before the pins are placed: their Y is derived from the image's
    // top, which moves with the scroll position, while pin Y itself must not.
    SetScrollPos(0);
    Body = TBmpPicture();
    Icon = DefaultIcon();

    // New pins: both sides start one cell below the image's top row, one cell apart.
    InputAr.clear();
    OutputAr.clear();
    // Rounds the image's top down to a cell row and goes one row further: with c = 10 a top of 21
    // gives 30.
    const int firstY = (ImageTop() / c) * c + c;
    const std::vector<TMarkerPin> ins = InputPins(doc);
    for (size_t i = 0; i < ins.size(); ++i) {
        TIORec pin;
        pin.Tp = 0;
        pin.X = ImageLeft() - c;
        pin.Y = firstY + int(i) * c;
        // Dif is the pin's offset from its body edge. UpdateLayout rebuilds X from it, so the pin
        // follows when the frame changes.
        pin.Dif = -c;
        // A provisional number; CheckNewComponent replaces it with the pin's rank by height.
        pin.OrderIndex = ins[i].MarkerIndex + ins[i].Bit;
        pin.Name = ins[i].Name;
        InputAr.push_back(pin);
    }
    const std::vector<TMarkerPin> outs = OutputPins(doc);
    for (size_t i = 0; i < outs.size(); ++i) {
        TIORec pin;
        pin.Tp = 1;
        pin.X = ImageLeft() + ImageWidth();
        pin.Y = firstY + int(i) * c;
        pin.Dif = 0;
        pin.OrderIndex = outs[i].MarkerIndex + outs[i].Bit;
        pin.Name = outs[i].Name;
        OutputAr.push_back(pin);
    }
    InputCount = int(InputAr.size());
    OutputCount = int(OutputAr.size());
    MaxIO = std::max(InputCount, OutputCount);

    FFrameWidth = 33;
    FFrameTop = FrameTopY;
    FFrameLeft = FPanelWidth / 2 - FFrameWidth / 2;
    // One row per pin of the longer side, one more row and 3 for the borders: 3 pins with c = 10
    // give 43.
    FFrameHeight = (MaxIO + 1) * c + 3;
    FScrollMax = ScrollMaxFor(FFrameHeight);
    // The X values set above came from the previous frame, so they are computed again now that the
    // new frame is known.
    UpdateLayout();
}

void TDesignSurface::UpdateLayout() {
    for (TIORec& pin : InputAr)
        pin.X = std::max(ImageLeft() + pin.Dif, 10);
    for (TIORec& pin : OutputAr)
        pin.X = std::min(ImageLeft() + FFrameWidth + pin.Dif, FPanelWidth - CellSize);
    FStatus[0] = QStringLiteral(" Icon must be 24x24");
    FStatus[1] = QStringLiteral(" Body image must be %1x%2").arg(ImageWidth()).arg(ImageHeight());
}

// Only the frame moves; the pins keep their unscrolled Y, and Paint and the mouse methods apply
// the scroll position themselves.
void TDesignSurface::SetScrollPos(int position) {
    FScrollPos = AtLeastAtMost(position, 0, std::max(FScrollMax, 0));
    FFrameTop = FrameTopY - FScrollPos;
    UpdateLayout();
}

// Takes the size as given, without the limits and snapping of a drag, and leaves the left edge
// where it is.
void TDesignSurface::SetFrameSize(int width, int height) {
    FFrameWidth = width;
    FFrameHeight = height;
    FScrollMax = ScrollMaxFor(FFrameHeight);
    UpdateLayout();
}

// The picture has the image size of this moment. It does not follow a later resize, after which
// CheckNewComponent can report a size mismatch.
void TDesignSurface::GenerateBody() {
    Body = TBodyGenerator::FromSurface(*this).Draw(ImageWidth(), ImageHeight());
}

void TDesignSurface::FitFrameToNames() {
    const int image = TBodyGenerator::FromSurface(*this).FitWidth(ImageWidth(), ImageHeight());
    // The image is 2 narrower than the frame. FitWidth returns a cell multiple plus 1, so 61
    // becomes 63, the multiple plus 3 that MouseUp also produces. The body picture is not redrawn
    // here.
    FFrameWidth = image + 2;
    FFrameLeft = FPanelWidth / 2 - FFrameWidth / 2;
    UpdateLayout();
}

bool TDesignSurface::PinAt(int x, int yc, uint8_t& type, int& index) const {
    const int c = CellSize;
    const std::vector<TIORec>* sides[2] = {&InputAr, &OutputAr};
    for (uint8_t side = 0; side < 2; ++side) {
        const std::vector<TIORec>& pins = *sides[side];
        for (size_t i = 0; i < pins.size(); ++i) {
            const TIORec& p = pins[i];
            // Y is the middle of the stroke and the limits are exclusive: with c = 10 a pin at X
            // 100, Y 50 is hit from 101 to 109 and from 46 to 54. Inputs are searched first, so
            // they win where pins overlap; on a miss type and index stay unchanged.
            if (p.X < x && x < p.X + c && p.Y - c / 2 < yc && yc < p.Y + c / 2) {
                type = side;
                index = int(i);
                return true;
            }
        }
    }
    return false;
}

void TDesignSurface::MouseDown(int x, int y) {
    const int yc = y + FScrollPos;
    // Keeps the scroll position of the press, from which DragHeight turns the mouse's y into a
    // height.
    VertPos = FScrollPos;
    // A resize starts only from a grip that the last hover in MouseMove found.
    if (HResize) HMove = true;
    if (VResize) VMove = true;
    uint8_t type = 0;
    int index = 0;
    if (PinAt(x, yc, type, index)) {
        StartConnMove = true;
        ConnType = type;
        ConnIndex = index;
        FCursor = TSurfaceCursor::Drag;
    }
}

void TDesignSurface::MouseMove(int x, int y) {
    const int yc = y + FScrollPos;
    if (HMove) DragWidth(x);
    if (VMove) DragHeight(y);
    if (StartConnMove) DragPin(x, yc);
    // Hover detection stops during a drag; otherwise it would replace the drag's cursor and grip
    // state as soon as the mouse left the grip.
    if (HMove || VMove || StartConnMove) return;

    // Hover: the grips of the frame's right and bottom edges, then the pins.
    if (FrameRight() < x && x < FrameRight() + 3 && FrameTopY < yc &&
        yc < FFrameHeight + FrameTopY) {
        HResize = true;
        FCursor = TSurfaceCursor::SizeHor;
    } else {
        HResize = false;
        FCursor = TSurfaceCursor::Default;
    }
    if (!HResize) {
        if (FFrameHeight + FrameTopY < yc && yc < FFrameHeight + FrameTopY + 3 && FFrameLeft < x &&
            x < FrameRight()) {
            VResize = true;
            FCursor = TSurfaceCursor::SizeVer;
        } else {
            VResize = false;
            FCursor = TSurfaceCursor::Default;
        }
    }
    if (!HResize && !VResize && !StartConnMove) {
        uint8_t type = 0;
        int index = 0;
        FCursor = PinAt(x, yc, type, index) ? TSurfaceCursor::Hand : TSurfaceCursor::Default;
    }
}

void TDesignSurface::DragWidth(int x) {
    const int c = CellSize;
    // The left edge is centred with the width of the previous move, so the frame nears symmetry
    // over several moves. In a panel 400 wide, width 33 and x 230 give left 184 and width 46; the
    // next move at 230 gives 177 and 53.
    FFrameLeft = FPanelWidth / 2 - FFrameWidth / 2;
    FFrameWidth = x - FFrameLeft;
    // The limits set a cell multiple plus 3 directly: with c = 10 the width ends at 33 or at 403.
    if (FFrameWidth < 3 * c) {
        FFrameLeft = FPanelWidth / 2 - 3 * c / 2;
        FFrameWidth = 3 * c + 3;
    }
    if (FFrameWidth > 40 * c) {
        FFrameLeft = FPanelWidth / 2 - 40 * c / 2;
        FFrameWidth = 40 * c + 3;
    }
    UpdateLayout();
}

void TDesignSurface::DragHeight(int y) {
    const int c = CellSize;
    int height = VertPos + y - FrameTopY;
    // Height snaps during the drag, 57 becoming 53 with c = 10, while width snaps only in MouseUp.
    height = c * (height / c) + 3;
    // The frame never gets lower than the longer pin side needs, the same height that Show gives
    // it.
    if (height < (MaxIO + 1) * c) height = (MaxIO + 1) * c + 3;
    FFrameHeight = height;
    FScrollMax = ScrollMaxFor(FFrameHeight);
    UpdateLayout();
}

// Keeps an input at least one cell left of the image and an output between the image's right edge
// and the panel's last cell.
void TDesignSurface::ClampPin(TIORec& pin) const {
    const int c = CellSize;
    if (pin.Tp == 0)
        pin.X = AtLeastAtMost(pin.X, 10, ImageLeft() - c);
    else
        pin.X = AtLeastAtMost(pin.X, ImageLeft() + ImageWidth(), FPanelWidth - c);
    pin.Y = AtLeastAtMost(pin.Y, 10, PinYLimit());
}

void TDesignSurface::DragPin(int x, int yc) {
    std::vector<TIORec>& pins = ConnType == 0 ? InputAr : OutputAr;
    if (ConnIndex < 0 || size_t(ConnIndex) >= pins.size()) return;
    TIORec& pin = pins[size_t(ConnIndex)];
    pin.X = x;
    pin.Y = yc;
    ClampPin(pin);
    // Taken after the clamp, so that Dif records the place the pin really got and not the mouse
    // position.
    pin.Dif = pin.Tp == 0 ? pin.X - ImageLeft() : pin.X - (ImageLeft() + ImageWidth());
    FCursor = TSurfaceCursor::Drag;
}

void TDesignSurface::DropPin(int x, int yc) {
    std::vector<TIORec>& pins = ConnType == 0 ? InputAr : OutputAr;
    if (ConnIndex < 0 || size_t(ConnIndex) >= pins.size()) return;
    const int c = CellSize;
    TIORec& pin = pins[size_t(ConnIndex)];
    pin.X = x;
    pin.Y = yc;
    // Dropped near the body: onto its edge and onto a cell row. Farther away the pin keeps the
    // offset of its last move and its unsnapped row.
    if (pin.Tp == 0 && pin.X > ImageLeft() - 2 * c) {
        // X is the left end of the stroke, hence 2 cells of reach for inputs and 1 for outputs:
        // either way the end facing the body is less than a cell away from it.
        pin.X = ImageLeft() - c;
        pin.Y = c * (pin.Y / c);
        pin.Dif = -c;
    } else if (pin.Tp == 1 && pin.X < ImageLeft() + ImageWidth() + c) {
        pin.X = ImageLeft() + ImageWidth();
        pin.Y = c * (pin.Y / c);
        pin.Dif = 0;
    }
    // Clamping comes after the snapping because rounding down can leave the range: with c = 10, Y
    // 7 becomes 0 and is then raised to 10.
    ClampPin(pin);
}

void TDesignSurface::MouseUp(int x, int y) {
    const int yc = y + FScrollPos;
    // The pin must be dropped before the flags are cleared and before UpdateLayout sets its X from
    // Dif.
    if (StartConnMove) DropPin(x, yc);
    HResize = VResize = HMove = VMove = StartConnMove = false;
    // Snaps the width down to a cell multiple plus 3: 46 becomes 43 with c = 10. This runs on
    // every release, also without a drag.
    FFrameWidth = CellSize * (FFrameWidth / CellSize) + 3;
    UpdateLayout();
}

void TDesignSurface::Paint(QPainter& painter) const {
    const int c = CellSize;
    painter.save();
    // The frame: a lowered box around the image.
    painter.setBrush(Qt::NoBrush);
    // Grey on the top and left edges and white on the bottom and right ones make the box look
    // sunken.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(FFrameLeft, FFrameTop, FrameRight() - 1, FFrameTop);
    painter.drawLine(FFrameLeft, FFrameTop, FFrameLeft, FFrameTop + FFrameHeight - 1);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(FFrameLeft, FFrameTop + FFrameHeight - 1, FrameRight() - 1,
                     FFrameTop + FFrameHeight - 1);
    painter.drawLine(FrameRight() - 1, FFrameTop, FrameRight() - 1, FFrameTop + FFrameHeight - 1);
    // The body picture, unscaled from the image's top-left corner, clipped to the image.
    if (!Body.Image.isNull() && ImageWidth() > 0 && ImageHeight() > 0) {
        painter.setClipRect(ImageLeft(), ImageTop(), ImageWidth(), ImageHeight());
        painter.drawImage(ImageLeft(), ImageTop(), Body.Image);
        painter.setClipping(false);
    }
    // The pins: name and stroke.
    QFont font(QStringLiteral("Consolas"));
    font.setPointSize(8);
    painter.setFont(font);
    // drawText takes the baseline, so the ascent is added to put the top of the name c/2 above the
    // pin's line.
    const int ascent = QFontMetrics(font).ascent();
    painter.setPen(Qt::black);
    for (const TIORec& p : InputAr) {
        const int y = p.Y - FScrollPos;
        // Right-aligns the name by counting 6 pixels per character plus a gap of 6: "CLK" starts
        // 24 left of the pin's X.
        painter.drawText(p.X - 6 * int(p.Name.size()) - 6, p.Y - c / 2 - FScrollPos + ascent,
                         p.Name);
        painter.drawLine(p.X - 2, y, p.X + c - 2, y);
    }
    for (const TIORec& p : OutputAr) {
        const int y = p.Y - FScrollPos;
        painter.drawText(p.X + c + 6, p.Y - c / 2 - FScrollPos + ascent, p.Name);
        painter.drawLine(p.X - 2, y, p.X + c - 2, y);
    }
    painter.restore();
}
