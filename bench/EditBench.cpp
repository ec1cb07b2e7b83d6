// Interactive editing speed in a document of 10 000 elements: a pointer move (snapping, pin
// search, repaint of the visible area), a placement, a wire press, a click that selects, and one
// step of a drag.
#include "document/CrcDoc.h"
#include "document/QuietHost.h"
#include "library/Lib.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The main window's part: the palette reset, and painting the visible area on every repaint.
class TBenchHost : public TQuietHost {
public:
    TLibrary Lib{7u};
    TCircuitDoc* Doc = nullptr;
    bool PaintOnRepaint = false;
    QImage Surface{1200, 800, QImage::Format_RGB32};

    TLibrary& Library() override { return Lib; }
    bool HighlightingLink() const override { return false; }
    void RepaintDocument(TCircuitDoc* doc) override {
        if (!PaintOnRepaint || !doc) return;
        QPainter p(&Surface);
        doc->Paint(p);
    }
    void ResetOperation() override {
        if (Doc) Doc->ResetLinkMode();
    }
};

TLibComponent GateRecord() {
    TLibComponent r;
    r.ClassName = QStringLiteral("And");
    QImage body(31, 41, QImage::Format_RGB888);
    body.fill(Qt::white);
    r.CompBodyBmp.SetFromImage(body);
    r.CompSmallIco.SetFromImage(body.scaled(24, 23));
    r.InputPosArray = {1, 3};
    r.OutputPosArray = {2};
    r.InputIndexArray = {0, 1};
    r.OutputIndexArray = {0};
    r.RegOutputArray = {TRegOutRec{2, -1}};
    r.MemoryLen = 3;
    r.CodeLen = 1;
    r.Code = {TCodeRec{0, 1, opAnd, 2, 0, 1, 0}};
    r.CompKey = QString(64, QLatin1Char('B'));
    return r;
}

// Gates on a 100 x 60 grid, each output wired to the next gate's first input with one bend,
// and 1-bit markers between the gates: 10 000 elements in all.
struct TBigDoc {
    std::unique_ptr<QGuiApplication> App;
    TBenchHost Host;
    std::unique_ptr<TCircuitDoc> Doc;
    int32_t Gate = -1;
    static constexpr int Cols = 99, Rows = 81;
    static int GateX(int i) { return 40 + 100 * i; }
    static int GateY(int j) { return 20 + 60 * j; }

    void Click(int x, int y, Qt::KeyboardModifiers mods = {}) {
        Doc->MouseMove(mods, x - Doc->ScrollX(), y - Doc->ScrollY());
        Doc->MouseDown(Qt::LeftButton, mods, x - Doc->ScrollX(), y - Doc->ScrollY());
        Doc->MouseUp(Qt::LeftButton, mods, x - Doc->ScrollX(), y - Doc->ScrollY());
    }

    TBigDoc() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wb_bench_core";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) App = std::make_unique<QGuiApplication>(argc, argv);
        Gate = Host.Lib.AddComponent(GateRecord());
        Doc = std::make_unique<TCircuitDoc>(Host);
        Host.Doc = Doc.get();
        Doc->Resize(1200, 800);
        const auto ctrl = Qt::ControlModifier;
        Doc->SetTool(Gate);
        for (int j = 0; j < Rows; ++j)
            for (int i = 0; i < Cols; ++i)
                Click(GateX(i), GateY(j), ctrl);
        int markers = 10000 - Cols * Rows;
        for (int32_t code : {ecInput1, ecOutput1}) {
            Doc->SetTool(code);
            const int count = code == ecInput1 ? markers / 2 : markers - markers / 2;
            for (int k = 0; k < count; ++k) {
                const int cell = code == ecInput1 ? k : markers / 2 + k;
                Click(GateX(cell % Cols) + 65, GateY(cell / Cols) + (code == ecInput1 ? 10 : 40),
                      ctrl);
            }
        }
        // Wires: output (x + 40, y + 20) to the next gate's input (x + 90, y + 10).
        for (int j = 0; j < Rows; ++j)
            for (int i = 0; i + 1 < Cols; ++i) {
                Doc->SetTool(ecLink);
                const int x = GateX(i), y = GateY(j);
                Click(x + 37, y + 20);
                Click(x + 90, y + 20);
                Click(x + 93, y + 10);
            }
        Doc->SetTool(ecSelect);
        Click(5000, 4990); // empty the selection
        Doc->ScrollTo(Qt::Horizontal, 4000);
        Doc->ScrollTo(Qt::Vertical, 2000);
    }
};

