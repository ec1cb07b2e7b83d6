// The edit history. Every node, link and element gets an identity, a number that stays with the
// object for the document's life. A state is the circuit by identity: one record per object with
// its neighbours, owners and pins as identities, and the order of the four lists. A step is the
// difference between the states before and after one edit: the records that changed, with moves
// kept as runs of shifts so that dragging a large selection costs little. Undo and Redo make the
// live objects equal to the records of one side of a step, creating and destroying only the
// objects the step added or removed, so the inspector and everything else that points at a
// surviving object stays valid; whoever shows the lists hears which ones changed.
#include "history/History.h"

#include "editing/EditSession.h"
#include "library/Lib.h"
#include "model/Circuit.h"

#include <algorithm>
#include <unordered_map>

namespace {
enum TListKind : uint8_t { lsComps, lsInputs, lsOutputs, lsLinks, lsCount };

struct TNodeRec {
    int32_t X = 0, Y = 0;
    uint32_t Owner = 0; // pin node: the element that owns the pin
    uint32_t Child[4] = {0, 0, 0, 0};
    uint32_t OwnerLink = 0, MainLink = 0, ParentLink = 0;
    uint8_t NodeType = 0, NodePlace = 0;

    bool SameButPosition(const TNodeRec& o) const {
        return Owner == o.Owner && std::equal(Child, Child + 4, o.Child) &&
               OwnerLink == o.OwnerLink && MainLink == o.MainLink && ParentLink == o.ParentLink &&
               NodeType == o.NodeType && NodePlace == o.NodePlace;
    }
    bool operator==(const TNodeRec& o) const { return X == o.X && Y == o.Y && SameButPosition(o); }
};

struct TElemRec {
    int32_t LibID = 0, X = 0, Y = 0;
    QString Name;
    uint32_t Main = 0; // 1-bit marker: its pin node
    std::vector<uint32_t> In, Out;
    // Input values are kept so that an element brought back has them, but never make a step.
    bool Value = false;
    uint32_t IntVal = 0;

    bool SameButPosition(const TElemRec& o) const {
        return LibID == o.LibID && Main == o.Main && Name == o.Name && In == o.In && Out == o.Out;
    }
    bool operator==(const TElemRec& o) const { return X == o.X && Y == o.Y && SameButPosition(o); }
};

struct TLinkRec {
    QString Name;
    std::vector<uint32_t> Nodes;
    bool operator==(const TLinkRec& o) const { return Name == o.Name && Nodes == o.Nodes; }
};

template <class R> struct TChange {
    uint32_t Id = 0;
    bool Before = false, After = false; // the object exists before / after the step
    R Old, New;
};

// Objects Id .. Id + Count - 1 moved by (DX, DY).
struct TShift {
    uint32_t First = 0, Count = 0;
    int32_t DX = 0, DY = 0;
};

// List `List` held Old at position At before the step and New after it; the rest is the same.
struct TOrderChange {
    uint8_t List = 0;
    uint32_t At = 0;
    std::vector<uint32_t> Old, New;
};

struct TSelection {
    std::vector<uint32_t> Elems, Links;
};

template <class T> uint32_t IdOf(const T* p) {
    return p ? p->HistId : 0;
}
uint32_t IdOf(const TElement* e) {
    return e ? e->HistId() : 0;
}

void AddShift(std::vector<TShift>& runs, uint32_t id, int32_t dx, int32_t dy) {
    if (!runs.empty()) {
        TShift& last = runs.back();
        if (last.First + last.Count == id && last.DX == dx && last.DY == dy) {
            ++last.Count;
            return;
        }
    }
    runs.push_back({id, 1, dx, dy});
}

size_t VecBytes(const std::vector<uint32_t>& v) {
    return v.capacity() * sizeof(uint32_t);
}
size_t RecBytes(const TElemRec& r) {
    return size_t(r.Name.capacity()) * 2 + VecBytes(r.In) + VecBytes(r.Out);
}
size_t RecBytes(const TLinkRec& r) {
    return size_t(r.Name.capacity()) * 2 + VecBytes(r.Nodes);
}
} // namespace

