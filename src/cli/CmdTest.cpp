// `wirebook-cli test`: checks a circuit against a vector file. One line per failing row, then
// "N passed, M failed"; exit 0 when every row passed, 1 when one failed or did not settle.
#include "cli/CliCircuit.h"
#include "cli/CliVcd.h"
#include "verify/VectorFile.h"
#include "verify/VectorTest.h"

namespace {

int RunTest(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const int maxRuns = MaxRunsOption(args);
    const QString vcdPath = args.TakeOption(QStringLiteral("--vcd"));
    const QStringList pos = args.Positional();
    if (pos.size() != 2)
        throw TCliError{exUsage, QStringLiteral("test needs a circuit file and a vector file")};
    TCliCircuit circuit(folder, pos[0]);
    TCircuitDoc& doc = circuit.Doc();

    // The whole vector file is read before anything runs: a bad one runs nothing.
    TVectorFile vectors;
    TVecError error;
    if (!vectors.Load(pos[1], doc, &error))
        throw TCliError{exUsage, pos[1] + QStringLiteral(": ") + error.Text()};

    circuit.Build();
    TCliVcdFile vcd(vcdPath);
    std::unique_ptr<TWaveform> wave = vcd.Open(doc, pos[0]);
    const TVecReport report = TVectorTest(doc, vectors).Run(maxRuns, wave.get());
    vcd.Commit(wave.get());
    for (const TVecFailure& f : report.Failures)
        PrintOut(TVectorTest::FailureLine(vectors, f, doc));
    PrintOut(QStringLiteral("%1 passed, %2 failed").arg(report.Passed).arg(report.Failed));
    return report.Failed == 0 ? exOk : exFailed;
}

const TCliCommand
    registrar("test", "test [--lib DIR] [--max-runs N] [--vcd OUT.vcd] FILE.wbk VECTORS",
              "Checks the circuit against a vector file; prints the failing rows and a summary.",
              {kLibOption,
               {"--max-runs", "N", "The most runs a row gets to settle (default 1000)."},
               {"--vcd", "OUT.vcd", "Write the run as a Value Change Dump."}},
              RunTest);

} // namespace
