// Design checks over a built circuit: missing inputs and outputs, unconnected pins, input wires
// that lead nowhere or into another source, and outputs that repeat another output or an input.
#include "compiler/Checks.h"

#include "compiler/CircuitPins.h"
#include "compiler/Program.h"
#include "model/Circuit.h"

#include <unordered_map>

namespace {

QString Quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// One pin of a marker as the checks see it; a 1-bit marker's pin node may be missing.
struct TEntry {
    const TLinkNode* Node;
    QString Name;
};

// The pins of a marker list in pin order (CircuitPins.h); a multi-bit marker's pins are named
// marker name + "#" + bit.
std::vector<TEntry> Entries(const std::vector<std::unique_ptr<TIOMarker>>& markers, TPinSide side) {
    std::vector<TEntry> out;
    ForEachCircuitPin(markers, side, [&out](const TCircuitPin& pin) {
        const QString& name = pin.Marker->Name();
        out.push_back({pin.Node, pin.Marker->Bits() == 1
                                     ? name
                                     : name + QLatin1Char('#') + QString::number(pin.Bit)});
    });
    return out;
}

// What a breadth-first walk along the wires from one pin node meets (the start node's own kind
// is not counted). The walk never crosses a component.
struct TWireWalk {
    bool Any = false, CompOutput = false, MarkerInput = false;
};

// The pins on each net, counted by kind. Every input entry of a net sees the same nodes apart
// from its own, so one walk per net answers them all and the check stays linear in the wiring,
// however many input pins share a wire.
class TNetCensus {
public:
    // What a walk from `start` along the wires meets, without counting `start` itself.
    TWireWalk Walk(const TLinkNode* start) {
        const auto [at, fresh] = FNetOf.try_emplace(start, FNets.size());
        const size_t net = at->second; // before Count grows the map
        if (fresh) Count(start);
        TPins pins = FNets[net];
        Drop(pins, start->NodePlace);
        TWireWalk w;
        w.Any = pins.CompInput + pins.CompOutput + pins.MarkerInput + pins.MarkerOutput > 0;
        w.CompOutput = pins.CompOutput > 0;
        w.MarkerInput = pins.MarkerInput > 0;
        return w;
    }

private:
    struct TPins {
        size_t CompInput = 0, CompOutput = 0, MarkerInput = 0, MarkerOutput = 0;
    };

    static size_t* Slot(TPins& pins, TConnectorType place) {
        switch (place) {
        case ctInput:
            return &pins.CompInput;
        case ctOutput:
            return &pins.CompOutput;
        case ctSingInput:
            return &pins.MarkerInput;
        case ctSingOutput:
            return &pins.MarkerOutput;
        default:
            return nullptr;
        }
    }
    static void Drop(TPins& pins, TConnectorType place) {
        if (size_t* n = Slot(pins, place)) --*n;
    }

    // Walks the net of `start` (filed under the new net already) once, breadth-first over the
    // four neighbour slots, and files every node it reaches under the new net.
    void Count(const TLinkNode* start) {
        const size_t net = FNets.size();
        TPins& pins = FNets.emplace_back();
        std::vector<const TLinkNode*> reached{start};
        for (size_t i = 0; i < reached.size(); ++i) {
            const TLinkNode* n = reached[i];
            if (size_t* slot = Slot(pins, n->NodePlace)) ++*slot;
            for (const TLinkNode* next : n->Child)
                if (next && FNetOf.emplace(next, net).second) reached.push_back(next);
        }
    }

    std::vector<TPins> FNets;
    std::unordered_map<const TLinkNode*, size_t> FNetOf;
};

} // namespace

TDesignFindings DesignChecks(const TCircuit& circuit, const TProgram* program) {
    auto source = [program](const TLinkNode* n) {
        return n && program ? program->SourceOf(*n) : -1;
    };
    const std::vector<TEntry> ins = Entries(circuit.InputList, TPinSide::Inputs);
    const std::vector<TEntry> outs = Entries(circuit.OutputList, TPinSide::Outputs);
    QStringList errors, warnings;

    if (ins.empty()) errors << QStringLiteral("No Inputs");
    if (outs.empty()) errors << QStringLiteral("No Outputs");
    for (const auto& m : circuit.InputList)
        if (m->LibID() == ecInput1 && !m->MainNode())
            errors << QStringLiteral("Input: ") + Quoted(m->Name()) + QStringLiteral(" not assign");
    for (const auto& m : circuit.OutputList)
        if (m->LibID() == ecOutput1 && source(m->MainNode()) < 0)
            errors << QStringLiteral("Output: ") + Quoted(m->Name()) +
                          QStringLiteral(" not assign");
    for (const auto& c : circuit.ComponentList) {
        const TLinkCollection& in = c->Input();
        for (size_t i = 0; i < in.size(); ++i)
            if (source(in[i]) < 0)
                errors << QStringLiteral("Component input: ") +
                              Quoted(c->Name() + QLatin1Char('#') + QString::number(i)) +
                              QStringLiteral(" not assign");
        const TLinkCollection& out = c->Output();
        for (size_t i = 0; i < out.size(); ++i)
            if (!out[i])
                errors << QStringLiteral("Component output: ") +
                              Quoted(c->Name() + QLatin1Char('#') + QString::number(i)) +
                              QStringLiteral(" not assign");
    }
    TNetCensus nets;
    for (const TEntry& e : ins) {
        if (!e.Node) continue;
        const TWireWalk w = nets.Walk(e.Node);
        const QString head = QStringLiteral("Bad Communication: ") + Quoted(e.Name);
        if (!w.Any) errors << head + QStringLiteral("->Empty");
        if (w.CompOutput) errors << head + QStringLiteral("->Component Output");
        if (w.MarkerInput) errors << head + QStringLiteral("->Input");
    }

    // Outputs driven by one source, grouped in the order of each group's first entry.
    std::unordered_map<int32_t, size_t> groupOf;
    std::vector<QStringList> groups;
    for (const TEntry& e : outs) {
        const int32_t src = source(e.Node);
        if (src < 0) continue;
        auto [it, fresh] = groupOf.emplace(src, groups.size());
        if (fresh) groups.emplace_back();
        groups[it->second] << e.Name;
    }
    for (const QStringList& g : groups)
        if (g.size() > 1)
            warnings << QStringLiteral("Redundancy outputs: ") + g.join(QLatin1Char(','));

    // Outputs wired straight to an input pin.
    std::unordered_map<int32_t, size_t> inputAt;
    for (size_t i = 0; i < ins.size(); ++i)
        if (ins[i].Node && ins[i].Node->Index != TLinkNode::kNoIndex)
            inputAt.emplace(int32_t(ins[i].Node->Index), i);
    for (const TEntry& e : outs) {
        const int32_t src = source(e.Node);
        if (src < 0) continue;
        auto it = inputAt.find(src);
        if (it != inputAt.end())
            warnings << QStringLiteral("Redundancy IO: ") + ins[it->second].Name +
                            QStringLiteral("<->") + e.Name;
    }

    if (!errors.isEmpty()) return {1, QStringLiteral("Error"), errors};
    if (!warnings.isEmpty()) return {2, QStringLiteral("Warning"), warnings};
    return {};
}
