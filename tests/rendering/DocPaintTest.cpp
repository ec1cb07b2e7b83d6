// Pixels of painted documents: wire colours, marks, marker bodies, labels, scrolling, culling.
#include "PaintFixture.h"

#include "rendering/PaintStyle.h"
#include "rendering/RenderImage.h"

TEST_F(PaintTest, EmptyDocumentIsPlainBackground) {
    const QImage img = Render(QRect(500, 700, 120, 80));
    EXPECT_TRUE(InkBox(img, img.rect()).isNull());
    EXPECT_TRUE(Doc.UsedArea().isEmpty());
}

struct WireColourCase {
    bool Highlighting;
    TNodeColor Colour;
    QRgb Expected;
};

class WireColourTest : public PaintTest, public ::testing::WithParamInterface<WireColourCase> {};

TEST_P(WireColourTest, SegmentTakesTheColourOfItsValueOnlyWhenHighlighting) {
    // A wire from an input: not run (no colour), or run with the input 1 (red) or 0 (blue).
    const WireColourCase& tc = GetParam();
    Host.Highlighting = tc.Highlighting;
    TIOMarker* in = B.AddInput(ecInput1, 60, 50, "A");
    const QPoint p = B.PinPoint(TCircuitBuilder::Out(in));
    TLink* link = B.Stub(TCircuitBuilder::Out(in), {QPoint(p.x() + 100, p.y())});
    if (tc.Colour != cDefault) {
        in->SetValue(tc.Colour == cRed);
        Doc.Compile();
    }
    ASSERT_EQ(Doc.NodeColor(*link->Nodes[1]), tc.Colour);
    const QImage img = Render();
    EXPECT_EQ(Px(img, p.x() + 50, p.y()), tc.Expected);
    EXPECT_EQ(Px(img, p.x() + 50, p.y() + 1), kWhitePx);
}

INSTANTIATE_TEST_SUITE_P(Cases, WireColourTest,
                         ::testing::Values(WireColourCase{false, cDefault, kGray},
                                           WireColourCase{false, cRed, kGray},
                                           WireColourCase{false, cBlue, kGray},
                                           WireColourCase{true, cDefault, kGray},
                                           WireColourCase{true, cRed, kLightRedPx},
                                           WireColourCase{true, cBlue, kSkyBluePx}));

TEST_F(PaintTest, HighlightColourStaysForTheFollowingSegmentsOfTheLink) {
    Host.Highlighting = true;
    TIOMarker* in = B.AddInput(ecInput1, 20, 50, "A");
    const QPoint p = B.PinPoint(TCircuitBuilder::Out(in));
    TLink* link = B.Stub(TCircuitBuilder::Out(in), {QPoint(p.x() + 40, p.y())});
    in->SetValue(true);
    Doc.Compile();
    // Nodes added after the run carry no value: only the first two segments touch a coloured node.
    B.AppendNode(link, QPoint(p.x() + 40, p.y() + 70));
    B.AppendNode(link, QPoint(p.x() + 100, p.y() + 70));
    ASSERT_EQ(Doc.NodeColor(*link->Nodes[2]), cDefault);
    TLink* other = B.FreeLink({{50, 200}, {150, 200}});
    const QImage img = Render();
    EXPECT_EQ(Px(img, p.x() + 20, p.y()), kLightRedPx);
    EXPECT_EQ(Px(img, p.x() + 40, p.y() + 35), kLightRedPx);
    EXPECT_EQ(Px(img, p.x() + 70, p.y() + 70), kLightRedPx);
    // The next link starts gray again.
    EXPECT_EQ(Px(img, 100, 200), kGray);
    (void)other;
}

