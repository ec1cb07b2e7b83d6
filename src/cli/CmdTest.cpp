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

    // The whole vector file is checked before anything runs: a bad one runs nothing. The rows are
    // then read again and run a window at a time, so that a file of millions of rows is never
    // held as cells all at once.
    QByteArray text;
    TVectorFile vectors;
    TVecError error;
    if (!TVectorFile::ReadText(pos[1], text, &error) || !vectors.Check(text, doc, &error))
        throw TCliError{exUsage, pos[1] + QStringLiteral(": ") + error.Text()};

    circuit.Build();
    TCliVcdFile vcd(vcdPath);
    std::unique_ptr<TWaveform> wave = vcd.Open(doc, pos[0]);
    TVectorTest test(doc.Circuit(), doc.Simulation(), vectors);
    size_t passed = 0, failed = 0;
    // The failing rows are printed as they are found; with a waveform only once it is in place
    // (a waveform that cannot be written leaves nothing on the standard output).
    std::vector<QString> failures;
    vectors.Windows(text, doc, size_t(1) << 16, [&] {
        const TVecReport report = test.RunWindow(maxRuns, wave.get());
        passed += report.Passed;
        failed += report.Failed;
        for (const TVecFailure& f : report.Failures) {
            const QString line = TVectorTest::FailureLine(vectors, f, doc.Circuit());
            if (wave)
                failures.push_back(line);
            else
                PrintOut(line);
        }
    });
    text = QByteArray();
    vcd.Commit(wave.get());
    for (const QString& line : failures)
        PrintOut(line);
    PrintOut(QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed));
    return failed == 0 ? exOk : exFailed;
}

const TCliCommand
    registrar("test", "test [--lib DIR] [--max-runs N] [--vcd OUT.vcd] FILE.wbk VECTORS",
              "Checks the circuit against a vector file; prints the failing rows and a summary.",
              {kLibOption,
               {"--max-runs", "N", "The most runs a row gets to settle (default 1000)."},
               {"--vcd", "OUT.vcd", "Write the run as a Value Change Dump."}},
              RunTest);

} // namespace