struct THistory::TState {
    std::vector<TNodeRec> Nodes;
    std::vector<uint8_t> NodeLive;
    std::vector<TElemRec> Elems;
    std::vector<uint8_t> ElemLive;
    std::vector<TLinkRec> Links;
    std::vector<uint8_t> LinkLive;
    std::vector<uint32_t> Order[lsCount];
    TSelection Sel;

    size_t Bytes() const {
        size_t b = Nodes.capacity() * sizeof(TNodeRec) + NodeLive.capacity() +
                   Elems.capacity() * sizeof(TElemRec) + ElemLive.capacity() +
                   Links.capacity() * sizeof(TLinkRec) + LinkLive.capacity();
        for (size_t i = 1; i < Elems.size(); ++i)
            if (ElemLive[i]) b += RecBytes(Elems[i]);
        for (size_t i = 1; i < Links.size(); ++i)
            if (LinkLive[i]) b += RecBytes(Links[i]);
        for (const auto& o : Order)
            b += VecBytes(o);
        return b;
    }
};

struct THistory::TStep {
    QString Label;
    std::vector<TChange<TNodeRec>> Nodes;
    std::vector<TShift> NodeShifts;
    std::vector<TChange<TElemRec>> Elems;
    std::vector<TShift> ElemShifts;
    std::vector<TChange<TLinkRec>> Links;
    std::vector<TOrderChange> Orders;
    TSelection SelBefore, SelAfter;

    bool Empty() const {
        return Nodes.empty() && NodeShifts.empty() && Elems.empty() && ElemShifts.empty() &&
               Links.empty() && Orders.empty();
    }
    size_t Bytes() const {
        size_t b =
            sizeof(*this) + Nodes.capacity() * sizeof(TChange<TNodeRec>) +
            NodeShifts.capacity() * sizeof(TShift) + Elems.capacity() * sizeof(TChange<TElemRec>) +
            ElemShifts.capacity() * sizeof(TShift) + Links.capacity() * sizeof(TChange<TLinkRec>) +
            Orders.capacity() * sizeof(TOrderChange);
        for (const auto& c : Elems)
            b += RecBytes(c.Old) + RecBytes(c.New);
        for (const auto& c : Links)
            b += RecBytes(c.Old) + RecBytes(c.New);
        for (const auto& o : Orders)
            b += VecBytes(o.Old) + VecBytes(o.New);
        for (const TSelection* s : {&SelBefore, &SelAfter})
            b += VecBytes(s->Elems) + VecBytes(s->Links);
        return b;
    }
    // What the user sees in "Undo ..." when the edit gave no name.
    QString DerivedLabel() const {
        const auto added = [](const auto& v) {
            return std::any_of(v.begin(), v.end(),
                               [](const auto& c) { return !c.Before && c.After; });
        };
        const auto removed = [](const auto& v) {
            return std::any_of(v.begin(), v.end(),
                               [](const auto& c) { return c.Before && !c.After; });
        };
        if (added(Elems)) return QStringLiteral("Place");
        if (added(Links)) return QStringLiteral("Wire");
        if (removed(Elems) || removed(Links)) return QStringLiteral("Delete");
        if (Nodes.empty() && Elems.empty() && Links.empty() && Orders.empty())
            return QStringLiteral("Move");
        const bool namesOnly =
            Nodes.empty() && NodeShifts.empty() && ElemShifts.empty() && Orders.empty() &&
            std::all_of(Elems.begin(), Elems.end(),
                        [](const auto& c) {
                            return c.Old.X == c.New.X && c.Old.Y == c.New.Y &&
                                   c.Old.In == c.New.In && c.Old.Out == c.New.Out &&
                                   c.Old.Main == c.New.Main;
                        }) &&
            std::all_of(Links.begin(), Links.end(),
                        [](const auto& c) { return c.Old.Nodes == c.New.Nodes; });
        return namesOnly ? QStringLiteral("Rename") : QStringLiteral("Edit");
    }
};

