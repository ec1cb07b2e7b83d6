#include "Circuits.h"

#include "Drawing.h"

namespace {

using B = TCircuitBuilder;
QString S(const char* s) {
    return QString::fromLatin1(s);
}

} // namespace

QStringList DrawHalfAdder(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    TIOMarker* a = d.B.AddInput(ecInput1, 100, 100, S("A"));
    TIOMarker* b = d.B.AddInput(ecInput1, 100, 220, S("B"));
    TIOMarker* s = d.B.AddOutput(ecOutput1, 300, 110, S("S"));
    TIOMarker* carry = d.B.AddOutput(ecOutput1, 300, 210, S("C"));
    TBaseComponent* x = d.B.AddComponent(c.Gates.Xor, 200, 90);
    TBaseComponent* n = d.B.AddComponent(c.Gates.And, 200, 190);
    TLink* wa = d.Wire(B::Out(a), {}, B::In(x, 0));
    d.Tap(B::In(n, 0), {{170, 200}}, wa, {170, 100});
    TLink* wb = d.Wire(B::Out(b), {}, B::In(n, 1));
    d.Tap(B::In(x, 1), {{150, 120}}, wb, {150, 220});
    d.Wire(B::Out(x), {}, B::In(s));
    d.Wire(B::Out(n), {}, B::In(carry));
    return d.Findings();
}

QStringList DrawFullAdder(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    // Cin is made first: it becomes the compiled component's top input pin.
    TIOMarker* cin = d.B.AddInput(ecInput1, 100, 230, S("Cin"));
    TIOMarker* a = d.B.AddInput(ecInput1, 100, 100, S("A"));
    TIOMarker* b = d.B.AddInput(ecInput1, 100, 120, S("B"));
    TIOMarker* s = d.B.AddOutput(ecOutput1, 540, 120, S("S"));
    TIOMarker* cout = d.B.AddOutput(ecOutput1, 540, 320, S("Cout"));
    TBaseComponent* x1 = d.B.AddComponent(c.Gates.Xor, 200, 90);
    TBaseComponent* x2 = d.B.AddComponent(c.Gates.Xor, 320, 100);
    TBaseComponent* a2 = d.B.AddComponent(c.Gates.And, 320, 200);
    TBaseComponent* a1 = d.B.AddComponent(c.Gates.And, 200, 310);
    TBaseComponent* o1 = d.B.AddComponent(c.Gates.Or, 440, 300);
    TLink* wa = d.Wire(B::Out(a), {}, B::In(x1, 0));
    d.Tap(B::In(a1, 0), {{150, 320}}, wa, {150, 100});
    TLink* wb = d.Wire(B::Out(b), {}, B::In(x1, 1));
    d.Tap(B::In(a1, 1), {{170, 340}}, wb, {170, 120});
    TLink* wx = d.Wire(B::Out(x1), {}, B::In(x2, 0));
    d.Tap(B::In(a2, 0), {{280, 210}}, wx, {280, 110});
    TLink* wc = d.Wire(B::Out(cin), {}, B::In(a2, 1));
    d.Tap(B::In(x2, 1), {{270, 130}}, wc, {270, 230});
    d.Wire(B::Out(a2), {{400, 220}, {400, 310}}, B::In(o1, 0));
    d.Wire(B::Out(a1), {}, B::In(o1, 1));
    d.Wire(B::Out(x2), {}, B::In(s));
    d.Wire(B::Out(o1), {}, B::In(cout));
    return d.Findings();
}

QStringList DrawAdder4(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    TIOMarker* a = d.B.AddInput(ecInput8, 100, 100, S("A"));
    TIOMarker* b = d.B.AddInput(ecInput8, 100, 500, S("B"));
    TIOMarker* cin = d.B.AddInput(ecInput1, 120, 60, S("Cin"));
    TIOMarker* s = d.B.AddOutput(ecOutput8, 600, 290, S("S"));
    std::vector<TBaseComponent*> fa;
    for (int i = 0; i < 4; ++i)
        fa.push_back(d.B.AddComponent(c.FullAdder, 400, 200 + 80 * i));
    d.Wire(B::Out(cin), {{380, 60}, {380, 210}}, B::In(fa[0], 0));
    for (int i = 0; i < 4; ++i) {
        const int ca = 300 - 20 * i, cb = 160 + 20 * i;
        d.Wire(B::Out(a, i), {{ca, 110 + 10 * i}, {ca, 220 + 80 * i}}, B::In(fa[size_t(i)], 1));
        d.Wire(B::Out(b, i), {{cb, 510 + 10 * i}, {cb, 230 + 80 * i}}, B::In(fa[size_t(i)], 2));
    }
    // The carry leaves each adder at the bottom right, passes under it and enters the next one's
    // top pin.
    for (int i = 0; i < 3; ++i) {
        const int y = 200 + 80 * i;
        d.Wire(B::Out(fa[size_t(i)], 1),
               {{460, y + 20}, {460, y + 60}, {380, y + 60}, {380, y + 90}},
               B::In(fa[size_t(i) + 1], 0));
    }
    // Sums fan in to the output marker; the last carry is bit 4 of S.
    const int columns[] = {520, 500, 500, 520};
    for (int i = 0; i < 4; ++i)
        d.Route(B::Out(fa[size_t(i)], 0), columns[i], B::In(s, i));
    d.Route(B::Out(fa[3], 1), 540, B::In(s, 4));
    return d.Findings();
}

