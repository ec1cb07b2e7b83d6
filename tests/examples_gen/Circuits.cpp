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
               {{500, y + 20}, {500, y + 60}, {380, y + 60}, {380, y + 90}},
               B::In(fa[size_t(i) + 1], 0));
    }
    // Sums fan in to the output marker; the last carry is bit 4 of S.
    const int columns[] = {540, 520, 520, 540};
    for (int i = 0; i < 4; ++i)
        d.Route(B::Out(fa[size_t(i)], 0), columns[i], B::In(s, i));
    d.Route(B::Out(fa[3], 1), 560, B::In(s, 4));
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
    TIOMarker* y = d.B.AddOutput(ecOutput1, 720, 110, S("Y"));
    TIOMarker* cout = d.B.AddOutput(ecOutput1, 720, 350, S("Cout"));
    TBaseComponent* gAnd = d.B.AddComponent(c.Gates.And, 300, 90);
    TBaseComponent* gOr = d.B.AddComponent(c.Gates.Or, 300, 170);
    TBaseComponent* gXor = d.B.AddComponent(c.Gates.Xor, 300, 250);
    TBaseComponent* fa = d.B.AddComponent(c.FullAdder, 300, 330);
    TBaseComponent* m1 = d.B.AddComponent(c.Mux2, 460, 100);
    TBaseComponent* m2 = d.B.AddComponent(c.Mux2, 460, 260);
    TBaseComponent* m3 = d.B.AddComponent(c.Mux2, 600, 100);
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
    d.Wire(B::Out(gOr), {{410, 190}, {410, 120}}, B::In(m1, 1));
    d.Wire(B::Out(gXor), {}, B::In(m2, 0));
    d.Wire(B::Out(fa, 0), {{400, 340}, {400, 280}}, B::In(m2, 1));
    TLink* wop0 = d.Wire(B::Out(op0), {{430, 440}, {430, 130}}, B::In(m1, 2));
    d.Tap(B::In(m2, 2), {}, wop0, {430, 290});
    d.Wire(B::Out(m1), {}, B::In(m3, 0));
    d.Wire(B::Out(m2), {{560, 270}, {560, 120}}, B::In(m3, 1));
    d.Wire(B::Out(op1), {{570, 460}, {570, 130}}, B::In(m3, 2));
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
               {{480, top + 20}, {480, top + 90}, {380, top + 90}, {380, top + 130}},
               B::In(u[size_t(i) + 1], 0));
    }
    const int columns[] = {520, 500, 500, 520};
    for (int i = 0; i < 4; ++i)
        d.Route(B::Out(u[size_t(i)], 0), columns[i], B::In(y, i));
    d.Wire(B::Out(u[3], 1), {}, B::In(cout));
    return d.Findings();
}