THistory::THistory(TCircuit& circuit, TEditSession& session, const TLibrary& library)
    : FCircuit(circuit), FEdit(session), FLib(library), FRef(std::make_unique<TState>()),
      FScratch(std::make_unique<TState>()) {}

THistory::~THistory() = default;

void THistory::Reset() {
    FSteps.clear();
    FIndex = 0;
    FClean = 0;
    FStepBytes = 0;
    Capture(*FRef);
}

// ---- capturing ------------------------------------------------------------------------------

void THistory::Capture(TState& s) {
    // 1. An identity for every object that has none yet (new since the last capture). One this
    //    history never gave out came from another document and gets a new one too.
    for (const auto& l : FCircuit.LinkList) {
        if (!l->HistId || l->HistId >= FNextLink) l->HistId = FNextLink++;
        for (PLinkNode n : l->Nodes)
            if (n && (!n->HistId || n->HistId >= FNextNode)) n->HistId = FNextNode++;
    }
    auto identify = [this](TElement& e) {
        if (!e.HistId() || e.HistId() >= FNextElem) e.SetHistId(FNextElem++);
    };
    for (const auto* list : {&FCircuit.InputList, &FCircuit.OutputList})
        for (const auto& e : *list)
            identify(*e);
    for (const auto& e : FCircuit.ComponentList)
        identify(*e);

    // 2. Tables as large as the identities handed out so far; nothing lives until recorded.
    s.Nodes.resize(FNextNode);
    s.NodeLive.assign(FNextNode, 0);
    s.Elems.resize(FNextElem);
    s.ElemLive.assign(FNextElem, 0);
    s.Links.resize(FNextLink);
    s.LinkLive.assign(FNextLink, 0);
    FNodePtr.assign(FNextNode, nullptr);
    FElemPtr.assign(FNextElem, nullptr);
    FLinkPtr.assign(FNextLink, nullptr);
    for (auto& o : s.Order)
        o.clear();

    // 3. Links in order with their entries; each node from the list that owns it.
    for (size_t i = 0; i < FCircuit.LinkList.size(); ++i) {
        TLink* l = FCircuit.LinkList[i].get();
        s.Order[lsLinks].push_back(l->HistId);
        TLinkRec& r = s.Links[l->HistId];
        s.LinkLive[l->HistId] = 1;
        FLinkPtr[l->HistId] = l;
        r.Name = i < size_t(FCircuit.LinkListNames.size()) ? FCircuit.LinkListNames.at(qsizetype(i))
                                                           : QString();
        r.Nodes.clear();
        for (PLinkNode n : l->Nodes) {
            r.Nodes.push_back(IdOf(n));
            if (!n || l->IsReference(n)) continue;
            TNodeRec& nr = s.Nodes[n->HistId];
            s.NodeLive[n->HistId] = 1;
            FNodePtr[n->HistId] = n;
            nr.X = n->X;
            nr.Y = n->Y;
            nr.Owner = IdOf(n->CmpOwnerPtr);
            for (int k = 0; k < 4; ++k)
                nr.Child[k] = IdOf(n->Child[k]);
            nr.OwnerLink = IdOf(n->OwnerLink);
            nr.MainLink = IdOf(n->MainLink);
            nr.ParentLink = IdOf(n->ParentLink);
            nr.NodeType = n->NodeType;
            nr.NodePlace = n->NodePlace;
        }
    }

    // 4. Elements in their lists' orders.
    auto record = [&](TElement* e, TListKind list) {
        const uint32_t id = e->HistId();
        s.Order[list].push_back(id);
        s.ElemLive[id] = 1;
        FElemPtr[id] = e;
        TElemRec& r = s.Elems[id];
        r.LibID = e->LibID();
        r.X = e->X();
        r.Y = e->Y();
        r.Name = e->Name();
        const bool marker = e->IsMarker();
        r.Main = marker ? IdOf(e->MainNode()) : 0;
        r.In.clear();
        for (PLinkNode n : e->Input())
            r.In.push_back(IdOf(n));
        r.Out.clear();
        for (PLinkNode n : e->Output())
            r.Out.push_back(IdOf(n));
        if (marker) {
            const auto* m = static_cast<const TIOMarker*>(e);
            r.Value = m->Value();
            r.IntVal = m->IntVal();
        }
    };
    for (const auto& e : FCircuit.ComponentList)
        record(e.get(), lsComps);
    for (const auto& e : FCircuit.InputList)
        record(e.get(), lsInputs);
    for (const auto& e : FCircuit.OutputList)
        record(e.get(), lsOutputs);

    // 5. The selection, to put back with the state.
    s.Sel.Elems.clear();
    for (const TBaseComponent* c : FEdit.SelectedCompList)
        s.Sel.Elems.push_back(c->HistId());
    for (const TIOMarker* m : FEdit.SelectedInputList)
        s.Sel.Elems.push_back(m->HistId());
    for (const TIOMarker* m : FEdit.SelectedOutputList)
        s.Sel.Elems.push_back(m->HistId());
    s.Sel.Links.clear();
    for (const TLink* l : FEdit.SelectedLinkList)
        s.Sel.Links.push_back(l->HistId);
}

