// Code linking: cells of the input pins and component blocks, relocation of library code, source
// pins' cells (also across feedback), and addresses that must never leave the memory.
#include "CompilerFixture.h"

#include <QPoint>

using Link = CompilerTest;

namespace {
TCodeRec Rec(uint32_t i1, uint32_t i2, uint32_t op, uint32_t r) {
    return TCodeRec{i1, i2, op, r};
}
} // namespace

TEST_F(Link, WorkedExampleAndThenNot) {
    auto* a = Input("A", 0);
    auto* b = Input("B", 1);
    auto* g = Gate(Gates.And, 0, 0, "G");
    auto* n = Gate(Gates.Not, 1, 0, "N");
    auto* o = Output("O");
    B.Connect(Out(a), In(g, 0));
    B.Connect(Out(b), In(g, 1));
    B.Connect(Out(g), In(n));
    B.Connect(Out(n), In(o));
    Doc->Build();

    EXPECT_EQ(Doc->InputCount(), 2);
    EXPECT_EQ(Addr(a->MainNode()), 0);
    EXPECT_EQ(Addr(b->MainNode()), 1);
    EXPECT_EQ(Addr(g->Output()[0]), 2);
    EXPECT_EQ(Addr(n->Output()[0]), 3);
    const TCodeList expect{Rec(0, 1, opAnd, 2), Rec(2, 2, opNot, 3)};
    EXPECT_EQ(Doc->Code(), expect);
    EXPECT_EQ(Doc->Memory().size(), 7u);
}

TEST_F(Link, CircuitWithoutComponentsHasOnlyInputCells) {
    auto* a = Input("A", 0);
    auto* w = B.AddInput(ecInput8, 100, 300, "W");
    auto* o = Output("O");
    B.Connect(Out(a), In(o));
    for (int pin : {1, 4, 6})
        Dangle(Out(w, pin));
    Doc->Build();
    EXPECT_TRUE(Doc->Code().empty());
    EXPECT_EQ(Doc->InputCount(), 4);
    EXPECT_EQ(Doc->Memory().size(), 4u);
    EXPECT_EQ(Addr(w->Input()[1]), 1);
    EXPECT_EQ(Addr(w->Input()[4]), 2);
    EXPECT_EQ(Addr(w->Input()[6]), 3);
}

TEST_F(Link, UnwiredOneBitInputStillTakesItsCell) {
    Input("A", 0);
    auto* b = Input("B", 1);
    auto* g = Gate(Gates.Not, 0, 1, "G");
    B.Connect(Out(b), In(g));
    Doc->Build();
    EXPECT_EQ(Addr(b->MainNode()), 1);
    EXPECT_EQ(Doc->Code(), (TCodeList{Rec(1, 1, opNot, 2)}));
}

TEST_F(Link, XorOccupiesCellsTwoToFive) {
    auto* a = Input("A", 0);
    auto* b = Input("B", 1);
    auto* x = Gate(Gates.Xor, 0, 0, "X");
    B.Connect(Out(a), In(x, 0));
    B.Connect(Out(b), In(x, 1));
    Dangle(Out(x));
    Doc->Build();
    EXPECT_EQ(Addr(x->Output()[0]), 5);
    const TCodeList expect{Rec(0, 1, opAnd, 2), Rec(0, 1, opOr, 3), Rec(2, 0, opNot, 4),
                           Rec(3, 4, opAnd, 5)};
    EXPECT_EQ(Doc->Code(), expect);
}

TEST_F(Link, UntracedInputsLeaveTheFirstCellsOfTheBlockUnused) {
    // And with input 1 untraced: block of 3 - 1 cells; its result cell 2 sits at start + 2 - 1.
    auto* a = Input("A");
    auto* g = Gate(Gates.And, 0, 0, "G");
    auto* n = Gate(Gates.Not, 1, 0, "N");
    B.Connect(Out(a), In(g, 0));
    B.Connect(Out(g), In(n));
    Dangle(Out(n));
    Doc->Build();
    EXPECT_EQ(Addr(g->Output()[0]), 2); // start 1, local 2 -> 1 + 2 - 1
    EXPECT_EQ(Addr(n->Output()[0]), 3); // start 1 + 2 = 3, local 1 -> 3 + 1 - 1
    EXPECT_EQ(Doc->Code()[1].I1, 2u);
}