QStringList DrawSRLatch(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    TIOMarker* set = d.B.AddInput(ecInput1, 100, 220, S("S"));
    TIOMarker* reset = d.B.AddInput(ecInput1, 100, 100, S("R"));
    TIOMarker* q = d.B.AddOutput(ecOutput1, 400, 110, S("Q"));
    TIOMarker* qn = d.B.AddOutput(ecOutput1, 400, 210, S("Qn"));
    TBaseComponent* o1 = d.B.AddComponent(c.Gates.Or, 200, 90);
    TBaseComponent* n1 = d.B.AddComponent(c.Gates.Not, 280, 90);
    TBaseComponent* o2 = d.B.AddComponent(c.Gates.Or, 200, 190);
    TBaseComponent* n2 = d.B.AddComponent(c.Gates.Not, 280, 190);
    d.Wire(B::Out(reset), {}, B::In(o1, 0));
    d.Wire(B::Out(set), {}, B::In(o2, 1));
    d.Wire(B::Out(o1), {}, B::In(n1));
    d.Wire(B::Out(o2), {}, B::In(n2));
    // Each output is fed back to the other gate pair: the two feedback wires cross once.
    TLink* wq = d.Wire(B::Out(n1), {}, B::In(q));
    d.Tap(B::In(o2, 0), {{170, 200}, {170, 150}, {350, 150}}, wq, {350, 110});
    TLink* wqn = d.Wire(B::Out(n2), {}, B::In(qn));
    d.Tap(B::In(o1, 1), {{180, 120}, {180, 170}, {360, 170}}, wqn, {360, 210});
    return d.Findings();
}

QStringList DrawMux2(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    TIOMarker* d0 = d.B.AddInput(ecInput1, 100, 100, S("D0"));
    TIOMarker* d1 = d.B.AddInput(ecInput1, 100, 200, S("D1"));
    TIOMarker* sel = d.B.AddInput(ecInput1, 100, 300, S("Sel"));
    TIOMarker* y = d.B.AddOutput(ecOutput1, 500, 160, S("Y"));
    TBaseComponent* a1 = d.B.AddComponent(c.Gates.And, 300, 90);
    TBaseComponent* a2 = d.B.AddComponent(c.Gates.And, 300, 190);
    TBaseComponent* n = d.B.AddComponent(c.Gates.Not, 200, 280);
    TBaseComponent* o = d.B.AddComponent(c.Gates.Or, 400, 140);
    d.Wire(B::Out(d0), {}, B::In(a1, 0));
    d.Wire(B::Out(d1), {}, B::In(a2, 0));
    TLink* ws = d.Wire(B::Out(sel), {}, B::In(n));
    d.Tap(B::In(a2, 1), {{160, 220}}, ws, {160, 300});
    d.Wire(B::Out(n), {{270, 300}, {270, 120}}, B::In(a1, 1));
    d.Wire(B::Out(a1), {{370, 110}, {370, 150}}, B::In(o, 0));
    d.Wire(B::Out(a2), {{370, 210}, {370, 170}}, B::In(o, 1));
    d.Wire(B::Out(o), {}, B::In(y));
    return d.Findings();
}

