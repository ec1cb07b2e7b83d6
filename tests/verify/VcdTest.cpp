// Waveforms as Value Change Dumps, read back through GTKWave's own converters (vcd2fst, then
// fst2vcd): what a waveform viewer would show must be what was written.
#include "support/CircuitGen.h"
#include "support/TestUtil.h"
#include "support/VcdReadBack.h"
#include "verify/VectorFile.h"
#include "verify/VectorTest.h"
#include "verify/Waveform.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(Vcd, WhatIsWrittenIsWhatAViewerReads) {
    std::mt19937 rng(7);
    const std::vector<TVcdWriter::TSignal> sigs = {{"clk", 1},        {"bus", 8}, {"word", 32},
                                                   {"two words", 16}, {"clk", 1}, {"x", 1}};
    std::vector<std::vector<uint32_t>> steps;
    for (int t = 0; t < 300; ++t) {
        std::vector<uint32_t> v;
        for (const auto& s : sigs) {
            const uint32_t mask = s.Bits == 32 ? 0xFFFFFFFFu : (1u << s.Bits) - 1;
            // Values repeat often, so that most steps change only some signals.
            v.push_back(t > 0 && rng() % 3 ? steps.back()[v.size()] : uint32_t(rng()) & mask);
        }
        steps.push_back(v);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TVcdWriter w(buffer, "my circuit", sigs);
        for (size_t t = 0; t < steps.size(); ++t)
            w.Step(2 * t, steps[t].data());
    }
    QStringList vars;
    const TDump dump = ThroughGtkWave(buffer.data(), &vars);
    EXPECT_EQ(vars, (QStringList{"clk", "bus[8]", "word[32]", "two_words[16]", "clk_2", "x"}));
    const QStringList refs = {"clk", "bus", "word", "two_words", "clk_2", "x"};
    for (size_t t = 0; t < steps.size(); ++t) {
        // A step where nothing changed need not appear; the last value before it holds.
        auto it = dump.upperBound(2 * t);
        ASSERT_NE(it, dump.begin()) << t;
        --it;
        for (size_t s = 0; s < sigs.size(); ++s)
            EXPECT_EQ(it.value().value(refs[qsizetype(s)]), steps[t][s])
                << "time " << 2 * t << " " << refs[qsizetype(s)].toStdString();
    }
}

TEST(Vcd, AVectorTestGivesOneStepPerRowAndTwoPerPulse) {
    TCircuitKit k;
    MakeSRLatch(k);
    TVectorFile f;
    TVecError e;
    ASSERT_TRUE(f.Parse("S R Q Qn\n0 1 0 1\nC 0 1 0\n0 0 1 0\nreset\n0 1 0 1\n", *k.Doc, &e));
    k.Doc->Build();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWaveform wave(buffer, k.Doc->Circuit(), k.Doc->Simulation(), "SRLatch");
        TVectorTest(k.Doc->Circuit(), k.Doc->Simulation(), f).Run(1000, &wave);
        ASSERT_TRUE(wave.Flush());
    }
    const TDump dump = ThroughGtkWave(buffer.data());
    // Times: 0 row 1; 1 and 2 the pulse's low and high levels; 3 row 3; 4 the row after reset.
    struct Want {
        uint64_t t;
        uint32_t s, r, q, qn;
    } want[] = {
        {0, 0, 1, 0, 1}, {1, 0, 0, 0, 1}, {2, 1, 0, 1, 0}, {3, 0, 0, 1, 0}, {4, 0, 1, 0, 1}};
    for (const Want& w : want) {
        auto it = dump.upperBound(w.t);
        ASSERT_NE(it, dump.begin());
        --it;
        EXPECT_EQ(it.value().value("S"), w.s) << w.t;
        EXPECT_EQ(it.value().value("R"), w.r) << w.t;
        EXPECT_EQ(it.value().value("Q"), w.q) << w.t;
        EXPECT_EQ(it.value().value("Qn"), w.qn) << w.t;
    }
    EXPECT_EQ(dump.lastKey(), 4u);
}

TEST(Vcd, LinksWithNamesOfTheirOwnAreSignalsAndDefaultNamesAreNot) {
    EXPECT_FALSE(TWaveform::OwnName("Link1"));
    EXPECT_FALSE(TWaveform::OwnName("Link20"));
    EXPECT_TRUE(TWaveform::OwnName("Link"));
    EXPECT_TRUE(TWaveform::OwnName("Carry"));
    EXPECT_TRUE(TWaveform::OwnName("link3"));
    // A multiplier's partial sums are 64 rows per pass; its named trunk wires are signals, read
    // from the lanes as from a single run.
    TCircuitKit k;
    MakeMultiplier(k, 3);
    TVectorFile f;
    TVecError e;
    QByteArray text = "A[16] B[16] P[32]\n";
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            text += QByteArray::number(a) + ' ' + QByteArray::number(b) + ' ' +
                    QByteArray::number(a * b) + '\n';
    ASSERT_TRUE(f.Parse(text, *k.Doc, &e));
    k.Doc->Build();
    QBuffer lanes, rows;
    lanes.open(QIODevice::WriteOnly);
    rows.open(QIODevice::WriteOnly);
    {
        TWaveform wave(lanes, k.Doc->Circuit(), k.Doc->Simulation(), "mul");
        EXPECT_TRUE(
            TVectorTest(k.Doc->Circuit(), k.Doc->Simulation(), f).Run(1000, &wave).Parallel);
    }
    // The same rows one by one (a reset line first) give the same dump after the reset's row.
    TVectorFile seq;
    QByteArray seqText = text;
    seqText.insert(seqText.indexOf('\n') + 1, "reset\n");
    ASSERT_TRUE(seq.Parse(seqText, *k.Doc, &e));
    {
        TWaveform wave(rows, k.Doc->Circuit(), k.Doc->Simulation(), "mul");
        EXPECT_FALSE(
            TVectorTest(k.Doc->Circuit(), k.Doc->Simulation(), seq).Run(1000, &wave).Parallel);
    }
    EXPECT_EQ(lanes.data(), rows.data());
    EXPECT_TRUE(lanes.data().contains("$var wire 1 "));
    EXPECT_TRUE(lanes.data().contains(" T0 $end")) << "the generator names its trunks T0, T1...";
}

} // namespace
