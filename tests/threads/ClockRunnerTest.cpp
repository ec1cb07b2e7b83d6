// The clock on its own thread: what it publishes is, tick for tick, what ticking a copy of the
// simulation on this thread gives; inputs sent while it ticks act at once; a slow clock stops at
// once; a tick that does not settle stops it and says how. Built under ThreadSanitizer as well.
#include "compiler/ClockRunner.h"
#include "compiler/Clock.h"
#include "compiler/Program.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A program of hand-written instructions: `inputs` and `outputs` one cell each.
std::shared_ptr<const TProgram> ProgramOf(const TCodeList& code, size_t memLen,
                                          std::vector<int32_t> inputs,
                                          std::vector<int32_t> outputs) {
    TExecCode exec;
    exec.Build(code, memLen);
    std::vector<TProgram::TPinCells> in, out;
    for (int32_t c : inputs)
        in.push_back({c});
    for (int32_t c : outputs)
        out.push_back({c});
    return std::make_shared<TProgram>(std::move(exec), memLen, 0, std::move(in), std::move(out));
}

TCodeRec Op(uint32_t op, uint32_t a, uint32_t b, uint32_t r) {
    TCodeRec c;
    c.Op = op;
    c.I1 = a;
    c.I2 = b;
    c.R = r;
    return c;
}

// A toggle: a master-slave D flip-flop of Nand latches whose D is its own Q inverted, clocked by
// input 0 (cell 1); input 1 (cell 20) is copied to output 1. Output 0 is Q.
std::shared_ptr<const TProgram> Toggle() {
    enum : uint32_t {
        clk = 1,
        en = 2,
        nq = 3,
        a1 = 4,
        s1 = 5,
        a2 = 6,
        r1 = 7,
        t1 = 8,
        m = 9,
        t2 = 10,
        mn = 11,
        a3 = 12,
        s2 = 13,
        a4 = 14,
        r2 = 15,
        t3 = 16,
        q = 17,
        t4 = 18,
        qn = 19,
        pass = 20,
        passOut = 21
    };
    auto nand = [](TCodeList& code, uint32_t a, uint32_t b, uint32_t tmp, uint32_t r) {
        code.push_back(Op(opAnd, a, b, tmp));
        code.push_back(Op(opNot, tmp, tmp, r));
    };
    TCodeList code;
    code.push_back(Op(opNot, clk, clk, en));
    code.push_back(Op(opNot, q, q, nq));
    nand(code, nq, en, a1, s1);
    nand(code, q, en, a2, r1);
    nand(code, s1, mn, t1, m);
    nand(code, r1, m, t2, mn);
    nand(code, m, clk, a3, s2);
    nand(code, mn, clk, a4, r2);
    nand(code, s2, qn, t3, q);
    nand(code, r2, q, t4, qn);
    code.push_back(Op(opCopy, pass, pass, passOut));
    return ProgramOf(code, 22, {clk, pass}, {q, passOut});
}

TEST(ClockRunner, PublishesWhatTickingOnThisThreadGives) {
    TSimulation start(Toggle());
    ASSERT_TRUE(start.Settle(100).Settled);
    // The reference: the same simulation ticked here; it toggles Q at every tick.
    TSimulation reference = start;
    uint64_t referenceTicks = 0;
    auto advanceTo = [&](uint64_t ticks) {
        ASSERT_TRUE(Tick(reference, 0, ticks - referenceTicks, 100).Settled);
        referenceTicks = ticks;
    };
    advanceTo(1);
    const uint32_t q1 = reference.Output(0);
    advanceTo(2);
    ASSERT_NE(reference.Output(0), q1) << "the fixture toggles";
    reference = start;
    referenceTicks = 0;

    TClockRunner runner(start, 0, 0, 100);
    TClockRunner::TSnapshot seen;
    int snapshots = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((snapshots < 5 || runner.Ticks() < 2000) && std::chrono::steady_clock::now() < until) {
        if (runner.Latest(seen)) {
            ++snapshots;
            ASSERT_TRUE(seen.Settled);
            ASSERT_GE(seen.Ticks, referenceTicks) << "ticks only go on";
            advanceTo(seen.Ticks);
            ASSERT_EQ(seen.Sim.Memory(), reference.Memory()) << "after " << seen.Ticks;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_GE(snapshots, 5);
    runner.Stop();
    EXPECT_FALSE(runner.Running());
    ASSERT_TRUE(runner.Latest(seen)) << "stopping publishes the last state";
    EXPECT_EQ(seen.Ticks, runner.Ticks());
    advanceTo(seen.Ticks);
    EXPECT_EQ(seen.Sim.Memory(), reference.Memory());
    EXPECT_FALSE(runner.Latest(seen)) << "nothing newer after the stop";
    runner.Stop(); // again: nothing
}

TEST(ClockRunner, ASlowClockTakesInputsAtOnceAndStopsAtOnce) {
    TSimulation start(Toggle());
    // Half a tick a second: the first tick is due in two seconds.
    TClockRunner runner(start, 0, 0.5, 100);
    runner.SetInput(1, 1);
    TClockRunner::TSnapshot seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(runner.Latest(seen) && seen.Sim.Output(1) == 1) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(seen.Sim.Output(1), 1u) << "the input went through before any tick";
    EXPECT_EQ(seen.Ticks, 0u);
    const auto before = std::chrono::steady_clock::now();
    runner.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500))
        << "Stop does not wait for the next tick";
    EXPECT_EQ(runner.Ticks(), 0u);
}

TEST(ClockRunner, ATickThatDoesNotSettleStopsTheClock) {
    // x := Nand(clk, x): stable while the clock is low, oscillating while it is high.
    TCodeList code = {Op(opAnd, 1, 2, 3), Op(opNot, 3, 3, 2)};
    TSimulation start(ProgramOf(code, 4, {1}, {2}));
    TClockRunner runner(start, 0, 0, 50);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (runner.Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(runner.Running());
    TClockRunner::TSnapshot seen;
    ASSERT_TRUE(runner.Latest(seen));
    EXPECT_FALSE(seen.Settled);
    EXPECT_EQ(seen.Ticks, 0u);
    EXPECT_EQ(seen.Stopped.Runs, 50);
    EXPECT_FALSE(seen.Stopped.Settled);
    EXPECT_EQ(seen.Sim.Input(0), 1u) << "it stopped in the high half";
}
} // namespace
