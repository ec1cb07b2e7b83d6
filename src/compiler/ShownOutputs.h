// The values the output markers of a circuit show: what the last run stored for each, kept in
// step with the output list as markers come and go. The run writes them here, not into the
// markers, so the circuit stays what the user drew.
#pragma once

#include "model/Circuit.h"

#include <cstdint>
#include <vector>

class TSimulation;

class TShownOutputs : private TCircuitObserver {
public:
    explicit TShownOutputs(const TCircuit& circuit);
    ~TShownOutputs();
    TShownOutputs(const TShownOutputs&) = delete;
    TShownOutputs& operator=(const TShownOutputs&) = delete;

    // Every output marker shows 0 (1-bit: false).
    void Clear();
    // Output marker k shows what `sim` reads for output k, for every marker of the list.
    void Store(const TSimulation& sim);
    // Output marker k shows `word` (until the next Clear or Store); a position off the list
    // changes nothing.
    void Set(size_t k, uint32_t word) {
        if (k < FShown.size()) FShown[k].Word = word;
    }

    // The value output marker k (list position) shows: bit i on pin i, a 1-bit marker 0 or 1;
    // 0 for a position off the list.
    uint32_t Word(size_t k) const { return k < FShown.size() ? FShown[k].Word : 0; }
    // The same for a marker of the list, found by a walk along it (0 for a marker not in it).
    uint32_t WordOf(const TIOMarker& marker) const;

private:
    // A marker that keeps its place in the list keeps its value; a newcomer shows 0.
    void CircuitChanged(const TCircuitChange& change) override;

    struct TShown {
        const TIOMarker* Marker = nullptr;
        uint32_t Word = 0;
    };
    const TCircuit& FCircuit;
    std::vector<TShown> FShown; // one per output marker, in list order
};
