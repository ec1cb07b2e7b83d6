// The design checks on many input pins sharing one wire: every pin's finding comes from one walk
// of the net, so the time grows with the wiring, not with its square.
#include "CircuitGen.h"

#include <benchmark/benchmark.h>

namespace {

// Argument: the number of inputs on the wire.
void BM_AnalizeInputsOnOneWire(benchmark::State& state) {
    TCircuitKit kit;
    MakeInputsOnOneWire(kit, int(state.range(0)));
    kit.Doc->Build();
    for (auto _ : state)
        benchmark::DoNotOptimize(kit.Doc->Analize());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AnalizeInputsOnOneWire)
    ->RangeMultiplier(4)
    ->Range(2500, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
