// The example circuits, drawn as a person would: inputs on the left, outputs on the right, gates
// in columns, orthogonal wires. Each builder fills an empty document.
#pragma once

#include "support/CircuitBuilder.h"

#include <QStringList>

class TCircuitDoc;

// The library classes the examples place.
struct TExampleClasses {
    TGateIds Gates;
    int32_t FullAdder = -1; // inputs Cin, A, B; outputs S, Cout
    int32_t Mux2 = -1;      // inputs D0, D1, Sel; output Y
    int32_t Alu1 = -1;      // inputs Cin, A, B, Op0, Op1; outputs Y, Cout
    int32_t DFlipFlop = -1; // inputs D, Clk; outputs Q, Qn
};

// Each returns the drawing's readability findings (empty when it is clean).
// S = A xor B, C = A and B.
QStringList DrawHalfAdder(TCircuitDoc& doc, const TExampleClasses& c);
// S = A xor B xor Cin, Cout = majority(A, B, Cin); the markers are made Cin, A, B so that the
// compiled component takes the carry on its top pin.
QStringList DrawFullAdder(TCircuitDoc& doc, const TExampleClasses& c);
// 8-bit markers A and B (bits 0 to 3 used), Cin; S (8 bits) = A + B + Cin over four full adders.
QStringList DrawAdder4(TCircuitDoc& doc, const TExampleClasses& c);
// A set/reset latch of two Or and two Not gates: Q = not (R or Qn), Qn = not (S or Q).
QStringList DrawSRLatch(TCircuitDoc& doc, const TExampleClasses& c);
// Y = D0 when Sel is 0, D1 when Sel is 1.
QStringList DrawMux2(TCircuitDoc& doc, const TExampleClasses& c);
// One ALU bit: Op1 Op0 = 00 A and B, 01 A or B, 10 A xor B, 11 A + B + Cin; Cout is the
// full adder's carry whatever the operation.
QStringList DrawAlu1(TCircuitDoc& doc, const TExampleClasses& c);
// Four ALU bits in a carry chain over 8-bit markers A, B and Y.
QStringList DrawAlu4(TCircuitDoc& doc, const TExampleClasses& c);
// A positive-edge master-slave D flip-flop from two cross-coupled Or/Not latches: the master
// follows D while Clk is 0, the slave copies the master while Clk is 1. D is made before Clk, so
// the compiled component takes D on its top pin.
QStringList DrawDFlipFlop(TCircuitDoc& doc, const TExampleClasses& c);
// A 4-bit synchronous binary counter of four D flip-flops on one clock: each rising edge of Clk
// adds one to Q (bits 0 to 3 of an 8-bit marker, 15 wraps to 0), or clears it while Clr is 1.
QStringList DrawCounter4(TCircuitDoc& doc, const TExampleClasses& c);
