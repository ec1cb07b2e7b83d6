// Block passes against the whole pass (TExecCode::Run): random code with feedback, every cell
// written by one instruction, run pass after pass from a random memory with input cells changed
// between passes; the memory after every pass, and whether the pass changed it, must be the whole
// pass's. Code whose cells have several writers has no usable blocks.
#include "compiler/BlockCode.h"

#include <gtest/gtest.h>
#include <random>

namespace {

struct TRandomCode {
    TExecCode Exec;
    size_t Inputs = 0; // cells 1 .. Inputs are written before the code, as the inputs are
};

// Every instruction writes a cell of its own (after the constant 0 and the inputs) and reads any
// cell: many read cells the code writes later, so most programs have feedback.
TRandomCode MakeCode(std::mt19937& rng, size_t inputs, size_t ops) {
    const uint32_t kinds[] = {opAnd, opOr, opNot, opCopy};
    const size_t cells = 1 + inputs + ops;
    TCodeList code;
    for (size_t k = 0; k < ops; ++k) {
        // Mostly cells written shortly before, as gate chains read them.
        auto operand = [&] {
            if (rng() % 4 == 0 || k == 0) return uint32_t(rng() % cells);
            return uint32_t(1 + inputs + k - 1 - rng() % std::min<size_t>(k, 8));
        };
        code.push_back(TCodeRec{operand(), operand(), kinds[rng() % 4], uint32_t(1 + inputs + k)});
    }
    TRandomCode out;
    out.Exec.Build(code, cells);
    out.Inputs = inputs;
    return out;
}

std::vector<int32_t> InputCells(size_t inputs) {
    std::vector<int32_t> cells;
    for (size_t i = 0; i < inputs; ++i)
        cells.push_back(int32_t(1 + i));
    return cells;
}

TEST(BlockCode, EveryPassLeavesTheMemoryAWholePassLeaves) {
    std::mt19937 rng(4417);
    int passesThatChanged = 0, passesThatDidNot = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // From less than a block to several dozen blocks.
        const size_t inputs = 1 + rng() % 8;
        const size_t ops = 1 + rng() % (round % 4 == 0 ? 2000 : 150);
        const TRandomCode code = MakeCode(rng, inputs, ops);
        const TDependents deps(code.Exec, InputCells(inputs));
        const TBlockCode blocks(code.Exec, deps);
        ASSERT_TRUE(blocks.Usable());
        ASSERT_EQ(blocks.Blocks(), (ops + TBlockCode::BlockOps - 1) / TBlockCode::BlockOps);

        TMemory whole(code.Exec.MemLen());
        for (size_t c = 1; c < whole.size(); ++c)
            whole[c] = uint8_t(rng() & 1u);
        TMemory fast = whole;
        // Nothing known of the memory: every block is due.
        std::vector<uint8_t> due(blocks.DueLen(), 0);
        std::fill_n(due.begin(), blocks.Blocks(), uint8_t(1));
        for (int pass = 0; pass < 30; ++pass) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            // Now and then inputs change before the pass, as a settle's first pass sees them.
            if (pass % 6 == 0)
                for (size_t i = 1; i <= inputs; ++i)
                    if (rng() % 2) {
                        whole[i] ^= 1u;
                        fast[i] ^= 1u;
                        TBlockCode::MarkReaders(deps, uint32_t(i), due.data());
                    }
            const TMemory before = whole;
            code.Exec.Run(whole.data());
            const bool changed = blocks.Run(fast.data(), due.data());
            ASSERT_EQ(fast, whole);
            // The pass reports a change of the code's cells exactly when the whole pass made one.
            const bool wholeChanged = whole != before;
            EXPECT_EQ(changed, wholeChanged);
            // A pass that changed nothing leaves nothing due: a settled memory costs no block.
            if (!wholeChanged) {
                EXPECT_FALSE(blocks.AnyDue(due.data()));
                ++passesThatDidNot;
            } else {
                ++passesThatChanged;
            }
        }
    }
    EXPECT_GT(passesThatChanged, 500);
    EXPECT_GT(passesThatDidNot, 500);
}

TEST(BlockCode, CellsWithSeveralWritersHaveNoBlocks) {
    // Cell 2 written twice by the code; cell 1 by the inputs and by the code.
    const TCodeList twice = {{1, 1, opNot, 2}, {2, 1, opAnd, 2}};
    const TCodeList inputAndCode = {{2, 2, opNot, 1}, {1, 1, opNot, 2}};
    for (const TCodeList& code : {twice, inputAndCode}) {
        TExecCode exec;
        exec.Build(code, 3);
        const TDependents deps(exec, {1});
        EXPECT_FALSE(TBlockCode(exec, deps).Usable());
    }
}

} // namespace
