#include "compiler/Program.h"

#include <utility>

TProgram::TProgram(TExecCode exec, size_t memLen, int32_t falseCell, std::vector<TPinCells> inputs,
                   std::vector<TPinCells> outputs, TNodeTables nodes)
    : FExec(std::move(exec)), FMemLen(memLen), FFalseCell(falseCell), FInputs(std::move(inputs)),
      FOutputs(std::move(outputs)), FNodes(std::move(nodes)) {
    // A cell outside the memory is no cell: such a pin is left alone or reads 0.
    for (auto* side : {&FInputs, &FOutputs})
        for (TPinCells& pins : *side)
            for (int32_t& cell : pins)
                if (cell < 0 || size_t(cell) >= FMemLen) cell = -1;
    FReadsBeforeWrite = FExec.ReadsBeforeWrite();
    if (FReadsBeforeWrite) {
        std::vector<int32_t> inputCells;
        for (const TPinCells& pins : FInputs)
            inputCells.insert(inputCells.end(), pins.begin(), pins.end());
        FDependents = TDependents(FExec, inputCells);
        FBlocks = TBlockCode(FExec, FDependents);
    }
    // Both tables cover every node (a source number is a node number of the same build).
    FNodes.Cell.resize(FNodes.Source.size(), -1);
}
