// `wirebook-cli table`: the truth table of a circuit, one row per combination of its connected
// input bits, each row one run from the state the previous row left.
#include "cli/CliCircuit.h"
#include "compiler/TruthTable.h"

namespace {

int RunTable(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QStringList pos = args.Positional();
    if (pos.size() != 1) throw TCliError{exUsage, QStringLiteral("table needs one circuit file")};
    TCliCircuit circuit(folder, pos.first());
    circuit.Build();
    TTruthTable table(circuit.Doc());
    if (table.InputBits() > TTruthTable::MaxInputBits)
        throw TCliError{exUsage, QStringLiteral("the circuit has %1 input bits; a table takes at "
                                                "most %2")
                                     .arg(table.InputBits())
                                     .arg(TTruthTable::MaxInputBits)};
    PrintOut(table.Header());
    table.Run([](const std::vector<uint32_t>& ins, const std::vector<uint32_t>& outs) {
        PrintOut(TTruthTable::FormatRow(ins, outs));
    });
    return exOk;
}

const TCliCommand registrar("table", "table [--lib DIR] FILE.wbk", RunTable);

} // namespace
