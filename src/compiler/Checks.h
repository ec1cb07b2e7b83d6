// The design checks: what is wrong with a built circuit before it becomes a component.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class TCircuit;
class TProgram;

// Result 0 no finding, 1 errors, 2 warnings only; with findings the caption ("Error" or
// "Warning") and one line per finding.
struct TDesignFindings {
    uint8_t Result = 0;
    QString Caption;
    QStringList Lines;
};

// Missing inputs and outputs, unconnected pins, input wires that lead nowhere or into another
// source, outputs that repeat another output or an input. `program` is the build of the circuit
// as it is (nil: nothing traced).
TDesignFindings DesignChecks(const TCircuit& circuit, const TProgram* program);
