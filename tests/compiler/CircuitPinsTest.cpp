// The pins a circuit shows outside and the input cells they own, stated once against a
// hand-worked table and checked where each step relies on it: tracing, linking, the run's input
// values and the authoring pin lists.
#include "compiler/CircuitPins.h"
#include "CompilerFixture.h"
#include "authoring/PinLists.h"

#include <vector>

namespace {

// One row of the worked table: the pin number (for an input pin, its cell), the marker's place
// in its list, the bit, whether a wire is attached, the name the pin lists give it, and for an
// input pin the value its cell holds after a run.
struct TPinRow {
    int32_t Index;
    size_t Marker;
    int Bit;
    bool Wired;
    const char* Name;
    bool CellValue;
};

class CircuitPins : public CompilerTest {
protected:
    // Inputs, in list order:
    //   A   1 bit, wired,            value 1
    //   U   1 bit, no wire,          value 1 (no node: its cell is never written)
    //   W   8 bits, bits 1, 4, 6 wired, value 0x12 (bits 1 and 4 set, 6 clear)
    //   B   1 bit, wired,            value 0
    //   X   16 bits, bits 0 and 15 wired, value 0x8000
    // Outputs, in list order: P 1 bit without a wire, Q 8 bits with bits 2 and 5 wired.
    void SetUp() override {
        TIOMarker* a = B.AddInput(ecInput1, 100, 100, "A");
        TIOMarker* u = B.AddInput(ecInput1, 100, 160, "U");
        TIOMarker* w = B.AddInput(ecInput8, 300, 100, "W");
        TIOMarker* b = B.AddInput(ecInput1, 100, 220, "B");
        TIOMarker* x = B.AddInput(ecInput16, 600, 100, "X");
        a->SetValue(true);
        u->SetValue(true);
        w->SetIntVal(0x12);
        b->SetValue(false);
        x->SetIntVal(0x8000);
        Dangle(Out(a));
        for (int bit : {1, 4, 6})
            Dangle(Out(w, bit));
        Dangle(Out(b));
        for (int bit : {0, 15})
            Dangle(Out(x, bit));

        B.AddOutput(ecOutput1, 3000, 100, "P");
        TIOMarker* q = B.AddOutput(ecOutput8, 3000, 300, "Q");
        for (int bit : {2, 5}) {
            const QPoint at = B.PinPoint(In(q, bit));
            B.Stub(In(q, bit), {QPoint(at.x() - 20, at.y())});
        }
    }
};

const std::vector<TPinRow> InputTable = {
    {0, 0, 0, true, "A", true},      // 1-bit marker, wired
    {1, 1, 0, false, "U", false},    // 1-bit marker without a wire: a cell all the same
    {2, 2, 1, true, "W[1]", true},   // multi-bit marker: its wired bits only, from bit 0 up
    {3, 2, 4, true, "W[4]", true},   //
    {4, 2, 6, true, "W[6]", false},  //
    {5, 3, 0, true, "B", false},     //
    {6, 4, 0, true, "X[0]", false},  //
    {7, 4, 15, true, "X[15]", true}, //
};

const std::vector<TPinRow> OutputTable = {
    {0, 0, 0, false, "P", false},   // 1-bit marker without a wire
    {1, 1, 2, true, "Q[2]", false}, //
    {2, 1, 5, true, "Q[5]", false}, //
};

// The node the table's row names: a 1-bit marker's main node, else the bit's pin slot.
PLinkNode NodeOf(const TCircuitDoc& doc, TPinSide side, const TPinRow& row) {
    const auto& list = side == TPinSide::Inputs ? doc.InputList() : doc.OutputList();
    const TIOMarker& m = *list.at(row.Marker);
    if (m.Bits() == 1) return m.MainNode();
    return (side == TPinSide::Inputs ? m.Input() : m.Output()).at(size_t(row.Bit));
}

} // namespace

TEST_F(CircuitPins, EachSideFollowsTheWorkedTable) {
    for (TPinSide side : {TPinSide::Inputs, TPinSide::Outputs}) {
        const std::vector<TPinRow>& table = side == TPinSide::Inputs ? InputTable : OutputTable;
        const auto& list = side == TPinSide::Inputs ? Doc->InputList() : Doc->OutputList();
        std::vector<TCircuitPin> pins;
        ForEachCircuitPin(list, side, [&pins](const TCircuitPin& pin) { pins.push_back(pin); });
        ASSERT_EQ(pins.size(), table.size());
        for (size_t k = 0; k < table.size(); ++k) {
            SCOPED_TRACE(table[k].Name);
            const TPinRow& row = table[k];
            EXPECT_EQ(pins[k].Index, row.Index);
            EXPECT_EQ(pins[k].MarkerIndex, row.Marker);
            EXPECT_EQ(pins[k].Marker, list[row.Marker].get());
            EXPECT_EQ(pins[k].Bit, row.Bit);
            EXPECT_EQ(pins[k].Node != nullptr, row.Wired);
            EXPECT_EQ(pins[k].Node, NodeOf(*Doc, side, row));
        }
    }
    EXPECT_EQ(InputCellCount(Doc->InputList()), int32_t(InputTable.size()));
}

TEST_F(CircuitPins, PinListsNameTheSamePinsInTheSameOrder) {
    for (TPinSide side : {TPinSide::Inputs, TPinSide::Outputs}) {
        const std::vector<TPinRow>& table = side == TPinSide::Inputs ? InputTable : OutputTable;
        const std::vector<TMarkerPin> pins =
            side == TPinSide::Inputs ? InputPins(*Doc) : OutputPins(*Doc);
        ASSERT_EQ(pins.size(), table.size());
        for (size_t k = 0; k < table.size(); ++k) {
            EXPECT_EQ(pins[k].Name, QString::fromLatin1(table[k].Name));
            EXPECT_EQ(pins[k].MarkerIndex, int(table[k].Marker));
            EXPECT_EQ(pins[k].Bit, table[k].Bit);
            EXPECT_EQ(pins[k].Node, NodeOf(*Doc, side, table[k]));
        }
    }
}

TEST_F(CircuitPins, TracingLinkingAndTheRunUseTheInputCellOfEachPin) {
    Doc->Compile();
    EXPECT_EQ(Doc->InputCount(), int32_t(InputTable.size()));
    ASSERT_GE(Doc->Memory().size(), InputTable.size());
    for (const TPinRow& row : InputTable) {
        SCOPED_TRACE(row.Name);
        const PLinkNode n = NodeOf(*Doc, TPinSide::Inputs, row);
        if (row.Wired) {
            EXPECT_EQ(Addr(n), row.Index);
            EXPECT_EQ(Tail(n), n); // a source of its own net
            EXPECT_EQ(Color(n), row.CellValue ? cRed : cBlue);
        }
        EXPECT_EQ(Doc->Memory()[size_t(row.Index)] != 0, row.CellValue);
    }
}
