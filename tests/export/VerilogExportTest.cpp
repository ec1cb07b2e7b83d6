// The Verilog export checked by real tools: every shipped example and generated circuits of a few
// hundred gates, exported by `wirebook-cli verilog`, compiled by Icarus Verilog and driven over
// every row of `wirebook-cli table` give exactly that table's outputs; the 4-bit ALU goes through
// Yosys; the SR latch settles where Run Until Stable leaves it.
#include "VerilogSim.h"

#include "compiler/Settle.h"
#include "export/VerilogWriter.h"
#include "support/CircuitGen.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The document's circuit as Verilog, built as it stands.
QString VerilogOf(TCircuitDoc& doc, const QString& top) {
    doc.Build();
    return QString::fromUtf8(TVerilogWriter(doc.Circuit(), doc.Lib(), *doc.Program()).Text(top));
}

QString ExampleFile(const QString& name) {
    return BinDir() + "/Projects/" + name + ".wbk";
}

// The widths of the ports of module `top` in the export.
TSimPorts PortsOf(const QString& verilog, const QString& top) {
    TSimPorts ports;
    const qsizetype start = verilog.indexOf("module " + top + " (");
    const qsizetype end = verilog.indexOf(");", start);
    static const QRegularExpression re(R"((input|output) wire (\[(\d+):0\] )?)");
    for (auto it = re.globalMatch(verilog.mid(start, end - start)); it.hasNext();) {
        const auto m = it.next();
        const int bits = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt() + 1;
        (m.captured(1) == "input" ? ports.InBits : ports.OutBits).push_back(bits);
    }
    return ports;
}

// A table printed by `table` ("A B | S C" rows) or `table --vectors` (rows without the bar,
// after comment lines and a header): the input values and the expected outputs of each row.
struct TTable {
    TSimRows Inputs;
    QStringList Outputs;
};

TTable ParseTable(const QString& text, size_t inputs) {
    TTable t;
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& l) { return l.startsWith('#'); });
    if (!lines.isEmpty()) lines.removeFirst(); // the header
    for (QString line : lines) {
        QStringList cells = line.remove(QStringLiteral("| ")).split(' ', Qt::SkipEmptyParts);
        std::vector<qulonglong> row;
        for (size_t i = 0; i < inputs && !cells.isEmpty(); ++i)
            row.push_back(cells.takeFirst().toULongLong());
        t.Inputs.push_back(row);
        t.Outputs << cells.join(' ');
    }
    return t;
}

// Exports `wbk` and runs it over its truth table (`table`, or `table --vectors` for a circuit
// with feedback, whose rows are each run until stable). A netlist has no state at power-up while
// the circuit's memory starts at 0, so rows of a circuit with feedback are compared from the
// first row whose outputs the netlist knows; every row after it must match.
void CheckAgainstTable(const QString& wbk, const QString& lib, bool feedback, int minRows) {
    QString verilog, err;
    ASSERT_EQ(RunCli({"verilog", "--lib", lib, wbk}, &verilog, &err), 0) << err.toStdString();
    const QString top = TVerilogWriter::ModuleNameFor(wbk);
    const TSimPorts ports = PortsOf(verilog, top);
    ASSERT_FALSE(ports.OutBits.empty()) << verilog.toStdString();

    QStringList args{"table", "--lib", lib};
    if (feedback) args << "--vectors";
    QString tableText;
    ASSERT_EQ(RunCli(args << wbk, &tableText, &err), 0) << err.toStdString();
    const TTable table = ParseTable(tableText, ports.InBits.size());
    ASSERT_GE(int(table.Outputs.size()), minRows);

    const QStringList got = SimulateRows(verilog, top, ports, table.Inputs, &err);
    ASSERT_EQ(got.size(), table.Outputs.size()) << err.toStdString();
    qsizetype first = 0;
    if (feedback)
        while (first < got.size() && got[first].contains('x'))
            ++first;
    EXPECT_LE(first * 2, got.size()) << "the netlist's state stays unknown";
    for (qsizetype r = first; r < got.size(); ++r)
        ASSERT_EQ(got[r], table.Outputs[r]) << "row " << r << " of " << wbk.toStdString();
}

