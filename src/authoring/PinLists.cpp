#include "authoring/PinLists.h"

#include "model/CrcDoc.h"

namespace {

std::vector<TMarkerPin> PinsOf(const std::vector<std::unique_ptr<TIOMarker>>& markers,
                               bool inputs) {
    std::vector<TMarkerPin> pins;
    for (size_t m = 0; m < markers.size(); ++m) {
        const TIOMarker& marker = *markers[m];
        if (marker.Bits() == 1) {
            pins.push_back({marker.Name(), int(m), 0, marker.MainNode()});
            continue;
        }
        const TLinkCollection& bits = inputs ? marker.Input() : marker.Output();
        for (size_t b = 0; b < bits.size(); ++b)
            if (bits[b])
                pins.push_back({BitPinName(marker.Name(), int(b)), int(m), int(b), bits[b]});
    }
    return pins;
}

} // namespace

QString BitPinName(const QString& markerName, int bit) {
    return markerName + QLatin1Char('[') + QString::number(bit) + QLatin1Char(']');
}

std::vector<TMarkerPin> InputPins(const TCircuitDoc& doc) {
    return PinsOf(doc.InputList(), true);
}

std::vector<TMarkerPin> OutputPins(const TCircuitDoc& doc) {
    return PinsOf(doc.OutputList(), false);
}
