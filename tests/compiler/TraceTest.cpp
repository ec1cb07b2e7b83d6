// Net tracing and component ordering: which source every node learns, which components are
// crossed, and the evaluation order, including feedback loops and very long chains.
#include "CompilerFixture.h"
#include "support/CircuitGen.h"

#include <QPoint>
#include <unordered_map>
#include <unordered_set>

using Trace = CompilerTest;

TEST_F(Trace, NoInputMarkersLeavesEveryNodeUntraced) {
    auto* g = Gate(Gates.Not, 0);
    auto* o = Output("O");
    B.Connect(Out(g), In(o));
    B.Stub(In(g), {QPoint(200, 120)});
    Doc->Build();
    EXPECT_EQ(Doc->InputCount(), 0);
    for (const auto& link : Doc->LinkList())
        for (PLinkNode n : link->Nodes)
            EXPECT_EQ(Tail(n), nullptr);
}

TEST_F(Trace, MultiBitMarkerSeedsOnlyItsConnectedPinsInPinOrder) {
    auto* in = B.AddInput(ecInput8, 100, 100, "In");
    auto* o0 = Output("O0", 0);
    auto* o3 = Output("O3", 3);
    B.Connect(In(in, 3), In(o3));
    B.Connect(In(in, 0), In(o0));
    Doc->Build();
    EXPECT_EQ(Doc->InputCount(), 2);
    EXPECT_EQ(Addr(in->Input()[0]), 0);
    EXPECT_EQ(Addr(in->Input()[3]), 1);
    EXPECT_EQ(Tail(o0->MainNode()), in->Input()[0]);
    EXPECT_EQ(Tail(o3->MainNode()), in->Input()[3]);
}

TEST_F(Trace, UnwiredOneBitInputCountsACellButSeedsNothing) {
    Input("A", 0); // no wire
    auto* b = Input("B", 1);
    auto* o = Output("O", 1);
    B.Connect(Out(b), In(o));
    Doc->Build();
    EXPECT_EQ(Doc->InputCount(), 2);
    EXPECT_EQ(Addr(b->MainNode()), 1);
    EXPECT_EQ(Tail(o->MainNode()), b->MainNode());
}

TEST_F(Trace, NetReachedFromTwoSourcesKeepsTheFirstWalkToArrive) {
    // A and B joined by one wire A - n1 - n2 - n3 - B: each walk takes the nodes it reaches first.
    auto* a = Input("A", 0);
    auto* b = Input("B", 2);
    const QPoint pa = B.PinPoint(Out(a)), pb = B.PinPoint(Out(b));
    TLink* w = B.Stub(Out(a), {QPoint(pa.x() + 50, pa.y()), QPoint(pa.x() + 50, pb.y())});
    PLinkNode bend2 = w->Nodes.back();
    // Close the loop onto B's pin.
    TLink* w2 = B.Stub(Out(b), {QPoint(pb.x() + 20, pb.y())});
    TCircuitBuilder::Join(w2->Nodes.back(), bend2);
    Doc->Build();
    EXPECT_EQ(Tail(w->Nodes[1]), a->MainNode());
    EXPECT_EQ(Tail(w2->Nodes.back()), b->MainNode());
    EXPECT_EQ(Tail(a->MainNode()), a->MainNode());
    EXPECT_EQ(Tail(b->MainNode()), b->MainNode());
    // Both walks are two steps from the far bend; A is ahead in the queue, so it gets there first.
    EXPECT_EQ(Tail(bend2), a->MainNode());
}

TEST_F(Trace, ComponentOutputReachedThroughItsWireBecomesASourceAgain) {
    auto* a = Input("A", 0);
    auto* b = Input("B", 1);
    auto* g = Gate(Gates.Not, 0, 0, "G");
    B.Connect(Out(a), In(g));
    B.Connect(Out(b), Out(g)); // wrong, but tracing must cope
    Doc->Build();
    EXPECT_EQ(Tail(g->Output()[0]), g->Output()[0]);
    EXPECT_EQ(Tail(b->MainNode()), b->MainNode());
}

TEST_F(Trace, ComponentWithoutInputsIsNeverCrossed) {
    const int32_t src =
        AddClass("Source", 0, 1, 1, {TCodeRec{0, 0, opNot, 0, -1, -1, 0}}, {{0, -1}});
    auto* a = Input("A");
    auto* s = Gate(src, 0, 2, "S");
    auto* o = Output("O", 2);
    auto* o2 = Output("O2", 0);
    B.Connect(Out(a), In(o2));
    B.Connect(Out(s), In(o));
    Doc->Build();
    EXPECT_EQ(Tail(o->MainNode()), nullptr);
    EXPECT_EQ(Tail(s->Output()[0]), nullptr);
}

TEST_F(Trace, ChainPlacedInReverseIsSortedDriverFirst) {
    auto* a = Input("A");
    auto* second = Gate(Gates.Not, 1, 0, "Second");
    auto* first = Gate(Gates.Not, 0, 0, "First");
    B.Connect(Out(a), In(first));
    B.Connect(Out(first), In(second));
    Doc->Build();
    const std::vector<const TBaseComponent*> expect{first, second};
    EXPECT_EQ(Doc->ComponentListSort(), expect);
}

