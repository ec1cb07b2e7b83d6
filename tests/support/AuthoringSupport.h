// Test support for component authoring: a sandbox folder holding a gate library on disk and a
// Temp folder, adder circuits built from gates or from compiled components, and running them.
#pragma once

#include "CircuitBuilder.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>

class TLibrary;

// A temporary folder laid out like the folder of the executable: Lib/ with the tab Gates holding
// TAnd, TOr, TNot and TXor and the index listing them, and an empty Temp/.
class TAuthoringSandbox {
public:
    TAuthoringSandbox();
    bool IsValid() const { return FValid; }
    QString Root() const { return FDir.path() + QLatin1Char('/'); }
    QString LibPath() const { return Root() + QStringLiteral("Lib/"); }
    QString TempPath() const { return Root() + QStringLiteral("Temp/"); }

private:
    QTemporaryDir FDir;
    bool FValid = false;
};

// The registry position of the class last registered under `className`, or -1.
int32_t FindClass(const TLibrary& lib, const QString& className);
// The four gates of a library loaded from a sandbox.
TGateIds GateIdsOf(const TLibrary& lib);

// The pins of one full adder made of gates.
struct TAdderBit {
    TPin Sum;
    TPin Carry;
};
// Five gates forming a full adder at origin (ox, oy), fed by the three given source pins: the
// sources stand at least 20 to the left of ox + 90; a's row is not oy + 210, b's not oy + 120 and
// cin's not oy + 130 (those rows take the second wire of each source).
TAdderBit AddFullAdderGates(TCircuitBuilder& b, const TGateIds& g, TPin a, TPin bIn, TPin cin,
                            int ox, int oy);

// A full adder of gates: inputs A, B, Cin; outputs S, Cout (in this order).
void BuildFullAdder(TCircuitDoc& doc, const TGateIds& g);
// A 2-bit adder of gates: inputs A0, A1, B0, B1, Cin; outputs S0, S1, Cout.
void BuildFlatAdder2(TCircuitDoc& doc, const TGateIds& g);
// The same 2-bit adder made of two full adder components (inputs A, B, Cin; outputs S, Cout).
void BuildAdder2(TCircuitDoc& doc, int32_t fullAdder);
// A 4-bit adder made of two 2-bit adder components: inputs A0..A3, B0..B3, Cin; outputs S0..S3,
// Cout.
void BuildAdder4(TCircuitDoc& doc, int32_t adder2);

// Sets the adder's inputs (bit i of `a` on A<i>, of `b` on B<i>, `cin` on Cin; a 1-bit adder's
// markers are A, B, Cin, S and Cout), runs the circuit once and returns its sum: S<i> as bit i,
// Cout as bit `bits`.
uint32_t RunAdder(TCircuitDoc& doc, int bits, uint32_t a, uint32_t b, bool cin);
