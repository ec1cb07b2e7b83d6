// Net tracing and component ordering; Compile runs them and then links.
//
// Tracing walks the node graph breadth-first from the circuit's input pins and gives every node
// it reaches the source pin of its net. A component is crossed, once, at the first of its pins
// the walk reaches: its output pins then become sources of their own. Ordering sorts the
// components depth-first so that drivers come before the components they drive; a feedback loop
// is cut where the walk meets a component it has already entered.
//
// Both read the circuit only; what they learn goes into tables by node number.
#include "compiler/CircuitPins.h"
#include "compiler/CompileSteps.h"
#include "model/Circuit.h"

namespace {

// First-in-first-out queue of nodes over a ring that grows only when it is full. The walk keeps
// just its frontier here, which stays small and in cache however many nodes the circuit has.
class TNodeQueue {
public:
    bool Empty() const { return FCount == 0; }
    void Push(const TLinkNode* n) {
        if (FCount == FRing.size()) Grow();
        FRing[(FHead + FCount) & (FRing.size() - 1)] = n;
        ++FCount;
    }
    const TLinkNode* Pop() {
        const TLinkNode* n = FRing[FHead];
        FHead = (FHead + 1) & (FRing.size() - 1);
        --FCount;
        return n;
    }

private:
    void Grow() {
        std::vector<const TLinkNode*> ring(FRing.empty() ? 1024 : FRing.size() * 2);
        for (size_t i = 0; i < FCount; ++i)
            ring[i] = FRing[(FHead + i) & (FRing.size() - 1)];
        FRing.swap(ring);
        FHead = 0;
    }

    std::vector<const TLinkNode*> FRing; // size 0 or a power of two
    size_t FHead = 0, FCount = 0;
};

} // namespace

TNets TraceNets(const TCircuit& circuit) {
    const size_t count = circuit.NodeCount();
    TNets nets;
    std::vector<int32_t>& source = nets.Source;
    source.assign(count, -1);
    nets.SourceNode.reset(new const TLinkNode*[count]); // written at the sources only
    nets.Crossed.assign(count, false);
    // The walk stops at the first node it reaches without a number of this numbering.
    auto numbered = [&nets, count](const TLinkNode* n) {
        if (n->Index < count) return true;
        nets.Unnumbered = true;
        return false;
    };
    // A source pin: its own source.
    auto makeSource = [&](const TLinkNode* n) {
        source[n->Index] = int32_t(n->Index);
        nets.SourceNode[n->Index] = n;
    };
    TNodeQueue queue;
    // The walk starts at the circuit's input pins in pin order; a 1-bit marker without a wire has
    // nothing to start from.
    ForEachCircuitPin(circuit.InputList, TPinSide::Inputs, [&](const TCircuitPin& pin) {
        if (!pin.Node || nets.Unnumbered || !numbered(pin.Node)) return;
        makeSource(pin.Node);
        queue.Push(pin.Node);
    });
    if (nets.Unnumbered) return nets;
    while (!queue.Empty()) {
        const TLinkNode* n = queue.Pop();
        const int32_t from = source[n->Index];
        for (const TLinkNode* next : n->Child) {
            if (!next) continue;
            if (!numbered(next)) return nets;
            if (source[next->Index] >= 0) continue;
            source[next->Index] = from;
            queue.Push(next);
        }
        // A component is crossed once, at the first of its pins the walk reaches; a marker never
        // is (a 1-bit marker's main node is its pin, reached already).
        const TElement* owner = n->CmpOwnerPtr;
        if (!owner || owner->IsMarker() || !owner->MainNode()) continue;
        if (!numbered(owner->MainNode())) return nets;
        const uint32_t m = owner->MainNode()->Index;
        if (nets.Crossed[m]) continue;
        nets.Crossed[m] = true;
        // An output pin is its net's source even when a wire reached it first.
        for (const TLinkNode* out : owner->Output()) {
            if (!out) continue;
            if (!numbered(out)) return nets;
            makeSource(out);
            queue.Push(out);
        }
    }
    return nets;
}

std::vector<const TBaseComponent*> SortComponents(const TCircuit& circuit, const TNets& nets) {
    const auto& components = circuit.ComponentList;
    std::vector<const TBaseComponent*> order;
    order.reserve(components.size());
    // Entered components, by the number of their tracing node.
    std::vector<bool> entered(nets.Source.size(), false);
    auto enter = [&entered](const TElement* c) {
        const uint32_t i = c->MainNode() ? c->MainNode()->Index : TLinkNode::kNoIndex;
        if (i >= entered.size() || entered[i]) return false;
        entered[i] = true;
        return true;
    };
    auto isEntered = [&entered](const TElement* c) {
        const uint32_t i = c->MainNode() ? c->MainNode()->Index : TLinkNode::kNoIndex;
        return i >= entered.size() || entered[i];
    };
    // An unsorted driver of this component's inputs, or nil.
    auto nextDriver = [&](const TLinkCollection& inputs, size_t& pin) -> const TElement* {
        while (pin < inputs.size()) {
            const TLinkNode* src = nets.SourceOf(inputs[pin++]);
            if (!src || src->NodePlace != ctOutput) continue;
            const TElement* d = src->CmpOwnerPtr;
            if (d && !d->IsMarker() && !isEntered(d)) return d;
        }
        return nullptr;
    };
    struct TFrame {
        const TElement* Comp;
        size_t Pin;
    };
    std::vector<TFrame> stack;
    // Depth-first post-order from each component: every component whose output drives one of its
    // inputs (and is not entered yet) is sorted first. An explicit stack of (component, next input
    // pin) stands for the recursion, so a long chain cannot exhaust the call stack.
    for (const auto& c : components) {
        const TBaseComponent* component = c.get();
        if (!enter(component)) continue;
        // Most components meet only sorted drivers (placement order often follows the signal):
        // they are appended without building a stack.
        size_t first = 0;
        const TElement* driver = nextDriver(component->Input(), first);
        if (!driver) {
            order.push_back(component);
            continue;
        }
        stack.assign(1, {component, first});
        while (!stack.empty()) {
            TFrame& top = stack.back();
            if (driver || (driver = nextDriver(top.Comp->Input(), top.Pin))) {
                enter(driver);
                stack.push_back({driver, 0}); // `top` is not used after this
                driver = nullptr;
            } else {
                order.push_back(static_cast<const TBaseComponent*>(top.Comp));
                stack.pop_back();
            }
        }
    }
    return order;
}
