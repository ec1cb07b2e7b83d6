// Rows and bit lanes: the transpose and the packing of signals into it, against the plain
// one-bit-at-a-time definition.
#include "compiler/Lanes.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Transpose64 works in place, so the original is kept in a for comparison. Bit c of row r must
// come from bit r of row c, and a second transpose must restore the start.
TEST(Lanes, TransposeSwapsEveryBitAcrossTheDiagonal) {
    std::mt19937_64 rng(3);
    uint64_t a[64], t[64];
    for (uint64_t& w : a)
        w = rng();
    std::copy(a, a + 64, t);
    Transpose64(t);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            ASSERT_EQ((t[r] >> c) & 1u, (a[c] >> r) & 1u) << r << "," << c;
    Transpose64(t);
    EXPECT_TRUE(std::equal(a, a + 64, t));
}

TEST(Lanes, SignalsGoToTheirCellsAndComeBack) {
    // Widths that leave gaps at the ends of chunks, cells missing, and more than 64 bits in all.
    const std::vector<int> widths = {1, 8, 32, 16, 1, 32, 7, 3};
    std::vector<std::vector<int32_t>> cells;
    // Numbering starts at 5, so cells 0 to 4 belong to no signal and can show stray writes.
    int32_t next = 5;
    for (int w : widths) {
        std::vector<int32_t> bits;
        for (int b = 0; b < w; ++b)
            bits.push_back(b == 2 ? -1 : next++);
        cells.push_back(bits);
    }
    const TLaneSignals sig(cells);
    ASSERT_EQ(sig.Count(), widths.size());
    std::mt19937 rng(9);
    for (int count : {64, 1, 37}) {
        // Row k's value of signal s sits at k * 8 + s. The values are random over all 32 bits, so
        // Scatter must ignore the bits above a signal's width and the rows from count on.
        std::vector<uint32_t> values(64 * widths.size());
        for (uint32_t& v : values)
            v = rng();
        // The nonzero fill shows that Scatter replaces a signal cell's whole word: with count 37,
        // lanes 37 to 63 must read 0 rather than keep old bits.
        std::vector<uint64_t> lanes(size_t(next), 0xDEADull);
        sig.Scatter(values.data(), widths.size(), count, lanes.data());
        for (size_t s = 0; s < widths.size(); ++s)
            for (int b = 0; b < widths[s]; ++b) {
                const int32_t cell = cells[s][size_t(b)];
                if (cell < 0) continue;
                for (int k = 0; k < 64; ++k) {
                    const uint64_t want =
                        k < count ? (values[size_t(k) * widths.size() + s] >> b) & 1u : 0;
                    ASSERT_EQ((lanes[size_t(cell)] >> k) & 1u, want)
                        << s << " bit " << b << " row " << k;
                }
            }
        EXPECT_EQ(lanes[0], 0xDEADull) << "cells of no signal stay";
        std::vector<uint32_t> back(64 * widths.size());
        sig.Gather(lanes.data(), back.data());
        // Gather is given no count, so just the rows that were scattered are compared.
        for (int k = 0; k < count; ++k)
            for (size_t s = 0; s < widths.size(); ++s) {
                // Shifting a 32-bit value by 32 is undefined, hence the separate case for full
                // width. For width 3 the mask is 7, and without bit 2 just the low two bits come
                // back.
                const uint32_t mask = widths[s] == 32 ? ~0u : (1u << widths[s]) - 1;
                const uint32_t missing = widths[s] > 2 ? ~(1u << 2) : ~0u; // bit 2 has no cell: 0
                EXPECT_EQ(back[size_t(k) * widths.size() + s],
                          values[size_t(k) * widths.size() + s] & mask & missing)
                    << s << " row " << k;
            }
    }
}

} // namespace
