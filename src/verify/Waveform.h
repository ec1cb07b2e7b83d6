// What a waveform shows of a built circuit, written as a Value Change Dump: every input marker,
// every output marker and every link with a name of its own (not the "Link" + number it was given).
#pragma once

#include "verify/Vcd.h"

#include <memory>
#include <vector>

class TCircuit;
class TSimulation;
class QIODevice;

class TWaveform {
public:
    // `sim` runs a build of `circuit`, whose markers and links stay as they are while the waveform
    // is written. The signals are in a scope named `scope` (the circuit's name).
    TWaveform(QIODevice& out, const TCircuit& circuit, const TSimulation& sim,
              const QString& scope);

    // The state of `sim`, a simulation of the same program, after a run: its inputs and
    // outputs, the links' cells.
    void Step(uint64_t time, const TSimulation& sim);
    // Lane `k` of a pass over 64 memories at once: the input markers hold `inputs` (one value per
    // input marker), outputs and links are read from the lanes.
    void StepLane(uint64_t time, const uint64_t* lanes, int k, const uint32_t* inputs);
    bool Flush() { return FWriter->Flush(); }

    const std::vector<TVcdWriter::TSignal>& Signals() const { return FSignals; }
    // True for a link name that is not the default "Link" + number.
    static bool OwnName(const QString& linkName);

private:
    size_t FInputs = 0, FOutputs = 0;
    std::vector<TVcdWriter::TSignal> FSignals;
    std::vector<std::vector<int32_t>> FOutputCells; // per output marker, per pin
    std::vector<int32_t> FLinkCells;                // per named link: its net's cell or -1
    std::vector<uint32_t> FValues;
    std::unique_ptr<TVcdWriter> FWriter;
};
