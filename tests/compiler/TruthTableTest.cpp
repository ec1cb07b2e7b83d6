// Truth tables: counting order of the input bits, 64 rows per pass giving exactly the rows of
// row-by-row runs, the fallback for feedback, and the limit on input bits.
#include "compiler/TruthTable.h"
#include "CompilerFixture.h"

#include <random>

namespace {

struct TRow {
    std::vector<uint32_t> In, Out;
    bool operator==(const TRow&) const = default;
};

std::vector<TRow> Rows(TCircuitDoc& doc, bool parallel, bool* ranParallel = nullptr) {
    std::vector<TRow> rows;
    TTruthTable table(doc.Circuit(), doc.Simulation());
    EXPECT_TRUE(table.Run(
        [&](const auto& in, const auto& out) {
            rows.push_back({in, out});
        },
        parallel));
    if (ranParallel) *ranParallel = table.RanParallel();
    doc.ShowSimulation(table.Simulation());
    return rows;
}

// A random circuit without feedback: `inputs` 1-bit inputs, a bus input with bits 0 and 2
// wired, gates that each read earlier nets, and the last three nets on outputs. Every net is a
// long vertical trunk beside its source pin; each reader joins it at a junction.
void RandomCircuit(TCircuitKit& k, std::mt19937& rng, int inputs, int gates) {
    std::vector<TPin> nets;
    std::vector<TLink*> trunks;
    auto addNet = [&](TPin p) {
        nets.push_back(p);
        trunks.push_back(nullptr);
    };
    auto join = [&](size_t net, TPin reader) {
        if (!trunks[net]) {
            const QPoint at = k.B.PinPoint(nets[net]);
            trunks[net] = k.B.Stub(
                nets[net], {QPoint(at.x() + 10, at.y()), QPoint(at.x() + 10, at.y() + (1 << 20))});
        }
        k.B.ConnectToLink(reader, trunks[net], int(trunks[net]->Nodes.size()) - 2);
    };
    for (int i = 0; i < inputs; ++i)
        addNet(k.Out(k.Input(QStringLiteral("I%1").arg(i), i)));
    auto* bus = k.B.AddInput(ecInput8, 100, 100 + 60 * inputs, "Bus");
    addNet(k.Out(bus, 0));
    addNet(k.Out(bus, 2));
    const int32_t kinds[] = {k.Gates.And, k.Gates.Or, k.Gates.Not, k.Gates.Xor};
    const size_t sources = nets.size();
    for (int g = 0; g < gates; ++g) {
        auto* c = k.Gate(kinds[rng() % 4], g, g % 7, QStringLiteral("G%1").arg(g));
        for (size_t pin = 0; pin < c->Input().size(); ++pin) {
            // The first gates read every input once, so that every input bit counts.
            const size_t from = size_t(g) < sources && pin == 0 ? size_t(g) : rng() % nets.size();
            join(from, k.In(c, int(pin)));
        }
        addNet(k.Out(c));
    }
    for (int o = 0; o < 3; ++o)
        join(nets.size() - 1 - size_t(o), k.In(k.Output(QStringLiteral("O%1").arg(o), o)));
}

} // namespace

using Table = CompilerTest;

TEST_F(Table, RowsCountWithTheLastMarkersLowestBitFastest) {
    auto* a = Input("A", 0);
    auto* bus = B.AddInput(ecInput8, 100, 300, "Bus");
    auto* o = Output("O");
    B.Connect(Out(a), In(o));
    Dangle(Out(bus, 0));
    Dangle(Out(bus, 2));
    Doc->Build();
    TTruthTable table(Doc->Circuit(), Doc->Simulation());
    EXPECT_EQ(table.InputBits(), 3);
    EXPECT_EQ(table.Header(), QStringLiteral("A Bus | O"));
    const std::vector<TRow> rows = Rows(*Doc, false);
    const uint32_t expect[][2] = {{0, 0}, {0, 1}, {0, 4}, {0, 5}, {1, 0}, {1, 1}, {1, 4}, {1, 5}};
    ASSERT_EQ(rows.size(), 8u);
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].In, (std::vector<uint32_t>{expect[r][0], expect[r][1]})) << r;
        EXPECT_EQ(rows[r].Out, (std::vector<uint32_t>{expect[r][0]})) << r;
    }
    EXPECT_EQ(TTruthTable::FormatRow(rows[5].In, rows[5].Out), QStringLiteral("1 1 | 1"));
}

TEST_F(Table, HeaderAndRowsWithoutInputsOrOutputs) {
    Doc->Build();
    TTruthTable table(Doc->Circuit(), Doc->Simulation());
    EXPECT_EQ(table.Header(), QStringLiteral("|"));
    const std::vector<TRow> rows = Rows(*Doc, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TTruthTable::FormatRow(rows[0].In, rows[0].Out), QStringLiteral("|"));
}

