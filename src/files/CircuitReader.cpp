// The circuit file reader: every count is weighed against the bytes left before anything is
// allocated, every number against its table, and the node graph against the rules the editor
// keeps, so that nothing read can make a later operation loop, crash or release a node twice.
#include "files/CircuitFile.h"

#include "library/Lib.h"
#include "model/Connection.h"

#include <climits>

using TLoadStatus = TCircuitLoadStatus;

namespace {
constexpr qint64 EntrySize = 43;
constexpr qint64 MinLinkSize = 8;       // name length and node count
constexpr qint64 MinComponentSize = 24; // name and key lengths, X, Y, two pin counts
constexpr qint64 MinMarkerSize = 16;    // name length, LibID, X, Y
} // namespace

// What the checks need of an entry; the rest of a full entry goes straight into its node.
struct TCircuitFileReader::TEntry {
    int32_t Number = -1;
    int32_t Owner = -1;
    int32_t Child[4] = {-1, -1, -1, -1}; // by slot: up, left, down, right
    int32_t Parent = -1, Main = -1;
    int32_t Link = -1; // the link whose list holds this entry
    uint8_t Place = 0;
    bool Ref = false;
};

TCircuitFileReader::TCircuitFileReader(const QByteArray& data, const TLibrary& lib,
                                       int32_t cellSize)
    : FIn(data), FLib(lib), FCellSize(cellSize) {}

TCircuitFileReader::~TCircuitFileReader() = default;

TLoadStatus TCircuitFileReader::Read() {
    if (!ReadLinks() || !ReadEntries()) return TLoadStatus::Damaged;
    JoinNodes();
    const TLoadStatus components = ReadComponents();
    if (components != TLoadStatus::Ok) return components;
    if (!ReadMarkers(true) || !ReadMarkers(false)) return TLoadStatus::Damaged;
    if (!SetOwners() || !CheckPinPlaces() || !CheckJunctions() || !CheckNeighbours())
        return TLoadStatus::Damaged;
    FillLinks();
    return TLoadStatus::Ok;
}

bool TCircuitFileReader::ReadLinks() {
    int32_t n;
    if (!I32(n) || n < 0 || n > Left() / MinLinkSize) return false;
    FNodeCounts.reserve(size_t(n));
    FLinkNames.reserve(n);
    qint64 total = 0;
    for (int32_t i = 0; i < n; ++i) {
        QString name;
        int32_t count;
        if (!Str(name) || !I32(count) || count < 0) return false;
        FLinkNames.append(name);
        FNodeCounts.push_back(count);
        total += count;
    }
    return total <= Left() / EntrySize && total <= INT32_MAX;
}

bool TCircuitFileReader::ReadEntries() {
    qint64 total = 0;
    for (int32_t c : FNodeCounts)
        total += c;
    const int32_t e = int32_t(total); // fits: it was weighed against the bytes left
    const int32_t links = int32_t(FNodeCounts.size());
    auto node = [e](int32_t v) { return v == -1 || (v >= 0 && v < e); };
    auto link = [links](int32_t v) { return v == -1 || (v >= 0 && v < links); };

    FEntries.resize(size_t(e));
    FNodes.resize(size_t(e));
    size_t p = 0;
    for (int32_t l = 0; l < links; ++l) {
        for (int32_t k = 0; k < FNodeCounts[size_t(l)]; ++k, ++p) {
            TEntry& en = FEntries[p];
            en.Link = l;
            uint8_t flag;
            if (!U8(flag) || !I32(en.Number)) return false;
            if (flag != 0) {
                // A reference entry: only the number counts.
                en.Ref = true;
                if (!Skip(EntrySize - 5)) return false;
                continue;
            }
            int32_t x, y, up, down, left, right;
            uint8_t type;
            if (!I32(x) || !I32(y) || !U8(type) || !U8(en.Place) || !I32(en.Owner) || !I32(up) ||
                !I32(down) || !I32(left) || !I32(right) || !I32(en.Parent) || !I32(en.Main))
                return false;
            en.Child[dirUp] = up;
            en.Child[dirLeft] = left;
            en.Child[dirDown] = down;
            en.Child[dirRight] = right;
            if (en.Number < 0 || en.Number >= e || type > ntRect || en.Place > ctSingOutput ||
                en.Owner < -1 || !node(up) || !node(down) || !node(left) || !node(right) ||
                !link(en.Parent) || !link(en.Main))
                return false;
            if (en.Place == ctNone) en.Owner = -1; // an owner only counts for a pin node
            auto n = std::make_unique<TLinkNode>();
            n->X = x;
            n->Y = y;
            n->NodeType = TNodeType(type);
            n->NodePlace = TConnectorType(en.Place);
            n->SIndex = en.Number;
            FNodes[p] = std::move(n);
        }
    }
    // Both entries of a junction name one node: the one read from its full entry.
    FFull.resize(size_t(e));
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& en = FEntries[i];
        if (!en.Ref) {
            FFull[i] = int32_t(i);
            continue;
        }
        if (en.Number < 0 || en.Number >= e || FEntries[size_t(en.Number)].Ref) return false;
        FFull[i] = en.Number;
    }
    FHeld.assign(size_t(e), 0);
    return true;
}