TBigDoc& Big() {
    static TBigDoc doc;
    return doc;
}

void BM_PointerMove(benchmark::State& state) {
    TBigDoc& b = Big();
    b.Host.PaintOnRepaint = state.range(0) != 0;
    int k = 0;
    for (auto _ : state) {
        // Across the visible area, over pins and empty space.
        const int x = 17 + (k * 37) % 1150, y = 11 + (k * 23) % 780;
        b.Doc->MouseMove({}, x, y);
        ++k;
    }
    b.Host.PaintOnRepaint = false;
    state.counters["elements"] = double(b.Doc->ComponentList().size() + b.Doc->InputList().size() +
                                        b.Doc->OutputList().size());
    state.counters["links"] = double(b.Doc->LinkList().size());
}
BENCHMARK(BM_PointerMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Placement(benchmark::State& state) {
    TBigDoc& b = Big();
    // Empty space below a gate, in the visible area.
    const int x = TBigDoc::GateX(45) + 50, y = TBigDoc::GateY(35) + 50;
    for (auto _ : state) {
        b.Doc->SetTool(b.Gate);
        b.Doc->MouseMove({}, x - b.Doc->ScrollX(), y - b.Doc->ScrollY());
        b.Doc->MouseDown(Qt::LeftButton, {}, x - b.Doc->ScrollX(), y - b.Doc->ScrollY());
        state.PauseTiming();
        b.Doc->DeleteComponents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Placement)->Unit(benchmark::kMicrosecond);

void BM_WirePress(benchmark::State& state) {
    TBigDoc& b = Big();
    int k = 0;
    for (auto _ : state) {
        // A new wire's first node and a second node, in empty space; then it is removed again.
        b.Doc->SetTool(ecLink);
        const int x = TBigDoc::GateX(42 + k % 5) + 45, y = TBigDoc::GateY(34 + k % 5) + 50;
        b.Click(x, y);
        b.Click(x + 10, y);
        state.PauseTiming();
        b.Doc->ResetLinkMode();
        b.Doc->DeleteComponents();
        state.ResumeTiming();
        ++k;
    }
}
BENCHMARK(BM_WirePress)->Unit(benchmark::kMicrosecond);

void BM_SelectClick(benchmark::State& state) {
    TBigDoc& b = Big();
    b.Doc->SetTool(ecSelect);
    int k = 0;
    for (auto _ : state) {
        const int i = 40 + k % 10, j = 33 + k % 7;
        b.Click(TBigDoc::GateX(i) + 10, TBigDoc::GateY(j) + 10);
        ++k;
    }
}
BENCHMARK(BM_SelectClick)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state) {
    TBigDoc& b = Big();
    b.Doc->SetTool(ecSelect);
    const int x = TBigDoc::GateX(45) + 10, y = TBigDoc::GateY(35) + 10;
    b.Click(x, y);
    b.Doc->MouseMove({}, x - b.Doc->ScrollX(), y - b.Doc->ScrollY());
    b.Doc->MouseDown(Qt::LeftButton, {}, x - b.Doc->ScrollX(), y - b.Doc->ScrollY());
    int k = 0;
    for (auto _ : state) {
        // Back and forth along the gate's wires, one cell at a time.
        const int dx = (k % 2) ? 0 : 10;
        b.Doc->MouseMove({}, x + dx - b.Doc->ScrollX(), y + 10 * (k % 3) - b.Doc->ScrollY());
        ++k;
    }
    b.Doc->MouseUp(Qt::LeftButton, {}, 0, 0);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

} // namespace
