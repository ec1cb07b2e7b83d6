// The execution form: the same results as the reference run loop, 64 lanes at once, and the
// detection of cells read before the pass writes them.
#include "compiler/ExecCode.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Addresses stay within 0 to memLen - 1, so each record fits the memory that RunCode indexes;
// memLen must be at least 1, or the subtraction wraps. Operations run up to 5, which mixes in
// codes the run loop does not know and must skip.
TCodeList RandomCode(std::mt19937& rng, size_t memLen, size_t count) {
    std::uniform_int_distribution<uint32_t> cell(0, uint32_t(memLen - 1)), op(0, 5);
    TCodeList code;
    for (size_t i = 0; i < count; ++i)
        code.push_back(TCodeRec{cell(rng), cell(rng), op(rng), cell(rng)});
    return code;
}

// Cells hold just 0 or 1. The lane test shifts a cell's value into one bit of a word, so a larger
// value would spill into the neighbouring lanes.
TMemory RandomMemory(std::mt19937& rng, size_t memLen) {
    TMemory m(memLen);
    for (auto& c : m)
        c = uint8_t(rng() & 1u);
    return m;
}

} // namespace

TEST(ExecCode, MatchesTheReferenceLoop) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Memories of 2 to 41 cells with up to 59 records make instructions share cells often, so
        // overwrites, self-reads and reads of later results turn up by chance. A count of 0 also
        // covers the empty list.
        const size_t memLen = 2 + rng() % 40;
        const TCodeList code = RandomCode(rng, memLen, rng() % 60);
        TMemory ref = RandomMemory(rng, memLen), fast = ref;
        TExecCode exec;
        exec.Build(code, memLen);
        // Neither memory is reset between passes: a cell read before it is written carries its
        // value over from the pass before, and both forms must agree on that too.
        for (int pass = 0; pass < 3; ++pass) {
            RunCode(code, ref);
            exec.Run(fast.data());
            ASSERT_EQ(fast, ref) << "round " << round << " pass " << pass;
        }
    }
}

TEST(ExecCode, SixtyFourLanesMatchSixtyFourSeparateRuns) {
    std::mt19937 rng(11);
    for (int round = 0; round < 50; ++round) {
        const size_t memLen = 2 + rng() % 30;
        const TCodeList code = RandomCode(rng, memLen, rng() % 50);
        TExecCode exec;
        exec.Build(code, memLen);
        std::vector<TMemory> single;
        std::vector<uint64_t> lanes(memLen, 0);
        for (int k = 0; k < 64; ++k) {
            single.push_back(RandomMemory(rng, memLen));
            // Bit k of word c is cell c of memory k. The packing has to happen before the single
            // runs below, which change those memories in place.
            for (size_t c = 0; c < memLen; ++c)
                lanes[c] |= uint64_t(single[k][c]) << k;
        }
        for (auto& m : single)
            exec.Run(m.data());
        exec.Run64(lanes.data());
        for (int k = 0; k < 64; ++k)
            for (size_t c = 0; c < memLen; ++c)
                ASSERT_EQ((lanes[c] >> k) & 1u, single[k][c]) << "round " << round << " lane " << k;
    }
}

// With three cells, the first record has an unknown operation, the second reads cell 7 and the
// fourth writes cell 3, so Build drops all three.
TEST(ExecCode, LeavesOutWhatDoesNothingOrLeavesTheMemory) {
    TExecCode exec;
    exec.Build({TCodeRec{0, 1, 9, 2}, TCodeRec{0, 7, opAnd, 2}, TCodeRec{0, 99, opNot, 2},
                TCodeRec{0, 1, opOr, 3}},
               3);
    ASSERT_EQ(exec.Size(), 1u); // only the Not: it does not read its second operand
    // The unused 99 must not survive as an operand, since it lies outside the three cells.
    EXPECT_EQ(exec.Ops()[0].B, 0u);
}

// The answer is true when an instruction reads a cell that it or a later one writes and that no
// earlier one has written, so the result depends on the previous pass. Cells that nothing writes,
// such as 0 and 1 in the straight chain, do not count.
TEST(ExecCode, ReadsBeforeWrite) {
    struct Case {
        const char* name;
        TCodeList code;
        bool expect;
    } cases[] = {
        {"empty", {}, false},
        {"straight chain", {TCodeRec{0, 1, opAnd, 2}, TCodeRec{2, 2, opNot, 3}}, false},
        {"reads a cell written later", {TCodeRec{3, 3, opNot, 2}, TCodeRec{0, 1, opAnd, 3}}, true},
        {"reads its own result", {TCodeRec{2, 0, opAnd, 2}}, true},
        {"second operand written later",
         {TCodeRec{0, 3, opOr, 2}, TCodeRec{1, 1, opCopy, 3}},
         true},
        {"written before and after the read",
         {TCodeRec{0, 0, opCopy, 3}, TCodeRec{3, 3, opNot, 2}, TCodeRec{1, 1, opCopy, 3}},
         false},
        {"Not does not read its second field", {TCodeRec{0, 2, opNot, 2}}, false},
        {"Not with a stale second field",
         {TCodeRec{0, 3, opNot, 2}, TCodeRec{1, 1, opCopy, 3}},
         false},
    };
    for (const Case& c : cases) {
        TExecCode exec;
        exec.Build(c.code, 4);
        EXPECT_EQ(exec.ReadsBeforeWrite(), c.expect) << c.name;
    }
}
