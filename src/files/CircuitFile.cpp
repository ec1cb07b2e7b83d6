// The circuit file (.wbk) writer. Five little-endian sections: links with their node counts, node
// entries of 43 bytes, components, input markers, output markers. (The reader is
// CircuitReader.cpp.)
#include "files/CircuitFile.h"
#include "files/LittleEndian.h"
#include "files/WriteFile.h"

#include "library/Lib.h"
#include "model/Circuit.h"

#include <unordered_map>

namespace {
// Keys are base-class pointers, so one map type serves components and both marker lists, and a
// node's CmpOwnerPtr can be looked up in each without a cast.
template <class T>
std::unordered_map<const TElement*, int32_t> IndexMap(const std::vector<std::unique_ptr<T>>& l) {
    std::unordered_map<const TElement*, int32_t> m;
    m.reserve(l.size());
    for (size_t i = 0; i < l.size(); ++i)
        m.emplace(l[i].get(), int32_t(i));
    return m;
}

// Gives a real position only once the section 1 loop has set SIndex; before that it would return
// whatever an earlier numbering left there.
int32_t Number(const TLinkNode* n) {
    return n ? n->SIndex : -1;
}
} // namespace

QByteArray CircuitFileBytes(TCircuit& circuit, const TLibrary& lib,
                            std::vector<bool>* insertedFlags) {
    QByteArray out;
    TLeWriter w(out);

    std::unordered_map<const TLink*, int32_t> linkIndex;
    linkIndex.reserve(circuit.LinkList.size());
    for (size_t i = 0; i < circuit.LinkList.size(); ++i)
        linkIndex.emplace(circuit.LinkList[i].get(), int32_t(i));
    // A null link and one that is not in LinkList both become -1, which the reader takes as "no
    // link".
    auto linkPos = [&](const TLink* l) {
        auto it = l ? linkIndex.find(l) : linkIndex.end();
        return it == linkIndex.end() ? -1 : it->second;
    };

    // Section 1, and the node numbers: every node gets the position of its full entry (for a
    // junction the entry under its main link; its reference entry under the crossed link
    // carries the same number).
    w.I32(int32_t(circuit.LinkList.size()));
    if (insertedFlags) insertedFlags->clear();
    // Runs on across links and counts reference entries too. If link 0 has 3 nodes and link 1
    // holds a reference and then a node of its own, the reference takes position 3 and the own
    // node gets SIndex 4.
    int32_t pos = 0;
    for (size_t i = 0; i < circuit.LinkList.size(); ++i) {
        const TLink& link = *circuit.LinkList[i];
        w.String(i < size_t(circuit.LinkListNames.size()) ? circuit.LinkListNames.at(qsizetype(i))
                                                          : QString());
        int32_t count = 0;
        for (PLinkNode n : link.Nodes) {
            // Section 2 skips null nodes in the same way; if the two loops differed, the counts
            // and positions written here would no longer match the entries.
            if (!n) continue;
            ++count;
            if (insertedFlags) insertedFlags->push_back(link.IsReference(n));
            if (!link.IsReference(n)) n->SIndex = pos;
            ++pos;
        }
        w.I32(count);
    }

    // Section 2.
    const auto compIndex = IndexMap(circuit.ComponentList);
    const auto inIndex = IndexMap(circuit.InputList);
    const auto outIndex = IndexMap(circuit.OutputList);
    // NodePlace picks the list that the owner's position refers to, so the same number can mean a
    // component, an input marker or an output marker.
    auto ownerPos = [&](const TLinkNode& n) {
        const std::unordered_map<const TElement*, int32_t>* m = nullptr;
        switch (n.NodePlace) {
        case ctInput:
        case ctOutput:
            m = &compIndex;
            break;
        case ctSingInput:
            m = &inIndex;
            break;
        case ctSingOutput:
            m = &outIndex;
            break;
        default:
            return -1;
        }
        auto it = n.CmpOwnerPtr ? m->find(n.CmpOwnerPtr) : m->end();
        return it == m->end() ? -1 : it->second;
    };
    // Needs a second pass: a neighbour or a junction's full entry may come later in the file, so
    // all numbers must be set before the first entry is written.
    for (const auto& link : circuit.LinkList) {
        for (PLinkNode n : link->Nodes) {
            if (!n) continue;
            // Reference entries are written at full length as well: 1 + 4 + 8 + 2 + 4 + 16 + 8 =
            // 43 bytes. The reader uses only their flag and number and skips the other 38.
            w.U8(link->IsReference(n) ? 1 : 0);
            w.I32(n->SIndex);
            w.I32(n->X);
            w.I32(n->Y);
            w.U8(n->NodeType);
            w.U8(n->NodePlace);
            w.I32(ownerPos(*n));
            // The file order is up, down, left, right, while the slots run up, left, down, right.
            for (int d : {0, 2, 1, 3})
                w.I32(Number(n->Child[d]));
            w.I32(linkPos(n->ParentLink));
            w.I32(linkPos(n->MainLink));
        }
    }

    // Section 3.
    const auto& reg = lib.RegComponents();
    w.I32(int32_t(circuit.ComponentList.size()));
    for (const auto& c : circuit.ComponentList) {
        w.String(c->Name());
        // The key is stored instead of LibID, a registry position, because the reader finds the
        // component by key in its own library.
        w.String(c->LibID() >= 0 && size_t(c->LibID()) < reg.size()
                     ? reg[size_t(c->LibID())].CompKey
                     : QString());
        w.I32(c->X());
        w.I32(c->Y());
        for (const TLinkCollection* pins : {&c->Input(), &c->Output()}) {
            w.I32(int32_t(pins->size()));
            for (PLinkNode n : *pins)
                w.I32(Number(n));
        }
    }

    // Sections 4 and 5.
    for (const auto* list : {&circuit.InputList, &circuit.OutputList}) {
        w.I32(int32_t(list->size()));
        for (const auto& m : *list) {
            w.String(m->Name());
            // For a marker LibID is a code, not a registry position; the reader derives the width
            // from it and so knows which pin layout follows.
            w.I32(m->LibID());
            w.I32(m->X());
            w.I32(m->Y());
            const int bits = MarkerBits(m->LibID());
            // A one-bit marker stores its node number alone, without a count in front.
            if (bits == 1) {
                w.I32(Number(m->MainNode()));
            } else if (bits > 1) {
                const TLinkCollection& pins = m->IsInput() ? m->Input() : m->Output();
                w.I32(int32_t(pins.size()));
                for (PLinkNode n : pins)
                    w.I32(Number(n));
            }
        }
    }
    return out;
}
