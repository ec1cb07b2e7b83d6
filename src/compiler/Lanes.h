// Moving values between rows and bit lanes. A pass over 64 memories at once keeps row k of a
// batch in bit k of every cell's word; a signal of several bits (a marker, a vector column) is
// the words of several cells. Going from one form to the other is a transpose of a 64 x 64 bit
// matrix, done in six rounds of word operations instead of one bit at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Transposes the bit matrix held in a[0..63] in place: bit c of a[r] trades places with bit r of
// a[c].
void Transpose64(uint64_t* a);

// Signals of up to 32 bits each, given by the cells of their bits (bit 0 first; -1: no cell,
// reads as 0 and is never written), packed into 64-bit chunks without splitting a signal.
class TLaneSignals {
public:
    explicit TLaneSignals(const std::vector<std::vector<int32_t>>& cells);

    size_t Count() const { return FPlaces.size(); }
    // The values of every signal in rows 0..63 from the lanes: values[k * Count() + s].
    void Gather(const uint64_t* lanes, uint32_t* values) const;
    // The reverse for rows 0..count-1 (rows from `count` on get 0 bits): signal s of row k is
    // values[k * stride + s]; the lanes of every cell are overwritten.
    void Scatter(const uint32_t* values, size_t stride, int count, uint64_t* lanes) const;

private:
    struct TPlace {
        size_t Chunk;
        int Offset;
        uint32_t Mask;
    };
    std::vector<TPlace> FPlaces;                   // per signal
    std::vector<std::vector<int32_t>> FChunkCells; // per chunk, 64 cells (-1: none)
};