std::unique_ptr<THistory::TStep> THistory::Diff(const TState& cur) const {
    const TState& ref = *FRef;
    auto step = std::make_unique<TStep>();

    // Records present on either side; a record that only moved becomes a shift.
    auto diff = [](const auto& refRecs, const std::vector<uint8_t>& refLive, const auto& curRecs,
                   const std::vector<uint8_t>& curLive, auto& changes,
                   std::vector<TShift>* shifts) {
        const size_t n = std::max(refLive.size(), curLive.size());
        for (size_t id = 1; id < n; ++id) {
            const bool a = id < refLive.size() && refLive[id];
            const bool b = id < curLive.size() && curLive[id];
            if (!a && !b) continue;
            if (a && b) {
                const auto& ra = refRecs[id];
                const auto& rb = curRecs[id];
                if (ra == rb) continue;
                if constexpr (requires { ra.SameButPosition(rb); }) {
                    if (shifts && ra.SameButPosition(rb)) {
                        AddShift(*shifts, uint32_t(id), rb.X - ra.X, rb.Y - ra.Y);
                        continue;
                    }
                }
            }
            auto& c = changes.emplace_back();
            c.Id = uint32_t(id);
            c.Before = a;
            c.After = b;
            if (a) c.Old = refRecs[id];
            if (b) c.New = curRecs[id];
        }
    };
    diff(ref.Nodes, ref.NodeLive, cur.Nodes, cur.NodeLive, step->Nodes, &step->NodeShifts);
    diff(ref.Elems, ref.ElemLive, cur.Elems, cur.ElemLive, step->Elems, &step->ElemShifts);
    diff(ref.Links, ref.LinkLive, cur.Links, cur.LinkLive, step->Links, nullptr);

    // List orders: only the part between the common beginning and the common end.
    for (uint8_t k = 0; k < lsCount; ++k) {
        const auto& a = ref.Order[k];
        const auto& b = cur.Order[k];
        if (a == b) continue;
        size_t p = 0;
        while (p < a.size() && p < b.size() && a[p] == b[p])
            ++p;
        size_t q = 0;
        while (q < a.size() - p && q < b.size() - p && a[a.size() - 1 - q] == b[b.size() - 1 - q])
            ++q;
        TOrderChange& o = step->Orders.emplace_back();
        o.List = k;
        o.At = uint32_t(p);
        o.Old.assign(a.begin() + qsizetype(p), a.end() - qsizetype(q));
        o.New.assign(b.begin() + qsizetype(p), b.end() - qsizetype(q));
    }
    if (step->Empty()) return nullptr;
    step->SelBefore = ref.Sel;
    step->SelAfter = cur.Sel;
    return step;
}

