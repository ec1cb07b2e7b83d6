// The document's runs: building, input values into their cells, one pass of the code, output
// values back, wire colours, and the design checks of the last build. The memory is never
// cleared, so a circuit with feedback starts each run from the cells the previous run left.
#include "compiler/Settle.h"
#include "document/CrcDoc.h"

#include <algorithm>

void TCircuitDoc::Build() {
    // The nodes keep their numbers until a build reaches a node made since; the values the wires
    // show are kept while the numbers they were taken by stay.
    FBuild = ::Compile(FCircuit, Lib());
    if (FBuild.Unnumbered) {
        FCircuit.NumberNodes();
        FWires = {};
        FBuild = ::Compile(FCircuit, Lib());
    }
    FSim.Load(FBuild.Program);
    FBuiltEdits = FEdit.Edits;
    FHost.RepaintDocument(this);
}

void TCircuitDoc::SetInputValue(TIOMarker& marker, uint32_t word) {
    marker.SetWord(word);
    FHost.RepaintDocument(this);
    FHost.InputChanged(this);
}

void TCircuitDoc::ColorNets() {
    // A batch document nobody sees coloured keeps no values for its wires.
    if (FUse == TDocUse::Batch && !FHost.HighlightingLink()) return;
    FWires = {FSim.SharedProgram(), FSim.Memory(), FEdit.Edits};
    FHost.RepaintDocument(this);
}

void TCircuitDoc::Compile() {
    ResetOutputs();
    Build();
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
    FOutputs.Clear();
    FHost.RepaintDocument(this);
}

void TCircuitDoc::LoadInputs() {
    // The markers' values go into their cells at the simulation's next pass.
    for (size_t k = 0; k < FCircuit.InputList.size(); ++k)
        FSim.SetInput(k, FCircuit.InputList[k]->Word());
}

void TCircuitDoc::RunCode() {
    FSim.Run();
}

void TCircuitDoc::StoreOutputs() {
    FOutputs.Store(FSim);
    FHost.RepaintDocument(this);
}

// The Run command's steps with its one run replaced by runs until the memory rests.
TSettleResult TCircuitDoc::RunUntilStable(int maxRuns) {
    ResetOutputs();
    Build();
    return Settle(maxRuns);
}

TSettleResult TCircuitDoc::Settle(int maxRuns, const std::function<void()>& eachRun) {
    ResetOutputs();
    LoadInputs();
    // The output markers follow every pass when someone looks after each one.
    TSettleResult result = FSim.Settle(maxRuns, [&] {
        if (!eachRun) return;
        StoreOutputs();
        eachRun();
    });
    StoreOutputs();
    ColorWires();
    return result;
}

void TCircuitDoc::ShowSimulation(const TSimulation& sim) {
    if (sim.Program() != FSim.Program()) return;
    FSim = sim;
    for (size_t k = 0; k < FCircuit.InputList.size(); ++k)
        FCircuit.InputList[k]->SetWord(sim.Input(k));
    StoreOutputs();
    ColorWires();
}

const TExecCode& TCircuitDoc::ExecCode() const {
    static const TExecCode none;
    return FSim.Program() ? FSim.Program()->Exec() : none;
}

void TCircuitDoc::ResetMemory() {
    FSim.ResetMemory();
}

void TCircuitDoc::ColorWires() {
    ColorNets();
}

TCircuitDoc::TFindings TCircuitDoc::DesignChecks() {
    return ::DesignChecks(FCircuit, FSim.Program());
}

uint8_t TCircuitDoc::Analize() {
    const TFindings found = DesignChecks();
    if (found.Result != 0) FHost.ShowWarning(found.Caption, found.Lines);
    return found.Result;
}
