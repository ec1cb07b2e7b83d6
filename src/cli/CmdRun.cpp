// `wirebook-cli run`: opens a circuit, sets input values, runs it N times from the memory each
// run leaves (or, with --settle, until a run changes nothing), and prints the IO Results listing.
#include "cli/CliCircuit.h"
#include "cli/CliVcd.h"
#include "compiler/IOResults.h"
#include "compiler/Settle.h"
#include "verify/Waveform.h"

namespace {

int RunRun(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QString runsText = args.TakeOption(QStringLiteral("--runs"), QStringLiteral("1"));
    const bool settle = args.TakeFlag(QStringLiteral("--settle"));
    const bool maxRunsGiven = args.Has(QStringLiteral("--max-runs"));
    const int maxRuns = MaxRunsOption(args);
    const QString vcdPath = args.TakeOption(QStringLiteral("--vcd"));
    if (settle && runsText != QLatin1String("1"))
        throw TCliError{exUsage, QStringLiteral("--runs and --settle exclude each other")};
    if (maxRunsGiven && !settle)
        throw TCliError{exUsage, QStringLiteral("--max-runs goes with --settle")};
    bool ok = false;
    const int runs = runsText.toInt(&ok);
    if (!ok || runs < 1)
        throw TCliError{exUsage, QStringLiteral("--runs needs a whole number of at least 1, not ") +
                                     runsText};
    QStringList pos = args.Positional();
    if (pos.isEmpty()) throw TCliError{exUsage, QStringLiteral("run needs a circuit file")};
    const QString file = pos.takeFirst();

    const std::vector<TInputAssign> assigns = ParseAssignments(pos);

    TCliCircuit circuit(folder, file);
    TCircuitDoc& doc = circuit.Doc();
    ApplyAssignments(doc, assigns);

    // One build, then the code runs N times: the same as N Run presses on the unchanged circuit;
    // or runs until stable. A waveform takes one time step per run.
    circuit.Build();
    TCliVcdFile vcd(vcdPath);
    std::unique_ptr<TWaveform> wave = vcd.Open(doc, file);
    uint64_t time = 0;
    auto step = [&] {
        if (wave) wave->Step(time++, doc.Simulation());
    };
    TSettleResult result;
    if (settle) {
        result = doc.Settle(maxRuns, step);
    } else {
        for (int i = 0; i < runs; ++i) {
            doc.Rerun(1, i + 1 == runs);
            step();
        }
    }
    vcd.Commit(wave.get());
    for (const QString& line : IOResultsLines(IOResultsOf(doc.Circuit(), doc.ShownOutputs())))
        PrintOut(line);
    if (!settle) return exOk;
    PrintOut(result.Text(doc.Circuit()));
    return result.Settled ? exOk : exFailed;
}

const TCliCommand registrar(
    "run",
    "run [--lib DIR] [--runs N | --settle [--max-runs N]] [--vcd OUT.vcd] FILE.wbk [NAME=VALUE "
    "...]",
    "Sets inputs, runs the circuit and prints the IO Results.",
    {kLibOption,
     {"--runs", "N", "Run N times, each run from the memory the last one left (default 1)."},
     {"--settle", nullptr, "Run until a run changes no cell."},
     {"--max-runs", "N", "With --settle: the most runs (default 1000)."},
     {"--vcd", "OUT.vcd", "Write the values of every run as a Value Change Dump."}},
    RunRun);

} // namespace
