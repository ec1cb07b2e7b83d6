/*
 * Simulates an exported netlist: a testbench is generated as text, written beside the design in a
 * temporary folder, compiled with iverilog and run with vvp. What the run prints comes back as one
 * lower-case string per table row. The steps build on each other, so the first one that fails ends
 * the work with an empty result and a message. The folder goes with the temporary directory
 * object.
 */
#include "VerilogSim.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The result is -1 for a program that does not start, takes longer than 300000 ms or crashes; in
// the first two cases out and err keep their old contents.
int RunTool(const QString& program, const QStringList& args, QString* out, QString* err,
            const QString& workDir) {
    QProcess p;
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(300000)) return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

namespace {

bool WriteText(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(text.toUtf8()) == text.toUtf8().size();
}

QString Reg(const char* kind, int bits, const QString& name) {
    // A width of 8 gives "[7:0] ", a width of 1 no range at all.
    return QStringLiteral("    %1 %2%3;\n")
        .arg(QLatin1String(kind), bits > 1 ? QStringLiteral("[%1:0] ").arg(bits - 1) : QString(),
             name);
}

// The testbench: ports connected by position (so that it needs none of the port names), one
// time step per row, the outputs printed when the row has settled.
QString Testbench(const QString& top, const TSimPorts& ports, const TSimRows& rows) {
    QString tb = QStringLiteral("`timescale 1ns/1ns\nmodule wb_tb;\n");
    QStringList conns, shown;
    for (size_t i = 0; i < ports.InBits.size(); ++i) {
        tb += Reg("reg", ports.InBits[i], QStringLiteral("i%1").arg(i));
        conns << QStringLiteral("i%1").arg(i);
    }
    for (size_t j = 0; j < ports.OutBits.size(); ++j) {
        tb += Reg("wire", ports.OutBits[j], QStringLiteral("o%1").arg(j));
        conns << QStringLiteral("o%1").arg(j);
        shown << QStringLiteral("o%1").arg(j);
    }
    tb += QStringLiteral("    %1 dut(%2);\n    initial begin\n").arg(top, conns.join(", "));
    // Two outputs give "%0d %0d"; the 0 drops the padding Verilog puts before decimals, so exactly
    // one space parts the values.
    const QString format = QStringList(qsizetype(ports.OutBits.size()), "%0d").join(' ');
    for (const auto& row : rows) {
        tb += QStringLiteral("        ");
        // An input the row has no value for keeps the one from the row before, as a reg does.
        for (size_t i = 0; i < row.size() && i < ports.InBits.size(); ++i)
            tb += QStringLiteral("i%1 = %2; ").arg(i).arg(row[i]);
        tb += QStringLiteral("#1 $display(\"%1\", %2);\n").arg(format, shown.join(", "));
    }
    tb += QStringLiteral("        $finish;\n    end\nendmodule\n");
    return tb;
}

} // namespace

QStringList SimulateRows(const QString& verilog, const QString& top, const TSimPorts& ports,
                         const TSimRows& rows, QString* error) {
    QTemporaryDir dir;
    const QString design = dir.filePath("design.v"), bench = dir.filePath("bench.v");
    if (!dir.isValid() || !WriteText(design, verilog) ||
        !WriteText(bench, Testbench(top, ports, rows))) {
        *error = "cannot write the testbench";
        return {};
    }
    QString out, err;
    if (RunTool("iverilog", {"-g2001", "-Wall", "-o", dir.filePath("sim"), design, bench}, &out,
                &err) != 0) {
        *error = "iverilog: " + out + err;
        return {};
    }
    if (RunTool("vvp", {"-n", dir.filePath("sim")}, &out, &err) != 0) {
        *error = "vvp: " + out + err;
        return {};
    }
    QStringList lines;
    // Only output rows may remain, so blank lines and the simulator's own notes are dropped. Lower
    // case makes X (partly unknown) equal to x.
    for (const QString& line : out.split('\n'))
        if (!line.isEmpty() && !line.startsWith("VCD") && !line.contains("$finish"))
            lines << line.toLower();
    return lines;
}
