#include "compiler/ClockRunner.h"

#include "compiler/Clock.h"

#include <chrono>

using TSteady = std::chrono::steady_clock;

TClockRunner::TClockRunner(const TSimulation& sim, size_t clock, double hz, int maxRuns)
    : FSim(sim), FClock(clock), FHz(hz > 0 ? hz : 0), FMaxRuns(maxRuns),
      FThread([this] { Loop(); }) {}

TClockRunner::~TClockRunner() {
    Stop();
}

void TClockRunner::Stop() {
    {
        std::lock_guard<std::mutex> lock(FLock);
        FStop = true;
    }
    FWake.notify_all();
    if (FThread.joinable()) FThread.join();
}

void TClockRunner::SetInput(size_t marker, uint32_t value) {
    {
        std::lock_guard<std::mutex> lock(FLock);
        FInputs.emplace_back(marker, value);
    }
    FWake.notify_all();
}

bool TClockRunner::Latest(TSnapshot& out) const {
    std::lock_guard<std::mutex> lock(FLock);
    if (FShown.Serial == out.Serial) return false;
    out = FShown;
    return true;
}

bool TClockRunner::TakeInputs() {
    std::vector<std::pair<size_t, uint32_t>> inputs;
    {
        std::lock_guard<std::mutex> lock(FLock);
        inputs.swap(FInputs);
    }
    for (const auto& [marker, value] : inputs)
        FSim.SetInput(marker, value);
    return !inputs.empty();
}

void TClockRunner::Publish(bool settled, const TSettleResult& stopped) {
    std::lock_guard<std::mutex> lock(FLock);
    FShown.Sim = FSim; // assignment: the snapshot's buffers are reused
    FShown.Ticks = FTicks.load(std::memory_order_relaxed);
    ++FShown.Serial;
    FShown.Settled = settled;
    FShown.Stopped = stopped;
}

void TClockRunner::Loop() {
    using namespace std::chrono;
    const auto period = FHz > 0 ? duration_cast<TSteady::duration>(duration<double>(1.0 / FHz))
                                : TSteady::duration::zero();
    const auto publishEvery = milliseconds(PublishEveryMs);
    // A clock slower than the publications shows every tick; a faster one (a high rate or none)
    // shows a tick at most every PublishEveryMs, so that copying the state stays off its path.
    const bool everyTick = FHz > 0 && period >= publishEvery;
    auto lastPublish = TSteady::now() - publishEvery;
    auto next = TSteady::now() + period;
    bool settled = true;
    TSettleResult stopped;
    while (true) {
        if (TakeInputs()) {
            // New inputs act at once: the circuit settles with them before the clock goes on.
            TSettleResult r = FSim.Settle(FMaxRuns);
            if (!r.Settled) {
                settled = false;
                stopped = std::move(r);
                break;
            }
            // A slow clock's next tick may be far off: the new state shows now.
            if (everyTick) {
                Publish(true, {});
                lastPublish = TSteady::now();
            }
        }
        {
            std::unique_lock<std::mutex> lock(FLock);
            if (FHz > 0) FWake.wait_until(lock, next, [this] { return FStop || !FInputs.empty(); });
            if (FStop) break;
            if (!FInputs.empty()) continue;
        }
        const TTicks t = Tick(FSim, FClock, 1, FMaxRuns);
        FTicks.fetch_add(t.Done, std::memory_order_relaxed);
        if (!t.Settled) {
            settled = false;
            stopped = t.Stopped;
            break;
        }
        const auto now = TSteady::now();
        // The next tick one period after this one was due; a clock that fell behind does not rush
        // to catch up.
        if (FHz > 0) next = std::max(next + period, now);
        if (everyTick || now - lastPublish >= publishEvery) {
            Publish(true, {});
            lastPublish = now;
        }
    }
    Publish(settled, stopped);
    FRunning.store(false, std::memory_order_release);
}
