// The editor's searches over the spatial index (the pin under the pointer, the segment a new node
// falls into, the elements and wires a rectangle touches) against walks over every element and
// link: after every step of random edits made through the real handlers, in the middle of wires
// and drags, for circuits far outside the drawing area, and for a live set that overflows.
// Also: while a wire is drawn, the pointer move itself projects the pointer onto the wire's axis.
#include "EditFixture.h"

#include "clipboard/ClipboardCodec.h"
#include "model/Connection.h"
#include "support/CircuitGen.h"

#include <QRect>
#include <algorithm>
#include <optional>
#include <random>
#include <sstream>

namespace {

using Pts = std::vector<QPoint>;

// ---- the references: walks over every element and link ----------------------------------------

bool Near(int64_t p, int64_t row) {
    return row - 5 < p && p < row + 5;
}
bool Between(int64_t lo, int64_t p, int64_t hi) {
    return lo < p && p < hi;
}

// The pin under content point (px, py). Components in list order, the first with a pin zone
// holding the point wins (inputs left of the body, outputs right of it, lowest pin first); then
// each marker list in order: a hit replaces what was found, and a 1-bit marker's hit ends its list.
TSelectedConnector WalkPins(const TCircuitDoc& d, const TLibrary& lib, int64_t px, int64_t py) {
    const int c = d.CellSize();
    TSelectedConnector r;
    auto set = [&](int32_t i, TConnectorType kind, int pin, const TElement& e, bool output) {
        r.CompIndex = i;
        r.SelConnector = kind;
        r.SelIndex = pin;
        r.ConnPoint = ConnectionPoint(e, output, pin, lib, c);
    };
    for (size_t i = 0; i < d.ComponentList().size() && r.SelConnector == ctNone; ++i) {
        const TBaseComponent& e = *d.ComponentList()[i];
        const TLibComponent& rec = lib.RegComponents().at(size_t(e.LibID()));
        const int64_t x = e.X(), y = e.Y(), w = e.Width();
        for (size_t k = 0; k < std::min(rec.InputPosArray.size(), e.Input().size()); ++k)
            if (Between(x - c, px, x) && Near(py, y + int64_t(rec.InputPosArray[k]) * c)) {
                set(int32_t(i), ctInput, int(k), e, false);
                break;
            }
        for (size_t k = 0; k < std::min(rec.OutputPosArray.size(), e.Output().size()); ++k)
            if (r.SelConnector == ctNone && Between(x + w, px, x + w + c) &&
                Near(py, y + int64_t(rec.OutputPosArray[k]) * c)) {
                set(int32_t(i), ctOutput, int(k), e, true);
                break;
            }
    }
    for (bool inputs : {true, false}) {
        const auto& list = inputs ? d.InputList() : d.OutputList();
        const TConnectorType kind = inputs ? ctSingInput : ctSingOutput;
        for (size_t i = 0; i < list.size(); ++i) {
            const TIOMarker& m = *list[i];
            const int64_t x = m.X(), y = m.Y();
            if (m.Bits() == 1) {
                const bool zone =
                    inputs ? Between(x + c, px, x + c + c / 2) : Between(x - c / 2, px, x);
                if (zone && Between(y, py, y + c)) {
                    set(int32_t(i), kind, 0, m, !inputs);
                    break;
                }
                continue;
            }
            const bool zone = inputs ? Between(x + 3 * c, px, x + 4 * c) : Between(x - c, px, x);
            const size_t pins = inputs ? m.Input().size() : m.Output().size();
            for (int b = 0; zone && b < m.Bits() && size_t(b) < pins; ++b)
                if (Near(py, y + int64_t(b + 1) * c)) {
                    set(int32_t(i), kind, b, m, !inputs);
                    break;
                }
        }
    }
    return r;
}

// The first segment in link order, then node order, holding (x, y) strictly inside.
TSegmentHit WalkSegments(const TCircuitDoc& d, int32_t x, int32_t y, const TLinkNode* skip) {
    for (size_t i = 0; i < d.LinkList().size(); ++i) {
        const auto& nodes = d.LinkList()[i]->Nodes;
        for (size_t k = 0; k + 1 < nodes.size(); ++k) {
            const TLinkNode* s = nodes[k];
            const TLinkNode* t = nodes[k + 1];
            if (!s || !t || s == skip || t == skip) continue;
            const bool horz =
                s->Y == t->Y && y == s->Y && Between(std::min(s->X, t->X), x, std::max(s->X, t->X));
            const bool vert =
                s->X == t->X && x == s->X && Between(std::min(s->Y, t->Y), y, std::max(s->Y, t->Y));
            if (horz || vert) return {int32_t(i), int32_t(k)};
        }
    }
    return {};
}

// What a rectangle selection made on an empty selection holds, in the order it adds things:
// each touched element in list order after the wires on its pins, then the touched wires.
struct TSel {
    std::vector<const TElement*> Elements;
    std::vector<const TLink*> Links;
    bool operator==(const TSel&) const = default;
};

// Both corners' ranges closed: what a rectangle and what a segment cover.
struct TSpan {
    int64_t X1, Y1, X2, Y2;
    TSpan(QPoint a, QPoint b)
        : X1(std::min(a.x(), b.x())), Y1(std::min(a.y(), b.y())), X2(std::max(a.x(), b.x())),
          Y2(std::max(a.y(), b.y())) {}
    bool Meets(const TSpan& o) const {
        return X1 <= o.X2 && o.X1 <= X2 && Y1 <= o.Y2 && o.Y1 <= Y2;
    }
};

TSel WalkRect(const TCircuitDoc& d, QPoint a, QPoint b) {
    const TSpan r(a, b);
    TSel s;
    auto link = [&](const TLink* l) {
        if (l && std::find(s.Links.begin(), s.Links.end(), l) == s.Links.end())
            s.Links.push_back(l);
    };
    auto element = [&](const TElement& e) {
        if (e.Width() <= 0 || e.Height() <= 0 ||
            !r.Meets(TSpan({e.X(), e.Y()}, {e.X() + e.Width() - 1, e.Y() + e.Height() - 1})))
            return;
        if (e.IsMarker() && e.MainNode()) link(e.MainNode()->OwnerLink);
        for (const auto* pins : {&e.Input(), &e.Output()})
            for (const TLinkNode* n : *pins)
                if (n) link(n->OwnerLink);
        s.Elements.push_back(&e);
    };
    for (const auto& e : d.ComponentList())
        element(*e);
    for (const auto& e : d.InputList())
        element(*e);
    for (const auto& e : d.OutputList())
        element(*e);
    // Edited circuits have horizontal and vertical segments only: a segment touches when the
    // span of its ends does.
    for (const auto& l : d.LinkList()) {
        bool touches = false;
        const auto& nodes = l->Nodes;
        for (size_t k = 0; k < nodes.size() && !touches; ++k) {
            if (!nodes[k]) continue;
            const QPoint p(nodes[k]->X, nodes[k]->Y);
            const TLinkNode* next = k + 1 < nodes.size() ? nodes[k + 1] : nullptr;
            touches = r.Meets(TSpan(p, next ? QPoint(next->X, next->Y) : p));
        }
        if (touches) link(l.get());
    }
    return s;
}

TSel Selection(const TCircuitDoc& d) {
    TSel s;
    for (const auto* e : d.SelectedCompList())
        s.Elements.push_back(e);
    for (const auto* e : d.SelectedInputList())
        s.Elements.push_back(e);
    for (const auto* e : d.SelectedOutputList())
        s.Elements.push_back(e);
    s.Links.assign(d.SelectedLinkList().begin(), d.SelectedLinkList().end());
    return s;
}

std::string Show(const TSelectedConnector& c) {
    std::ostringstream o;
    o << "kind " << int(c.SelConnector) << " element " << c.CompIndex << " pin " << c.SelIndex
      << " at " << c.ConnPoint.x() << "," << c.ConnPoint.y();
    return o.str();
}

// ---- the fixture --------------------------------------------------------------------------------

class Search : public EditTest {
protected:
    std::mt19937 rng{1};
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // The pin search and the segment search at `p`, each against its walk.
    void ComparePoint(QPoint p) {
        const TSelectedConnector got = doc->ConnectorAt(p.x(), p.y());
        const TSelectedConnector want = WalkPins(*doc, host.Lib, p.x(), p.y());
        ASSERT_EQ(Show(got), Show(want)) << "pin at " << p.x() << "," << p.y();
        const TSegmentHit seg = doc->SegmentAt(p.x(), p.y());
        const TSegmentHit walk = WalkSegments(*doc, p.x(), p.y(), nullptr);
        ASSERT_EQ(std::pair(seg.Link, seg.Segment), std::pair(walk.Link, walk.Segment))
            << "segment at " << p.x() << "," << p.y();
    }

