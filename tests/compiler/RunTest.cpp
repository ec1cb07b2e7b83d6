// The simulation run: input values into their cells, one pass, output values back, the memory
// kept between runs, and the wire colours.
#include "CompilerFixture.h"

using SimRun = CompilerTest;

// Each bit is checked twice: in the assembled output word, and in the memory cell of its own input
// pin, which finds a swapped or shifted pin even if the output side undid the mistake. The zero
// comes last, so a bit left over from the earlier values would show.
TEST_F(SimRun, AllThirtyTwoBitsGoInAndComeOut) {
    auto* in = B.AddInput(ecInput32, 100, 100, "In");
    auto* out = B.AddOutput(ecOutput32, 600, 100, "Out");
    for (int i = 0; i < 32; ++i)
        B.Connect(Out(in, i), In(out, i));
    // All four literals carry the u suffix because a braced list in a range-for must deduce one
    // element type; a plain 0 would be an int and not compile.
    for (uint32_t v : {0xFFFFFFFFu, 0x80000001u, 0xDEADBEEFu, 0u}) {
        in->SetIntVal(v);
        Doc->Compile();
        EXPECT_EQ(Doc->OutputWord(*out), v);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(Doc->Memory()[size_t(Addr(in->Input()[i]))], (v >> i) & 1u)
                << v << " bit " << i;
    }
}

TEST_F(SimRun, MultiBitOutputCountsOnlyItsConnectedTrueBits) {
    // An earlier 8-bit output with every bit set must not leak into the later one.
    auto* full = B.AddInput(ecInput8, 100, 100, "Full");
    auto* wide = B.AddOutput(ecOutput8, 600, 100, "Wide");
    auto* part = B.AddInput(ecInput8, 100, 300, "Part");
    auto* sparse = B.AddOutput(ecOutput8, 600, 300, "Sparse");
    for (int i = 0; i < 8; ++i)
        B.Connect(Out(full, i), In(wide, i));
    // Only pins 0 and 7 are wired, so an input word of 255 must arrive as 1 + 128 = 129.
    B.Connect(Out(part, 0), In(sparse, 0));
    B.Connect(Out(part, 7), In(sparse, 7));
    full->SetIntVal(255);
    part->SetIntVal(255);
    Doc->Compile();
    EXPECT_EQ(Doc->OutputWord(*wide), 255u);
    EXPECT_EQ(Doc->OutputWord(*sparse), 129u);
}

// Three ways to lack a source: a wire from a gate the trace never reaches (O1), a wire whose far
// end is loose (O8 pin 2), and pins with no wire at all (the rest of O8).
TEST_F(SimRun, OutputWithoutASourceReadsFalseOrZero) {
    auto* a = Input("A");
    auto* o1 = Output("O1", 0);
    auto* o8 = B.AddOutput(ecOutput8, 4000, 300, "O8");
    auto* g = Gate(Gates.Not, 0, 2, "G"); // never reached: its input is not wired
    B.Connect(Out(g), In(o1));
    Dangle(Out(a));
    B.Stub(In(o8, 2), {QPoint(B.PinPoint(In(o8, 2)).x() - 20, B.PinPoint(In(o8, 2)).y())});
    o1->SetValue(true); // stale values from an earlier run
    o8->SetIntVal(77);
    Doc->Compile();
    EXPECT_FALSE(Doc->OutputValue(*o1));
    EXPECT_EQ(Doc->OutputWord(*o8), 0u);
}

TEST_F(SimRun, InputChangedAfterARunActsOnlyOnTheNextRun) {
    auto* a = Input("A");
    auto* g = Gate(Gates.Not, 0, 0, "G");
    auto* o = Output("O");
    B.Connect(Out(a), In(g));
    B.Connect(Out(g), In(o));
    Doc->Compile();
    EXPECT_TRUE(Doc->OutputValue(*o));
    a->SetValue(true);
    // No run has happened since the input changed, so the output still shows Not(false).
    EXPECT_TRUE(Doc->OutputValue(*o));
    Doc->Compile();
    EXPECT_FALSE(Doc->OutputValue(*o));
}

