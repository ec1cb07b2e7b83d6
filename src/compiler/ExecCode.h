// The execution form of linked code: compact records run by a branch-free loop, built once per
// link.
#pragma once

#include "compiler/Code.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One executable instruction: cell R := bit ((cell A << 1) | cell B) of Lut. Every operation of
// the code model is such a table over two operands: And 1000b, Or 1110b, Not 0011b (A only),
// Copy 1100b (A only). Operations that read one operand carry it in both A and B.
struct TExecOp {
    uint32_t A = 0;
    uint32_t B = 0;
    uint32_t R = 0;
    uint32_t Lut = 0;
};

class TExecCode {
public:
    // Translates `code` for a memory of `memLen` cells. Instructions with an unknown operation do
    // nothing and are left out; an instruction that would read or write outside the memory is
    // left out as well (linked code never holds one).
    void Build(const TCodeList& code, size_t memLen);
    void Clear();

    // One pass over a memory of at least MemLen() cells, each holding 0 or 1.
    void Run(uint8_t* memory) const;
    // The rest of a pass: the instructions from `from` on.
    void RunFrom(uint8_t* memory, size_t from) const;
    // One pass over 64 independent memories at once: bit k of every word is memory k's cell.
    void Run64(uint64_t* lanes) const;

    // True when some instruction reads a cell before the pass has written it although a later
    // (or the same) instruction writes it: the pass then depends on the previous pass's cells.
    bool ReadsBeforeWrite() const;

    const std::vector<TExecOp>& Ops() const { return FOps; }
    size_t Size() const { return FOps.size(); }
    size_t MemLen() const { return FMemLen; }

private:
    std::vector<TExecOp> FOps;
    size_t FMemLen = 0;
};

// The truth table of an operation code as used by TExecOp::Lut; 0 for an unknown operation.
uint32_t OpLut(uint32_t op);
