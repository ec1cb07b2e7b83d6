// `wirebook-cli run`: opens a circuit, sets input values, runs it N times from the memory each
// run leaves, and prints the IO Results listing.
#include "cli/CliCircuit.h"
#include "compiler/IOResults.h"

namespace {

int RunRun(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QString runsText = args.TakeOption(QStringLiteral("--runs"), QStringLiteral("1"));
    bool ok = false;
    const int runs = runsText.toInt(&ok);
    if (!ok || runs < 1)
        throw TCliError{exUsage, QStringLiteral("--runs needs a whole number of at least 1, not ") +
                                     runsText};
    QStringList pos = args.Positional();
    if (pos.isEmpty()) throw TCliError{exUsage, QStringLiteral("run needs a circuit file")};
    const QString file = pos.takeFirst();

    struct TAssign {
        QString Name, Value;
    };
    std::vector<TAssign> assigns;
    for (const QString& a : pos) {
        const int eq = a.lastIndexOf(QLatin1Char('='));
        if (eq <= 0) throw TCliError{exUsage, QStringLiteral("expected NAME=VALUE, not ") + a};
        assigns.push_back({a.left(eq), a.mid(eq + 1)});
    }

    TCliCircuit circuit(folder, file);
    TCircuitDoc& doc = circuit.Doc();
    for (const TAssign& a : assigns) {
        bool found = false;
        for (const auto& m : doc.InputList()) {
            if (m->Name() != a.Name) continue;
            found = true;
            uint32_t v = 0;
            if (!ParseInputValue(a.Value, m->Bits(), &v))
                throw TCliError{exUsage, QStringLiteral("bad value %1 for the %2-bit input %3")
                                             .arg(a.Value)
                                             .arg(m->Bits())
                                             .arg(a.Name)};
            if (m->Bits() == 1)
                m->SetValue(v != 0);
            else
                m->SetIntVal(v);
        }
        if (!found) throw TCliError{exUsage, QStringLiteral("no input named ") + a.Name};
    }

    // One build, then the code runs N times: the same as N Run presses on the unchanged circuit.
    circuit.Build();
    doc.Rerun(runs);
    for (const QString& line : IOResultsLines(IOResultsOf(doc))) PrintOut(line);
    return exOk;
}

const TCliCommand registrar("run", "run [--lib DIR] [--runs N] FILE.wbk [NAME=VALUE ...]", RunRun);

} // namespace
