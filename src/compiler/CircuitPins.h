// The pins a circuit shows outside, and the input cells its memory begins with.
//
// Over the markers of one side in list order, a 1-bit marker gives one pin whether a wire is
// attached or not, and a multi-bit marker gives one pin per bit that has a wire, from bit 0 up
// (its bits without a wire give none). The pins of a side are numbered from 0 in that order.
// Input pin k owns input cell k: the memory of a linked circuit starts with one cell per input
// pin. Library code of a component compiled from the circuit names its pins by these numbers, so
// stored components and every compiled result rest on this order; it is stated here only.
#pragma once

#include "model/IO.h"

#include <cstdint>
#include <memory>
#include <vector>

enum class TPinSide : uint8_t { Inputs, Outputs };

// One pin of a circuit seen from outside.
struct TCircuitPin {
    int32_t Index = 0;                 // pin number on its side; for an input pin its input cell
    const TIOMarker* Marker = nullptr; // the marker that gives the pin
    size_t MarkerIndex = 0;            // the marker's position in its list
    int Bit = 0;                       // the marker's bit; 0 for a 1-bit marker
    PLinkNode Node = nullptr;          // the pin node; nil for a 1-bit marker without a wire
};

// Calls `fn` with every pin of `markers` (the input or the output list, as `side` says), in pin
// order.
template <class Fn>
void ForEachCircuitPin(const std::vector<std::unique_ptr<TIOMarker>>& markers, TPinSide side,
                       Fn&& fn) {
    int32_t index = 0;
    for (size_t m = 0; m < markers.size(); ++m) {
        const TIOMarker& marker = *markers[m];
        if (marker.Bits() == 1) {
            fn(TCircuitPin{index++, &marker, m, 0, marker.MainNode()});
            continue;
        }
        const TLinkCollection& bits = side == TPinSide::Inputs ? marker.Input() : marker.Output();
        for (size_t b = 0; b < bits.size(); ++b)
            if (bits[b]) fn(TCircuitPin{index++, &marker, m, int(b), bits[b]});
    }
}

// The number of input cells (input pins) of a circuit with these input markers.
inline int32_t InputCellCount(const std::vector<std::unique_ptr<TIOMarker>>& inputs) {
    int32_t count = 0;
    ForEachCircuitPin(inputs, TPinSide::Inputs, [&count](const TCircuitPin&) { ++count; });
    return count;
}
