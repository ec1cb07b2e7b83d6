// The pins of a component being designed (TIORec) and the pin lists made from a circuit's markers.
#pragma once

#include "model/LinkNode.h"

#include <QString>
#include <cstdint>
#include <vector>

class TCircuitDoc;

// One pin of the component being designed.
struct TIORec {
    uint8_t Tp = 0;         // 0 input pin (left side), 1 output pin (right side)
    int32_t X = 0;          // left end of the pin's stroke on the design surface
    int32_t Y = 0;          // surface position, independent of the vertical scroll position
    int32_t Dif = 0;        // X less the body image's left edge (input) or right edge (output)
    int32_t PosNo = 0;      // row on the body, in cells from its top; set by the compile checks
    int32_t OrderIndex = 0; // rank among the pins of its side by Y; set by the compile checks
    QString Name;
};

// One pin of a circuit seen from outside: its name, its marker's position in its list, its bit,
// and the pin node (nil when no wire is attached).
struct TMarkerPin {
    QString Name;
    int MarkerIndex = 0;
    int Bit = 0;
    PLinkNode Node = nullptr;
};

// The name of one bit of a multi-bit marker as pins, bodies and pin tool tips show it: "A[3]".
QString BitPinName(const QString& markerName, int bit);

// The input pins, in pin order (compiler/CircuitPins.h): over the input list, a 1-bit marker gives
// one pin named after it (wired or not); a multi-bit marker gives one pin per wired bit, in bit
// order, named marker name with the bit in brackets (BitPinName). Input pin k reads input cell k
// of the linked circuit.
std::vector<TMarkerPin> InputPins(const TCircuitDoc& doc);
// The output pins, over the output list in the same way.
std::vector<TMarkerPin> OutputPins(const TCircuitDoc& doc);
