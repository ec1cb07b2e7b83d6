// The steps of Compile, for its own files: tracing and ordering (Trace.cpp), linking (Link.cpp).
#pragma once

#include "compiler/Compile.h"
#include "model/LinkNode.h"

#include <vector>

// What tracing learns, per node number: the source pin node of the node's net, nil for a node no
// source reaches. A component's tracing node is set (to itself) once the walk has crossed it.
struct TNets {
    std::vector<const TLinkNode*> Source;

    const TLinkNode* SourceOf(const TLinkNode* n) const {
        return n && n->Index < Source.size() ? Source[n->Index] : nullptr;
    }
};

TNets TraceNets(const TCircuit& circuit);
std::vector<const TBaseComponent*> SortComponents(const TCircuit& circuit, const TNets& nets);
TBuild LinkCode(const TCircuit& circuit, const TLibrary& lib, const TNets& nets,
                std::vector<const TBaseComponent*> order);
