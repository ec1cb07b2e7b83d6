// `wirebook-cli run`: opens a circuit, sets input values, runs it N times from the memory each
// run leaves (or, with --settle, until a run changes nothing, or, with --clock, ticks one input N
// times), and prints the IO Results listing.
#include "cli/CliCircuit.h"
#include "cli/CliVcd.h"
#include "compiler/Clock.h"
#include "compiler/IOResults.h"
#include "compiler/Settle.h"
#include "verify/Waveform.h"

#include <chrono>

namespace {

// N ticks of the input `name` in a copy of the document's simulation, which the document then
// shows; the listing as `run` prints it, the rate on standard error.
int RunClock(TCliCircuit& circuit, const QString& name, uint64_t ticks, int maxRuns,
             TCliVcdFile& vcd, TWaveform* wave) {
    TCircuitDoc& doc = circuit.Doc();
    const auto& inputs = doc.InputList();
    // The list's size stands for "not found". The loop ends at the first match, so of several
    // inputs with the same name only the first is ticked.
    size_t clock = inputs.size();
    for (size_t k = 0; k < inputs.size() && clock == inputs.size(); ++k)
        if (inputs[k]->Name() == name) clock = k;
    if (clock == inputs.size()) throw TCliError{exUsage, QStringLiteral("no input named ") + name};
    if (inputs[clock]->Bits() != 1)
        throw TCliError{exUsage, QStringLiteral("the clock %1 is not a 1-bit input").arg(name)};
    TSimulation sim = doc.Simulation();
    // The values given on the command line sit on the input markers, so they are copied into the
    // simulation before ticking. Index k has to mean the same input in the list and in the
    // simulation, as it does for the clock passed to Tick.
    for (size_t k = 0; k < inputs.size(); ++k)
        sim.SetInput(k, inputs[k]->Word());
    uint64_t time = 0;
    const auto start = std::chrono::steady_clock::now();
    // The callback numbers its time steps from 0 and takes the state from the local copy, not from
    // the document.
    const TTicks done = Tick(sim, clock, ticks, maxRuns, [&] {
        if (wave) wave->Step(time++, sim);
    });
    // Measured before the results are shown and the file is committed, so the rate covers the
    // ticking and the waveform steps made during it.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The listing below reads its outputs from the document, so the copy's final state has to be
    // handed over first.
    doc.ShowSimulation(sim);
    // Committed even when a tick did not settle, so the waveform up to that point is kept. A
    // failed write throws before the listing is printed.
    vcd.Commit(wave);
    for (const QString& line : IOResultsLines(IOResultsOf(doc.Circuit(), doc.ShownOutputs())))
        PrintOut(line);
    // 1000 ticks in 0.25 s print as "1000 ticks in 0.250 s: 4000 ticks/s"; a measured time of zero
    // gives a rate of 0 instead of a division by zero.
    PrintErr(QStringLiteral("%1 ticks in %2 s: %3 ticks/s")
                 .arg(done.Done)
                 .arg(seconds, 0, 'f', 3)
                 .arg(seconds > 0 ? double(done.Done) / seconds : 0.0, 0, 'f', 0));
    if (done.Settled) return exOk;
    // Done counts the completed ticks, so the one that stopped is the next: after 4 completed
    // ticks the line starts with "Tick 5: ".
    PrintOut(QStringLiteral("Tick %1: ").arg(done.Done + 1) + done.Stopped.Text(doc.Circuit()));
    return exFailed;
}

int RunRun(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QString runsText = args.TakeOption(QStringLiteral("--runs"), QStringLiteral("1"));
    const bool settle = args.TakeFlag(QStringLiteral("--settle"));
    // Once the default is filled in, a value no longer tells whether the option was given, so
    // presence is asked before the option is read. The same holds for --clock and --ticks below.
    const bool maxRunsGiven = args.Has(QStringLiteral("--max-runs"));
    const int maxRuns = MaxRunsOption(args);
    const QString vcdPath = args.TakeOption(QStringLiteral("--vcd"));
    const bool clocked = args.Has(QStringLiteral("--clock"));
    const QString clockName = args.TakeOption(QStringLiteral("--clock"));
    const bool ticksGiven = args.Has(QStringLiteral("--ticks"));
    const QString ticksText = args.TakeOption(QStringLiteral("--ticks"), QStringLiteral("1"));
    // Compares the text with the default, so an explicit "--runs 1" passes beside --settle, while
    // "--runs 01" is refused.
    if (settle && runsText != QLatin1String("1"))
        throw TCliError{exUsage, QStringLiteral("--runs and --settle exclude each other")};
    if (clocked && (settle || runsText != QLatin1String("1")))
        throw TCliError{exUsage, QStringLiteral("--clock excludes --runs and --settle")};
    if (ticksGiven && !clocked)
        throw TCliError{exUsage, QStringLiteral("--ticks goes with --clock")};
    if (maxRunsGiven && !settle && !clocked)
        throw TCliError{exUsage, QStringLiteral("--max-runs goes with --settle or --clock")};
    bool ok = false;
    // toInt also fails on a number beyond the int range, so 3000000000 gets the same message as a
    // word would.
    const int runs = runsText.toInt(&ok);
    if (!ok || runs < 1)
        throw TCliError{exUsage, QStringLiteral("--runs needs a whole number of at least 1, not ") +
                                     runsText};
    // Checked without --clock too, where the default "1" passes.
    const qulonglong ticks = ticksText.toULongLong(&ok);
    if (!ok || ticks < 1)
        throw TCliError{exUsage,
                        QStringLiteral("--ticks needs a whole number of at least 1, not ") +
                            ticksText};
    QStringList pos = args.Positional();
    if (pos.isEmpty()) throw TCliError{exUsage, QStringLiteral("run needs a circuit file")};
    const QString file = pos.takeFirst();

    // What follows the circuit file is parsed before anything is loaded, so a malformed assignment
    // is reported without reading the library.
    const std::vector<TInputAssign> assigns = ParseAssignments(pos);

    TCliCircuit circuit(folder, file);
    TCircuitDoc& doc = circuit.Doc();
    ApplyAssignments(doc, assigns);

    // One build, then the code runs N times: the same as N Run presses on the unchanged circuit;
    // or runs until stable. A waveform takes one time step per run.
    circuit.Build();
    // Declared before the waveform, hence destroyed after it: the waveform writes to a device that
    // this object owns.
    TCliVcdFile vcd(vcdPath);
    std::unique_ptr<TWaveform> wave = vcd.Open(doc, file);
    uint64_t time = 0;
    // One time step per call, counted from 0: three runs are recorded at times 0, 1 and 2. Without
    // --vcd it does nothing.
    auto step = [&] {
        if (wave) wave->Step(time++, doc.Simulation());
    };
    // RunClock commits the waveform and prints the listing itself, so nothing below may run for a
    // clocked circuit.
    if (clocked) return RunClock(circuit, clockName, ticks, maxRuns, vcd, wave.get());
    TSettleResult result;
    if (settle) {
        result = doc.Settle(maxRuns, step);
    } else {
        // One run per pass rather than all in one call, so that the waveform gets a step after
        // each. The flag is true only on the last pass: for 3 runs it is false, false, true.
        for (int i = 0; i < runs; ++i) {
            doc.Rerun(1, i + 1 == runs);
            step();
        }
    }
    vcd.Commit(wave.get());
    for (const QString& line : IOResultsLines(IOResultsOf(doc.Circuit(), doc.ShownOutputs())))
        PrintOut(line);
    // A plain run has no verdict; only --settle adds the result line and can end with exFailed.
    if (!settle) return exOk;
    PrintOut(result.Text(doc.Circuit()));
    return result.Settled ? exOk : exFailed;
}

const TCliCommand registrar(
    "run",
    "run [--lib DIR] [--runs N | --settle [--max-runs N] | --clock NAME [--ticks N] [--max-runs "
    "N]] [--vcd OUT.vcd] FILE.wbk [NAME=VALUE ...]",
    "Sets inputs, runs the circuit and prints the IO Results.",
    {kLibOption,
     {"--runs", "N", "Run N times, each run from the memory the last one left (default 1)."},
     {"--settle", nullptr, "Run until a run changes no cell."},
     {"--max-runs", "N", "With --settle or --clock: the most runs to settle (default 1000)."},
     {"--clock", "NAME",
      "Tick the 1-bit input NAME: to 0 and run until stable, then to 1 and run until stable; "
      "the rate reached goes to standard error."},
     {"--ticks", "N", "With --clock: the number of ticks (default 1)."},
     {"--vcd", "OUT.vcd", "Write the values of every run as a Value Change Dump."}},
    RunRun);

} // namespace
