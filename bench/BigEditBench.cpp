// Interactive editing speed in a generated layered circuit of 100 000 gates (with about 280 000
// links, the trunks a million pixels long): a pointer move, a click of the wire being drawn, a
// click that selects, a poke in Live Mode (settle and paint), a press that starts a rectangle, one
// step of a drag, building the spatial index, and a rectangle selection of the visible area. The
// view stands inside the drawing area, where the circuit is densest.
#include "CircuitGen.h"
#include "compiler/Settle.h"
#include "library/Lib.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kGates = 100000;
// The visible part: content x from 2000, y from 1000, 1200 x 800 pixels.
constexpr int kScrollX = 2000, kScrollY = 1000;

struct TBigLayered {
    std::unique_ptr<QGuiApplication> App;
    std::unique_ptr<TCircuitKit> Kit = std::make_unique<TCircuitKit>();
    TCircuitDoc& Doc() { return *Kit->Doc; }
    TLibrary& Lib() { return Kit->Host.Lib; }

    // Gate column `layer`, row `row` of the generated circuit: its top-left corner.
    static QPoint GateAt(int layer, int row) { return QPoint(300 + 200 * layer, 100 + 60 * row); }

    // Pointer events at content position p.
    void Move(QPoint p) { Doc().MouseMove({}, p.x() - Doc().ScrollX(), p.y() - Doc().ScrollY()); }
    void Down(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        Doc().MouseDown(b, {}, p.x() - Doc().ScrollX(), p.y() - Doc().ScrollY());
    }
    void Up(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        Doc().MouseUp(b, {}, p.x() - Doc().ScrollX(), p.y() - Doc().ScrollY());
    }
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
        Move(p);
        Down(p, b);
        Up(p, b);
    }

    TBigLayered() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wb_bench_core";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) App = std::make_unique<QGuiApplication>(argc, argv);
        MakeLayered(*Kit, kGates);
        // The history starts from the generated circuit, as after reading it from a file.
        Doc().CommitEdit();
        Doc().Resize(1200, 800);
        Doc().ScrollTo(Qt::Horizontal, kScrollX);
        Doc().ScrollTo(Qt::Vertical, kScrollY);
        Doc().SetTool(ecSelect);
    }
};

TBigLayered& Big() {
    static TBigLayered doc;
    return doc;
}

void Count(benchmark::State& state, const TCircuitDoc& d) {
    state.counters["elements"] =
        double(d.ComponentList().size() + d.InputList().size() + d.OutputList().size());
    state.counters["links"] = double(d.LinkList().size());
}

// Pointer moves across the visible area, over pins, wires and empty space.
void BM_BigPointerMove(benchmark::State& state) {
    TBigLayered& b = Big();
    b.Doc().SetTool(ecSelect);
    int k = 0;
    for (auto _ : state) {
        b.Doc().MouseMove({}, 17 + (k * 37) % 1150, 11 + (k * 23) % 780);
        ++k;
    }
    Count(state, b.Doc());
}
BENCHMARK(BM_BigPointerMove)->Unit(benchmark::kMicrosecond);

// One click of the link tool while a wire is drawn: the pointer move to the next bend, the press
// that adds the node (the pin and junction search) and the release. The wire runs in the free
// strip below a gate and is started and removed outside the timing.
void BM_BigWireClick(benchmark::State& state) {
    TBigLayered& b = Big();
    TCircuitDoc& d = b.Doc();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint g = TBigLayered::GateAt(11 + k % 3, 20 + k % 7);
        const QPoint start = g + QPoint(60, 50), bend = g + QPoint(170, 50);
        b.Doc().SetTool(ecLink);
        b.Click(start);
        state.ResumeTiming();
        b.Click(bend);
        state.PauseTiming();
        if (d.LinkMode() != lmBuild || d.CurLink()->Nodes.size() != 2)
            state.SkipWithError("the wire did not get its bend");
        // The unfinished wire goes again without a step of the history.
        d.DeleteEmptyLink(d.CurLink());
        d.ResetLinkMode();
        state.ResumeTiming();
        ++k;
    }
    b.Doc().SetTool(ecSelect);
    Count(state, d);
}
BENCHMARK(BM_BigWireClick)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The click that starts a wire in free space: its name, its first node and the junction search.
void BM_BigWireStart(benchmark::State& state) {
    TBigLayered& b = Big();
    TCircuitDoc& d = b.Doc();
    int k = 0;
    for (auto _ : state) {
        const QPoint g = TBigLayered::GateAt(11 + k % 3, 20 + k % 7);
        b.Doc().SetTool(ecLink);
        b.Click(g + QPoint(60, 50));
        state.PauseTiming();
        if (d.LinkMode() != lmBuild) state.SkipWithError("no wire was started");
        d.DeleteEmptyLink(d.CurLink());
        d.ResetLinkMode();
        state.ResumeTiming();
        ++k;
    }
    b.Doc().SetTool(ecSelect);
    Count(state, d);
}
BENCHMARK(BM_BigWireStart)->Iterations(100)->Unit(benchmark::kMicrosecond);

// A click of the selection tool on a gate: press and release select it with its wires (the
// release also ends the edit, which the history compares).
void BM_BigSelectClick(benchmark::State& state) {
    TBigLayered& b = Big();
    b.Doc().SetTool(ecSelect);
    int k = 0;
    for (auto _ : state) {
        b.Click(TBigLayered::GateAt(10 + k % 5, 17 + k % 11) + QPoint(10, 10));
        ++k;
    }
    Count(state, b.Doc());
}
BENCHMARK(BM_BigSelectClick)->Iterations(50)->Unit(benchmark::kMicrosecond);