TEST_F(PaintTest, ConnectionNodesGetSquareMarksPlainNodesDoNot) {
    TIOMarker* in = B.AddInput(ecInput1, 100, 100, "A");
    TBaseComponent* gate = B.AddComponent(Gates.And, 200, 90, "And1");
    // Pin of A at (110, 100); the And's input 0 at (190, 100): a straight wire with ntRect ends.
    B.Connect(TCircuitBuilder::Out(in), TCircuitBuilder::In(gate, 0));
    // A free wire with a bend at (60, 250): no marks anywhere on it.
    B.FreeLink({{20, 250}, {60, 250}, {60, 280}});
    const QImage img = Render();
    // Mark at the pin end on the marker side (stub drawn later covers only the wire's own row).
    EXPECT_EQ(Px(img, 112, 102), kGray);
    EXPECT_EQ(Px(img, 108, 98), kGray);
    EXPECT_EQ(Px(img, 112, 103), kWhitePx);
    // Mark at the gate's pin: the black pin stub (180 .. 190 at y 100) lies over its middle row.
    EXPECT_EQ(Px(img, 188, 102), kGray);
    EXPECT_EQ(Px(img, 192, 98), kGray);
    // The bend has no mark.
    EXPECT_EQ(Px(img, 62, 252), kWhitePx);
    EXPECT_EQ(Px(img, 58, 248), kWhitePx);
    EXPECT_EQ(Px(img, 60, 265), kGray);
}

struct MarkerBodyCase {
    int32_t Code;
    bool Value;
    uint32_t IntVal;
    QRgb Inside;  // a pixel inside the body
    QRgb Outline; // a pixel of the outline
};

class MarkerBodyTest : public PaintTest, public ::testing::WithParamInterface<MarkerBodyCase> {};

TEST_P(MarkerBodyTest, OnlyOneBitMarkersShowTheirValueByColour) {
    const MarkerBodyCase& tc = GetParam();
    TIOMarker* m = IsInputMarkerCode(tc.Code) ? B.AddInput(tc.Code, 100, 100, "M")
                                              : B.AddOutput(tc.Code, 100, 100, "M");
    if (m->IsInput()) {
        m->SetValue(tc.Value);
        m->SetIntVal(tc.IntVal);
    } else {
        B.ShowOutput(*m, m->Bits() == 1 ? uint32_t(tc.Value) : tc.IntVal);
    }
    const QImage img = Render(QRect(0, 0, 300, 500));
    const int x = m->X(), y = m->Y();
    EXPECT_EQ(Px(img, x + m->Width() / 2, y + m->Height() / 2), tc.Inside);
    EXPECT_EQ(Px(img, x, y + m->Height() / 2), tc.Outline);
    // The body covers exactly Width x Height pixels: the column after it is no outline.
    EXPECT_NE(Px(img, x + m->Width(), y + 3), tc.Outline == kBlackPx ? kBlackPx : kGray);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerBodyTest,
    ::testing::Values(MarkerBodyCase{ecInput1, true, 0, kRedPx, kBlackPx},
                      MarkerBodyCase{ecInput1, false, 0, kBluePx, kBlackPx},
                      MarkerBodyCase{ecOutput1, true, 0, kRedPx, kBlackPx},
                      MarkerBodyCase{ecOutput1, false, 0, kBluePx, kBlackPx},
                      MarkerBodyCase{ecInput8, true, 255, kWhitePx, kGray},
                      MarkerBodyCase{ecOutput16, false, 0xFFFF, kWhitePx, kGray},
                      MarkerBodyCase{ecInput32, true, 0xFFFFFFFFu, kWhitePx, kGray}));

TEST_F(PaintTest, MultiBitMarkerPinStubsStandOnTheirSide) {
    TIOMarker* in = B.AddInput(ecInput8, 100, 100, "I");
    TIOMarker* out = B.AddOutput(ecOutput8, 300, 100, "O");
    const QImage img = Render(QRect(0, 0, 400, 250));
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(Px(img, in->X() + in->Width() + 5, in->Y() + i * 10), kGray) << i;
        EXPECT_EQ(Px(img, out->X() - 5, out->Y() + i * 10), kGray) << i;
    }
    // No stub between pin rows.
    EXPECT_EQ(Px(img, in->X() + in->Width() + 5, in->Y() + 15), kWhitePx);
}

struct LabelCase {
    int32_t Code;
    bool IsComponent;
    const char* Name;
    int Dx, Dy; // expected top-left of the label relative to the element's X, Y
};

