// `wirebook-cli verilog`: writes a circuit as a Verilog-2001 netlist, one module per component
// class it uses and a top module named after the file (or --module), to -o OUT.v or stdout.
#include "cli/CliCircuit.h"
#include "export/VerilogWriter.h"

#include <cstdio>

namespace {

int RunVerilog(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QString out = args.TakeOption(QStringLiteral("-o"));
    const QString module = args.TakeOption(QStringLiteral("--module"));
    const QStringList pos = args.Positional();
    if (pos.size() != 1) throw TCliError{exUsage, QStringLiteral("verilog needs one circuit file")};
    TCliCircuit circuit(folder, pos.first());
    TCircuitDoc& doc = circuit.Doc();
    doc.Build();
    const TVerilogWriter writer(doc.Circuit(), doc.Lib(), *doc.Program());
    const QString top = module.isEmpty() ? TVerilogWriter::ModuleNameFor(pos.first()) : module;
    if (out.isEmpty()) {
        const QByteArray text = writer.Text(top);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return exOk;
    }
    QString error;
    if (!writer.Write(out, top, &error))
        throw TCliError{exNoInput, QStringLiteral("cannot write %1: %2").arg(out, error)};
    return exOk;
}

const TCliCommand
    registrar("verilog", "verilog [--lib DIR] FILE.wbk [-o OUT.v] [--module NAME]",
              "Writes the circuit as a Verilog-2001 netlist.",
              {kLibOption,
               {"-o", "OUT.v", "The file to write (default: standard output)."},
               {"--module", "NAME", "The top module's name (default: the file's base name)."}},
              RunVerilog);

} // namespace
