// The document's linked code turned into library code, the memory count and the register-output
// table of a new component.
#include "authoring/ComponentCompiler.h"
#include "authoring/PinLists.h"

#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using B = TCircuitBuilder;

class ComponentCodeTest : public ::testing::Test {
protected:
    ComponentCodeTest() { g = RegisterTestGates(host.Lib); }

    // Inputs A and B; outputs P (wired straight to A) and Y = not (A and B).
    void BuildNand() {
        TCircuitBuilder b(doc);
        TIOMarker* a = b.AddInput(ecInput1, 20, 100, QStringLiteral("A"));
        TIOMarker* bi = b.AddInput(ecInput1, 20, 120, QStringLiteral("B"));
        TBaseComponent* and1 = b.AddComponent(g.And, 100, 90);
        TBaseComponent* not1 = b.AddComponent(g.Not, 200, 90);
        TIOMarker* p = b.AddOutput(ecOutput1, 110, 200, QStringLiteral("P"));
        TIOMarker* y = b.AddOutput(ecOutput1, 310, 110, QStringLiteral("Y"));
        TLink* main = b.Connect(B::Out(a), B::In(and1, 0));
        b.ConnectToLink(B::In(p), main, 0);
        b.Connect(B::Out(bi), B::In(and1, 1));
        b.Connect(B::Out(and1), B::In(not1));
        b.Connect(B::Out(not1), B::In(y));
        doc.Build();
    }

    TFakeHost host;
    TCircuitDoc doc{host};
    TGateIds g;
};

TEST_F(ComponentCodeTest, ReIndexIONamesInputPinsAndOutputPins) {
    BuildNand();
    ASSERT_EQ(doc.GetCodeLen(), 2);
    doc.ReIndexIO();
    const TCodeList& code = doc.Code();
    // And reads the two input cells: pins 0 and 1; its result is internal.
    EXPECT_EQ(code[0].I1b, 0);
    EXPECT_EQ(code[0].I2b, 1);
    EXPECT_EQ(code[0].Rb, -1);
    // Not reads the And's cell and computes output pin 1 (Y); P passes A through and names no
    // instruction.
    EXPECT_EQ(code[1].I1b, -1);
    EXPECT_EQ(code[1].Rb, 1);
    EXPECT_EQ(code[1].R, 3u);
}

TEST_F(ComponentCodeTest, ReIndexIOReplacesEarlierMarks) {
    BuildNand();
    doc.ReIndexIO();
    doc.ReIndexIO();
    EXPECT_EQ(doc.Code()[0].Rb, -1);
    EXPECT_EQ(doc.Code()[1].Rb, 1);
}

TEST_F(ComponentCodeTest, MemoryLengthCountsInputCellsAndTheComponentsOwnCells) {
    BuildNand();
    // 2 input cells, And 3 - 2 traced, Not 2 - 1 traced.
    EXPECT_EQ(doc.CalcMemoryLen(), 4);
    EXPECT_EQ(ComponentMemoryLen(doc), 4);
    EXPECT_TRUE(CodeFitsMemory(doc.Code(), size_t(doc.CalcMemoryLen())));
}

TEST_F(ComponentCodeTest, RegisterOutputsNameThePassThroughAndTheComputedCell) {
    BuildNand();
    const std::vector<TRegOutRec> table = RegisterOutputs(doc, 2);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], (TRegOutRec{0, 0})); // P: input pin 0 straight through
    EXPECT_EQ(table[1], (TRegOutRec{3, 3})); // Y: the Not's cell, assigned by its instruction
}

TEST_F(ComponentCodeTest, AnOutputWithoutSourceAssignsNothing) {
    TCircuitBuilder b(doc);
    b.AddInput(ecInput1, 20, 100);
    b.AddOutput(ecOutput1, 300, 100);
    doc.Build();
    EXPECT_EQ(RegisterOutputs(doc, 1), (std::vector<TRegOutRec>{{-1, -1}}));
    EXPECT_EQ(doc.CalcMemoryLen(), 1); // an unwired 1-bit input still takes its cell
}

TEST_F(ComponentCodeTest, WiredBitsOfABusAreOutputPinsEachWithItsEntry) {
    TCircuitBuilder b(doc);
    TIOMarker* a = b.AddInput(ecInput1, 20, 100, QStringLiteral("A"));
    TIOMarker* bi = b.AddInput(ecInput1, 20, 140, QStringLiteral("B"));
    TIOMarker* q = b.AddOutput(ecOutput16, 300, 90, QStringLiteral("Q"));
    b.Connect(B::Out(a), B::In(q, 0));
    b.Connect(B::Out(bi), B::In(q, 3));
    doc.Build();
    const std::vector<TMarkerPin> pins = OutputPins(doc);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[1].Name, QStringLiteral("Q[3]"));
    EXPECT_EQ(RegisterOutputs(doc, 2), (std::vector<TRegOutRec>{{0, 0}, {1, 1}}));
}

struct TEntryCase {
    int32_t Cell;
    int Inputs;
    TRegOutRec Entry;
};

class RegisterEntryTest : public ::testing::TestWithParam<TEntryCase> {};

TEST_P(RegisterEntryTest, KeepsTheLinkersReadingOfTheLow16Bits) {
    EXPECT_EQ(RegisterOutputEntry(GetParam().Cell, GetParam().Inputs), GetParam().Entry);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, RegisterEntryTest,
    ::testing::Values(TEntryCase{-1, 2, {-1, -1}}, TEntryCase{1, 2, {1, 1}},
                      TEntryCase{7, 2, {7, 7}}, TEntryCase{40000, 2, {40000, int16_t(40000)}},
                      // 65537 would read as input pin 1: named as a cell instead
                      TEntryCase{65537, 2, {65537, -1}}, TEntryCase{65538, 2, {65538, 2}}));

TEST_F(ComponentCodeTest, TheMemoryLengthCoversEveryCellTheCodeTouches) {
    // A nested component whose output no instruction and no entry assigns: the operand that
    // reads it gets a cell beyond the circuit's own.
    TLibComponent nothing;
    nothing.ClassName = QStringLiteral("Nothing");
    nothing.InputPosArray = {1};
    nothing.OutputPosArray = {1};
    nothing.InputIndexArray = {0};
    nothing.OutputIndexArray = {0};
    nothing.RegOutputArray = {TRegOutRec{-1, -1}};
    nothing.MemoryLen = 2;
    QImage body(31, 21, QImage::Format_RGB32);
    body.fill(Qt::white);
    nothing.CompBodyBmp.SetFromImage(body);
    nothing.CompSmallIco.SetFromImage(body);
    nothing.CompKey = QString(64, QLatin1Char('z'));
    const int32_t id = host.Lib.AddComponent(nothing);

    TCircuitBuilder b(doc);
    TIOMarker* a = b.AddInput(ecInput1, 20, 100);
    TBaseComponent* n = b.AddComponent(id, 100, 90);
    TBaseComponent* inv = b.AddComponent(g.Not, 200, 80);
    TIOMarker* y = b.AddOutput(ecOutput1, 310, 100);
    b.Connect(B::Out(a), B::In(n));
    b.Connect(B::Out(n), B::In(inv));
    b.Connect(B::Out(inv), B::In(y));
    doc.Build();
    EXPECT_EQ(doc.CalcMemoryLen(), 3);
    EXPECT_GE(ComponentMemoryLen(doc), doc.CalcMemoryLen());
    EXPECT_TRUE(CodeFitsMemory(doc.Code(), size_t(ComponentMemoryLen(doc))));
}

} // namespace
