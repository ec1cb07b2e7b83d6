// A simulation's passes. The memory is never cleared by a pass, so a circuit with feedback starts
// each pass from the cells the previous one left.
#include "compiler/Simulation.h"

#include <algorithm>
#include <cstring>

namespace {
// Calls fn(cell, bit) for every input pin of `program` that has a cell: the bit of `inputs` a pass
// writes there before the code.
template <class Fn>
void ForEachInputBit(const TProgram& program, const std::vector<uint32_t>& inputs, Fn&& fn) {
    const auto& markers = program.Inputs();
    for (size_t m = 0; m < markers.size(); ++m)
        for (size_t i = 0; i < markers[m].size() && i < 32; ++i)
            if (markers[m][i] >= 0) fn(uint32_t(markers[m][i]), uint8_t((inputs[m] >> i) & 1u));
}
} // namespace

TSimulation::TSimulation(std::shared_ptr<const TProgram> program) {
    Load(std::move(program));
}

void TSimulation::Load(std::shared_ptr<const TProgram> program) {
    FProgram = std::move(program);
    const size_t inputs = FProgram ? FProgram->Inputs().size() : 0;
    FInputs.resize(inputs, 0);
    FMemory.resize(FProgram ? FProgram->MemLen() : 0, 0);
    if (FProgram && FProgram->FalseCell() >= 0) FMemory[size_t(FProgram->FalseCell())] = 0;
    FDueKnown = FBlockDueKnown = false;
}

void TSimulation::SetInput(size_t marker, uint32_t value) {
    if (marker < FInputs.size()) FInputs[marker] = value;
}

uint32_t TSimulation::Input(size_t marker) const {
    return marker < FInputs.size() ? FInputs[marker] : 0;
}

void TSimulation::Pass() {
    if (!FProgram) return;
    ForEachInputBit(*FProgram, FInputs,
                    [this](uint32_t cell, uint8_t bit) { FMemory[cell] = bit; });
    const TExecCode& exec = FProgram->Exec();
    if (exec.MemLen() <= FMemory.size()) exec.Run(FMemory.data());
    FDueKnown = FBlockDueKnown = false;
}

bool TSimulation::ChangePass() {
    const TExecCode& exec = FProgram->Exec();
    const TDependents& deps = FProgram->Dependents();
    const size_t ops = exec.Size();
    const size_t words = (ops + 63) / 64;
    const bool code = exec.MemLen() <= FMemory.size() && deps.Cells() > 0;
    if (!FDueKnown || FDue.size() != words) {
        FDue.assign(words, ~uint64_t(0));
        if (ops % 64) FDue.back() = (uint64_t(1) << (ops % 64)) - 1;
        FDueNext.assign(words, 0);
        FLogged.assign(FMemory.size(), 0);
        FDueKnown = true;
    }
    FBlockDueKnown = false;
    // Run one by one, an instruction costs about ten times what it costs in a whole pass: past
    // a tenth of the code the rest of the pass runs whole, its changes found by comparison,
    // which needs every cell to change at most once in a pass.
    if (!code || !deps.SingleWriters()) return ChangeOnly(SIZE_MAX);
    return ChangeOnly(ops / 10);
}

bool TSimulation::WholeFrom(size_t from) {
    const TDependents& deps = FProgram->Dependents();
    const TExecCode& exec = FProgram->Exec();
    FBefore.assign(FMemory.begin(), FMemory.end());
    exec.RunFrom(FMemory.data(), from);
    FInstructionsRun += exec.Size() - from;
    // A cell the rest of the pass changed was read with its old value by the instructions up to
    // its writer: they are due in the next pass.
    bool same = true;
    const size_t n = FMemory.size(), cells = deps.Cells();
    const uint8_t* now = FMemory.data();
    const uint8_t* was = FBefore.data();
    for (size_t at = 0; at < n; at += 8) {
        uint64_t a = 0, b = 0;
        const size_t len = std::min<size_t>(8, n - at);
        std::memcpy(&a, now + at, len);
        std::memcpy(&b, was + at, len);
        if (a == b) continue;
        for (size_t c = at; c < at + len; ++c) {
            if (now[c] == was[c]) continue;
            same = false;
            if (c >= cells) continue;
            const int64_t writer = deps.LastWriter(uint32_t(c));
            for (const uint32_t* k = deps.Begin(uint32_t(c)); k != deps.End(uint32_t(c)); ++k) {
                if (int64_t(*k) > writer) break;
                FDueNext[*k >> 6] |= uint64_t(1) << (*k & 63);
            }
        }
    }
    return same;
}

