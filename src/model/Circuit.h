// The circuit itself: what a circuit file holds, without any editing, compiled or view state.
#pragma once

#include "model/BaseCmp.h"
#include "model/IO.h"
#include "model/LinkNode.h"

#include <QPoint>
#include <QStringList>
#include <memory>
#include <vector>

// A change of one of a circuit's four lists (TComponentType names the list: the input markers,
// the output markers, the components or the links): rows First .. First + Count - 1 were
// inserted, removed or renamed; Reset says the list may differ in any way (read it again).
struct TCircuitChange {
    enum TKind : uint8_t { Inserted, Removed, Renamed, Reset };
    TKind Kind = Reset;
    TComponentType List = ccInput;
    int32_t First = 0;
    int32_t Count = 0;
};

// Whoever shows a circuit's lists (the document tree) hears of every change after it is made.
class TCircuitObserver {
public:
    virtual void CircuitChanged(const TCircuitChange& change) = 0;

protected:
    ~TCircuitObserver() = default;
};

// The markers, components and links of a circuit and the links' names (entry i names link i).
// The circuit owns every element and link in its lists and, through the links, every node
// (see TLink for who owns a junction).
//
// Membership and names change through the edit calls below, which tell the observers. Code that
// rebuilds the lists wholesale (reading a file, undo and redo, pasting) writes them directly and
// then tells the observers itself (Notify), once per list it changed. The wires' node graph is
// joined and cut through the calls below; the wire being drawn and a dragged selection move its
// nodes' coordinates directly.
//
// Node numbers: NumberNodes gives every node of the circuit a number from 0 to NodeCount() - 1
// (TLinkNode::Index), the key of the per-node tables a compiled program keeps. A node keeps its
// number until the next NumberNodes; a node made in between has none (kNoIndex), and a removed
// node's number stays unused, so the tables of the last numbering still answer for every node
// that had one. Compiling needs a number on every node it uses and says when one lacks it
// (TBuild::Unnumbered); the circuit is then numbered and compiled again.
class TCircuit {
public:
    TCircuit() = default;
    ~TCircuit() {
        FObservers.clear(); // nobody may hear of the lists going with the circuit
        Clear();
    }
    TCircuit(const TCircuit&) = delete;
    TCircuit& operator=(const TCircuit&) = delete;

    // The grid pitch: every element and wire point lies on it, markers take their size from it.
    int32_t CellSize = 10;
    std::vector<std::unique_ptr<TIOMarker>> InputList;
    std::vector<std::unique_ptr<TIOMarker>> OutputList;
    std::vector<std::unique_ptr<TBaseComponent>> ComponentList;
    std::vector<std::unique_ptr<TLink>> LinkList;
    QStringList LinkListNames;

    // Releases every link with its nodes, then the components and markers; each list is Reset.
    void Clear();

    // ---- edits that tell the observers ----------------------------------------------------------
    // Appends a marker to the input or output list (by its code) or a component to the component
    // list, and returns it.
    TIOMarker& AddMarker(std::unique_ptr<TIOMarker> marker);
    TBaseComponent& AddComponent(std::unique_ptr<TBaseComponent> component);
    // Appends a link and its name.
    TLink& AddLink(std::unique_ptr<TLink> link, const QString& name);
    // Destroys link `index` and removes its name; its nodes must have been released already.
    void RemoveLink(size_t index);
    // Removes these elements of one list (markers or components) and destroys them, the last
    // given first; the others keep their order.
    void RemoveElements(TComponentType list, const std::vector<const TElement*>& elements);
    // Renames an element of the circuit, or link `index` (an index off the list changes nothing).
    void RenameElement(TElement& element, const QString& name);
    void RenameLink(size_t index, const QString& name);
    // `prefix` followed by the smallest positive number that makes a name no input marker,
    // output marker, component or link carries (exact, case-sensitive).
    QString FreeName(const QString& prefix) const;
    // ---- the wires' node graph ------------------------------------------------------------------
    // In checking builds each of these checks the rules of the nodes it touched afterwards (the
    // whole graph is checked after every edit of a document).
    //
    // The slot of pin `pin` of `element` (an output pin with `output`; a marker's side is fixed by
    // its kind), nullptr when there is no such pin. A 1-bit marker has one pin, its main node.
    PLinkNode* PinSlot(TElement& element, bool output, int32_t pin);
    // Puts `node`, the end of a wire, on the free pin `pin` of `owner` at its connection point
    // `at`: the pin slot holds it and it becomes a pin node of the pin's kind.
    void JoinToPin(TLinkNode& node, TElement& owner, bool output, int32_t pin, QPoint at);
    // Makes `node`, an end of its own link, a junction inside segment `segment` of `link` (nodes
    // `segment` and `segment` + 1, between which it lies): it splits the segment, stands in
    // `link`'s list between them and keeps its own link's neighbour across the segment's axis.
    void JoinInside(TLinkNode& node, TLink& link, size_t segment);
    // Takes every node out of link `index` without leaving anything pointing at them, releases
    // them and destroys the link with its name: junctions of other links on it become plain end
    // nodes, its own junctions are cut out of the links they split (the two nodes they split are
    // joined again), pin slots holding its nodes are cleared.
    void DeleteLink(size_t index);

    // The list an element belongs in, by its code.
    static TComponentType ListOf(const TElement& element);

    // ---- observers
    // -------------------------------------------------------------------------------- Watching a
    // circuit does not change it: a const circuit takes observers too.
    void AddObserver(TCircuitObserver* observer) const;
    void RemoveObserver(TCircuitObserver* observer) const;
    // Tells every observer of a change made directly to the lists.
    void Notify(const TCircuitChange& change) const;

    // Numbers the nodes anew: each link's own nodes in list order (a junction where its main link
    // holds it), then each component's tracing node.
    void NumberNodes();
    // The number of nodes the last NumberNodes numbered: every number is below it.
    uint32_t NodeCount() const { return FNodeCount; }

private:
    template <class Fn> void ForEachNode(Fn&& fn) {
        for (const auto& link : LinkList)
            for (PLinkNode n : link->Nodes)
                if (n && !link->IsReference(n)) fn(*n);
        for (const auto& c : ComponentList)
            if (c->MainNode()) fn(*c->MainNode());
    }

    uint32_t FNodeCount = 0;
    mutable std::vector<TCircuitObserver*> FObservers;
};
