// `wirebook-cli check`: builds a circuit and runs the design checks. Prints nothing when there is
// no finding; else the caption ("Error" or "Warning") and one line per finding. The exit status
// is the checks' result code.
#include "cli/CliCircuit.h"

namespace {

int RunCheck(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QStringList pos = args.Positional();
    if (pos.size() != 1) throw TCliError{exUsage, QStringLiteral("check needs one circuit file")};
    TCliCircuit circuit(folder, pos.first());
    circuit.Build();
    const TCircuitDoc::TFindings found = circuit.Doc().DesignChecks();
    if (found.Result != 0) {
        PrintOut(found.Caption);
        for (const QString& line : found.Lines)
            PrintOut(line);
    }
    return found.Result;
}

const TCliCommand registrar("check", "check [--lib DIR] FILE.wbk",
                            "Runs the design checks and prints their findings.", {kLibOption},
                            RunCheck);

} // namespace