    // Points where the searches have something to find: around every pin (inside and just
    // outside its zone), on and beside every node and along every segment, and random points.
    std::vector<QPoint> Probes(int randomPoints, QRect around) {
        std::vector<QPoint> pts;
        const int c = doc->CellSize();
        auto pins = [&](const TElement& e) {
            for (bool output : {false, true}) {
                const size_t n = e.IsMarker() ? size_t(std::max(MarkerBits(e.LibID()), 1))
                                              : (output ? e.Output().size() : e.Input().size());
                if (e.IsMarker() && output == IsInputMarkerCode(e.LibID())) continue;
                for (size_t k = 0; k < n; ++k) {
                    const QPoint at = ConnectionPoint(e, output, int(k), host.Lib, c);
                    for (int dx : {-9, -6, -5, -4, -1, 0, 1, 4, 5, 6, 9})
                        for (int dy : {-5, -4, 0, 4, 5})
                            pts.push_back(at + QPoint(dx, dy));
                }
            }
        };
        for (const auto& e : doc->ComponentList())
            pins(*e);
        for (const auto& e : doc->InputList())
            pins(*e);
        for (const auto& e : doc->OutputList())
            pins(*e);
        for (const auto& l : doc->LinkList()) {
            const auto& nodes = l->Nodes;
            for (size_t k = 0; k < nodes.size(); ++k) {
                if (!nodes[k]) continue;
                const QPoint a(nodes[k]->X, nodes[k]->Y);
                for (QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, -1)})
                    pts.push_back(a + d);
                if (k + 1 < nodes.size() && nodes[k + 1]) {
                    const QPoint b(nodes[k + 1]->X, nodes[k + 1]->Y);
                    pts.push_back((a + b) / 2);
                    pts.push_back(a + (b - a) / 7);
                }
            }
        }
        for (int i = 0; i < randomPoints; ++i)
            pts.emplace_back(Pick(around.left(), around.right()),
                             Pick(around.top(), around.bottom()));
        return pts;
    }

    void CompareAll(int randomPoints = 300, QRect around = QRect(40, 20, 520, 380)) {
        for (QPoint p : Probes(randomPoints, around)) {
            ComparePoint(p);
            if (HasFatalFailure()) return;
        }
        // A node left out, as LinkIntersect leaves out the node it joins: at that node's own
        // place only segments of other links, or not ending in it, are found.
        for (const auto& l : doc->LinkList())
            for (const TLinkNode* n : l->Nodes)
                if (n && Pick(0, 3) == 0) {
                    const TSegmentHit seg = doc->SegmentAt(n->X, n->Y, n);
                    const TSegmentHit walk = WalkSegments(*doc, n->X, n->Y, n);
                    ASSERT_EQ(std::pair(seg.Link, seg.Segment), std::pair(walk.Link, walk.Segment))
                        << "leaving out the node at " << n->X << "," << n->Y;
                }
    }

    // A rectangle selection through the document on an empty selection, against the walk.
    void CompareRect(QPoint a, QPoint b) {
        doc->ResetSelection();
        const TSel want = WalkRect(*doc, a, b);
        doc->SelectInRect(a, b);
        ASSERT_TRUE(Selection(*doc) == want)
            << "rectangle " << a.x() << "," << a.y() << " - " << b.x() << "," << b.y() << ": "
            << Selection(*doc).Elements.size() << " elements and " << Selection(*doc).Links.size()
            << " wires selected, " << want.Elements.size() << " and " << want.Links.size()
            << " expected";
    }
};

