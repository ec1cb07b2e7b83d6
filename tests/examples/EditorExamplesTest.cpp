// The shipped examples in the editor: the main window (offscreen) over a copy of the shipped
// library opens each file, the test sets the input markers, presses Run and reads the output
// markers, for every input combination of the adders and a table of the ALU's. The sequential
// examples are run pass after pass until their cells stop changing, one clock edge at a time,
// against a model that changes state only at rising edges.
#include "ExampleForm.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using EditorExamples = ExampleForm;

TEST_F(EditorExamples, HalfAndFullAdderForEveryInput) {
    TCircuitDoc& half = Open("HalfAdder");
    for (uint32_t a = 0; a < 2; ++a)
        for (uint32_t b = 0; b < 2; ++b) {
            Set(half, "A", a);
            Set(half, "B", b);
            Run();
            EXPECT_EQ(Get(half, "S") + 2 * Get(half, "C"), a + b) << a << "+" << b;
        }
    TCircuitDoc& full = Open("FullAdder");
    ASSERT_NE(&full, &half);
    for (uint32_t a = 0; a < 2; ++a)
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t c = 0; c < 2; ++c) {
                Set(full, "A", a);
                Set(full, "B", b);
                Set(full, "Cin", c);
                Run();
                EXPECT_EQ(Get(full, "S") + 2 * Get(full, "Cout"), a + b + c)
                    << a << "+" << b << "+" << c;
            }
}

TEST_F(EditorExamples, TheFourBitAdderForEveryInput) {
    TCircuitDoc& doc = Open("Adder4");
    for (uint32_t a = 0; a < 16; ++a)
        for (uint32_t b = 0; b < 16; ++b)
            for (uint32_t c = 0; c < 2; ++c) {
                // The high nibbles are set too: they reach no full adder.
                Set(doc, "A", a | ((b * 7u) & 0xFu) << 4);
                Set(doc, "B", b | (a << 4));
                Set(doc, "Cin", c);
                Run();
                ASSERT_EQ(Get(doc, "S"), a + b + c) << a << "+" << b << "+" << c;
            }
}

TEST_F(EditorExamples, TheAluForEveryOperationOverATable) {
    TCircuitDoc& doc = Open("ALU4");
    for (uint32_t op = 0; op < 4; ++op)
        for (uint32_t a = 0; a < 16; ++a)
            for (uint32_t b : {0u, 1u, 6u, 9u, 10u, 15u})
                for (uint32_t c = 0; c < 2; ++c) {
                    Set(doc, "A", a);
                    Set(doc, "B", b);
                    Set(doc, "Cin", c);
                    Set(doc, "Op0", op & 1u);
                    Set(doc, "Op1", op >> 1);
                    Run();
                    ASSERT_EQ(Get(doc, "Y"), Alu4Result(TAluOp(op), a, b, c != 0))
                        << "op " << op << ": " << a << ", " << b << ", " << c;
                    ASSERT_EQ(Get(doc, "Cout"), uint32_t(Alu4Carry(a, b, c != 0)))
                        << "op " << op << ": " << a << ", " << b << ", " << c;
                }
}

// Runs in the editor keep the cells of the previous run: the latch holds what was set.
TEST_F(EditorExamples, TheLatchSetsResetsAndHolds) {
    TCircuitDoc& doc = Open("SRLatch");
    struct TStep {
        uint32_t S, R, Q, Qn;
    };
    const TStep steps[] = {
        {1, 0, 1, 0}, // set
        {0, 0, 1, 0}, // hold
        {0, 1, 0, 1}, // reset
        {0, 0, 0, 1}, // hold
        {1, 0, 1, 0}, // set again
        {1, 1, 0, 0}, // both: both outputs 0
        {1, 0, 1, 0},
    };
    int n = 0;
    for (const TStep& s : steps) {
        Set(doc, "S", s.S);
        Set(doc, "R", s.R);
        Run();
        Run(); // the second run settles the feedback
        EXPECT_EQ(Get(doc, "Q"), s.Q) << "step " << n;
        EXPECT_EQ(Get(doc, "Qn"), s.Qn) << "step " << n;
        ++n;
    }
}

// D and Clk change one at a time in a fixed pseudo-random walk; Q follows a model that takes D
// at each rising edge of Clk and nothing else.
TEST_F(EditorExamples, TheFlipFlopTakesDOnlyAtTheRisingEdge) {
    TCircuitDoc& doc = Open("DFlipFlop");
    doc.Compile();
    uint32_t d = 0, clk = 0;
    int q = -1; // not defined before the first rising edge
    std::mt19937 random(20240611u);
    for (int step = 0; step < 200; ++step) {
        if (random() % 2) {
            d ^= 1u;
            Step(doc, "D", d);
        } else {
            clk ^= 1u;
            Step(doc, "Clk", clk);
            if (clk) q = int(d);
        }
        if (q < 0) continue;
        ASSERT_EQ(Get(doc, "Q"), uint32_t(q)) << "step " << step << ": D " << d << ", Clk " << clk;
        ASSERT_EQ(Get(doc, "Qn"), uint32_t(!q)) << "step " << step;
    }
}

// Clock pulses (Clk 0 then 1, each settled) against a plain count: a clear, 19 counts through the
// wrap from 15 to 0, a clear in the middle of counting, and Clr without an edge changing nothing.
TEST_F(EditorExamples, TheCounterCountsClearsAndWrapsOnClockPulses) {
    TCircuitDoc& doc = Open("Counter4");
    doc.Compile();
    int count = -1; // not defined before the first clear
    auto pulse = [&](uint32_t clr) {
        Set(doc, "Clr", clr);
        Step(doc, "Clk", 0);
        // The falling edge changes nothing.
        if (count >= 0) {
            EXPECT_EQ(Get(doc, "Q"), uint32_t(count)) << "Clk low";
        }
        Step(doc, "Clk", 1);
        count = clr ? 0 : (count + 1) % 16;
        EXPECT_EQ(Get(doc, "Q"), uint32_t(count)) << "Clr " << clr;
    };
    pulse(1);
    for (int i = 0; i < 19; ++i)
        pulse(0);
    // Clr is synchronous: raised and dropped while Clk stays low, it leaves Q alone.
    Step(doc, "Clk", 0);
    Step(doc, "Clr", 1);
    EXPECT_EQ(Get(doc, "Q"), uint32_t(count));
    Step(doc, "Clr", 0);
    EXPECT_EQ(Get(doc, "Q"), uint32_t(count));
    pulse(1);
    for (int i = 0; i < 4; ++i)
        pulse(0);
}

} // namespace
