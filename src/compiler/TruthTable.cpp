// Truth tables: row-by-row runs, or 64 rows per pass over bit lanes when no cell carries a value
// from one pass into the next.
#include "compiler/TruthTable.h"

#include "compiler/Settle.h"
#include "model/CrcDoc.h"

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

std::vector<int32_t> TTruthTable::OutputCells(const TIOMarker& m, size_t memLen) {
    std::vector<int32_t> cells;
    auto cellOf = [memLen](PLinkNode pin) {
        if (!pin || !pin->Tail) return -1;
        const int32_t a = pin->Tail->Addr;
        return a >= 0 && size_t(a) < memLen ? a : -1;
    };
    if (m.Bits() == 1)
        cells.push_back(cellOf(m.MainNode()));
    else
        for (size_t i = 0; i < m.Output().size() && i < 32; ++i) cells.push_back(cellOf(m.Output()[i]));
    return cells;
}

TTruthTable::TTruthTable(TCircuitDoc& doc) : FDoc(doc) {
    const auto& inputs = doc.InputList();
    for (size_t k = inputs.size(); k-- > 0;) {
        const TIOMarker& m = *inputs[k];
        if (m.Bits() == 1) {
            if (m.MainNode()) FBits.push_back({k, 0, m.MainNode()->Addr});
        } else {
            for (size_t i = 0; i < m.Input().size() && i < 32; ++i)
                if (m.Input()[i]) FBits.push_back({k, int(i), m.Input()[i]->Addr});
        }
    }
}

QString TTruthTable::Header() const {
    QStringList ins, outs;
    for (const auto& m : FDoc.InputList()) ins << m->Name();
    for (const auto& m : FDoc.OutputList()) outs << m->Name();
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

void TTruthTable::ApplyInputs(const std::vector<uint32_t>& inputs) const {
    const auto& markers = FDoc.InputList();
    for (size_t k = 0; k < markers.size(); ++k) {
        if (markers[k]->Bits() == 1)
            markers[k]->SetValue(inputs[k] != 0);
        else
            markers[k]->SetIntVal(inputs[k]);
    }
}

std::vector<uint32_t> TTruthTable::ReadOutputs() const {
    std::vector<uint32_t> outs;
    for (const auto& m : FDoc.OutputList())
        outs.push_back(m->Bits() == 1 ? uint32_t(m->Value()) : m->IntVal());
    return outs;
}

bool TTruthTable::Run(const TRowFn& fn, bool parallel, int settleRuns) {
    if (FBits.size() > size_t(MaxInputBits)) return false;
    const uint64_t rows = uint64_t(1) << FBits.size();
    FParallel = parallel && !FDoc.ExecCode().ReadsBeforeWrite();
    if (FParallel)
        RunParallel(fn, rows);
    else
        RunRows(fn, rows, settleRuns);
    return true;
}

void TTruthTable::RunRows(const TRowFn& fn, uint64_t rows, int settleRuns) {
    std::vector<uint32_t> inputs(FDoc.InputList().size());
    TSettler settler(FDoc);
    for (uint64_t r = 0; r < rows; ++r) {
        SetRow(r, inputs);
        ApplyInputs(inputs);
        if (settleRuns > 0)
            FRowSettled = settler.Run(settleRuns, {}).Settled;
        else
            FDoc.Rerun(1, false);
        fn(inputs, ReadOutputs());
    }
    FDoc.ColorWires(); // the wires show the last row
    FRowSettled = true;
}

void TTruthTable::RunParallel(const TRowFn& fn, uint64_t rows) {
    const TMemory& memory = FDoc.Memory();
    const TExecCode& exec = FDoc.ExecCode();
    // Every cell starts as the memory holds it in all 64 lanes; cells that no instruction writes
    // and no row loads keep that value in every row.
    std::vector<uint64_t> lanes(std::max(memory.size(), exec.MemLen()));
    for (size_t c = 0; c < memory.size(); ++c) lanes[c] = memory[c] ? ~uint64_t(0) : 0;

    std::vector<std::vector<int32_t>> outCells;
    for (const auto& m : FDoc.OutputList()) outCells.push_back(OutputCells(*m, lanes.size()));

    // Lane k of a pass carries row base + k: the six lowest row bits vary across the lanes.
    static const uint64_t lowBits[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull,
                                        0xF0F0F0F0F0F0F0F0ull, 0xFF00FF00FF00FF00ull,
                                        0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};
    std::vector<uint32_t> inputs(FDoc.InputList().size());
    std::vector<uint32_t> outputs(outCells.size());
    for (uint64_t base = 0; base < rows; base += 64) {
        for (size_t j = 0; j < FBits.size(); ++j) {
            const int32_t cell = FBits[j].Cell;
            if (cell < 0 || size_t(cell) >= lanes.size()) continue;
            lanes[size_t(cell)] = j < 6 ? lowBits[j] : ((base >> j) & 1u) ? ~uint64_t(0) : 0;
        }
        exec.Run64(lanes.data());
        const uint64_t count = std::min<uint64_t>(64, rows - base);
        for (uint64_t k = 0; k < count; ++k) {
            for (size_t o = 0; o < outCells.size(); ++o) {
                uint32_t v = 0;
                for (size_t i = 0; i < outCells[o].size(); ++i) {
                    const int32_t cell = outCells[o][i];
                    if (cell >= 0 && ((lanes[size_t(cell)] >> k) & 1u)) v |= uint32_t(1) << i;
                }
                outputs[o] = v;
            }
            SetRow(base + k, inputs);
            fn(inputs, outputs);
        }
    }
    // Leave the document as the last of the row-by-row runs would: without feedback that run
    // depends only on its inputs and on cells no row writes.
    SetRow(rows - 1, inputs);
    ApplyInputs(inputs);
    FDoc.Rerun(1);
}
