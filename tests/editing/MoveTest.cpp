// Dragging the selection: wires that stay orthogonal and on their pins, the limits of the drawing
// area and of segment lengths, junctions that slide, and scrolling at the window's edges.
#include "EditFixture.h"

namespace {
using Moving = EditTest;
using Pts = std::vector<QPoint>;

std::vector<QPoint> Shifted(std::vector<QPoint> pts, QPoint by) {
    for (QPoint& p : pts)
        p += by;
    return pts;
}

// Two Not gates joined by one straight wire: A's output (140, 100) to B's input (290, 100).
struct TPair {
    TBaseComponent* A;
    TBaseComponent* B;
    TLink* Wire;
};

TPair AddPair(TCircuitBuilder& b, const TGateIds& gates) {
    TPair p;
    p.A = b.AddComponent(gates.Not, 100, 80);
    p.B = b.AddComponent(gates.Not, 300, 80);
    p.Wire = b.Connect(b.Out(p.A), b.In(p.B));
    return p;
}

TEST_F(Moving, AGateOnAStraightWireToAGateLeftBehindOnlyMovesAlongTheWire) {
    TPair p = AddPair(build, gates);
    Sync();
    Click(110, 100);
    ASSERT_TRUE(p.A->Selected());
    ASSERT_TRUE(LinkSelected(p.Wire));
    struct TStep {
        QPoint Pointer;
        QPoint A; // A's position after the move
    } steps[] = {
        {{110, 150}, {100, 80}}, // down: pushed back completely
        {{110, 40}, {100, 80}},  // up
        {{160, 100}, {150, 80}}, // right, along the wire
        {{260, 100}, {240, 80}}, // no closer than one cell to B's pin
        {{320, 160}, {240, 80}}, // diagonal: both steps blocked
        {{200, 220}, {120, 80}}, // diagonal: the vertical step is blocked, the horizontal is not
        {{202, 223}, {120, 80}}, // the same grid point: nothing moves
        {{60, 100}, {10, 80}},   // the left limit: X = C
        {{-50, 100}, {10, 80}},
    };
    Move(110, 100);
    Press(110, 100);
    for (const TStep& s : steps) {
        Move(s.Pointer.x(), s.Pointer.y());
        EXPECT_EQ(QPoint(p.A->X(), p.A->Y()), s.A) << s.Pointer.x() << "," << s.Pointer.y();
        EXPECT_EQ(Points(p.Wire), (Pts{{p.A->X() + 40, 100}, {290, 100}}));
    }
    Release();
    EXPECT_EQ(p.B->X(), 300);
}

TEST_F(Moving, AnLShapedWireKeepsItsSecondRunWhileTheGateMovesFreely) {
    TBaseComponent* a = build.AddComponent(gates.Not, 100, 180); // output (140, 200)
    TBaseComponent* b = build.AddComponent(gates.Not, 300, 80);  // input (290, 100)
    TLink* wire = build.Connect(build.Out(a), build.In(b));      // bend at (290, 200)
    Sync();
    Click(110, 200);
    ASSERT_EQ(doc->SelectedLinkList(), std::vector<TLink*>{wire});
    DragPath({110, 200}, {{110, 250}, {210, 250}});
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(200, 230));
    EXPECT_EQ(Points(wire), (Pts{{240, 250}, {290, 250}, {290, 100}}));
    // Upwards the bend slides along the run that leaves B's pin, no closer than a cell to it.
    DragPath({210, 250}, {{210, 150}, {210, 20}});
    EXPECT_EQ(Points(wire), (Pts{{240, 110}, {290, 110}, {290, 100}}));
    EXPECT_EQ(a->Y(), 90);
}

TEST_F(Moving, ASelectionHoldingBothEndsOfEveryWireMovesRigidly) {
    // A wire between two markers, and a branch from a gate ending in a junction on it.
    TIOMarker* in = build.AddInput(ecInput1, 100, 100);    // pin (110, 100)
    TIOMarker* out = build.AddOutput(ecOutput1, 450, 100); // pin (440, 100)
    TLink* main = build.Connect(build.In(in), build.In(out));
    TBaseComponent* gate = build.AddComponent(gates.Not, 300, 180);
    TLink* branch = build.ConnectToLink(build.In(gate), main, 0);
    Sync();
    const Pts mainBefore = Points(main), branchBefore = Points(branch);
    DragPath({50, 50}, {{500, 300}}); // a rectangle around everything
    ASSERT_EQ(doc->SelectedLinkList().size(), 2u);
    DragPath({440, 100}, {{470, 120}, {490, 130}});
    const QPoint by(50, 30);
    EXPECT_EQ(Points(main), Shifted(mainBefore, by));
    EXPECT_EQ(Points(branch), Shifted(branchBefore, by));
    EXPECT_EQ(QPoint(in->X(), in->Y()), QPoint(95, 95) + by);
    EXPECT_EQ(QPoint(gate->X(), gate->Y()), QPoint(300, 180) + by);
    for (TLink* l : {main, branch})
        for (PLinkNode n : l->Nodes)
            EXPECT_EQ(n->MoveDir, mdAll);
}

