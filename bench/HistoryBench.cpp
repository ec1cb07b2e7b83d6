// The edit history's costs on generated layered circuits: what keeping the history adds to one
// edit (the commit after a move or a delete), one undo or redo, and the memory of 100 steps.
// The circuit size is the number of elements: components, markers and links.
#include "CircuitGen.h"
#include "history/History.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct THeldDoc {
    std::unique_ptr<TCircuitKit> Kit;
    int Gates = -1;
};

size_t Elements(const TCircuitDoc& d) {
    return d.ComponentList().size() + d.InputList().size() + d.OutputList().size() +
           d.LinkList().size();
}

// A layered circuit of about `elements` elements, its history started afresh.
TCircuitDoc& Held(int elements) {
    static THeldDoc held;
    // A gate of the layered circuits brings about three links with it.
    const int gates = elements / 4;
    if (!held.Kit || held.Gates != gates) {
        held.Kit.reset();
        held.Kit = std::make_unique<TCircuitKit>();
        MakeLayered(*held.Kit, gates);
        held.Gates = gates;
        held.Kit->Doc->CommitEdit();
    }
    return *held.Kit->Doc;
}

// The selection: every element touching the rectangle, with the links on its pins.
void SelectBlock(TCircuitDoc& d, int col, int rows, int firstRow = 0) {
    d.ResetSelection();
    const int top = 100 + 60 * firstRow;
    d.SelectInRect(QPoint(300 + 200 * col, top), QPoint(300 + 200 * col + 40, top + 60 * rows));
    d.CalcMoveDir();
    d.CommitEdit();
}

void Report(benchmark::State& state, const TCircuitDoc& d) {
    state.counters["elements"] = double(Elements(d));
    state.counters["historyMB"] = double(d.History().MemoryBytes()) / double(1 << 20);
}

// The commit after one gate moved by a cell: a capture of the whole circuit and its comparison.
void BM_CommitMove(benchmark::State& state) {
    TCircuitDoc& d = Held(int(state.range(0)));
    SelectBlock(d, 3, 1);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.ShiftSelection(k++ % 2 ? -10 : 10, Qt::Horizontal);
        state.ResumeTiming();
        d.CommitEdit();
    }
    Report(state, d);
}
BENCHMARK(BM_CommitMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The commit after ten gates and their wires were deleted (undone again outside the timing).
void BM_CommitDelete(benchmark::State& state) {
    TCircuitDoc& d = Held(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SelectBlock(d, 4, 10);
        d.DeleteComponents();
        state.ResumeTiming();
        d.CommitEdit();
        state.PauseTiming();
        d.Undo();
        state.ResumeTiming();
    }
    Report(state, d);
}
BENCHMARK(BM_CommitDelete)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One undo or one redo of a delete of 100 gates with their wires.
void BM_UndoRedo(benchmark::State& state) {
    TCircuitDoc& d = Held(int(state.range(0)));
    SelectBlock(d, 5, 100);
    d.DeleteComponents();
    d.CommitEdit();
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            d.Undo();
        else
            d.Redo();
        undo = !undo;
    }
    if (!undo) d.Redo();
    Report(state, d);
}
BENCHMARK(BM_UndoRedo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100 steps: 50 moves of 100 gates with their wires and 50 deletes of 10 gates.
void BM_HundredSteps(benchmark::State& state) {
    for (auto _ : state) {
        TCircuitDoc& d = Held(int(state.range(0)));
        const size_t before = d.History().Count();
        for (int i = 0; i < 50; ++i) {
            SelectBlock(d, 6 + i % 20, 100);
            d.ShiftSelection(10, Qt::Vertical);
            d.CommitEdit();
            SelectBlock(d, 6 + (i + 7) % 20, 10, 100 + 12 * i);
            d.DeleteComponents();
            d.CommitEdit();
        }
        state.counters["steps"] = double(d.History().Count() - before);
        Report(state, d);
    }
}
BENCHMARK(BM_HundredSteps)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
