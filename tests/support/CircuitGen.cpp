/*
 * Generates test circuits of a chosen size or shape by placing markers and gates on a grid and
 * wiring them through the kit's builder. Where an output feeds several pins, TNet gives it one
 * long trunk and hangs the readers on it by junctions. The layered circuit and the multiplier keep
 * a net for each signal and pass nets forward as sources for later gates. The latch and the ring
 * close feedback loops, so their wiring order matters: a wire must exist before another can end on
 * it.
 */
#include "CircuitGen.h"

#include <memory>
#include <random>

namespace {

// Every element and link gets an explicit name: generating free names one by one would scan the
// whole document each time.
QString Name(const char* prefix, int i) {
    return QLatin1String(prefix) + QString::number(i);
}

// Joins readers to a net: the first reader by a wire from the source pin, each further one by a
// wire ending in a junction on a long trunk beside the source.
class TNet {
public:
    explicit TNet(TPin source) : FSource(source) {}

    // Every reader, the first included, ends in a junction on the trunk. The trunk is laid when
    // the first reader arrives, so an unread source gets no wire. Trunks and reader wires share
    // one counter, giving names such as T0, L1, L2, T3.
    void Read(TCircuitKit& k, TPin reader, int& links) {
        if (!FTrunk) {
            const QPoint at = k.B.PinPoint(FSource);
            FTrunk = k.B.Stub(
                FSource, {QPoint(at.x() + 10, at.y()), QPoint(at.x() + 10, at.y() + (1 << 20))},
                Name("T", links++));
        }
        // The last segment is split, so each reader takes about half of what remains: the
        // junctions fall about 524288, 786432 and 917504 below the source. This limits how many
        // readers a trunk can take before ConnectToLink throws.
        k.B.ConnectToLink(reader, FTrunk, int(FTrunk->Nodes.size()) - 2, Name("L", links++));
    }

private:
    TPin FSource;
    TLink* FTrunk = nullptr;
};

} // namespace

void MakeChain(TCircuitKit& k, int gates) {
    auto* a = k.B.AddInput(ecInput1, 100, 100, QStringLiteral("A"));
    std::vector<TBaseComponent*> chain(size_t(gates), nullptr);
    // Gate 1000 starts the second row, at (300, 160).
    for (int i = gates - 1; i >= 0; --i)
        chain[size_t(i)] = k.B.AddComponent(k.Gates.Not, 300 + 60 * (i % 1000),
                                            100 + 60 * (i / 1000), Name("N", i));
    auto* o = k.B.AddOutput(ecOutput1, 70000, 100, QStringLiteral("O"));
    // prev is the pin driving the next stage; with no gates it is still A's, and A is wired
    // straight to O.
    TPin prev = TCircuitKit::Out(a);
    for (int i = 0; i < gates; ++i) {
        k.B.Connect(prev, TCircuitKit::In(chain[size_t(i)]), Name("L", i));
        prev = TCircuitKit::Out(chain[size_t(i)]);
    }
    k.B.Connect(prev, TCircuitKit::In(o), QStringLiteral("Lout"));
}

