// Every shipped example opened and run by the built `wirebook-cli` over the shipped library: the
// truth table of every input combination (`table`) and a table of cases through `run`, each
// checked against the arithmetic the example stands for, and the example's vector file (`test`).
#include "ExampleModels.h"

#include "support/TestUtil.h"
#include "support/VcdReadBack.h"

#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using TValues = QMap<QString, uint32_t>;
using TModel = std::function<TValues(const TValues&)>;

TValues HalfAdder(const TValues& in) {
    const uint32_t sum = in["A"] + in["B"];
    return {{"S", sum & 1u}, {"C", sum >> 1}};
}

TValues FullAdder(const TValues& in) {
    const uint32_t sum = in["A"] + in["B"] + in["Cin"];
    return {{"S", sum & 1u}, {"Cout", sum >> 1}};
}

TValues Adder4(const TValues& in) {
    return {{"S", (in["A"] & 0xFu) + (in["B"] & 0xFu) + in["Cin"]}};
}

TValues Mux2(const TValues& in) {
    return {{"Y", in["Sel"] ? in["D1"] : in["D0"]}};
}

TAluOp OpOf(const TValues& in) {
    return TAluOp(in["Op1"] * 2 + in["Op0"]);
}

TValues Alu1(const TValues& in) {
    return {{"Y", Alu4Result(OpOf(in), in["A"], in["B"], in["Cin"] != 0) & 1u},
            {"Cout", (in["A"] + in["B"] + in["Cin"]) >> 1}};
}

TValues Alu4(const TValues& in) {
    const bool cin = in["Cin"] != 0;
    return {{"Y", Alu4Result(OpOf(in), in["A"], in["B"], cin)},
            {"Cout", Alu4Carry(in["A"], in["B"], cin) ? 1u : 0u}};
}

struct TExample {
    const char* Name;
    QStringList Inputs, Outputs; // marker names in list order
    int Rows;                    // rows of the truth table: 2 ^ connected input bits
    TModel Model;
};

const TExample kExamples[] = {
    {"HalfAdder", {"A", "B"}, {"S", "C"}, 4, HalfAdder},
    {"FullAdder", {"Cin", "A", "B"}, {"S", "Cout"}, 8, FullAdder},
    {"Adder4", {"A", "B", "Cin"}, {"S"}, 512, Adder4},
    {"Mux2", {"D0", "D1", "Sel"}, {"Y"}, 8, Mux2},
    {"ALU1", {"Cin", "A", "B", "Op0", "Op1"}, {"Y", "Cout"}, 32, Alu1},
    {"ALU4", {"A", "B", "Cin", "Op0", "Op1"}, {"Y", "Cout"}, 2048, Alu4},
};

QString Name(const TExample& e) {
    return QString::fromLatin1(e.Name);
}

TEST(CliExamples, EveryRowOfEveryTruthTableIsTheArithmetic) {
    for (const TExample& e : kExamples) {
        SCOPED_TRACE(e.Name);
        QString out, err;
        ASSERT_EQ(RunCli({"table", "--lib", DefaultLibDir(), ExamplePath(Name(e))}, &out, &err), 0)
            << err.toStdString();
        QStringList lines = out.split('\n');
        ASSERT_EQ(lines.takeLast(), QString());
        ASSERT_EQ(lines.takeFirst(), e.Inputs.join(' ') + " | " + e.Outputs.join(' '));
        ASSERT_EQ(lines.size(), e.Rows);
        QSet<QString> seen;
        for (const QString& row : lines) {
            const QStringList halves = row.split(QStringLiteral(" | "));
            ASSERT_EQ(halves.size(), 2) << row.toStdString();
            const QStringList ins = halves[0].split(' '), outs = halves[1].split(' ');
            ASSERT_EQ(ins.size(), e.Inputs.size()) << row.toStdString();
            ASSERT_EQ(outs.size(), e.Outputs.size()) << row.toStdString();
            TValues in;
            for (qsizetype i = 0; i < ins.size(); ++i)
                in[e.Inputs[i]] = ins[i].toUInt();
            const TValues want = e.Model(in);
            for (qsizetype i = 0; i < outs.size(); ++i)
                EXPECT_EQ(outs[i].toUInt(), want[e.Outputs[i]])
                    << e.Outputs[i].toStdString() << " in row " << row.toStdString();
            seen.insert(halves[0]);
        }
        EXPECT_EQ(seen.size(), e.Rows) << "rows repeat an input combination";
    }
}

