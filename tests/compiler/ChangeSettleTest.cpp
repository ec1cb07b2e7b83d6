// Settling by change passes (only the instructions a change concerns run, or a whole pass whose
// changes are found by comparison) and by block passes (only the blocks of code a change
// concerns) against the whole-pass settle written here from its definition: pass after pass until
// a pass leaves the memory as it found it. Random programs with feedback: some with one writer
// per cell, as linked circuits have, some with several writers of one cell, instructions that
// read their own cell and inputs written by the code as well; and random clocked circuits of
// master-slave flip-flops ticked edge by edge. The memory after every run must be the same, run
// for run, across input changes, whole passes, copies and cleared memories.
#include "compiler/Program.h"
#include "compiler/Simulation.h"

#include <gtest/gtest.h>
#include <random>

namespace {
struct TRandomProgram {
    std::shared_ptr<const TProgram> Program;
    size_t Inputs = 0;
};

// `cells` cells: 0 the constant 0, 1 .. inputs the input cells, the rest written by the code.
// With `singleWriters` every instruction writes a cell of its own (as linked circuits do), and
// there are as many instructions as such cells.
TRandomProgram MakeProgram(std::mt19937& rng, size_t cells, size_t inputs, size_t ops,
                           bool singleWriters) {
    const uint32_t kinds[] = {opAnd, opOr, opNot, opCopy};
    auto any = [&](size_t from, size_t to) {
        return uint32_t(std::uniform_int_distribution<size_t>(from, to)(rng));
    };
    TCodeList code;
    for (size_t k = 0; k < ops; ++k) {
        TCodeRec c;
        c.Op = kinds[any(0, 3)];
        c.I1 = any(0, cells - 1);
        c.I2 = any(0, cells - 1);
        // Mostly the code's own cells; now and then an input cell (written by the inputs too).
        c.R = singleWriters     ? uint32_t(inputs + 1 + k)
              : any(0, 19) == 0 ? any(1, inputs)
                                : any(inputs + 1, cells - 1);
        code.push_back(c);
    }
    TExecCode exec;
    exec.Build(code, cells);
    std::vector<TProgram::TPinCells> in, out;
    for (size_t i = 0; i < inputs; ++i)
        in.push_back({int32_t(1 + i)});
    for (size_t o = inputs + 1; o < cells && out.size() < 4; o += 3)
        out.push_back({int32_t(o)});
    return {std::make_shared<const TProgram>(std::move(exec), cells, 0, in, out), inputs};
}

// The reference: whole passes (Run) until one changes no cell; the memory after each pass.
std::vector<TMemory> WholePassSettle(TSimulation& sim, int maxRuns, bool* settled) {
    std::vector<TMemory> runs;
    *settled = false;
    for (int r = 0; r < maxRuns; ++r) {
        const TMemory before = sim.Memory();
        sim.Run(1);
        runs.push_back(sim.Memory());
        if (sim.Memory() == before) {
            *settled = true;
            break;
        }
    }
    return runs;
}

TEST(ChangeSettle, EveryRunLeavesTheMemoryAWholePassLeaves) {
    std::mt19937 rng(20261218);
    int withFeedback = 0, settledRounds = 0, oscillatingRounds = 0;
    for (int round = 0; round < 300; ++round) {
        const size_t cells = 8 + rng() % 120;
        const size_t inputs = 1 + rng() % 6;
        const bool single = round % 2 == 0;
        const TRandomProgram p = MakeProgram(
            rng, cells, inputs, single ? cells - inputs - 1 : 4 + rng() % (2 * cells), single);
        if (!p.Program->ReadsBeforeWrite()) continue;
        ++withFeedback;
        // Change passes alone, block passes alone (change passes where the program has several
        // writers of a cell), or chosen among the ways as the simulation finds cheaper.
        TSimulation changes(p.Program), whole(p.Program);
        const TSimulation::TSettleMode modes[] = {TSimulation::TSettleMode::Auto,
                                                  TSimulation::TSettleMode::ChangePasses,
                                                  TSimulation::TSettleMode::BlockPasses};
        changes.SetSettleMode(modes[(round / 2) % 3]);
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            // Some inputs change between settles; now and then a whole pass, a cleared memory or
            // a copy comes in between, as the editor's commands do.
            for (size_t i = 0; i < p.Inputs; ++i)
                if (rng() % 2) {
                    const uint32_t v = rng() % 2;
                    changes.SetInput(i, v);
                    whole.SetInput(i, v);
                }
            switch (rng() % 8) {
            case 0:
                changes.Run(1);
                whole.Run(1);
                break;
            case 1:
                changes.ResetMemory();
                whole.ResetMemory();
                break;
            case 2:
                changes = TSimulation(changes); // a snapshot goes on as the original would
                break;
            default:
                break;
            }
            const int maxRuns = 1 + int(rng() % 40);
            std::vector<TMemory> seen;
            const TSettleResult r =
                changes.Settle(maxRuns, [&] { seen.push_back(changes.Memory()); });
            bool settled = false;
            const std::vector<TMemory> expected = WholePassSettle(whole, maxRuns, &settled);
            ASSERT_EQ(seen.size(), expected.size());
            for (size_t k = 0; k < seen.size(); ++k)
                ASSERT_EQ(seen[k], expected[k]) << "run " << k + 1;
            EXPECT_EQ(r.Runs, int(expected.size()));
            EXPECT_EQ(r.Settled, settled);
            EXPECT_EQ(changes.Outputs(), whole.Outputs());
            (settled ? settledRounds : oscillatingRounds)++;
        }
    }
    // The random programs reached both ends: some settle, some keep changing.
    EXPECT_GT(withFeedback, 100);
    EXPECT_GT(settledRounds, 100);
    EXPECT_GT(oscillatingRounds, 20);
}

