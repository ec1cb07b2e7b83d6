// A simulation's passes. The memory is never cleared by a pass, so a circuit with feedback starts
// each pass from the cells the previous one left.
#include "compiler/Simulation.h"

#include <algorithm>

TSimulation::TSimulation(std::shared_ptr<const TProgram> program) {
    Load(std::move(program));
}

void TSimulation::Load(std::shared_ptr<const TProgram> program) {
    FProgram = std::move(program);
    const size_t inputs = FProgram ? FProgram->Inputs().size() : 0;
    FInputs.resize(inputs, 0);
    FMemory.resize(FProgram ? FProgram->MemLen() : 0, 0);
    if (FProgram && FProgram->FalseCell() >= 0) FMemory[size_t(FProgram->FalseCell())] = 0;
}

void TSimulation::SetInput(size_t marker, uint32_t value) {
    if (marker < FInputs.size()) FInputs[marker] = value;
}

uint32_t TSimulation::Input(size_t marker) const {
    return marker < FInputs.size() ? FInputs[marker] : 0;
}

void TSimulation::Pass() {
    if (!FProgram) return;
    const auto& markers = FProgram->Inputs();
    for (size_t m = 0; m < markers.size(); ++m) {
        const TProgram::TPinCells& cells = markers[m];
        for (size_t i = 0; i < cells.size() && i < 32; ++i)
            if (cells[i] >= 0) FMemory[size_t(cells[i])] = uint8_t((FInputs[m] >> i) & 1u);
    }
    const TExecCode& exec = FProgram->Exec();
    if (exec.MemLen() <= FMemory.size()) exec.Run(FMemory.data());
}

void TSimulation::Run(int runs) {
    for (int i = 0; i < runs; ++i)
        Pass();
}

uint32_t TSimulation::Output(size_t marker) const {
    if (!FProgram || marker >= FProgram->Outputs().size()) return 0;
    const TProgram::TPinCells& cells = FProgram->Outputs()[marker];
    uint32_t v = 0;
    for (size_t i = 0; i < cells.size() && i < 32; ++i)
        if (Cell(cells[i])) v |= uint32_t(1) << i;
    return v;
}

std::vector<uint32_t> TSimulation::Outputs() const {
    std::vector<uint32_t> v(FProgram ? FProgram->Outputs().size() : 0);
    for (size_t m = 0; m < v.size(); ++m)
        v[m] = Output(m);
    return v;
}

void TSimulation::ResetMemory() {
    std::fill(FMemory.begin(), FMemory.end(), uint8_t(0));
}
