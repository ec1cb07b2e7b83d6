// Copying: the selection is cloned into a document of its own, which then writes itself in the
// circuit file layout. Only the copied part is cloned; the document is read, never changed.
#include "clipboard/ClipboardCodec.h"

#include "clipboard/ScratchHost.h"
#include "document/CrcDoc.h"
#include "library/Lib.h"
#include "rendering/RenderImage.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

const QString TClipboardCodec::MimeType = QStringLiteral("application/x-wirebook-circuit");

namespace {
using TElementSet = std::unordered_set<const TElement*>;
using TLinkSet = std::unordered_set<const TLink*>;

// The selected elements of `list`, in the list's order.
template <class T>
std::vector<const T*> SelectedInOrder(const std::vector<std::unique_ptr<T>>& list,
                                      const std::vector<T*>& selected, TElementSet& into) {
    std::vector<const T*> out;
    if (selected.empty()) return out;
    const std::unordered_set<const T*> chosen(selected.begin(), selected.end());
    for (const auto& e : list)
        if (chosen.count(e.get())) {
            out.push_back(e.get());
            into.insert(e.get());
        }
    return out;
}

// True when every pin node of `link` is on a copied element and every junction it ends in lies
// on a copied link.
bool LiesWithin(const TLink& link, const TElementSet& elements, const TLinkSet& links) {
    for (const TLinkNode* n : link.Nodes) {
        if (!n || link.IsReference(n)) continue;
        if (n->NodePlace != ctNone && (!n->CmpOwnerPtr || !elements.count(n->CmpOwnerPtr)))
            return false;
        if (n->ParentLink && !links.count(n->ParentLink)) return false;
    }
    return true;
}

// Takes `link` out of `links`, and with it every link that ends in a junction on a link taken out.
void LeaveOut(const TLink* link, TLinkSet& links) {
    std::vector<const TLink*> stack{link};
    while (!stack.empty()) {
        const TLink* l = stack.back();
        stack.pop_back();
        if (!links.erase(l)) continue;
        for (const TLinkNode* n : l->Nodes)
            if (l->IsReference(n) && links.count(n->MainLink)) stack.push_back(n->MainLink);
    }
}
} // namespace