TEST_F(Trace, CrossCoupledPairIsSortedWithTheFirstPlacedLast) {
    // P = Or(A, Q), Q = Or(B, P): each drives the other; both are reached from the inputs.
    auto* a = Input("A", 0);
    auto* b = Input("B", 2);
    auto* p = Gate(Gates.Or, 0, 0, "P");
    auto* q = Gate(Gates.Or, 1, 2, "Q");
    B.Connect(Out(a), In(p, 0));
    B.Connect(Out(b), In(q, 0));
    B.Connect(Out(p), In(q, 1));
    B.Connect(Out(q), In(p, 1));
    Doc->Build();
    const std::vector<const TBaseComponent*> expect{q, p};
    EXPECT_EQ(Doc->ComponentListSort(), expect);
}

TEST_F(Trace, IndependentComponentsKeepPlacementOrder) {
    std::vector<TBaseComponent*> gates;
    for (int i = 0; i < 4; ++i) {
        gates.push_back(Gate(Gates.Not, 0, i, QStringLiteral("G%1").arg(i)));
        B.Connect(Out(Input(QStringLiteral("A%1").arg(i), i)), In(gates.back()));
    }
    Doc->Build();
    EXPECT_EQ(Doc->ComponentListSort(),
              std::vector<const TBaseComponent*>(gates.begin(), gates.end()));
}

TEST_F(Trace, LongChainPlacedInReverseSortsWithoutExhaustingTheStack) {
    // The first component placed is the end of the chain, so ordering must walk the whole chain
    // back to its head before it can place anything: as deep as the chain is long.
    constexpr int n = 200000;
    auto* a = Input("A");
    std::vector<TBaseComponent*> chain(n);
    for (int i = n - 1; i >= 0; --i)
        chain[i] = B.AddComponent(Gates.Not, 300 + 60 * (i % 100), 100 + 60 * (i / 100),
                                  QStringLiteral("N%1").arg(i));
    B.Connect(Out(a), In(chain[0]), QStringLiteral("L_in"));
    for (int i = 1; i < n; ++i)
        B.Connect(Out(chain[i - 1]), In(chain[i]), QStringLiteral("L%1").arg(i));
    Doc->Build();
    ASSERT_EQ(Doc->ComponentListSort().size(), size_t(n));
    EXPECT_EQ(Doc->ComponentListSort(),
              std::vector<const TBaseComponent*>(chain.begin(), chain.end()));
}

namespace {

// The walk and the order as the rules state them, written plainly: a growing list as the queue,
// plain recursion for the order, visit marks kept aside.
struct TReference {
    std::unordered_map<PLinkNode, PLinkNode> Tail;
    std::vector<const TBaseComponent*> Order;

    explicit TReference(const TCircuitDoc& doc) {
        std::unordered_set<const void*> seen;
        std::vector<PLinkNode> queue;
        auto seed = [&](PLinkNode n, PLinkNode tail) {
            seen.insert(n);
            Tail[n] = tail;
            queue.push_back(n);
        };
        for (const auto& m : doc.InputList()) {
            if (m->LibID() == ecInput1) {
                if (m->MainNode()) seed(m->MainNode(), m->MainNode());
            } else {
                for (PLinkNode n : m->Input())
                    if (n) seed(n, n);
            }
        }
        for (size_t i = 0; i < queue.size(); ++i) {
            const PLinkNode n = queue[i];
            for (PLinkNode c : n->Child)
                if (c && !seen.count(c)) seed(c, Tail[n]);
            const TElement* owner = n->CmpOwnerPtr;
            if (!owner || owner->IsMarker() || seen.count(owner)) continue;
            seen.insert(owner);
            for (PLinkNode out : owner->Output())
                if (out) seed(out, out);
        }
        std::unordered_set<const TElement*> sorted;
        for (const auto& c : doc.ComponentList())
            Sort(c.get(), sorted);
    }

    PLinkNode TailOf(PLinkNode n) const {
        auto it = Tail.find(n);
        return it == Tail.end() ? nullptr : it->second;
    }

    void Sort(TBaseComponent* c, std::unordered_set<const TElement*>& marked) {
        if (!marked.insert(c).second) return;
        for (PLinkNode pin : c->Input()) {
            const PLinkNode t = TailOf(pin);
            if (pin && t && t->NodePlace == ctOutput && !marked.count(t->CmpOwnerPtr))
                Sort(static_cast<TBaseComponent*>(t->CmpOwnerPtr), marked);
        }
        Order.push_back(c);
    }
};

} // namespace

TEST_F(Trace, LargeCircuitTracesAndSortsAsTheRulesState) {
    // A layered circuit whose frontier holds thousands of nodes at once (the walk's queue grows
    // and wraps), followed by a chain placed from its end, which ordering must walk back: both
    // ways of placing a component in the order meet in one document.
    MakeLayered(*this, 3000, 16, 1000, 7);
    MakeChain(*this, 500);
    Doc->Build();
    const TReference ref(*Doc);
    const std::vector<const TLinkNode*> byNumber = NodesByNumber(*Doc);
    size_t traced = 0, mismatched = 0;
    for (const auto& link : Doc->LinkList())
        for (PLinkNode n : link->Nodes) {
            const int32_t s = Doc->Program()->SourceOf(*n);
            const TLinkNode* tail = s < 0 ? nullptr : byNumber.at(size_t(s));
            traced += tail != nullptr;
            mismatched += tail != ref.TailOf(n);
        }
    EXPECT_EQ(mismatched, 0u);
    EXPECT_GT(traced, 30000u);
    ASSERT_EQ(Doc->ComponentListSort().size(), Doc->ComponentList().size());
    EXPECT_EQ(Doc->ComponentListSort(), ref.Order);
}
