// A clock that ticks a copy of a simulation on a thread of its own, at a rate or as fast as it
// can, while whoever started it looks at the state now and then. The copy is the runner's alone;
// what others see is a snapshot it publishes under a lock after a tick (at most every
// PublishEveryMs while ticking fast, after every tick when slower, and when it stops), so the
// ticking never waits for a reader and a reader never sees half a tick.
#pragma once

#include "compiler/Settle.h"
#include "compiler/Simulation.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class TClockRunner {
public:
    static constexpr int PublishEveryMs = 10;

    // Starts ticking input marker `clock` of a copy of `sim` (its program, memory and inputs)
    // `hz` times a second (0: as fast as possible), each half of a tick settling in at most
    // `maxRuns` runs (see Tick).
    TClockRunner(const TSimulation& sim, size_t clock, double hz,
                 int maxRuns = TSettleResult::DefaultMaxRuns);
    // Stops the clock.
    ~TClockRunner();
    TClockRunner(const TClockRunner&) = delete;
    TClockRunner& operator=(const TClockRunner&) = delete;

    // Stops after the tick under way and returns once the thread has ended; the last state is
    // published by then. Stopping a stopped clock does nothing.
    void Stop();
    // False once the clock stopped: by Stop, or by a half tick that did not settle.
    bool Running() const { return FRunning.load(std::memory_order_acquire); }
    // Ticks done so far (both halves settled).
    uint64_t Ticks() const { return FTicks.load(std::memory_order_relaxed); }

    // A new value of input marker `marker`: it goes in before the next tick, and between slow
    // ticks at once (the simulation settles with it and the state is published).
    void SetInput(size_t marker, uint32_t value);

    // The state last published: the simulation as a whole tick left it (or as a tick that did not
    // settle left it), the ticks done then, and whether the clock stopped for want of settling.
    struct TSnapshot {
        TSimulation Sim;
        uint64_t Ticks = 0;
        uint64_t Serial = 0; // counts the publications; 0 before the first
        bool Settled = true;
        TSettleResult Stopped; // when not Settled: how the half tick ended
    };
    // Copies the snapshot into `out` when it is newer than `out.Serial`; true when it did.
    bool Latest(TSnapshot& out) const;

private:
    void Loop();
    void Publish(bool settled, const TSettleResult& stopped);
    // Applies the input values that came in; true when there were any.
    bool TakeInputs();

    TSimulation FSim; // the thread's own
    size_t FClock;
    double FHz;
    int FMaxRuns;

    std::atomic<bool> FRunning{true};
    std::atomic<uint64_t> FTicks{0};

    mutable std::mutex FLock; // guards what follows
    std::condition_variable FWake;
    bool FStop = false;
    std::vector<std::pair<size_t, uint32_t>> FInputs;
    TSnapshot FShown;

    std::thread FThread; // last: starts when everything else is ready
};
