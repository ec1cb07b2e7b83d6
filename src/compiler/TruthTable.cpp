// Truth tables: row-by-row runs, or 64 rows per pass over bit lanes when no cell carries a value
// from one pass into the next.
#include "compiler/TruthTable.h"

#include "compiler/Lanes.h"
#include "model/Circuit.h"

#include <algorithm>

namespace {

QString Joined(const std::vector<uint32_t>& values) {
    QString s;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += QLatin1Char(' ');
        s += QString::number(values[i]);
    }
    return s;
}

QString TableLine(const QString& left, const QString& right) {
    QString line = left.isEmpty() ? QStringLiteral("|") : left + QStringLiteral(" |");
    if (!right.isEmpty()) line += QLatin1Char(' ') + right;
    return line;
}

} // namespace

TTruthTable::TTruthTable(const TCircuit& circuit, const TSimulation& sim)
    : FCircuit(circuit), FSim(sim) {
    if (!FSim.Program()) return;
    const auto& inputs = FSim.Program()->Inputs();
    for (size_t k = inputs.size(); k-- > 0;)
        for (size_t i = 0; i < inputs[k].size(); ++i)
            if (inputs[k][i] >= 0) FBits.push_back({k, int(i), inputs[k][i]});
}

QString TTruthTable::Header() const {
    QStringList ins, outs;
    for (const auto& m : FCircuit.InputList)
        ins << m->Name();
    for (const auto& m : FCircuit.OutputList)
        outs << m->Name();
    return TableLine(ins.join(QLatin1Char(' ')), outs.join(QLatin1Char(' ')));
}

QString TTruthTable::FormatRow(const std::vector<uint32_t>& inputs,
                               const std::vector<uint32_t>& outputs) {
    return TableLine(Joined(inputs), Joined(outputs));
}

void TTruthTable::SetRow(uint64_t row, std::vector<uint32_t>& inputs) const {
    std::fill(inputs.begin(), inputs.end(), 0u);
    for (size_t j = 0; j < FBits.size(); ++j)
        if ((row >> j) & 1u) inputs[FBits[j].Marker] |= uint32_t(1) << FBits[j].Pin;
}

void TTruthTable::ApplyInputs(const std::vector<uint32_t>& inputs) {
    for (size_t k = 0; k < inputs.size(); ++k)
        FSim.SetInput(k, inputs[k]);
}

bool TTruthTable::Run(const TRowFn& fn, bool parallel, int settleRuns) {
    std::vector<uint32_t> ins, outs;
    return RunBatches(
        [&](const TRowBatch& b) {
            for (int k = 0; k < b.Count; ++k) {
                ins.assign(b.In + size_t(k) * b.Inputs, b.In + size_t(k + 1) * b.Inputs);
                outs.assign(b.Out + size_t(k) * b.Outputs, b.Out + size_t(k + 1) * b.Outputs);
                fn(ins, outs);
            }
        },
        parallel, settleRuns);
}

bool TTruthTable::RunBatches(const TBatchFn& fn, bool parallel, int settleRuns) {
    if (FBits.size() > size_t(MaxInputBits)) return false;
    const uint64_t rows = uint64_t(1) << FBits.size();
    FParallel = parallel && FSim.Program() && !FSim.Program()->ReadsBeforeWrite();
    if (FParallel)
        RunParallel(fn, rows);
    else
        RunRows(fn, rows, settleRuns);
    return true;
}

void TTruthTable::RunRows(const TBatchFn& fn, uint64_t rows, int settleRuns) {
    std::vector<uint32_t> inputs(FCircuit.InputList.size());
    TRowBatch batch;
    batch.Count = 1;
    batch.Inputs = inputs.size();
    batch.Outputs = FCircuit.OutputList.size();
    for (uint64_t r = 0; r < rows; ++r) {
        SetRow(r, inputs);
        ApplyInputs(inputs);
        uint8_t settled = 1;
        if (settleRuns > 0)
            settled = FSim.Settle(settleRuns).Settled;
        else
            FSim.Run();
        const std::vector<uint32_t> outputs = FSim.Outputs();
        batch.First = r;
        batch.In = inputs.data();
        batch.Out = outputs.data();
        batch.Settled = &settled;
        fn(batch);
    }
}

void TTruthTable::RunParallel(const TBatchFn& fn, uint64_t rows) {
    const TMemory& memory = FSim.Memory();
    const TProgram& program = *FSim.Program();
    const TExecCode& exec = program.Exec();
    // Every cell starts as the memory holds it in all 64 lanes; cells that no instruction writes
    // and no row loads keep that value in every row.
    std::vector<uint64_t> lanes(std::max(memory.size(), exec.MemLen()));
    for (size_t c = 0; c < memory.size(); ++c)
        lanes[c] = memory[c] ? ~uint64_t(0) : 0;

    const TLaneSignals outputs(program.Outputs());

    // Lane k of a pass carries row base + k: the six lowest row bits vary across the lanes, the
    // others are the same for the whole pass. The input values of a row are those of the pass's
    // high bits or-ed with those of its low bits, worked out once for the 64 lanes.
    static const uint64_t lowBits[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull,
                                        0xF0F0F0F0F0F0F0F0ull, 0xFF00FF00FF00FF00ull,
                                        0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};
    const size_t markers = FCircuit.InputList.size();
    std::vector<uint32_t> low(64 * markers, 0u);
    for (size_t k = 0; k < 64; ++k)
        for (size_t j = 0; j < FBits.size() && j < 6; ++j)
            if ((k >> j) & 1u) low[k * markers + FBits[j].Marker] |= uint32_t(1) << FBits[j].Pin;
    std::vector<uint32_t> high(markers), ins(64 * markers), outs(64 * outputs.Count());

    TRowBatch batch;
    batch.Inputs = markers;
    batch.Outputs = outputs.Count();
    batch.In = ins.data();
    batch.Out = outs.data();
    for (uint64_t base = 0; base < rows; base += 64) {
        std::fill(high.begin(), high.end(), 0u);
        for (size_t j = 0; j < FBits.size(); ++j) {
            const bool one = j >= 6 && ((base >> j) & 1u);
            if (one) high[FBits[j].Marker] |= uint32_t(1) << FBits[j].Pin;
            const int32_t cell = FBits[j].Cell;
            if (cell < 0 || size_t(cell) >= lanes.size()) continue;
            lanes[size_t(cell)] = j < 6 ? lowBits[j] : one ? ~uint64_t(0) : 0;
        }
        exec.Run64(lanes.data());
        outputs.Gather(lanes.data(), outs.data());
        batch.First = base;
        batch.Count = int(std::min<uint64_t>(64, rows - base));
        for (int k = 0; k < batch.Count; ++k)
            for (size_t m = 0; m < markers; ++m)
                ins[size_t(k) * markers + m] = high[m] | low[size_t(k) * markers + m];
        fn(batch);
    }
    // The simulation ends as the last of the row-by-row runs would leave it: without feedback
    // that run depends only on its inputs and on cells no row writes.
    std::vector<uint32_t> inputs(markers);
    SetRow(rows - 1, inputs);
    ApplyInputs(inputs);
    FSim.Run();
}