class LabelTest : public PaintTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelTest, LabelStandsWhereItsKindPutsItAndOnlyWhenItsOptionIsOn) {
    const LabelCase& tc = GetParam();
    TElement* el;
    if (tc.IsComponent)
        el = B.AddComponent(Gates.Or, 200, 200, tc.Name);
    else if (IsInputMarkerCode(tc.Code))
        el = B.AddInput(tc.Code, 200, 200, tc.Name);
    else
        el = B.AddOutput(tc.Code, 200, 200, tc.Name);
    const int n = int(QString(tc.Name).size());
    const QRect labelRoom(el->X() + tc.Dx, el->Y() + tc.Dy, n * wbpaint::kLabelCharWidth,
                          wbpaint::LabelHeight());

    Host.IOLabels = Host.CompLabels = true;
    QImage img = Render(QRect(0, 0, 400, 500));
    const QRect ink = InkBox(img, labelRoom.adjusted(-4, -3, 4, 0));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), labelRoom.left());
    EXPECT_LE(ink.left(), labelRoom.left() + 2);
    EXPECT_LE(ink.right(), labelRoom.right());
    EXPECT_GE(ink.top(), labelRoom.top());

    Host.IOLabels = Host.CompLabels = false;
    img = Render(QRect(0, 0, 400, 500));
    EXPECT_TRUE(InkBox(img, labelRoom).isNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelTest,
                         // A 1-bit input's label ends 5 pixels left of it (6 pixels per character);
                         // a 1-bit output's starts one and a half cells right of it; multi-bit
                         // markers and components carry theirs above, at Y - C - 5.
                         ::testing::Values(LabelCase{ecInput1, false, "abcd", -29, 0},
                                           LabelCase{ecInput1, false, "Input12", -47, 0},
                                           LabelCase{ecOutput1, false, "Out", 15, 0},
                                           LabelCase{ecInput8, false, "Bus", 0, -15},
                                           LabelCase{ecOutput32, false, "Word", 0, -15},
                                           LabelCase{0, true, "Or7", 0, -15}));

TEST_F(PaintTest, SelectedComponentHasEightMarks) {
    TBaseComponent* gate = B.AddComponent(Gates.And, 100, 100, "G");
    const int x = gate->X(), y = gate->Y(), w = gate->Width(), h = gate->Height();
    const QPoint marks[8] = {
        {x, y},     {x + w / 2, y},     {x + w, y},    {x, y + h / 2}, {x + w, y + h / 2},
        {x, y + h}, {x + w / 2, y + h}, {x + w, y + h}};
    Host.CompLabels = false;
    QImage img = Render();
    // Unselected: the body is white, so no mark pixel one step inside the corners.
    EXPECT_EQ(Px(img, x + w / 2 + 1, y + 1), kWhitePx);
    gate->SetSelected(true);
    img = Render();
    for (const QPoint& m : marks) {
        EXPECT_EQ(Px(img, m.x() + 2, m.y() + 2), kBlackPx) << m.x() << "," << m.y();
        EXPECT_EQ(Px(img, m.x() - 2, m.y() - 2), kBlackPx) << m.x() << "," << m.y();
    }
    EXPECT_EQ(Px(img, x + w / 2 + 1, y + h / 2), kWhitePx); // no mark in the middle
}

TEST_F(PaintTest, SelectedMarkersHaveFourOrEightMarks) {
    TIOMarker* one = B.AddInput(ecInput1, 100, 100, "A");
    TIOMarker* bus = B.AddInput(ecInput8, 200, 100, "B");
    one->SetSelected(true);
    bus->SetSelected(true);
    Host.IOLabels = false;
    const QImage img = Render();
    // 1-bit: side midpoints only; the top-left corner keeps the body's outline but no mark.
    EXPECT_EQ(Px(img, one->X() + 5 - 2, one->Y() - 2), kBlackPx);
    EXPECT_EQ(Px(img, one->X() - 2, one->Y() - 2), kWhitePx);
    // Multi-bit: corners too.
    EXPECT_EQ(Px(img, bus->X() - 2, bus->Y() - 2), kBlackPx);
    EXPECT_EQ(Px(img, bus->X() + bus->Width() + 2, bus->Y() + bus->Height() + 2), kBlackPx);
}

