/*
 * Lays wires between pins through the circuit builder and then checks the drawing for readability.
 * Wire and Route join two pins, while Tap branches off a link that must already be drawn.
 * Coordinates that miss a pin or a parent wire throw std::logic_error at once; layout trouble is
 * instead gathered as text by Findings, which reads the whole document and so belongs after the
 * last wire.
 */
#include "Drawing.h"

#include "model/Connection.h"

#include <QRect>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

// Drops each point equal to the one before it, so no segment has zero length. The start only
// serves for comparison and is not returned: from (100,100), the points (100,100), (170,100),
// (170,100) leave just (170,100).
std::vector<QPoint> WithoutRepeats(QPoint start, const std::vector<QPoint>& points) {
    std::vector<QPoint> out;
    QPoint last = start;
    for (QPoint p : points) {
        if (p == last) continue;
        out.push_back(p);
        last = p;
    }
    return out;
}

// Ties a wire's end node to a pin. Both checks come before the first change, and the slot takes
// one node only, so a further wire to the same pin has to be a Tap.
void MakePinNode(TCircuitBuilder& b, PLinkNode n, TPin pin) {
    PLinkNode& slot = b.PinSlot(pin);
    if (slot) throw std::logic_error("pin already connected");
    if (QPoint(n->X, n->Y) != b.PinPoint(pin)) throw std::logic_error("wire misses its pin");
    n->NodeType = ntRect;
    n->NodePlace = PinKind(*pin.El, pin.Output);
    n->CmpOwnerPtr = pin.El;
    slot = n;
}

struct TSegment {
    QPoint A, B;
    int Net;
};

// Tests the box spanned by the two ends, which is the segment itself only when it is horizontal or
// vertical. The ends count as on it.
bool OnSegment(QPoint p, const TSegment& s) {
    return p.x() >= std::min(s.A.x(), s.B.x()) && p.x() <= std::max(s.A.x(), s.B.x()) &&
           p.y() >= std::min(s.A.y(), s.B.y()) && p.y() <= std::max(s.A.y(), s.B.y());
}

bool Horizontal(const TSegment& s) {
    return s.A.y() == s.B.y();
}

} // namespace

TLink* TDrawing::Wire(TPin a, const std::vector<QPoint>& bends, TPin b) {
    std::vector<QPoint> points = bends;
    points.push_back(B.PinPoint(b));
    TLink* link = B.Stub(a, WithoutRepeats(B.PinPoint(a), points));
    MakePinNode(B, link->Nodes.back(), b);
    return link;
}

// Pins at equal height get a straight wire and x is unused. Otherwise the wire turns twice at x:
// from y 210 to y 300 with x 540 it bends at (540,210) and (540,300).
TLink* TDrawing::Route(TPin a, int x, TPin b) {
    const QPoint pa = B.PinPoint(a), pb = B.PinPoint(b);
    if (pa.y() == pb.y()) return Wire(a, {}, b);
    return Wire(a, {QPoint(x, pa.y()), QPoint(x, pb.y())}, b);
}

// The branch is drawn backwards, from the sink pin to the junction j on the parent, so the bends
// are listed starting at the sink.
TLink* TDrawing::Tap(TPin sink, const std::vector<QPoint>& bends, TLink* parent, QPoint j) {
    size_t seg = parent->Nodes.size();
    for (size_t i = 0; i + 1 < parent->Nodes.size(); ++i) {
        const QPoint p(parent->Nodes[i]->X, parent->Nodes[i]->Y);
        const QPoint q(parent->Nodes[i + 1]->X, parent->Nodes[i + 1]->Y);
        // The junction must lie strictly between two nodes; a bend or an end of the parent does
        // not count.
        if (j != p && j != q && OnSegment(j, {p, q, 0})) seg = i;
    }
    if (seg == parent->Nodes.size()) throw std::logic_error("junction not inside the wire");
    PLinkNode n1 = parent->Nodes[seg], n2 = parent->Nodes[seg + 1];
    TLink* link = B.Stub(sink, WithoutRepeats(B.PinPoint(sink), bends));
    const PLinkNode last = link->Nodes.back();
    // A horizontal parent must be met vertically, so the last point shares j's x: (170,200) fits a
    // junction at (170,100). For a vertical parent the y must agree.
    const bool parentHorz = n1->Y == n2->Y;
    if (parentHorz ? last->X != j.x() : last->Y != j.y())
        throw std::logic_error("a branch must meet its wire across it");

    TCircuitBuilder::EndInJunction(link, parent, seg, j);
    return link;
}

