// A built circuit as a simulation runs it: the execution form of its linked code, the length of
// its memory, the cells of every marker's pins, and per node of the circuit its net's source and
// cell. A build makes one and nothing changes it
// afterwards, so any number of simulations may run one program at the same time, each in a
// memory of its own (src/compiler/Simulation.h).
#pragma once

#include "compiler/BlockCode.h"
#include "compiler/Dependents.h"
#include "compiler/ExecCode.h"
#include "model/LinkNode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TProgram {
public:
    // Per pin of a marker (pin i carries bit i of the marker's value): for an input marker the
    // cell its value goes into, for an output marker the cell it reads; -1 where there is none
    // (an input pin without a wire; an output pin without a source, which reads 0).
    using TPinCells = std::vector<int32_t>;

    // Per node number of the circuit as it was numbered for the build (TCircuit::NumberNodes):
    // Source, the number of the source pin node of the node's net (a source pin names itself),
    // -1 for a node no source reaches; Cell, the cell of a source pin, -1 for every other node.
    struct TNodeTables {
        std::vector<int32_t> Source;
        std::vector<int32_t> Cell;
    };

    TProgram() = default;
    // `falseCell`: the cell the code reads as constant 0, or -1 when it has none.
    TProgram(TExecCode exec, size_t memLen, int32_t falseCell, std::vector<TPinCells> inputs,
             std::vector<TPinCells> outputs, TNodeTables nodes = {});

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
    // For a program with feedback, the instructions a change of each cell concerns (empty
    // without feedback: one pass settles such a program).
    const TDependents& Dependents() const { return FDependents; }
    // For a program with feedback whose cells each have one writer, its code in blocks for passes
    // that run only the blocks a change concerns (not Usable otherwise).
    const TBlockCode& Blocks() const { return FBlocks; }

    // What the build knew of a node of the circuit. A node without a number of the build's
    // numbering (made after it) is on no traced net and has no cell.
    size_t NodeCount() const { return FNodes.Source.size(); }
    // The number of the source pin node of the node's net, -1 when no source reaches it.
    int32_t SourceOf(const TLinkNode& n) const {
        return n.Index < FNodes.Source.size() ? FNodes.Source[n.Index] : -1;
    }
    bool Traced(const TLinkNode& n) const { return SourceOf(n) >= 0; }
    // The node's own cell: an input pin of the circuit or a component output pin; -1 otherwise.
    int32_t CellOf(const TLinkNode& n) const {
        return n.Index < FNodes.Cell.size() ? FNodes.Cell[n.Index] : -1;
    }
    // The cell of the node's net (its source's cell), -1 when it has none.
    int32_t NetCellOf(const TLinkNode& n) const {
        const int32_t s = SourceOf(n);
        return s >= 0 ? FNodes.Cell[size_t(s)] : -1;
    }
    // The colour a wire through the node shows for `memory`, a memory of this program: red on a
    // net whose cell holds 1, blue on any other traced net, the default colour off them.
    template <typename TMem> TNodeColor ColorOf(const TLinkNode& n, const TMem& memory) const {
        const int32_t s = SourceOf(n);
        if (s < 0) return cDefault;
        const int32_t cell = FNodes.Cell[size_t(s)];
        return cell >= 0 && size_t(cell) < memory.size() && memory[size_t(cell)] != 0 ? cRed
                                                                                      : cBlue;
    }

private:
    TExecCode FExec;
    size_t FMemLen = 0;
    int32_t FFalseCell = -1;
    std::vector<TPinCells> FInputs, FOutputs;
    bool FReadsBeforeWrite = false;
    TDependents FDependents;
    TBlockCode FBlocks;
    TNodeTables FNodes;
};
