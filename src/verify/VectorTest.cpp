// Vector tests, row by row or 64 rows per pass.
//
// Row by row, for every row in file order:
//   1. `reset`: every memory cell back to 0; nothing to compare.
//   2. The row's input values into the simulation; clock columns at 0 when the row pulses.
//   3. A pulse: runs until stable, a time step; then the clocks at 1.
//   4. Runs until stable, a time step, the outputs read and compared.
//
// 64 rows per pass (no feedback, no pulse, no reset): a row's outputs then depend only on its
// inputs and on cells no run writes, so row k of a batch goes into bit k of every cell: the
// input cells get the batch's bits, one pass of the code computes all 64, and each row's outputs
// are gathered from the bits of their cells.
#include "verify/VectorTest.h"

#include "compiler/Lanes.h"
#include "model/Circuit.h"
#include "verify/VectorFile.h"
#include "verify/Waveform.h"

#include <algorithm>

TVectorTest::TVectorTest(const TCircuit& circuit, const TSimulation& sim, const TVectorFile& file)
    : FFile(file), FSim(sim) {
    for (size_t k = 0; k < circuit.InputList.size(); ++k)
        FSim.SetInput(k, circuit.InputList[k]->Word());
}

bool TVectorTest::CanRunParallel() const {
    return !FFile.Sequential() && FSim.Program() && !FSim.Program()->ReadsBeforeWrite();
}

TVecReport TVectorTest::Run(int maxRuns, TWaveform* waveform, size_t lastRow) {
    FSim.ResetMemory();
    FTime = 0;
    if (FFile.Rows().empty()) return {};
    if (lastRow >= FFile.Rows().size()) lastRow = FFile.Rows().size() - 1;
    if (!CanRunParallel()) return RunRows(maxRuns, waveform, lastRow);
    if (lastRow + 1 == FFile.Rows().size()) return RunParallel(waveform);
    // Without feedback one row shows as it would after all the rows before it.
    ApplyInputs(lastRow, true);
    FSim.Settle(1);
    TVecFailure f;
    f.Row = lastRow;
    CheckOutputs(lastRow, f);
    TVecReport report;
    Record(report, std::move(f));
    return report;
}

TVecReport TVectorTest::RunWindow(int maxRuns, TWaveform* waveform) {
    if (FFile.FirstRow() == 0) {
        FSim.ResetMemory();
        FTime = 0;
    }
    if (FFile.Rows().empty()) return {};
    if (!CanRunParallel()) return RunRows(maxRuns, waveform, FFile.Rows().size() - 1);
    return RunParallel(waveform);
}

void TVectorTest::ApplyInputs(size_t row, bool clockLevel) {
    const TVecCell* cells = FFile.Cells(FFile.Rows()[row]);
    const auto& columns = FFile.Columns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].Input)
            FSim.SetInput(columns[c].Marker,
                          cells[c].Clock ? uint32_t(clockLevel) : cells[c].Value);
}

void TVectorTest::CheckOutputs(size_t row, TVecFailure& f) const {
    const TVecCell* cells = FFile.Cells(FFile.Rows()[row]);
    const auto& columns = FFile.Columns();
    f.Got.assign(columns.size(), 0);
    f.Failed.assign(columns.size(), 0);
    for (size_t c = 0; c < columns.size(); ++c) {
        f.Got[c] =
            columns[c].Input ? FSim.Input(columns[c].Marker) : FSim.Output(columns[c].Marker);
        if (!columns[c].Input && ((f.Got[c] ^ cells[c].Value) & cells[c].Care) != 0)
            f.Failed[c] = 1;
    }
}

void TVectorTest::Record(TVecReport& report, TVecFailure&& f) const {
    const bool failed =
        !f.Settled || std::find(f.Failed.begin(), f.Failed.end(), 1) != f.Failed.end();
    if (!failed) {
        ++report.Passed;
        return;
    }
    ++report.Failed;
    report.Failures.push_back(std::move(f));
}

TVecReport TVectorTest::RunRows(int maxRuns, TWaveform* waveform, size_t lastRow) {
    TVecReport report;
    uint64_t& time = FTime;
    for (size_t r = 0; r <= lastRow; ++r) {
        const TVecRow& row = FFile.Rows()[r];
        if (row.Reset) {
            FSim.ResetMemory();
            continue;
        }
        TVecFailure f;
        f.Row = r;
        ApplyInputs(r, false);
        if (row.Clock) {
            TSettleResult low = FSim.Settle(maxRuns);
            if (!low.Settled) f.Settled = false, f.Settle = low;
            if (waveform) waveform->Step(time++, FSim);
            ApplyInputs(r, true);
        }
        TSettleResult high = FSim.Settle(maxRuns);
        if (!high.Settled && f.Settled) f.Settled = false, f.Settle = high;
        if (waveform) waveform->Step(time++, FSim);
        CheckOutputs(r, f);
        Record(report, std::move(f));
    }
    return report;
}

