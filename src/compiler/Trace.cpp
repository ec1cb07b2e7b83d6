// Net tracing, component ordering and the colouring pass; Build runs trace, order and link.
//
// Tracing walks the node graph breadth-first from the circuit's input pins and gives every node
// it reaches the source pin of its net (Tail). A component is crossed, once, at the first of its
// pins the walk reaches: its output pins then become sources of their own. Ordering sorts the
// components depth-first so that drivers come before the components they drive; a feedback loop
// is cut where the walk meets a component it has already entered.
#include "model/CrcDoc.h"

namespace {

// The input pins of the circuit in walk order: input markers in list order, a multi-bit
// marker's connected pins from pin 0 up. A 1-bit marker without a wire gives none.
template <class Fn> void ForEachInputPin(const std::vector<std::unique_ptr<TIOMarker>>& inputs, Fn fn) {
    for (const auto& m : inputs) {
        if (m->LibID() == ecInput1) {
            if (m->MainNode()) fn(m->MainNode());
        } else {
            for (PLinkNode n : m->Input())
                if (n) fn(n);
        }
    }
}

bool CellIsTrue(const TMemory& memory, int32_t addr) {
    return addr >= 0 && size_t(addr) < memory.size() && memory[size_t(addr)] != 0;
}

TNodeColor ColorOf(const TMemory& memory, int32_t addr) {
    return CellIsTrue(memory, addr) ? cRed : cBlue;
}

// The breadth-first walk shared by tracing and colouring. With `memory` set, every node also
// takes a colour: a source pin from its own cell, any other node from the node it was reached from.
void WalkNets(const std::vector<std::unique_ptr<TIOMarker>>& inputs, const TMemory* memory) {
    std::vector<PLinkNode> queue;
    ForEachInputPin(inputs, [&](PLinkNode n) {
        n->Tail = n;
        n->Visit = true;
        if (memory) n->Color = ColorOf(*memory, n->Addr);
        queue.push_back(n);
    });
    // The queue grows while it is walked, so it is indexed rather than iterated.
    for (size_t i = 0; i < queue.size(); ++i) {
        const PLinkNode n = queue[i];
        for (PLinkNode next : n->Child) {
            if (!next || next->Visit) continue;
            next->Visit = true;
            next->Tail = n->Tail;
            if (memory) next->Color = n->Color;
            queue.push_back(next);
        }
        TElement* owner = n->CmpOwnerPtr;
        if (!owner || !owner->MainNode() || owner->MainNode()->Visit) continue;
        owner->MainNode()->Visit = true;
        for (PLinkNode out : owner->Output()) {
            if (!out) continue;
            out->Tail = out;
            out->Visit = true;
            if (memory) out->Color = ColorOf(*memory, out->Addr);
            queue.push_back(out);
        }
    }
}

} // namespace

void TCircuitDoc::Build() {
    TraceNets();
    SortComponents();
    LinkCode();
}

int32_t TCircuitDoc::CountInputCells() const {
    int32_t count = 0;
    for (const auto& m : FInputList) {
        if (m->LibID() == ecInput1) {
            ++count; // with or without a wire: always an input of a compiled component
        } else {
            for (PLinkNode n : m->Input())
                if (n) ++count;
        }
    }
    return count;
}

void TCircuitDoc::TraceNets() {
    for (const auto& link : FLinkList)
        for (PLinkNode n : link->Nodes) {
            n->Tail = nullptr;
            n->Visit = false;
        }
    for (const auto& c : FComponentList) c->MainNode()->Visit = false;
    FInputCount = CountInputCells();
    FMemLen = FInputCount;
    WalkNets(FInputList, nullptr);
    FHost.RepaintDocument(this);
}

void TCircuitDoc::ColorNets() {
    for (const auto& link : FLinkList)
        for (PLinkNode n : link->Nodes) {
            n->Tail = nullptr;
            n->Visit = false;
            n->Color = cDefault;
        }
    for (const auto& c : FComponentList) c->MainNode()->Visit = false;
    FInputCount = CountInputCells();
    FMemLen = FInputCount;
    WalkNets(FInputList, &FMemory);
    FHost.RepaintDocument(this);
}

void TCircuitDoc::SortComponents() {
    for (const auto& c : FComponentList) c->MainNode()->Visit = false;
    FComponentListSort.clear();
    FComponentListSort.reserve(FComponentList.size());
    for (const auto& c : FComponentList) SortComponent(c.get());
}

// Depth-first post-order from `component`: every component whose output drives one of its inputs
// (and is not entered yet) is sorted first. An explicit stack of (component, next input pin)
// stands for the recursion, so a long chain cannot exhaust the call stack.
void TCircuitDoc::SortComponent(TBaseComponent* component) {
    if (component->MainNode()->Visit) return;
    component->MainNode()->Visit = true;
    struct TFrame {
        TElement* Comp;
        size_t Pin;
    };
    std::vector<TFrame> stack{{component, 0}};
    while (!stack.empty()) {
        TFrame& top = stack.back();
        const TLinkCollection& inputs = top.Comp->Input();
        TElement* driver = nullptr;
        while (top.Pin < inputs.size() && !driver) {
            const PLinkNode pin = inputs[top.Pin++];
            if (!pin || !pin->Tail || pin->Tail->NodePlace != ctOutput) continue;
            TElement* d = pin->Tail->CmpOwnerPtr;
            if (d && !d->IsMarker() && !d->MainNode()->Visit) driver = d;
        }
        if (driver) {
            driver->MainNode()->Visit = true;
            stack.push_back({driver, 0}); // `top` is not used after this
        } else {
            FComponentListSort.push_back(static_cast<TBaseComponent*>(top.Comp));
            stack.pop_back();
        }
    }
}