void TCircuitFileReader::JoinNodes() {
    FLinks.reserve(FNodeCounts.size());
    for (int32_t count : FNodeCounts) {
        FLinks.push_back(std::make_unique<TLink>());
        FLinks.back()->Nodes.reserve(size_t(count));
    }
    auto linkAt = [this](int32_t i) { return i < 0 ? nullptr : FLinks[size_t(i)].get(); };
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& en = FEntries[i];
        if (en.Ref) continue;
        TLinkNode& n = *FNodes[i];
        n.OwnerLink = linkAt(en.Link);
        n.ParentLink = linkAt(en.Parent);
        n.MainLink = linkAt(en.Main);
        for (int d = 0; d < 4; ++d)
            n.Child[d] = NodeAt(en.Child[d]);
    }
}

PLinkNode TCircuitFileReader::PinNode(int32_t entry, int kind, int32_t owner) {
    // A connected pin slot names a pin node of its own kind and owner, and no other slot names
    // the same node.
    if (entry < 0 || size_t(entry) >= FEntries.size()) return nullptr;
    const size_t f = size_t(FFull[size_t(entry)]);
    const TEntry& en = FEntries[f];
    if (en.Place != kind || en.Owner != owner || ++FHeld[f] > 1) return nullptr;
    return FNodes[f].get();
}

bool TCircuitFileReader::ReadPins(int kind, TLinkCollection& pins, int32_t count) {
    if (count < 0 || size_t(count) != pins.size()) return false;
    const int32_t owner = kind == ctSingInput    ? int32_t(FInputs.size())
                          : kind == ctSingOutput ? int32_t(FOutputs.size())
                                                 : int32_t(FComponents.size());
    for (int32_t i = 0; i < count; ++i) {
        int32_t v;
        if (!I32(v)) return false;
        if (v == -1) continue;
        const PLinkNode n = PinNode(v, kind, owner);
        if (!n) return false;
        pins[size_t(i)] = n;
    }
    return true;
}

int32_t TCircuitFileReader::LibID(std::string_view key) {
    // Circuits repeat a few keys many times: each distinct spelling is looked up once.
    if (auto it = FKeyIds.find(key); it != FKeyIds.end()) return it->second;
    int32_t id = FLib.FindKey(TLeReader::FromUnits(key));
    if (id < 0 || size_t(id) >= FLib.RegComponents().size()) id = -1;
    FKeyIds.emplace(key, id);
    return id;
}

TLoadStatus TCircuitFileReader::ReadComponents() {
    int32_t n;
    if (!I32(n) || n < 0 || n > Left() / MinComponentSize) return TLoadStatus::Damaged;
    const auto& reg = FLib.RegComponents();
    FComponents.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        QString name;
        std::string_view key;
        int32_t x, y;
        if (!Str(name) || !RawStr(key) || !I32(x) || !I32(y)) return TLoadStatus::Damaged;
        const int32_t id = LibID(key);
        if (id < 0) {
            FUnknownComponent = name;
            return TLoadStatus::UnknownKey;
        }
        auto c = std::make_unique<TBaseComponent>(id, reg[size_t(id)]);
        c->SetPosition(x, y);
        c->SetName(name);
        int32_t count;
        if (!I32(count) || !ReadPins(ctInput, c->Input(), count)) return TLoadStatus::Damaged;
        if (!I32(count) || !ReadPins(ctOutput, c->Output(), count)) return TLoadStatus::Damaged;
        FComponents.push_back(std::move(c));
    }
    return TLoadStatus::Ok;
}

