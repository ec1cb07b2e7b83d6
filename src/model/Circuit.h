// The circuit itself: what a circuit file holds, without any editing, compiled or view state.
#pragma once

#include "model/BaseCmp.h"
#include "model/IO.h"
#include "model/LinkNode.h"

#include <QStringList>
#include <memory>
#include <vector>

// The markers, components and links of a circuit and the links' names (entry i names link i).
// The circuit owns every element and link in its lists and, through the links, every node
// (see TLink for who owns a junction). Its lists are edited by the document's editing code.
//
// Node numbers: NumberNodes gives every node of the circuit a number from 0 to NodeCount() - 1
// (TLinkNode::Index), the key of the per-node tables a compiled program keeps. A node keeps its
// number until a later NumberNodes finds nodes added or removed and numbers them all anew; a node
// made in between has none (kNoIndex) and a removed node's number stays unused, so the tables of
// the last numbering still answer for every node that had one. Whoever compiles the circuit
// numbers it first.
class TCircuit {
public:
    TCircuit() = default;
    ~TCircuit() { Clear(); }
    TCircuit(const TCircuit&) = delete;
    TCircuit& operator=(const TCircuit&) = delete;

    std::vector<std::unique_ptr<TIOMarker>> InputList;
    std::vector<std::unique_ptr<TIOMarker>> OutputList;
    std::vector<std::unique_ptr<TBaseComponent>> ComponentList;
    std::vector<std::unique_ptr<TLink>> LinkList;
    QStringList LinkListNames;

    // Releases every link with its nodes, then the components and markers. Their tree items are
    // left to whoever keeps the tree.
    void Clear();

    // Numbers the nodes when their numbers no longer number each node once: each link's own
    // nodes in list order (a junction where its main link holds it), then each component's
    // tracing node. True when the numbers changed.
    bool NumberNodes();
    // The number of nodes at the last NumberNodes.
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
};
