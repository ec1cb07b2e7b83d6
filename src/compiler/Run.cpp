// The simulation run: input values into their cells, one pass of the code, output values back.
// The memory is never cleared, so a circuit with feedback starts each run from the cells the
// previous run left.
#include "compiler/CircuitPins.h"
#include "compiler/Settle.h"
#include "model/CrcDoc.h"

#include <algorithm>

namespace {

bool CellAt(const TMemory& memory, int32_t addr, bool* value) {
    if (addr < 0 || size_t(addr) >= memory.size()) return false;
    *value = memory[size_t(addr)] != 0;
    return true;
}

// The value an output pin reads: its net's source cell; false without a source or a cell.
bool OutputPinValue(const TMemory& memory, PLinkNode pin) {
    bool v = false;
    return pin && pin->Tail && CellAt(memory, pin->Tail->Addr, &v) && v;
}

} // namespace

void TCircuitDoc::Compile() {
    ResetOutputs();
    TraceNets();
    SortComponents();
    LinkCode();
    LoadInputs();
    RunCode();
    StoreOutputs();
    ColorNets();
}

void TCircuitDoc::Rerun(int runs, bool colorWires) {
    for (int i = 0; i < runs; ++i) {
        ResetOutputs();
        LoadInputs();
        RunCode();
        StoreOutputs();
    }
    // Colouring reads only the cells, so colouring once after the last run gives its colours.
    if (runs > 0 && colorWires) ColorNets();
}

void TCircuitDoc::ResetOutputs() {
    for (const auto& m : FOutputList) {
        if (m->LibID() == ecOutput1)
            m->SetValue(false);
        else
            m->SetIntVal(0);
    }
    FHost.RepaintDocument(this);
}

void TCircuitDoc::LoadInputs() {
    // Each input pin's value goes into the cell its node got from the last link.
    ForEachCircuitPin(FInputList, TPinSide::Inputs, [this](const TCircuitPin& pin) {
        const PLinkNode n = pin.Node;
        if (n && n->Addr >= 0 && size_t(n->Addr) < FMemory.size())
            FMemory[size_t(n->Addr)] = pin.Value();
    });
}

void TCircuitDoc::RunCode() {
    // The execution form was built for this memory by the last link.
    if (FExec.MemLen() <= FMemory.size()) FExec.Run(FMemory.data());
}

void TCircuitDoc::StoreOutputs() {
    for (const auto& m : FOutputList) {
        if (m->LibID() == ecOutput1) {
            m->SetValue(OutputPinValue(FMemory, m->MainNode()));
        } else {
            uint32_t v = 0;
            const TLinkCollection& pins = m->Output();
            for (size_t i = 0; i < pins.size() && i < 32; ++i)
                if (OutputPinValue(FMemory, pins[i])) v |= uint32_t(1) << i;
            m->SetIntVal(v);
        }
    }
    FHost.RepaintDocument(this);
}

// The Run command's steps with its one run replaced by runs until the memory rests.
TSettleResult TCircuitDoc::RunUntilStable(int maxRuns) {
    ResetOutputs();
    TraceNets();
    SortComponents();
    LinkCode();
    return Settle(maxRuns);
}

TSettleResult TCircuitDoc::Settle(int maxRuns, const std::function<void()>& eachRun) {
    TSettleResult result = TSettler(*this).Run(maxRuns, eachRun);
    ColorWires();
    return result;
}

void TCircuitDoc::ResetMemory() {
    std::fill(FMemory.begin(), FMemory.end(), uint8_t(0));
}

void TCircuitDoc::ColorWires() {
    ColorNets();
}
