// The command-line tool as a whole process: `wirebook-cli run` on generated flat circuits of
// 10 000 and 100 000 gates (start, open the library and the .wbk, build, one run, print, exit),
// and the same steps in this process for the part the tool's own start and exit do not cover.
//
// The circuits are the test generator's (tests/support, compiled into the benchmarks). Set
// WB_CLIBENCH_DIR to keep the generated library and circuits in that
// folder (e.g. for timing the tool by hand with hyperfine); otherwise they live in a temporary
// folder for the length of the run.
#include "CircuitGen.h"

#include "compiler/IOResults.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Where the tool is: this program is built into build*/bench, the tool into build*/bin.
QString CliPath() {
    static const QString path = [] {
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        return QFileInfo(self).absolutePath() + QStringLiteral("/../bin/wirebook-cli");
    }();
    return path;
}

// The folder of the generated files: a gate library in Lib/ and one circuit per size.
class TBenchFiles {
public:
    static TBenchFiles& Get() {
        static TBenchFiles files;
        return files;
    }
    QString LibDir() const { return FDir + QStringLiteral("/Lib/"); }
    bool Ok() const { return FOk; }

    // A layered circuit of `gates` mixed gates (16 inputs, layers up to 1000 wide), written by
    // the document's own writer; generated on first use (or found from an earlier run).
    QString Layered(int gates) {
        auto it = FLayered.find(gates);
        if (it != FLayered.end()) return it->second;
        const QString path = FDir + QStringLiteral("/layered%1.wbk").arg(gates);
        if (!QFileInfo::exists(path)) {
            TCircuitKit kit;
            MakeLayered(kit, gates);
            QString error;
            if (!kit.Doc->SaveToFile(path, &error)) return QString();
        }
        FLayered[gates] = path;
        return path;
    }

private:
    TBenchFiles() {
        const QByteArray keep = qgetenv("WB_CLIBENCH_DIR");
        if (keep.isEmpty()) {
            FTemp = std::make_unique<QTemporaryDir>();
            FDir = FTemp->path();
        } else {
            FDir = QString::fromLocal8Bit(keep);
        }
        FOk = WriteGateLibrary(LibDir());
    }

    std::unique_ptr<QTemporaryDir> FTemp;
    QString FDir;
    bool FOk = false;
    std::map<int, QString> FLayered;
};

// `wirebook-cli run --lib Lib/ layeredN.wbk I0=1`, as a whole process; wall time.
void BM_CliRunProcess(benchmark::State& state) {
    TBenchFiles& files = TBenchFiles::Get();
    const QString circuit = files.Layered(int(state.range(0)));
    if (!files.Ok() || circuit.isEmpty()) {
        state.SkipWithError("cannot write the library or the circuit");
        return;
    }
    const QStringList args{QStringLiteral("run"), QStringLiteral("--lib"), files.LibDir(), circuit,
                           QStringLiteral("I0=1")};
    for (auto _ : state) {
        QProcess p;
        p.start(CliPath(), args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            state.SkipWithError("wirebook-cli run failed");
            return;
        }
        benchmark::DoNotOptimize(p.readAllStandardOutput().size());
    }
    state.counters["gates"] = double(state.range(0));
}
BENCHMARK(BM_CliRunProcess)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same steps in this process, each timed apart: what the run command spends besides starting
// and ending the process. Counters in milliseconds per iteration.
void BM_CliRunSteps(benchmark::State& state) {
    TBenchFiles& files = TBenchFiles::Get();
    const QString circuit = files.Layered(int(state.range(0)));
    if (!files.Ok() || circuit.isEmpty()) {
        state.SkipWithError("cannot write the library or the circuit");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    double lib = 0, load = 0, build = 0, run = 0, print = 0, release = 0;
    for (auto _ : state) {
        TFakeHost host;
        const auto t0 = Clock::now();
        if (!host.Lib.Init(files.LibDir())) {
            state.SkipWithError("library");
            return;
        }
        auto doc = std::make_unique<TCircuitDoc>(host);
        const auto t1 = Clock::now();
        if (!doc->LoadFromFile(circuit)) {
            state.SkipWithError("load");
            return;
        }
        const auto t2 = Clock::now();
        doc->Build();
        const auto t3 = Clock::now();
        doc->Rerun(1);
        const auto t4 = Clock::now();
        qsizetype bytes = 0;
        for (const QString& line : IOResultsLines(IOResultsOf(doc->Circuit(), doc->ShownOutputs())))
            bytes += line.toUtf8().size();
        benchmark::DoNotOptimize(bytes);
        const auto t5 = Clock::now();
        doc.reset();
        const auto t6 = Clock::now();
        lib += ms(t1 - t0);
        load += ms(t2 - t1);
        build += ms(t3 - t2);
        run += ms(t4 - t3);
        print += ms(t5 - t4);
        release += ms(t6 - t5);
    }
    const double n = double(state.iterations());
    state.counters["lib_ms"] = lib / n;
    state.counters["load_ms"] = load / n;
    state.counters["build_ms"] = build / n;
    state.counters["run_ms"] = run / n;
    state.counters["print_ms"] = print / n;
    state.counters["free_ms"] = release / n;
}
BENCHMARK(BM_CliRunSteps)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
