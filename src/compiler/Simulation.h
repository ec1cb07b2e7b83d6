// One memory running a program: input values by marker, passes of the code, runs until stable,
// and outputs and cells read back. A simulation knows its program and nothing of the circuit or
// the document, so it can run on any thread. Copying one copies its memory and inputs and shares
// the (immutable) program: a copy is a snapshot that goes on independently.
#pragma once

#include "compiler/Code.h"
#include "compiler/Program.h"
#include "compiler/Settle.h"

#include <functional>
#include <memory>
#include <vector>

class TSimulation {
public:
    TSimulation() = default;
    // Every cell and every input 0.
    explicit TSimulation(std::shared_ptr<const TProgram> program);

    // Runs `program` from now on, in the memory as it is: cells within its length keep their
    // values, new cells start at 0, its constant-0 cell is 0; inputs of markers that remain keep
    // their values.
    void Load(std::shared_ptr<const TProgram> program);
    const TProgram* Program() const { return FProgram.get(); }
    const std::shared_ptr<const TProgram>& SharedProgram() const { return FProgram; }

    // The value of input marker `marker` (list position; bit i on pin i, a 1-bit marker 0 or 1),
    // written into its cells before every pass. Markers the program does not have are ignored.
    void SetInput(size_t marker, uint32_t value);
    uint32_t Input(size_t marker) const;
    const std::vector<uint32_t>& Inputs() const { return FInputs; }

    // `runs` passes, each from the memory the one before left, the inputs written first.
    void Run(int runs = 1);
    // Passes until one leaves every cell as it found it, at most `maxRuns` (at least one);
    // `eachRun` is called after every pass. A program without feedback needs one.
    TSettleResult Settle(int maxRuns, const std::function<void()>& eachRun = {});

    // The value output marker `marker` reads from the memory (0 for a marker the program does
    // not have).
    uint32_t Output(size_t marker) const;
    std::vector<uint32_t> Outputs() const;
    // The value of cell `addr`; false outside the memory.
    bool Cell(int32_t addr) const {
        return addr >= 0 && size_t(addr) < FMemory.size() && FMemory[size_t(addr)] != 0;
    }
    const TMemory& Memory() const { return FMemory; }
    // Every cell back to 0, as a memory just made.
    void ResetMemory();

private:
    void Pass();

    std::shared_ptr<const TProgram> FProgram;
    TMemory FMemory;
    std::vector<uint32_t> FInputs;
};
