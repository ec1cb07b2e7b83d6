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
// number until the next NumberNodes; a node made in between has none (kNoIndex), and a removed
// node's number stays unused, so the tables of the last numbering still answer for every node
// that had one. Compiling needs a number on every node it uses and says when one lacks it
// (TBuild::Unnumbered); the circuit is then numbered and compiled again.
class TCircuit {
public:
    TCircuit() = default;
    ~TCircuit() { Clear(); }
    TCircuit(const TCircuit&) = delete;
    TCircuit& operator=(const TCircuit&) = delete;

    // The grid pitch: every element and wire point lies on it, markers take their size from it.
    int32_t CellSize = 10;
    std::vector<std::unique_ptr<TIOMarker>> InputList;
    std::vector<std::unique_ptr<TIOMarker>> OutputList;
    std::vector<std::unique_ptr<TBaseComponent>> ComponentList;
    std::vector<std::unique_ptr<TLink>> LinkList;
    QStringList LinkListNames;

    // Releases every link with its nodes, then the components and markers. Their tree items are
    // left to whoever keeps the tree.
    void Clear();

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
};
