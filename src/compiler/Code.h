// The instruction set of the simulator: three-address records over a memory of boolean cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Operation codes of TCodeRec::Op. Any other code does nothing.
enum TOpCode : uint32_t { opAnd = 0, opOr = 1, opNot = 2, opCopy = 3 };

// One instruction. In library code I1b/I2b name the input pin that supplies an operand (-1: a
// local cell) and Rb the output pin that carries the result (-1: internal). Linked circuit code
// uses absolute cell addresses in I1, I2 and R and leaves the pin fields alone.
struct TCodeRec {
    uint32_t I1 = 0;
    uint32_t I2 = 0;
    uint32_t Op = 0;
    uint32_t R = 0;
    int16_t I1b = -1;
    int16_t I2b = -1;
    int16_t Rb = -1;

    friend bool operator==(const TCodeRec&, const TCodeRec&) = default;
};

using TCodeList = std::vector<TCodeRec>;

// Register-output record of a library component, one per output pin.
// R: local cell the output carries (-1: assigns nothing).
// Rb: -1 the output carries cell R; 0..inputs-1 the output passes that input pin straight
// through; larger: the instruction naming the pin in its Rb assigns the output's cell.
struct TRegOutRec {
    int32_t R = -1;
    int16_t Rb = -1;

    friend bool operator==(const TRegOutRec&, const TRegOutRec&) = default;
};

// The memory: one byte per cell, each holding exactly 0 or 1.
using TMemory = std::vector<uint8_t>;

// Applies one instruction to the memory. Addresses must lie inside the memory (linking makes
// sure of that for circuit code); an unknown operation leaves the memory unchanged.
inline void ExecuteInstruction(const TCodeRec& c, uint8_t* m) {
    switch (c.Op) {
    case opAnd:
        m[c.R] = m[c.I1] & m[c.I2];
        break;
    case opOr:
        m[c.R] = m[c.I1] | m[c.I2];
        break;
    case opNot:
        m[c.R] = m[c.I1] ^ 1;
        break;
    case opCopy:
        m[c.R] = m[c.I1];
        break;
    default:
        break;
    }
}

// Runs the list once, in order. Every address of every instruction must be a cell of the memory.
void RunCode(const TCodeList& code, TMemory& memory);

// True when every address an instruction reads or writes lies inside a memory of memLen cells.
bool CodeFitsMemory(const TCodeList& code, size_t memLen);

// Readable mnemonic of an operation code ("And", "Or", "Not", "Copy", or the number).
const char* OpName(uint32_t op);
