// The four operations and one pass of a code list over the cell memory.
#include "compiler/Code.h"

#include <gtest/gtest.h>

TEST(Code, OperationsOverAllInputs) {
    struct Case {
        uint32_t op;
        uint8_t expect[4]; // for (a, b) = 00, 01, 10, 11
    } cases[] = {
        {opAnd, {0, 0, 0, 1}},
        {opOr, {0, 1, 1, 1}},
        {opNot, {1, 1, 0, 0}},  // not a
        {opCopy, {0, 0, 1, 1}}, // a
    };
    for (const Case& c : cases) {
        for (int v = 0; v < 4; ++v) {
            TMemory m = {uint8_t(v >> 1), uint8_t(v & 1), 7};
            RunCode({TCodeRec{0, 1, c.op, 2}}, m);
            EXPECT_EQ(m[2], c.expect[v]) << OpName(c.op) << " over " << v;
            EXPECT_EQ(m[0], uint8_t(v >> 1));
            EXPECT_EQ(m[1], uint8_t(v & 1));
        }
    }
}

TEST(Code, UnknownOperationLeavesMemoryUnchanged) {
    TMemory m = {1, 0, 1};
    RunCode({TCodeRec{0, 1, 4, 2}, TCodeRec{0, 1, 0xFFFFFFFFu, 1}}, m);
    EXPECT_EQ(m, (TMemory{1, 0, 1}));
}

TEST(Code, OnePassInListOrderAndFeedbackCarriesOver) {
    // cell 1 := not cell 2; cell 2 := cell 1 — a ring: each run sees the previous run's cell 2.
    TCodeList ring = {TCodeRec{2, 0, opNot, 1}, TCodeRec{1, 0, opCopy, 2}};
    TMemory m(3, 0);
    RunCode(ring, m);
    EXPECT_EQ(m[2], 1);
    RunCode(ring, m);
    EXPECT_EQ(m[2], 0); // a second run from the cells the first left gives another result
}

TEST(Code, FitsMemoryChecksEveryAddressThatIsUsed) {
    EXPECT_TRUE(CodeFitsMemory({TCodeRec{0, 1, opAnd, 2}}, 3));
    EXPECT_FALSE(CodeFitsMemory({TCodeRec{0, 3, opAnd, 2}}, 3));
    EXPECT_TRUE(CodeFitsMemory({TCodeRec{0, 99, opNot, 2}}, 3)); // Not does not read I2
    EXPECT_FALSE(CodeFitsMemory({TCodeRec{0, 0, opCopy, 3}}, 3));
    EXPECT_TRUE(CodeFitsMemory({TCodeRec{50, 50, 9, 50}}, 3)); // unknown op touches nothing
}