TEST_F(SimRun, RunningTwiceWithoutChangesGivesTheSameOutputs) {
    auto* a = Input("A", 0);
    auto* b = Input("B", 1);
    auto* x = Gate(Gates.Xor, 0, 0, "X");
    auto* o = Output("O");
    B.Connect(Out(a), In(x, 0));
    B.Connect(Out(b), In(x, 1));
    B.Connect(Out(x), In(o));
    // Bit 0 of v drives A and bit 1 drives B, which covers all four input pairs.
    for (int v = 0; v < 4; ++v) {
        a->SetValue(v & 1);
        b->SetValue(v & 2);
        Doc->Compile();
        const bool first = Doc->OutputValue(*o);
        Doc->Compile();
        EXPECT_EQ(Doc->OutputValue(*o), first);
        // The casts matter: v & 2 is 2, not 1. For v = 3 a plain comparison of 1 and 2 would say
        // "different", while Xor gives false.
        EXPECT_EQ(first, bool(v & 1) != bool(v & 2));
    }
}

// A set-reset latch of two cross-coupled Or/Not pairs: it keeps its state between runs.
// Q = Not(Or(R, Qn)), Qn = Not(Or(S, Q)).
class Latch : public CompilerTest {
protected:
    // These initializers run in declaration order, before SetUp, so they fix the placement order
    // of the parts. The evaluation order of a feedback loop depends on it, and the twin document
    // below repeats it.
    TIOMarker* S = Input("S", 0);
    TIOMarker* R = Input("R", 4);
    TBaseComponent* OrR = Gate(Gates.Or, 0, 4, "OrR");
    TBaseComponent* NotQ = Gate(Gates.Not, 1, 4, "NotQ");
    TBaseComponent* OrS = Gate(Gates.Or, 0, 0, "OrS");
    TBaseComponent* NotQn = Gate(Gates.Not, 1, 0, "NotQn");
    TIOMarker* Q = Output("Q", 4);

    void SetUp() override {
        B.Connect(Out(S), In(OrS, 0));
        B.Connect(Out(R), In(OrR, 0));
        B.Connect(Out(OrS), In(NotQn));
        B.Connect(Out(OrR), In(NotQ));
        // The wire is kept so that the Q marker can tap it below and read the same net that feeds
        // back into OrS.
        TLink* q = B.Connect(Out(NotQ), In(OrS, 1));
        B.Connect(Out(NotQn), In(OrR, 1));
        B.ConnectToLink(In(Q), q, 0);
    }
    // One press is one pass over the gates, so a change may not get all the way round the loop
    // until the next press.
    void Press(bool s, bool r) {
        S->SetValue(s);
        R->SetValue(r);
        Doc->Compile();
    }
};

TEST_F(Latch, KeepsItsStateInMemoryBetweenRuns) {
    Press(true, false);
    Press(true, false);
    const bool set = Doc->OutputValue(*Q);
    Press(false, false);
    Press(false, false);
    EXPECT_EQ(Doc->OutputValue(*Q), set);
    // OrR, placed first among the gates, is evaluated last. The first press with R set therefore
    // still computes NotQ from the old OrR (0) and leaves Q at 1; the second sees OrR = 1 and
    // gives Q = 0.
    Press(false, true);
    Press(false, true);
    const bool reset = Doc->OutputValue(*Q);
    // Without this check a latch stuck at one value would pass the two hold checks.
    EXPECT_NE(set, reset);
    Press(false, false);
    EXPECT_EQ(Doc->OutputValue(*Q), reset);
}

TEST_F(Latch, RerunGivesWhatRepeatedRunPressesGive) {
    // A twin document pressed with Compile each time is the reference.
    TFakeHost host2;
    // The twin is built with the fixture's Gates ids, so this library must be registered the same
    // way for them to name the same classes. The host is declared before the twin and so outlives
    // it.
    RegisterTestGates(host2.Lib);
    auto twin = std::make_unique<TCircuitDoc>(host2);
    {
        // Same circuit, same order, built afresh in the twin.
        TCircuitBuilder b(*twin);
        // S before R also fixes the input indices 0 and 1 used in the loop below.
        auto* s = b.AddInput(ecInput1, 100, 100, "S");
        auto* r = b.AddInput(ecInput1, 100, 340, "R");
        auto* orR = b.AddComponent(Gates.Or, 300, 340, "OrR");
        auto* notQ = b.AddComponent(Gates.Not, 500, 340, "NotQ");
        auto* orS = b.AddComponent(Gates.Or, 300, 100, "OrS");
        auto* notQn = b.AddComponent(Gates.Not, 500, 100, "NotQn");
        auto* qm = b.AddOutput(ecOutput1, 4000, 340, "Q");
        b.Connect(Out(s), In(orS, 0));
        b.Connect(Out(r), In(orR, 0));
        b.Connect(Out(orS), In(notQn));
        b.Connect(Out(orR), In(notQ));
        TLink* q = b.Connect(Out(notQ), In(orS, 1));
        b.Connect(Out(notQn), In(orR, 1));
        b.ConnectToLink(In(qm), q, 0);
    }
    Doc->Build();
    // Pairs are {S, R}. Each is run just once, so states halfway round the loop are compared too:
    // at {0, 1} the latch has not yet dropped Q.
    const int pattern[][2] = {{1, 0}, {0, 0}, {0, 0}, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {1, 0}};
    for (const auto& p : pattern) {
        S->SetValue(p[0]);
        R->SetValue(p[1]);
        Doc->Rerun();
        twin->InputList()[0]->SetValue(p[0]);
        twin->InputList()[1]->SetValue(p[1]);
        twin->Compile();
        // Comparing whole memories also covers the inner gate cells, and a difference would carry
        // into later steps through the feedback.
        EXPECT_EQ(Doc->Memory(), twin->Memory());
        EXPECT_EQ(Doc->OutputValue(*Q), twin->OutputValue(*twin->OutputList()[0]));
    }
}