bool TCircuitFileReader::ReadMarkers(bool inputs) {
    int32_t n;
    if (!I32(n) || n < 0 || n > Left() / MinMarkerSize) return false;
    auto& list = inputs ? FInputs : FOutputs;
    const int kind = inputs ? ctSingInput : ctSingOutput;
    for (int32_t i = 0; i < n; ++i) {
        QString name;
        int32_t code, x, y;
        if (!Str(name) || !I32(code) || !I32(x) || !I32(y)) return false;
        // Each section holds markers of its own side only.
        if (inputs ? !IsInputMarkerCode(code) : !IsOutputMarkerCode(code)) return false;
        auto m = std::make_unique<TIOMarker>(code, FCellSize);
        m->SetPosition(x, y);
        m->SetName(name);
        if (m->Bits() == 1) {
            int32_t v;
            if (!I32(v)) return false;
            if (v != -1) {
                const PLinkNode node = PinNode(v, kind, int32_t(list.size()));
                if (!node) return false;
                m->SetMainNode(node);
            }
        } else {
            int32_t count;
            if (!I32(count) || !ReadPins(kind, inputs ? m->Input() : m->Output(), count))
                return false;
        }
        list.push_back(std::move(m));
    }
    return true;
}

bool TCircuitFileReader::CheckPinPlaces() const {
    // The editor keeps a pin's node on the pin's connection point; a node elsewhere would leave
    // the wire apart from its pin. An element far beyond any drawing, or a pin row far beyond any
    // body, cannot hold a connected pin: its connection point would not even fit the coordinates.
    constexpr int64_t Far = int64_t(1) << 28;
    const auto near = [](int64_t v) { return v >= -Far && v <= Far; };
    const auto onPoint = [&](const TElement& el, const TLinkNode* n, bool output, int index) {
        if (!n) return true;
        if (!near(el.X()) || !near(el.Y()) || !near(el.Width())) return false;
        if (!el.IsMarker()) {
            const TLibComponent& rec = FLib.RegComponents()[size_t(el.LibID())];
            const std::vector<int32_t>& rows = output ? rec.OutputPosArray : rec.InputPosArray;
            if (size_t(index) >= rows.size() || !near(int64_t(rows[size_t(index)]) * FCellSize))
                return false;
        }
        return ConnectionPoint(el, output, index, FLib, FCellSize) == QPoint(n->X, n->Y);
    };
    const auto pinsOnPoints = [&](const TElement& el, const TLinkCollection& pins, bool output) {
        for (size_t i = 0; i < pins.size(); ++i)
            if (!onPoint(el, pins[i], output, int(i))) return false;
        return true;
    };
    for (const auto& c : FComponents)
        if (!pinsOnPoints(*c, c->Input(), false) || !pinsOnPoints(*c, c->Output(), true))
            return false;
    for (const auto& m : FInputs)
        if (m->Bits() == 1 ? !onPoint(*m, m->MainNode(), false, 0)
                           : !pinsOnPoints(*m, m->Input(), false))
            return false;
    for (const auto& m : FOutputs)
        if (m->Bits() == 1 ? !onPoint(*m, m->MainNode(), true, 0)
                           : !pinsOnPoints(*m, m->Output(), true))
            return false;
    return true;
}

bool TCircuitFileReader::SetOwners() {
    // Every node of a pin kind names an element of its list, and exactly one pin slot of that
    // element named it back while the elements were read.
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& en = FEntries[i];
        if (en.Ref || en.Place == ctNone) continue;
        const size_t o = size_t(en.Owner);
        TElement* owner = nullptr;
        if (en.Place == ctSingInput) {
            if (o < FInputs.size()) owner = FInputs[o].get();
        } else if (en.Place == ctSingOutput) {
            if (o < FOutputs.size()) owner = FOutputs[o].get();
        } else if (o < FComponents.size()) {
            owner = FComponents[o].get();
        }
        if (!owner || FHeld[i] != 1) return false;
        FNodes[i]->CmpOwnerPtr = owner;
    }
    return true;
}

