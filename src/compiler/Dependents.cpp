#include "compiler/Dependents.h"

TDependents::TDependents(const TExecCode& exec, const std::vector<int32_t>& inputCells) {
    const size_t cells = exec.MemLen();
    const auto& ops = exec.Ops();
    // Writers per cell, the inputs counting as one.
    std::vector<uint32_t> writers(cells, 0);
    for (int32_t c : inputCells)
        if (c >= 0 && size_t(c) < cells) writers[size_t(c)] = 1;
    FLastWriter.assign(cells, -1);
    for (size_t k = 0; k < ops.size(); ++k) {
        ++writers[ops[k].R];
        FLastWriter[ops[k].R] = int32_t(k);
    }
    for (uint32_t w : writers)
        if (w > 1) FSingleWriters = false;
    // Each instruction once per distinct cell that concerns it, counted, then filled in code
    // order (so every list ascends).
    auto forEachCell = [&](const TExecOp& o, auto&& fn) {
        fn(o.A);
        if (o.B != o.A) fn(o.B);
        if (writers[o.R] > 1 && o.R != o.A && o.R != o.B) fn(o.R);
    };
    std::vector<uint32_t> count(cells + 1, 0);
    for (const TExecOp& o : ops)
        forEachCell(o, [&](uint32_t c) { ++count[c + 1]; });
    for (size_t c = 0; c < cells; ++c)
        count[c + 1] += count[c];
    FStart = count;
    FOps.resize(count[cells]);
    for (size_t k = 0; k < ops.size(); ++k)
        forEachCell(ops[k], [&](uint32_t c) { FOps[count[c]++] = uint32_t(k); });
}
