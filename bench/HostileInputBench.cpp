// Large and hostile inputs: the time and the peak memory of every reader of outside bytes on inputs
// of about 100 MB (or 10 million rows, 100 000 library entries). Each benchmark makes its input
// first, then resets the process's peak resident size (VmHWM, through /proc/self/clear_refs) and
// reports how far the peak rose above the resident size it started from:
//   peak_MB     the rise, in MB (10^6 bytes)
//   peak_x      the rise per byte of input
//   s_per_100MB the time per 100 MB of input
// The figures are only meaningful with one benchmark per process (memory freed by an earlier one
// stays with the allocator): bench/hostile-inputs.sh runs each in a fresh process.
#include "CircuitGen.h"
#include "clipboard/ClipboardCodec.h"
#include "files/LittleEndian.h"
#include "library/Lib.h"
#include "library/LibComponent.h"
#include "library/LibIndex.h"
#include "verify/VectorFile.h"
#include "verify/VectorTest.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// ---- measuring ----------------------------------------------------------------------------------

// A field of /proc/self/status in MB (the kernel gives kB).
double StatusMB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double mb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            mb = double(std::strtoll(line + n + 1, nullptr, 10)) * 1024 / 1e6;
            break;
        }
    std::fclose(f);
    return mb;
}

// The peak resident size from the moment it was made on, and the time.
class TPeakMeter {
public:
    explicit TPeakMeter(benchmark::State& state) : FState(state) {
        std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
        FReset = f && std::fputs("5", f) >= 0;
        if (f && std::fclose(f) != 0) FReset = false;
        FStart = StatusMB("VmRSS");
        FTime = std::chrono::steady_clock::now();
    }
    // `inputBytes`: the size of what was read.
    void Report(double inputBytes) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - FTime).count();
        const double peak = StatusMB("VmHWM") - FStart;
        const double inputMB = inputBytes / 1e6;
        FState.counters["input_MB"] = inputMB;
        FState.counters["s_per_100MB"] =
            seconds / double(std::max<int64_t>(FState.iterations(), 1)) * 100 / inputMB;
        if (!FReset) {
            FState.SetLabel("peak not measured: /proc/self/clear_refs not writable");
            return;
        }
        FState.counters["peak_MB"] = peak;
        FState.counters["peak_x"] = peak / inputMB;
    }

private:
    benchmark::State& FState;
    bool FReset = false;
    double FStart = 0;
    std::chrono::steady_clock::time_point FTime;
};

