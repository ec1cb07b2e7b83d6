/*
 * Keeps a table of output words parallel to the circuit's output list, so that position k means
 * the same marker in both. The constructor registers for the circuit's changes and builds the
 * table; from then on each change to the output list moves the entries along with their markers. A
 * run's results come in by position through Store.
 */
#include "compiler/ShownOutputs.h"

#include "compiler/Simulation.h"

#include <unordered_map>

TShownOutputs::TShownOutputs(const TCircuit& circuit) : FCircuit(circuit) {
    FCircuit.AddObserver(this);
    // Markers already in the list are picked up by a Reset sent to itself.
    CircuitChanged({TCircuitChange::Reset, ccOutput});
}

TShownOutputs::~TShownOutputs() {
    FCircuit.RemoveObserver(this);
}

void TShownOutputs::Clear() {
    for (TShown& s : FShown)
        s.Word = 0;
}

void TShownOutputs::Store(const TSimulation& sim) {
    // A marker the simulation's program does not have yet gets 0, since Output returns 0 there.
    for (size_t k = 0; k < FShown.size(); ++k)
        FShown[k].Word = sim.Output(k);
}

uint32_t TShownOutputs::WordOf(const TIOMarker& marker) const {
    for (const TShown& s : FShown)
        if (s.Marker == &marker) return s.Word;
    return 0;
}

void TShownOutputs::CircuitChanged(const TCircuitChange& change) {
    if (change.List != ccOutput) return;
    const auto& list = FCircuit.OutputList;
    switch (change.Kind) {
    case TCircuitChange::Inserted:
        // First equal to the size is an append. A refused range only leaves the switch, so the
        // check at the end still runs.
        if (change.First < 0 || size_t(change.First) > FShown.size() || change.Count <= 0) break;
        // With entries A, B, an insert of 2 at 1 gives A, new, new, B: B keeps its word at
        // position 3.
        FShown.insert(FShown.begin() + change.First, size_t(change.Count), TShown{});
        for (int32_t k = change.First; k < change.First + change.Count; ++k)
            if (size_t(k) < list.size()) FShown[size_t(k)].Marker = list[size_t(k)].get();
        break;
    case TCircuitChange::Removed:
        if (change.First < 0 || size_t(change.First + change.Count) > FShown.size() ||
            change.Count <= 0)
            break;
        FShown.erase(FShown.begin() + change.First, FShown.begin() + change.First + change.Count);
        break;
    case TCircuitChange::Renamed:
        break;
    case TCircuitChange::Reset: {
        // Every marker still in the list keeps its value. The markers gone were alive until
        // now, so no newcomer can have the address of one of them.
        std::unordered_map<const TIOMarker*, uint32_t> kept;
        kept.reserve(FShown.size());
        for (const TShown& s : FShown)
            kept.emplace(s.Marker, s.Word);
        FShown.assign(list.size(), TShown{});
        for (size_t k = 0; k < list.size(); ++k) {
            FShown[k].Marker = list[k].get();
            if (auto it = kept.find(list[k].get()); it != kept.end()) FShown[k].Word = it->second;
        }
        break;
    }
    }
    // Anything out of step (a change heard twice, or not at all) is read anew from the list.
    bool inStep = FShown.size() == list.size();
    for (size_t k = 0; inStep && k < list.size(); ++k)
        inStep = FShown[k].Marker == list[k].get();
    // A Reset has just rebuilt the table from the list, so leaving it out here limits the
    // recursion to one level.
    if (!inStep && change.Kind != TCircuitChange::Reset)
        CircuitChanged({TCircuitChange::Reset, ccOutput});
}
