/*
 * Packs signals side by side into 64-bit chunks once, in the constructor, so that one transpose
 * converts a whole chunk for 64 rows. Gather and Scatter walk the same chunks and places in
 * opposite directions, and neither changes the object.
 */
#include "compiler/Lanes.h"

#include <algorithm>

void Transpose64(uint64_t* a) {
    // Swap the off-diagonal blocks of 32 x 32, then of 16 x 16 inside each, down to single bits.
    uint64_t m = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, m ^= m << j) {
        // Visits just the k whose bit j is clear, so each pair k, k + j is swapped once: for j =
        // 16, k = 15 steps to 32.
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
    }
}

TLaneSignals::TLaneSignals(const std::vector<std::vector<int32_t>>& cells) {
    int used = 64;
    for (const std::vector<int32_t>& bits : cells) {
        const int n = int(std::min<size_t>(bits.size(), 32));
        // Widths 32, 20 and 16 land at offsets 0 and 32, then 52 + 16 exceeds 64 and the third
        // opens a new chunk.
        if (used + n > 64) {
            FChunkCells.emplace_back(64, -1);
            used = 0;
        }
        // A 32-bit shift by 32 is undefined, so the full mask is written out.
        FPlaces.push_back(
            {FChunkCells.size() - 1, used, n >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << n) - 1});
        for (int b = 0; b < n; ++b)
            FChunkCells.back()[size_t(used + b)] = bits[size_t(b)];
        used += n;
    }
}

void TLaneSignals::Gather(const uint64_t* lanes, uint32_t* values) const {
    uint64_t rows[64];
    const size_t count = FPlaces.size();
    for (size_t c = 0; c < FChunkCells.size(); ++c) {
        // Word i: bit i of every row; after the transpose word k: every bit of row k.
        for (size_t i = 0; i < 64; ++i) {
            const int32_t cell = FChunkCells[c][i];
            rows[i] = cell >= 0 ? lanes[cell] : 0;
        }
        Transpose64(rows);
        for (size_t s = 0; s < count; ++s) {
            const TPlace& p = FPlaces[s];
            if (p.Chunk != c) continue;
            for (size_t k = 0; k < 64; ++k)
                values[k * count + s] = uint32_t(rows[k] >> p.Offset) & p.Mask;
        }
    }
}

void TLaneSignals::Scatter(const uint32_t* values, size_t stride, int count,
                           uint64_t* lanes) const {
    uint64_t rows[64];
    for (size_t c = 0; c < FChunkCells.size(); ++c) {
        // Rows are filled by OR, so each chunk must start from zeros; `count` may not exceed 64.
        std::fill(rows, rows + 64, uint64_t(0));
        for (size_t s = 0; s < FPlaces.size(); ++s) {
            const TPlace& p = FPlaces[s];
            if (p.Chunk != c) continue;
            // Without the mask, excess high bits would spill into the neighbouring signal.
            for (int k = 0; k < count; ++k)
                rows[k] |= uint64_t(values[size_t(k) * stride + s] & p.Mask) << p.Offset;
        }
        Transpose64(rows);
        for (size_t i = 0; i < 64; ++i) {
            const int32_t cell = FChunkCells[c][i];
            if (cell >= 0) lanes[cell] = rows[i];
        }
    }
}