// A random synchronous circuit as the compiler links one: random two-input gates over the inputs
// and the flip-flop outputs, drivers first, and per flip-flop a positive-edge master-slave pair
// of Or/Not latches on one clock input (the last input marker), whose loops are cut where the
// latches feed back.
TRandomProgram MakeClocked(std::mt19937& rng, size_t inputs, size_t flipFlops, size_t gates) {
    uint32_t next = 1; // cell 0: the constant 0
    std::vector<TProgram::TPinCells> in, out;
    std::vector<uint32_t> pool;
    for (size_t i = 0; i < inputs; ++i) {
        in.push_back({int32_t(next)});
        pool.push_back(next++);
    }
    const uint32_t clk = next++;
    in.push_back({int32_t(clk)});
    std::vector<uint32_t> q;
    for (size_t f = 0; f < flipFlops; ++f) {
        q.push_back(next++);
        pool.push_back(q.back());
    }
    TCodeList code;
    auto op = [&](uint32_t o, uint32_t a, uint32_t b, uint32_t r) { code.push_back({a, b, o, r}); };
    auto any = [&] { return pool[rng() % pool.size()]; };
    const uint32_t kinds[] = {opAnd, opOr, opNot};
    for (size_t g = 0; g < gates; ++g) {
        const uint32_t r = next++;
        op(kinds[rng() % 3], any(), any(), r);
        pool.push_back(r);
    }
    const uint32_t nclk = next++;
    op(opNot, clk, clk, nclk);
    for (size_t f = 0; f < flipFlops; ++f) {
        const uint32_t d = any(), nd = next++, sm = next++, rm = next++, om1 = next++, qm = next++,
                       om2 = next++, qnm = next++, ss = next++, rs = next++, os1 = next++,
                       os2 = next++, qns = next++;
        op(opNot, d, d, nd);
        op(opAnd, d, nclk, sm);
        op(opAnd, nd, nclk, rm);
        op(opOr, rm, qnm, om1);
        op(opNot, om1, om1, qm);
        op(opOr, sm, qm, om2);
        op(opNot, om2, om2, qnm);
        op(opAnd, qm, clk, ss);
        op(opAnd, qnm, clk, rs);
        op(opOr, rs, qns, os1);
        op(opNot, os1, os1, q[f]);
        op(opOr, ss, q[f], os2);
        op(opNot, os2, os2, qns);
        if (out.size() < 8) out.push_back({int32_t(q[f])});
    }
    TExecCode exec;
    exec.Build(code, next);
    return {std::make_shared<const TProgram>(std::move(exec), next, 0, in, out), inputs};
}

