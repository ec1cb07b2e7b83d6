/*
 * Builds circuits by writing elements, links and nodes straight into a document's lists. A wire
 * grows node by node: the link is registered with the circuit, a pin node is tied to both the link
 * and the element's slot, and each added node is joined to the last one through paired direction
 * slots. Nodes that do not line up, and pins already in use, throw std::logic_error. A junction
 * also edits a second link: the parent's segment is split around a node that both links list.
 */
#include "CircuitBuilder.h"

#include "library/Lib.h"
#include "model/Connection.h"

#include <QImage>
#include <stdexcept>

namespace {
// The record has one output pin, on row 2. The code works on cells: And reads cells 0 and 1 and
// writes cell 2, so its memLen is 3 and its outCell 2.
TLibComponent GateRecord(const QString& name, std::vector<int32_t> inRows, int32_t memLen,
                         TCodeList code, int32_t outCell, const QString& key) {
    TLibComponent r;
    r.ClassName = name;
    QImage body(31, 41, QImage::Format_RGB888);
    body.fill(Qt::white);
    r.CompBodyBmp.SetFromImage(body);
    QImage ico(24, 23, QImage::Format_RGB888);
    ico.fill(Qt::white);
    r.CompSmallIco.SetFromImage(ico);
    r.InputPosArray = inRows;
    r.OutputPosArray = {2};
    for (size_t i = 0; i < inRows.size(); ++i)
        r.InputIndexArray.push_back(int32_t(i));
    r.OutputIndexArray = {0};
    r.RegOutputArray = {TRegOutRec{outCell, -1}};
    r.MemoryLen = memLen;
    // The length is read first, because the next line moves the code away.
    r.CodeLen = int32_t(code.size());
    r.Code = std::move(code);
    r.CompKey = key;
    return r;
}

QString TestKey(char c) {
    return QString(64, QChar(c));
}
} // namespace

TGateIds RegisterTestGates(TLibrary& lib) {
    TGateIds ids;
    ids.And = lib.AddComponent(
        GateRecord("And", {1, 3}, 3, {TCodeRec{0, 1, opAnd, 2, 0, 1, 0}}, 2, TestKey('A')));
    ids.Or = lib.AddComponent(
        GateRecord("Or", {1, 3}, 3, {TCodeRec{0, 1, opOr, 2, 0, 1, 0}}, 2, TestKey('O')));
    ids.Not = lib.AddComponent(
        GateRecord("Not", {2}, 2, {TCodeRec{0, 0, opNot, 1, 0, -1, 0}}, 1, TestKey('N')));
    // Xor takes four steps: cell 2 = a and b, cell 3 = a or b, cell 4 = not cell 2, cell 5 = cell
    // 3 and cell 4. With a = b = 1 the cells become 1, 1, 0, 0; with a = 1 and b = 0 they become
    // 0, 1, 1, 1.
    ids.Xor = lib.AddComponent(
        GateRecord("Xor", {1, 3}, 6,
                   {TCodeRec{0, 1, opAnd, 2, 0, 1, -1}, TCodeRec{0, 1, opOr, 3, 0, 1, -1},
                    TCodeRec{2, 0, opNot, 4, -1, -1, -1}, TCodeRec{3, 4, opAnd, 5, -1, -1, 0}},
                   5, TestKey('X')));
    return ids;
}

// Tries the numbers from 1 up until no link, marker or component bears the name: with Input1 and
// Input2 present it returns Input3.
QString TCircuitBuilder::NextName(const QString& prefix) const {
    for (int m = 1;; ++m) {
        const QString cand = prefix + QString::number(m);
        bool used = FDoc.FCircuit.LinkListNames.contains(cand);
        for (const auto& e : FDoc.FCircuit.InputList)
            used = used || e->Name() == cand;
        for (const auto& e : FDoc.FCircuit.OutputList)
            used = used || e->Name() == cand;
        for (const auto& e : FDoc.FCircuit.ComponentList)
            used = used || e->Name() == cand;
        if (!used) return cand;
    }
}

TIOMarker* TCircuitBuilder::AddInput(int32_t code, int x, int y, const QString& name) {
    if (!IsInputMarkerCode(code)) throw std::logic_error("not an input marker code");
    auto m = std::make_unique<TIOMarker>(code, FDoc.FCircuit.CellSize);
    // With a cell of 10, a 1-bit marker clicked at (100, 100) is placed at (95, 95).
    const int half = code == ecInput1 ? FDoc.FCircuit.CellSize / 2 : 0;
    m->SetPosition(x - half, y - half);
    m->SetName(name.isEmpty() ? NextName("Input") : name);
    return &FDoc.FCircuit.AddMarker(std::move(m));
}