TEST_F(Link, PassThroughOutputsTakeTheCellOfTheDrivingNet) {
    // "Wire": one input, one output that passes it through, no code.
    const int32_t wire = AddClass("Wire", 1, 1, 1, {}, {{0, 0}});
    auto* a = Input("A");
    auto* w1 = Gate(wire, 0, 0, "W1");
    auto* w2 = Gate(wire, 1, 0, "W2");
    auto* w3 = Gate(wire, 2, 2, "W3"); // input unconnected
    auto* n = Gate(Gates.Not, 3, 0, "N");
    B.Connect(Out(a), In(w1));
    B.Connect(Out(w1), In(w2));
    B.Connect(Out(w2), In(n));
    Dangle(Out(w3));
    Doc->Build();
    EXPECT_EQ(Addr(w1->Output()[0]), 0);
    EXPECT_EQ(Addr(w2->Output()[0]), 0);
    EXPECT_EQ(Addr(w3->Output()[0]), -1);
    EXPECT_EQ(Doc->Code().at(0).I1, 0u); // the Not reads A's cell through both wires
}

TEST_F(Link, LoopOfPassThroughsHasNoCell) {
    // W1 passes W2's output, W2 passes W1's: no cell anywhere in the loop; a reader gets false.
    const int32_t wire = AddClass("Wire", 1, 1, 1, {}, {{0, 0}});
    const int32_t join = AddClass("Join", 2, 1, 2, {}, {{1, 1}}); // passes its second input
    auto* a = Input("A");
    auto* j = Gate(join, 0, 0, "J");
    auto* w = Gate(wire, 1, 2, "W");
    auto* n = Gate(Gates.Not, 2, 0, "N");
    auto* o = Output("O");
    B.Connect(Out(a), In(j, 0));
    TLink* jw = B.Connect(Out(j), In(w));
    B.Connect(Out(w), In(j, 1));
    B.ConnectToLink(In(n), jw, 0);
    B.Connect(Out(n), In(o));
    Doc->Build();
    EXPECT_EQ(Addr(j->Output()[0]), -1);
    EXPECT_EQ(Addr(w->Output()[0]), -1);
    Doc->Compile();
    EXPECT_TRUE(Doc->OutputValue(*o)); // Not of the constant-false cell
    EXPECT_TRUE(CodeFitsMemory(Doc->Code(), Doc->Memory().size()));
}

TEST_F(Link, LinkingTwiceGivesTheSameCodeAndKeepsTheCells) {
    auto* a = Input("A", 0);
    auto* b = Input("B", 1);
    auto* x = Gate(Gates.Xor, 0, 0, "X");
    auto* o = Output("O");
    B.Connect(Out(a), In(x, 0));
    B.Connect(Out(b), In(x, 1));
    B.Connect(Out(x), In(o));
    a->SetValue(true);
    Doc->Compile();
    const TCodeList code = Doc->Code();
    const TMemory memory = Doc->Memory();
    const int32_t addr = Addr(x->Output()[0]);
    Doc->Build();
    EXPECT_EQ(Doc->Code(), code);
    EXPECT_EQ(Doc->Memory(), memory);
    EXPECT_EQ(Addr(x->Output()[0]), addr);
    EXPECT_EQ(memory[size_t(addr)], 1);
}

// A loop entered at G: G = And(A, N), N = Not(G), O = N. Ordering puts N first, so N reads G's
// cell before the pass writes it.
class Feedback : public CompilerTest {
protected:
    TIOMarker* A = Input("A");
    TBaseComponent* G = Gate(Gates.And, 0, 0, "G");
    TBaseComponent* N = Gate(Gates.Not, 1, 0, "N");
    TIOMarker* O = Output("O", 0);

    void SetUp() override {
        B.Connect(Out(A), In(G, 0));
        B.Connect(Out(G), In(N));
        TLink* back = B.Connect(Out(N), In(G, 1));
        B.ConnectToLink(In(O), back, 0);
        A->SetValue(true);
    }
};

TEST_F(Feedback, ComponentLinkedBeforeItsDriverReadsTheDriversCell) {
    Doc->Build();
    ASSERT_EQ(Doc->ComponentListSort(), (std::vector<const TBaseComponent*>{N, G}));
    ASSERT_GE(Addr(G->Output()[0]), 0);
    EXPECT_EQ(Doc->Code().at(0).I1, uint32_t(Addr(G->Output()[0])));
}

