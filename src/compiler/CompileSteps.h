// The steps of Compile, for its own files: tracing and ordering (Trace.cpp), linking (Link.cpp).
#pragma once

#include "compiler/Compile.h"
#include "model/LinkNode.h"

#include <memory>
#include <vector>

// What tracing learns, per node number: the number of the source pin node of the node's net (-1
// for a node no source reaches), and whether a component's tracing node was crossed. SourceNode
// holds the source pin nodes themselves, at their own numbers only (other entries are never
// written nor read).
struct TNets {
    std::vector<int32_t> Source;
    std::unique_ptr<const TLinkNode*[]> SourceNode;
    std::vector<bool> Crossed;
    bool Unnumbered = false; // the walk met a node without a number and stopped

    // The number of the source of `n`'s net, -1 for none.
    int32_t SourceNumberOf(const TLinkNode* n) const {
        return n && n->Index < Source.size() ? Source[n->Index] : -1;
    }
    const TLinkNode* SourceOf(const TLinkNode* n) const {
        const int32_t s = SourceNumberOf(n);
        return s < 0 ? nullptr : SourceNode[size_t(s)];
    }
};

TNets TraceNets(const TCircuit& circuit);
std::vector<const TBaseComponent*> SortComponents(const TCircuit& circuit, const TNets& nets);
// Takes the nets' source table into the program.
TBuild LinkCode(const TCircuit& circuit, const TLibrary& lib, TNets& nets,
                std::vector<const TBaseComponent*> order);
