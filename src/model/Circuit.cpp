#include "model/Circuit.h"

#include <algorithm>
#include <unordered_set>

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
    while (!ComponentList.empty())
        ComponentList.pop_back();
    while (!InputList.empty())
        InputList.pop_back();
    while (!OutputList.empty())
        OutputList.pop_back();
    FNodeCount = 0;
    for (TComponentType list : {ccInput, ccOutput, ccComponent, ccLink})
        Notify({TCircuitChange::Reset, list});
}

TComponentType TCircuit::ListOf(const TElement& element) {
    return !element.IsMarker()                  ? ccComponent
           : IsInputMarkerCode(element.LibID()) ? ccInput
                                                : ccOutput;
}

TIOMarker& TCircuit::AddMarker(std::unique_ptr<TIOMarker> marker) {
    const TComponentType list = ListOf(*marker);
    auto& to = list == ccInput ? InputList : OutputList;
    to.push_back(std::move(marker));
    Notify({TCircuitChange::Inserted, list, int32_t(to.size() - 1), 1});
    return *to.back();
}

TBaseComponent& TCircuit::AddComponent(std::unique_ptr<TBaseComponent> component) {
    ComponentList.push_back(std::move(component));
    Notify({TCircuitChange::Inserted, ccComponent, int32_t(ComponentList.size() - 1), 1});
    return *ComponentList.back();
}

TLink& TCircuit::AddLink(std::unique_ptr<TLink> link, const QString& name) {
    LinkList.push_back(std::move(link));
    LinkListNames.append(name);
    Notify({TCircuitChange::Inserted, ccLink, int32_t(LinkList.size() - 1), 1});
    return *LinkList.back();
}

void TCircuit::RemoveLink(size_t index) {
    if (index >= LinkList.size()) return;
    if (qsizetype(index) < LinkListNames.size()) LinkListNames.removeAt(qsizetype(index));
    LinkList.erase(LinkList.begin() + std::ptrdiff_t(index));
    Notify({TCircuitChange::Removed, ccLink, int32_t(index), 1});
}

namespace {
// Removes the given elements from `list` (stable), destroys them the last given first, and
// returns the rows they had, ascending.
template <class T>
std::vector<int32_t> RemoveFrom(std::vector<std::unique_ptr<T>>& list,
                                const std::vector<const TElement*>& elements) {
    std::unordered_set<const TElement*> doomed(elements.begin(), elements.end());
    std::vector<int32_t> rows;
    std::vector<std::unique_ptr<T>> removed;
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (doomed.count(list[i].get())) {
            rows.push_back(int32_t(i));
            removed.push_back(std::move(list[i]));
        } else {
            list[keep++] = std::move(list[i]);
        }
    }
    list.resize(keep);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        for (auto& e : removed)
            if (e.get() == *it) e.reset();
    return rows;
}
} // namespace

void TCircuit::RemoveElements(TComponentType list, const std::vector<const TElement*>& elements) {
    if (elements.empty()) return;
    const std::vector<int32_t> rows = list == ccComponent ? RemoveFrom(ComponentList, elements)
                                      : list == ccInput   ? RemoveFrom(InputList, elements)
                                                          : RemoveFrom(OutputList, elements);
    // Runs of neighbouring rows, the last run first, so that every run's rows are still the
    // rows an observer knows when it hears of it.
    for (size_t end = rows.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] + 1 == rows[begin])
            --begin;
        Notify({TCircuitChange::Removed, list, rows[begin], int32_t(end - begin)});
        end = begin;
    }
}

void TCircuit::RenameElement(TElement& element, const QString& name) {
    element.SetName(name);
    // Observers read names from the lists; which row it was does not matter to them.
    Notify({TCircuitChange::Renamed, ListOf(element), -1, 0});
}

void TCircuit::RenameLink(size_t index, const QString& name) {
    if (qsizetype(index) >= LinkListNames.size()) return;
    LinkListNames[qsizetype(index)] = name;
    Notify({TCircuitChange::Renamed, ccLink, int32_t(index), 1});
}

void TCircuit::AddObserver(TCircuitObserver* observer) const {
    if (observer && std::find(FObservers.begin(), FObservers.end(), observer) == FObservers.end())
        FObservers.push_back(observer);
}

void TCircuit::RemoveObserver(TCircuitObserver* observer) const {
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), observer), FObservers.end());
}

void TCircuit::Notify(const TCircuitChange& change) const {
    for (TCircuitObserver* o : FObservers)
        o->CircuitChanged(change);
}

void TCircuit::NumberNodes() {
    uint32_t next = 0;
    ForEachNode([&next](TLinkNode& n) { n.Index = next++; });
    FNodeCount = next;
}

QString TCircuit::FreeName(const QString& prefix) const {
    // Only the numbers 1 .. (number of names + 1) can matter: one of them is free.
    const size_t limit = InputList.size() + OutputList.size() + ComponentList.size() +
                         size_t(LinkListNames.size()) + 1;
    std::vector<bool> used(limit + 1, false);
    auto note = [&](const QString& name) {
        if (!name.startsWith(prefix, Qt::CaseSensitive)) return;
        const QStringView rest = QStringView(name).mid(prefix.size());
        // Exactly the decimal form of a positive number: no sign, no leading zero.
        if (rest.isEmpty() || rest.size() > 19 || rest.front() < u'1' || rest.front() > u'9')
            return;
        size_t m = 0;
        for (QChar ch : rest) {
            if (ch < u'0' || ch > u'9') return;
            m = m * 10 + size_t(ch.unicode() - u'0');
        }
        if (m <= limit) used[m] = true;
    };
    for (const auto& e : InputList)
        note(e->Name());
    for (const auto& e : OutputList)
        note(e->Name());
    for (const auto& e : ComponentList)
        note(e->Name());
    for (const QString& name : LinkListNames)
        note(name);
    size_t m = 1;
    while (used[m])
        ++m;
    return prefix + QString::number(m);
}
