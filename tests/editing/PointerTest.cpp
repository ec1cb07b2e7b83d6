// Pointer tracking, the pin under the pointer, the press dispatch and placing elements.
#include "EditFixture.h"

#include "model/Connection.h"

#include <climits>

namespace {
using Pointer = EditTest;

struct TSnapCase {
    int ClientW, ClientH, ScrollX, ScrollY; // the view
    int X, Y;                               // pointer, client coordinates
    int MovX, MovY;                         // snapped
};

TEST_F(Pointer, SnapsToTheNearestGridPointWithinTheDrawingArea) {
    // Client coordinates plus scroll are rounded to the grid of 10, then clamped. With scroll
    // (120, 50), (14, 14) becomes (134, 64) and so (130, 60); in the sixth row 9000 + 999 rounds
    // to 10000 and is cut to 9990. The INT_MAX row matters because adding even half a cell to it
    // would overflow an int.
    const TSnapCase cases[] = {
        {1000, 600, 0, 0, 14, 14, 10, 10},
        {1000, 600, 0, 0, 15, 25, 20, 30},             // half-way goes to the larger line
        {1000, 600, 0, 0, 3, 4, 10, 10},               // lower clamp
        {1000, 600, 0, 0, -40, -7, 10, 10},            // outside the window
        {1000, 600, 120, 50, 14, 14, 130, 60},         // scroll offsets are added
        {1000, 500, 9000, 4500, 999, 499, 9990, 4980}, // upper clamp: 9990 and 4980
        {1000, 600, 0, 0, INT_MAX, INT_MAX, 9990, 4980},
        {1000, 600, 0, 0, INT_MIN, INT_MIN, 10, 10},
    };
    for (const TSnapCase& c : cases) {
        doc->Resize(c.ClientW, c.ClientH);
        // Both offsets are set for each row, because the document is reused and the scrolling of
        // an earlier row would shift the later ones.
        doc->ScrollTo(Qt::Horizontal, c.ScrollX);
        doc->ScrollTo(Qt::Vertical, c.ScrollY);
        doc->MouseMove({}, c.X, c.Y);
        EXPECT_EQ(doc->MovX(), c.MovX) << c.X << "," << c.Y;
        EXPECT_EQ(doc->MovY(), c.MovY) << c.X << "," << c.Y;
        EXPECT_EQ(host.Pointer, QPoint(c.MovX, c.MovY)) << c.X << "," << c.Y;
    }
}

// The pin zones around a gate at (200, 100) (inputs on rows 1 and 3, output on row 2, body 31
// wide), markers of every kind, and where the pointer finds what.
TEST_F(Pointer, FindsThePinUnderThePointer) {
    build.AddComponent(gates.And, 200, 100);
    build.AddInput(ecInput1, 100, 300);   // box 95..105
    build.AddInput(ecInput8, 100, 400);   // bits at x 140
    build.AddOutput(ecOutput1, 500, 300); // box 495..505
    build.AddOutput(ecOutput8, 500, 400); // bits at x 490
    // A hit lies strictly inside a zone: for the gate's first input 190 < x < 200 and 105 < y <
    // 115, so (191, 134) belongs to the next one, at y 130. Bit n of a wide marker is at its Y +
    // 10 * (n + 1), which puts bit 3 of the marker at Y 400 on row 440. Index counts within the
    // list of that kind of element.
    struct TPinCase {
        int X, Y;
        TConnectorType Kind;
        int Index, Pin;
        QPoint Conn;
    } cases[] = {
        {195, 110, ctInput, 0, 0, {190, 110}},
        {191, 134, ctInput, 0, 1, {190, 130}},
        {199, 126, ctInput, 0, 1, {190, 130}},
        {190, 110, ctNone, -1, 0, {}}, // on the zone's boundary
        {200, 110, ctNone, -1, 0, {}},
        {195, 115, ctNone, -1, 0, {}},
        {195, 105, ctNone, -1, 0, {}},
        {235, 120, ctOutput, 0, 0, {240, 120}},
        {231, 120, ctNone, -1, 0, {}},
        {241, 120, ctNone, -1, 0, {}},
        {107, 300, ctSingInput, 0, 0, {110, 300}},
        {105, 300, ctNone, -1, 0, {}},
        {110, 300, ctNone, -1, 0, {}},
        {107, 295, ctNone, -1, 0, {}},
        {135, 440, ctSingInput, 1, 3, {140, 440}},
        {135, 445, ctNone, -1, 0, {}},
        {130, 440, ctNone, -1, 0, {}},
        {492, 304, ctSingOutput, 0, 0, {490, 300}},
        {490, 300, ctNone, -1, 0, {}},
        {495, 480, ctSingOutput, 1, 7, {490, 480}},
        {495, 490, ctNone, -1, 0, {}},
    };
    // All cases run on one document, so a miss after a hit also shows that the old connector is
    // cleared, back to ctNone and index -1.
    for (const TPinCase& c : cases) {
        Move(c.X, c.Y);
        const TSelectedConnector& sc = doc->SelectedConnector();
        EXPECT_EQ(sc.SelConnector, c.Kind) << c.X << "," << c.Y;
        EXPECT_EQ(sc.CompIndex, c.Index) << c.X << "," << c.Y;
        // For ctNone the pin and the point in the table are fillers and are not compared.
        if (c.Kind != ctNone) {
            EXPECT_EQ(sc.SelIndex, c.Pin) << c.X << "," << c.Y;
            EXPECT_EQ(sc.ConnPoint, c.Conn) << c.X << "," << c.Y;
        }
    }
}

TEST_F(Pointer, AMarkerPinFoundLaterWinsOverAComponentPin) {
    build.AddComponent(gates.And, 200, 100); // input 0 zone: 190 < x < 200, 105 < y < 115
    build.AddOutput(ecOutput1, 200, 110);    // pin zone: 190 < x < 195, 105 < y < 115
    Move(193, 112);
    // Both pins have the connection point (190, 110) and index 0, so only the kind tells which one
    // was chosen.
    EXPECT_EQ(doc->SelectedConnector().SelConnector, ctSingOutput);
    EXPECT_EQ(doc->SelectedConnector().CompIndex, 0);
    EXPECT_EQ(doc->SelectedConnector().ConnPoint, QPoint(190, 110));
    // Outside the marker's zone the gate's pin is found.
    Move(197, 112);
    EXPECT_EQ(doc->SelectedConnector().SelConnector, ctInput);
}

// The right button with Ctrl neither places an element nor resets the palette, so what changes
// here comes from the press as such. (44, 57) snaps to (40, 60), and both corners start there,
// which makes the rectangle empty.
TEST_F(Pointer, EveryPressMarksTheDocumentModifiedAndStartsTheRectangleAtTheSnappedPoint) {
    ASSERT_TRUE(doc->IsNew());
    Move(44, 57);
    Press(44, 57, Qt::RightButton, Qt::ControlModifier); // does nothing else
    EXPECT_TRUE(doc->Modified());
    EXPECT_FALSE(doc->IsNew());
    EXPECT_EQ(host.ModifiedShown, true);
    EXPECT_EQ(doc->RectFrom(), QPoint(40, 60));
    EXPECT_EQ(doc->RectTo(), QPoint(40, 60));
}

TEST_F(Pointer, TheRightButtonResetsThePaletteUnlessCtrlIsHeld) {
    doc->SetTool(gates.Xor);
    Move(100, 100);
    Press(100, 100, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(doc->Tool(), gates.Xor);
    EXPECT_EQ(host.OperationResets, 0);
    Press(100, 100, Qt::RightButton);
    EXPECT_EQ(doc->Tool(), ecSelect);
    EXPECT_EQ(host.OperationResets, 1);
    // Xor was still the tool at both presses, so the empty list shows that the right button does
    // not place it.
    EXPECT_TRUE(doc->ComponentList().empty());
}

TEST_F(Pointer, CodesThatNameNoElementPlaceNothing) {
    // 4 is the first number past the registered gates, the one an off-by-one bound would let
    // through. The others lie further outside on both sides. The refusal shows at the press, after
    // SetTool has been given the code.
    for (int32_t code : {-11, -1000, 4, 1 << 30}) { // four gates are registered: 0 to 3
        doc->SetTool(code);
        Click(100, 100);
        EXPECT_TRUE(doc->ComponentList().empty() && doc->InputList().empty() &&
                    doc->OutputList().empty() && doc->LinkList().empty())
            << code;
    }
}

struct TPlaceCase {
    int32_t Code;
    bool Input, Output; // which marker list, else the component list
    int X, Y, W, H;
    const char* Name;
    QPoint FirstPin; // connection point of pin 0
    size_t Pins;     // entries of the two pin arrays (0 for a 1-bit marker)
};

TEST_F(Pointer, PlacesEachKindOfElementAtTheSnappedPointNamedSelectedAndInTheTree) {
    // The press at (103, 98) snaps to (100, 100). A 1-bit marker is centred on that point, 100 - 5
    // = 95, while the others have their corner there. Their heights follow the rows of pins: 8 *
    // 10 + 11 = 91 for 8 bits, 3 * 10 + 11 = 41 for the gate, whose 3 pins are two inputs and one
    // output.
    const TPlaceCase cases[] = {
        {ecInput1, true, false, 95, 95, 10, 10, "Input1", {110, 100}, 0},
        {ecOutput1, false, true, 95, 95, 10, 10, "Output1", {90, 100}, 0},
        {ecInput8, true, false, 100, 100, 31, 91, "Input1", {140, 110}, 8},
        {ecOutput8, false, true, 100, 100, 31, 91, "Output1", {90, 110}, 8},
        {ecInput16, true, false, 100, 100, 31, 171, "Input1", {140, 110}, 16},
        {ecOutput32, false, true, 100, 100, 31, 331, "Output1", {90, 110}, 32},
        {0, false, false, 100, 100, 31, 41, "And1", {90, 110}, 3},
    };
    for (const TPlaceCase& c : cases) {
        SCOPED_TRACE(c.Code);
        // A fresh document for each case starts the numbering at 1 again and makes the new element
        // the only one in its list.
        doc = MakeDoc();
        Tool(c.Code == 0 ? gates.And : c.Code);
        Move(103, 98);
        Press(103, 98);
        TElement* e = nullptr;
        QModelIndex group;
        if (c.Input) {
            ASSERT_EQ(doc->InputList().size(), 1u);
            e = doc->InputList()[0].get();
            group = doc->InputsRoot();
            EXPECT_EQ(doc->SelectedInputList(), std::vector<TIOMarker*>{doc->InputList()[0].get()});
        } else if (c.Output) {
            ASSERT_EQ(doc->OutputList().size(), 1u);
            e = doc->OutputList()[0].get();
            group = doc->OutputsRoot();
            EXPECT_EQ(doc->SelectedOutputList(),
                      std::vector<TIOMarker*>{doc->OutputList()[0].get()});
        } else {
            ASSERT_EQ(doc->ComponentList().size(), 1u);
            e = doc->ComponentList()[0].get();
            group = doc->ComponentsRoot();
            EXPECT_EQ(doc->SelectedCompList().size(), 1u);
        }
        EXPECT_EQ(e->X(), c.X);
        EXPECT_EQ(e->Y(), c.Y);
        EXPECT_EQ(e->Width(), c.W);
        EXPECT_EQ(e->Height(), c.H);
        EXPECT_EQ(e->Name(), QLatin1String(c.Name));
        EXPECT_TRUE(e->Selected());
        EXPECT_EQ(ConnectionPoint(*e, c.Output, 0, host.Lib, 10), c.FirstPin);
        EXPECT_EQ(e->Input().size() + e->Output().size(), c.Pins);
        ASSERT_EQ(tree.rowCount(group), 1);
        const QModelIndex item = tree.index(0, 0, group);
        EXPECT_EQ(TDocTree::Text(item), QLatin1String(c.Name));
        EXPECT_EQ(tree.ItemOf(e), item);
        EXPECT_TRUE(tree.IsSelected(item));
        // Without Ctrl the palette returns to the selection tool.
        EXPECT_EQ(doc->Tool(), ecSelect);
        // The button is let go only after the checks, since it is the press that places the
        // element.
        Release();
    }
}

TEST_F(Pointer, APlacementEmptiesTheSelectionFirst) {
    TIOMarker* a = PlaceInput({100, 100});
    TIOMarker* b = PlaceInput({100, 200});
    // Being selected shows in three places, the element's flag, the tree and the document's list,
    // and the second placement has to clear the first marker from each.
    EXPECT_FALSE(a->Selected());
    EXPECT_FALSE(tree.IsSelected(tree.ItemOf(a)));
    EXPECT_EQ(doc->SelectedInputList(), std::vector<TIOMarker*>{b});
}

TEST_F(Pointer, NamesTakeTheSmallestFreeNumberAcrossAllKinds) {
    EXPECT_EQ(PlaceComponent({100, 100}, gates.And)->Name(), "And1");
    EXPECT_EQ(PlaceComponent({200, 100}, gates.And)->Name(), "And2");
    // Delete And1: the next And takes its name again.
    Tool(ecSelect);
    Click(110, 110);
    Key(Qt::Key_Delete);
    ASSERT_EQ(doc->ComponentList().size(), 1u);
    // The freed number 1 is taken before 3. The tree keeps the order of placement, not of names,
    // so And2 comes first below.
    EXPECT_EQ(PlaceComponent({100, 300}, gates.And)->Name(), "And1");
    EXPECT_EQ(Texts(doc->ComponentsRoot()), (QStringList{"And2", "And1"}));

    EXPECT_EQ(PlaceInput({500, 100})->Name(), "Input1");
    // An output renamed to Input2 blocks that name for inputs too, so the next input skips to
    // Input3.
    PlaceOutput({500, 200})->SetName("Input2");
    EXPECT_EQ(PlaceInput({500, 300})->Name(), "Input3");
}

TEST_F(Pointer, CtrlKeepsTheElementForEveryPressUntilCtrlIsReleased) {
    Tool(gates.Xor);
    for (int y : {100, 200, 300})
        Click(100, y, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(doc->Tool(), gates.Xor);
    ASSERT_EQ(doc->ComponentList().size(), 3u);
    EXPECT_EQ(doc->ComponentList()[2]->Name(), "Xor3");
    // Only the newest placement stays selected.
    EXPECT_EQ(doc->SelectedCompList(), std::vector<TBaseComponent*>{doc->ComponentList()[2].get()});
    // Releasing Shift must leave the tool in hand; it is the release of Ctrl that ends the
    // repeated placing.
    doc->KeyUp(Qt::Key_Shift, {});
    EXPECT_EQ(doc->Tool(), gates.Xor);
    doc->KeyUp(Qt::Key_Control, {});
    EXPECT_EQ(doc->Tool(), ecSelect);
}

TEST_F(Pointer, APressBeforeAnyMoveUsesItsOwnPosition) {
    doc->SetTool(ecInput1);
    // No move has set a position yet, so the press has to snap its own: (203, 197) gives (200,
    // 200), and the marker's corner is 5 less on both axes.
    doc->MouseDown(Qt::LeftButton, {}, 203, 197);
    ASSERT_EQ(doc->InputList().size(), 1u);
    EXPECT_EQ(doc->InputList()[0]->X(), 195);
    EXPECT_EQ(doc->InputList()[0]->Y(), 195);
    Check();
}

} // namespace