TEST(ChangeSettle, ClockedCircuitsTickAsWholePassesTickThem) {
    std::mt19937 rng(7031);
    const TSimulation::TSettleMode modes[] = {
        TSimulation::TSettleMode::Auto, TSimulation::TSettleMode::ChangePasses,
        TSimulation::TSettleMode::BlockPasses, TSimulation::TSettleMode::WholePasses};
    int outputChanges = 0;
    for (int round = 0; round < 12; ++round) {
        const TRandomProgram p =
            MakeClocked(rng, 2 + rng() % 8, 1 + rng() % 40, 20 + rng() % (round < 6 ? 100 : 1500));
        ASSERT_TRUE(p.Program->ReadsBeforeWrite());
        ASSERT_TRUE(p.Program->Blocks().Usable());
        const size_t clock = p.Inputs;
        std::vector<TSimulation> sims;
        for (TSimulation::TSettleMode m : modes) {
            sims.emplace_back(p.Program);
            sims.back().SetSettleMode(m);
        }
        TSimulation whole(p.Program);
        for (int tick = 0; tick < 40; ++tick) {
            std::vector<uint32_t> inputs(p.Inputs);
            for (uint32_t& v : inputs)
                v = rng() % 2;
            const std::vector<uint32_t> outputsBefore = whole.Outputs();
            for (uint32_t level : {0u, 1u}) {
                SCOPED_TRACE(testing::Message()
                             << "round " << round << " tick " << tick << " clock " << level);
                for (size_t i = 0; i < p.Inputs; ++i)
                    whole.SetInput(i, inputs[i]);
                whole.SetInput(clock, level);
                bool settled = false;
                const std::vector<TMemory> expected = WholePassSettle(whole, 100, &settled);
                ASSERT_TRUE(settled);
                for (size_t m = 0; m < sims.size(); ++m) {
                    SCOPED_TRACE(testing::Message() << "mode " << int(modes[m]));
                    TSimulation& sim = sims[m];
                    for (size_t i = 0; i < p.Inputs; ++i)
                        sim.SetInput(i, inputs[i]);
                    sim.SetInput(clock, level);
                    std::vector<TMemory> seen;
                    const TSettleResult r = sim.Settle(100, [&] { seen.push_back(sim.Memory()); });
                    ASSERT_EQ(seen.size(), expected.size());
                    for (size_t k = 0; k < seen.size(); ++k)
                        ASSERT_EQ(seen[k], expected[k]) << "run " << k + 1;
                    EXPECT_TRUE(r.Settled);
                    EXPECT_EQ(r.Runs, int(expected.size()));
                }
            }
            if (whole.Outputs() != outputsBefore) ++outputChanges;
        }
    }
    // The flip-flops did take new values.
    EXPECT_GT(outputChanges, 100);
}

TEST(ChangeSettle, AChangeRunsOnlyTheInstructionsItReaches) {
    // Two latches (a cell that keeps itself: r := r or set), each read by a chain of its own.
    const TCodeList code = {
        {3, 3, opOr, 3},  // 0: latch A keeps itself ...
        {3, 1, opOr, 3},  // 1: ... and is set by input 1
        {3, 3, opNot, 4}, // 2: A's chain
        {4, 4, opNot, 5}, // 3
        {6, 2, opOr, 6},  // 4: latch B, set by input 2
        {6, 6, opNot, 7}, // 5: B's chain
    };
    TExecCode exec;
    exec.Build(code, 8);
    auto program = std::make_shared<const TProgram>(std::move(exec), 8, 0,
                                                    std::vector<TProgram::TPinCells>{{1}, {2}},
                                                    std::vector<TProgram::TPinCells>{{5}, {7}});
    ASSERT_TRUE(program->ReadsBeforeWrite());
    TSimulation sim(program);
    sim.SetSettleMode(TSimulation::TSettleMode::ChangePasses);
    EXPECT_TRUE(sim.Settle(10).Settled);
    EXPECT_EQ(sim.Outputs(), (std::vector<uint32_t>{0, 1}));

    // Setting A: the first pass runs the setting instruction and A's chain (1, 2, 3), the second
    // the two writers of A's cell (0, 1), which change nothing. B's instructions never run.
    const uint64_t before = sim.InstructionsRun();
    sim.SetInput(0, 1);
    const TSettleResult r = sim.Settle(10);
    EXPECT_TRUE(r.Settled);
    EXPECT_EQ(r.Runs, 2);
    EXPECT_EQ(sim.InstructionsRun() - before, 5u);
    EXPECT_EQ(sim.Outputs(), (std::vector<uint32_t>{1, 1}));

    // Taking the input back: the one instruction it reaches runs and the latch holds (a second,
    // empty pass finds the memory as the first left it).
    sim.SetInput(0, 0);
    EXPECT_EQ(sim.Settle(10).Runs, 2);
    EXPECT_EQ(sim.InstructionsRun() - before, 6u);
    EXPECT_EQ(sim.Outputs(), (std::vector<uint32_t>{1, 1}));
}
} // namespace
