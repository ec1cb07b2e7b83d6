// Runs a Verilog export in Icarus Verilog: a testbench that drives the top module's inputs row by
// row and prints its outputs after each row, in the layout of `wirebook-cli table` rows.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct TSimPorts {
    std::vector<int> InBits, OutBits; // widths of the top module's ports, in port order
};

// The rows of a table, each a list of input values (decimal) in port order.
using TSimRows = std::vector<std::vector<qulonglong>>;

// Compiles `verilog` with the testbench for `top` and runs it. Each entry of the result is one
// row's outputs ("1 0", values in decimal, "x" where the netlist has no value). On failure the
// result is empty and `error` says why (the tool's messages).
QStringList SimulateRows(const QString& verilog, const QString& top, const TSimPorts& ports,
                         const TSimRows& rows, QString* error);

// Runs a program to its end; the exit status (-1 when it could not run) with both outputs.
int RunTool(const QString& program, const QStringList& args, QString* out, QString* err = nullptr,
            const QString& workDir = QString());
