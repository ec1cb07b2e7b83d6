// Passes that run only the blocks of code a change concerns.
//
// The code is cut into blocks of BlockOps consecutive instructions. A block is due when a cell one
// of its instructions reads (or, for a cell written twice, writes) changed since the block last
// ran; a pass runs the due blocks whole, in code order, and notes for every cell it changes the
// blocks that change concerns: later blocks in the same pass, blocks at or before the writer in the
// next. An instruction none of whose cells changed since its last run writes what it wrote then,
// so such a pass leaves the memory exactly as a whole pass (TExecCode::Run) leaves it. A block
// runs as a plain branch-free loop, so a pass costs about what the blocks it runs cost, without
// the per-instruction bookkeeping of change passes; the cost is running a whole block for one
// changed cell.
//
// Built once per program whose cells each have one writer (TDependents::SingleWriters), where a
// cell changes at most once in a pass and a pass changed the memory exactly when some instruction
// (or input) changed its cell. Shared, unchanged, by the program's simulations; each keeps its own
// due flags.
#pragma once

#include "compiler/Dependents.h"
#include "compiler/ExecCode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TBlockCode {
public:
    static constexpr size_t BlockOps = 32;

    TBlockCode() = default;
    // Empty (not Usable) unless every cell of `exec` has one writer (the inputs counting as one).
    TBlockCode(const TExecCode& exec, const TDependents& deps);

    bool Usable() const { return FUsable; }
    size_t Blocks() const { return FBlocks; }
    // The length of a due-flag array: this pass's flags (one byte per block), then the next pass's.
    size_t DueLen() const { return 2 * FBlocks; }

    // Marks the blocks a change of `cell` (written before the code, as the inputs are) concerns,
    // in this pass's flags; `deps` are the ones this was built from.
    static void MarkReaders(const TDependents& deps, uint32_t cell, uint8_t* due);
    // One pass of the due blocks over `memory` (at least MemLen() cells of 0 or 1): clears this
    // pass's flags, sets the next pass's for the changes the pass made and then moves them into
    // this pass's place. True when some instruction changed its cell.
    bool Run(uint8_t* memory, uint8_t* due) const;
    // True when some block is due (in this pass's flags).
    bool AnyDue(const uint8_t* due) const;

private:
    // Per instruction: its operands and table, and where its list of due flags to set on a change
    // of its cell begins (the list ends where the next instruction's begins).
    struct TOp {
        uint32_t A, B, R, Lut;
        uint32_t Marks;
    };
    std::vector<TOp> FOps; // one more at the end: the end of the last list
    std::vector<uint32_t> FMarks;
    size_t FBlocks = 0;
    bool FUsable = false;
};
