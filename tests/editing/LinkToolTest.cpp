// The link tool: starting, bending, lengthening and shortening a wire, joining pins and other
// links, and the ways drawing ends.
#include "EditFixture.h"

namespace {
using Links = EditTest;
using Pts = std::vector<QPoint>;

// One press already puts a link of one node in the list, the names and the tree. The right press
// drops it from all three, because a single node is no wire, and the next link can be Link1 again.
TEST_F(Links, APressThenARightPressLeavesNoLinkAndTheNameIsFreeAgain) {
    Tool(ecLink);
    Click(100, 100);
    ASSERT_EQ(doc->LinkList().size(), 1u);
    EXPECT_EQ(doc->LinkMode(), lmBuild);
    EXPECT_EQ(doc->LinkListNames(), QStringList{"Link1"});
    EXPECT_EQ(Texts(doc->LinksRoot()), QStringList{"Link1"});
    Click(100, 100, Qt::RightButton);
    EXPECT_TRUE(doc->LinkList().empty());
    EXPECT_TRUE(doc->LinkListNames().isEmpty());
    EXPECT_EQ(tree.rowCount(doc->LinksRoot()), 0);
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_EQ(doc->Tool(), ecSelect);
    Wire({{200, 200}});
    EXPECT_EQ(doc->LinkListNames(), QStringList{"Link1"});
}

TEST_F(Links, AWireFromAFreePinToAnotherEndsThereAndReturnsToTheSelectionTool) {
    TIOMarker* in = build.AddInput(ecInput1, 100, 100);            // pin (110, 100)
    TBaseComponent* gate = build.AddComponent(gates.And, 300, 90); // inputs (290, 100), (290, 120)
    Sync();
    Tool(ecLink);
    // Aim is used instead of the pin's own coordinates because the connection point lies on the
    // boundary of the pin's zone, where no pin is found: for this marker the zone is 105 < x <
    // 110.
    Click(Aim(build.In(in)));
    ASSERT_EQ(doc->LinkList().size(), 1u);
    TLink* link = doc->LinkList()[0].get();
    PLinkNode first = link->Nodes.at(0);
    // A joined pin is recorded on both sides: the element's slot points at the node, and the
    // node's CmpOwnerPtr points back at the element. The two have to change together.
    EXPECT_EQ(Slot(build.In(in)), first);
    EXPECT_EQ(first->NodeType, ntRect);
    EXPECT_EQ(first->NodePlace, ctSingInput);
    EXPECT_EQ(first->CmpOwnerPtr, in);
    // Joining the first node does not end drawing.
    EXPECT_EQ(doc->LinkMode(), lmBuild);
    EXPECT_EQ(doc->Tool(), ecLink);

    Click(200, 100);
    Click(200, 120);
    EXPECT_EQ(host.Inspected, link);
    EXPECT_EQ(host.InspectedType, ccLink);
    Click(Aim(build.In(gate, 1)));
    EXPECT_EQ(Points(link), (Pts{{110, 100}, {200, 100}, {200, 120}, {290, 120}}));
    PLinkNode last = link->Nodes.back();
    EXPECT_EQ(Slot(build.In(gate, 1)), last);
    EXPECT_EQ(last->NodePlace, ctInput);
    EXPECT_EQ(last->CmpOwnerPtr, gate);
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_EQ(doc->Tool(), ecSelect);
    EXPECT_EQ(Slot(build.In(gate, 0)), nullptr);
}

// One press after another along a line: the end moves forward, back (not below one cell), and
// a turn adds a bend; a press on the wire's own node adds nothing.
TEST_F(Links, PressesMoveTheEndOrAddBends) {
    // Rows build on one another: After is the whole wire once this press and those above it are
    // made, so no row can be moved alone. For {60, 100} the end would pass the first node at x
    // 100, so it stops at 100 + 10 = 110, and the next row turns down from there.
    struct TStep {
        QPoint Click;
        Pts After;
    } steps[] = {
        {{100, 100}, {{100, 100}}},
        {{200, 100}, {{100, 100}, {200, 100}}},
        {{300, 100}, {{100, 100}, {300, 100}}},             // further along: the end moves
        {{300, 100}, {{100, 100}, {300, 100}}},             // on its own end: nothing
        {{250, 100}, {{100, 100}, {250, 100}}},             // back along the segment: shorter
        {{60, 100}, {{100, 100}, {110, 100}}},              // but not below one cell
        {{110, 200}, {{100, 100}, {110, 100}, {110, 200}}}, // a turn: a bend
        {{110, 160}, {{100, 100}, {110, 100}, {110, 160}}},
        {{110, 100}, {{100, 100}, {110, 100}, {110, 110}}},
        {{300, 110}, {{100, 100}, {110, 100}, {110, 110}, {300, 110}}},
        {{300, 300}, {{100, 100}, {110, 100}, {110, 110}, {300, 110}, {300, 300}}},
        {{110, 300}, {{100, 100}, {110, 100}, {110, 110}, {300, 110}, {300, 300}, {110, 300}}},
        // Straight up onto the wire's own bend at (110, 110): nothing is added.
        {{110, 110}, {{100, 100}, {110, 100}, {110, 110}, {300, 110}, {300, 300}, {110, 300}}},
    };
    Tool(ecLink);
    for (const TStep& s : steps) {
        Click(s.Click);
        ASSERT_EQ(doc->LinkList().size(), 1u);
        EXPECT_EQ(Points(doc->LinkList()[0].get()), s.After) << s.Click.x() << "," << s.Click.y();
        EXPECT_EQ(doc->LinkMode(), lmBuild);
    }
}

TEST_F(Links, WhileDrawingThePointerFollowsTheAxisOfTheLastNode) {
    // The axis with the larger distance from the last node (200, 200) wins, and the other
    // coordinate is that node's. (188, 196) is 12 left and 4 up, so it goes left, to x 190 after
    // snapping, with y kept at 200. On the node itself both distances are 0, which counts as
    // vertical and gives up, not down.
    struct TDirCase {
        int X, Y;    // pointer
        uint8_t Dir; // drawing direction
        QPoint Mov;  // projected pointer
    } cases[] = {
        {210, 203, dirRight, {210, 200}}, // 10 right, 3 down: horizontal
        {188, 196, dirLeft, {190, 200}},  {203, 250, dirDown, {200, 250}},
        {196, 140, dirUp, {200, 140}},    {207, 207, dirDown, {200, 210}}, // a tie is vertical
        {200, 200, dirUp, {200, 200}},
    };
    Tool(ecLink);
    Click(200, 200);
    for (const TDirCase& c : cases) {
        Move(c.X, c.Y);
        EXPECT_EQ(doc->LinkDirect(), c.Dir) << c.X << "," << c.Y;
        EXPECT_EQ(QPoint(doc->MovX(), doc->MovY()), c.Mov) << c.X << "," << c.Y;
    }
    // The next press puts its node on the projected point.
    Move(210, 203);
    Press(210, 203);
    EXPECT_EQ(Points(doc->LinkList()[0].get()), (Pts{{200, 200}, {210, 200}}));
}

TEST_F(Links, AnOccupiedPinLeavesAPlainNodeAndDrawingGoesOn) {
    TIOMarker* in = build.AddInput(ecInput1, 100, 100);
    // The stub takes the pin's slot first and leaves it downwards, while the new wire comes from
    // above. They share just the point (110, 100), so the press is not refused as a segment along
    // another link.
    TLink* stub = build.Stub(build.In(in), {{110, 150}});
    Sync();
    Wire({{110, 40}, Aim(build.In(in))});
    TLink* link = doc->LinkList().back().get();
    ASSERT_NE(link, stub);
    EXPECT_EQ(Points(link), (Pts{{110, 40}, {110, 100}}));
    EXPECT_EQ(link->Nodes.back()->NodeType, ntFlat);
    EXPECT_EQ(Slot(build.In(in)), stub->Nodes.front());
    EXPECT_EQ(doc->LinkMode(), lmBuild);
}

// The pointer is over the pin, but the pin's zone lies less than 95 left of (200, 200) and more
// than 95 above it, so the vertical axis wins. The node lands on (200, 100), 90 to the right of
// the pin, and joining it would tie the pin to a node that is not on it.
TEST_F(Links, APinTheWireCannotReachStraightIsNotJoined) {
    TIOMarker* in = build.AddInput(ecInput1, 100, 100); // pin (110, 100)
    Wire({{200, 200}, Aim(build.In(in))});
    TLink* link = doc->LinkList().back().get();
    EXPECT_EQ(Points(link), (Pts{{200, 200}, {200, 100}}));
    EXPECT_EQ(Slot(build.In(in)), nullptr);
    EXPECT_EQ(doc->LinkMode(), lmBuild);
}

TEST_F(Links, AnEndInsideAnotherLinksSegmentBecomesAJunctionInBothLists) {
    TLink* parent = build.FreeLink({{100, 100}, {300, 100}});
    PLinkNode a = parent->Nodes[0], b = parent->Nodes[1];
    Sync();
    TLink* link = Wire({{200, 200}, {200, 100}});
    ASSERT_EQ(link->Nodes.size(), 2u);
    PLinkNode j = link->Nodes[1];
    // The junction is one node held by both lists, not two copies. It stands between a and b
    // because the list follows the run of the wire. OwnerLink names the drawn link, ParentLink the
    // one that was split.
    EXPECT_EQ(parent->Nodes, (std::vector<PLinkNode>{a, j, b}));
    EXPECT_EQ(j->NodeType, ntRect);
    EXPECT_EQ(j->OwnerLink, link);
    EXPECT_EQ(j->MainLink, link);
    EXPECT_EQ(j->ParentLink, parent);
    // Child has one entry per direction, and neighbours point at each other. The wire comes from y
    // 200, which is below, so it takes the down entry and leaves left and right to the two halves
    // of the parent.
    EXPECT_EQ(j->Child[dirLeft], a);
    EXPECT_EQ(j->Child[dirRight], b);
    EXPECT_EQ(j->Child[dirDown], link->Nodes[0]);
    EXPECT_EQ(j->Child[dirUp], nullptr);
    EXPECT_EQ(a->Child[dirRight], j);
    EXPECT_EQ(b->Child[dirLeft], j);
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_EQ(doc->Tool(), ecSelect);
}

TEST_F(Links, AnEndOnAnotherLinksNodeMakesNoJunction) {
    TLink* other = build.FreeLink({{100, 100}, {300, 100}, {300, 300}});
    Sync();
    TLink* link = Wire({{400, 100}, {300, 100}});
    EXPECT_EQ(other->Nodes.size(), 3u);
    EXPECT_EQ(link->Nodes.back()->ParentLink, nullptr);
    EXPECT_EQ(link->Nodes.back()->NodeType, ntFlat);
    EXPECT_EQ(doc->LinkMode(), lmBuild);
}

TEST_F(Links, ASegmentAlongAnotherLinkIsRefusedAndDrawingGoesOnFromTheNodeBefore) {
    TLink* other = build.FreeLink({{100, 100}, {300, 100}});
    Sync();
    // The new segment would cover the other link from x 300 to 250. A junction at (250, 100) would
    // need its right-hand Child for both the wire's first node and the other link's end, so the
    // new node is dropped.
    TLink* link = Wire({{400, 100}, {250, 100}});
    EXPECT_EQ(Points(link), (Pts{{400, 100}}));
    EXPECT_EQ(other->Nodes.size(), 2u);
    EXPECT_EQ(doc->LinkMode(), lmBuild);
    // Turning away from there works.
    Click(400, 200);
    EXPECT_EQ(Points(link), (Pts{{400, 100}, {400, 200}}));
}

// The fifth press goes up from (200, 200) and meets the wire's first segment, x 100 to 300 at y
// 100. A link gets no junction with itself, so that node goes and (200, 200) is the end again.
TEST_F(Links, ANodeInsideTheWiresOwnSegmentIsRemoved) {
    TLink* link = Wire({{100, 100}, {300, 100}, {300, 200}, {200, 200}, {200, 100}});
    EXPECT_EQ(Points(link), (Pts{{100, 100}, {300, 100}, {300, 200}, {200, 200}}));
    EXPECT_EQ(doc->LinkMode(), lmBuild);
}

// The returned value does not tell whether the node survived: it is true for a hit on the link's
// own segment and false in the other three cases, one of which drops the node too. The node
// pointer tells, as the call sets it to null on a discard.
TEST_F(Links, LinkIntersectTellsWhichNodesItDiscarded) {
    // Each case appends one node to a fresh link and joins it with no pin under the pointer.
    struct TJoinCase {
        const char* What;
        Pts Own;       // the link's nodes before the new one
        QPoint New;    // the new node
        bool Result;   // the returned value
        bool Kept;     // the node survives
        bool Junction; // it became a junction
    } cases[] = {
        {"inside its own link",
         {{100, 100}, {300, 100}, {300, 200}, {200, 200}},
         {200, 100},
         true,
         false,
         false},
        {"along the other link", {{400, 150}}, {250, 150}, false, false, false},
        {"across the other link", {{250, 250}}, {250, 150}, false, true, true},
        {"nowhere", {{500, 500}}, {500, 600}, false, true, false},
    };
    for (const TJoinCase& c : cases) {
        SCOPED_TRACE(c.What);
        doc = MakeDoc();
        TCircuitBuilder b(*doc);
        TLink* other = b.FreeLink({{100, 150}, {300, 150}});
        TLink* link = b.FreeLink(c.Own);
        PLinkNode from = link->Nodes.back();
        auto* n = new TLinkNode;
        n->X = c.New.x();
        n->Y = c.New.y();
        n->OwnerLink = link;
        TCircuitBuilder::Join(from, n);
        link->Nodes.push_back(n);
        PLinkNode node = n;
        EXPECT_EQ(doc->LinkIntersect(from, node, link), c.Result);
        EXPECT_EQ(node != nullptr, c.Kept);
        EXPECT_EQ(link->Nodes.size(), c.Own.size() + (c.Kept ? 1 : 0));
        EXPECT_EQ(other->Nodes.size(), c.Junction ? 3u : 2u);
        // A discarded node must also leave its neighbour's Child entries. In "along the other
        // link" the wire had one node before, so all four entries end up null; inside its own
        // link, from keeps its earlier neighbour.
        EXPECT_EQ(from->Child[0] || from->Child[1] || from->Child[2] || from->Child[3],
                  c.Own.size() > 1 || c.Kept);
        Check();
    }
}

TEST_F(Links, AWireStartedOnAnotherLinkLeavesThatLinkIntactWhateverTheNextPress) {
    TLink* parent = build.FreeLink({{100, 100}, {300, 100}});
    Sync();
    Tool(ecLink);
    // This first node splits the parent at once, so its left and right entries already hold the
    // parent's ends. A horizontal segment would overwrite one of them, even if the press lies past
    // the parent's end, as at x 400 or 50. Down is still free for the last press.
    Click(200, 100);
    TLink* link = doc->LinkList().back().get();
    ASSERT_EQ(parent->Nodes.size(), 3u);
    // Along the crossed segment, and beyond its end: refused.
    Click(250, 100);
    Click(400, 100);
    Click(50, 100);
    EXPECT_EQ(Points(parent), (Pts{{100, 100}, {200, 100}, {300, 100}}));
    EXPECT_EQ(link->Nodes.size(), 1u);
    // Across it: a bend as usual.
    Click(200, 250);
    EXPECT_EQ(Points(link), (Pts{{200, 100}, {200, 250}}));
    EXPECT_EQ(link->Nodes[0]->Child[dirDown], link->Nodes[1]);
}

TEST_F(Links, RemovingAWireThatEndsOnAnotherRejoinsThatOne) {
    TLink* parent = build.FreeLink({{100, 100}, {300, 100}});
    PLinkNode a = parent->Nodes[0], b = parent->Nodes[1];
    Sync();
    TLink* link = Wire({{200, 100}, {200, 200}});
    Click(200, 200, Qt::RightButton);
    ASSERT_EQ(parent->Nodes.size(), 3u);
    doc->DeleteEmptyLink(link);
    Check();
    EXPECT_EQ(doc->LinkList().size(), 1u);
    // The junction was owned by the removed link and goes with it. The parent's ends must point at
    // each other again, or each would keep a Child that is no longer there.
    EXPECT_EQ(parent->Nodes, (std::vector<PLinkNode>{a, b}));
    EXPECT_EQ(a->Child[dirRight], b);
    EXPECT_EQ(b->Child[dirLeft], a);
}

TEST_F(Links, RemovingALinkThatAnotherEndsOnLeavesThatOneAPlainEnd) {
    TLink* parent = build.FreeLink({{100, 100}, {300, 100}});
    Sync();
    TLink* link = Wire({{200, 200}, {200, 100}});
    // This junction belongs to the wire that is kept, so it outlives the parent. Its left and
    // right neighbours go with the parent and have to be cleared; the wire's own neighbour below
    // stays.
    PLinkNode j = link->Nodes.back();
    doc->DeleteEmptyLink(parent);
    Check();
    EXPECT_EQ(doc->LinkList().size(), 1u);
    EXPECT_EQ(doc->LinkListNames(), QStringList{"Link2"});
    EXPECT_EQ(j->ParentLink, nullptr);
    EXPECT_EQ(j->NodeType, ntFlat);
    EXPECT_EQ(j->Child[dirLeft], nullptr);
    EXPECT_EQ(j->Child[dirRight], nullptr);
    EXPECT_EQ(j->Child[dirDown], link->Nodes[0]);
}

TEST_F(Links, RemovingAWireClearsThePinsItHeld) {
    TIOMarker* in = build.AddInput(ecInput8, 100, 100);
    TBaseComponent* gate = build.AddComponent(gates.Not, 300, 90); // input row 2: (290, 110)
    TLink* link = build.Connect(build.In(in, 0), build.In(gate));
    Sync();
    // DeleteEmptyLink also removes a link that still has nodes. The slots at both ends point at
    // those nodes, so they have to be cleared along with the link.
    doc->DeleteEmptyLink(link);
    Check();
    EXPECT_EQ(Slot(build.In(in, 0)), nullptr);
    EXPECT_EQ(Slot(build.In(gate)), nullptr);
}

TEST_F(Links, ADoubleClickEndsTheWireAndCtrlKeepsTheTool) {
    Tool(ecLink);
    Click(100, 100);
    doc->DblClick({});
    Check();
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_EQ(doc->Tool(), ecSelect);
    EXPECT_TRUE(doc->LinkList().empty());

    Tool(ecLink);
    Click(100, 100);
    // With Ctrl the one-node link is kept, unlike after the plain double-click above. Its name
    // stays taken, so the next press starts Link2.
    doc->DblClick(Qt::ControlModifier);
    Check();
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_EQ(doc->Tool(), ecLink);
    ASSERT_EQ(doc->LinkList().size(), 1u);
    EXPECT_EQ(doc->LinkList()[0]->Nodes.size(), 1u);
    Click(300, 300);
    EXPECT_EQ(doc->LinkListNames(), (QStringList{"Link1", "Link2"}));
}

TEST_F(Links, LosingTheFocusEndsDrawingAndDropsAOneNodeWire) {
    Tool(ecLink);
    Click(100, 100);
    Click(200, 100);
    doc->UnFocus();
    Check();
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_EQ(doc->LinkList().size(), 1u);
    Click(300, 300);
    doc->UnFocus();
    Check();
    EXPECT_EQ(doc->LinkList().size(), 1u);
}

TEST_F(Links, WithHighlightingAPressClearsTheRunColours) {
    TIOMarker* in = build.AddInput(ecInput1, 100, 100); // pin (110, 100)
    TLink* other = build.Stub(build.In(in), {{300, 100}});
    Sync();
    in->SetValue(true);
    // Each round compiles first, so the wire starts out red, and then presses far away from it.
    // Only with highlighting on may that press clear the colours, and then also on links it does
    // not touch.
    for (bool highlighting : {false, true}) {
        doc->Compile();
        for (PLinkNode n : other->Nodes)
            ASSERT_EQ(doc->NodeColor(*n), cRed);
        host.Highlighting = highlighting;
        Tool(ecLink);
        Click(500, 500);
        for (PLinkNode n : other->Nodes)
            EXPECT_EQ(doc->NodeColor(*n), highlighting ? cDefault : cRed);
        doc->ResetLinkMode();
    }
    in->SetValue(false);
    doc->Compile();
    for (PLinkNode n : other->Nodes)
        ASSERT_EQ(doc->NodeColor(*n), cBlue);
    doc->ResetLinkColors();
    for (PLinkNode n : other->Nodes)
        EXPECT_EQ(doc->NodeColor(*n), cDefault);
}

// A wire joined to a pin of a selected element joins the selection, as the element's other wires
// are: dragging or deleting the element then takes it along.
TEST_F(Links, AWireJoinedToASelectedElementIsSelectedWithIt) {
    TBaseComponent* gate = build.AddComponent(gates.And, 300, 90); // output (340, 110)
    Sync();
    Tool(ecLink);
    Click(400, 110);
    TLink* link = doc->LinkList().back().get();
    // Something else selects the gate alone while the wire is drawn.
    doc->ResetSelection();
    // The rectangle is a single point inside the gate's body, so it takes the gate and leaves out
    // the wire, whose one node is at (400, 110).
    doc->SelectInRect({310, 100}, {310, 100});
    ASSERT_TRUE(gate->Selected());
    ASSERT_FALSE(LinkSelected(link));
    Click(Aim(build.Out(gate)));
    EXPECT_EQ(Slot(build.Out(gate)), link->Nodes.back());
    EXPECT_TRUE(LinkSelected(link));
    EXPECT_TRUE(TreeSelected(link));
}

} // namespace
