/*
 * Destroying a link deletes its listed nodes, except references and null entries.
 */
#include "model/LinkNode.h"

TLink::~TLink() {
    for (PLinkNode n : Nodes)
        if (n && n->ParentLink != this) delete n;
}