bool THistory::Commit(const QString& label) {
    Capture(*FScratch);
    std::unique_ptr<TStep> step = Diff(*FScratch);
    // The reference follows the document even without a step: values and selection are current.
    std::swap(FRef, FScratch);
    if (!step) return false;
    step->Label = label.isEmpty() ? step->DerivedLabel() : label;

    // A new step ends every step that could have been redone.
    for (size_t i = FIndex; i < FSteps.size(); ++i)
        FStepBytes -= FSteps[i]->Bytes();
    FSteps.resize(FIndex);
    if (FClean > int64_t(FIndex)) FClean = -1;
    FStepBytes += step->Bytes();
    FSteps.push_back(std::move(step));
    ++FIndex;
    DropOldSteps();
    return true;
}

void THistory::DropOldSteps() {
    size_t drop = 0;
    while (FSteps.size() - drop > 1 && (FSteps.size() - drop > MaxSteps || FStepBytes > MaxBytes)) {
        FStepBytes -= FSteps[drop]->Bytes();
        ++drop;
    }
    if (!drop) return;
    FSteps.erase(FSteps.begin(), FSteps.begin() + qsizetype(drop));
    FIndex -= drop;
    FClean = FClean >= int64_t(drop) ? FClean - int64_t(drop) : -1;
}

QString THistory::UndoLabel() const {
    return CanUndo() ? FSteps[FIndex - 1]->Label : QString();
}
QString THistory::RedoLabel() const {
    return CanRedo() ? FSteps[FIndex]->Label : QString();
}

void THistory::MarkClean() {
    FClean = int64_t(FIndex);
}
bool THistory::IsClean() const {
    return FClean == int64_t(FIndex);
}

size_t THistory::MemoryBytes() const {
    return FStepBytes + FRef->Bytes() + FScratch->Bytes() +
           (FNodePtr.capacity() + FElemPtr.capacity() + FLinkPtr.capacity()) * sizeof(void*);
}

bool THistory::Undo() {
    if (!CanUndo()) return false;
    --FIndex;
    Apply(*FSteps[FIndex], true);
    return true;
}

bool THistory::Redo() {
    if (!CanRedo()) return false;
    Apply(*FSteps[FIndex], false);
    ++FIndex;
    return true;
}

// ---- putting a state back -------------------------------------------------------------------

