// A built circuit as a simulation runs it: the execution form of its linked code, the length of
// its memory and the cells of every marker's pins. A build makes one and nothing changes it
// afterwards, so any number of simulations may run one program at the same time, each in a
// memory of its own (src/compiler/Simulation.h).
#pragma once

#include "compiler/ExecCode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TProgram {
public:
    // Per pin of a marker (pin i carries bit i of the marker's value): for an input marker the
    // cell its value goes into, for an output marker the cell it reads; -1 where there is none
    // (an input pin without a wire; an output pin without a source, which reads 0).
    using TPinCells = std::vector<int32_t>;

    TProgram() = default;
    // `falseCell`: the cell the code reads as constant 0, or -1 when it has none.
    TProgram(TExecCode exec, size_t memLen, int32_t falseCell, std::vector<TPinCells> inputs,
             std::vector<TPinCells> outputs);

    const TExecCode& Exec() const { return FExec; }
    // Cells of a memory for this program.
    size_t MemLen() const { return FMemLen; }
    int32_t FalseCell() const { return FFalseCell; }
    // Per input marker and per output marker, in list order.
    const std::vector<TPinCells>& Inputs() const { return FInputs; }
    const std::vector<TPinCells>& Outputs() const { return FOutputs; }
    // True when a pass depends on the cells the previous pass left (feedback): some instruction
    // reads a cell before the pass has written it. Worked out once.
    bool ReadsBeforeWrite() const { return FReadsBeforeWrite; }

private:
    TExecCode FExec;
    size_t FMemLen = 0;
    int32_t FFalseCell = -1;
    std::vector<TPinCells> FInputs, FOutputs;
    bool FReadsBeforeWrite = false;
};