TIOMarker* TCircuitBuilder::AddOutput(int32_t code, int x, int y, const QString& name) {
    if (!IsOutputMarkerCode(code)) throw std::logic_error("not an output marker code");
    auto m = std::make_unique<TIOMarker>(code, FDoc.FCircuit.CellSize);
    const int half = code == ecOutput1 ? FDoc.FCircuit.CellSize / 2 : 0;
    m->SetPosition(x - half, y - half);
    m->SetName(name.isEmpty() ? NextName("Output") : name);
    return &FDoc.FCircuit.AddMarker(std::move(m));
}

TBaseComponent* TCircuitBuilder::AddComponent(int32_t libID, int x, int y, const QString& name) {
    // at() throws for an ID outside the registry, including the -1 of an unset gate, which
    // converts to a huge size_t.
    const TLibComponent& rec = FDoc.Lib().RegComponents().at(size_t(libID));
    auto c = std::make_unique<TBaseComponent>(libID, rec);
    c->SetPosition(x, y);
    c->SetName(name.isEmpty() ? NextName(rec.ClassName) : name);
    return &FDoc.FCircuit.AddComponent(std::move(c));
}

// The marker is found by address, and its place in OutputList is its index in FOutputs; a marker
// outside the list changes nothing.
void TCircuitBuilder::ShowOutput(const TIOMarker& marker, uint32_t word) {
    const auto& list = FDoc.FCircuit.OutputList;
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].get() == &marker) FDoc.FOutputs.Set(k, word);
}

QPoint TCircuitBuilder::PinPoint(TPin p) const {
    return ConnectionPoint(*p.El, p.Output, p.Index, FDoc.Lib(), FDoc.FCircuit.CellSize);
}

// For a marker p.Output is ignored, as its code decides the side, and a 1-bit marker ignores
// p.Index too. The slot is returned by reference so that AppendPinNode can fill it.
PLinkNode& TCircuitBuilder::PinSlot(TPin p) const {
    TElement& e = *p.El;
    if (e.IsMarker()) {
        if (MarkerBits(e.LibID()) == 1) return e.FMainNode;
        return IsInputMarkerCode(e.LibID()) ? e.FInput.at(size_t(p.Index))
                                            : e.FOutput.at(size_t(p.Index));
    }
    return p.Output ? e.FOutput.at(size_t(p.Index)) : e.FInput.at(size_t(p.Index));
}

// Y grows downwards. For a at (0, 0) and b at (30, 0), a's dirRight slot takes b and b's dirLeft
// slot takes a, replacing what they held. Two nodes on one point have no direction and throw.
void TCircuitBuilder::Join(PLinkNode a, PLinkNode b) {
    int d;
    if (a->Y == b->Y && a->X != b->X)
        d = b->X > a->X ? dirRight : dirLeft;
    else if (a->X == b->X && a->Y != b->Y)
        d = b->Y > a->Y ? dirDown : dirUp;
    else
        throw std::logic_error("nodes do not line up");
    a->Child[d] = b;
    b->Child[OppositeDir(d)] = a;
}

TLink* TCircuitBuilder::NewLink(const QString& name) {
    return &FDoc.FCircuit.AddLink(std::make_unique<TLink>(),
                                  name.isEmpty() ? NextName("Link") : name);
}

PLinkNode TCircuitBuilder::AppendNode(TLink* link, QPoint p) {
    auto* n = new TLinkNode;
    n->X = p.x();
    n->Y = p.y();
    n->OwnerLink = link;
    // Joined before it is stored, while Nodes.back() is still the previous node.
    if (!link->Nodes.empty()) Join(link->Nodes.back(), n);
    link->Nodes.push_back(n);
    return n;
}

PLinkNode TCircuitBuilder::AppendPinNode(TLink* link, TPin p) {
    PLinkNode& slot = PinSlot(p);
    // Checked before a node is made, so a pin's existing node is not overwritten.
    if (slot) throw std::logic_error("pin already connected");
    PLinkNode n = AppendNode(link, PinPoint(p));
    n->NodeType = ntRect;
    n->NodePlace = PinKind(*p.El, p.Output);
    n->CmpOwnerPtr = p.El;
    slot = n;
    return n;
}

