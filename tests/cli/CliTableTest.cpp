// `wirebook-cli table`: header and rows of the truth table, rows of a feedback circuit as
// repeated runs give them, and the limit on input bits.
#include "CliCircuitFixture.h"

using CliTable = CliCircuitTest;

TEST_F(CliTable, XorTable) {
    TCircuitKit k;
    MakeXor(k);
    QString out, err;
    ASSERT_EQ(Cli("table", {Save(k, "xor")}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, Lines({"A B | O", "0 0 | 0", "0 1 | 1", "1 0 | 1", "1 1 | 0"}));
}

TEST_F(CliTable, MultiBitColumnsInUnsignedDecimal) {
    // Bit 0 and bit 31 of In drive bit 31 and bit 0 of Out; A drives a Not to O.
    TCircuitKit k;
    auto* a = k.Input("A", 0);
    auto* in = k.B.AddInput(ecInput32, 100, 300, "In");
    auto* out = k.B.AddOutput(ecOutput32, 3000, 700, "Out");
    auto* g = k.Gate(k.Gates.Not, 0, 0, "G");
    k.B.Connect(TCircuitKit::Out(a), TCircuitKit::In(g));
    k.B.Connect(TCircuitKit::Out(g), TCircuitKit::In(k.Output("O")));
    k.B.Connect(TCircuitKit::Out(in, 0), TCircuitKit::In(out, 31));
    k.B.Connect(TCircuitKit::Out(in, 31), TCircuitKit::In(out, 0));
    QString text;
    ASSERT_EQ(Cli("table", {Save(k, "wide")}, &text), 0);
    EXPECT_EQ(text, Lines({"A In | Out O", "0 0 | 0 1", "0 1 | 2147483648 1", "0 2147483648 | 1 1",
                           "0 2147483649 | 2147483649 1", "1 0 | 0 0", "1 1 | 2147483648 0",
                           "1 2147483648 | 1 0", "1 2147483649 | 2147483649 0"}));
}

TEST_F(CliTable, FeedbackRowsAreRepeatedRuns) {
    TCircuitKit k;
    MakeLoop(k);
    QString out;
    ASSERT_EQ(Cli("table", {Save(k, "loop")}, &out), 0);
    // Row A=0 from fresh cells: N = not 0 = 1, G = 0. Row A=1: N = not G (0) = 1, G = 1.
    EXPECT_EQ(out, Lines({"A | O", "0 | 1", "1 | 1"}));
}

TEST_F(CliTable, TooManyInputBitsAndUsage) {
    TCircuitKit k;
    auto* bus = k.B.AddInput(ecInput32, 100, 100, "Bus");
    for (int i = 0; i < 25; ++i)
        k.Dangle(TCircuitKit::Out(bus, i));
    QString out, err;
    EXPECT_EQ(Cli("table", {Save(k, "wide")}, &out, &err), 64);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(Cli("table", {}, nullptr, &err), 64);
    EXPECT_EQ(Cli("table", {Dir.path() + "/none.wbk"}, nullptr, &err), 65);
}
