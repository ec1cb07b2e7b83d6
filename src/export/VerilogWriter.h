// A circuit as a synthesizable Verilog-2001 netlist: one module per component class the drawing
// uses, written from the class's code, and a top module that wires one instance per placed
// component as the drawing's nets do.
#pragma once

#include <QByteArray>
#include <QString>

class TCircuit;
class TLibrary;
class TProgram;

class TVerilogWriter {
public:
    // `program` is the build of `circuit` as it is now, with the components of `lib`: the writer
    // takes the nets from it. Nothing is changed.
    TVerilogWriter(const TCircuit& circuit, const TLibrary& lib, const TProgram& program)
        : FCircuit(circuit), FLib(lib), FProgram(program) {}

    // The whole text, top module `topName` last. The same circuit gives the same bytes.
    QByteArray Text(const QString& topName) const;
    // Writes Text(topName) to `path` in one step; false with the file system's message.
    bool Write(const QString& path, const QString& topName, QString* error = nullptr) const;

    // `name` as a Verilog identifier: as it is when it is a legal one and no keyword, otherwise
    // escaped ("\name " with characters outside printable ASCII and blanks replaced by "_").
    static QString Identifier(const QString& name);
    // The module name for a circuit file: its base name ("ALU4.wbk" gives "ALU4").
    static QString ModuleNameFor(const QString& circuitPath);

private:
    const TCircuit& FCircuit;
    const TLibrary& FLib;
    const TProgram& FProgram;
};
