#include "model/Circuit.h"

void TCircuit::Clear() {
    // Every node is released once, through the link that owns it (junction references are
    // skipped, they belong to their main link), and all of them before any link goes: a junction
    // reference must not be looked at after its main link released the node.
    std::vector<PLinkNode> owned;
    for (const auto& link : LinkList)
        for (PLinkNode n : link->Nodes)
            if (n && !link->IsReference(n)) owned.push_back(n);
    for (const auto& link : LinkList)
        link->Nodes.clear();
    for (PLinkNode n : owned)
        delete n;
    while (!LinkList.empty())
        LinkList.pop_back();
    LinkListNames.clear();

    // The elements must not touch their tree items on the way out: the tree is rebuilt apart.
    for (auto* list : {&InputList, &OutputList})
        for (const auto& m : *list)
            m->SetTreeNode(nullptr);
    for (const auto& c : ComponentList)
        c->SetTreeNode(nullptr);
    while (!ComponentList.empty())
        ComponentList.pop_back();
    while (!InputList.empty())
        InputList.pop_back();
    while (!OutputList.empty())
        OutputList.pop_back();
    FNodeCount = 0;
}

void TCircuit::NumberNodes() {
    uint32_t next = 0;
    ForEachNode([&next](TLinkNode& n) { n.Index = next++; });
    FNodeCount = next;
}