TEST_F(PaintTest, ComponentPinStubsAreBlackAndOneCellLong) {
    TBaseComponent* gate = B.AddComponent(Gates.And, 100, 100, "G");
    Host.CompLabels = false;
    const QImage img = Render();
    // And: inputs on rows 1 and 3, output on row 2; the body picture is white.
    EXPECT_EQ(Px(img, 95, 110), kBlackPx);
    EXPECT_EQ(Px(img, 95, 130), kBlackPx);
    EXPECT_EQ(Px(img, 95, 120), kWhitePx);
    EXPECT_EQ(Px(img, 100 + gate->Width() + 5, 120), kBlackPx);
    EXPECT_EQ(Px(img, 88, 110), kWhitePx);
}

TEST_F(PaintTest, AreaOffsetShiftsEverythingAndPartlyVisibleWiresAreDrawn) {
    TIOMarker* in = B.AddInput(ecInput1, 2100, 1100, "A");
    in->SetValue(true);
    B.FreeLink({{10, 1050}, {9000, 1050}}); // both ends far outside the area
    const QRect area(2000, 1000, 200, 150);
    const QImage img = Render(area);
    EXPECT_EQ(Px(img, in->X() - area.x() + 5, in->Y() - area.y() + 5), kRedPx);
    EXPECT_EQ(Px(img, 100, 50), kGray);
    EXPECT_EQ(Px(img, 100, 51), kWhitePx);
}

TEST_F(PaintTest, UsedAreaCoversElementsLabelsAndWires) {
    TIOMarker* in = B.AddInput(ecInput1, 300, 200, "LongName");
    TBaseComponent* gate = B.AddComponent(Gates.Not, 500, 400, "N");
    B.FreeLink({{700, 100}, {800, 100}});
    Host.IOLabels = true;
    const QRect used = Doc.UsedArea();
    EXPECT_TRUE(used.contains(QRect(in->X(), in->Y(), in->Width(), in->Height())));
    EXPECT_LE(used.left(), in->X() - 6 * 8 - 5);
    EXPECT_TRUE(
        used.contains(QRect(gate->X() - 10, gate->Y(), gate->Width() + 20, gate->Height())));
    EXPECT_TRUE(used.contains(QPoint(800, 100)));
    EXPECT_TRUE(used.contains(QPoint(700, 100)));
    EXPECT_GE(used.top(), 90);
}

TEST_F(PaintTest, RenderedImageIsCroppedToTheUsedAreaWithItsMargin) {
    TIOMarker* in = B.AddInput(ecInput1, 1000, 1000, "");
    in->SetValue(true);
    Host.IOLabels = false;
    const QImage img = RenderDocumentImage(Doc, 20);
    const QRect used = Doc.UsedArea();
    EXPECT_EQ(img.size(), used.adjusted(-20, -20, 20, 20).size());
    // The marker's body sits 20 pixels plus its room inside the image's corner.
    const int x = in->X() - (used.left() - 20), y = in->Y() - (used.top() - 20);
    EXPECT_EQ(Px(img, x + 5, y + 5), kRedPx);
    EXPECT_EQ(Px(img, 0, 0), kWhitePx);

    TCircuitDoc empty(Host);
    EXPECT_EQ(RenderDocumentImage(empty, 8).size(), QSize(16, 16));
}

TEST_F(PaintTest, RenderedImageStopsAtTheEdgesOfTheDrawingArea) {
    Host.IOLabels = false;
    // Near the bottom-right corner: the margin would reach beyond the drawing area.
    TIOMarker* in = B.AddInput(ecInput1, 9980, 4980, "");
    const QImage img = RenderDocumentImage(Doc, 20);
    const QRect used = Doc.UsedArea();
    EXPECT_EQ(img.width(), TCircuitDoc::ContentWidth - (used.left() - 20));
    EXPECT_EQ(img.height(), TCircuitDoc::ContentHeight - (used.top() - 20));
    EXPECT_EQ(Px(img, in->X() - (used.left() - 20) + 5, in->Y() - (used.top() - 20) + 5), kBluePx);

    // A file can place elements far outside it; the image shows only what the editor can show,
    // instead of asking for an image of the whole span.
    B.AddInput(ecInput1, 2000000, 2000000, "");
    const QImage clipped = RenderDocumentImage(Doc, 20);
    EXPECT_FALSE(clipped.isNull());
    EXPECT_EQ(clipped.width(), TCircuitDoc::ContentWidth - (used.left() - 20));
    EXPECT_EQ(clipped.height(), TCircuitDoc::ContentHeight - (used.top() - 20));
}
