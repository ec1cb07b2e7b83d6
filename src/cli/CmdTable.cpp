// `wirebook-cli table`: the truth table of a circuit, one row per combination of its connected
// input bits, each row one run from the state the previous row left. With --vectors the table
// is written as a vector file that `test` checks, each row run until stable.
#include "cli/CliCircuit.h"
#include "compiler/Settle.h"
#include "compiler/TruthTable.h"
#include "verify/TableWriter.h"

#include <QFileInfo>

namespace {

int RunTable(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const bool vectors = args.TakeFlag(QStringLiteral("--vectors"));
    const int maxRuns = MaxRunsOption(args);
    const QStringList pos = args.Positional();
    if (pos.size() != 1) throw TCliError{exUsage, QStringLiteral("table needs one circuit file")};
    TCliCircuit circuit(folder, pos.first());
    circuit.Build();
    TTruthTable table(circuit.Doc().Circuit(), circuit.Doc().Simulation());
    if (table.InputBits() > TTruthTable::MaxInputBits)
        throw TCliError{exUsage, QStringLiteral("the circuit has %1 input bits; a table takes at "
                                                "most %2")
                                     .arg(table.InputBits())
                                     .arg(TTruthTable::MaxInputBits)};
    TTableWriter writer(stdout, vectors);
    QString error;
    if (!writer.Header(circuit.Doc(), QFileInfo(pos.first()).fileName(), &error))
        throw TCliError{exUsage, error};
    bool unsettled = false;
    table.RunBatches([&](const TTruthTable::TRowBatch& b) { unsettled |= writer.Rows(b); }, true,
                     vectors ? maxRuns : 0);
    writer.Flush();
    if (unsettled) {
        PrintErr(QStringLiteral("some rows did not settle after %1 runs; their outputs are x")
                     .arg(maxRuns));
        return exFailed;
    }
    return exOk;
}

const TCliCommand registrar(
    "table", "table [--lib DIR] [--vectors [--max-runs N]] FILE.wbk",
    "Prints the truth table over every combination of the connected input bits.",
    {kLibOption,
     {"--vectors", nullptr, "Write the table as a vector file, each row run until stable."},
     {"--max-runs", "N", "With --vectors: the most runs a row gets to settle (default 1000)."}},
    RunTable);

} // namespace
