/*
 * Pulses one input low then high per tick, settling the simulation after each level.
 */
#include "compiler/Clock.h"

#include "compiler/Simulation.h"

TTicks Tick(TSimulation& sim, size_t clock, uint64_t ticks, int maxRuns,
            const std::function<void()>& eachRun) {
    TTicks t;
    for (; t.Done < ticks; ++t.Done)
        for (uint32_t level : {0u, 1u}) {
            sim.SetInput(clock, level);
            TSettleResult r = sim.Settle(maxRuns, eachRun);
            if (!r.Settled) {
                t.Settled = false;
                t.Stopped = std::move(r);
                // Leaves before ++t.Done, so failing in the third tick reports Done 2.
                return t;
            }
        }
    return t;
}
