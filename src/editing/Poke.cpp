// Pokes: input values changed by hand on the drawing. A poke is not an edit: the history never
// records input values, so it changes neither the circuit's step nor its modified mark; the site
// hears of the new value (and runs the circuit when simulation is live).
#include "editing/CircuitEditor.h"

TCircuitEditor::TPokeTarget TCircuitEditor::PokeTargetAt(int64_t px, int64_t py) {
    // A pin stub first, where the pin searches put it (a 1-bit marker's stub toggles it too).
    const TSelectedConnector pin = ConnectorAt(px, py);
    if (pin.SelConnector == ctSingInput && pin.CompIndex >= 0 &&
        size_t(pin.CompIndex) < FCircuit.InputList.size()) {
        TIOMarker* m = FCircuit.InputList[size_t(pin.CompIndex)].get();
        return {m, m->Bits() == 1 ? -1 : pin.SelIndex};
    }
    // Then the bodies, the topmost (last drawn) first.
    std::vector<uint32_t> ids;
    Spatial(ikInputs).At(px, py, FCircuit.InputList.size(), ids);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        TIOMarker* m = FCircuit.InputList[*it].get();
        if (px >= m->X() && px < int64_t(m->X()) + m->Width() && py >= m->Y() &&
            py < int64_t(m->Y()) + m->Height())
            return {m, -1};
    }
    return {};
}

namespace {
// What a poke does to the marker: true when the value changed (a 1-bit marker or a bit), false
// when the marker's value needs editing.
bool Toggle(TIOMarker& m, int bit) {
    if (m.Bits() == 1) {
        m.SetValue(!m.Value());
        return true;
    }
    if (bit < 0 || bit >= m.Bits()) return false;
    m.SetIntVal(m.IntVal() ^ (uint32_t(1) << bit));
    return true;
}
} // namespace

bool TCircuitEditor::Poke(int x, int y) {
    const TPokeTarget target =
        PokeTargetAt(int64_t(x) + FViewport.ScrollX, int64_t(y) + FViewport.ScrollY);
    if (!target.Marker) return false;
    if (Toggle(*target.Marker, target.Bit)) {
        FSite.Repaint();
        FSite.InputChanged(*target.Marker);
    } else {
        FSite.EditInputValue(*target.Marker);
    }
    return true;
}

bool TCircuitEditor::PokeSelected() {
    if (FEdit.SelectedInputList.size() != 1 || !FEdit.SelectedCompList.empty() ||
        !FEdit.SelectedOutputList.empty())
        return false;
    TIOMarker& m = *FEdit.SelectedInputList.front();
    if (Toggle(m, -1)) {
        FSite.Repaint();
        FSite.InputChanged(m);
    } else {
        FSite.EditInputValue(m);
    }
    return true;
}
