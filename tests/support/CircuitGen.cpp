#include "CircuitGen.h"

#include <random>

namespace {

// Every element and link gets an explicit name: generating free names one by one would scan the
// whole document each time.
QString Name(const char* prefix, int i) { return QLatin1String(prefix) + QString::number(i); }

// Joins readers to a net: the first reader by a wire from the source pin, each further one by a
// wire ending in a junction on a long trunk beside the source.
class TNet {
public:
    explicit TNet(TPin source) : FSource(source) {}

    void Read(TCircuitKit& k, TPin reader, int& links) {
        if (!FTrunk) {
            const QPoint at = k.B.PinPoint(FSource);
            FTrunk = k.B.Stub(FSource, {QPoint(at.x() + 10, at.y()),
                                        QPoint(at.x() + 10, at.y() + (1 << 20))},
                              Name("T", links++));
        }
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
    for (int i = gates - 1; i >= 0; --i)
        chain[size_t(i)] = k.B.AddComponent(k.Gates.Not, 300 + 60 * (i % 1000),
                                            100 + 60 * (i / 1000), Name("N", i));
    auto* o = k.B.AddOutput(ecOutput1, 70000, 100, QStringLiteral("O"));
    TPin prev = TCircuitKit::Out(a);
    for (int i = 0; i < gates; ++i) {
        k.B.Connect(prev, TCircuitKit::In(chain[size_t(i)]), Name("L", i));
        prev = TCircuitKit::Out(chain[size_t(i)]);
    }
    k.B.Connect(prev, TCircuitKit::In(o), QStringLiteral("Lout"));
}

void MakeLayered(TCircuitKit& k, int gates, int inputs, int width, unsigned seed) {
    std::mt19937 rng(seed);
    const int32_t kinds[] = {k.Gates.And, k.Gates.Or, k.Gates.Xor, k.Gates.Not};
    int links = 0;
    std::vector<TNet> prev;
    for (int i = 0; i < inputs; ++i)
        prev.emplace_back(TCircuitKit::Out(
            k.B.AddInput(ecInput1, 100, 100 + 60 * i, Name("I", i))));
    int placed = 0;
    for (int layer = 0; placed < gates; ++layer) {
        const int w = std::min({layer == 0 ? inputs : int(prev.size()) * 2, width, gates - placed});
        std::vector<TNet> next;
        for (int i = 0; i < w; ++i) {
            auto* g = k.B.AddComponent(kinds[rng() % 4], 300 + 200 * layer, 100 + 60 * i,
                                       Name("G", placed++));
            const int n = int(prev.size());
            prev[size_t(i % n)].Read(k, TCircuitKit::In(g, 0), links);
            if (g->Input().size() > 1) prev[size_t((i + 1) % n)].Read(k, TCircuitKit::In(g, 1), links);
            next.emplace_back(TCircuitKit::Out(g));
        }
        prev = std::move(next);
    }
    const int x = 300 + 200 * (placed / std::max(width, 1) + 64) + 400;
    for (size_t i = 0; i < prev.size(); ++i)
        prev[i].Read(k, TCircuitKit::In(k.B.AddOutput(ecOutput1, x, 100 + 60 * int(i), Name("O", int(i)))),
                     links);
}
