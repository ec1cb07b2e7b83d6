// A clock on one 1-bit input of a simulation. A tick is one period: the input to 0 and run until
// stable, then to 1 and run until stable (the pulse a vector file's C gives).
#pragma once

#include "compiler/Settle.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class TSimulation;

struct TTicks {
    // Ticks done, both halves settled.
    uint64_t Done = 0;
    // False when a half of tick Done + 1 did not settle; the clock stopped there (Stopped says
    // how, and the simulation is as that half left it).
    bool Settled = true;
    TSettleResult Stopped;
};

// Ticks input marker `clock` of `sim` `ticks` times, each half settling in at most `maxRuns` runs;
// `eachRun` is called after every run.
TTicks Tick(TSimulation& sim, size_t clock, uint64_t ticks, int maxRuns,
            const std::function<void()>& eachRun = {});