void MakeLayered(TCircuitKit& k, int gates, int inputs, int width, unsigned seed) {
    // The generator's raw output picks the gates, with no library distribution, so a seed gives
    // the same circuit on each platform.
    std::mt19937 rng(seed);
    const int32_t kinds[] = {k.Gates.And, k.Gates.Or, k.Gates.Xor, k.Gates.Not};
    int links = 0;
    std::vector<TNet> prev;
    for (int i = 0; i < inputs; ++i)
        prev.emplace_back(
            TCircuitKit::Out(k.B.AddInput(ecInput1, 100, 100 + 60 * i, Name("I", i))));
    int placed = 0;
    for (int layer = 0; placed < gates; ++layer) {
        // For 100 gates on 16 inputs the layers are 16, 32 and 52 wide, the last taking what is
        // left. inputs and width must be at least 1, or w is 0, no gate is placed and the loop
        // does not end.
        const int w = std::min({layer == 0 ? inputs : int(prev.size()) * 2, width, gates - placed});
        std::vector<TNet> next;
        for (int i = 0; i < w; ++i) {
            auto* g = k.B.AddComponent(kinds[rng() % 4], 300 + 200 * layer, 100 + 60 * i,
                                       Name("G", placed++));
            const int n = int(prev.size());
            prev[size_t(i % n)].Read(k, TCircuitKit::In(g, 0), links);
            if (g->Input().size() > 1)
                prev[size_t((i + 1) % n)].Read(k, TCircuitKit::In(g, 1), links);
            next.emplace_back(TCircuitKit::Out(g));
        }
        prev = std::move(next);
    }
    // Right of the last layer: placed / width covers the full-width layers, and 64 more columns
    // leave room for the narrower ones before them.
    const int x = 300 + 200 * (placed / std::max(width, 1) + 64) + 400;
    for (size_t i = 0; i < prev.size(); ++i)
        prev[i].Read(
            k, TCircuitKit::In(k.B.AddOutput(ecOutput1, x, 100 + 60 * int(i), Name("O", int(i)))),
            links);
}

void MakeMultiplier(TCircuitKit& k, int bits) {
    using K = TCircuitKit;
    int links = 0, placed = 0;
    // Held by pointer, because as, bs and sum keep TNet addresses while this vector grows.
    std::vector<std::unique_ptr<TNet>> nets;
    auto net = [&](TPin source) {
        nets.push_back(std::make_unique<TNet>(source));
        return nets.back().get();
    };
    // Gates in columns of 40, 200 apart, well clear of each other's trunks.
    auto gate = [&](int32_t kind) {
        const int i = placed++;
        return k.B.AddComponent(kind, 400 + 200 * (i / 40), 100 + 100 * (i % 40), Name("G", i));
    };
    auto two = [&](int32_t kind, TNet* a, TNet* b) {
        TBaseComponent* g = gate(kind);
        a->Read(k, K::In(g, 0), links);
        b->Read(k, K::In(g, 1), links);
        return net(K::Out(g));
    };
    auto* a = k.B.AddInput(ecInput16, 100, 100, QStringLiteral("A"));
    auto* b = k.B.AddInput(ecInput16, 100, 2000, QStringLiteral("B"));
    // Sixteen bits need 1408 gates, which fill columns 0 to 35, so P at column 40 stands clear of
    // them.
    auto* p = k.B.AddOutput(ecOutput32, 400 + 200 * 40, 100, QStringLiteral("P"));
    std::vector<TNet*> as, bs;
    for (int i = 0; i < bits; ++i) {
        as.push_back(net(K::Out(a, i)));
        bs.push_back(net(K::Out(b, i)));
    }
    // sum[j]: the running sum's bit j (nullptr: 0). Row i adds A << i where B's bit i is 1.
    std::vector<TNet*> sum(size_t(2 * bits), nullptr);
    for (int i = 0; i < bits; ++i) {
        TNet* carry = nullptr;
        for (int j = 0; j < bits; ++j) {
            TNet* pp = two(k.Gates.And, as[size_t(j)], bs[size_t(i)]);
            TNet*& s = sum[size_t(i + j)];
            // A null entry costs no gate: row 0 just stores its partial products.
            if (!s && !carry) {
                s = pp;
            } else if (!s || !carry) {
                TNet* other = s ? s : carry; // a half adder
                TNet* x = two(k.Gates.Xor, pp, other);
                carry = two(k.Gates.And, pp, other);
                s = x;
            } else {
                TNet* x1 = two(k.Gates.Xor, pp, s); // a full adder
                TNet* c1 = two(k.Gates.And, pp, s);
                TNet* x2 = two(k.Gates.Xor, x1, carry);
                TNet* c2 = two(k.Gates.And, x1, carry);
                // c1 and c2 are never both 1: c1 needs pp = s = 1, which makes x1 and so c2 0. Or
                // is therefore enough to merge them.
                carry = two(k.Gates.Or, c1, c2);
                s = x2;
            }
        }
        // Earlier rows reach bit i + bits - 1 at most, so this slot is still empty.
        if (carry) sum[size_t(i + bits)] = carry;
    }
    // With one bit no carry arises, so sum[1] is null and P's pin 1 stays unwired.
    for (int j = 0; j < 2 * bits; ++j)
        if (sum[size_t(j)]) sum[size_t(j)]->Read(k, K::In(p, j), links);
}