QStringList DrawAlu1(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    TIOMarker* cin = d.B.AddInput(ecInput1, 100, 340, S("Cin"));
    TIOMarker* a = d.B.AddInput(ecInput1, 100, 100, S("A"));
    TIOMarker* b = d.B.AddInput(ecInput1, 100, 120, S("B"));
    TIOMarker* op0 = d.B.AddInput(ecInput1, 100, 440, S("Op0"));
    TIOMarker* op1 = d.B.AddInput(ecInput1, 100, 460, S("Op1"));
    TIOMarker* y = d.B.AddOutput(ecOutput1, 600, 110, S("Y"));
    TIOMarker* cout = d.B.AddOutput(ecOutput1, 600, 350, S("Cout"));
    TBaseComponent* gAnd = d.B.AddComponent(c.Gates.And, 300, 90);
    TBaseComponent* gOr = d.B.AddComponent(c.Gates.Or, 300, 170);
    TBaseComponent* gXor = d.B.AddComponent(c.Gates.Xor, 300, 250);
    TBaseComponent* fa = d.B.AddComponent(c.FullAdder, 300, 330);
    TBaseComponent* m1 = d.B.AddComponent(c.Mux2, 420, 100);
    TBaseComponent* m2 = d.B.AddComponent(c.Mux2, 420, 260);
    TBaseComponent* m3 = d.B.AddComponent(c.Mux2, 520, 100);
    // A and B run down a column each and feed the four units.
    TLink* wa = d.Wire(B::Out(a), {}, B::In(gAnd, 0));
    TLink* wa2 = d.Tap(B::In(fa, 1), {{150, 350}}, wa, {150, 100});
    d.Tap(B::In(gOr, 0), {}, wa2, {150, 180});
    d.Tap(B::In(gXor, 0), {}, wa2, {150, 260});
    TLink* wb = d.Wire(B::Out(b), {}, B::In(gAnd, 1));
    TLink* wb2 = d.Tap(B::In(fa, 2), {{170, 360}}, wb, {170, 120});
    d.Tap(B::In(gOr, 1), {}, wb2, {170, 200});
    d.Tap(B::In(gXor, 1), {}, wb2, {170, 280});
    d.Wire(B::Out(cin), {}, B::In(fa, 0));
    // Op0 picks between and/or and between xor/sum; Op1 between the two.
    d.Wire(B::Out(gAnd), {}, B::In(m1, 0));
    d.Wire(B::Out(gOr), {{380, 190}, {380, 120}}, B::In(m1, 1));
    d.Wire(B::Out(gXor), {}, B::In(m2, 0));
    d.Wire(B::Out(fa, 0), {{380, 340}, {380, 280}}, B::In(m2, 1));
    TLink* wop0 = d.Wire(B::Out(op0), {{400, 440}, {400, 130}}, B::In(m1, 2));
    d.Tap(B::In(m2, 2), {}, wop0, {400, 290});
    d.Wire(B::Out(m1), {}, B::In(m3, 0));
    d.Wire(B::Out(m2), {{490, 270}, {490, 120}}, B::In(m3, 1));
    d.Wire(B::Out(op1), {{500, 460}, {500, 130}}, B::In(m3, 2));
    d.Wire(B::Out(m3), {}, B::In(y));
    d.Wire(B::Out(fa, 1), {}, B::In(cout));
    return d.Findings();
}

QStringList DrawAlu4(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    TIOMarker* a = d.B.AddInput(ecInput8, 100, 100, S("A"));
    TIOMarker* b = d.B.AddInput(ecInput8, 100, 700, S("B"));
    TIOMarker* cin = d.B.AddInput(ecInput1, 120, 60, S("Cin"));
    TIOMarker* op0 = d.B.AddInput(ecInput1, 120, 820, S("Op0"));
    TIOMarker* op1 = d.B.AddInput(ecInput1, 120, 840, S("Op1"));
    TIOMarker* y = d.B.AddOutput(ecOutput8, 600, 380, S("Y"));
    TIOMarker* cout = d.B.AddOutput(ecOutput1, 600, 580, S("Cout"));
    std::vector<TBaseComponent*> u;
    for (int i = 0; i < 4; ++i)
        u.push_back(d.B.AddComponent(c.Alu1, 400, 200 + 120 * i));
    d.Wire(B::Out(cin), {{380, 60}, {380, 210}}, B::In(u[0], 0));
    for (int i = 0; i < 4; ++i) {
        const int ca = 300 - 20 * i, cb = 160 + 20 * i;
        d.Wire(B::Out(a, i), {{ca, 110 + 10 * i}, {ca, 220 + 120 * i}}, B::In(u[size_t(i)], 1));
        d.Wire(B::Out(b, i), {{cb, 710 + 10 * i}, {cb, 230 + 120 * i}}, B::In(u[size_t(i)], 2));
    }
    // The operation lines run up a column each and branch off to every unit.
    TLink* wop0 = d.Wire(B::Out(op0), {{360, 820}, {360, 240}}, B::In(u[0], 3));
    TLink* wop1 = d.Wire(B::Out(op1), {{340, 840}, {340, 250}}, B::In(u[0], 4));
    for (int i = 1; i < 4; ++i) {
        d.Tap(B::In(u[size_t(i)], 3), {}, wop0, {360, 240 + 120 * i});
        d.Tap(B::In(u[size_t(i)], 4), {}, wop1, {340, 250 + 120 * i});
    }
    for (int i = 0; i < 3; ++i) {
        const int top = 200 + 120 * i;
        d.Wire(B::Out(u[size_t(i)], 1),
               {{460, top + 20}, {460, top + 90}, {380, top + 90}, {380, top + 130}},
               B::In(u[size_t(i) + 1], 0));
    }
    const int columns[] = {520, 500, 500, 520};
    for (int i = 0; i < 4; ++i)
        d.Route(B::Out(u[size_t(i)], 0), columns[i], B::In(y, i));
    d.Wire(B::Out(u[3], 1), {}, B::In(cout));
    return d.Findings();
}