TEST(CliExamples, RunListsTheMarkersAndTheResultsOfACaseTable) {
    // Cases for the wide examples: the corners, carries that ripple through all four bits, and
    // values with bits above bit 3 that the 4-bit circuits must ignore.
    const std::vector<std::pair<uint32_t, uint32_t>> pairs = {
        {0, 0},  {15, 15}, {15, 1}, {1, 15},      {7, 9},
        {10, 5}, {8, 8},   {12, 3}, {0xF5, 0x3A}, {255, 1}};
    struct TCase {
        const char* Name;
        QStringList Args;
    };
    std::vector<TCase> cases;
    for (uint32_t a : {0u, 1u})
        for (uint32_t b : {0u, 1u}) {
            cases.push_back(
                {"HalfAdder", {QStringLiteral("A=%1").arg(a), QStringLiteral("B=%1").arg(b)}});
            for (uint32_t c : {0u, 1u})
                cases.push_back({"FullAdder",
                                 {QStringLiteral("A=%1").arg(a), QStringLiteral("B=%1").arg(b),
                                  QStringLiteral("Cin=%1").arg(c)}});
        }
    for (const auto& [a, b] : pairs)
        for (uint32_t c : {0u, 1u}) {
            const QStringList ab = {QStringLiteral("A=%1").arg(a), QStringLiteral("B=%1").arg(b),
                                    QStringLiteral("Cin=%1").arg(c)};
            cases.push_back({"Adder4", ab});
            for (uint32_t op = 0; op < 4; ++op)
                cases.push_back({"ALU4", ab + QStringList{QStringLiteral("Op0=%1").arg(op & 1u),
                                                          QStringLiteral("Op1=%1").arg(op >> 1)}});
        }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TExample* e = nullptr;
        for (const TExample& x : kExamples)
            if (QString::fromLatin1(x.Name) == QString::fromLatin1(c.Name)) e = &x;
        ASSERT_NE(e, nullptr);
        const TListing l = RunExample(Name(*e), c.Args);
        ASSERT_TRUE(l.Ok);
        EXPECT_EQ(l.InputNames, e->Inputs);
        EXPECT_EQ(l.OutputNames, e->Outputs);
        // The listing shows what was set (an 8-bit marker keeps all eight bits).
        TValues in;
        for (const QString& arg : c.Args) {
            const QStringList kv = arg.split('=');
            in[kv[0]] = kv[1].toUInt();
            EXPECT_EQ(l.Inputs.value(kv[0]), in[kv[0]]) << kv[0].toStdString();
        }
        const TValues want = e->Model(in);
        for (const QString& o : e->Outputs)
            EXPECT_EQ(l.Outputs.value(o), want[o]) << c.Name << " " << o.toStdString();
    }
}

// Q = not (R or Qn), Qn = not (S or Q), from cells that start at 0.
TEST(CliExamples, TheLatchSettlesOnTheSecondRunAndStaysThere) {
    struct TCase {
        int S, R;
    };
    for (const TCase& c : {TCase{1, 0}, TCase{0, 1}, TCase{1, 1}, TCase{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "S=" << c.S << " R=" << c.R);
        const QStringList args = {QStringLiteral("S=%1").arg(c.S), QStringLiteral("R=%1").arg(c.R)};
        TListing settled;
        for (int runs : {2, 3, 5}) {
            const TListing l = RunExample(QStringLiteral("SRLatch"), args, runs);
            ASSERT_TRUE(l.Ok);
            EXPECT_EQ(l.InputNames, (QStringList{"S", "R"}));
            EXPECT_EQ(l.OutputNames, (QStringList{"Q", "Qn"}));
            // The gate equations hold: the outputs no longer change.
            EXPECT_EQ(l.Outputs["Q"], uint32_t(!(c.R || l.Outputs["Qn"])));
            EXPECT_EQ(l.Outputs["Qn"], uint32_t(!(c.S || l.Outputs["Q"])));
            if (runs == 2)
                settled = l;
            else
                EXPECT_EQ(l.Outputs, settled.Outputs) << runs << " runs";
        }
        if (c.S != c.R) {
            EXPECT_EQ(settled.Outputs["Q"], uint32_t(c.S));
            EXPECT_EQ(settled.Outputs["Qn"], uint32_t(c.R));
        }
        if (c.S && c.R) {
            EXPECT_EQ(settled.Outputs["Q"], 0u);
            EXPECT_EQ(settled.Outputs["Qn"], 0u);
        }
    }
}

// Every example against its shipped test vectors through `wirebook-cli test`: every line of
// values is run and passes.
TEST(CliExamples, EveryExamplePassesItsVectorFile) {
    for (const char* name : {"HalfAdder", "FullAdder", "Adder4", "SRLatch", "Mux2", "ALU1", "ALU4",
                             "DFlipFlop", "Counter4"}) {
        SCOPED_TRACE(name);
        const QString vectors = ExamplesDir() + QString::fromLatin1(name) + ".vec";
        int rows = -1; // the first line of values is the column names
        for (const QString& raw : QString::fromUtf8(ReadAll(vectors)).split('\n')) {
            const QString line = raw.left(raw.indexOf('#')).trimmed();
            if (!line.isEmpty() && line != QLatin1String("reset")) ++rows;
        }
        ASSERT_GT(rows, 0);
        QString out, err;
        EXPECT_EQ(RunCli({"test", "--lib", DefaultLibDir(), ExamplePath(QString::fromLatin1(name)),
                          vectors},
                         &out, &err),
                  0)
            << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("%1 passed, 0 failed").arg(rows)))
            << out.toStdString();
    }
}