QStringList DrawDFlipFlop(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    // D is made first: it becomes the compiled component's top input pin, Clk the one below.
    TIOMarker* data = d.B.AddInput(ecInput1, 100, 90, S("D"));
    TIOMarker* clk = d.B.AddInput(ecInput1, 100, 330, S("Clk"));
    TIOMarker* q = d.B.AddOutput(ecOutput1, 940, 130, S("Q"));
    TIOMarker* qn = d.B.AddOutput(ecOutput1, 940, 210, S("Qn"));
    TBaseComponent* notD = d.B.AddComponent(c.Gates.Not, 200, 190);
    TBaseComponent* notClk = d.B.AddComponent(c.Gates.Not, 200, 270);
    // The master's set and reset, open while Clk is 0.
    TBaseComponent* sm = d.B.AddComponent(c.Gates.And, 300, 80);
    TBaseComponent* rm = d.B.AddComponent(c.Gates.And, 300, 200);
    // The master latch: the set side on top gives Qmn, the reset side below gives Qm.
    TBaseComponent* mOr1 = d.B.AddComponent(c.Gates.Or, 400, 90);
    TBaseComponent* mNot1 = d.B.AddComponent(c.Gates.Not, 480, 90);
    TBaseComponent* mOr2 = d.B.AddComponent(c.Gates.Or, 400, 190);
    TBaseComponent* mNot2 = d.B.AddComponent(c.Gates.Not, 480, 190);
    // The slave's reset (from Qmn) and set (from Qm), open while Clk is 1.
    TBaseComponent* rs = d.B.AddComponent(c.Gates.And, 620, 100);
    TBaseComponent* ss = d.B.AddComponent(c.Gates.And, 620, 200);
    // The slave latch: Q on top, Qn below, as in the SR latch example.
    TBaseComponent* sOr1 = d.B.AddComponent(c.Gates.Or, 720, 110);
    TBaseComponent* sNot1 = d.B.AddComponent(c.Gates.Not, 800, 110);
    TBaseComponent* sOr2 = d.B.AddComponent(c.Gates.Or, 720, 190);
    TBaseComponent* sNot2 = d.B.AddComponent(c.Gates.Not, 800, 190);

    TLink* wd = d.Wire(B::Out(data), {}, B::In(sm, 0));
    d.Tap(B::In(notD), {{150, 210}}, wd, {150, 90});
    d.Wire(B::Out(notD), {}, B::In(rm, 0));
    TLink* wnclk = d.Wire(B::Out(notClk), {{270, 290}, {270, 110}}, B::In(sm, 1));
    d.Tap(B::In(rm, 1), {}, wnclk, {270, 230});
    TLink* wclk = d.Wire(B::Out(clk), {{590, 330}, {590, 130}}, B::In(rs, 1));
    d.Tap(B::In(ss, 1), {}, wclk, {590, 230});
    d.Tap(B::In(notClk), {{160, 290}}, wclk, {160, 330});

    d.Wire(B::Out(sm), {}, B::In(mOr1, 0));
    d.Wire(B::Out(rm), {}, B::In(mOr2, 1));
    d.Wire(B::Out(mOr1), {}, B::In(mNot1));
    d.Wire(B::Out(mOr2), {}, B::In(mNot2));
    TLink* wqmn = d.Wire(B::Out(mNot1), {}, B::In(rs, 0));
    d.Tap(B::In(mOr2, 0), {{370, 200}, {370, 150}, {550, 150}}, wqmn, {550, 110});
    TLink* wqm = d.Wire(B::Out(mNot2), {}, B::In(ss, 0));
    d.Tap(B::In(mOr1, 1), {{380, 120}, {380, 170}, {560, 170}}, wqm, {560, 210});

    d.Wire(B::Out(rs), {}, B::In(sOr1, 0));
    d.Wire(B::Out(ss), {}, B::In(sOr2, 1));
    d.Wire(B::Out(sOr1), {}, B::In(sNot1));
    d.Wire(B::Out(sOr2), {}, B::In(sNot2));
    TLink* wq = d.Wire(B::Out(sNot1), {}, B::In(q));
    d.Tap(B::In(sOr2, 0), {{690, 200}, {690, 160}, {870, 160}}, wq, {870, 130});
    TLink* wqn = d.Wire(B::Out(sNot2), {}, B::In(qn));
    d.Tap(B::In(sOr1, 1), {{700, 140}, {700, 180}, {880, 180}}, wqn, {880, 210});
    return d.Findings();
}