TEST_F(Table, ParallelRowsEqualRowByRowRuns) {
    std::mt19937 rng(3);
    for (int round = 0; round < 12; ++round) {
        const int inputs = 1 + round % 6;
        const int gates = 10 + int(rng() % 40);
        const unsigned seed = rng();
        TCircuitKit fast, slow;
        std::mt19937 r1(seed), r2(seed);
        RandomCircuit(fast, r1, inputs, gates);
        RandomCircuit(slow, r2, inputs, gates);
        fast.Doc->Build();
        slow.Doc->Build();
        bool parallel = false;
        const std::vector<TRow> a = Rows(*fast.Doc, true, &parallel);
        const std::vector<TRow> b = Rows(*slow.Doc, false);
        EXPECT_TRUE(parallel) << round;
        ASSERT_EQ(TTruthTable(fast.Doc->Circuit(), fast.Doc->Simulation()).InputBits(), inputs + 2)
            << round;
        ASSERT_EQ(a.size(), size_t(1) << (inputs + 2)) << round;
        EXPECT_EQ(a, b) << round;
        // Both documents end as after the last row.
        EXPECT_EQ(fast.Doc->Memory(), slow.Doc->Memory()) << round;
    }
}

TEST_F(Table, RowsRunAsideUntilTheDocumentShowsThem) {
    std::mt19937 rng(11);
    for (bool parallel : {true, false}) {
        TCircuitKit k;
        RandomCircuit(k, rng, 3, 20);
        k.Doc->InputList()[1]->SetValue(true);
        k.Doc->Compile();
        const TMemory memory = k.Doc->Memory();
        // What the markers hold and show: the inputs' values and the outputs the run stored.
        auto shown = [&] {
            std::vector<uint32_t> v;
            for (const auto& m : k.Doc->InputList())
                v.push_back(m->Word());
            for (const auto& m : k.Doc->OutputList())
                v.push_back(k.Doc->OutputWord(*m));
            return v;
        };
        const std::vector<uint32_t> markers = shown();
        TTruthTable table(k.Doc->Circuit(), k.Doc->Simulation());
        uint64_t rows = 0;
        ASSERT_TRUE(table.Run([&](const auto&, const auto&) { ++rows; }, parallel));
        EXPECT_EQ(rows, uint64_t(1) << 5);
        EXPECT_EQ(k.Doc->Memory(), memory) << parallel;
        EXPECT_EQ(shown(), markers) << parallel;
        // Shown, the document holds the last row: every connected input bit set.
        k.Doc->ShowSimulation(table.Simulation());
        EXPECT_EQ(k.Doc->Memory(), table.Simulation().Memory());
        EXPECT_EQ(k.Doc->InputList()[0]->Word(), 1u);
        EXPECT_EQ(k.Doc->InputList().back()->Word(), 5u); // the bus: bits 0 and 2
    }
}

TEST_F(Table, FeedbackFallsBackToRowByRowRuns) {
    // G = And(A, N), N = Not(G), O = N: each row is one more run of the loop.
    auto* a = Input("A");
    auto* g = Gate(Gates.And, 0, 0, "G");
    auto* n = Gate(Gates.Not, 1, 0, "N");
    auto* o = Output("O");
    B.Connect(Out(a), In(g, 0));
    B.Connect(Out(g), In(n));
    TLink* back = B.Connect(Out(n), In(g, 1));
    B.ConnectToLink(In(o), back, 0);
    Doc->Build();
    bool parallel = true;
    const std::vector<TRow> rows = Rows(*Doc, true, &parallel);
    EXPECT_FALSE(parallel);
    ASSERT_EQ(rows.size(), 2u);
    // Row A=0: N = not G(0) = 1, G = 0. Row A=1: N = not 0 = 1, G = 1.
    EXPECT_EQ(rows[0].Out, std::vector<uint32_t>{1});
    EXPECT_EQ(rows[1].Out, std::vector<uint32_t>{1});
    // A third run (the next Run press) sees G = 1 from the last row.
    Doc->Rerun();
    EXPECT_FALSE(Doc->OutputValue(*o));
}

TEST_F(Table, MoreThanTwentyFourInputBitsIsRefused) {
    auto* bus = B.AddInput(ecInput32, 100, 100, "Bus");
    for (int i = 0; i < 25; ++i)
        Dangle(Out(bus, i));
    Doc->Build();
    TTruthTable table(Doc->Circuit(), Doc->Simulation());
    EXPECT_EQ(table.InputBits(), 25);
    int rows = 0;
    EXPECT_FALSE(table.Run([&](const auto&, const auto&) { ++rows; }));
    EXPECT_EQ(rows, 0);
}
