// Run Until Stable: runs from the memory the previous run left until a run changes no cell, or
// the outputs that kept changing when it never comes to rest; Run itself stays one pass.
#include "compiler/Settle.h"
#include "support/CircuitGen.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

void Set(TCircuitDoc& doc, const QString& name, bool v) {
    for (const auto& m : doc.InputList())
        if (m->Name() == name) m->SetValue(v);
}

bool Out(const TCircuitDoc& doc, const QString& name) {
    for (const auto& m : doc.OutputList())
        if (m->Name() == name) return doc.OutputValue(*m);
    ADD_FAILURE() << "no output " << name.toStdString();
    return false;
}

TEST(Settle, ALatchComesToRestInTheStateItsInputsSet) {
    TCircuitKit k;
    MakeSRLatch(k);
    TCircuitDoc& doc = *k.Doc;
    // Set, hold, reset, hold: Q follows the last of S and R that was 1, Qn is its opposite.
    struct Step {
        bool s, r, q;
    } steps[] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (const Step& st : steps) {
        Set(doc, "S", st.s);
        Set(doc, "R", st.r);
        const TSettleResult r = doc.RunUntilStable(TSettleResult::DefaultMaxRuns);
        ASSERT_TRUE(r.Settled);
        EXPECT_GE(r.Runs, 1);
        EXPECT_LE(r.Runs, 4) << "a latch of two gate pairs needs a few runs, not many";
        EXPECT_EQ(Out(doc, "Q"), st.q) << st.s << st.r;
        EXPECT_EQ(Out(doc, "Qn"), !st.q) << st.s << st.r;
        EXPECT_TRUE(r.Changing.empty());
        // Resting means one more run changes nothing.
        const TMemory before = doc.Memory();
        doc.Rerun(1);
        EXPECT_EQ(doc.Memory(), before);
    }
}

TEST(Settle, TheRunsCountedAreTheRunsItTook) {
    TCircuitKit k;
    MakeSRLatch(k);
    TCircuitDoc& doc = *k.Doc;
    Set(doc, "S", true);
    const TSettleResult r = doc.RunUntilStable(TSettleResult::DefaultMaxRuns);
    ASSERT_TRUE(r.Settled);
    // The same number of Run presses from a fresh document: all but the last changed a cell.
    TCircuitKit k2;
    MakeSRLatch(k2);
    Set(*k2.Doc, "S", true);
    k2.Doc->Compile();
    int presses = 1;
    for (TMemory last = k2.Doc->Memory();; last = k2.Doc->Memory()) {
        k2.Doc->Rerun(1);
        ++presses;
        if (k2.Doc->Memory() == last) break;
        ASSERT_LT(presses, 100);
    }
    EXPECT_EQ(r.Runs, presses);
    EXPECT_EQ(r.Text(doc.Circuit()), QStringLiteral("Stable after %1 runs").arg(presses));
}

TEST(Settle, ARingNeverComesToRestAndItsOutputIsNamed) {
    TCircuitKit k;
    MakeRing(k);
    TCircuitDoc& doc = *k.Doc;
    Set(doc, "A", true);
    const TSettleResult r = doc.RunUntilStable(50);
    EXPECT_FALSE(r.Settled);
    EXPECT_EQ(r.Runs, 50);
    ASSERT_EQ(r.Changing, std::vector<size_t>{0});
    EXPECT_EQ(r.Text(doc.Circuit()),
              QStringLiteral("Did not settle after 50 runs: O kept changing"));
    // With the ring held by A = 0 it rests at once.
    Set(doc, "A", false);
    const TSettleResult held = doc.RunUntilStable(50);
    EXPECT_TRUE(held.Settled);
    EXPECT_EQ(Out(doc, "O"), true) << "And gives 0, the three Not gates 1, 0, 1; O is on N3";
}

TEST(Settle, WithoutFeedbackOneRunIsStable) {
    TCircuitKit k;
    MakeMultiplier(k, 3);
    TCircuitDoc& doc = *k.Doc;
    doc.InputList()[0]->SetIntVal(5);
    doc.InputList()[1]->SetIntVal(7);
    int calls = 0;
    doc.Build();
    const TSettleResult r = doc.Settle(10, [&] { ++calls; });
    EXPECT_TRUE(r.Settled);
    EXPECT_EQ(r.Runs, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc.OutputWord(*doc.OutputList()[0]), 35u);
    EXPECT_EQ(r.Text(doc.Circuit()), QStringLiteral("Stable after 1 run"));
}

TEST(Settle, RunStaysOnePass) {
    // The ring flips on every Run press: Run does not settle.
    TCircuitKit k;
    MakeRing(k);
    TCircuitDoc& doc = *k.Doc;
    Set(doc, "A", true);
    doc.Compile();
    const bool first = Out(doc, "O");
    doc.Compile();
    EXPECT_NE(Out(doc, "O"), first);
    doc.Compile();
    EXPECT_EQ(Out(doc, "O"), first);
}

TEST(Settle, ResetMemoryGivesTheCellsOfAFreshDocument) {
    TCircuitKit k;
    MakeSRLatch(k);
    TCircuitDoc& doc = *k.Doc;
    Set(doc, "S", true);
    doc.RunUntilStable(100);
    ASSERT_TRUE(Out(doc, "Q"));
    doc.ResetMemory();
    for (uint8_t c : doc.Memory())
        EXPECT_EQ(c, 0);
    // From a fresh document and from a reset one, the same inputs give the same state.
    TCircuitKit fresh;
    MakeSRLatch(fresh);
    Set(doc, "S", false);
    fresh.Doc->RunUntilStable(100);
    doc.RunUntilStable(100);
    EXPECT_EQ(doc.Memory(), fresh.Doc->Memory());
}

} // namespace