QStringList TDrawing::Findings() const {
    QStringList out;
    // A net is a link with every branch that joins it.
    std::map<const TLink*, int> net;
    int next = 0;
    const auto& links = FDoc.LinkList();
    // A link that ends as the branch of a junction takes its parent's number, found recursively
    // through branches of branches; any other link starts a new net. Results are kept in the map,
    // so the order of the links does not matter.
    std::function<int(const TLink*)> netOf = [&](const TLink* l) -> int {
        auto it = net.find(l);
        if (it != net.end()) return it->second;
        const TLinkNode* end = l->Nodes.back();
        const int n = end->ParentLink && end->MainLink == l ? netOf(end->ParentLink) : next++;
        net[l] = n;
        return n;
    };
    std::vector<TSegment> segs;
    for (const auto& l : links) {
        const int n = netOf(l.get());
        for (size_t i = 0; i + 1 < l->Nodes.size(); ++i)
            segs.push_back({QPoint(l->Nodes[i]->X, l->Nodes[i]->Y),
                            QPoint(l->Nodes[i + 1]->X, l->Nodes[i + 1]->Y), n});
        for (const PLinkNode p : l->Nodes)
            if (p->X % 10 || p->Y % 10)
                out << QStringLiteral("node off the grid at %1,%2").arg(p->X).arg(p->Y);
    }
    auto where = [](const TSegment& s) {
        return QStringLiteral("(%1,%2)-(%3,%4)")
            .arg(s.A.x())
            .arg(s.A.y())
            .arg(s.B.x())
            .arg(s.B.y());
    };
    for (size_t i = 0; i < segs.size(); ++i)
        for (size_t k = i + 1; k < segs.size(); ++k) {
            const TSegment &s = segs[i], &t = segs[k];
            if (s.Net == t.Net) continue;
            // Looks for an end of one segment on the other. Two wires that cross with no end on
            // each other are therefore not reported.
            bool bad =
                OnSegment(s.A, t) || OnSegment(s.B, t) || OnSegment(t.A, s) || OnSegment(t.B, s);
            if (Horizontal(s) == Horizontal(t)) {
                // Parallel: only a common line with overlapping ranges is a fault.
                bad = bad && (Horizontal(s) ? s.A.y() == t.A.y() : s.A.x() == t.A.x());
            }
            if (bad) out << QStringLiteral("nets touch: %1 and %2").arg(where(s), where(t));
        }
    // No wire runs through a body.
    std::vector<std::pair<QRect, QString>> bodies;
    for (const auto& c : FDoc.ComponentList())
        bodies.push_back({QRect(c->X(), c->Y(), c->Width(), c->Height()), c->Name()});
    for (const auto& m : FDoc.InputList())
        bodies.push_back({QRect(m->X(), m->Y(), m->Width(), m->Height()), m->Name()});
    for (const auto& m : FDoc.OutputList())
        bodies.push_back({QRect(m->X(), m->Y(), m->Width(), m->Height()), m->Name()});
    for (const TSegment& s : segs)
        for (const auto& [r, name] : bodies) {
            const QRect inner = r.adjusted(1, 1, -1, -1);
            // Wires run in either direction, so the corners are put in order first. Each segment
            // is tested against every body, including those its own wire connects.
            const QRect line = QRect(s.A, s.B).normalized();
            if (inner.intersects(line.adjusted(0, 0, 1, 1)))
                out << QStringLiteral("wire %1 crosses %2").arg(where(s), name);
        }
    return out;
}
