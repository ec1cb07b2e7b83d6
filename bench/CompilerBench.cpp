// Compiler and simulator on generated circuits: Build (trace, order, link) on a deep chain and on
// a wide layered circuit of 10^4 to 10^6 gates, one run of the linked code, and truth tables
// evaluated 64 rows per pass or row by row, with and without printing the rows.
#include "CircuitGen.h"
#include "compiler/TruthTable.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

enum TShape { shChain = 0, shLayered = 1 };

// One generated circuit at a time: the largest ones take a few gigabytes, so a new request
// replaces the circuit held before. Benchmarks over the same circuit are registered together.
// The first Build of a circuit is timed on its own (process CPU time, milliseconds): it meets the
// freshly made circuit and allocates the code and memory for the first time.
struct THeld {
    std::unique_ptr<TCircuitKit> Kit;
    TShape Shape = shChain;
    int Gates = -1, Width = -1;
    double FirstBuildMs = 0;
};

double CpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

THeld& Held(TShape shape, int gates, int width = 1000) {
    static THeld held;
    if (!held.Kit || held.Shape != shape || held.Gates != gates || held.Width != width) {
        held.Kit.reset();
        held.Kit = std::make_unique<TCircuitKit>();
        if (shape == shChain)
            MakeChain(*held.Kit, gates);
        else
            MakeLayered(*held.Kit, gates, 16, width);
        held.Shape = shape;
        held.Gates = gates;
        held.Width = width;
        const double start = CpuMs();
        held.Kit->Doc->Build();
        held.FirstBuildMs = CpuMs() - start;
    }
    return held;
}

TCircuitKit& Circuit(TShape shape, int gates, int width = 1000) {
    return *Held(shape, gates, width).Kit;
}

size_t NodeCount(const TCircuitDoc& doc) {
    size_t n = 0;
    for (const auto& link : doc.LinkList())
        n += link->Nodes.size();
    return n;
}

// ---- Build ------------------------------------------------------------------------------------

// Arguments: shape, gates. Every timed Build is a rebuild of the unchanged circuit, as a second
// Run press is. Reports the time per gate so that the sizes compare directly.
void BM_Build(benchmark::State& state) {
    const auto shape = TShape(state.range(0));
    const int gates = int(state.range(1));
    THeld& held = Held(shape, gates);
    TCircuitDoc& doc = *held.Kit->Doc;
    for (auto _ : state)
        doc.Build();
    state.counters["first_build_ms"] = held.FirstBuildMs;
    state.SetLabel(shape == shChain ? "chain" : "layered");
    state.counters["gates"] = double(doc.ComponentList().size());
    state.counters["nodes"] = double(NodeCount(doc));
    state.counters["instructions"] = double(doc.ExecCode().Size());
    state.counters["ns_per_gate"] =
        benchmark::Counter(double(gates) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_Build)
    ->ArgsProduct({{shChain, shLayered}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// ---- one run ----------------------------------------------------------------------------------

void InstructionRate(benchmark::State& state, const TCircuitDoc& doc) {
    state.counters["instructions"] = double(doc.ExecCode().Size());
    state.counters["cells"] = double(doc.Memory().size());
    state.counters["instr_per_s"] = benchmark::Counter(
        double(doc.ExecCode().Size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The run loop alone over a copy of the linked memory of the 10^6-gate layered circuit.
void BM_RunLoop(benchmark::State& state) {
    TCircuitDoc& doc = *Circuit(shLayered, 1000000).Doc;
    doc.Compile();
    TMemory memory = doc.Memory();
    for (auto _ : state) {
        doc.ExecCode().Run(memory.data());
        benchmark::ClobberMemory();
    }
    InstructionRate(state, doc);
}
BENCHMARK(BM_RunLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a further Run press costs on the unchanged circuit: inputs into their cells, one pass,
// outputs back, without colouring the wires.
void BM_Rerun(benchmark::State& state) {
    TCircuitDoc& doc = *Circuit(shLayered, 1000000).Doc;
    doc.Compile();
    for (auto _ : state)
        doc.Rerun(1, false);
    InstructionRate(state, doc);
}
BENCHMARK(BM_Rerun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole Run command: build, run, outputs, wire colours.
void BM_Compile(benchmark::State& state) {
    TCircuitDoc& doc = *Circuit(shLayered, 1000000).Doc;
    for (auto _ : state)
        doc.Compile();
    state.counters["gates"] = double(doc.ComponentList().size());
}
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- truth tables -----------------------------------------------------------------------------

// Arguments: width of the widest layer (1000: 504 outputs; 16: 8 outputs, 62 layers deep), 64 rows
// per pass or row by row, rows printed or not. Printing formats each row as the command-line tool
// does and writes it to the null device.
void BM_TruthTable(benchmark::State& state) {
    const int width = int(state.range(0));
    const bool parallel = state.range(1) != 0;
    const bool print = state.range(2) != 0;
    TCircuitDoc& doc = *Circuit(shLayered, 1000, width).Doc;
    doc.Compile();
    TTruthTable table(doc.Circuit(), doc.Simulation());
    std::FILE* out = print ? std::fopen("/dev/null", "w") : nullptr;
    uint64_t sum = 0, rows = 0;
    for (auto _ : state) {
        table.Run(
            [&](const std::vector<uint32_t>& ins, const std::vector<uint32_t>& outs) {
                ++rows;
                if (out) {
                    const QByteArray b = TTruthTable::FormatRow(ins, outs).toUtf8();
                    std::fwrite(b.constData(), 1, size_t(b.size()), out);
                    std::fputc('\n', out);
                } else {
                    for (uint32_t v : outs)
                        sum += v;
                }
            },
            parallel);
    }
    benchmark::DoNotOptimize(sum);
    if (out) std::fclose(out);
    if (table.RanParallel() != parallel) state.SkipWithError("the table did not run as asked");
    state.SetLabel(std::string(parallel ? "64 rows/pass" : "row by row") +
                   (print ? ", printed" : ""));
    state.counters["inputs"] = double(table.InputBits());
    state.counters["outputs"] = double(doc.OutputList().size());
    state.counters["instructions"] = double(doc.ExecCode().Size());
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TruthTable)->ArgsProduct({{1000, 16}, {1, 0}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
