// A sample circuit with every kind of element, for file, tree and model tests.
#pragma once

#include "CircuitBuilder.h"

// What BuildSampleCircuit made, for checks.
struct TSampleCircuit {
    TGateIds Gates;
    TIOMarker *In1 = nullptr, *In8 = nullptr, *In16 = nullptr, *In32 = nullptr;
    TIOMarker *Out1 = nullptr, *Out8 = nullptr, *Out16 = nullptr, *Out32 = nullptr;
    TBaseComponent *And = nullptr, *Not = nullptr, *Xor = nullptr, *Or = nullptr;
    TLink* NotToOut8 = nullptr;  // the link the junction splits
    TLink* ToJunction = nullptr; // the link that ends in the junction (Xor input 0)
    TLink* Loop = nullptr;       // Or's output back to Or's second input
    TLink* Free = nullptr;       // a wire on no pin
    TLink* Empty = nullptr;      // a link without nodes
};

// Registers the test gates in the document's library (once per library) and places: the eight
// marker kinds; And, Not, Xor and Or; wires In1 -> And, In8[0] -> And, And -> Out1,
// In8[1] -> Not, Not -> Out8[0], a wire from Xor's first input ending in a junction on the
// Not -> Out8 wire, a stub on In32[5], a wire from Or's output to its own second input, a free
// wire and an empty link. Xor's second input and output, Or's first input, and most marker pins
// stay unconnected. Input1 is named "Ünïcode 𝄞".
TSampleCircuit BuildSampleCircuit(TCircuitDoc& doc);
