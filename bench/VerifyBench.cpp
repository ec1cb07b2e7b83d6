// Verification on a 10-bit array multiplier (about 520 gates, 20 input bits, 2^20 rows): the
// 64-rows-per-pass evaluation alone, the truth table written as `wirebook-cli table` writes it
// (and as it was written before, one formatted string per row), the table as a vector file, and
// `wirebook-cli test` of that vector file (reading it, running it, comparing every row). The
// figure to compare is ns_per_row.
#include "CircuitGen.h"
#include "compiler/TruthTable.h"
#include "verify/TableWriter.h"
#include "verify/VectorFile.h"
#include "verify/VectorTest.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

TCircuitKit& Multiplier() {
    static std::unique_ptr<TCircuitKit> kit = [] {
        auto k = std::make_unique<TCircuitKit>();
        MakeMultiplier(*k, 10);
        k->Doc->SetDocName(QStringLiteral("mul10"));
        k->Doc->Build();
        return k;
    }();
    return *kit;
}

void Counters(benchmark::State& state, uint64_t rows) {
    state.counters["ns_per_row"] = benchmark::Counter(
        double(rows) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["gates"] = double(Multiplier().Doc->ComponentList().size());
}

// One pass of the code over 64 rows, nothing else: the machine's limit for a row.
void BM_MulPass(benchmark::State& state) {
    TCircuitDoc& doc = *Multiplier().Doc;
    const TExecCode& exec = doc.ExecCode();
    std::vector<uint64_t> lanes(exec.MemLen(), 0);
    uint64_t rows = 0, seed = 0x9E3779B97F4A7C15ull;
    for (auto _ : state) {
        for (int32_t c = 0; c < doc.InputCount(); ++c)
            lanes[size_t(c)] = seed = seed * 6364136223846793005ull + 1;
        exec.Run64(lanes.data());
        benchmark::DoNotOptimize(lanes.data());
        rows += 64;
    }
    Counters(state, rows);
}
BENCHMARK(BM_MulPass);

// The truth table's evaluation without the text: 64 rows per pass, each row's input and output
// values handed out (and summed).
void BM_MulEvaluate(benchmark::State& state) {
    TCircuitDoc& doc = *Multiplier().Doc;
    TTruthTable table(doc.Circuit(), doc.Simulation());
    uint64_t rows = 0, sum = 0;
    for (auto _ : state)
        table.RunBatches([&](const TTruthTable::TRowBatch& b) {
            rows += uint64_t(b.Count);
            for (int k = 0; k < b.Count; ++k)
                sum += b.In[size_t(k) * b.Inputs] + b.Out[size_t(k) * b.Outputs];
        });
    benchmark::DoNotOptimize(sum);
    if (!table.RanParallel()) state.SkipWithError("not 64 rows per pass");
    Counters(state, rows);
}
BENCHMARK(BM_MulEvaluate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The table as the tool writes it, to the null device; argument 1: as a vector file.
void BM_MulTable(benchmark::State& state) {
    TCircuitDoc& doc = *Multiplier().Doc;
    TTruthTable table(doc.Circuit(), doc.Simulation());
    std::FILE* out = std::fopen("/dev/null", "w");
    uint64_t rows = 0;
    for (auto _ : state) {
        TTableWriter writer(out, state.range(0) != 0);
        QString error;
        writer.Header(doc, QStringLiteral("mul10.wbk"), &error);
        table.RunBatches([&](const TTruthTable::TRowBatch& b) {
            rows += uint64_t(b.Count);
            writer.Rows(b);
        });
        writer.Flush();
    }
    std::fclose(out);
    state.SetLabel(state.range(0) ? "vector file" : "table");
    Counters(state, rows);
}
BENCHMARK(BM_MulTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The table as it was written before: a formatted string per row, one write per line.
void BM_MulTableStringPerRow(benchmark::State& state) {
    TCircuitDoc& doc = *Multiplier().Doc;
    TTruthTable table(doc.Circuit(), doc.Simulation());
    std::FILE* out = std::fopen("/dev/null", "w");
    uint64_t rows = 0;
    for (auto _ : state)
        table.Run([&](const std::vector<uint32_t>& ins, const std::vector<uint32_t>& outs) {
            ++rows;
            const QByteArray b = TTruthTable::FormatRow(ins, outs).toUtf8();
            std::fwrite(b.constData(), 1, size_t(b.size()), out);
            std::fputc('\n', out);
        });
    std::fclose(out);
    Counters(state, rows);
}
BENCHMARK(BM_MulTableStringPerRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// `test` of the table's own vector file: reading it against the circuit, then running it.
// Argument 0: reading and running; 1: running alone (the file read once, outside the timing).
void BM_MulTest(benchmark::State& state) {
    TCircuitDoc& doc = *Multiplier().Doc;
    static const QByteArray text = [&doc] {
        char* buf = nullptr;
        size_t len = 0;
        std::FILE* mem = open_memstream(&buf, &len);
        {
            TTableWriter writer(mem, true);
            QString error;
            writer.Header(doc, QStringLiteral("mul10.wbk"), &error);
            TTruthTable(doc.Circuit(), doc.Simulation())
                .RunBatches([&](const TTruthTable::TRowBatch& b) { writer.Rows(b); });
        }
        std::fclose(mem);
        QByteArray t(buf, qsizetype(len));
        std::free(buf);
        return t;
    }();
    const bool runOnly = state.range(0) != 0;
    TVectorFile file;
    TVecError error;
    if (runOnly && !file.Parse(text, doc, &error)) state.SkipWithError("unreadable vectors");
    uint64_t rows = 0;
    size_t failed = 0;
    for (auto _ : state) {
        if (!runOnly && !file.Parse(text, doc, &error)) state.SkipWithError("unreadable vectors");
        const TVecReport r =
            TVectorTest(doc.Circuit(), doc.Simulation(), file).Run(TSettleResult::DefaultMaxRuns);
        rows += r.Passed + r.Failed;
        failed += r.Failed;
        if (!r.Parallel) state.SkipWithError("not 64 rows per pass");
    }
    if (failed) state.SkipWithError("rows failed");
    state.SetLabel(runOnly ? "run and compare" : "read, run and compare");
    state.counters["file_MB"] = double(text.size()) / 1e6;
    Counters(state, rows);
}
BENCHMARK(BM_MulTest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
