// Net tracing, component ordering and the colouring pass; Build runs trace, order and link.
//
// Tracing walks the node graph breadth-first from the circuit's input pins and gives every node
// it reaches the source pin of its net (Tail). A component is crossed, once, at the first of its
// pins the walk reaches: its output pins then become sources of their own. Ordering sorts the
// components depth-first so that drivers come before the components they drive; a feedback loop
// is cut where the walk meets a component it has already entered.
#include "compiler/CircuitPins.h"
#include "document/CrcDoc.h"

namespace {

bool CellIsTrue(const TMemory& memory, int32_t addr) {
    return addr >= 0 && size_t(addr) < memory.size() && memory[size_t(addr)] != 0;
}

TNodeColor ColorOf(const TMemory& memory, int32_t addr) {
    return CellIsTrue(memory, addr) ? cRed : cBlue;
}

// First-in-first-out queue of nodes over a ring that grows only when it is full. The walk keeps
// just its frontier here, which stays small and in cache however many nodes the circuit has.
class TNodeQueue {
public:
    bool Empty() const { return FCount == 0; }
    void Push(PLinkNode n) {
        if (FCount == FRing.size()) Grow();
        FRing[(FHead + FCount) & (FRing.size() - 1)] = n;
        ++FCount;
    }
    PLinkNode Pop() {
        const PLinkNode n = FRing[FHead];
        FHead = (FHead + 1) & (FRing.size() - 1);
        --FCount;
        return n;
    }

private:
    void Grow() {
        std::vector<PLinkNode> ring(FRing.empty() ? 1024 : FRing.size() * 2);
        for (size_t i = 0; i < FCount; ++i)
            ring[i] = FRing[(FHead + i) & (FRing.size() - 1)];
        FRing.swap(ring);
        FHead = 0;
    }

    std::vector<PLinkNode> FRing; // size 0 or a power of two
    size_t FHead = 0, FCount = 0;
};

// The breadth-first walk shared by tracing and colouring. With `memory` set, every node also
// takes a colour: a source pin from its own cell, any other node from the node it was reached from.
void WalkNets(const std::vector<std::unique_ptr<TIOMarker>>& inputs, const TMemory* memory) {
    TNodeQueue queue;
    // The walk starts at the circuit's input pins in pin order; a 1-bit marker without a wire has
    // nothing to start from.
    ForEachCircuitPin(inputs, TPinSide::Inputs, [&](const TCircuitPin& pin) {
        const PLinkNode n = pin.Node;
        if (!n) return;
        n->Tail = n;
        n->Visit = true;
        if (memory) n->Color = ColorOf(*memory, n->Addr);
        queue.Push(n);
    });
    while (!queue.Empty()) {
        const PLinkNode n = queue.Pop();
        for (PLinkNode next : n->Child) {
            if (!next || next->Visit) continue;
            next->Visit = true;
            next->Tail = n->Tail;
            if (memory) next->Color = n->Color;
            queue.Push(next);
        }
        TElement* owner = n->CmpOwnerPtr;
        if (!owner || !owner->MainNode() || owner->MainNode()->Visit) continue;
        owner->MainNode()->Visit = true;
        for (PLinkNode out : owner->Output()) {
            if (!out) continue;
            out->Tail = out;
            out->Visit = true;
            if (memory) out->Color = ColorOf(*memory, out->Addr);
            queue.Push(out);
        }
    }
}

} // namespace

void TCircuitDoc::Build() {
    TraceNets();
    SortComponents();
    LinkCode();
}

void TCircuitDoc::TraceNets() {
    // Linking always follows tracing and gives a cell only to the nodes it assigns; clearing the
    // cells here spares it a second pass over every node of a large circuit.
    for (const auto& link : FLinkList)
        for (PLinkNode n : link->Nodes) {
            n->Tail = nullptr;
            n->Visit = false;
            n->Addr = -1;
        }
    for (const auto& c : FComponentList)
        c->MainNode()->Visit = false;
    FInputCount = InputCellCount(FInputList);
    WalkNets(FInputList, nullptr);
    FHost.RepaintDocument(this);
}

void TCircuitDoc::ColorNets() {
    // Tracing left every node its source; a batch document nobody sees coloured keeps those.
    if (FUse == TDocUse::Batch && !FHost.HighlightingLink()) return;
    for (const auto& link : FLinkList)
        for (PLinkNode n : link->Nodes) {
            n->Tail = nullptr;
            n->Visit = false;
            n->Color = cDefault;
        }
    for (const auto& c : FComponentList)
        c->MainNode()->Visit = false;
    FInputCount = InputCellCount(FInputList);
    WalkNets(FInputList, &FSim.Memory());
    FHost.RepaintDocument(this);
}

void TCircuitDoc::SortComponents() {
    for (const auto& c : FComponentList)
        c->MainNode()->Visit = false;
    FComponentListSort.clear();
    FComponentListSort.reserve(FComponentList.size());
    for (const auto& c : FComponentList)
        SortComponent(c.get());
}

// Depth-first post-order from `component`: every component whose output drives one of its inputs
// (and is not entered yet) is sorted first. An explicit stack of (component, next input pin)
// stands for the recursion, so a long chain cannot exhaust the call stack.
void TCircuitDoc::SortComponent(TBaseComponent* component) {
    if (component->MainNode()->Visit) return;
    component->MainNode()->Visit = true;
    // An unsorted driver of this component's inputs, or nil.
    auto nextDriver = [](const TLinkCollection& inputs, size_t& pin) -> TElement* {
        while (pin < inputs.size()) {
            const PLinkNode n = inputs[pin++];
            if (!n || !n->Tail || n->Tail->NodePlace != ctOutput) continue;
            TElement* d = n->Tail->CmpOwnerPtr;
            if (d && !d->IsMarker() && !d->MainNode()->Visit) return d;
        }
        return nullptr;
    };
    // Most components meet only sorted drivers (placement order often follows the signal): they
    // are appended without building a stack.
    size_t first = 0;
    TElement* driver = nextDriver(component->Input(), first);
    if (!driver) {
        FComponentListSort.push_back(component);
        return;
    }
    struct TFrame {
        TElement* Comp;
        size_t Pin;
    };
    std::vector<TFrame> stack{{component, first}};
    while (!stack.empty()) {
        TFrame& top = stack.back();
        if (driver || (driver = nextDriver(top.Comp->Input(), top.Pin))) {
            driver->MainNode()->Visit = true;
            stack.push_back({driver, 0}); // `top` is not used after this
            driver = nullptr;
        } else {
            FComponentListSort.push_back(static_cast<TBaseComponent*>(top.Comp));
            stack.pop_back();
        }
    }
}