TLink* TCircuitBuilder::Connect(TPin a, TPin b, const QString& name) {
    TLink* link = NewLink(name);
    const QPoint pa = PinPoint(a), pb = PinPoint(b);
    AppendPinNode(link, a);
    // From (100, 100) to (200, 160) the wire turns at (200, 100). For pins that line up, the bend
    // would fall on one of them and Join would throw.
    if (pa.x() != pb.x() && pa.y() != pb.y()) AppendNode(link, QPoint(pb.x(), pa.y()));
    AppendPinNode(link, b);
    return link;
}

TLink* TCircuitBuilder::ConnectToLink(TPin a, TLink* parent, int segment, const QString& name) {
    PLinkNode n1 = parent->Nodes.at(size_t(segment)), n2 = parent->Nodes.at(size_t(segment) + 1);
    const int c = FDoc.FCircuit.CellSize;
    const bool horz = n1->Y == n2->Y;
    const int lo = horz ? std::min(n1->X, n2->X) : std::min(n1->Y, n2->Y);
    const int hi = horz ? std::max(n1->X, n2->X) : std::max(n1->Y, n2->Y);
    // Rounded down to the grid: with a cell of 10, a segment from 100 to 170 gives 135, then 130.
    // One from 100 to 110 gives 100, an end node, and is refused.
    const int mid = ((lo + hi) / 2 / c) * c;
    if (mid <= lo || mid >= hi) throw std::logic_error("segment too short for a junction");
    const QPoint j = horz ? QPoint(mid, n1->Y) : QPoint(n1->X, mid);

    TLink* link = NewLink(name);
    const QPoint pa = PinPoint(a);
    AppendPinNode(link, a);
    // Reach the junction across the parent's axis.
    const QPoint bend = horz ? QPoint(j.x(), pa.y()) : QPoint(pa.x(), j.y());
    if (bend != pa && bend != j) AppendNode(link, bend);
    // A wire arriving along the parent's axis would need a direction slot that the parent's own
    // segments take at the junction.
    if ((horz && pa.y() == j.y()) || (!horz && pa.x() == j.x()))
        throw std::logic_error("the pin lies on the parent's line");

    EndInJunction(link, parent, size_t(segment), j);
    return link;
}

// The new node is last in link and at segment + 1 in parent, so later parent segments move up by
// one index. The link must already have a last node that lines up with j across the parent's axis.
void TCircuitBuilder::EndInJunction(TLink* link, TLink* parent, size_t segment, QPoint j) {
    const PLinkNode n1 = parent->Nodes.at(segment), n2 = parent->Nodes.at(segment + 1);
    auto* jn = new TLinkNode;
    jn->X = j.x();
    jn->Y = j.y();
    jn->NodeType = ntRect;
    jn->OwnerLink = link;
    jn->MainLink = link;
    jn->ParentLink = parent;
    // Split the parent's segment: n1 - jn - n2.
    for (int d = 0; d < 4; ++d) {
        // Both ends let go of each other, so neither still skips the junction.
        if (n1->Child[d] == n2) n1->Child[d] = nullptr;
        if (n2->Child[d] == n1) n2->Child[d] = nullptr;
    }
    Join(n1, jn);
    Join(jn, n2);
    parent->Nodes.insert(parent->Nodes.begin() + std::ptrdiff_t(segment) + 1, jn);
    Join(link->Nodes.back(), jn);
    link->Nodes.push_back(jn);
}

// Each point must share x or y with the node before it, starting from the pin, and must not
// coincide with it, or Join throws.
TLink* TCircuitBuilder::Stub(TPin a, const std::vector<QPoint>& points, const QString& name) {
    TLink* link = NewLink(name);
    AppendPinNode(link, a);
    for (QPoint p : points)
        AppendNode(link, p);
    return link;
}

TLink* TCircuitBuilder::Through(const std::vector<TPin>& pins, const QString& name) {
    TLink* link = NewLink(name);
    for (const TPin& p : pins)
        AppendPinNode(link, p);
    return link;
}

TLink* TCircuitBuilder::FreeLink(const std::vector<QPoint>& points, const QString& name) {
    TLink* link = NewLink(name);
    for (QPoint p : points)
        AppendNode(link, p);
    return link;
}