bool TSimulation::ChangeOnly(size_t budget) {
    const TExecCode& exec = FProgram->Exec();
    const TDependents& deps = FProgram->Dependents();
    const std::vector<TExecOp>& ops = exec.Ops();
    const bool code = exec.MemLen() <= FMemory.size() && deps.Cells() > 0;
    const size_t words = (ops.size() + 63) / 64;
    FChanged.clear();
    // Plain pointers: the cells are bytes, and a byte store may alias any member, so the loop
    // below would otherwise reload every member after every write.
    uint8_t* const mem = FMemory.data();
    uint8_t* const logged = FLogged.data();
    uint64_t* const due = FDue.data();
    uint64_t* const dueNext = FDueNext.data();
    const TExecOp* const op = ops.data();
    const uint32_t cells = uint32_t(deps.Cells());
    std::vector<std::pair<uint32_t, uint8_t>>& changed = FChanged;
    // A cell takes a new value at instruction `at` (-1: the inputs): the change is noted, and the
    // instructions it concerns run later in this pass or, those at or before `at` (the front of
    // its ascending list), in the next.
    auto write = [&](uint32_t cell, uint8_t v, int64_t at) __attribute__((always_inline)) {
        const uint8_t old = mem[cell];
        if (old == v) return;
        if (!logged[cell]) {
            logged[cell] = 1;
            changed.push_back({cell, old});
        }
        mem[cell] = v;
        if (!code || cell >= cells) return;
        const uint32_t* k = deps.Begin(cell);
        const uint32_t* const end = deps.End(cell);
        for (; k != end && int64_t(*k) <= at; ++k)
            dueNext[*k >> 6] |= uint64_t(1) << (*k & 63);
        for (; k != end; ++k)
            due[*k >> 6] |= uint64_t(1) << (*k & 63);
    };
    // 1. The input values into their cells.
    ForEachInputBit(*FProgram, FInputs, [&](uint32_t cell, uint8_t bit) { write(cell, bit, -1); });
    // 2. The instructions due, in code order; a change wakes the ones it concerns.
    uint64_t run = 0;
    size_t rest = SIZE_MAX; // where the pass goes on whole
    if (code)
        for (size_t w = 0; w < words && rest == SIZE_MAX; ++w)
            for (uint64_t bits = due[w]; bits; bits = due[w]) {
                due[w] = bits & (bits - 1);
                const size_t k = w * 64 + size_t(__builtin_ctzll(bits));
                const TExecOp& o = op[k];
                write(o.R, uint8_t((o.Lut >> ((uint32_t(mem[o.A]) << 1) | mem[o.B])) & 1u),
                      int64_t(k));
                if (++run >= budget) {
                    rest = k + 1;
                    break;
                }
            }
    FInstructionsRun += run;
    // 3. The memory is as the pass found it when every changed cell is back at its old value.
    bool same = true;
    for (const auto& [cell, old] : changed) {
        logged[cell] = 0;
        if (mem[cell] != old) same = false;
    }
    if (rest != SIZE_MAX) {
        // Every instruction from here on runs: none is left due in this pass.
        std::fill(FDue.begin(), FDue.end(), 0);
        same = WholeFrom(rest) && same;
    }
    FDue.swap(FDueNext);
    return same;
}

bool TSimulation::BlockPass() {
    const TBlockCode& blocks = FProgram->Blocks();
    if (!FBlockDueKnown || FBlockDue.size() != blocks.DueLen()) {
        // Nothing known: every block is due.
        FBlockDue.assign(blocks.DueLen(), 0);
        std::fill_n(FBlockDue.begin(), blocks.Blocks(), uint8_t(1));
        FBlockDueKnown = true;
    }
    FDueKnown = false;
    uint8_t* const due = FBlockDue.data();
    const TDependents& deps = FProgram->Dependents();
    bool changed = false;
    ForEachInputBit(*FProgram, FInputs, [&](uint32_t cell, uint8_t bit) {
        if (FMemory[cell] == bit) return;
        FMemory[cell] = bit;
        changed = true;
        TBlockCode::MarkReaders(deps, cell, due);
    });
    // With no block due the pass would change nothing.
    if (FProgram->Exec().MemLen() <= FMemory.size() && (changed || blocks.AnyDue(due)))
        changed = blocks.Run(FMemory.data(), due) || changed;
    return !changed;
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
    FDueKnown = FBlockDueKnown = false;
}