// ---- random edits -------------------------------------------------------------------------------

class RandomSearch : public Search, public ::testing::WithParamInterface<unsigned> {
protected:
    QByteArray earlier; // a file of an earlier state, to read back

    void SetUp() override {
        Search::SetUp();
        rng.seed(GetParam());
    }
    QPoint GridPoint() { return QPoint(10 * Pick(8, 50), 10 * Pick(6, 35)); }

    std::vector<TPin> AllPins() const {
        std::vector<TPin> pins;
        auto add = [&](TElement* e) {
            if (e->IsMarker() && MarkerBits(e->LibID()) == 1) {
                pins.push_back({e, !IsInputMarkerCode(e->LibID()), 0});
                return;
            }
            for (size_t i = 0; i < e->Input().size(); ++i)
                pins.push_back({e, false, int(i)});
            for (size_t i = 0; i < e->Output().size(); ++i)
                pins.push_back({e, true, int(i)});
        };
        for (const auto& e : doc->ComponentList())
            add(e.get());
        for (const auto& e : doc->InputList())
            add(e.get());
        for (const auto& e : doc->OutputList())
            add(e.get());
        return pins;
    }

    // A grid point strictly inside some segment, where a wire's end becomes a junction.
    std::optional<QPoint> OnASegment() {
        std::vector<QPoint> inside;
        for (const auto& l : doc->LinkList())
            for (size_t k = 0; k + 1 < l->Nodes.size(); ++k) {
                const TLinkNode* s = l->Nodes[k];
                const TLinkNode* t = l->Nodes[k + 1];
                if (!s || !t) continue;
                for (int v = 10; v < std::abs(t->X - s->X) + std::abs(t->Y - s->Y); v += 10)
                    inside.emplace_back(s->X == t->X ? s->X : std::min(s->X, t->X) + v,
                                        s->Y == t->Y ? s->Y : std::min(s->Y, t->Y) + v);
            }
        if (inside.empty()) return std::nullopt;
        return inside[size_t(Pick(0, int(inside.size()) - 1))];
    }

