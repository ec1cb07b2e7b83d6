// The selection tool, the touch tests, deleting the selection and the document's keys.
#include "EditFixture.h"

namespace {
using Selecting = EditTest;
using Pts = std::vector<QPoint>;

// A gate with a wire on an input and one on its output, ending on markers.
struct TWired {
    // ToGate runs from In's pin to the gate's input and FromGate from the gate's output to Out's
    // pin, so the gate is the one element that both wires touch.
    TIOMarker* In;
    TBaseComponent* Gate;
    TIOMarker* Out;
    TLink* ToGate;
    TLink* FromGate;
};

TWired AddWiredGate(TCircuitBuilder& b, const TGateIds& gates) {
    TWired w;
    w.In = b.AddInput(ecInput1, 100, 100);       // pin (110, 100)
    w.Gate = b.AddComponent(gates.Not, 300, 80); // body 300..330 x 80..120, in (290, 100)
    w.Out = b.AddOutput(ecOutput1, 450, 100);    // pin (440, 100)
    // An input marker's pin is addressed with In(), just like a gate's input, although the wire
    // starts there.
    w.ToGate = b.Connect(b.In(w.In), b.In(w.Gate));
    w.FromGate = b.Connect(b.Out(w.Gate), b.In(w.Out)); // (340, 100) to (440, 100)
    return w;
}

TEST_F(Selecting, AClickOnEmptySpaceEmptiesTheSelectionAndHidesTheInspector) {
    TWired w = AddWiredGate(build, gates);
    Sync();
    Click(310, 100);
    ASSERT_TRUE(w.Gate->Selected());
    // Read after the selecting click, so that only what the press below does is counted.
    const int hides = host.InspectorHides;
    Move(700, 400);
    // Press and Release are separate here because the selection must already be empty while the
    // button is down. Moving() without MovSelect() means that a rectangle is being drawn, not that
    // the selection is being dragged.
    Press(700, 400);
    EXPECT_FALSE(doc->MovSelect());
    EXPECT_TRUE(doc->Moving());
    EXPECT_TRUE(doc->SelectedCompList().empty());
    EXPECT_TRUE(doc->SelectedLinkList().empty());
    EXPECT_FALSE(w.Gate->Selected());
    EXPECT_EQ(host.InspectorHides, hides + 1);
    // With nothing selected the tree falls back to its first item instead of having no selected
    // row.
    EXPECT_TRUE(tree.IsSelected(tree.FirstItem()));
    EXPECT_FALSE(tree.IsSelected(tree.ItemOf(w.Gate)));
    Release();
    EXPECT_FALSE(doc->Moving());
    EXPECT_TRUE(doc->SelectedCompList().empty() && doc->SelectedInputList().empty() &&
                doc->SelectedOutputList().empty() && doc->SelectedLinkList().empty());
}

// The clicked point is on neither wire; both join the selection because they end on the gate's
// pins. The marker at the far end of a wire stays out of it.
TEST_F(Selecting, AClickOnAnElementSelectsItWithTheWiresOnItsPins) {
    TWired w = AddWiredGate(build, gates);
    Sync();
    Click(310, 100);
    EXPECT_EQ(doc->SelectedCompList(), std::vector<TBaseComponent*>{w.Gate});
    EXPECT_EQ(doc->SelectedLinkList(), (std::vector<TLink*>{w.ToGate, w.FromGate}));
    EXPECT_TRUE(tree.IsSelected(tree.ItemOf(w.Gate)));
    EXPECT_TRUE(TreeSelected(w.ToGate));
    EXPECT_TRUE(TreeSelected(w.FromGate));
    EXPECT_FALSE(w.In->Selected());
    // A click on the selection keeps it and starts a drag.
    Move(320, 110);
    Press(320, 110);
    EXPECT_TRUE(doc->MovSelect());
    EXPECT_TRUE(doc->Moving());
    EXPECT_EQ(doc->SelectedLinkList().size(), 2u);
    EXPECT_TRUE(w.Gate->Selected());
    Release();
}

// Boxes are tested with both edges included: the gate covers x 100..130, so a rectangle reaching x
// = 130 selects it and one stopping at 131 misses. The corners may come in either order, as in the
// second case, which runs from (200, 200) back to (131, 120).
TEST_F(Selecting, ARectangleSelectsWhatItsBoxTouchesEndsIncluded) {
    TBaseComponent* gate = build.AddComponent(gates.And, 100, 100); // box 100..130 x 100..140
    TIOMarker* in = build.AddInput(ecInput1, 300, 300);             // box 295..304 x 295..304
    TLink* wire = build.FreeLink({{100, 400}, {600, 400}});
    TLink* dot = build.FreeLink({{700, 100}});
    Sync();
    struct TRectCase {
        QPoint From, To;
        bool Gate, In, Wire, Dot;
    } cases[] = {
        {{130, 120}, {200, 200}, true, false, false, false}, // the last pixel column
        {{200, 200}, {131, 120}, false, false, false, false},
        {{50, 120}, {99, 200}, false, false, false, false},
        {{50, 120}, {100, 200}, true, false, false, false},
        {{110, 141}, {120, 200}, false, false, false, false},
        {{110, 140}, {120, 200}, true, false, false, false},
        {{290, 290}, {295, 295}, false, true, false, false},
        {{290, 290}, {294, 294}, false, false, false, false},
        {{200, 350}, {300, 450}, false, false, true, false}, // across the middle of a wire
        {{200, 401}, {300, 450}, false, false, false, false},
        {{600, 400}, {600, 400}, false, false, true, false}, // on its last node
        {{690, 90}, {710, 110}, false, false, false, true},  // a wire of one node
        {{120, 130}, {700, 400}, true, true, true, false},
    };
    for (const TRectCase& c : cases) {
        // Each case starts from an empty selection, so its expected flags cannot be met or spoiled
        // by what the previous case selected.
        doc->ResetSelection();
        doc->SelectInRect(c.From, c.To);
        Check();
        const auto where = QStringLiteral("(%1,%2)-(%3,%4)")
                               .arg(c.From.x())
                               .arg(c.From.y())
                               .arg(c.To.x())
                               .arg(c.To.y())
                               .toStdString();
        EXPECT_EQ(gate->Selected(), c.Gate) << where;
        EXPECT_EQ(in->Selected(), c.In) << where;
        EXPECT_EQ(LinkSelected(wire), c.Wire) << where;
        EXPECT_EQ(LinkSelected(dot), c.Dot) << where;
        // Asked after SelectInRect with the same corners, so it must be true exactly when at least
        // one of the four was selected.
        EXPECT_EQ(doc->SelectionIntersect(c.From, c.To), c.Gate || c.In || c.Wire || c.Dot)
            << where;
    }
}

// The rectangle's moving corner snaps to the grid of 10: x = 305 becomes 310. The final box,
// 250..310 x 50..90, overlaps the gate's body at 300..310 x 80..90 but stops short of the wires at
// y = 100, so these are selected through the gate's pins.
TEST_F(Selecting, DraggingOnEmptySpaceDrawsARectangleThatSelectsOnRelease) {
    TWired w = AddWiredGate(build, gates);
    Sync();
    Move(250, 50);
    Press(250, 50);
    Move(280, 70);
    EXPECT_TRUE(doc->Moving());
    EXPECT_FALSE(doc->MovSelect());
    EXPECT_EQ(doc->RectFrom(), QPoint(250, 50));
    EXPECT_EQ(doc->RectTo(), QPoint(280, 70));
    // The box so far, up to (280, 70), touches nothing, and the button is still down.
    EXPECT_TRUE(doc->SelectedCompList().empty());
    Move(305, 90);
    EXPECT_EQ(doc->RectTo(), QPoint(310, 90));
    Release();
    EXPECT_EQ(doc->SelectedCompList(), std::vector<TBaseComponent*>{w.Gate});
    EXPECT_EQ(doc->SelectedLinkList().size(), 2u);
    EXPECT_EQ(w.Gate->X(), 300); // nothing moved
}

TEST_F(Selecting, ARightReleaseSelectsWhatLiesUnderThePressedPoint) {
    TWired w = AddWiredGate(build, gates);
    Sync();
    Click(310, 100, Qt::RightButton);
    EXPECT_TRUE(w.Gate->Selected());
    EXPECT_EQ(doc->SelectedLinkList().size(), 2u);
}

// The boxes overlap at y 130..140. The click at y = 105 touches only `a`, while the press at y =
// 135 lies in both. The drag goes 100 down, taking `a` from y = 100 to 200; `b` stays under the
// starting point, and the release adds it to the selection.
TEST_F(Selecting, AfterADragTheReleaseAddsWhatLiesUnderTheStartingPoint) {
    TBaseComponent* a = build.AddComponent(gates.And, 100, 100); // box 100..130 x 100..140
    TBaseComponent* b = build.AddComponent(gates.Or, 100, 130);  // box 100..130 x 130..170
    Sync();
    Click(110, 105);
    ASSERT_EQ(doc->SelectedCompList(), std::vector<TBaseComponent*>{a});
    // The press touches both; it is on the selection, so `a` is dragged away from `b`.
    DragPath({110, 135}, {{110, 185}, {110, 235}});
    EXPECT_EQ(a->Y(), 200);
    EXPECT_EQ(b->Y(), 130);
    EXPECT_TRUE(a->Selected());
    EXPECT_TRUE(b->Selected());
}

// The click selects the gate and both wires, but not the markers, so one input and one output
// marker must outlive the deletion.
TEST_F(Selecting, DeletingAGateTakesTheWiresOnItsPinsAndFreesThePinsAtTheirOtherEnds) {
    TWired w = AddWiredGate(build, gates);
    Sync();
    Click(310, 100);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(doc->ComponentList().empty());
    EXPECT_TRUE(doc->LinkList().empty());
    EXPECT_TRUE(doc->LinkListNames().isEmpty());
    EXPECT_EQ(tree.rowCount(doc->LinksRoot()), 0);
    EXPECT_EQ(tree.rowCount(doc->ComponentsRoot()), 0);
    // A slot that was still set would refer to a node of a wire that has left the document.
    EXPECT_EQ(Slot(build.In(w.In)), nullptr);
    EXPECT_EQ(Slot(build.In(w.Out)), nullptr);
    EXPECT_EQ(doc->InputList().size(), 1u);
    EXPECT_EQ(doc->OutputList().size(), 1u);
    EXPECT_EQ(doc->SelectedConnector().SelConnector, ctNone);
}

// Being joined to the parent does not make the branch part of the parent's selection, so it must
// survive with its last node turned into an ordinary one.
TEST_F(Selecting, DeletingALinkThatAnotherEndsOnLeavesThatOneAPlainEnd) {
    TLink* parent = build.FreeLink({{100, 100}, {300, 100}});
    TLink* branch = build.ConnectToLink(build.Out(build.AddComponent(gates.Not, 100, 200)), parent,
                                        0); // junction at (200, 100)
    // Taken before the deletion, so that the checks below look at the same node that was the
    // junction.
    PLinkNode j = branch->Nodes.back();
    Sync();
    Click(120, 100); // on the parent only
    ASSERT_EQ(doc->SelectedLinkList(), std::vector<TLink*>{parent});
    Key(Qt::Key_Delete);
    ASSERT_EQ(doc->LinkList().size(), 1u);
    EXPECT_EQ(doc->LinkList()[0].get(), branch);
    EXPECT_EQ(j->NodeType, ntFlat);
    // A ParentLink left in place would refer to the deleted wire.
    EXPECT_EQ(j->ParentLink, nullptr);
    EXPECT_EQ(doc->LinkListNames().size(), 1);
}

TEST_F(Selecting, DeleteWithNothingSelectedRemovesNothingButResetsPaletteTreeAndInspector) {
    TWired w = AddWiredGate(build, gates);
    Sync();
    // A tool other than ecSelect is chosen first; otherwise the check that Delete returns to
    // ecSelect would prove nothing.
    doc->SetTool(gates.And);
    // Both counters are read after SetTool, so the differences below come from the key alone.
    const int resets = host.OperationResets, hides = host.InspectorHides;
    Key(Qt::Key_Delete);
    EXPECT_EQ(doc->ComponentList().size(), 1u);
    EXPECT_EQ(doc->LinkList().size(), 2u);
    EXPECT_EQ(doc->Tool(), ecSelect);
    EXPECT_EQ(host.OperationResets, resets + 1);
    EXPECT_EQ(host.InspectorHides, hides + 1);
    EXPECT_EQ(tree.SelectedItems(), QModelIndexList{tree.FirstItem()});
    (void)w;
}

// Something selected an element without the wire on its pin: the deletion still takes the wire,
// so that no pin or wire is left pointing at what was released.
TEST_F(Selecting, DeletingAnElementAlsoTakesAWireThatWasNotSelectedWithIt) {
    TIOMarker* in = build.AddInput(ecInput1, 100, 100);
    TBaseComponent* gate = build.AddComponent(gates.Not, 300, 80);
    Sync();
    // A rectangle of a single point inside the gate's body selects the gate while it has no wire
    // yet.
    doc->SelectInRect({310, 100}, {310, 100});
    build.Connect(build.In(in), build.In(gate)); // after the selection
    // Guards the premise: if connecting had selected the wire, the deletion would take it as part
    // of the selection and the case would go untested.
    ASSERT_TRUE(doc->SelectedLinkList().empty());
    doc->DeleteComponents();
    Check();
    EXPECT_TRUE(doc->ComponentList().empty());
    EXPECT_TRUE(doc->LinkList().empty());
    EXPECT_EQ(Slot(build.In(in)), nullptr);
}

// Only the tool and two clicks are used, so the wire is still being built when it is deleted. The
// drawing state must be dropped with it, or the next click would extend a wire that is gone.
TEST_F(Selecting, DeletingTheWireBeingDrawnEndsItsDrawing) {
    Tool(ecLink);
    Click(100, 100);
    Click(200, 100); // the release selected the wire
    ASSERT_EQ(doc->SelectedLinkList().size(), 1u);
    doc->DeleteComponents();
    Check();
    EXPECT_TRUE(doc->LinkList().empty());
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_EQ(doc->CurLink(), nullptr);
    // Two more clicks must give a new wire with just these two points, with nothing carried over
    // from the deleted one.
    Click(300, 300);
    Click(300, 400);
    ASSERT_EQ(doc->LinkList().size(), 1u);
    EXPECT_EQ(Points(doc->LinkList()[0].get()), (Pts{{300, 300}, {300, 400}}));
}

// A step is 50 and the result is clamped to the range: right from 8980 would be 9030 and stops at
// 9000, down from 4390 would be 4440 and stops at 4400, and left or up from 0 stays at 0. A key
// that is not an arrow leaves both positions alone.
TEST_F(Selecting, ArrowKeysScrollByFiveCellsWithinTheRange) {
    struct TKeyCase {
        int FromX, FromY, Key, ToX, ToY;
    } cases[] = {
        {0, 0, Qt::Key_Right, 50, 0},
        {0, 0, Qt::Key_Down, 0, 50},
        {0, 0, Qt::Key_Left, 0, 0},
        {0, 0, Qt::Key_Up, 0, 0},
        {100, 100, Qt::Key_Left, 50, 100},
        {100, 100, Qt::Key_Up, 100, 50},
        {8980, 4390, Qt::Key_Right, 9000, 4390}, // client 1000 x 600: at most 9000 x 4400
        {8980, 4390, Qt::Key_Down, 8980, 4400},
        {30, 40, Qt::Key_A, 30, 40},
    };
    for (const TKeyCase& c : cases) {
        // Both axes are set for every case, since the previous one left its own position behind
        // and the axis that the key does not move is checked too.
        doc->ScrollTo(Qt::Horizontal, c.FromX);
        doc->ScrollTo(Qt::Vertical, c.FromY);
        Key(c.Key);
        EXPECT_EQ(doc->ScrollX(), c.ToX) << c.Key;
        EXPECT_EQ(doc->ScrollY(), c.ToY) << c.Key;
    }
}

} // namespace