TVecReport TVectorTest::RunParallel(TWaveform* waveform) {
    TVecReport report;
    report.Parallel = true;
    // The input cells take the simulation's values (those of inputs the file does not set stay).
    FSim.Run();
    const TMemory& memory = FSim.Memory();
    const TProgram& program = *FSim.Program();
    const TExecCode& exec = program.Exec();
    std::vector<uint64_t> lanes(std::max(memory.size(), exec.MemLen()));
    for (size_t c = 0; c < memory.size(); ++c)
        lanes[c] = memory[c] ? ~uint64_t(0) : 0;
    // The input columns' pins and the output columns' cells as signals of the lanes.
    const auto& columns = FFile.Columns();
    const size_t width = columns.size();
    std::vector<size_t> inCols, outCols;
    std::vector<std::vector<int32_t>> inCells, outCells;
    for (size_t c = 0; c < width; ++c) {
        if (columns[c].Input) {
            inCols.push_back(c);
            inCells.push_back(program.Inputs()[columns[c].Marker]);
        } else {
            outCols.push_back(c);
            outCells.push_back(program.Outputs()[columns[c].Marker]);
        }
    }
    const TLaneSignals inSignals(inCells), outSignals(outCells);
    const size_t nIn = inCols.size(), nOut = outCols.size();
    std::vector<uint32_t> inValues(64 * nIn), outValues(64 * nOut);
    // The input markers' values per row, for the waveform.
    std::vector<uint32_t> markerValues;
    if (waveform) markerValues = FSim.Inputs();

    const auto& rows = FFile.Rows();
    for (size_t base = 0; base < rows.size(); base += 64) {
        const int count = int(std::min<size_t>(64, rows.size() - base));
        const TVecCell* first = FFile.Cells(rows[base]);
        for (int k = 0; k < count; ++k)
            for (size_t i = 0; i < nIn; ++i)
                inValues[size_t(k) * nIn + i] = first[size_t(k) * width + inCols[i]].Value;
        inSignals.Scatter(inValues.data(), nIn, count, lanes.data());
        exec.Run64(lanes.data());
        outSignals.Gather(lanes.data(), outValues.data());
        for (int k = 0; k < count; ++k) {
            const TVecCell* cells = first + size_t(k) * width;
            const uint32_t* got = outValues.data() + size_t(k) * nOut;
            bool fail = false;
            for (size_t o = 0; o < nOut; ++o) {
                const TVecCell& want = cells[outCols[o]];
                fail |= ((got[o] ^ want.Value) & want.Care) != 0;
            }
            if (waveform) {
                for (size_t i = 0; i < nIn; ++i)
                    markerValues[columns[inCols[i]].Marker] = cells[inCols[i]].Value;
                waveform->StepLane(FFile.FirstRow() + base + size_t(k), lanes.data(), k,
                                   markerValues.data());
            }
            if (!fail) {
                ++report.Passed;
                continue;
            }
            TVecFailure f;
            f.Row = base + size_t(k);
            f.Got.assign(width, 0);
            f.Failed.assign(width, 0);
            for (size_t i = 0; i < nIn; ++i)
                f.Got[inCols[i]] = cells[inCols[i]].Value;
            for (size_t o = 0; o < nOut; ++o) {
                const TVecCell& want = cells[outCols[o]];
                f.Got[outCols[o]] = got[o];
                f.Failed[outCols[o]] = ((got[o] ^ want.Value) & want.Care) != 0;
            }
            ++report.Failed;
            report.Failures.push_back(std::move(f));
        }
    }
    // The simulation as after the last row.
    ApplyInputs(rows.size() - 1, true);
    FSim.Settle(1);
    return report;
}

QString TVectorTest::FailureLine(const TVectorFile& file, const TVecFailure& f,
                                 const TCircuit& circuit) {
    QStringList parts;
    if (!f.Settled) {
        const QStringList names = f.Settle.ChangingNames(circuit);
        parts << QStringLiteral("did not settle after %1 runs").arg(f.Settle.Runs) +
                     (names.isEmpty() ? QString()
                                      : QStringLiteral(" (%1 kept changing)")
                                            .arg(names.join(QStringLiteral(", "))));
    }
    const TVecRow& row = file.Rows()[f.Row];
    const TVecCell* cells = file.Cells(row);
    for (size_t c = 0; c < file.Columns().size(); ++c) {
        if (c >= f.Failed.size() || !f.Failed[c]) continue;
        const TVecColumn& col = file.Columns()[c];
        parts << QStringLiteral("%1 = %2, expected %3")
                     .arg(col.Name, TVectorFile::Format(f.Got[c], cells[c], col.Bits),
                          TVectorFile::FormatExpected(cells[c], col.Bits));
    }
    return QStringLiteral("line %1: %2").arg(row.Line).arg(parts.join(QStringLiteral("; ")));
}
