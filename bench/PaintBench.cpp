// Painting a document of 10 000 elements (markers, components and wires placed with the editor's
// own mouse handlers) into a full-HD surface at several scroll positions.
#include "document/CrcDoc.h"
#include "document/QuietHost.h"
#include "library/Lib.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void EnsureGuiApp() {
    static std::unique_ptr<QGuiApplication> app = [] {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wb_bench_paint";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

class TBenchHost : public TQuietHost {
public:
    TLibrary Lib{1u};
    TLibrary& Library() override { return Lib; }
};

// A Not gate: one input on row 2, one output on row 2, a drawn body of 31 x 41.
int32_t RegisterNot(TLibrary& lib) {
    TLibComponent rec;
    rec.ClassName = QStringLiteral("Not");
    QImage body(31, 41, QImage::Format_RGB32);
    body.fill(Qt::white);
    {
        QPainter p(&body);
        p.drawRect(0, 0, 30, 40);
        p.drawEllipse(22, 17, 6, 6);
    }
    rec.CompBodyBmp.SetFromImage(body);
    rec.CompSmallIco.SetFromImage(body.scaled(24, 24));
    rec.InputPosArray = {2};
    rec.OutputPosArray = {2};
    rec.InputIndexArray = {0};
    rec.OutputIndexArray = {0};
    rec.RegOutputArray = {TRegOutRec{1, -1}};
    rec.MemoryLen = 2;
    rec.Code = {TCodeRec{0, 0, opNot, 1, 0, -1, 0}};
    rec.CodeLen = 1;
    rec.CompKey = QString(64, QLatin1Char('N'));
    return lib.AddComponent(rec);
}

struct TBigCircuit {
    TBenchHost Host;
    std::unique_ptr<TCircuitDoc> Doc;
    size_t Elements = 0;
};

// 2000 cells of input marker -> Not -> output marker with two wires: 10 000 elements.
TBigCircuit& BigCircuit() {
    static std::unique_ptr<TBigCircuit> c = [] {
        EnsureGuiApp();
        auto ptr = std::make_unique<TBigCircuit>();
        TBigCircuit& big = *ptr;
        const int32_t notId = RegisterNot(big.Host.Lib);
        big.Doc = std::make_unique<TCircuitDoc>(big.Host);
        TCircuitDoc& d = *big.Doc;
        d.Resize(10000, 5000);
        auto place = [&](int32_t code, int x, int y) {
            d.SetTool(code);
            d.MouseMove(Qt::NoModifier, x, y);
            d.MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
            d.MouseUp(Qt::LeftButton, Qt::NoModifier, x, y);
        };
        // A wire from the pin under pointer position a to the pin under b (pins are hit strictly
        // inside their zones, so the pointer stands a little off the connection points).
        auto wire = [&](QPoint a, QPoint b) {
            d.SetTool(ecLink);
            d.MouseMove(Qt::NoModifier, a.x(), a.y());
            d.MouseDown(Qt::LeftButton, Qt::NoModifier, a.x(), a.y());
            d.MouseUp(Qt::LeftButton, Qt::NoModifier, a.x(), a.y());
            d.MouseMove(Qt::NoModifier, b.x(), b.y());
            d.MouseDown(Qt::LeftButton, Qt::NoModifier, b.x(), b.y());
            d.MouseUp(Qt::LeftButton, Qt::NoModifier, b.x(), b.y());
            d.ResetLinkMode();
        };
        for (int cell = 0; cell < 2000; ++cell) {
            const int x = 60 + (cell % 40) * 240;
            const int y = 40 + (cell / 40) * 90;
            place(ecInput1, x, y + 20); // pin at (x + 10, y + 20)
            place(notId, x + 60, y);    // input pin (x + 50, y + 20), output (x + 100, y + 20)
            place(ecOutput1, x + 160, y + 20); // pin at (x + 150, y + 20)
            wire({x + 8, y + 20}, {x + 52, y + 20});
            wire({x + 98, y + 20}, {x + 152, y + 20});
        }
        d.ResetSelection();
        big.Elements = d.InputList().size() + d.OutputList().size() + d.ComponentList().size() +
                       d.LinkList().size();
        // Run values on the wires, as after a run with highlighting on.
        d.Compile();
        return ptr;
    }();
    return *c;
}

void BM_PaintVisibleArea(benchmark::State& state) {
    TBigCircuit& big = BigCircuit();
    TCircuitDoc& d = *big.Doc;
    d.Resize(1920, 1080);
    const int sx = int(state.range(0)), sy = int(state.range(1));
    d.ScrollTo(Qt::Horizontal, sx);
    d.ScrollTo(Qt::Vertical, sy);
    QImage surface(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&surface);
        d.Paint(p);
        p.end();
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = double(big.Elements);
}
BENCHMARK(BM_PaintVisibleArea)
    ->Args({0, 0})
    ->Args({4000, 2000})
    ->Args({8080, 3920})
    ->Unit(benchmark::kMillisecond);

void BM_UsedArea(benchmark::State& state) {
    TCircuitDoc& d = *BigCircuit().Doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.UsedArea());
}
BENCHMARK(BM_UsedArea)->Unit(benchmark::kMillisecond);

} // namespace
