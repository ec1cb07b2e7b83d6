// Spatial lookup for the editor: a uniform grid of buckets over the drawing area that answers
// which objects may lie at a point or meet a rectangle, so that pointer tracking, the link tool
// and area selection do not walk every element and wire of a large circuit. Objects anywhere in
// the 32-bit plane are found: boxes reaching beyond the drawing area are filed under its edge
// buckets, boxes wholly beyond it are looked at by every search.
//
// A grid is built from boxes and then stays as it was; the document keeps it in step with the
// circuit in two ways. Objects that are about to change (the wire being drawn, the selection
// being dragged) are made live: their boxes are ignored from then on and every search hands them
// out as candidates, to be tested as they are now. Objects appended after the build are live
// too. Any other change (a deletion, an undo, a load) makes the document build the grid anew on
// its next search, as does a live set grown too large to be tested on every search.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A rectangle, both ends of each range included. Coordinates beyond 32 bits are clamped into
// them: clamping keeps every point of a box inside the clamped box, so no candidate is lost.
struct TBox {
    int32_t X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;

    static int32_t Clamp(int64_t v) {
        return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v);
    }
    // The box of the two corners in any order.
    static TBox Span(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
        TBox b;
        b.X1 = Clamp(xa < xb ? xa : xb);
        b.X2 = Clamp(xa < xb ? xb : xa);
        b.Y1 = Clamp(ya < yb ? ya : yb);
        b.Y2 = Clamp(ya < yb ? yb : ya);
        return b;
    }
    bool Empty() const { return X1 > X2 || Y1 > Y2; }
    // Grows to take in `b` as well.
    void Unite(const TBox& b) {
        if (b.Empty()) return;
        if (Empty()) {
            *this = b;
            return;
        }
        X1 = X1 < b.X1 ? X1 : b.X1;
        Y1 = Y1 < b.Y1 ? Y1 : b.Y1;
        X2 = X2 > b.X2 ? X2 : b.X2;
        Y2 = Y2 > b.Y2 ? Y2 : b.Y2;
    }
    bool Contains(int32_t x, int32_t y) const { return X1 <= x && x <= X2 && Y1 <= y && y <= Y2; }
    bool Meets(const TBox& b) const {
        return !Empty() && !b.Empty() && X1 <= b.X2 && b.X1 <= X2 && Y1 <= b.Y2 && b.Y1 <= Y2;
    }
};

// The boxes of one kind of object. Objects are numbered by their place in the document's list
// (0, 1, ...); one object may have several boxes (a wire one per segment) or none.
class TBoxGrid {
public:
    struct TEntry {
        TBox Box;
        uint32_t Id = 0;
    };
    // Buckets of 64 x 64 pixels.
    static constexpr int CellShift = 6;
    // A box over more buckets than this is kept out of them and looked at by every search.
    static constexpr int64_t WideCells = 256;
    // Live objects (marked or appended since the build) that searches test one by one: beyond
    // this many the document builds the grid anew.
    static constexpr size_t MaxLive = 256;

    // Starts over with objects 0 .. count-1 and their boxes. `area` is the part of the plane the
    // buckets cover; a search reaching beyond it looks at every box.
    void Build(const TBox& area, size_t count, std::vector<TEntry> entries);
    // Forgets everything: no objects, no boxes.
    void Clear();

    // Objects known when the grid was built.
    size_t Count() const { return FCount; }
    // Objects marked live (not counting those appended after the build).
    size_t LiveCount() const { return FLiveIds.size(); }
    // Object `id` may change from now on: its boxes are ignored and searches hand it out. Ids at
    // or beyond Count() are live anyway. False, with nothing marked, when the live set is full.
    bool MarkLive(uint32_t id);
    bool IsLive(uint32_t id) const { return id >= FCount || FLive[id] != 0; }

    // The objects with a box holding (x, y) or meeting `r`, and every live object, where
    // `count` is the number of objects the list holds now (ids from Count() to count-1 were
    // appended since the build); ascending, each once. `out` is overwritten.
    void At(int64_t x, int64_t y, size_t count, std::vector<uint32_t>& out) const;
    void In(const TBox& r, size_t count, std::vector<uint32_t>& out) const;

    // Boxes held, and bucket entries (for the benchmarks' figures).
    size_t BoxCount() const { return FBoxes.size(); }
    size_t CellEntries() const { return FCells.size(); }

private:
    // The bucket range a box covers, clamped into the grid; false when it misses the grid.
    bool Cells(const TBox& b, int32_t& cx1, int32_t& cy1, int32_t& cx2, int32_t& cy2) const;
    void AddLive(size_t count, std::vector<uint32_t>& out) const;

    TBox FArea;
    int32_t FCols = 0, FRows = 0;
    size_t FCount = 0;
    std::vector<TEntry> FBoxes;
    std::vector<uint32_t> FStart;   // bucket b holds FCells[FStart[b] .. FStart[b + 1])
    std::vector<uint32_t> FCells;   // box numbers, bucket after bucket
    std::vector<uint32_t> FWide;    // boxes over too many buckets
    std::vector<uint32_t> FOutside; // boxes beyond every bucket
    std::vector<uint8_t> FLive;     // per object known at the build
    std::vector<uint32_t> FLiveIds;
};

// What the document keeps: one grid per kind of object, each with the document's change count
// it was built at (a kind is built only when a search needs it), and which objects each has made
// live (by address, so that a live object is known again without a search).
enum TIndexKind : uint8_t { ikComponents, ikInputs, ikOutputs, ikLinks };

struct TSpatialIndex {
    static constexpr uint64_t Never = ~uint64_t(0);
    std::array<TBoxGrid, 4> Grids;
    std::array<std::unordered_map<const void*, uint32_t>, 4> LiveByAddress;
    std::array<uint64_t, 4> Version{Never, Never, Never, Never};
    // The most characters of a name among the objects a grid was built from: labels stand
    // beside their objects' boxes, and painting reaches out this far to find them.
    std::array<int32_t, 4> LongestName{};
    // The geometry's change count: whoever changes the circuit other than through live objects
    // counts it up, and a grid built at another count is built anew.
    uint64_t Changes = 0;

    TBoxGrid& operator[](TIndexKind k) { return Grids[k]; }
    const TBoxGrid& operator[](TIndexKind k) const { return Grids[k]; }
    // Built at change count `version` (and not to be built anew for another reason).
    bool Current(TIndexKind k, uint64_t version) const { return Version[k] == version; }
    void Clear(TIndexKind k) {
        Grids[k].Clear();
        LiveByAddress[k].clear();
        Version[k] = Never;
        LongestName[k] = 0;
    }
};
