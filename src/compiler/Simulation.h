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
    // How Settle passes a program with feedback: whole passes (each runs all the code, the
    // memory copied and compared), change passes (only the instructions a change concerns), block
    // passes (only the blocks of code a change concerns, each run whole: TBlockCode; change passes
    // where the program's blocks are not usable), or whichever has taken least time per run in
    // this simulation's recent settles (the default; the others are tried again now and then).
    // The memory after every run is the same whichever runs.
    enum class TSettleMode : uint8_t { Auto, WholePasses, ChangePasses, BlockPasses };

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
    // A program with feedback settles pass by pass running only the instructions that a change
    // of one of their cells concerns (TDependents), in code order: every pass leaves the memory a
    // whole pass (Run) leaves, at the cost of what changed.
    TSettleResult Settle(int maxRuns, const std::function<void()>& eachRun = {});
    // The instructions this simulation's change passes have run so far (whole passes not
    // counted): what settling cost.
    uint64_t InstructionsRun() const { return FInstructionsRun; }
    void SetSettleMode(TSettleMode mode) { FMode = mode; }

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
    // One pass of a program with feedback that leaves the memory a whole pass leaves and learns
    // which instructions are due in the next; true when it left every cell as it found it. The
    // instructions due run one by one (ChangeOnly); when nothing is known, or once more of them
    // have run than a whole pass would cost, the rest of the pass runs whole and the cells it
    // changed are found by comparing the memory with a copy (WholeFrom).
    bool ChangePass();
    bool ChangeOnly(size_t budget);
    bool WholeFrom(size_t from);
    // One pass of the due blocks of the program's TBlockCode; true when it left every cell as it
    // found it.
    bool BlockPass();

    std::shared_ptr<const TProgram> FProgram;
    TMemory FMemory;
    std::vector<uint32_t> FInputs;

    // Change passes: the instructions due in this pass and in the next (bit k: instruction k),
    // valid only while FDueKnown (a whole pass, a new program or a cleared memory forget them:
    // the next change pass runs everything); the cells changed in a pass with their values before
    // it, each once (FLogged).
    std::vector<uint64_t> FDue, FDueNext;
    bool FDueKnown = false;
    std::vector<std::pair<uint32_t, uint8_t>> FChanged;
    std::vector<uint8_t> FLogged;
    TMemory FBefore;
    uint64_t FInstructionsRun = 0;
    // Block passes: per block whether it is due in this pass, then in the next (TBlockCode),
    // valid only while FBlockDueKnown (any other pass forgets them).
    std::vector<uint8_t> FBlockDue;
    bool FBlockDueKnown = false;
    // Auto: the time a settle has taken, in nanoseconds, per way (whole, change and block passes:
    // a running mean, 0 until measured), the settles done and the way kept to.
    TSettleMode FMode = TSettleMode::Auto;
    double FNs[3] = {0, 0, 0};
    uint32_t FSettles = 0;
    TSettleMode FWay = TSettleMode::ChangePasses; // the way Auto keeps to
    TSettleMode AutoWay();
    bool WholePassSettle(int maxRuns, const std::function<void(int)>& afterRun);
};
