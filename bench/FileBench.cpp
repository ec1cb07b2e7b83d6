// Circuit files and the document tree on a generated circuit of about 100 000 links: reading and
// writing the byte stream, a save and open through a real file, the default name of a new element,
// and filling the tree with every element.
#include "CircuitGen.h"
#include "files/DocTree.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A layered circuit of 16 inputs and mixed gates; every gate input is its own wire, most of them
// ending in a junction on their net's trunk. 36 500 gates give just over 100 000 links.
constexpr int FileGates = 36500;

struct TFileCircuit {
    std::unique_ptr<QGuiApplication> App;
    TCircuitKit Kit;
    QByteArray Bytes;
    size_t Entries = 0; // node entries of the file (a junction counts twice)
    size_t Nodes = 0;   // distinct link nodes
    size_t Elements = 0;

    TFileCircuit() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wb_bench_core";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) App = std::make_unique<QGuiApplication>(argc, argv);
        MakeLayered(Kit, FileGates);
        const TCircuitDoc& d = *Kit.Doc;
        Bytes = Kit.Doc->SaveToBytes();
        for (const auto& link : d.LinkList())
            Entries += link->Nodes.size();
        // A junction stands in two links' lists; its entry under the crossed link is a reference.
        Nodes =
            Entries - size_t(std::count(d.InsertedFlags().begin(), d.InsertedFlags().end(), true));
        Elements = d.InputList().size() + d.OutputList().size() + d.ComponentList().size() +
                   d.LinkList().size();
    }

    void Report(benchmark::State& state) const {
        const TCircuitDoc& d = *Kit.Doc;
        state.counters["links"] = double(d.LinkList().size());
        state.counters["gates"] = double(d.ComponentList().size());
        state.counters["entries"] = double(Entries);
        state.counters["nodes"] = double(Nodes);
        state.counters["file_MB"] = double(Bytes.size()) / 1e6;
    }
};

TFileCircuit& Circuit() {
    static TFileCircuit c;
    return c;
}

void BM_SaveToBytes(benchmark::State& state) {
    TFileCircuit& c = Circuit();
    for (auto _ : state) {
        QByteArray b = c.Kit.Doc->SaveToBytes();
        benchmark::DoNotOptimize(b.data());
    }
    c.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * c.Bytes.size());
}
BENCHMARK(BM_SaveToBytes)->Unit(benchmark::kMillisecond);

// Each pass reads into a fresh document; dropping the previous one is not timed.
void BM_LoadFromBytes(benchmark::State& state) {
    TFileCircuit& c = Circuit();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TCircuitDoc>(c.Kit.Host);
        state.ResumeTiming();
        if (doc->LoadFromBytes(c.Bytes) != TCircuitDoc::TLoadStatus::Ok) {
            state.SkipWithError("the generated circuit does not read back");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    c.Report(state);
    state.SetBytesProcessed(int64_t(state.iterations()) * c.Bytes.size());
}
BENCHMARK(BM_LoadFromBytes)->Unit(benchmark::kMillisecond);

// SaveToFile then LoadFromFile of the same path, as Save and Open do. Real time: the file system
// works outside the process's CPU time.
void BM_SaveLoadFile(benchmark::State& state) {
    TFileCircuit& c = Circuit();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.wbk"));
    for (auto _ : state) {
        if (!c.Kit.Doc->SaveToFile(path)) {
            state.SkipWithError("cannot write the file");
            break;
        }
        state.PauseTiming();
        auto doc = std::make_unique<TCircuitDoc>(c.Kit.Host);
        state.ResumeTiming();
        if (!doc->LoadFromFile(path)) {
            state.SkipWithError("the file does not read back");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    c.Report(state);
    state.counters["file_size"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveLoadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default name of a new element. "G" and "L" name 36 500 gates and about 64 000 links of the
// circuit (G0.., L0..), so the smallest free number lies past all of them; nothing carries an
// "Input" name with a number, so "Input1" is free at once.
void BM_GenerateElementName(benchmark::State& state) {
    TFileCircuit& c = Circuit();
    static const char* const prefixes[] = {"G", "L", "Input"};
    const QString prefix = QLatin1String(prefixes[state.range(0)]);
    QString name;
    for (auto _ : state) {
        name = c.Kit.Doc->GenerateElementName(prefix);
        benchmark::DoNotOptimize(name.data());
    }
    state.SetLabel(name.toStdString());
    state.counters["elements"] = double(c.Elements);
    state.counters["ns_per_element"] = benchmark::Counter(
        double(c.Elements) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenerateElementName)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Showing a document in the tree: binding it (SetTreeView) and LoadDocToTree, as the window does
// when a document becomes the active one.
void BM_LoadDocToTree(benchmark::State& state) {
    TFileCircuit& c = Circuit();
    TDocTree tree;
    for (auto _ : state) {
        c.Kit.Doc->SetTreeView(&tree);
        c.Kit.Doc->LoadDocToTree();
    }
    int items = 0;
    for (TComponentType g : {ccInput, ccOutput, ccComponent, ccLink})
        items += tree.rowCount(c.Kit.Doc->TreeGroup(g));
    c.Kit.Doc->SetTreeView(nullptr);
    state.counters["items"] = double(items);
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
}
BENCHMARK(BM_LoadDocToTree)->Unit(benchmark::kMillisecond);

} // namespace
