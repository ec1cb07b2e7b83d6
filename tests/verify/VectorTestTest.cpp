// Running vector files: rows in order with their state, clock pulses, resets, the failing rows
// with what they got, and 64 rows per pass giving exactly what row-by-row runs give.
#include "verify/VectorTest.h"
#include "support/CircuitGen.h"
#include "support/TestUtil.h"
#include "verify/VectorFile.h"
#include "verify/Waveform.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <random>

namespace {

TVecReport RunText(TCircuitDoc& doc, const QByteArray& text, TVectorFile& file,
                   int maxRuns = 1000) {
    TVecError e;
    EXPECT_TRUE(file.Parse(text, doc, &e)) << e.Text().toStdString();
    doc.Build();
    TVectorTest test(doc.Circuit(), doc.Simulation(), file);
    const TVecReport report = test.Run(maxRuns);
    doc.ShowSimulation(test.Simulation());
    return report;
}

QStringList FailureLines(const TVectorFile& file, const TVecReport& r, const TCircuitDoc& doc) {
    QStringList lines;
    for (const TVecFailure& f : r.Failures)
        lines << TVectorTest::FailureLine(file, f, doc.Circuit());
    return lines;
}

TEST(VectorTest, StateCarriesFromRowToRowAndResetForgetsIt) {
    TCircuitKit k;
    MakeSRLatch(k);
    TVectorFile f;
    const TVecReport r = RunText(*k.Doc,
                                 "S R Q Qn\n"
                                 "1 0 1 0\n" // set
                                 "0 0 1 0\n" // holds 1
                                 "0 1 0 1\n" // reset
                                 "0 0 0 1\n" // holds 0
                                 "C 0 1 0\n" // a pulse on S sets it
                                 "0 0 1 0\n"
                                 "reset\n"
                                 "0 1 0 1\n"
                                 "0 0 1 0\n", // wrong: it holds 0
                                 f);
    EXPECT_FALSE(r.Parallel);
    EXPECT_EQ(r.Passed, 7u);
    EXPECT_EQ(r.Failed, 1u);
    EXPECT_EQ(FailureLines(f, r, *k.Doc),
              QStringList{"line 10: Q = 0, expected 1; Qn = 1, expected 0"});
}

TEST(VectorTest, AClockPulseLeavesItsInputHighAndComparesAfterIt) {
    // The pulse's two levels in time are checked with the waveform (VcdTest).
    TCircuitKit k;
    MakeSRLatch(k);
    TVectorFile f;
    const TVecReport r = RunText(*k.Doc, "S R Q\n0 1 0\nC 0 1\n", f);
    EXPECT_EQ(r.Failed, 0u);
    // The input marker stays at 1 after the pulse.
    EXPECT_TRUE(k.Doc->InputList()[0]->Value());
}

TEST(VectorTest, ARowThatNeverRestsFailsWithTheOutputsThatKeptChanging) {
    TCircuitKit k;
    MakeRing(k);
    TVectorFile f;
    const TVecReport r = RunText(*k.Doc, "A O\n0 1\n1 x\n0 1\n", f, 20);
    EXPECT_EQ(r.Passed, 2u);
    ASSERT_EQ(r.Failed, 1u);
    EXPECT_FALSE(r.Failures[0].Settled);
    EXPECT_EQ(FailureLines(f, r, *k.Doc),
              QStringList{"line 3: did not settle after 20 runs (O kept changing)"});
}

TEST(VectorTest, FailuresShowTheValuesInTheBaseOfTheFile) {
    TCircuitKit k;
    MakeMultiplier(k, 4);
    TVectorFile f;
    const TVecReport r = RunText(*k.Doc,
                                 "A[16] B P[32]\n"
                                 "3 5 15\n"
                                 "3 5 16\n"
                                 "0xF 0xF 0xE1\n"
                                 "0xF 0xF 0xE2\n"
                                 "0b11 0b11 0b1001\n"
                                 "0b11 0b11 0b10x1_1\n"
                                 "0b11 0b11 0b1xx1\n"
                                 "7 7 -1\n"
                                 "7 7 x\n",
                                 f);
    EXPECT_TRUE(r.Parallel);
    EXPECT_EQ(r.Passed, 5u);
    EXPECT_EQ(
        FailureLines(f, r, *k.Doc),
        (QStringList{"line 3: P = 15, expected 16", "line 5: P = 0xE1, expected 0xE2",
                     "line 7: P = 0b01001, expected 0b10x11", "line 9: P = 49, expected -1"}));
}

// The reference: every row as one Run press on the document (row by row, byte cells), against
// the vector test's 64 rows per pass over bit lanes; mutated rows must fail, and only they.
TEST(VectorTest, SixtyFourRowsPerPassAgreeWithOneRunPerRow) {
    for (unsigned seed : {1u, 2u, 3u}) {
        TCircuitKit k;
        MakeLayered(k, 120, 10, 40, seed);
        TCircuitDoc& doc = *k.Doc;
        doc.Build();
        std::mt19937 rng(seed);
        QByteArray text;
        QStringList header;
        for (const auto& m : doc.InputList())
            header << m->Name();
        for (const auto& m : doc.OutputList())
            header << m->Name();
        text += header.join(' ').toUtf8() + '\n';
        const int rows = 200; // more than three passes, the last one partly filled
        std::vector<int> wrong;
        for (int row = 0; row < rows; ++row) {
            QStringList cells;
            for (const auto& m : doc.InputList()) {
                m->SetValue(rng() & 1u);
                cells << QString::number(m->Value());
            }
            doc.Rerun(1);
            const bool mutate = rng() % 7 == 0;
            const size_t victim = rng() % doc.OutputList().size();
            for (size_t o = 0; o < doc.OutputList().size(); ++o) {
                const bool v = doc.OutputValue(*doc.OutputList()[o]);
                cells << QString::number(mutate && o == victim ? !v : v);
            }
            if (mutate) wrong.push_back(row + 2);
            text += cells.join(' ').toUtf8() + '\n';
        }
        for (const bool sequential : {false, true}) {
            // A reset line first makes the same rows run one by one.
            QByteArray t = text;
            if (sequential) t.insert(t.indexOf('\n') + 1, "reset\n");
            TVectorFile f;
            const TVecReport r = RunText(doc, t, f);
            EXPECT_EQ(r.Parallel, !sequential);
            std::vector<int> failed;
            for (const TVecFailure& fl : r.Failures)
                failed.push_back(f.Rows()[fl.Row].Line - (sequential ? 1 : 0));
            EXPECT_EQ(failed, wrong)
                << "seed " << seed << (sequential ? " row by row" : " 64 per pass");
            EXPECT_EQ(r.Passed + r.Failed, size_t(rows));
        }
    }
}

TEST(VectorTest, TheDocumentIsLeftAsAfterTheChosenRow) {
    TCircuitKit k;
    MakeSRLatch(k);
    TVectorFile f;
    TVecError e;
    ASSERT_TRUE(f.Parse("S R Q\n1 0 1\n0 0 1\n0 1 0\n0 0 0\n", *k.Doc, &e));
    k.Doc->Build();
    // The rows run aside: the document is not touched until it is asked to show them.
    k.Doc->InputList()[0]->SetValue(true);
    const TMemory before = k.Doc->Memory();
    TVectorTest row1(k.Doc->Circuit(), k.Doc->Simulation(), f);
    const TVecReport r = row1.Run(1000, nullptr, 1);
    EXPECT_EQ(r.Passed, 2u);
    EXPECT_TRUE(k.Doc->InputList()[0]->Value());
    EXPECT_FALSE(k.Doc->OutputValue(*k.Doc->OutputList()[0]));
    EXPECT_EQ(k.Doc->Memory(), before);
    // Row 1 (S=R=0 after a set) shows Q = 1 although the same inputs end the file with Q = 0.
    k.Doc->ShowSimulation(row1.Simulation());
    EXPECT_TRUE(k.Doc->OutputValue(*k.Doc->OutputList()[0]));
    EXPECT_FALSE(k.Doc->InputList()[0]->Value());
    TVectorTest all(k.Doc->Circuit(), k.Doc->Simulation(), f);
    all.Run(1000);
    k.Doc->ShowSimulation(all.Simulation());
    EXPECT_FALSE(k.Doc->OutputValue(*k.Doc->OutputList()[0]));
}

TEST(VectorTest, InputsTheFileDoesNotNameKeepTheirValues) {
    TCircuitKit k;
    MakeMultiplier(k, 4);
    k.Doc->InputList()[1]->SetIntVal(3); // B is not a column
    TVectorFile f;
    const TVecReport r = RunText(*k.Doc, "A[16] P[32]\n5 15\n7 21\n", f);
    EXPECT_EQ(r.Failed, 0u);
    EXPECT_EQ(r.Passed, 2u);
}

// The rows run a window at a time (as the command-line tool runs them) against the whole file
// run at once: the same passes and failures, the same waveform, the document left the same.
TEST(VectorTest, WindowsOfRowsRunAsTheWholeFileRuns) {
    struct TRun {
        size_t Passed = 0, Failed = 0;
        QStringList Lines;
        QByteArray Vcd;
        std::vector<uint32_t> Outputs;
    };
    auto outputs = [](const TCircuitDoc& doc) {
        std::vector<uint32_t> v;
        for (const auto& m : doc.OutputList())
            v.push_back(doc.OutputWord(*m));
        return v;
    };
    // window 0: the whole file with Run.
    auto run = [&](TCircuitDoc& doc, const QByteArray& text, size_t window) {
        TRun r;
        QBuffer vcd(&r.Vcd);
        vcd.open(QIODevice::WriteOnly);
        TWaveform wave(vcd, doc.Circuit(), doc.Simulation(), QStringLiteral("c"));
        TVectorFile f;
        TVecError e;
        if (window == 0) {
            EXPECT_TRUE(f.Parse(text, doc, &e));
            TVectorTest test(doc.Circuit(), doc.Simulation(), f);
            const TVecReport rep = test.Run(50, &wave);
            r.Passed = rep.Passed;
            r.Failed = rep.Failed;
            r.Lines = FailureLines(f, rep, doc);
            doc.ShowSimulation(test.Simulation());
        } else {
            EXPECT_TRUE(f.Check(text, doc, &e));
            TVectorTest test(doc.Circuit(), doc.Simulation(), f);
            f.Windows(text, doc, window, [&] {
                const TVecReport rep = test.RunWindow(50, &wave);
                r.Passed += rep.Passed;
                r.Failed += rep.Failed;
                r.Lines += FailureLines(f, rep, doc);
            });
            doc.ShowSimulation(test.Simulation());
        }
        wave.Flush();
        r.Outputs = outputs(doc);
        return r;
    };

    TCircuitKit latch;
    MakeSRLatch(latch);
    QByteArray seq = "S R Q Qn\n";
    for (int i = 0; i < 40; ++i)
        seq += QByteArrayList{"1 0 1 0\n", "0 0 0 1\n" /* wrong: it holds 1 */,
                              "0 1 0 1\n", "C 0 1 0\n",
                              "reset\n",   "0 0 1 0\n"}[i % 6];
    TCircuitKit mul;
    MakeMultiplier(mul, 4);
    QByteArray par = "A[16] B P[32]\n";
    for (int i = 0; i < 300; ++i)
        par += QByteArray::number(i % 16) + ' ' + QByteArray::number(i / 16 % 16) + ' ' +
               QByteArray::number(i % 16 * (i / 16 % 16) + (i % 11 == 0)) + '\n';
    for (auto [doc, text] : {std::pair{latch.Doc.get(), seq}, std::pair{mul.Doc.get(), par}}) {
        doc->Build();
        const TRun whole = run(*doc, text, 0);
        ASSERT_GT(whole.Failed, 0u);
        ASSERT_GT(whole.Passed, 0u);
        for (const size_t window : {size_t(1), size_t(7), size_t(64), size_t(1000)}) {
            const TRun w = run(*doc, text, window);
            EXPECT_EQ(w.Passed, whole.Passed) << window;
            EXPECT_EQ(w.Failed, whole.Failed) << window;
            EXPECT_EQ(w.Lines, whole.Lines) << window;
            EXPECT_EQ(w.Vcd, whole.Vcd) << window;
            EXPECT_EQ(w.Outputs, whole.Outputs) << window;
        }
    }
}

} // namespace