struct TExample {
    const char* Name;
    bool Feedback;
    int Rows;
};

TEST(VerilogExamples, EveryExampleSimulatesToTheRowsOfItsTable) {
    const TExample examples[] = {
        {"HalfAdder", false, 4}, {"FullAdder", false, 8}, {"Adder4", false, 512},
        {"Mux2", false, 8},      {"ALU1", false, 32},     {"ALU4", false, 2048},
        {"SRLatch", true, 4},    {"DFlipFlop", true, 4},  {"Counter4", true, 4},
    };
    for (const TExample& e : examples) {
        SCOPED_TRACE(e.Name);
        CheckAgainstTable(ExampleFile(e.Name), DefaultLibDir(), e.Feedback, e.Rows);
    }
}

TEST(VerilogExamples, HierarchyOfTheDrawingIsKept) {
    QString verilog, err;
    ASSERT_EQ(RunCli({"verilog", "--lib", DefaultLibDir(), ExampleFile("ALU4"), "--module", "alu"},
                     &verilog, &err),
              0)
        << err.toStdString();
    // One module for the class, four instances of it, a top module of the name asked for.
    EXPECT_EQ(
        verilog.count(QRegularExpression("^module TALU1 ", QRegularExpression::MultilineOption)),
        1);
    EXPECT_EQ(verilog.count(QRegularExpression("^    TALU1 ", QRegularExpression::MultilineOption)),
              4);
    EXPECT_TRUE(verilog.contains("\nmodule alu (")) << verilog.toStdString();
    // The class module holds the class's code: one assignment per instruction and one per pin.
    const qsizetype from = verilog.indexOf("module TALU1 ");
    const QString body = verilog.mid(from, verilog.indexOf("endmodule", from) - from);
    QString info;
    ASSERT_EQ(RunCli({"info", DefaultLibDir() + "Examples/TALU1.ga"}, &info), 0);
    const int codeLen = QRegularExpression("Code length: (\\d+)").match(info).captured(1).toInt();
    EXPECT_EQ(body.count("    assign "), codeLen + 2);
}

TEST(VerilogExamples, YosysSynthesizesTheAlu) {
    QTemporaryDir dir;
    const QString v = dir.filePath("ALU4.v");
    QString out, err;
    ASSERT_EQ(
        RunCli({"verilog", "--lib", DefaultLibDir(), ExampleFile("ALU4"), "-o", v}, &out, &err), 0)
        << err.toStdString();
    // `check -assert` fails on a net with two drivers, an undriven one or a logic loop.
    const int status =
        RunTool("yosys", {"-q", "-p", "read_verilog " + v + "; synth -top ALU4; check -assert"},
                &out, &err);
    EXPECT_EQ(status, 0) << (out + err).toStdString();
}

TEST(VerilogExport, SameCircuitGivesTheSameBytes) {
    QTemporaryDir dir;
    const QString v = dir.filePath("out.v");
    QString first, err;
    ASSERT_EQ(RunCli({"verilog", "--lib", DefaultLibDir(), ExampleFile("Counter4")}, &first, &err),
              0);
    ASSERT_EQ(RunCli({"verilog", "--lib", DefaultLibDir(), ExampleFile("Counter4"), "-o", v}), 0);
    EXPECT_EQ(ReadAll(v), first.toUtf8());
    EXPECT_FALSE(first.isEmpty());
}

// The shipped latch stepped through set, hold, reset, hold, set: after each step the netlist
// shows what Run Until Stable leaves on the outputs.
TEST(VerilogExport, LatchSettlesWhereRunUntilStableDoes) {
    TFakeHost host;
    ASSERT_TRUE(host.Lib.Init(DefaultLibDir()));
    TCircuitDoc doc(host);
    ASSERT_TRUE(doc.LoadFromFile(ExampleFile("SRLatch")));
    const TSimRows steps = {{1, 0}, {0, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 0}, {1, 1}};
    QStringList expected;
    for (const auto& row : steps) {
        doc.InputList()[0]->SetValue(row[0] != 0); // S
        doc.InputList()[1]->SetValue(row[1] != 0); // R
        ASSERT_TRUE(doc.RunUntilStable(1000).Settled);
        expected << QStringLiteral("%1 %2")
                        .arg(int(doc.OutputValue(*doc.OutputList()[0])))
                        .arg(int(doc.OutputValue(*doc.OutputList()[1])));
    }
    ASSERT_EQ(doc.InputList()[0]->Name(), "S");
    const QString verilog = VerilogOf(doc, "SRLatch");
    QString err;
    EXPECT_EQ(SimulateRows(verilog, "SRLatch", PortsOf(verilog, "SRLatch"), steps, &err), expected)
        << err.toStdString();
    EXPECT_EQ(expected.mid(0, 4), QStringList({"1 0", "1 0", "0 1", "0 1"}));
}

