// Design checks over a built circuit: missing inputs and outputs, unconnected pins, input wires
// that lead nowhere or into another source, and outputs that repeat another output or an input.
#include "model/CrcDoc.h"

#include <unordered_map>

namespace {

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// One pin of a marker as the checks see it; a 1-bit marker's pin node may be missing.
struct TEntry {
    PLinkNode Node;
    QString Name;
};

// Entries over a marker list: a 1-bit marker gives one (with or without a node), a multi-bit
// marker one per pin that has a node, named marker name + "#" + pin index.
std::vector<TEntry> Entries(const std::vector<std::unique_ptr<TIOMarker>>& markers, bool inputs) {
    std::vector<TEntry> out;
    for (const auto& m : markers) {
        if (MarkerBits(m->LibID()) == 1) {
            out.push_back({m->MainNode(), m->Name()});
            continue;
        }
        const TLinkCollection& pins = inputs ? m->Input() : m->Output();
        for (size_t i = 0; i < pins.size(); ++i)
            if (pins[i]) out.push_back({pins[i], m->Name() + QLatin1Char('#') + QString::number(i)});
    }
    return out;
}

// What a breadth-first walk along the wires from one pin node meets (the start node's own kind
// is not counted). The walk never crosses a component.
struct TWireWalk {
    bool Any = false, CompOutput = false, MarkerInput = false;
};

class TWireWalker {
public:
    explicit TWireWalker(const std::vector<std::unique_ptr<TLink>>& links) {
        for (const auto& link : links)
            for (PLinkNode n : link->Nodes) n->Visit = false;
    }

    TWireWalk Walk(PLinkNode start) {
        // Only the previous walk's marks are left to clear: every other node is clear already.
        for (PLinkNode n : FReached) n->Visit = false;
        FReached.clear();
        TWireWalk w;
        start->Visit = true;
        FReached.push_back(start);
        for (size_t i = 0; i < FReached.size(); ++i) {
            for (PLinkNode next : FReached[i]->Child) {
                if (!next || next->Visit) continue;
                next->Visit = true;
                FReached.push_back(next);
                switch (next->NodePlace) {
                case ctInput:
                case ctSingOutput: w.Any = true; break;
                case ctOutput: w.Any = w.CompOutput = true; break;
                case ctSingInput: w.Any = w.MarkerInput = true; break;
                default: break;
                }
            }
        }
        return w;
    }

private:
    std::vector<PLinkNode> FReached;
};

} // namespace

uint8_t TCircuitDoc::Analize() {
    const std::vector<TEntry> ins = Entries(FInputList, true);
    const std::vector<TEntry> outs = Entries(FOutputList, false);
    QStringList errors, warnings;

    if (ins.empty()) errors << QStringLiteral("No Inputs");
    if (outs.empty()) errors << QStringLiteral("No Outputs");
    for (const auto& m : FInputList)
        if (m->LibID() == ecInput1 && !m->MainNode())
            errors << QStringLiteral("Input: ") + Quoted(m->Name()) + QStringLiteral(" not assign");
    for (const auto& m : FOutputList)
        if (m->LibID() == ecOutput1 && (!m->MainNode() || !m->MainNode()->Tail))
            errors << QStringLiteral("Output: ") + Quoted(m->Name()) + QStringLiteral(" not assign");
    for (const auto& c : FComponentList) {
        const TLinkCollection& in = c->Input();
        for (size_t i = 0; i < in.size(); ++i)
            if (!in[i] || !in[i]->Tail)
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
    TWireWalker walker(FLinkList);
    for (const TEntry& e : ins) {
        if (!e.Node) continue;
        const TWireWalk w = walker.Walk(e.Node);
        const QString head = QStringLiteral("Bad Communication: ") + Quoted(e.Name);
        if (!w.Any) errors << head + QStringLiteral("->Empty");
        if (w.CompOutput) errors << head + QStringLiteral("->Component Output");
        if (w.MarkerInput) errors << head + QStringLiteral("->Input");
    }

    // Outputs driven by one source, grouped in the order of each group's first entry.
    std::unordered_map<PLinkNode, size_t> groupOf;
    std::vector<QStringList> groups;
    for (const TEntry& e : outs) {
        if (!e.Node || !e.Node->Tail) continue;
        auto [it, fresh] = groupOf.emplace(e.Node->Tail, groups.size());
        if (fresh) groups.emplace_back();
        groups[it->second] << e.Name;
    }
    for (const QStringList& g : groups)
        if (g.size() > 1) warnings << QStringLiteral("Redundancy outputs: ") + g.join(QLatin1Char(','));

    // Outputs wired straight to an input pin.
    std::unordered_map<PLinkNode, size_t> inputAt;
    for (size_t i = 0; i < ins.size(); ++i)
        if (ins[i].Node) inputAt.emplace(ins[i].Node, i);
    for (const TEntry& e : outs) {
        if (!e.Node || !e.Node->Tail) continue;
        auto it = inputAt.find(e.Node->Tail);
        if (it != inputAt.end())
            warnings << QStringLiteral("Redundancy IO: ") + ins[it->second].Name +
                            QStringLiteral("<->") + e.Name;
    }

    if (!errors.isEmpty()) {
        FHost.ShowWarning(QStringLiteral("Error"), errors);
        return 1;
    }
    if (!warnings.isEmpty()) {
        FHost.ShowWarning(QStringLiteral("Warning"), warnings);
        return 2;
    }
    return 0;
}