TEST_F(SimRun, ColoursFollowTheNetValues) {
    auto* a = Input("A", 0);
    auto* g = Gate(Gates.Not, 0, 0, "G");
    auto* o = Output("O");
    TLink* in = B.Connect(Out(a), In(g));
    TLink* out = B.Connect(Out(g), In(o));
    // Its input is unwired, so no source reaches its output and the wire keeps the default colour
    // for both values of A.
    auto* lone = Gate(Gates.Not, 0, 3, "Lone");
    TLink* loose = Dangle(Out(lone));
    for (bool v : {false, true}) {
        a->SetValue(v);
        Doc->Compile();
        for (PLinkNode n : in->Nodes)
            EXPECT_EQ(Color(n), v ? cRed : cBlue);
        for (PLinkNode n : out->Nodes)
            EXPECT_EQ(Color(n), v ? cBlue : cRed);
        for (PLinkNode n : loose->Nodes)
            EXPECT_EQ(Color(n), cDefault);
    }
}

TEST_F(SimRun, RunRepaintsAndShowsNoMessage) {
    auto* a = Input("A");
    auto* o = Output("O");
    B.Connect(Out(a), In(o));
    Doc->Compile();
    EXPECT_GE(Host.Repaints, 4); // outputs reset, traced, stored, coloured
    EXPECT_EQ(Host.WarningCalls, 0);
    EXPECT_TRUE(Host.Messages.empty());
}

// A document a program reads and runs keeps no history and colours its wires only for a host
// that shows them coloured; an editing document colours them whatever the view shows.
TEST_F(SimRun, ABatchDocumentKeepsNoHistoryAndColoursWiresOnlyWhenTheyAreShown) {
    auto* a = Input("A");
    auto* o = Output("O");
    B.Connect(Out(a), In(o));
    // Saved before A is set, and each batch document sets its own input after loading.
    const QByteArray bytes = Doc->SaveToBytes();
    auto colours = [](const TCircuitDoc& doc) {
        std::vector<TNodeColor> c;
        for (const auto& link : doc.LinkList())
            for (PLinkNode n : link->Nodes)
                c.push_back(doc.NodeColor(*n));
        return c;
    };
    a->SetValue(true);
    Doc->Compile();
    // The single straight wire has two nodes, hence two colours.
    EXPECT_EQ(colours(*Doc), std::vector<TNodeColor>(2, cRed));
    for (bool shown : {false, true}) {
        // Set before the batch document is created and run, since its run colours wires according
        // to this flag.
        Host.Highlighting = shown;
        TCircuitDoc batch(Host, TDocUse::Batch);
        // An assertion that stops the test, because the next lines index lists that a failed load
        // might leave empty.
        ASSERT_EQ(batch.LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
        batch.InputList()[0]->SetValue(true);
        batch.Compile();
        EXPECT_TRUE(batch.OutputValue(*batch.OutputList()[0])) << shown;
        // The output above is true in both rounds, so skipping the colours must not affect the
        // simulated values.
        EXPECT_EQ(colours(batch), std::vector<TNodeColor>(2, shown ? cRed : cDefault)) << shown;
        batch.SelectAll();
        batch.DeleteComponents();
        // In an editing document this commit would make the deletion undoable. Here the document
        // counts as modified, yet Undo has nothing to go back to and the deletion stands.
        batch.CommitEdit();
        EXPECT_TRUE(batch.Modified());
        EXPECT_FALSE(batch.Undo());
        EXPECT_TRUE(batch.LinkList().empty() && batch.InputList().empty());
    }
}
