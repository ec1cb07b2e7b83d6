// The texts of the IO Results listing.
#include "compiler/IOResults.h"

#include "compiler/ShownOutputs.h"
#include "model/Circuit.h"

// Turns marker values into display text in two stages. IOResultsOf takes input words from the
// markers themselves but output words from the separate outputs object, and formats both through
// IOResultItem. IOResultsLines then flattens that result without needing the circuit again.
TIOResultItem IOResultItem(const TIOMarker& marker, uint32_t word) {
    TIOResultItem item;
    const QString sep = QStringLiteral(" - ");
    if (marker.Bits() == 1) {
        item.Text = marker.Name() + sep + (word != 0 ? QLatin1Char('1') : QLatin1Char('0'));
        return item;
    }
    const uint32_t v = word;
    item.Text = marker.Name() + sep + QString::number(v);
    const size_t pins = marker.IsInput() ? marker.Input().size() : marker.Output().size();
    for (size_t i = 0; i < pins; ++i) {
        // The range test must come first, since shifting a 32-bit value by 32 or more is
        // undefined; pins from 32 on show 0. Word 5 gives 1 on pins 0 and 2.
        const bool bit = i < 32 && ((v >> i) & 1u);
        item.Children << QLatin1Char('#') + QString::number(i) + sep +
                             (bit ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return item;
}

TIOResults IOResultsOf(const TCircuit& circuit, const TShownOutputs& outputs) {
    TIOResults r;
    for (const auto& m : circuit.InputList)
        r.Inputs.push_back(IOResultItem(*m, m->Word()));
    // The position k pairs a marker with its shown word, so `outputs` must follow the order of
    // OutputList.
    for (size_t k = 0; k < circuit.OutputList.size(); ++k)
        r.Outputs.push_back(IOResultItem(*circuit.OutputList[k], outputs.Word(k)));
    return r;
}

QStringList IOResultsLines(const TIOResults& results) {
    QStringList lines;
    auto add = [&lines](const std::vector<TIOResultItem>& items) {
        for (const TIOResultItem& item : items) {
            lines << item.Text;
            for (const QString& child : item.Children)
                lines << QStringLiteral("  ") + child;
        }
    };
    lines << QStringLiteral("Inputs:");
    add(results.Inputs);
    lines << QStringLiteral("Outputs:");
    add(results.Outputs);
    return lines;
}