QByteArray TClipboardCodec::Encode(const TCircuitDoc& doc) {
    const auto& reg = doc.Lib().RegComponents();

    // 1. The copied elements: the selected ones, in the document's order. A component of a class
    //    the library does not hold could not be written with its key.
    TElementSet elements;
    std::vector<const TBaseComponent*> components =
        SelectedInOrder(doc.FCircuit.ComponentList, doc.FEdit.SelectedCompList, elements);
    std::erase_if(components, [&](const TBaseComponent* c) {
        const bool known = c->LibID() >= 0 && size_t(c->LibID()) < reg.size();
        if (!known) elements.erase(c);
        return !known;
    });
    const std::vector<const TIOMarker*> inputs =
        SelectedInOrder(doc.FCircuit.InputList, doc.FEdit.SelectedInputList, elements);
    const std::vector<const TIOMarker*> outputs =
        SelectedInOrder(doc.FCircuit.OutputList, doc.FEdit.SelectedOutputList, elements);

    // 2. The copied links: the selected links that lie wholly within the copy. Leaving one out
    //    leaves out the links that end on it, so the rule is applied until nothing changes.
    TLinkSet copied;
    std::vector<size_t> linkIndexes; // positions in the document's link list, in order
    if (!doc.FEdit.SelectedLinkList.empty()) {
        const TLinkSet selected(doc.FEdit.SelectedLinkList.begin(),
                                doc.FEdit.SelectedLinkList.end());
        for (size_t i = 0; i < doc.FCircuit.LinkList.size(); ++i)
            if (selected.count(doc.FCircuit.LinkList[i].get())) {
                linkIndexes.push_back(i);
                copied.insert(doc.FCircuit.LinkList[i].get());
            }
        for (size_t i : linkIndexes) {
            const TLink* link = doc.FCircuit.LinkList[i].get();
            if (copied.count(link) && !LiesWithin(*link, elements, copied)) LeaveOut(link, copied);
        }
        std::erase_if(linkIndexes,
                      [&](size_t i) { return !copied.count(doc.FCircuit.LinkList[i].get()); });
    }
    if (elements.empty() && linkIndexes.empty()) return {};

    // 3. The elements, cloned into a document of their own.
    TScratchHost host(doc.FHost);
    TCircuitDoc copy(host, TDocUse::Batch);
    copy.FCircuit.CellSize = doc.FCircuit.CellSize;
    std::unordered_map<const TElement*, TElement*> elementCopy;
    for (const TBaseComponent* c : components) {
        auto k = std::make_unique<TBaseComponent>(c->LibID(), reg[size_t(c->LibID())]);
        k->SetPosition(c->X(), c->Y());
        k->SetName(c->Name());
        elementCopy.emplace(c, k.get());
        copy.FCircuit.ComponentList.push_back(std::move(k));
    }
    for (auto [from, to] : {std::pair{&inputs, &copy.FCircuit.InputList},
                            std::pair{&outputs, &copy.FCircuit.OutputList}})
        for (const TIOMarker* m : *from) {
            auto k = std::make_unique<TIOMarker>(m->LibID(), doc.FCircuit.CellSize);
            k->SetPosition(m->X(), m->Y());
            k->SetName(m->Name());
            elementCopy.emplace(m, k.get());
            to->push_back(std::move(k));
        }

    // 4. The links with the nodes they own. A junction reference waits as an empty entry until
    //    every node is cloned (its main link may come later in the list).
    std::unordered_map<const TLink*, TLink*> linkCopy;
    for (size_t i : linkIndexes) {
        copy.FCircuit.LinkList.push_back(std::make_unique<TLink>());
        linkCopy.emplace(doc.FCircuit.LinkList[i].get(), copy.FCircuit.LinkList.back().get());
        copy.FCircuit.LinkListNames.append(qsizetype(i) < doc.FCircuit.LinkListNames.size()
                                               ? doc.FCircuit.LinkListNames.at(qsizetype(i))
                                               : QString());
    }
    auto linkOf = [&](const TLink* l) -> TLink* {
        auto it = l ? linkCopy.find(l) : linkCopy.end();
        return it == linkCopy.end() ? nullptr : it->second;
    };
    std::unordered_map<const TLinkNode*, PLinkNode> nodeCopy;
    for (size_t i : linkIndexes) {
        const TLink& from = *doc.FCircuit.LinkList[i];
        TLink* to = linkCopy.at(&from);
        to->Nodes.reserve(from.Nodes.size());
        for (const TLinkNode* n : from.Nodes) {
            if (!n || from.IsReference(n)) {
                to->Nodes.push_back(nullptr);
                continue;
            }
            auto* k = new TLinkNode;
            to->Nodes.push_back(k); // owned by its link from here on
            k->X = n->X;
            k->Y = n->Y;
            k->NodeType = n->NodeType;
            k->NodePlace = n->NodePlace;
            auto owner = n->CmpOwnerPtr ? elementCopy.find(n->CmpOwnerPtr) : elementCopy.end();
            k->CmpOwnerPtr = owner == elementCopy.end() ? nullptr : owner->second;
            k->OwnerLink = to;
            k->MainLink = linkOf(n->MainLink);
            k->ParentLink = linkOf(n->ParentLink);
            nodeCopy.emplace(n, k);
        }
    }

    // 5. Junction references: kept where the junction's own link is copied, cut out elsewhere.
    for (size_t i : linkIndexes) {
        const TLink& from = *doc.FCircuit.LinkList[i];
        TLink* to = linkCopy.at(&from);
        for (size_t k = 0; k < from.Nodes.size(); ++k)
            if (from.Nodes[k] && from.IsReference(from.Nodes[k]))
                if (auto it = nodeCopy.find(from.Nodes[k]); it != nodeCopy.end())
                    to->Nodes[k] = it->second;
        std::erase(to->Nodes, nullptr);
    }

    // 6. Neighbours. Where a junction was cut out, its two neighbours along the copied link meet.
    auto across = [&](const TLinkNode* n, int d) {
        while (n && !nodeCopy.count(n) && n->ParentLink && linkCopy.count(n->ParentLink))
            n = n->Child[d];
        return n;
    };
    auto copyOf = [&](const TLinkNode* n) -> PLinkNode {
        auto it = n ? nodeCopy.find(n) : nodeCopy.end();
        return it == nodeCopy.end() ? nullptr : it->second;
    };
    for (const auto& [n, k] : nodeCopy)
        for (int d = 0; d < 4; ++d)
            k->Child[d] = copyOf(across(n->Child[d], d));

    // 7. Pin slots: a pin whose wire was left out is unconnected.
    for (const auto& [from, to] : elementCopy) {
        if (from->IsMarker() && MarkerBits(from->LibID()) == 1)
            static_cast<TIOMarker*>(to)->SetMainNode(copyOf(from->MainNode()));
        for (auto [src, dst] :
             {std::pair{&from->Input(), &to->Input()}, std::pair{&from->Output(), &to->Output()}})
            for (size_t i = 0; i < std::min(src->size(), dst->size()); ++i)
                (*dst)[i] = copyOf((*src)[i]);
    }

    // 8. Written as a circuit file.
    return copy.SaveToBytes();
}

QImage TClipboardCodec::Picture(const QByteArray& bytes, TDocHost& host) {
    TScratchHost scratch(host);
    TCircuitDoc doc(scratch, TDocUse::Batch);
    if (doc.LoadFromBytes(bytes) != TCircuitDoc::TLoadStatus::Ok) return {};
    return RenderDocumentImage(doc, doc.CellSize());
}
