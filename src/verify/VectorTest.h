// Runs a vector file on a built circuit: every row's inputs into the input markers, runs until
// stable (a clock pulse: with the clock at 0, then at 1), the outputs compared with the row's
// expected values. Rows run in order from the memory a freshly opened circuit has, so state
// carries from row to row; a combinational circuit tested without clock pulses and resets is
// evaluated 64 rows per pass.
#pragma once

#include "compiler/Settle.h"
#include "compiler/Simulation.h"

#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

class TCircuit;
class TVectorFile;
class TWaveform;

struct TVecFailure {
    size_t Row = 0;              // index in the file's rows
    std::vector<uint32_t> Got;   // per column: the value set (inputs) or read (outputs)
    std::vector<uint8_t> Failed; // per column: 1 where the output differs from the expected
    bool Settled = true;         // false: a run did not settle (Settle says what kept changing)
    TSettleResult Settle;
};

struct TVecReport {
    size_t Passed = 0;
    size_t Failed = 0; // rows with a differing output or a run that did not settle
    std::vector<TVecFailure> Failures;
    bool Parallel = false; // evaluated 64 rows per pass
};

class TVectorTest {
public:
    static constexpr size_t AllRows = std::numeric_limits<size_t>::max();

    // `sim` runs a build of `circuit` (a document's simulation after Build or Compile), the
    // circuit `file` was read against; both stay unchanged. The rows run in a copy of the
    // simulation whose inputs start at the input markers' values (an input the file does not set
    // keeps its marker's); neither the simulation nor the circuit is touched.
    TVectorTest(const TCircuit& circuit, const TSimulation& sim, const TVectorFile& file);

    // Runs the rows up to and including `lastRow`, at most `maxRuns` runs per settling, with a
    // time step of `waveform` per row (two per clock pulse). Simulation() is left as after the
    // last row run (TCircuitDoc::ShowSimulation shows it).
    TVecReport Run(int maxRuns, TWaveform* waveform = nullptr, size_t lastRow = AllRows);

    // Runs the rows of the file's current window (TVectorFile::Windows) as Run runs all rows: the
    // memory is reset before the file's first row only, and the next window goes on from where
    // this one left the simulation and the waveform's time. The rows of the failures are indexes
    // in the window.
    TVecReport RunWindow(int maxRuns, TWaveform* waveform = nullptr);

    // "line 7: S = 1, expected 0; C = 0, expected 1", in the bases the file used.
    static QString FailureLine(const TVectorFile& file, const TVecFailure& failure,
                               const TCircuit& circuit);

    const TSimulation& Simulation() const { return FSim; }

private:
    bool CanRunParallel() const;
    void ApplyInputs(size_t row, bool clockLevel);
    void CheckOutputs(size_t row, TVecFailure& f) const;
    void Record(TVecReport& report, TVecFailure&& f) const;
    TVecReport RunRows(int maxRuns, TWaveform* waveform, size_t lastRow);
    TVecReport RunParallel(TWaveform* waveform);

    const TVectorFile& FFile;
    TSimulation FSim;
    uint64_t FTime = 0; // the waveform's next time step when rows run one after the other
};
