// The document's side of the component compiler: its linked code turned into library code, and
// the memory and code sizes of the component it becomes.
#include "authoring/PinLists.h"
#include "document/CrcDoc.h"
#include "library/Lib.h"

void TCircuitDoc::ReIndexIO() {
    const auto inputs = uint32_t(std::max(FBuild.InputCount, 0));
    for (TCodeRec& c : FBuild.Code) {
        c.I1b = c.I2b = c.Rb = -1;
        // An operand that reads an input cell names the input pin of the same index.
        if (c.I1 < inputs) c.I1b = int16_t(c.I1);
        if (c.I2 < inputs) c.I2b = int16_t(c.I2);
    }
    // The instruction that computes an output pin's cell names that pin; when two pins share a
    // cell, the later pin wins.
    const std::vector<TMarkerPin> outputs = OutputPins(*this);
    const TProgram* program = FSim.Program();
    for (size_t n = 0; n < outputs.size(); ++n) {
        const PLinkNode node = outputs[n].Node;
        const int32_t netCell = node && program ? program->NetCellOf(*node) : -1;
        if (netCell < 0) continue;
        const auto cell = uint32_t(netCell);
        for (TCodeRec& c : FBuild.Code)
            if (c.R == cell) c.Rb = int16_t(n);
    }
}

int32_t TCircuitDoc::CalcMemoryLen() const {
    int64_t len = int64_t(InputPins(*this).size());
    const TLibComponentCollection& reg = Lib().RegComponents();
    const TProgram* program = FSim.Program();
    for (const auto& comp : FCircuit.ComponentList) {
        if (comp->LibID() < 0 || size_t(comp->LibID()) >= reg.size()) continue;
        len += reg[size_t(comp->LibID())].MemoryLen;
        for (const PLinkNode pin : comp->Input())
            if (pin && program && program->Traced(*pin)) --len;
    }
    return int32_t(std::clamp<int64_t>(len, INT32_MIN, INT32_MAX));
}

int32_t TCircuitDoc::GetCodeLen() const {
    return int32_t(FBuild.Code.size());
}

int32_t TCircuitDoc::GetMemoryLen() const {
    return int32_t(FSim.Memory().size());
}
