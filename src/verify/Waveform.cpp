/*
 * Turns states of a simulation into time steps of a value change dump. The constructor fixes one
 * order of signals: inputs, outputs, then links with a name of their own. Both step methods fill
 * the shared value buffer in exactly that order before the writer gets it, one from a simulation,
 * the other from a single bit lane of 64 memories.
 */
#include "verify/Waveform.h"

#include "compiler/Simulation.h"
#include "model/Circuit.h"

#include <QRegularExpression>

bool TWaveform::OwnName(const QString& linkName) {
    // Anchored at both ends: "Link12" is a default name, "Link" and "Link12a" are not.
    static const QRegularExpression byDefault(QStringLiteral("^Link[0-9]+$"));
    return !byDefault.match(linkName).hasMatch();
}

TWaveform::TWaveform(QIODevice& out, const TCircuit& circuit, const TSimulation& sim,
                     const QString& scope)
    : FInputs(circuit.InputList.size()), FOutputs(circuit.OutputList.size()) {
    const TProgram* program = sim.Program();
    const size_t memLen = sim.Memory().size();
    for (const auto& m : circuit.InputList)
        FSignals.push_back({m->Name(), m->Bits()});
    for (size_t k = 0; k < FOutputs; ++k) {
        const TIOMarker& m = *circuit.OutputList[k];
        FSignals.push_back({m.Name(), m.Bits()});
        // Without a program or pins the entry is empty, which keeps the indexes in step with the
        // output markers; StepLane then writes 0.
        FOutputCells.push_back(program && k < program->Outputs().size() ? program->Outputs()[k]
                                                                        : TProgram::TPinCells{});
    }
    const auto& links = circuit.LinkList;
    const QStringList& names = circuit.LinkListNames;
    for (size_t i = 0; i < links.size() && i < size_t(names.size()); ++i) {
        if (!OwnName(names[qsizetype(i)])) continue;
        int32_t cell = -1;
        for (PLinkNode n : links[i]->Nodes) {
            const int32_t c = n && program ? program->NetCellOf(*n) : -1;
            if (c >= 0 && size_t(c) < memLen) {
                cell = c;
                break;
            }
        }
        // Added even when no cell was found (-1), so names and cells stay paired.
        FSignals.push_back({names[qsizetype(i)], 1});
        FLinkCells.push_back(cell);
    }
    FValues.resize(FSignals.size());
    FWriter = std::make_unique<TVcdWriter>(out, scope, FSignals);
}

void TWaveform::Step(uint64_t time, const TSimulation& sim) {
    size_t s = 0;
    for (size_t k = 0; k < FInputs; ++k)
        FValues[s++] = sim.Input(k);
    for (size_t k = 0; k < FOutputs; ++k)
        FValues[s++] = sim.Output(k);
    for (int32_t cell : FLinkCells)
        FValues[s++] = sim.Cell(cell);
    FWriter->Step(time, FValues.data());
}

void TWaveform::StepLane(uint64_t time, const uint64_t* lanes, int k, const uint32_t* inputs) {
    size_t s = 0;
    for (size_t i = 0; i < FInputs; ++i)
        FValues[s++] = inputs[i];
    for (const std::vector<int32_t>& cells : FOutputCells) {
        // Pin b gives bit b: for cells {5, -1, 9}, with bit k set in lanes 5 and 9, v is 1 + 4 =
        // 5.
        uint32_t v = 0;
        for (size_t b = 0; b < cells.size(); ++b)
            if (cells[b] >= 0 && ((lanes[size_t(cells[b])] >> k) & 1u)) v |= uint32_t(1) << b;
        FValues[s++] = v;
    }
    for (int32_t cell : FLinkCells)
        FValues[s++] = cell >= 0 ? uint32_t((lanes[size_t(cell)] >> k) & 1u) : 0;
    FWriter->Step(time, FValues.data());
}