// What the release of a click ends with when the circuit did not change: the history compares
// the whole circuit with its last state (most of a select click's time).
void BM_BigCommitUnchanged(benchmark::State& state) {
    TCircuitDoc& d = Big().Doc();
    for (auto _ : state)
        d.CommitEdit();
    Count(state, d);
}
BENCHMARK(BM_BigCommitUnchanged)->Iterations(50)->Unit(benchmark::kMicrosecond);

// A poke in Live Mode: an input changes, the circuit settles with it (no build: the circuit did
// not change), and the visible area is painted with the new values.
void BM_BigLivePoke(benchmark::State& state) {
    TCircuitDoc& d = Big().Doc();
    if (!d.BuildCurrent()) d.RunUntilStable(TSettleResult::DefaultMaxRuns);
    QImage image(1200, 800, QImage::Format_RGB32);
    TIOMarker& input = *d.InputList().front();
    for (auto _ : state) {
        d.SetInputValue(input, input.Word() ^ 1);
        benchmark::DoNotOptimize(d.Settle(TSettleResult::DefaultMaxRuns));
        QPainter painter(&image);
        d.Paint(painter);
    }
    Count(state, d);
}
BENCHMARK(BM_BigLivePoke)->Iterations(50)->Unit(benchmark::kMicrosecond);

// The press of the selection tool beside the selection: the selection is dropped and a rectangle
// starts (the release is outside the timing).
void BM_BigRectanglePress(benchmark::State& state) {
    TBigLayered& b = Big();
    TCircuitDoc& d = b.Doc();
    b.Doc().SetTool(ecSelect);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint g = TBigLayered::GateAt(10 + k % 5, 17 + k % 11);
        b.Click(g + QPoint(10, 10)); // a gate and its wires selected
        const QPoint free = g + QPoint(70, 50);
        b.Move(free);
        state.ResumeTiming();
        b.Down(free);
        state.PauseTiming();
        if (!d.Moving() || !d.SelectedCompList().empty())
            state.SkipWithError("the press did not start a rectangle");
        b.Up(free);
        state.ResumeTiming();
        ++k;
    }
    Count(state, d);
}
BENCHMARK(BM_BigRectanglePress)->Iterations(50)->Unit(benchmark::kMicrosecond);

// One step of a drag of a gate with its three wires, a cell to the left and back.
void BM_BigDragStep(benchmark::State& state) {
    TBigLayered& b = Big();
    TCircuitDoc& d = b.Doc();
    b.Doc().SetTool(ecSelect);
    const QPoint grab = TBigLayered::GateAt(12, 22) + QPoint(10, 10);
    b.Click(grab);
    b.Move(grab);
    b.Down(grab);
    const TBaseComponent* gate = d.SelectedCompList().empty() ? nullptr : d.SelectedCompList()[0];
    const int x0 = gate ? gate->X() : 0;
    b.Move(grab + QPoint(-10, 0));
    if (!gate || gate->X() != x0 - 10) state.SkipWithError("the gate does not follow the pointer");
    b.Move(grab);
    int k = 0;
    for (auto _ : state) {
        b.Move(grab + QPoint((k % 2) ? 0 : -10, 0));
        ++k;
    }
    if (k % 2) b.Move(grab);
    b.Up(grab);
    if (d.SelectedCompList().size() != 1) state.SkipWithError("no gate was dragged");
    Count(state, d);
}
BENCHMARK(BM_BigDragStep)->Unit(benchmark::kMicrosecond);

// A drag step followed by a pointer move's search, as when the button is released and the
// pointer moves on: whatever the index must catch up on after a step is in this figure.
void BM_BigDragStepThenSearch(benchmark::State& state) {
    TBigLayered& b = Big();
    TCircuitDoc& d = b.Doc();
    b.Doc().SetTool(ecSelect);
    const QPoint grab = TBigLayered::GateAt(13, 24) + QPoint(10, 10);
    b.Click(grab);
    int k = 0;
    for (auto _ : state) {
        d.NudgeSelection((k % 2) ? 1 : -1, 0);
        b.Move(grab + QPoint(-13, 0));
        ++k;
    }
    if (k % 2) d.NudgeSelection(1, 0);
    Count(state, d);
}
BENCHMARK(BM_BigDragStepThenSearch)->Unit(benchmark::kMicrosecond);

// The spatial index built anew (after a deletion, an undo, a paste or a load) by the search that
// follows: the elements' grids by a pointer move's pin search (0), the links' grid by a new node's
// segment search (1).
void BM_BigIndexBuild(benchmark::State& state) {
    TBigLayered& b = Big();
    TCircuitDoc& d = b.Doc();
    for (auto _ : state) {
        d.GeometryChanged();
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(d.ConnectorAt(kScrollX + 100, kScrollY + 100));
        else
            benchmark::DoNotOptimize(d.SegmentAt(kScrollX + 100, kScrollY + 100));
    }
    Count(state, d);
}
BENCHMARK(BM_BigIndexBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A rectangle over the whole visible area: everything in it is selected (the selection is
// dropped again outside the timing).
void BM_BigSelectVisibleArea(benchmark::State& state) {
    TBigLayered& b = Big();
    TCircuitDoc& d = b.Doc();
    const QPoint from(kScrollX, kScrollY), to(kScrollX + 1200, kScrollY + 800);
    for (auto _ : state) {
        d.SelectInRect(from, to);
        state.PauseTiming();
        state.counters["selected"] =
            double(d.SelectedCompList().size() + d.SelectedLinkList().size());
        d.ResetSelection();
        state.ResumeTiming();
    }
    Count(state, d);
}
BENCHMARK(BM_BigSelectVisibleArea)->Unit(benchmark::kMicrosecond);

} // namespace