void THistory::Apply(TStep& step, bool undo) {
    TState& ref = *FRef; // the document as it is now; it becomes the target state below
    const int sign = undo ? -1 : 1;
    const auto& reg = FLib.RegComponents();
    auto exists = [undo](const auto& c) { return undo ? c.Before : c.After; };
    auto existed = [undo](const auto& c) { return undo ? c.After : c.Before; };
    auto target = [undo](const auto& c) -> const auto& {
        return undo ? c.Old : c.New;
    };

    // 1. No pin stays under the pointer (the caller emptied the selection). An input marker about
    //    to go keeps its value in the step, for the next time it comes back.
    for (auto& c : step.Elems)
        if (existed(c) && !exists(c))
            if (TElement* e = FElemPtr[c.Id]; e && e->IsMarker()) {
                TElemRec& r = undo ? c.New : c.Old;
                r.Value = static_cast<TIOMarker*>(e)->Value();
                r.IntVal = static_cast<TIOMarker*>(e)->IntVal();
            }
    FEdit.SelectedConnector = TSelectedConnector();

    // 2. The objects the target state has and the document lacks, with their identities.
    std::vector<std::unique_ptr<TLinkNode>> newNodes;
    std::unordered_map<uint32_t, std::unique_ptr<TLink>> newLinks;
    std::unordered_map<uint32_t, std::unique_ptr<TElement>> newElems;
    for (const auto& c : step.Nodes)
        if (exists(c) && !existed(c)) {
            newNodes.push_back(std::make_unique<TLinkNode>());
            newNodes.back()->HistId = c.Id;
            FNodePtr[c.Id] = newNodes.back().get();
        }
    for (const auto& c : step.Links)
        if (exists(c) && !existed(c)) {
            auto l = std::make_unique<TLink>();
            l->HistId = c.Id;
            FLinkPtr[c.Id] = l.get();
            newLinks.emplace(c.Id, std::move(l));
        }
    for (const auto& c : step.Elems)
        if (exists(c) && !existed(c)) {
            const TElemRec& r = target(c);
            std::unique_ptr<TElement> e;
            if (IsMarkerCode(r.LibID)) {
                auto m = std::make_unique<TIOMarker>(r.LibID, FCircuit.CellSize);
                m->SetValue(r.Value);
                m->SetIntVal(r.IntVal);
                e = std::move(m);
            } else {
                e = std::make_unique<TBaseComponent>(r.LibID, reg.at(size_t(r.LibID)));
            }
            e->SetHistId(c.Id);
            FElemPtr[c.Id] = e.get();
            newElems.emplace(c.Id, std::move(e));
        }

    // 3. Fields of every record the step changed, identities turned back into pointers.
    auto node = [this](uint32_t id) { return id ? FNodePtr[id] : nullptr; };
    auto link = [this](uint32_t id) { return id ? FLinkPtr[id] : nullptr; };
    for (const auto& c : step.Nodes) {
        if (!exists(c)) continue;
        const TNodeRec& r = target(c);
        TLinkNode& n = *FNodePtr[c.Id];
        n.X = r.X;
        n.Y = r.Y;
        n.NodeType = TNodeType(r.NodeType);
        n.NodePlace = TConnectorType(r.NodePlace);
        n.CmpOwnerPtr = r.Owner ? FElemPtr[r.Owner] : nullptr;
        for (int k = 0; k < 4; ++k)
            n.Child[k] = node(r.Child[k]);
        n.OwnerLink = link(r.OwnerLink);
        n.MainLink = link(r.MainLink);
        n.ParentLink = link(r.ParentLink);
        ref.Nodes[c.Id] = r;
        ref.NodeLive[c.Id] = 1;
    }
    for (const TShift& s : step.NodeShifts)
        for (uint32_t id = s.First; id < s.First + s.Count; ++id) {
            FNodePtr[id]->X += sign * s.DX;
            FNodePtr[id]->Y += sign * s.DY;
            ref.Nodes[id].X += sign * s.DX;
            ref.Nodes[id].Y += sign * s.DY;
        }
    std::vector<TElement*> renamed;
    for (const auto& c : step.Elems) {
        if (!exists(c)) continue;
        const TElemRec& r = target(c);
        TElement& e = *FElemPtr[c.Id];
        e.SetPosition(r.X, r.Y);
        if (e.Name() != r.Name) {
            e.SetName(r.Name);
            renamed.push_back(&e);
        }
        if (e.IsMarker()) static_cast<TIOMarker&>(e).SetMainNode(node(r.Main));
        for (size_t k = 0; k < e.Input().size() && k < r.In.size(); ++k)
            e.Input()[k] = node(r.In[k]);
        for (size_t k = 0; k < e.Output().size() && k < r.Out.size(); ++k)
            e.Output()[k] = node(r.Out[k]);
        // The reference keeps the values the element has now, not those of the record.
        TElemRec& kept = ref.Elems[c.Id];
        const bool value = kept.Value;
        const uint32_t intVal = kept.IntVal;
        kept = r;
        if (existed(c)) {
            kept.Value = value;
            kept.IntVal = intVal;
        }
        ref.ElemLive[c.Id] = 1;
    }
    for (const TShift& s : step.ElemShifts)
        for (uint32_t id = s.First; id < s.First + s.Count; ++id) {
            TElement& e = *FElemPtr[id];
            e.SetPosition(e.X() + sign * s.DX, e.Y() + sign * s.DY);
            ref.Elems[id].X += sign * s.DX;
            ref.Elems[id].Y += sign * s.DY;
        }
    std::vector<uint32_t> renamedLinks;
    for (const auto& c : step.Links) {
        if (!exists(c)) continue;
        const TLinkRec& r = target(c);
        TLink& l = *FLinkPtr[c.Id];
        l.Nodes.clear();
        for (uint32_t id : r.Nodes)
            l.Nodes.push_back(node(id));
        if (existed(c) && target(c).Name != (undo ? c.New : c.Old).Name)
            renamedLinks.push_back(c.Id);
        ref.Links[c.Id] = r;
        ref.LinkLive[c.Id] = 1;
    }

    // 4. The lists in the target order. Objects left over are the ones the step removes.
    std::vector<std::unique_ptr<TLink>> goneLinks;
    std::vector<std::unique_ptr<TElement>> goneElems;
    bool orderChanged[lsCount] = {false, false, false, false};
    std::vector<uint32_t> oldLinkOrder; // the Links rows before, for the tree
    for (const TOrderChange& o : step.Orders) {
        std::vector<uint32_t>& order = ref.Order[o.List];
        if (o.List == lsLinks) oldLinkOrder = order;
        const auto& from = undo ? o.New : o.Old;
        const auto& to = undo ? o.Old : o.New;
        order.erase(order.begin() + o.At, order.begin() + o.At + qsizetype(from.size()));
        order.insert(order.begin() + o.At, to.begin(), to.end());
        orderChanged[o.List] = true;
    }
    // Every object of the target order comes from the list or from the new ones; what is left
    // of the list is what the step removes.
    auto reorder = [&](auto& list, TListKind kind, auto& created, auto& gone, auto idOf) {
        using TPtr = typename std::remove_reference_t<decltype(list)>::value_type;
        using T = typename TPtr::element_type;
        std::unordered_map<uint32_t, TPtr> byId;
        byId.reserve(list.size());
        for (auto& p : list)
            byId.emplace(idOf(p.get()), std::move(p));
        list.clear();
        list.reserve(ref.Order[kind].size());
        for (uint32_t id : ref.Order[kind]) {
            if (auto it = byId.find(id); it != byId.end()) {
                list.push_back(std::move(it->second));
                byId.erase(it);
            } else if (auto nt = created.find(id); nt != created.end()) {
                list.push_back(TPtr(static_cast<T*>(nt->second.release())));
                created.erase(nt);
            }
        }
        for (auto& [id, p] : byId) {
            (void)id;
            gone.emplace_back(std::move(p));
        }
    };
    auto elemId = [](const TElement* e) { return e->HistId(); };
    auto linkId = [](const TLink* l) { return l->HistId; };
    if (orderChanged[lsComps])
        reorder(FCircuit.ComponentList, lsComps, newElems, goneElems, elemId);
    if (orderChanged[lsInputs]) reorder(FCircuit.InputList, lsInputs, newElems, goneElems, elemId);
    if (orderChanged[lsOutputs])
        reorder(FCircuit.OutputList, lsOutputs, newElems, goneElems, elemId);
    if (orderChanged[lsLinks]) {
        reorder(FCircuit.LinkList, lsLinks, newLinks, goneLinks, linkId);
        FCircuit.LinkListNames.clear();
        FCircuit.LinkListNames.reserve(qsizetype(ref.Order[lsLinks].size()));
        for (uint32_t id : ref.Order[lsLinks])
            FCircuit.LinkListNames.append(ref.Links[id].Name);
    }
    std::unordered_map<uint32_t, int> linkRow; // by identity, built when first needed
    auto rowOfLink = [&](uint32_t id) {
        if (linkRow.empty())
            for (size_t i = 0; i < ref.Order[lsLinks].size(); ++i)
                linkRow.emplace(ref.Order[lsLinks][i], int(i));
        auto it = linkRow.find(id);
        return it == linkRow.end() ? -1 : it->second;
    };
    if (!orderChanged[lsLinks])
        for (uint32_t id : renamedLinks)
            if (const int row = rowOfLink(id); row >= 0 && row < FCircuit.LinkListNames.size())
                FCircuit.LinkListNames[row] = ref.Links[id].Name;

    // 5. Whoever shows the lists hears what changed: a list in another order is read anew, a
    //    list with renamed objects is read again. Then the removed elements go.
    static constexpr TComponentType kListOf[lsCount] = {ccComponent, ccInput, ccOutput, ccLink};
    bool namesChanged[lsCount] = {false, false, false, !renamedLinks.empty()};
    for (const TElement* e : renamed)
        namesChanged[!e->IsMarker()                  ? lsComps
                     : IsInputMarkerCode(e->LibID()) ? lsInputs
                                                     : lsOutputs] = true;
    for (int k = 0; k < lsCount; ++k) {
        if (orderChanged[k])
            FCircuit.Notify({TCircuitChange::Reset, kListOf[k]});
        else if (namesChanged[k])
            FCircuit.Notify({TCircuitChange::Renamed, kListOf[k], -1, 0});
    }
    goneElems.clear();

    // 6. Removed links and nodes go, and the records with them; a link releases no node here.
    for (auto& l : goneLinks) {
        l->Nodes.clear();
        ref.LinkLive[l->HistId] = 0;
        FLinkPtr[l->HistId] = nullptr;
    }
    goneLinks.clear();
    for (const auto& c : step.Elems)
        if (!exists(c)) {
            ref.ElemLive[c.Id] = 0;
            FElemPtr[c.Id] = nullptr;
        }
    for (const auto& c : step.Nodes)
        if (!exists(c) && existed(c)) {
            delete FNodePtr[c.Id];
            FNodePtr[c.Id] = nullptr;
            ref.NodeLive[c.Id] = 0;
        }
    for (auto& n : newNodes)
        (void)n.release(); // the links own them now

    // 7. The selection of the target state: the session's lists and the elements' marks.
    const TSelection& sel = undo ? step.SelBefore : step.SelAfter;
    for (uint32_t id : sel.Elems) {
        TElement* e = id < FElemPtr.size() ? FElemPtr[id] : nullptr;
        if (!e) continue;
        if (!e->IsMarker())
            FEdit.SelectedCompList.push_back(static_cast<TBaseComponent*>(e));
        else if (IsInputMarkerCode(e->LibID()))
            FEdit.SelectedInputList.push_back(static_cast<TIOMarker*>(e));
        else
            FEdit.SelectedOutputList.push_back(static_cast<TIOMarker*>(e));
        e->SetSelected(true);
    }
    for (uint32_t id : sel.Links) {
        TLink* l = id < FLinkPtr.size() ? FLinkPtr[id] : nullptr;
        if (!l) continue;
        FEdit.SelectedLinkList.push_back(l);
    }
    ref.Sel = sel;
    VerifyRestored();
}