QStringList DrawCounter4(TCircuitDoc& doc, const TExampleClasses& c) {
    TDrawing d(doc);
    TIOMarker* clk = d.B.AddInput(ecInput1, 100, 720, S("Clk"));
    TIOMarker* clr = d.B.AddInput(ecInput1, 100, 680, S("Clr"));
    TIOMarker* q = d.B.AddOutput(ecOutput8, 750, 320, S("Q"));
    TBaseComponent* notClr = d.B.AddComponent(c.Gates.Not, 200, 660);
    // Bit i lies in a row from y = 100 + 150 i: the half adder Qi + ci (Xor above, carry And
    // below; bit 0 needs none, c1 is Q0), the And that lets the sum through while Clr is 0, and
    // the flip-flop. Each Qi runs right to the output marker and back over its row.
    const int row[] = {100, 250, 400, 550};
    std::vector<TBaseComponent*> xr(4, nullptr), carry(4, nullptr), en(4), ff(4);
    for (size_t i = 0; i < 4; ++i) {
        const int y = row[i];
        if (i > 0) xr[i] = d.B.AddComponent(c.Gates.Xor, 300, y);
        if (i == 1 || i == 2) carry[i] = d.B.AddComponent(c.Gates.And, 300, y + 60);
        en[i] = d.B.AddComponent(c.Gates.And, 400, y + 10);
        ff[i] = d.B.AddComponent(c.DFlipFlop, 500, y + 20);
    }

    // Clear and clock come up a column each from the bottom left; bit 0's And takes not Clr on
    // its top pin, the others on their lower pin.
    d.Wire(B::Out(clr), {}, B::In(notClr));
    TLink* wnclr = d.Wire(B::Out(notClr), {{370, 680}, {370, 120}}, B::In(en[0], 0));
    TLink* wclk = d.Wire(B::Out(clk), {{470, 720}, {470, 140}}, B::In(ff[0], 1));
    for (size_t i = 1; i < 4; ++i) {
        d.Tap(B::In(en[i], 1), {}, wnclr, {370, row[i] + 40});
        d.Tap(B::In(ff[i], 1), {}, wclk, {470, row[i] + 40});
    }

    // Outputs to the marker; the outer bits take the outer column so that no two cross.
    const int columns[] = {690, 670, 670, 690};
    std::vector<TLink*> wq(4);
    for (size_t i = 0; i < 4; ++i) {
        wq[i] = d.Route(B::Out(ff[i], 0), columns[i], B::In(q, int(i)));
        d.Wire(B::Out(en[i]), {}, B::In(ff[i], 0));
    }

    // Bit 0 toggles: D0 = Q0n and not Clr, Q0n led back under the row.
    d.Wire(B::Out(ff[0], 1), {{600, 140}, {600, 180}, {380, 180}, {380, 140}}, B::In(en[0], 1));

    for (size_t i = 1; i < 4; ++i) {
        const int y = row[i];
        d.Wire(B::Out(xr[i]), {}, B::In(en[i], 0));
        // The half adder's lowest pin: the carry And's lower input, or the Xor's in the top row
        // which has no carry out.
        const TPin last = carry[i] ? B::In(carry[i], 1) : B::In(xr[i], 1);
        const int lastY = d.B.PinPoint(last).y();
        // Qi back over the row to the top pins of the half adder.
        const TPin top = carry[i] ? B::In(carry[i], 0) : B::In(xr[i], 0);
        TLink* back = d.Tap(top, {{280, d.B.PinPoint(top).y()}, {280, y - 10}, {610, y - 10}},
                            wq[i], {610, y + 30});
        if (carry[i]) d.Tap(B::In(xr[i], 0), {}, back, {280, y + 10});
        // The carry in, ci, over the row to the lower pins: c1 is Q0 itself, the others come from
        // the carry And of the row above.
        TLink* cin;
        if (i == 1) {
            cin = d.Tap(last, {{270, lastY}, {270, y - 30}, {630, y - 30}}, wq[0],
                        {630, row[0] + 30});
        } else {
            const QPoint from = d.B.PinPoint(B::Out(carry[i - 1]));
            cin = d.Wire(B::Out(carry[i - 1]),
                         {{350, from.y()}, {350, y - 30}, {270, y - 30}, {270, lastY}}, last);
        }
        if (carry[i]) d.Tap(B::In(xr[i], 1), {}, cin, {270, y + 30});
    }
    return d.Findings();
}