TEST_F(Feedback, OneBuildThenRunsAlternateFromTheFirstRunOn) {
    Doc->Build();
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        Doc->Rerun();
        seen.push_back(Doc->OutputValue(*O));
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

// Operands that have no cell read false; the memory grows by that one cell only when needed.
TEST_F(Link, OperandsWithoutACellReadFalse) {
    struct Case {
        const char* name;
        bool gateIsAnd; // else Or
        bool a;
        bool expect;
    } cases[] = {
        {"And(1, none)", true, true, false},
        {"Or(0, none)", false, false, false},
        {"Or(1, none)", false, true, true},
    };
    for (const Case& c : cases) {
        TFakeHost host;
        TGateIds ids = RegisterTestGates(host.Lib);
        TCircuitDoc doc(host);
        TCircuitBuilder b(doc);
        auto* a = b.AddInput(ecInput1, 100, 100, "A");
        auto* g = b.AddComponent(c.gateIsAnd ? ids.And : ids.Or, 300, 100, "G");
        auto* o = b.AddOutput(ecOutput1, 600, 100, "O");
        b.Connect(TCircuitBuilder::Out(a), TCircuitBuilder::In(g, 0));
        b.Connect(TCircuitBuilder::Out(g), TCircuitBuilder::In(o));
        a->SetValue(c.a);
        doc.Compile();
        EXPECT_EQ(doc.OutputValue(*o), c.expect) << c.name;
        // Cells: A, the block of 3 - 1 cells, one cell never addressed (1 + 3 in all), then the
        // constant-false cell.
        EXPECT_EQ(doc.Memory().size(), 5u) << c.name;
        EXPECT_EQ(doc.Code().at(0).I2, 4u) << c.name;
        EXPECT_EQ(doc.Memory()[4], 0) << c.name;
    }
}

TEST_F(Link, SourceWithoutACellReadsFalse) {
    // "Empty": its output is assigned by nothing; the Not behind it reads false.
    const int32_t empty = AddClass("Empty", 1, 1, 2, {}, {{-1, -1}});
    auto* a = Input("A");
    auto* e = Gate(empty, 0, 0, "E");
    auto* n = Gate(Gates.Not, 1, 0, "N");
    auto* o = Output("O");
    B.Connect(Out(a), In(e));
    B.Connect(Out(e), In(n));
    B.Connect(Out(n), In(o));
    a->SetValue(true);
    Doc->Compile();
    EXPECT_EQ(Addr(e->Output()[0]), -1);
    EXPECT_TRUE(Doc->OutputValue(*o));
}

TEST_F(Link, RegisterOutputNamingACellNoInstructionNamesHasNoCell) {
    const int32_t odd = AddClass("Odd", 1, 1, 3, {TCodeRec{0, 0, opNot, 1, 0, -1, -1}}, {{2, -1}});
    auto* a = Input("A");
    auto* g = Gate(odd, 0, 0, "G");
    B.Connect(Out(a), In(g));
    Dangle(Out(g));
    Doc->Build();
    EXPECT_EQ(Addr(g->Output()[0]), -1);
}

TEST_F(Link, InstructionNamingAnOutputPinGivesItsCell) {
    // As the component compiler writes them: the register-output entry (3, 3) leaves the pin to
    // the instruction whose Rb names it.
    const int32_t cc = AddClass(
        "Compiled", 1, 1, 4,
        {TCodeRec{0, 0, opNot, 1, 0, -1, -1}, TCodeRec{1, 0, opNot, 3, -1, -1, 0}}, {{3, 3}});
    auto* a = Input("A");
    auto* g = Gate(cc, 0, 0, "G");
    auto* o = Output("O");
    B.Connect(Out(a), In(g));
    B.Connect(Out(g), In(o));
    a->SetValue(true);
    Doc->Compile();
    EXPECT_EQ(Addr(g->Output()[0]), 3); // block start 1, local 3 -> 1 + 3 - 1
    EXPECT_TRUE(Doc->OutputValue(*o));
}

TEST_F(Link, ComponentWithoutMemoryAddsNoCodeAndNoCells) {
    const int32_t none =
        AddClass("Nothing", 1, 1, 0, {TCodeRec{0, 0, opNot, 1, 0, -1, 0}}, {{1, -1}});
    auto* a = Input("A");
    auto* g = Gate(none, 0, 0, "G");
    B.Connect(Out(a), In(g));
    Dangle(Out(g));
    Doc->Build();
    EXPECT_TRUE(Doc->Code().empty());
    EXPECT_EQ(Doc->Memory().size(), 1u);
    EXPECT_EQ(Addr(g->Output()[0]), -1);
}

// Hand-made or damaged component code: whatever it names, the linked code stays in the memory.
TEST_F(Link, DamagedComponentCodeNeverLeavesTheMemory) {
    struct Case {
        const char* name;
        int32_t memLen;
        TCodeRec rec;
    } cases[] = {
        {"reads beyond its cells", 3, TCodeRec{1000, 1, opAnd, 2, -1, 1, 0}},
        {"writes beyond its cells", 3, TCodeRec{0, 1, opOr, 5000, 0, 1, 0}},
        {"all ones", 3, TCodeRec{0xFFFFFFFFu, 0xFFFFFFFFu, opAnd, 0xFFFFFFFFu, -1, -1, 0}},
        {"pin index beyond its pins", 3, TCodeRec{0, 1, opAnd, 2, 7, -5, 0}},
        {"fewer cells than pins", 1, TCodeRec{0, 1, opAnd, 2, -1, -1, 0}},
        {"output pin beyond its pins", 3, TCodeRec{0, 1, opAnd, 2, 0, 1, 9}},
    };
    for (const Case& c : cases) {
        TFakeHost host;
        RegisterTestGates(host.Lib);
        TCircuitDoc doc(host);
        TCircuitBuilder b(doc);
        TLibComponent rec = host.Lib.RegComponents().at(0); // And's pictures and pins
        rec.CompKey = QString(64, QLatin1Char('D'));
        rec.MemoryLen = c.memLen;
        rec.Code = {c.rec};
        rec.CodeLen = 1;
        const int32_t id = host.Lib.AddComponent(rec);
        auto* a = b.AddInput(ecInput1, 100, 100, "A");
        auto* a2 = b.AddInput(ecInput1, 100, 160, "A2");
        auto* g = b.AddComponent(id, 300, 100, "G");
        auto* n = b.AddComponent(id, 500, 100, "G2");
        auto* o = b.AddOutput(ecOutput1, 800, 100, "O");
        b.Connect(TCircuitBuilder::Out(a), TCircuitBuilder::In(g, 0));
        b.Connect(TCircuitBuilder::Out(a2), TCircuitBuilder::In(g, 1));
        b.Connect(TCircuitBuilder::Out(g), TCircuitBuilder::In(n, 0));
        b.Connect(TCircuitBuilder::Out(n), TCircuitBuilder::In(o));
        a->SetValue(true);
        doc.Compile();
        doc.Compile();
        EXPECT_LE(doc.Memory().size(), 2u + 2u * 3u + 2u) << c.name;
        EXPECT_TRUE(CodeFitsMemory(doc.Code(), doc.Memory().size())) << c.name;
        for (PLinkNode p : {g->Output()[0], n->Output()[0]})
            EXPECT_LT(Addr(p), int32_t(doc.Memory().size())) << c.name;
        for (uint8_t cell : doc.Memory())
            EXPECT_LE(cell, 1) << c.name;
    }
}

TEST_F(Link, CircuitNeedingTooManyCellsIsNotLinked) {
    const int32_t huge = AddClass("Huge", 1, 1, int32_t(TCircuitDoc::MaxMemoryCells),
                                  {TCodeRec{0, 0, opNot, 1, 0, -1, 0}}, {{1, -1}});
    auto* a = Input("A");
    auto* g1 = Gate(huge, 0, 0, "G1");
    auto* g2 = Gate(huge, 1, 0, "G2");
    auto* o = Output("O");
    B.Connect(Out(a), In(g1));
    B.Connect(Out(g1), In(g2));
    B.Connect(Out(g2), In(o));
    a->SetValue(false);
    Doc->Compile();
    EXPECT_TRUE(Doc->LinkTooLarge());
    EXPECT_TRUE(Doc->Code().empty());
    EXPECT_EQ(Doc->Memory().size(), 1u);
    EXPECT_FALSE(Doc->OutputValue(*o));
}

TEST_F(Link, RebuildAfterNodesChangedTracesNewAndOldNodesAlike) {
    // Nodes made after a build have no number yet; a wire taken away leaves its numbers unused.
    // The next build must trace and link the new nodes as well as the old ones, and a wire in the
    // open keeps neither source nor cell.
    TLink* gone = B.FreeLink({QPoint(600, 300), QPoint(700, 300)});
    TLink* loose = B.FreeLink({QPoint(600, 400), QPoint(700, 400)});
    auto* a = Input("A");
    auto* g = Gate(Gates.Not, 0);
    B.Connect(Out(a), In(g));
    Doc->Build();
    Doc->DeleteEmptyLink(gone);
    auto* b = Input("B", 2);
    auto* o = Output("O", 2);
    B.Connect(Out(b), In(o));
    B.Connect(Out(g), In(Output("Q", 0)));
    Doc->Build();
    for (PLinkNode n : loose->Nodes) {
        EXPECT_EQ(Addr(n), -1);
        EXPECT_EQ(Tail(n), nullptr);
    }
    EXPECT_EQ(Addr(a->MainNode()), 0);
    EXPECT_EQ(Addr(b->MainNode()), 1);
    EXPECT_EQ(Tail(g->Input()[0]), a->MainNode());
    EXPECT_EQ(Tail(o->MainNode()), b->MainNode());
    ASSERT_EQ(Doc->Code().size(), 1u);
    EXPECT_EQ(Doc->Code().at(0).I1, 0u);
    a->SetValue(false);
    b->SetValue(true);
    Doc->Compile();
    EXPECT_TRUE(Doc->OutputValue(*o));
    EXPECT_TRUE(Doc->OutputValue(*Doc->OutputList()[1])); // Q = Not A
}
