// The clipboard in a document of 10 000 elements: copying a block of 1 000 elements with their
// wires (the bytes, and the picture for other programs), and pasting it back beside
// the original, where every name clashes, with and without the document tree.
#include "CircuitKit.h"
#include "clipboard/ClipboardCodec.h"
#include "files/DocTree.h"

#include <QBuffer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// And gates on a 100 x 80 grid; in each row every gate's output drives the next gate's first input
// with one bend and its second input through a junction on that wire; a 1-bit input marker in
// every fourth gap between gates: 8 000 gates and 2 000 markers.
struct TClipDoc {
    std::unique_ptr<QGuiApplication> App;
    TCircuitKit Kit;
    TDocTree Tree;
    QByteArray Bytes; // the block, copied
    static constexpr int Cols = 100, Rows = 80;
    static int GateX(int i) { return 40 + 100 * i; }
    static int GateY(int j) { return 20 + 60 * j; }

    TClipDoc() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wb_bench_core";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) App = std::make_unique<QGuiApplication>(argc, argv);
        TCircuitBuilder& b = Kit.B;
        std::vector<TBaseComponent*> gates;
        int names = 0;
        for (int j = 0; j < Rows; ++j)
            for (int i = 0; i < Cols; ++i)
                gates.push_back(b.AddComponent(Kit.Gates.And, GateX(i), GateY(j),
                                               QStringLiteral("And%1").arg(++names)));
        names = 0;
        for (int j = 0; j < Rows; ++j)
            for (int i = 0; i < Cols; i += 4)
                b.AddInput(ecInput1, GateX(i) + 70, GateY(j) + 50,
                           QStringLiteral("Input%1").arg(++names));
        names = 0;
        for (int j = 0; j < Rows; ++j)
            for (int i = 0; i + 1 < Cols; ++i) {
                TBaseComponent* from = gates[size_t(j * Cols + i)];
                TBaseComponent* to = gates[size_t(j * Cols + i + 1)];
                TLink* wire =
                    b.Connect(Kit.Out(from), Kit.In(to, 0), QStringLiteral("Link%1").arg(++names));
                b.ConnectToLink(Kit.In(to, 1), wire, 0, QStringLiteral("Link%1").arg(++names));
            }
        // The block: 40 x 20 gates with the markers among them.
        SelectBlock();
        Bytes = TClipboardCodec::Encode(*Kit.Doc);
    }

    void SelectBlock() {
        TCircuitDoc& d = *Kit.Doc;
        d.ResetSelection();
        d.SelectInRect(QPoint(GateX(30), GateY(30)), QPoint(GateX(69) + 30, GateY(49) + 54));
        d.CalcMoveDir();
    }

    void Report(benchmark::State& state) const {
        const TCircuitDoc& d = *Kit.Doc;
        state.counters["elements"] =
            double(d.ComponentList().size() + d.InputList().size() + d.OutputList().size());
        state.counters["links"] = double(d.LinkList().size());
        state.counters["copied"] =
            double(d.SelectedCompList().size() + d.SelectedInputList().size());
        state.counters["bytes_kB"] = double(Bytes.size()) / 1e3;
    }
};

TClipDoc& Doc() {
    static TClipDoc doc;
    return doc;
}

void BM_Copy(benchmark::State& state) {
    TClipDoc& c = Doc();
    c.SelectBlock();
    for (auto _ : state)
        benchmark::DoNotOptimize(TClipboardCodec::Encode(*c.Kit.Doc));
    c.Report(state);
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

// The picture for other programs. Arg: 1 also encodes it as PNG, which the platform's clipboard
// does only when another program asks for it.
void BM_Picture(benchmark::State& state) {
    TClipDoc& c = Doc();
    const bool png = state.range(0) != 0;
    for (auto _ : state) {
        const QImage picture = TClipboardCodec::Picture(c.Bytes, c.Kit.Host);
        state.counters["width"] = picture.width();
        state.counters["height"] = picture.height();
        if (!png) continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        state.counters["png_kB"] = double(bytes.size()) / 1e3;
    }
}
BENCHMARK(BM_Picture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg: 1 with the document tree shown (every pasted element and link gets its item, selected).
void BM_Paste(benchmark::State& state) {
    TClipDoc& c = Doc();
    TCircuitDoc& d = *c.Kit.Doc;
    const bool tree = state.range(0) != 0;
    if (tree) {
        d.SetTreeView(&c.Tree);
        d.LoadDocToTree();
    }
    for (auto _ : state) {
        if (TClipboardCodec::Paste(d, c.Bytes, std::nullopt) != TClipboardCodec::TPasteStatus::Ok)
            state.SkipWithError("paste refused");
        state.PauseTiming();
        c.Report(state);
        d.DeleteComponents(); // the pasted group is the selection
        state.ResumeTiming();
    }
    if (tree) d.SetTreeView(nullptr);
}
BENCHMARK(BM_Paste)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