// The application lives until the process ends: destroyed among the other static objects, after
// Qt's own are gone, it would crash on the way out.
void NeedApp() {
    if (QGuiApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "wb_bench_core";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// ---- circuit files and the clipboard ------------------------------------------------------------

// A layered circuit (the FileBench shape) of about `mb` MB in the circuit file layout: 36 500
// gates write about 24 MB.
QByteArray LayeredBytes(TCircuitKit& kit, double mb) {
    MakeLayered(kit, int(mb * 1500));
    return kit.Doc->SaveToBytes();
}

// Files of about `bytes` made of the element the reader gets the least file for: links without
// nodes (8 bytes each), free nodes of one link (43 bytes), unconnected 1-bit input markers (20
// bytes), unconnected And gates (a 64-character key: 164 bytes).
enum THostileShape { hsEmptyLinks, hsFreeNodes, hsMarkers, hsGates };
const char* const ShapeNames[] = {"empty links", "free nodes", "1-bit inputs", "And gates"};

QByteArray HostileCircuit(THostileShape shape, int64_t bytes, const TCircuitKit& kit) {
    QByteArray b;
    TLeWriter w(b);
    b.reserve(qsizetype(bytes + 64));
    if (shape == hsEmptyLinks) {
        const int32_t n = int32_t(bytes / 8);
        w.I32(n);
        for (int32_t i = 0; i < n; ++i) {
            w.I32(0);
            w.I32(0);
        }
    } else if (shape == hsFreeNodes) {
        const int32_t n = int32_t(bytes / 43);
        w.I32(1);
        w.I32(0);
        w.I32(n);
        for (int32_t i = 0; i < n; ++i) {
            b.append('\0');
            w.I32(i);
            w.I32(10 * (i % 1000));
            w.I32(10 * (i / 1000));
            b.append('\0'); // ntFlat
            b.append('\0'); // ctNone
            for (int k = 0; k < 7; ++k)
                w.I32(-1); // owner, four neighbours, parent and main link
        }
    } else {
        w.I32(0);
    }
    if (shape == hsGates) {
        const QString key = kit.Host.Lib.RegComponents()[size_t(kit.Gates.And)].CompKey;
        const int32_t n = int32_t(bytes / (4 + 4 + 2 * key.size() + 8 + 4 * 5));
        w.I32(n);
        for (int32_t i = 0; i < n; ++i) {
            w.I32(0); // no name
            w.String(key);
            w.I32(100 * (i % 100));
            w.I32(50 * (i / 100));
            w.I32(2);
            w.I32(-1);
            w.I32(-1);
            w.I32(1);
            w.I32(-1);
        }
    } else {
        w.I32(0);
    }
    if (shape == hsMarkers) {
        const int32_t n = int32_t(bytes / 20);
        w.I32(n);
        for (int32_t i = 0; i < n; ++i) {
            w.I32(0);
            w.I32(ecInput1);
            w.I32(10 * (i % 1000));
            w.I32(10 * (i / 1000));
            w.I32(-1);
        }
    } else {
        w.I32(0);
    }
    w.I32(0); // output markers
    return b;
}

// Opening a file as the editor and the command-line tool do (mapped), into a fresh document.
// Arg 0: a generated circuit of about 100 MB; 1 to 4: the hostile shapes of 100 MB.
void BM_HostileOpenCircuit(benchmark::State& state) {
    NeedApp();
    TCircuitKit kit;
    const int64_t mb = 100;
    QByteArray bytes;
    if (state.range(0) == 0) {
        bytes = LayeredBytes(kit, double(mb));
        state.SetLabel("layered circuit");
    } else {
        const auto shape = THostileShape(state.range(0) - 1);
        bytes = HostileCircuit(shape, mb * 1000000, kit);
        state.SetLabel(ShapeNames[shape]);
    }
    kit.Doc->Clear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.wbk"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    const double size = double(bytes.size());
    bytes = QByteArray();
    TPeakMeter meter(state);
    size_t elements = 0;
    std::unique_ptr<TCircuitDoc> doc; // released after the figures (closing is not reading)
    for (auto _ : state) {
        doc = std::make_unique<TCircuitDoc>(kit.Host);
        if (!doc->LoadFromFile(path)) {
            state.SkipWithError("the file does not read");
            return;
        }
        elements = doc->LinkList().size() + doc->ComponentList().size() + doc->InputList().size() +
                   doc->OutputList().size();
    }
    meter.Report(size);
    state.counters["elements"] = double(elements);
}
BENCHMARK(BM_HostileOpenCircuit)
    ->DenseRange(0, 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A clipboard payload of about 100 MB: the generated circuit pasted into an empty document
// (arg 0) or drawn as the picture a copy puts on the clipboard (arg 1); 100 MB of unnamed
// unconnected 1-bit inputs pasted (arg 2: every one is renamed).
void BM_HostileClipboard(benchmark::State& state) {
    NeedApp();
    TCircuitKit kit;
    QByteArray bytes;
    if (state.range(0) == 2) {
        bytes = HostileCircuit(hsMarkers, 100'000'000, kit);
    } else {
        TCircuitKit source;
        bytes = LayeredBytes(source, 100);
    }
    const bool picture = state.range(0) == 1;
    TPeakMeter meter(state);
    for (auto _ : state) {
        if (picture) {
            const QImage image = TClipboardCodec::Picture(bytes, kit.Host);
            if (image.isNull()) state.SkipWithError("no picture");
            state.counters["picture_MB"] = double(image.sizeInBytes()) / 1e6;
        } else if (TClipboardCodec::Paste(*kit.Doc, bytes, std::nullopt) !=
                   TClipboardCodec::TPasteStatus::Ok) {
            state.SkipWithError("paste refused");
        }
    }
    meter.Report(double(bytes.size()));
    state.SetLabel(picture ? "picture" : state.range(0) == 2 ? "paste 1-bit inputs" : "paste");
}
BENCHMARK(BM_HostileClipboard)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- vector files -------------------------------------------------------------------------------

// 10 million rows read from a file and run. First arg, the circuit: 0 the 10-bit multiplier
// (A B P, decimal values, about 14 bytes a row), 1 one And gate (A B Y, 6 bytes a row). Second
// arg: 0 as `wirebook-cli test` does (the whole file checked, then read again and run 65 536 rows
// at a time), 1 the whole file read into cells and run (the editor's Test Vectors dialog).
void BM_HostileVectors(benchmark::State& state) {
    constexpr int Rows = 10'000'000;
    const bool wide = state.range(0) == 0;
    TCircuitKit kit;
    QByteArray text;
    text.reserve(wide ? Rows * 16 : Rows * 6 + 16);
    char line[64];
    if (wide) {
        MakeMultiplier(kit, 10);
        text += "A B P\n";
        for (int i = 0; i < Rows; ++i) {
            const unsigned a = unsigned(i) % 1024, b = (unsigned(i) / 1024) % 1024;
            text.append(line, std::snprintf(line, sizeof line, "%u %u %u\n", a, b, a * b));
        }
    } else {
        TIOMarker* a = kit.Input(QStringLiteral("A"), 0);
        TIOMarker* b = kit.Input(QStringLiteral("B"), 1);
        TBaseComponent* g = kit.Gate(kit.Gates.And, 0);
        TIOMarker* y = kit.Output(QStringLiteral("Y"));
        kit.B.Connect(kit.Out(a), kit.In(g, 0));
        kit.B.Connect(kit.Out(b), kit.In(g, 1));
        kit.B.Connect(kit.Out(g), kit.In(y));
        text += "A B Y\n";
        for (int i = 0; i < Rows; ++i) {
            const int v = i & 3;
            text.append(line,
                        std::snprintf(line, sizeof line, "%d %d %d\n", v & 1, v >> 1, int(v == 3)));
        }
    }
    TCircuitDoc& doc = *kit.Doc;
    doc.Build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.vec"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
            state.SkipWithError("cannot write the file");
            return;
        }
    }
    const double size = double(text.size());
    text = QByteArray();
    const bool windows = state.range(1) == 0;
    TPeakMeter meter(state);
    size_t passed = 0, failed = 0;
    TVectorFile file;
    for (auto _ : state) {
        TVecError error;
        QByteArray text;
        if (!TVectorFile::ReadText(path, text, &error) ||
            !(windows ? file.Check(text, doc, &error) : file.Parse(text, doc, &error))) {
            state.SkipWithError("unreadable vectors");
            return;
        }
        TVectorTest test(doc.Circuit(), doc.Simulation(), file);
        if (windows) {
            file.Windows(text, doc, size_t(1) << 16, [&] {
                const TVecReport r = test.RunWindow(TSettleResult::DefaultMaxRuns);
                passed += r.Passed;
                failed += r.Failed;
            });
        } else {
            text = QByteArray();
            const TVecReport r = test.Run(TSettleResult::DefaultMaxRuns);
            passed += r.Passed;
            failed += r.Failed;
        }
    }
    meter.Report(size);
    if (failed || passed != size_t(Rows)) state.SkipWithError("rows failed");
    state.counters["rows"] = double(passed + failed);
    state.SetLabel(std::string(wide ? "multiplier" : "one gate") +
                   (windows ? ", in windows" : ", whole file"));
}
BENCHMARK(BM_HostileVectors)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- the library index --------------------------------------------------------------------------

// An index of 100 000 components on one tab, T0 .. T99999, each with its own key.
constexpr int IndexComponents = 100'000;

QString IndexKey(int i) {
    return QStringLiteral("K%1").arg(i, 63, 10, QLatin1Char('0'));
}

QByteArray BigIndex() {
    std::vector<TIndexTab> tabs(1);
    tabs[0].Name = QStringLiteral("Big");
    tabs[0].Id = 1;
    for (int i = 0; i < IndexComponents; ++i)
        tabs[0].Components.push_back({QStringLiteral("T%1").arg(i), 1, IndexKey(i), {}});
    return LibIndexBytes(tabs);
}

// Parsing the index alone.
void BM_HostileLibIndex(benchmark::State& state) {
    const QByteArray xml = BigIndex();
    TPeakMeter meter(state);
    size_t items = 0;
    for (auto _ : state) {
        std::vector<TIndexTab> tabs;
        if (!ReadLibIndex(xml, tabs) || tabs.size() != 1) state.SkipWithError("unreadable index");
        items = tabs.empty() ? 0 : tabs[0].Components.size();
    }
    meter.Report(double(xml.size()));
    state.counters["components"] = double(items);
}
BENCHMARK(BM_HostileLibIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading the library (TLibrary::Init) from that index. Arg 0: no component file exists (every
// entry gives a warning and is dropped); 1: every entry's file exists (100 000 names of one And
// gate file, each with its own key).
void BM_HostileLibLoad(benchmark::State& state) {
    NeedApp();
    const bool files = state.range(0) != 0;
    QTemporaryDir dir;
    const QString lib = dir.path() + QLatin1Char('/');
    double size = 0;
    {
        const QByteArray xml = BigIndex();
        QFile f(lib + QStringLiteral("Lib.xml"));
        if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size()) {
            state.SkipWithError("cannot write the index");
            return;
        }
        size = double(xml.size());
    }
    if (files) {
        TCircuitKit kit;
        const TLibComponent& gate = kit.Host.Lib.RegComponents()[size_t(kit.Gates.And)];
        QDir(lib).mkdir(QStringLiteral("Big"));
        for (int i = 0; i < IndexComponents; ++i) {
            const QByteArray b = ComponentFileBytes(gate, IndexKey(i));
            QFile f(lib + QStringLiteral("Big/T%1.ga").arg(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) {
                state.SkipWithError("cannot write a component file");
                return;
            }
            size += double(b.size());
        }
    }
    TPeakMeter meter(state);
    size_t loaded = 0, warnings = 0;
    for (auto _ : state) {
        TLibrary library(1u);
        if (!library.Init(lib)) state.SkipWithError("the library does not load");
        loaded = library.RegComponents().size();
        warnings = size_t(library.WarningList().size());
    }
    meter.Report(size);
    state.counters["loaded"] = double(loaded);
    state.counters["warnings"] = double(warnings);
    state.SetLabel(files ? "files present" : "files missing");
}
BENCHMARK(BM_HostileLibLoad)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