bool TCircuitFileReader::CheckJunctions() const {
    // A node is released by every list it stands in as its own node: exactly one, the list of
    // its full entry. A junction's reference entry stands in the crossed link (its ParentLink),
    // once, and a pin node is never a junction.
    std::vector<uint8_t> refs(FEntries.size(), 0);
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& en = FEntries[i];
        if (!en.Ref) continue;
        const size_t f = size_t(FFull[i]);
        if (FEntries[f].Parent != en.Link || ++refs[f] > 1) return false;
    }
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& en = FEntries[i];
        if (en.Ref) continue;
        if (en.Parent == en.Link) return false;
        if (en.Parent != -1 && (refs[i] != 1 || en.Place != ctNone)) return false;
    }
    return true;
}

bool TCircuitFileReader::CheckNeighbours() const {
    const size_t e = FEntries.size();
    // Slots answer each other: a's neighbour in direction d has a as its neighbour in the
    // opposite direction, on the same line and on that side (wires are horizontal or vertical).
    for (size_t i = 0; i < e; ++i) {
        const TEntry& en = FEntries[i];
        if (en.Ref) continue;
        for (int d = 0; d < 4; ++d) {
            if (en.Child[d] < 0) continue;
            const size_t o = size_t(FFull[size_t(en.Child[d])]);
            const int32_t back = FEntries[o].Child[OppositeDir(d)];
            if (back < 0 || size_t(FFull[size_t(back)]) != i) return false;
            const TLinkNode &n = *FNodes[i], &c = *FNodes[o];
            const bool vertical = d == dirUp || d == dirDown;
            if (vertical ? c.X != n.X : c.Y != n.Y) return false;
            if ((d == dirUp && c.Y > n.Y) || (d == dirDown && c.Y < n.Y) ||
                (d == dirLeft && c.X > n.X) || (d == dirRight && c.X < n.X))
                return false;
        }
    }
    // No walk in one direction comes back to where it started.
    std::vector<uint8_t> state(e);
    std::vector<size_t> path;
    for (int d = 0; d < 4; ++d) {
        std::fill(state.begin(), state.end(), 0); // 0 not seen, 1 on this walk, 2 done
        for (size_t start = 0; start < e; ++start) {
            if (FEntries[start].Ref || state[start]) continue;
            path.clear();
            int64_t cur = int64_t(start);
            while (cur >= 0 && state[size_t(cur)] == 0) {
                state[size_t(cur)] = 1;
                path.push_back(size_t(cur));
                const int32_t next = FEntries[size_t(cur)].Child[d];
                cur = next < 0 ? -1 : FFull[size_t(next)];
            }
            if (cur >= 0 && state[size_t(cur)] == 1) return false;
            for (size_t i : path)
                state[i] = 2;
        }
    }
    return true;
}

void TCircuitFileReader::FillLinks() {
    FInserted.resize(FEntries.size());
    for (size_t i = 0; i < FEntries.size(); ++i) {
        FLinks[size_t(FEntries[i].Link)]->Nodes.push_back(NodeAt(int32_t(i)));
        FInserted[i] = FEntries[i].Ref;
    }
    // The links own their nodes now (each exactly once, as checked above).
    for (auto& n : FNodes)
        (void)n.release();
    FNodes.clear();
}

void TCircuitFileReader::MoveInto(std::vector<std::unique_ptr<TLink>>& links,
                                  QStringList& linkNames,
                                  std::vector<std::unique_ptr<TBaseComponent>>& components,
                                  std::vector<std::unique_ptr<TIOMarker>>& inputs,
                                  std::vector<std::unique_ptr<TIOMarker>>& outputs,
                                  std::vector<bool>& insertedFlags) {
    links = std::move(FLinks);
    linkNames = std::move(FLinkNames);
    components = std::move(FComponents);
    inputs = std::move(FInputs);
    outputs = std::move(FOutputs);
    insertedFlags = std::move(FInserted);
}
