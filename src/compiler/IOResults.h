// The IO Results listing as plain data: one item per marker, with one child per pin of a
// multi-bit marker. The IO Results dialog and the command-line tool both show it.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TCircuit;
class TIOMarker;
class TShownOutputs;

struct TIOResultItem {
    QString Text;         // "A - 1", "In - 5"
    QStringList Children; // "#0 - 1", "#1 - 0", ... (multi-bit markers only)
};

struct TIOResults {
    std::vector<TIOResultItem> Inputs;
    std::vector<TIOResultItem> Outputs;
};

// The item of one marker showing `word` (as TIOMarker::Word has it): its name, " - " and the value
// (1-bit: "1" or "0"; multi-bit: in unsigned decimal, with a child per pin, connected or not).
TIOResultItem IOResultItem(const TIOMarker& marker, uint32_t word);
// The listing of a circuit's markers, inputs and outputs each in list order: the values the
// inputs hold and the outputs show (`outputs`, a document's shown outputs).
TIOResults IOResultsOf(const TCircuit& circuit, const TShownOutputs& outputs);
// As text: "Inputs:", the input items, "Outputs:", the output items; children indented by two
// blanks.
QStringList IOResultsLines(const TIOResults& results);