TEST_F(Moving, AJunctionSlidesAlongTheWireItSplitsWhileItsOwnWireFollows) {
    TIOMarker* in = build.AddInput(ecInput1, 100, 100);
    TIOMarker* out = build.AddOutput(ecOutput1, 450, 100);
    TLink* main = build.Connect(build.In(in), build.In(out));       // (110, 100) to (440, 100)
    TBaseComponent* gate = build.AddComponent(gates.Not, 300, 180); // input (290, 200)
    TLink* branch = build.ConnectToLink(build.In(gate), main, 0);   // (290,200) (270,200) (270,100)
    Sync();
    ASSERT_EQ(Points(branch), (Pts{{290, 200}, {270, 200}, {270, 100}}));
    Click(310, 200);
    ASSERT_EQ(doc->SelectedLinkList(), std::vector<TLink*>{branch});
    struct TStep {
        QPoint Pointer;
        Pts Branch;
    } steps[] = {
        {{360, 200}, {{340, 200}, {320, 200}, {320, 100}}},
        {{360, 250}, {{340, 250}, {320, 250}, {320, 100}}},
        // Not closer than one cell to either end of the split wire.
        {{500, 250}, {{450, 250}, {430, 250}, {430, 100}}},
        {{600, 250}, {{450, 250}, {430, 250}, {430, 100}}},
        {{100, 250}, {{140, 250}, {120, 250}, {120, 100}}},
    };
    Move(310, 200);
    Press(310, 200);
    for (const TStep& s : steps) {
        Move(s.Pointer.x(), s.Pointer.y());
        EXPECT_EQ(Points(branch), s.Branch) << s.Pointer.x() << "," << s.Pointer.y();
        EXPECT_EQ(main->Nodes.size(), 3u);
    }
    Release();
    EXPECT_EQ(Points(main), (Pts{{110, 100}, {120, 100}, {440, 100}}));
    EXPECT_EQ(QPoint(out->X(), out->Y()), QPoint(445, 95));
}

struct TLimitCase {
    const char* What;
    int32_t Code; // element code, or ecLink for a free wire
    int X, Y;     // where it is placed (a wire: its first node)
    int TopY;     // its Y after dragging far up
};

TEST_F(Moving, DraggingUpStopsAtTheTopLimitOfEachKindOfElement) {
    const TLimitCase cases[] = {
        {"component", 0, 300, 300, 10},
        {"multi-bit marker", ecInput8, 300, 300, 10},
        {"1-bit marker", ecOutput1, 300, 300, 5},
        {"wire", ecLink, 300, 300, 10},
    };
    for (const TLimitCase& c : cases) {
        SCOPED_TRACE(c.What);
        doc = MakeDoc();
        TCircuitBuilder b(*doc);
        TElement* e = nullptr;
        TLink* wire = nullptr;
        if (c.Code == ecLink)
            wire = b.FreeLink({{c.X, c.Y}, {c.X + 100, c.Y}});
        else if (IsInputMarkerCode(c.Code))
            e = b.AddInput(c.Code, c.X, c.Y);
        else if (IsOutputMarkerCode(c.Code))
            e = b.AddOutput(c.Code, c.X, c.Y);
        else
            e = b.AddComponent(gates.And, c.X, c.Y);
        // A second element further down keeps its distance.
        TBaseComponent* other = b.AddComponent(gates.Or, 600, 400);
        const int startY = e ? e->Y() : c.Y;
        Sync();
        DragPath({250, 250}, {{700, 450}}); // a rectangle around both
        DragPath({600, 400}, {{600, 300}, {600, 100}, {600, 10}});
        if (e) {
            EXPECT_EQ(e->Y(), c.TopY);
        } else {
            EXPECT_EQ(Points(wire), (Pts{{300, 10}, {400, 10}}));
        }
        EXPECT_EQ(other->Y(), 400 - (startY - c.TopY));
    }
}

TEST_F(Moving, ShiftSelectionMovesTheElementsAndTheNodesAllowedOnThatAxis) {
    TPair p = AddPair(build, gates);
    Sync();
    Click(110, 100); // A's output node slides only horizontally, B's input node stays
    PLinkNode a = p.Wire->Nodes.front(), b = p.Wire->Nodes.back();
    ASSERT_EQ(a->MoveDir, mdHorz);
    ASSERT_EQ(b->MoveDir, mdNone);
    doc->ShiftSelection(30, Qt::Horizontal);
    EXPECT_EQ(QPoint(p.A->X(), p.A->Y()), QPoint(130, 80));
    EXPECT_EQ(QPoint(a->X, a->Y), QPoint(170, 100));
    EXPECT_EQ(QPoint(b->X, b->Y), QPoint(290, 100));
    doc->ShiftSelection(-20, Qt::Vertical);
    EXPECT_EQ(QPoint(p.A->X(), p.A->Y()), QPoint(130, 60));
    EXPECT_EQ(QPoint(a->X, a->Y), QPoint(170, 100));
}

TEST_F(Moving, ARectangleDraggedOutOfTheWindowScrollsFiveCellsPerMove) {
    Move(500, 300);
    Press(500, 300);
    struct TEdgeCase {
        int X, Y; // client coordinates
        int ScrollX, ScrollY;
        QPoint RectTo;
    } cases[] = {
        {1005, 300, 50, 0, {1010, 300}}, {1005, 300, 100, 0, {1060, 300}},
        {990, 300, 100, 0, {1090, 300}}, {500, 605, 100, 50, {600, 610}},
        {-5, 300, 50, 50, {100, 350}},   {500, -5, 50, 0, {550, 50}},
    };
    for (const TEdgeCase& c : cases) {
        doc->MouseMove({}, c.X, c.Y);
        Check();
        EXPECT_EQ(doc->ScrollX(), c.ScrollX) << c.X << "," << c.Y;
        EXPECT_EQ(doc->ScrollY(), c.ScrollY) << c.X << "," << c.Y;
        EXPECT_EQ(doc->RectTo(), c.RectTo) << c.X << "," << c.Y;
    }
    EXPECT_EQ(doc->RectFrom(), QPoint(500, 300));
}

} // namespace
