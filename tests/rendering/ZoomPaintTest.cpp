// What the drawing adds beyond the plain picture: marker values, open circles on wire ends that
// are attached to nothing, the pin under the pointer on its connection point, and the level of
// detail of a zoomed-out drawing.
#include "PaintFixture.h"

#include "library/Lib.h"
#include "model/Connection.h"
#include "rendering/RenderImage.h"
#include "support/TestLibrary.h"

#include <cmath>

namespace {

QImage RenderScaled(const TCircuitDoc& doc, const QRect& area, double scale) {
    QImage img(QSize(int(area.width() * scale), int(area.height() * scale)), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.scale(scale, scale);
    doc.PaintArea(p, area);
    return img;
}

TEST_F(PaintTest, AMultiBitMarkerShowsItsValueAndItsBitsWhenAsked) {
    Host.IOLabels = false;
    TIOMarker* in = B.AddInput(ecInput8, 200, 100, "A");
    TIOMarker* out = B.AddOutput(ecOutput8, 400, 100, "Y");
    in->SetIntVal(0xA5);
    B.ShowOutput(*out, 3);
    const QRect inValue = in->ValueRect(QString::number(0xA5), Doc.CellSize());
    const QRect outValue = out->ValueRect(QStringLiteral("3"), Doc.CellSize());
    // Inputs have their pins on the right: the value stands to the left; outputs the other way.
    EXPECT_LT(inValue.right(), in->X());
    EXPECT_GT(outValue.left(), out->X() + out->Width());

    const QImage plain = Render(QRect(0, 0, 600, 300));
    EXPECT_TRUE(InkBox(plain, inValue).isNull());
    EXPECT_TRUE(InkBox(plain, outValue).isNull());
    Host.MarkerValueText = true;
    const QImage shown = Render(QRect(0, 0, 600, 300));
    EXPECT_FALSE(InkBox(shown, inValue).isNull());
    EXPECT_FALSE(InkBox(shown, outValue).isNull());

    // With link highlighting each pin stub takes its bit's colour: A = 1010 0101.
    Host.Highlighting = true;
    const QImage coloured = Render(QRect(0, 0, 600, 300));
    const int c = Doc.CellSize();
    for (int bit = 0; bit < 8; ++bit) {
        const int y = in->Y() + (bit + 1) * c;
        EXPECT_EQ(Px(coloured, in->X() + in->Width() + c / 2, y),
                  ((0xA5 >> bit) & 1) ? kRedPx : kBluePx)
            << bit;
    }
    // Without Marker Values the stubs stay gray, as the plain drawing has them.
    Host.MarkerValueText = false;
    EXPECT_EQ(Px(Render(QRect(0, 0, 600, 300)), in->X() + in->Width() + c / 2, in->Y() + c), kGray);
}

TEST_F(PaintTest, AWireEndOnNothingGetsAnOpenCircle) {
    TIOMarker* in = B.AddInput(ecInput1, 100, 100, "A");
    const QPoint start = ConnectionPoint(*in, false, 0, Host.Lib, Doc.CellSize());
    // The Not gate's input pin is two cells below its top: level with A's pin.
    TBaseComponent* gate = B.AddComponent(Gates.Not, 200, start.y() - 20, "N");
    // A wire from A that stops one cell short of the gate's input: it looks attached and is not.
    const QPoint pin = ConnectionPoint(*gate, false, 0, Host.Lib, Doc.CellSize());
    ASSERT_EQ(pin.y(), start.y());
    const QPoint end(pin.x() - 10, pin.y());
    B.Stub(TCircuitBuilder::Out(in), {end});
    // A wire attached at both ends, from the gate to an output.
    TIOMarker* out = B.AddOutput(ecOutput1, 400, 95, "Y");
    B.Connect(TCircuitBuilder::Out(gate), TCircuitBuilder::In(out));
    const QImage img = Render();
    // The circle's outline three pixels from the end, its inside the background.
    EXPECT_EQ(Px(img, end.x(), end.y() - 3), kBlackPx);
    EXPECT_EQ(Px(img, end.x() + 3, end.y()), kBlackPx);
    EXPECT_EQ(Px(img, end.x() + 1, end.y() - 1), kWhitePx);
    // The start on A's pin has none.
    EXPECT_NE(Px(img, start.x(), start.y() - 3), kBlackPx);
    // Neither has the attached wire at either end.
    const QPoint outPin = ConnectionPoint(*out, false, 0, Host.Lib, Doc.CellSize());
    EXPECT_NE(Px(img, outPin.x(), outPin.y() - 3), kBlackPx);
}

TEST_F(PaintTest, ThePinUnderThePointerIsMarkedWhereWiresAttach) {
    TBaseComponent* gate = B.AddComponent(Gates.And, 200, 90, "G");
    const QPoint pin = ConnectionPoint(*gate, true, 0, Host.Lib, Doc.CellSize());
    // A pointer in the output pin's zone.
    Doc.MouseMove(Qt::NoModifier, pin.x() - 3, pin.y());
    ASSERT_EQ(Doc.SelectedConnector().SelConnector, ctOutput);
    const QImage img = Render();
    EXPECT_EQ(Px(img, pin.x(), pin.y()), kRedPx);
    EXPECT_EQ(Px(img, pin.x() - 3, pin.y()), kRedPx);
    EXPECT_EQ(Px(img, pin.x() + 2, pin.y()), kRedPx);
}

TEST_F(PaintTest, ZoomedOutTheDrawingGetsPlainer) {
    Host.CompLabels = true;
    TIOMarker* in = B.AddInput(ecInput1, 100, 100, "Input");
    TBaseComponent* gate = B.AddComponent(Gates.And, 200, 90, "Gate");
    B.Connect(TCircuitBuilder::Out(in), TCircuitBuilder::In(gate, 0));
    const QRect area(0, 0, 400, 300);
    // Full size: the labels are there (text above the gate, left of the input).
    const QImage full = RenderScaled(Doc, area, 1.0);
    EXPECT_FALSE(InkBox(full, QRect(200, 70, 30, 14)).isNull());
    // At 40 %: no text, but the gate's picture and stubs.
    const QImage small = RenderScaled(Doc, area, 0.4);
    EXPECT_TRUE(InkBox(small, QRect(80, 26, 14, 7)).isNull()) << "no label above the gate";
    EXPECT_FALSE(InkBox(small, QRect(80, 36, 13, 17)).isNull());
    // At 20 %: the gate is a plain box, the same at any body.
    const QImage plain = RenderScaled(Doc, area, 0.2);
    const QRgb inside = Px(plain, 200 / 5 + 3, 90 / 5 + 4);
    EXPECT_NE(inside, kWhitePx);
    EXPECT_NE(inside, kBlackPx);
    // The whole picture is covered with the background at every scale.
    for (const QImage* img : {&full, &small, &plain})
        EXPECT_EQ(Px(*img, img->width() - 1, img->height() - 1), kWhitePx);
}

// A body picture made smaller keeps its outline: sampled, a picture loses whole rows and columns
// (at 78 % the bottom edge of a 61-pixel body fell between two samples).
TEST_F(PaintTest, ZoomedOutABodyKeepsItsOutline) {
    TLibComponent rec = SampleComponent(QStringLiteral("Box"), 5, 5);
    QImage body(31, 61, QImage::Format_RGB32);
    body.fill(Qt::white);
    {
        QPainter bp(&body);
        bp.setPen(Qt::black);
        bp.drawRect(0, 0, 30, 60);
    }
    rec.CompBodyBmp.SetFromImage(body);
    const int32_t box = Host.Lib.AddComponent(rec);
    std::vector<TBaseComponent*> bodies;
    for (int k = 0; k < 6; ++k)
        bodies.push_back(B.AddComponent(box, 40 + 50 * k, 40 + 10 * k));
    const QRect area(0, 0, 360, 200);
    for (double scale : {0.55, 0.6, 0.7, 0.7785, 0.85, 0.9, 0.95}) {
        const QImage img = RenderScaled(Doc, area, scale);
        for (const TBaseComponent* b : bodies) {
            // The middle columns of the body, where only its top and bottom edges are drawn.
            const int left = int(std::ceil((b->X() + 8) * scale));
            const int right = int(std::floor((b->X() + 22) * scale));
            auto edgeAt = [&](int contentY) {
                const int row = int(std::floor(contentY * scale));
                return !InkBox(img, QRect(left, row - 1, right - left + 1, 3)).isNull();
            };
            EXPECT_TRUE(edgeAt(b->Y())) << "top edge at " << scale << ", y " << b->Y();
            EXPECT_TRUE(edgeAt(b->Y() + b->Height() - 1))
                << "bottom edge at " << scale << ", y " << b->Y();
        }
    }
}

TEST_F(PaintTest, AnImageAtAScaleHasTheScaledSize) {
    Host.IOLabels = false;
    TIOMarker* in = B.AddInput(ecInput1, 100, 100, "A");
    in->SetValue(true);
    const QImage one = RenderDocumentImage(Doc, 10, 1.0);
    const QImage two = RenderDocumentImage(Doc, 10, 2.0);
    EXPECT_EQ(two.size(), one.size() * 2);
    // The marker's red body, at (x, y) in one and (2x, 2y) in the other.
    const QPoint body =
        QPoint(in->X() + 5, in->Y() + 5) - Doc.UsedArea().adjusted(-10, -10, 10, 10).topLeft();
    EXPECT_EQ(Px(one, body.x(), body.y()), kRedPx);
    EXPECT_EQ(Px(two, 2 * body.x(), 2 * body.y()), kRedPx);
}

} // namespace