void THistory::VerifyRestored() {
#ifdef WB_CHECK_INVARIANTS
    Capture(*FScratch);
    const TState& a = *FRef;
    const TState& b = *FScratch;
    QStringList wrong;
    auto same = [](const auto& ra, const auto& la, const auto& rb, const auto& lb, auto eq) {
        const size_t n = std::max(la.size(), lb.size());
        for (size_t id = 1; id < n; ++id) {
            const bool x = id < la.size() && la[id], y = id < lb.size() && lb[id];
            if (x != y || (x && !eq(ra[id], rb[id]))) return false;
        }
        return true;
    };
    if (!same(a.Nodes, a.NodeLive, b.Nodes, b.NodeLive,
              [](const TNodeRec& p, const TNodeRec& q) { return p == q; }))
        wrong << QStringLiteral("nodes");
    if (!same(a.Elems, a.ElemLive, b.Elems, b.ElemLive,
              [](const TElemRec& p, const TElemRec& q) { return p == q; }))
        wrong << QStringLiteral("elements");
    if (!same(a.Links, a.LinkLive, b.Links, b.LinkLive,
              [](const TLinkRec& p, const TLinkRec& q) { return p == q; }))
        wrong << QStringLiteral("links");
    for (int k = 0; k < lsCount; ++k)
        if (a.Order[k] != b.Order[k]) wrong << QStringLiteral("order of list %1").arg(k);
    if (!wrong.isEmpty())
        qFatal("Undo or redo left the circuit unlike its recorded state: %s",
               qPrintable(wrong.join(QStringLiteral(", "))));
    std::swap(FRef, FScratch);
#endif
}