// With S = 1 and R = 0, O2 is 1 and Qn 0, so O1 is 0 and Q 1; with both inputs 0 the two halves
// hold each other. The feedback taps come last, as they split the first segments of the wires to Q
// and Qn.
void MakeSRLatch(TCircuitKit& k) {
    using K = TCircuitKit;
    auto* s = k.Input(QStringLiteral("S"), 0);
    auto* r = k.Input(QStringLiteral("R"), 2);
    auto* o1 = k.Gate(k.Gates.Or, 0, 0, QStringLiteral("O1"));
    auto* n1 = k.Gate(k.Gates.Not, 1, 0, QStringLiteral("N1"));
    auto* o2 = k.Gate(k.Gates.Or, 0, 2, QStringLiteral("O2"));
    auto* n2 = k.Gate(k.Gates.Not, 1, 2, QStringLiteral("N2"));
    k.B.Connect(K::Out(r), K::In(o1, 0));
    k.B.Connect(K::Out(s), K::In(o2, 0));
    k.B.Connect(K::Out(o1), K::In(n1));
    k.B.Connect(K::Out(o2), K::In(n2));
    TLink* q = k.B.Connect(K::Out(n1), K::In(k.Output(QStringLiteral("Q"), 0)));
    TLink* qn = k.B.Connect(K::Out(n2), K::In(k.Output(QStringLiteral("Qn"), 2)));
    k.B.ConnectToLink(K::In(o2, 1), q, 0);
    k.B.ConnectToLink(K::In(o1, 1), qn, 0);
}

// With A = 0 the ring rests at G = 0 and N3 = 1. With A = 1, G takes N3's value and the three
// inversions flip it.
void MakeRing(TCircuitKit& k) {
    using K = TCircuitKit;
    auto* a = k.Input(QStringLiteral("A"));
    auto* g = k.Gate(k.Gates.And, 0, 0, QStringLiteral("G"));
    auto* n1 = k.Gate(k.Gates.Not, 1, 0, QStringLiteral("N1"));
    auto* n2 = k.Gate(k.Gates.Not, 2, 0, QStringLiteral("N2"));
    auto* n3 = k.Gate(k.Gates.Not, 3, 0, QStringLiteral("N3"));
    k.B.Connect(K::Out(a), K::In(g, 0));
    k.B.Connect(K::Out(g), K::In(n1));
    k.B.Connect(K::Out(n1), K::In(n2));
    k.B.Connect(K::Out(n2), K::In(n3));
    TLink* back = k.B.Connect(K::Out(n3), K::In(g, 1));
    k.B.ConnectToLink(K::In(k.Output(QStringLiteral("O"))), back, 0);
}

void MakeInputsOnOneWire(TCircuitKit& k, int inputs) {
    std::vector<TPin> pins;
    pins.reserve(size_t(inputs));
    for (int i = 0; i < inputs; ++i)
        pins.push_back(TCircuitKit::Out(
            k.B.AddInput(ecInput1, 100, 100 + 20 * i, QStringLiteral("I%1").arg(i))));
    // The pins share x = 100 and stand 20 apart, so they line up as Through requires.
    k.B.Through(pins);
}
