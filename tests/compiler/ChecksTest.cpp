// The design checks: every error and warning row with its exact text, their order, the result
// code, and what reaches the Warning dialog.
#include "CompilerFixture.h"
#include "support/CircuitGen.h"

#include <functional>

namespace {

// One circuit and what the checks must say of it. Make draws into an empty kit; Result is 0 for
// nothing found, 1 for errors, 2 for warnings only; Lines holds every row in the order expected,
// since the lists are compared whole.
struct CheckCase {
    const char* Name;
    std::function<void(TCircuitKit&)> Make;
    uint8_t Result;
    QStringList Lines;
};

// Pin indices count from 0, as do the # suffixes in the expected rows: In(g, 1) left unwired is
// reported as "G#1". One-bit inputs and outputs are named without a suffix.
TPin In(TElement* e, int i = 0) {
    return TCircuitKit::In(e, i);
}
TPin Out(TElement* e, int i = 0) {
    return TCircuitKit::Out(e, i);
}

// A gate wired from A (and B) to the output O: nothing to report about it.
void Clean(TCircuitKit& t, int32_t gate, TIOMarker* a, TIOMarker* b, TIOMarker* o) {
    // Passing null for B suits only one-input gates such as Not: an And built this way would add a
    // "G#1" row to the case.
    auto* g = t.Gate(gate, 0, 0, QStringLiteral("G"));
    t.B.Connect(Out(a), In(g, 0));
    if (b) t.B.Connect(Out(b), In(g, 1));
    t.B.Connect(Out(g), In(o));
}

const QString Q = QStringLiteral("\"");

// The table for CheckRows. Apart from the fault it shows, a case should wire everything else
// fully, because one stray unwired pin adds a row or turns a warning result into 1.
std::vector<CheckCase> Cases() {
    return {
        {"EmptyDocument", [](TCircuitKit&) {}, 1, {"No Inputs", "No Outputs"}},
        {"CleanCircuit",
         [](TCircuitKit& t) {
             Clean(t, t.Gates.And, t.Input("A", 0), t.Input("B", 1), t.Output("O"));
         },
         0,
         {}},
        {"UnwiredOneBitInputIsAnInputEntry",
         [](TCircuitKit& t) {
             t.Input("Idle", 3);
             Clean(t, t.Gates.Not, t.Input("A", 0), nullptr, t.Output("O"));
         },
         1,
         {"Input: " + Q + "Idle" + Q + " not assign"}},
        {"UnwiredMultiBitInputIsNoEntry",
         [](TCircuitKit& t) {
             // The unwired bus gets no row of its own and does not count as an input either, hence
             // "No Inputs". O is reported although it is wired to G, whose only input has no
             // source; compare ComponentInputAndOutputPins, where G has one wired input and O gets
             // no row.
             t.B.AddInput(ecInput8, 100, 100, "Bus");
             auto* g = t.Gate(t.Gates.Not, 0, 0, "G");
             t.B.Connect(Out(g), In(t.Output("O")));
         },
         1,
         {"No Inputs", "Output: " + Q + "O" + Q + " not assign",
          "Component input: " + Q + "G#0" + Q + " not assign"}},
        {"OutputWithoutPinOrSource",
         [](TCircuitKit& t) {
             Clean(t, t.Gates.Not, t.Input("A", 0), nullptr, t.Output("O"));
             // No wire at all and a wire that leads nowhere give an output the same row.
             t.Output("Bare", 2);
             t.Dangle(In(t.Output("Loose", 4)));
         },
         1,
         {"Output: " + Q + "Bare" + Q + " not assign",
          "Output: " + Q + "Loose" + Q + " not assign"}},
        {"ComponentInputAndOutputPins",
         [](TCircuitKit& t) {
             auto* a = t.Input("A", 0);
             auto* g = t.Gate(t.Gates.And, 0, 0, "G");
             // H lacks both a source on pin 0 and a wire on its output, so "H#0" appears twice:
             // inputs and outputs are numbered separately.
             auto* h = t.Gate(t.Gates.Xor, 1, 2, "H");
             t.B.Connect(Out(a), In(g, 0));
             t.B.Connect(Out(g), In(t.Output("O")));
             t.B.Connect(Out(t.Input("B", 4)), In(h, 1));
             t.Dangle(In(h, 0)); // a node, but no source
         },
         1,
         {"Component input: " + Q + "G#1" + Q + " not assign",
          "Component input: " + Q + "H#0" + Q + " not assign",
          "Component output: " + Q + "H#0" + Q + " not assign"}},
        {"InputWireEndsInTheOpen",
         [](TCircuitKit& t) {
             Clean(t, t.Gates.Not, t.Input("A", 0), nullptr, t.Output("O"));
             // Unlike Idle above, which has no wire, an input whose wire has a free end is a bad
             // communication and not an unassigned input.
             t.Dangle(Out(t.Input("Open", 3)));
         },
         1,
         {"Bad Communication: " + Q + "Open" + Q + "->Empty"}},
        {"InputWiredToComponentOutput",
         [](TCircuitKit& t) {
             auto* a = t.Input("A", 0);
             auto* g = t.Gate(t.Gates.Not, 0, 0, "G");
             auto* o = t.Output("O");
             t.B.Connect(Out(a), In(g));
             TLink* w = t.B.Connect(Out(g), In(o));
             // X taps the wire from G to O. Only X is reported; G and O get no rows for sharing
             // the wire with it.
             t.B.ConnectToLink(Out(t.Input("X", 3)), w, 0);
         },
         1,
         {"Bad Communication: " + Q + "X" + Q + "->Component Output"}},
        {"TwoInputsJoined",
         [](TCircuitKit& t) {
             auto* a = t.Input("A", 0);
             auto* b = t.Input("B", 2);
             auto* o = t.Output("O");
             // A straight wire from input to output would be a "Redundancy IO" warning by itself,
             // but the two errors keep it from being listed.
             TLink* w = t.B.Connect(Out(a), In(o));
             t.B.ConnectToLink(Out(b), w, 0);
         },
         1,
         {"Bad Communication: " + Q + "A" + Q + "->Input",
          "Bad Communication: " + Q + "B" + Q + "->Input"}},
        {"InputMeetsComponentOutputAndInput",
         [](TCircuitKit& t) {
             // One wire joins A, the output of G and bit 2 of the bus: A gets both rows, in order.
             auto* a = t.Input("A", 0);
             auto* bus = t.B.AddInput(ecInput8, 100, 600, "Bus");
             auto* g = t.Gate(t.Gates.Not, 0, 2, "G");
             auto* o = t.Output("O");
             t.B.Connect(Out(bus, 0), In(g));
             TLink* w = t.B.Connect(Out(a), In(o));
             TLink* w2 = t.B.ConnectToLink(Out(g), w, 0);
             // The bus bit taps the second link, not the first, so its rows show that a net is
             // followed across joined links. Bit 0 feeds G and is fine; the bits left unwired give
             // no rows.
             t.B.ConnectToLink(Out(bus, 2), w2, 0);
         },
         1,
         {"Bad Communication: " + Q + "A" + Q + "->Component Output",
          "Bad Communication: " + Q + "A" + Q + "->Input",
          "Bad Communication: " + Q + "Bus#2" + Q + "->Component Output",
          "Bad Communication: " + Q + "Bus#2" + Q + "->Input"}},
        {"RedundantOutputs",
         [](TCircuitKit& t) {
             auto* a = t.Input("A", 0);
             auto* g = t.Gate(t.Gates.Not, 0, 0, "G");
             t.B.Connect(Out(a), In(g));
             TLink* w = t.B.Connect(Out(g), In(t.Output("Y1", 0)));
             t.B.ConnectToLink(In(t.Output("Y2", 2)), w, 0);
         },
         2,
         {"Redundancy outputs: Y1,Y2"}},
        {"RedundantGroupsInOrderWithBusBits",
         [](TCircuitKit& t) {
             auto* a = t.Input("A", 0);
             auto* b = t.Input("B", 1);
             auto* g = t.Gate(t.Gates.Not, 0, 0, "G");
             auto* h = t.Gate(t.Gates.Not, 0, 1, "H");
             auto* bus = t.B.AddOutput(ecOutput8, 3000, 600, "Bus");
             t.B.Connect(Out(a), In(g));
             t.B.Connect(Out(b), In(h));
             // G's net is wired first and P is its first output, yet the row of Bus#1 comes first
             // and Bus#5 stands before P: the order of wiring decides neither the order of rows
             // nor that of names within one.
             TLink* wg = t.B.Connect(Out(g), In(t.Output("P", 0)));
             TLink* wh = t.B.Connect(Out(h), In(bus, 1));
             t.B.ConnectToLink(In(bus, 5), wg, 0);
             t.B.ConnectToLink(In(t.Output("R", 3)), wh, 0);
             t.B.ConnectToLink(In(t.Output("S", 5)), wg, 0);
         },
         2,
         {"Redundancy outputs: Bus#1,R", "Redundancy outputs: Bus#5,P,S"}},
        {"OutputWiredStraightToInput",
         [](TCircuitKit& t) {
             auto* i = t.Input("I", 0);
             t.B.Connect(Out(i), In(t.Output("O")));
         },
         2,
         {"Redundancy IO: I<->O"}},
        {"ErrorsHideWarnings",
         [](TCircuitKit& t) {
             auto* i = t.Input("I", 0);
             t.B.Connect(Out(i), In(t.Output("O")));
             t.Input("Idle", 2);
         },
         1,
         {"Input: " + Q + "Idle" + Q + " not assign"}},
        {"ErrorRowsInTableOrder",
         [](TCircuitKit& t) {
             // The elements are made in a different order from the rows, which go by kind of
             // finding. The open wire on G's output gives no "Component output" row, whereas H's
             // output above, with no wire, does.
             t.Dangle(Out(t.Input("Open", 0)));
             auto* g = t.Gate(t.Gates.Not, 0, 0, "G");
             t.Output("Bare", 0);
             t.Input("Idle", 2);
             t.Dangle(Out(g));
         },
         1,
         {"Input: " + Q + "Idle" + Q + " not assign", "Output: " + Q + "Bare" + Q + " not assign",
          "Component input: " + Q + "G#0" + Q + " not assign",
          "Bad Communication: " + Q + "Open" + Q + "->Empty"}},
    };
}

class CheckRows : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckRows, ResultAndLines) {
    const CheckCase& c = GetParam();
    TCircuitKit t;
    c.Make(t);
    // The circuit is built before it is checked, here and in the large test below.
    t.Doc->Build();
    const uint8_t result = t.Doc->Analize();
    EXPECT_EQ(result, c.Result);
    // With nothing found the dialog must stay closed, so there is no caption or list to compare.
    if (c.Result == 0) {
        EXPECT_EQ(t.Host.WarningCalls, 0);
        return;
    }
    // All rows arrive in a single dialog, not one dialog per row.
    EXPECT_EQ(t.Host.WarningCalls, 1);
    EXPECT_EQ(t.Host.WarningCaption,
              c.Result == 1 ? QStringLiteral("Error") : QStringLiteral("Warning"));
    EXPECT_EQ(t.Host.WarningLines, c.Lines);
    // The same findings as a value, with no dialog.
    const TCircuitDoc::TFindings found = t.Doc->DesignChecks();
    // Still 1 from Analize above: DesignChecks must not have opened a second dialog.
    EXPECT_EQ(t.Host.WarningCalls, 1);
    EXPECT_EQ(found.Result, c.Result);
    EXPECT_EQ(found.Caption, t.Host.WarningCaption);
    EXPECT_EQ(found.Lines, c.Lines);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Analize, CheckRows, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// Every input pin on one long wire: each one meets all the others. The wire walk is done once per
// net, not once per pin, so forty thousand inputs check as quickly as the wiring is traced (a walk
// per pin took seconds here). Only the result is asserted; bench/CheckBench.cpp has the time.
TEST(AnalizeManyInputsOnOneWire, EveryInputReportsTheOthersInOrder) {
    const int inputs = 40000;
    TCircuitKit t;
    MakeInputsOnOneWire(t, inputs);
    t.Doc->Build();
    EXPECT_EQ(t.Doc->Analize(), 1);
    // The circuit has no outputs, so that row comes first. Each input then adds one row however
    // many others it meets: 40001 rows in all, from I0 to I39999 in numeric order, not one per
    // pair.
    QStringList expected{QStringLiteral("No Outputs")};
    for (int i = 0; i < inputs; ++i)
        expected << "Bad Communication: " + Q + QStringLiteral("I%1").arg(i) + Q + "->Input";
    EXPECT_EQ(t.Host.WarningLines, expected);
}
