// The blocks of a program's code and the flags a change of each cell sets.
#include "compiler/BlockCode.h"

#include <algorithm>

TBlockCode::TBlockCode(const TExecCode& exec, const TDependents& deps) {
    const std::vector<TExecOp>& ops = exec.Ops();
    if (!deps.SingleWriters() || ops.empty() || deps.Cells() < exec.MemLen()) return;
    FBlocks = (ops.size() + BlockOps - 1) / BlockOps;
    FOps.reserve(ops.size() + 1);
    std::vector<uint32_t> marks;
    for (size_t k = 0; k < ops.size(); ++k) {
        const TExecOp& o = ops[k];
        FOps.push_back(TOp{o.A, o.B, o.R, o.Lut, uint32_t(FMarks.size())});
        // A reader later in the same block runs anyway; one in a later block is due in this pass;
        // one at or before this instruction read the old value and is due in the next.
        marks.clear();
        const size_t block = k / BlockOps;
        for (const uint32_t* j = deps.Begin(o.R); j != deps.End(o.R); ++j) {
            if (*j > k && *j / BlockOps == block) continue;
            marks.push_back(uint32_t(*j > k ? *j / BlockOps : FBlocks + *j / BlockOps));
        }
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
        FMarks.insert(FMarks.end(), marks.begin(), marks.end());
    }
    FOps.push_back(TOp{0, 0, 0, 0, uint32_t(FMarks.size())});
    FUsable = true;
}

void TBlockCode::MarkReaders(const TDependents& deps, uint32_t cell, uint8_t* due) {
    if (cell >= deps.Cells()) return;
    for (const uint32_t* j = deps.Begin(cell); j != deps.End(cell); ++j)
        due[*j / BlockOps] = 1;
}

bool TBlockCode::AnyDue(const uint8_t* due) const {
    return std::any_of(due, due + FBlocks, [](uint8_t d) { return d != 0; });
}

bool TBlockCode::Run(uint8_t* m, uint8_t* due) const {
    if (!FUsable) return false;
    const TOp* const op = FOps.data();
    const uint32_t* const marks = FMarks.data();
    const size_t ops = FOps.size() - 1;
    uint8_t changed = 0;
    for (size_t b = 0; b < FBlocks; ++b) {
        if (!due[b]) continue;
        due[b] = 0;
        const TOp* const end = op + std::min(ops, (b + 1) * BlockOps);
        // Branch-free: a flag is or-ed with the change (0 or 1), so an unchanged cell costs no
        // mispredicted jump.
        for (const TOp* o = op + b * BlockOps; o != end; ++o) {
            const uint8_t v = uint8_t((o->Lut >> ((uint32_t(m[o->A]) << 1) | m[o->B])) & 1u);
            const uint8_t change = v ^ m[o->R];
            m[o->R] = v;
            changed |= change;
            for (uint32_t i = o->Marks; i != o[1].Marks; ++i)
                due[marks[i]] |= change;
        }
    }
    // The next pass's flags become this pass's.
    uint8_t* const next = due + FBlocks;
    std::copy(next, next + FBlocks, due);
    std::fill(next, next + FBlocks, uint8_t(0));
    return changed != 0;
}
