// The truth table of a built circuit: one run per combination of its connected input bits, each
// from the memory the previous row left, evaluated 64 rows per pass when the circuit has no
// feedback.
#pragma once

#include "compiler/Simulation.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TCircuit;

class TTruthTable {
public:
    static constexpr int MaxInputBits = 24;

    // Values of every input marker and every output marker for one row, in list order.
    using TRowFn = std::function<void(const std::vector<uint32_t>& inputs,
                                      const std::vector<uint32_t>& outputs)>;

    // `sim` runs a build of `circuit` (a document's simulation after Build or Compile), and the
    // circuit stays unchanged while the table runs. The rows run in a copy of the simulation;
    // neither it nor the circuit is touched.
    TTruthTable(const TCircuit& circuit, const TSimulation& sim);

    // Number of connected input bits: pins of input markers that have a wire.
    int InputBits() const { return int(FBits.size()); }
    // "IN1 IN2 | OUT1 OUT2": the input marker names, then the output marker names.
    QString Header() const;
    static QString FormatRow(const std::vector<uint32_t>& inputs,
                             const std::vector<uint32_t>& outputs);

    // The rows of one pass (64, fewer only when the table is smaller; one row at a time when the
    // rows run one by one), handed out together.
    struct TRowBatch {
        uint64_t First = 0;               // number of the batch's first row
        int Count = 0;                    // rows in the batch
        size_t Inputs = 0, Outputs = 0;   // values per row: one per input, one per output marker
        const uint32_t* In = nullptr;     // Count * Inputs values, row after row
        const uint32_t* Out = nullptr;    // Count * Outputs values, row after row
        const uint8_t* Settled = nullptr; // per row, 0 where its runs did not come to rest;
                                          // nullptr: every row did
    };
    using TBatchFn = std::function<void(const TRowBatch&)>;

    // Runs every row in counting order (the last input marker's lowest connected bit counts
    // fastest) and reports each. Rows are evaluated 64 at a time when `parallel` is allowed and
    // no instruction reads a cell before the pass writes it; otherwise one run per row. Either way
    // the rows are those of repeated Run presses, and Simulation() ends as after the last row.
    // With `settleRuns` above 0 a circuit with feedback runs until stable for every row (at most
    // that many runs) instead of running once: the rows a vector file expects.
    // Returns false without running when there are more than MaxInputBits input bits.
    bool RunBatches(const TBatchFn& fn, bool parallel = true, int settleRuns = 0);
    // The same, one row at a time.
    bool Run(const TRowFn& fn, bool parallel = true, int settleRuns = 0);
    // Whether the last Run evaluated 64 rows per pass.
    bool RanParallel() const { return FParallel; }
    // The simulation the rows ran in: the one given as the table began, then as after the last
    // row (TCircuitDoc::ShowSimulation shows it).
    const TSimulation& Simulation() const { return FSim; }

private:
    struct TBit {
        size_t Marker; // index in the input list
        int Pin;       // bit of the marker
        int32_t Cell;  // its input cell
    };

    void SetRow(uint64_t row, std::vector<uint32_t>& inputs) const;
    void ApplyInputs(const std::vector<uint32_t>& inputs);
    void RunRows(const TBatchFn& fn, uint64_t rows, int settleRuns);
    void RunParallel(const TBatchFn& fn, uint64_t rows);

    const TCircuit& FCircuit;
    TSimulation FSim;
    std::vector<TBit> FBits; // FBits[j] takes bit j of the row number
    bool FParallel = false;
};
