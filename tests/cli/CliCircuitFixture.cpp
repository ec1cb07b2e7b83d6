/*
 * Builds the small circuits that the command tests save and run, each by placing parts on the
 * caller's kit and then joining output pins to input pins.
 */
#include "CliCircuitFixture.h"

using K = TCircuitKit;

void MakeAnd(TCircuitKit& k) {
    auto* g = k.Gate(k.Gates.And, 0, 0, "G");
    k.B.Connect(K::Out(k.Input("A", 0)), K::In(g, 0));
    k.B.Connect(K::Out(k.Input("B", 1)), K::In(g, 1));
    k.B.Connect(K::Out(g), K::In(k.Output("O")));
}

void MakeXor(TCircuitKit& k) {
    auto* g = k.Gate(k.Gates.Xor, 0, 0, "X");
    k.B.Connect(K::Out(k.Input("A", 0)), K::In(g, 0));
    k.B.Connect(K::Out(k.Input("B", 1)), K::In(g, 1));
    k.B.Connect(K::Out(g), K::In(k.Output("O")));
}

void MakeLoop(TCircuitKit& k) {
    auto* a = k.Input("A");
    auto* g = k.Gate(k.Gates.And, 0, 0, "G");
    auto* n = k.Gate(k.Gates.Not, 1, 0, "N");
    auto* o = k.Output("O");
    k.B.Connect(K::Out(a), K::In(g, 0));
    k.B.Connect(K::Out(g), K::In(n));
    TLink* back = k.B.Connect(K::Out(n), K::In(g, 1));
    // O taps the feedback link itself, so the one output of N drives both O and pin 1 of G.
    k.B.ConnectToLink(K::In(o), back, 0);
}

void MakeBus32(TCircuitKit& k) {
    auto* in = k.B.AddInput(ecInput32, 100, 100, "In");
    auto* out = k.B.AddOutput(ecOutput32, 600, 100, "Out");
    for (int i = 0; i < 32; ++i)
        k.B.Connect(K::Out(in, i), K::In(out, i));
}
