// The IO Results listing: item texts of 1-bit and multi-bit markers and the text form.
#include "compiler/IOResults.h"
#include "CompilerFixture.h"

using IOResults = CompilerTest;

// The item is made straight from the marker's word, without a compile or any wire. 5 is binary
// 101, so pins 0 and 2 show 1, and unwired pins are listed as well.
TEST_F(IOResults, EightBitInputListsEveryPin) {
    auto* in = B.AddInput(ecInput8, 100, 100, "In");
    in->SetIntVal(5);
    const TIOResultItem item = IOResultItem(*in, in->Word());
    EXPECT_EQ(item.Text, QStringLiteral("In - 5"));
    const QStringList expect{"#0 - 1", "#1 - 0", "#2 - 1", "#3 - 0",
                             "#4 - 0", "#5 - 0", "#6 - 0", "#7 - 0"};
    EXPECT_EQ(item.Children, expect);
}

TEST_F(IOResults, ValuesAfterARunInListOrder) {
    auto* a = Input("A", 0);
    auto* b = Input("B", 1);
    auto* wide = B.AddInput(ecInput32, 100, 400, "W");
    auto* g = Gate(Gates.And, 0, 0, "G");
    auto* o = Output("O", 0);
    auto* ow = B.AddOutput(ecOutput16, 3000, 400, "OW");
    B.Connect(Out(a), In(g, 0));
    B.Connect(Out(b), In(g, 1));
    B.Connect(Out(g), In(o));
    B.Connect(Out(wide, 15), In(ow, 15));
    B.Connect(Out(wide, 31), In(ow, 0));
    a->SetValue(true);
    b->SetValue(true);
    // Sets bits 15 and 31. The wires take bit 15 to OW's bit 15 and bit 31 to OW's bit 0, so OW
    // becomes 32768 + 1 = 32769.
    wide->SetIntVal(0x80008000u);
    Doc->Compile();

    const TIOResults r = IOResultsOf(Doc->Circuit(), Doc->ShownOutputs());
    ASSERT_EQ(r.Inputs.size(), 3u);
    ASSERT_EQ(r.Outputs.size(), 2u);
    EXPECT_EQ(r.Inputs[0].Text, QStringLiteral("A - 1"));
    EXPECT_TRUE(r.Inputs[0].Children.isEmpty());
    // The value is above the largest signed 32-bit number, so the text must come from an unsigned
    // conversion.
    EXPECT_EQ(r.Inputs[2].Text, QStringLiteral("W - 2147516416"));
    EXPECT_EQ(r.Inputs[2].Children.size(), 32);
    EXPECT_EQ(r.Inputs[2].Children[31], QStringLiteral("#31 - 1"));
    EXPECT_EQ(r.Outputs[0].Text, QStringLiteral("O - 1"));
    EXPECT_EQ(r.Outputs[1].Text, QStringLiteral("OW - 32769"));
    EXPECT_EQ(r.Outputs[1].Children.size(), 16);

    const QStringList lines = IOResultsLines(r);
    // Two headings, three inputs, W's 32 pins, two outputs and OW's 16 pins make 55 lines. W
    // stands at index 3, its pins at 4 to 35, the second heading at 36, and OW's pins at 39 to 54.
    EXPECT_EQ(lines.size(), 1 + 3 + 32 + 1 + 2 + 16);
    EXPECT_EQ(lines.first(), QStringLiteral("Inputs:"));
    EXPECT_EQ(lines[1], QStringLiteral("A - 1"));
    EXPECT_EQ(lines[4], QStringLiteral("  #0 - 0"));
    EXPECT_EQ(lines[36], QStringLiteral("Outputs:"));
    EXPECT_EQ(lines[37], QStringLiteral("O - 1"));
    EXPECT_EQ(lines[38], QStringLiteral("OW - 32769"));
    EXPECT_EQ(lines[39], QStringLiteral("  #0 - 1"));
    EXPECT_EQ(lines.last(), QStringLiteral("  #15 - 1"));
}