// Circuits of a few hundred gates built by the generators, saved with the test gate library.
TEST(VerilogExport, GeneratedCircuitsSimulateToTheirTables) {
    struct TCase {
        const char* Name;
        std::function<void(TCircuitKit&)> Make;
    };
    const TCase cases[] = {
        {"Layered", [](TCircuitKit& k) { MakeLayered(k, 300, 12, 1000, 7); }},
        {"Multiplier", [](TCircuitKit& k) { MakeMultiplier(k, 6); }},
    };
    QTemporaryDir dir;
    const QString lib = dir.filePath("Lib/");
    ASSERT_TRUE(QDir().mkpath(lib));
    ASSERT_TRUE(WriteGateLibrary(lib));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCircuitKit kit;
        c.Make(kit);
        ASSERT_GE(kit.Doc->ComponentList().size(), 150u);
        const QString wbk = dir.filePath(QString::fromLatin1(c.Name) + ".wbk");
        ASSERT_TRUE(kit.Doc->SaveToFile(wbk));
        CheckAgainstTable(wbk, lib, false, 4096);
    }
}

TEST(VerilogExport, IdentifiersAreEscapedOnlyWhenNeeded) {
    const struct {
        const char* Name;
        const char* Identifier;
    } cases[] = {
        {"A", "A"},          {"_b$2", "_b$2"},  {"Link12", "Link12"},    {"3out", "\\3out "},
        {"Q[1]", "\\Q[1] "}, {"x y", "\\x_y "}, {"module", "\\module "}, {"wire", "\\wire "},
        {"a-b", "\\a-b "},   {"", "_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVerilogWriter::Identifier(QString::fromUtf8(c.Name)),
                  QString::fromLatin1(c.Identifier))
            << c.Name;
    EXPECT_EQ(TVerilogWriter::Identifier(QString::fromUtf8("Übertrag")), "\\_bertrag ");
}

// Marker and component names that are no Verilog identifiers, and names used twice, still give
// a netlist that compiles and computes the circuit.
TEST(VerilogExport, OddNamesCompileAndSimulate) {
    TCircuitKit kit;
    using K = TCircuitKit;
    auto* a = kit.Input("module", 0);
    auto* b = kit.Input("x y", 2);
    auto* x = kit.Gate(kit.Gates.Xor, 0, 0, "3out");
    auto* g = kit.Gate(kit.Gates.And, 0, 2, "module");
    TLink* la = kit.B.Connect(K::Out(a), K::In(x, 0));
    TLink* lb = kit.B.Connect(K::Out(b), K::In(x, 1));
    kit.B.ConnectToLink(K::In(g, 0), la, 0);
    kit.B.ConnectToLink(K::In(g, 1), lb, 0);
    kit.B.Connect(K::Out(x), K::In(kit.Output("Q[1]", 0)));
    kit.B.Connect(K::Out(g), K::In(kit.Output("Q[1]", 2)));
    const QString verilog = VerilogOf(*kit.Doc, "odd names");
    EXPECT_TRUE(verilog.contains("input wire \\module ")) << verilog.toStdString();
    EXPECT_TRUE(verilog.contains("output wire \\Q[1]_2 ")) << verilog.toStdString();
    QString err;
    const QStringList got = SimulateRows(verilog, "\\odd_names ", PortsOf(verilog, "\\odd_names "),
                                         {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, &err);
    EXPECT_EQ(got, QStringList({"0 0", "1 0", "1 0", "0 1"})) << err.toStdString();
}

} // namespace
