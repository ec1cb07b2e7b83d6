// Painting a view of a 1200 x 800 window onto a generated document of 100 000 gates and markers,
// at 100 % and zoomed out to fit (10 %, where the drawing is plain boxes and lines), with the
// labels on; a repaint must stay under a frame (16 ms).
#include "CircuitGen.h"
#include "files/DocTree.h"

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
        static char name[] = "wb_bench_view";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

TCircuitKit& Big() {
    static std::unique_ptr<TCircuitKit> kit = [] {
        EnsureGuiApp();
        auto k = std::make_unique<TCircuitKit>();
        MakeLayered(*k, 100000, 16, 1000);
        k->Host.CompLabels = true;
        k->Host.IOLabels = true;
        return k;
    }();
    return *kit;
}

// Argument: zoom in percent (50: body pictures shrunk, the detailed drawing). The view shows the
// used area's top-left corner.
void BM_ViewPaint(benchmark::State& state) {
    TCircuitKit& k = Big();
    const double zoom = double(state.range(0)) / 100;
    QImage surface(1200, 800, QImage::Format_RGB32);
    const QRect used = k.Doc->UsedArea();
    const QRect area(used.topLeft(), QSize(int(1200 / zoom), int(800 / zoom)));
    for (auto _ : state) {
        QPainter p(&surface);
        p.scale(zoom, zoom);
        k.Doc->PaintArea(p, area);
    }
    state.counters["elements"] = double(k.Doc->ComponentList().size() + k.Doc->InputList().size() +
                                        k.Doc->OutputList().size());
    state.counters["links"] = double(k.Doc->LinkList().size());
}
BENCHMARK(BM_ViewPaint)->Arg(100)->Arg(50)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the document as the editor does: the file's bytes read into a fresh document, its
// tree filled, its first view painted at 100 % (which builds the spatial index). Must stay under
// a second.
void BM_OpenToFirstPaint(benchmark::State& state) {
    TCircuitKit& k = Big();
    static const QByteArray bytes = k.Doc->SaveToBytes();
    QImage surface(1200, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        auto doc = std::make_unique<TCircuitDoc>(k.Host);
        auto tree = std::make_unique<TDocTree>();
        doc->SetTreeView(tree.get());
        if (doc->LoadFromBytes(bytes) != TCircuitDoc::TLoadStatus::Ok) {
            state.SkipWithError("the generated circuit does not read back");
            break;
        }
        doc->LoadDocToTree();
        QPainter p(&surface);
        doc->PaintArea(p, QRect(0, 0, 1200, 800));
        p.end();
        state.PauseTiming();
        doc.reset();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