    void SelectArea(int maxCells) {
        Tool(ecSelect);
        Click(9000, 4000); // nothing there: the next press draws a rectangle
        const QPoint a = GridPoint();
        DragPath(a, {a + QPoint(10 * Pick(2, maxCells), 10 * Pick(2, maxCells))});
    }

    void RandomEdit() {
        switch (Pick(0, 15)) {
        case 0:
        case 1:
        case 2: { // place
            static const int32_t markers[] = {ecInput1, ecOutput1, ecInput8, ecOutput8};
            const int k = Pick(0, 6);
            Tool(k < 4 ? markers[k] : (k == 4 ? gates.And : k == 5 ? gates.Not : gates.Xor));
            Click(GridPoint());
            break;
        }
        case 3:
        case 4:
        case 5:
        case 6: { // a wire from a pin, a free point or a segment, with bends, checked click by
                  // click
            const auto pins = AllPins();
            Tool(ecLink);
            const int from = Pick(0, 3);
            std::optional<QPoint> seg = from == 0 ? OnASegment() : std::nullopt;
            QPoint start = seg ? *seg
                           : pins.empty() || from == 1
                               ? GridPoint()
                               : Aim(pins[size_t(Pick(0, int(pins.size()) - 1))]);
            Click(start);
            CompareAll(40);
            QPoint cur(doc->MovX(), doc->MovY());
            const int bends = Pick(1, 4);
            for (int i = 0; i < bends && doc->LinkMode() == lmBuild && !HasFatalFailure(); ++i) {
                // Now and then the index is told of an outside change in the middle of the wire,
                // and searched: the wire is filed as it is now, and must still be followed.
                if (Pick(0, 3) == 0) {
                    doc->GeometryChanged();
                    ComparePoint(GridPoint());
                }
                // Now and then onto another segment (a junction ends the wire), or further along
                // or back along the last segment instead of a bend.
                std::optional<QPoint> target = Pick(0, 4) == 0 ? OnASegment() : std::nullopt;
                const QPoint g = target ? *target : GridPoint();
                const bool along = !target && i > 0 && Pick(0, 2) == 0;
                cur = (i % 2 == 0) != along ? QPoint(g.x(), cur.y()) : QPoint(cur.x(), g.y());
                Click(cur);
                CompareAll(40);
            }
            if (doc->LinkMode() == lmBuild && !pins.empty() && Pick(0, 1)) {
                const QPoint aim = Aim(pins[size_t(Pick(0, int(pins.size()) - 1))]);
                Click(QPoint(aim.x(), cur.y()));
                Click(aim);
            }
            if (doc->LinkMode() == lmBuild) Click(cur.x(), cur.y(), Qt::RightButton);
            Tool(ecSelect);
            break;
        }
        case 7:
        case 8: { // select an area and delete it
            SelectArea(10);
            Key(Qt::Key_Delete);
            break;
        }
        case 9:
        case 10: { // select an area and drag it with the mouse, checked step by step, or by a key
            SelectArea(14);
            if (Pick(0, 2) == 0) {
                static const int arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
                Key(arrows[Pick(0, 3)], Qt::ShiftModifier);
                break;
            }
            const TElement* e = !doc->SelectedCompList().empty()    ? doc->SelectedCompList()[0]
                                : !doc->SelectedInputList().empty() ? doc->SelectedInputList()[0]
                                : !doc->SelectedOutputList().empty()
                                    ? static_cast<const TElement*>(doc->SelectedOutputList()[0])
                                    : nullptr;
            if (!e) break;
            QPoint at(e->X() + 3, e->Y() + 3);
            Move(at.x(), at.y());
            Press(at.x(), at.y());
            for (int i = 0; i < 3 && !HasFatalFailure(); ++i) {
                at += QPoint(10 * Pick(-2, 2), 10 * Pick(-2, 2));
                Move(at.x(), at.y());
                CompareAll(40);
            }
            Release();
            break;
        }
        case 11: { // copy an area and paste it, or duplicate it
            SelectArea(20);
            const QByteArray bytes = TClipboardCodec::Encode(*doc);
            doc->PasteCircuit(bytes, Pick(0, 1) ? std::optional<QPoint>(GridPoint()) : std::nullopt,
                              QStringLiteral("Paste"));
            break;
        }
        case 12:
        case 13: { // undo a few steps, sometimes redo some of them
            const int n = Pick(1, 3);
            for (int i = 0; i < n; ++i)
                doc->Undo();
            if (Pick(0, 1))
                for (int i = Pick(1, n); i > 0; --i)
                    doc->Redo();
            break;
        }
        case 14: { // a file read: the circuit as it is now, or as it was some steps ago
            const QByteArray now = doc->SaveToBytes();
            const QByteArray bytes = earlier.isEmpty() || Pick(0, 1) ? now : earlier;
            earlier = now;
            ASSERT_EQ(doc->LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
            Sync();
            break;
        }
        default: { // a rectangle selection, compared with its walk
            const QPoint a = GridPoint();
            CompareRect(a, a + QPoint(Pick(-200, 200), Pick(-200, 200)));
            break;
        }
        }
    }
};

TEST_P(RandomSearch, EverySearchFindsWhatAWalkOverAllObjectsFinds) {
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        if (step % 7 == 0) earlier = doc->SaveToBytes();
        RandomEdit();
        ASSERT_FALSE(HasFatalFailure());
        CompareAll();
        ASSERT_FALSE(HasFatalFailure());
        if (step % 10 == 9) {
            const QPoint a = GridPoint();
            CompareRect(a, a + QPoint(Pick(-300, 300), Pick(-300, 300)));
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    EXPECT_GE(doc->LinkList().size() + doc->ComponentList().size(), 10u)
        << "the edits left too little to search";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSearch, ::testing::Values(1u, 5u, 9u, 2026u));

// ---- circuits beyond the drawing area -----------------------------------------------------------

// Elements and wires at the ends of the 32-bit range, a wire across the whole area and beyond,
// and the generated layered circuit with its trunks a million pixels long: searches inside the
// area, around it and far away agree with the walks, also after the circuit is read back. (Pins
// out there stay unconnected: the reader refuses a wire on a pin whose place does not fit the
// coordinates.)
TEST_F(Search, ObjectsFarOutsideTheDrawingAreaAreFound) {
    const int hi = INT32_MAX - 2000, lo = INT32_MIN + 2000;
    auto* hiIn = build.AddInput(ecInput8, hi, hi - 3000);
    auto* hiGate = build.AddComponent(gates.And, hi + 300, hi - 3000);
    build.FreeLink({{hi + 50, hi - 2990}, {hi + 250, hi - 2990}});
    auto* loOut = build.AddOutput(ecOutput1, lo + 100, lo + 100);
    auto* loGate = build.AddComponent(gates.Not, lo, lo + 500);
    build.FreeLink({QPoint(lo + 80, lo + 520), QPoint(lo + 80, lo + 900)});
    build.FreeLink({{5000, -1000000}, {5000, 1000000}});        // across the area, far beyond
    build.FreeLink({{-3000000, 2500}, {3000000, 2500}});        // the same sideways
    build.FreeLink({{9000, 100}, {9000, hi}, {hi - 1000, hi}}); // from inside far out
    Sync();
    // Worked out once: the elements are replaced when the circuit is read back.
    const std::vector<QPoint> probes = [&] {
        std::vector<QPoint> pts{{5000, 2500},    {5000, -999990}, {2999990, 2500}, {-2999990, 2500},
                                {5000, 1000001}, {9000, 5100},    {9000, hi - 1},  {hi - 1001, hi},
                                {hi - 1100, hi}, {9999, 2500},    {5000, 4999},    {0, 0}};
        for (const TElement* e :
             {static_cast<const TElement*>(hiIn), static_cast<const TElement*>(hiGate),
              static_cast<const TElement*>(loOut), static_cast<const TElement*>(loGate)})
            for (int dx = -12; dx <= 45; dx += 3)
                for (int dy = -6; dy <= 90; dy += 2)
                    pts.emplace_back(e->X() + dx, e->Y() + dy);
        return pts;
    }();
    for (QPoint p : probes) {
        ComparePoint(p);
        ASSERT_FALSE(HasFatalFailure());
    }
    // Pins found at both ends of the range, segments across the area found in its middle.
    EXPECT_EQ(doc->ConnectorAt(int64_t(hi) + 36, int64_t(hi) - 3000 + 30).SelConnector,
              ctSingInput);
    EXPECT_EQ(doc->ConnectorAt(int64_t(lo) + 36, int64_t(lo) + 520).SelConnector, ctOutput);
    EXPECT_EQ(doc->SegmentAt(5000, 2499).Link, 2);
    EXPECT_EQ(doc->SegmentAt(5001, 2500).Link, 3);
    CompareRect(QPoint(4000, 2000), QPoint(6000, 3000));
    CompareRect(QPoint(8990, 4000), QPoint(9010, 9000));
    CompareRect(QPoint(hi - 400, hi - 3100), QPoint(hi + 400, hi));

    const QByteArray bytes = doc->SaveToBytes();
    ASSERT_EQ(doc->LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
    Sync();
    for (QPoint p : probes) {
        ComparePoint(p);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(Search, TheGeneratedLayeredCircuitIsSearchedLikeAWalk) {
    TCircuitKit kit;
    MakeLayered(kit, 300, 8, 60);
    TCircuitDoc& d = *kit.Doc;
    auto compare = [&](QPoint p) {
        ASSERT_EQ(Show(d.ConnectorAt(p.x(), p.y())), Show(WalkPins(d, kit.Host.Lib, p.x(), p.y())))
            << p.x() << "," << p.y();
        const TSegmentHit seg = d.SegmentAt(p.x(), p.y());
        const TSegmentHit walk = WalkSegments(d, p.x(), p.y(), nullptr);
        ASSERT_EQ(std::pair(seg.Link, seg.Segment), std::pair(walk.Link, walk.Segment))
            << p.x() << "," << p.y();
    };
    int found = 0;
    for (const auto& g : d.ComponentList())
        for (int dx : {-7, -3, 3, 33, 37, 43, 50, 55})
            for (int dy : {0, 6, 10, 14, 20, 26, 30, 60}) {
                const QPoint p(g->X() + dx, g->Y() + dy);
                compare(p);
                ASSERT_FALSE(HasFatalFailure());
                found += d.ConnectorAt(p.x(), p.y()).SelConnector != ctNone;
            }
    // Along the trunks, inside the area and a long way below it.
    for (int y : {1000, 4990, 5010, 200000, 1000000})
        for (int x = 300; x < 300 + 200 * 12; x += 10) {
            compare(QPoint(x, y));
            ASSERT_FALSE(HasFatalFailure());
        }
    EXPECT_GT(found, 500) << "the probes missed the pins";
}

// ---- a live set that overflows ------------------------------------------------------------------

// More markers than the index tests as live on every search, all dragged at once: the index is
// built anew instead, and the searches still agree with the walks.
TEST_F(Search, DraggingMoreObjectsThanTheLiveSetHoldsStillSearchesRight) {
    const int n = int(TBoxGrid::MaxLive) + 100;
    for (int i = 0; i < n; ++i)
        build.AddInput(ecInput1, 100 + 30 * (i % 100), 100 + 30 * (i / 100),
                       QStringLiteral("In%1").arg(i));
    auto* gate = build.AddComponent(gates.Not, 4000, 200);
    build.Stub(build.Out(gate), {QPoint(4060, 220)});
    Sync();
    ComparePoint({126, 100});
    doc->SelectAll();
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(doc->InputList()[0]->X(), 105);
    for (int i = 0; i < n; i += 37) {
        const TIOMarker& m = *doc->InputList()[size_t(i)];
        for (QPoint p : {QPoint(m.X() + 13, m.Y() + 5), QPoint(m.X() + 3, m.Y() + 5)}) {
            ComparePoint(p);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    EXPECT_EQ(
        doc->ConnectorAt(doc->InputList()[5]->X() + 13, doc->InputList()[5]->Y() + 5).CompIndex, 5);
    for (int dx = -12; dx <= 60; dx += 2)
        for (int dy = -4; dy <= 44; dy += 2) {
            ComparePoint(QPoint(gate->X() + dx, gate->Y() + dy));
            ASSERT_FALSE(HasFatalFailure());
        }
}

// A few moved objects stay live across many searches; an element deleted and another placed keep
// the list as long as before, and the searches follow both.
TEST_F(Search, SmallChangesAreFollowedWithoutLosingAnything) {
    auto* gate = PlaceComponent({200, 100}, gates.And); // inputs at (190, 110) and (190, 130)
    auto* in = PlaceInput({100, 110});                  // pin at (110, 110)
    Wire({Aim(build.Out(in)), Aim(build.In(gate, 0))});
    EXPECT_EQ(doc->ConnectorAt(196, 110).SelConnector, ctInput);
    // Dragged sideways by the mouse (its wire lets it slide only along its line): checked
    // between the steps, while the button is still held.
    Tool(ecSelect);
    Click(210, 120);
    Move(210, 120);
    Press(210, 120);
    for (int x : {220, 240, 230}) {
        Move(x, 120);
        CompareAll(50, QRect(80, 60, 300, 200));
        ASSERT_FALSE(HasFatalFailure());
    }
    Release();
    ASSERT_EQ(gate->X(), 220);
    EXPECT_EQ(doc->ConnectorAt(216, 110).SelConnector, ctInput);
    EXPECT_EQ(doc->ConnectorAt(196, 110).SelConnector, ctNone);
    // The gate deleted and another placed: as many components as before, elsewhere.
    Key(Qt::Key_Delete);
    PlaceComponent({400, 300}, gates.Not); // input at (390, 320)
    CompareAll(50, QRect(80, 60, 500, 400));
    EXPECT_EQ(doc->ConnectorAt(216, 110).SelConnector, ctNone);
    EXPECT_EQ(doc->ConnectorAt(396, 320).SelConnector, ctInput);
    // Two undos bring the gate back where it was dragged to.
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(doc->ConnectorAt(396, 320).SelConnector, ctNone);
    EXPECT_EQ(doc->ConnectorAt(216, 110).SelConnector, ctInput);
    CompareAll(50, QRect(80, 60, 500, 400));
}

// ---- the pointer projected onto the wire being drawn
// ----------------------------------------------

// With a wire drawn from (200, 200), a diagonal pointer move alone (nothing is painted: the host
// only counts repaint requests) puts the pointer on the wire's axis, and the click that follows
// places the next node there.
TEST_F(Search, AMoveWhileDrawingProjectsThePointerAndTheClickUsesIt) {
    struct TCase {
        QPoint To;   // the pointer, off the axis
        QPoint Node; // where the next node lands
    } cases[] = {
        {{210, 203}, {210, 200}}, // 10 right, 3 down: horizontal
        {{240, 220}, {240, 200}}, // 40 right, 20 down
        {{170, 190}, {170, 200}}, // 30 left, 10 up
        {{190, 240}, {200, 240}}, // 40 down, 10 left: vertical
        {{220, 180}, {200, 180}}, // 20 right, 20 up: a tie is vertical
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.To.x());
        doc = MakeDoc();
        Tool(ecLink);
        Click(200, 200);
        Move(c.To.x(), c.To.y());
        EXPECT_EQ(QPoint(doc->MovX(), doc->MovY()), c.Node);
        Click(c.To.x(), c.To.y());
        EXPECT_EQ(Points(doc->LinkList()[0].get()), (Pts{{200, 200}, c.Node}));
    }
}

} // namespace
