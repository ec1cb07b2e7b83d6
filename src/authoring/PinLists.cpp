/*
 * Turns a circuit's input and output markers into flat pin lists, with both public functions
 * passing their marker list and side to PinsOf, which collects what ForEachCircuitPin reports.
 */
#include "authoring/PinLists.h"

#include "compiler/CircuitPins.h"
#include "document/CrcDoc.h"

namespace {

std::vector<TMarkerPin> PinsOf(const std::vector<std::unique_ptr<TIOMarker>>& markers,
                               TPinSide side) {
    std::vector<TMarkerPin> pins;
    ForEachCircuitPin(markers, side, [&pins](const TCircuitPin& pin) {
        const QString& name = pin.Marker->Name();
        // A 1-bit marker "D" gives "D"; bit 2 of a wider one gives "D[2]".
        pins.push_back({pin.Marker->Bits() == 1 ? name : BitPinName(name, pin.Bit),
                        int(pin.MarkerIndex), pin.Bit, pin.Node});
    });
    return pins;
}

} // namespace

QString BitPinName(const QString& markerName, int bit) {
    return markerName + QLatin1Char('[') + QString::number(bit) + QLatin1Char(']');
}

std::vector<TMarkerPin> InputPins(const TCircuitDoc& doc) {
    return PinsOf(doc.InputList(), TPinSide::Inputs);
}

std::vector<TMarkerPin> OutputPins(const TCircuitDoc& doc) {
    return PinsOf(doc.OutputList(), TPinSide::Outputs);
}
