// Which instructions a change of a cell concerns, for passes that run only what changed.
//
// For every cell of a program's memory: the instructions that read it and, for a cell that is
// written more than once in a pass (by two instructions, or by the inputs and an instruction),
// the instructions that write it. An instruction none of whose cells changed since its last run
// writes what it wrote then, so a pass that runs, in code order, only the instructions a change
// concerns leaves the memory exactly as a whole pass leaves it (TSimulation::Settle). Built once
// per program with feedback and shared, unchanged, by its simulations.
#pragma once

#include "compiler/ExecCode.h"

#include <cstdint>
#include <vector>

class TDependents {
public:
    TDependents() = default;
    // `inputCells`: the cells a pass writes from the input values before the code.
    TDependents(const TExecCode& exec, const std::vector<int32_t>& inputCells);

    // The instructions a change of `cell` concerns, in code order: [Begin, End).
    const uint32_t* Begin(uint32_t cell) const { return FOps.data() + FStart[cell]; }
    const uint32_t* End(uint32_t cell) const { return FOps.data() + FStart[cell + 1]; }
    size_t Cells() const { return FStart.empty() ? 0 : FStart.size() - 1; }
    // The last instruction that writes `cell`, -1 for none.
    int32_t LastWriter(uint32_t cell) const { return FLastWriter[cell]; }
    // True when no cell is written twice in a pass (by two instructions, or by the inputs and an
    // instruction): a cell then changes at most once in a pass, at its writer.
    bool SingleWriters() const { return FSingleWriters; }

private:
    std::vector<uint32_t> FStart; // per cell the first entry of its list; one more at the end
    std::vector<uint32_t> FOps;
    std::vector<int32_t> FLastWriter;
    bool FSingleWriters = true;
};