const char* const kAllExamples[] = {"HalfAdder", "FullAdder", "Adder4",    "SRLatch", "Mux2",
                                    "ALU1",      "ALU4",      "DFlipFlop", "Counter4"};

// A known-good behaviour frozen with `table --vectors` passes `test` again, for every example,
// with the sequential ones run until stable on every row.
TEST(CliExamples, TheirTablesAsVectorsPassTest) {
    QTemporaryDir dir;
    for (const char* name : kAllExamples) {
        SCOPED_TRACE(name);
        QString table, err, out;
        ASSERT_EQ(RunCli({"table", "--vectors", "--lib", DefaultLibDir(), ExamplePath(name)},
                         &table, &err),
                  0)
            << err.toStdString();
        const QString vectors = dir.path() + "/" + name + ".vec";
        ASSERT_TRUE(WriteAll(vectors, table.toUtf8()));
        EXPECT_EQ(
            RunCli({"test", "--lib", DefaultLibDir(), ExamplePath(name), vectors}, &out, &err), 0)
            << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.endsWith(" passed, 0 failed\n")) << out.toStdString();
    }
}

// One wrong expectation among the counter's rows fails with its line and the values in the
// file's own base; the other rows still pass.
TEST(CliExamples, AWrongVectorFailsWithItsLine) {
    const QStringList lines =
        QString::fromUtf8(ReadAll(ExamplesDir() + "Counter4.vec")).split('\n');
    // The row that counts to 5 expects 6 instead.
    int at = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].simplified().startsWith("C 0 5")) {
            at = i;
            break;
        }
    ASSERT_GE(at, 0);
    QStringList wrong = lines;
    wrong[at] = "C 0 0x6";
    QTemporaryDir dir;
    const QString vectors = dir.path() + "/wrong.vec";
    ASSERT_TRUE(WriteAll(vectors, wrong.join('\n').toUtf8()));
    QString out, err;
    EXPECT_EQ(
        RunCli({"test", "--lib", DefaultLibDir(), ExamplePath("Counter4"), vectors}, &out, &err),
        1);
    const QStringList got = out.trimmed().split('\n');
    ASSERT_EQ(got.size(), 2) << out.toStdString();
    EXPECT_EQ(got[0], QStringLiteral("line %1: Q = 0x5, expected 0x6").arg(at + 1));
    EXPECT_TRUE(got[1].endsWith(" passed, 1 failed")) << got[1].toStdString();
}

// The counter's waveform as a viewer reads it: at the end of every clock pulse Q holds the count
// of the pulses since the clear.
TEST(CliExamples, TheCounterWaveformOpensInAViewersConverter) {
    QTemporaryDir dir;
    const QString vectors = dir.path() + "/count.vec";
    QByteArray text = "Clk Clr Q[8]\nC 1 0\n";
    for (int i = 1; i <= 20; ++i)
        text += "C 0 " + QByteArray::number(i % 16) + "\n";
    ASSERT_TRUE(WriteAll(vectors, text));
    const QString vcd = dir.path() + "/count.vcd";
    QString out, err;
    ASSERT_EQ(
        RunCli({"test", "--lib", DefaultLibDir(), "--vcd", vcd, ExamplePath("Counter4"), vectors},
               &out, &err),
        0)
        << out.toStdString() << err.toStdString();
    QStringList vars;
    const TDump dump = ThroughGtkWave(ReadAll(vcd), &vars);
    EXPECT_EQ(vars, (QStringList{"Clk", "Clr", "Q[8]"}));
    // Two steps per pulse: Clk low at 2p, high at 2p + 1.
    for (int p = 0; p <= 20; ++p) {
        EXPECT_EQ(ValuesAt(dump, 2 * p).value("Clk"), 0u) << p;
        EXPECT_EQ(ValuesAt(dump, 2 * p + 1).value("Clk"), 1u) << p;
        EXPECT_EQ(ValuesAt(dump, 2 * p + 1).value("Q"), uint32_t(p % 16)) << p;
        if (p > 0)
            EXPECT_EQ(ValuesAt(dump, 2 * p).value("Q"), uint32_t((p - 1) % 16))
                << "Q holds while Clk is low";
    }
}

} // namespace
