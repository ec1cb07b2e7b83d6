/*
 * Sets up a temporary component library and builds adders at rising levels: from single gates,
 * from full adders used as components, and from 2-bit adders used as components. The builders
 * place named markers and wire them through TCircuitBuilder. RunAdder then finds the markers by
 * those names, sets the inputs, compiles the document and gathers the outputs into a number, so a
 * renamed marker breaks it. Gate and component ids are positions in one library's registry and
 * must come from the library the document uses.
 */
#include "AuthoringSupport.h"

#include "library/Lib.h"
#include "library/LibIndex.h"

#include <QDir>
#include <stdexcept>

// FValid is set only after the last write has succeeded; each failing step returns before that.
TAuthoringSandbox::TAuthoringSandbox() {
    if (!FDir.isValid()) return;
    QDir root(FDir.path());
    if (!root.mkpath(QStringLiteral("Lib/Gates")) || !root.mkpath(QStringLiteral("Temp"))) return;
    // Serves only as the source of the gate records, which are written out below as component
    // files.
    TLibrary scratch(1u);
    RegisterTestGates(scratch);
    TIndexTab tab;
    tab.Name = QStringLiteral("Gates");
    tab.Id = 1;
    for (const TLibComponent& rec : scratch.RegComponents()) {
        const QString file = LibPath() + QStringLiteral("Gates/T") + rec.ClassName + ".ga";
        if (!WriteComponentFile(file, rec, rec.CompKey)) return;
        TIndexComponent item;
        item.ClassName = QStringLiteral("T") + rec.ClassName;
        item.Show = 1;
        // The same key went into the component file above, so that index and file agree.
        item.Key = rec.CompKey;
        tab.Components.push_back(item);
    }
    QFile index(LibPath() + QStringLiteral("Lib.xml"));
    const QByteArray bytes = LibIndexBytes({tab});
    if (!index.open(QIODevice::WriteOnly) || index.write(bytes) != bytes.size()) return;
    FValid = true;
}

// Searches from the end, so of several components with one name the last registered wins. The
// decrement inside the condition keeps the unsigned index in range: size 3 visits 2, 1, 0, and an
// empty registry visits nothing. Returns -1 if the name is absent.
int32_t FindClass(const TLibrary& lib, const QString& className) {
    const TLibComponentCollection& reg = lib.RegComponents();
    for (size_t i = reg.size(); i-- > 0;)
        if (reg[i].ClassName == className) return int32_t(i);
    return -1;
}

TGateIds GateIdsOf(const TLibrary& lib) {
    TGateIds g;
    g.And = FindClass(lib, QStringLiteral("And"));
    g.Or = FindClass(lib, QStringLiteral("Or"));
    g.Not = FindClass(lib, QStringLiteral("Not"));
    g.Xor = FindClass(lib, QStringLiteral("Xor"));
    return g;
}

namespace {

using B = TCircuitBuilder;

// One source driving one or two sinks: the first by a wire from the source, the second by a wire
// that joins the first in the middle of its first segment.
void Net(TCircuitBuilder& b, TPin source, TPin first, const TPin* second = nullptr) {
    TLink* main = b.Connect(source, first);
    if (second) b.ConnectToLink(*second, main, 0);
}

} // namespace

// Takes the pins that drive A, B and Cin and returns the sum and carry pins unconnected, for the
// caller to wire on. With all three inputs 1, x1 gives 0 and a1 gives 1, then x2 gives 1 and a2
// gives 0, so sum and carry are both 1, which is 3.
TAdderBit AddFullAdderGates(TCircuitBuilder& b, const TGateIds& g, TPin a, TPin bIn, TPin cin,
                            int ox, int oy) {
    TBaseComponent* x1 = b.AddComponent(g.Xor, ox + 100, oy + 90);
    TBaseComponent* a1 = b.AddComponent(g.And, ox + 100, oy + 200);
    TBaseComponent* x2 = b.AddComponent(g.Xor, ox + 250, oy + 100);
    TBaseComponent* a2 = b.AddComponent(g.And, ox + 250, oy + 300);
    TBaseComponent* o1 = b.AddComponent(g.Or, ox + 400, oy + 200);
    // Named variables, because Net takes its second sink by pointer.
    const TPin aSecond = B::In(a1, 0), bSecond = B::In(x1, 1), xSecond = B::In(a2, 0),
               cSecond = B::In(x2, 1);
    Net(b, a, B::In(x1, 0), &aSecond);          // A: x1, a1
    Net(b, bIn, B::In(a1, 1), &bSecond);        // B: a1, x1
    Net(b, B::Out(x1), B::In(x2, 0), &xSecond); // A xor B: x2, a2
    Net(b, cin, B::In(a2, 1), &cSecond);        // Cin: a2, x2
    Net(b, B::Out(a1), B::In(o1, 0));           // A and B
    Net(b, B::Out(a2), B::In(o1, 1));           // (A xor B) and Cin
    return {B::Out(x2), B::Out(o1)};
}

void BuildFullAdder(TCircuitDoc& doc, const TGateIds& g) {
    TCircuitBuilder b(doc);
    TIOMarker* a = b.AddInput(ecInput1, 20, 100, QStringLiteral("A"));
    TIOMarker* bi = b.AddInput(ecInput1, 20, 220, QStringLiteral("B"));
    TIOMarker* cin = b.AddInput(ecInput1, 20, 400, QStringLiteral("Cin"));
    TIOMarker* s = b.AddOutput(ecOutput1, 510, 120, QStringLiteral("S"));
    TIOMarker* cout = b.AddOutput(ecOutput1, 510, 220, QStringLiteral("Cout"));
    const TAdderBit bit = AddFullAdderGates(b, g, B::Out(a), B::Out(bi), B::Out(cin), 0, 0);
    b.Connect(bit.Sum, B::In(s));
    b.Connect(bit.Carry, B::In(cout));
}

void BuildFlatAdder2(TCircuitDoc& doc, const TGateIds& g) {
    TCircuitBuilder b(doc);
    TIOMarker* a0 = b.AddInput(ecInput1, 20, 100, QStringLiteral("A0"));
    TIOMarker* a1 = b.AddInput(ecInput1, 20, 700, QStringLiteral("A1"));
    TIOMarker* b0 = b.AddInput(ecInput1, 20, 220, QStringLiteral("B0"));
    TIOMarker* b1 = b.AddInput(ecInput1, 20, 820, QStringLiteral("B1"));
    TIOMarker* cin = b.AddInput(ecInput1, 20, 400, QStringLiteral("Cin"));
    TIOMarker* s0 = b.AddOutput(ecOutput1, 1510, 120, QStringLiteral("S0"));
    TIOMarker* s1 = b.AddOutput(ecOutput1, 1510, 720, QStringLiteral("S1"));
    TIOMarker* cout = b.AddOutput(ecOutput1, 1510, 820, QStringLiteral("Cout"));
    const TAdderBit low = AddFullAdderGates(b, g, B::Out(a0), B::Out(b0), B::Out(cin), 0, 0);
    // The low bit's carry drives the high bit's Cin directly, without a marker. The offset of 600
    // both ways keeps the two groups of gates apart.
    const TAdderBit high = AddFullAdderGates(b, g, B::Out(a1), B::Out(b1), low.Carry, 600, 600);
    b.Connect(low.Sum, B::In(s0));
    b.Connect(high.Sum, B::In(s1));
    b.Connect(high.Carry, B::In(cout));
}

void BuildAdder2(TCircuitDoc& doc, int32_t fullAdder) {
    TCircuitBuilder b(doc);
    // Full adder pins: inputs A, B, Cin on rows 1 to 3, outputs S, Cout on rows 1 and 2.
    TBaseComponent* fa0 = b.AddComponent(fullAdder, 100, 100);
    TBaseComponent* fa1 = b.AddComponent(fullAdder, 300, 0);
    TIOMarker* a0 = b.AddInput(ecInput1, 20, 110, QStringLiteral("A0"));
    TIOMarker* a1 = b.AddInput(ecInput1, 220, 10, QStringLiteral("A1"));
    TIOMarker* b0 = b.AddInput(ecInput1, 20, 120, QStringLiteral("B0"));
    TIOMarker* b1 = b.AddInput(ecInput1, 220, 20, QStringLiteral("B1"));
    TIOMarker* cin = b.AddInput(ecInput1, 20, 130, QStringLiteral("Cin"));
    TIOMarker* s0 = b.AddOutput(ecOutput1, 510, 110, QStringLiteral("S0"));
    TIOMarker* s1 = b.AddOutput(ecOutput1, 510, 10, QStringLiteral("S1"));
    TIOMarker* cout = b.AddOutput(ecOutput1, 510, 20, QStringLiteral("Cout"));
    b.Connect(B::Out(a0), B::In(fa0, 0));
    b.Connect(B::Out(b0), B::In(fa0, 1));
    b.Connect(B::Out(cin), B::In(fa0, 2));
    b.Connect(B::Out(a1), B::In(fa1, 0));
    b.Connect(B::Out(b1), B::In(fa1, 1));
    // Pin indices count from 0 while rows count from 1: output 1 is Cout and input 2 is Cin.
    b.Connect(B::Out(fa0, 1), B::In(fa1, 2));
    b.Connect(B::Out(fa0, 0), B::In(s0));
    b.Connect(B::Out(fa1, 0), B::In(s1));
    b.Connect(B::Out(fa1, 1), B::In(cout));
}

void BuildAdder4(TCircuitDoc& doc, int32_t adder2) {
    TCircuitBuilder b(doc);
    // 2-bit adder pins: inputs A0, A1, B0, B1, Cin on rows 1 to 5; outputs S0, S1, Cout on rows
    // 1 to 3.
    TBaseComponent* u0 = b.AddComponent(adder2, 200, 300);
    TBaseComponent* u1 = b.AddComponent(adder2, 400, 100);
    const char* lowIns[] = {"A0", "A1", "B0", "B1", "Cin"};
    const char* highIns[] = {"A2", "A3", "B2", "B3"};
    std::vector<TIOMarker*> low, high;
    for (int i = 0; i < 5; ++i)
        low.push_back(b.AddInput(ecInput1, 120, 310 + 10 * i, QString::fromLatin1(lowIns[i])));
    for (int i = 0; i < 4; ++i)
        high.push_back(b.AddInput(ecInput1, 320, 110 + 10 * i, QString::fromLatin1(highIns[i])));
    const char* outs[] = {"S0", "S1", "S2", "S3", "Cout"};
    // Outputs level with their pins: S0 and S1 beside u0 at y 300, the other three beside u1 at y
    // 100.
    const int outRows[] = {310, 320, 110, 120, 130};
    std::vector<TIOMarker*> o;
    for (int i = 0; i < 5; ++i)
        o.push_back(b.AddOutput(ecOutput1, 610, outRows[i], QString::fromLatin1(outs[i])));
    for (int i = 0; i < 5; ++i)
        b.Connect(B::Out(low[size_t(i)]), B::In(u0, i));
    for (int i = 0; i < 4; ++i)
        b.Connect(B::Out(high[size_t(i)]), B::In(u1, i));
    // Carry from the low half to the high half. It fills u1's fifth input, which is why highIns
    // has only four names.
    b.Connect(B::Out(u0, 2), B::In(u1, 4));
    b.Connect(B::Out(u0, 0), B::In(o[0]));
    b.Connect(B::Out(u0, 1), B::In(o[1]));
    b.Connect(B::Out(u1, 0), B::In(o[2]));
    b.Connect(B::Out(u1, 1), B::In(o[3]));
    b.Connect(B::Out(u1, 2), B::In(o[4]));
}

// Returns the sum with the carry as the bit above it. For 2 bits, 3 + 2 with carry in sets S0 = 0,
// S1 = 1 and Cout = 1, giving 2 + 4 = 6. Bits of a and b beyond the width are ignored.
uint32_t RunAdder(TCircuitDoc& doc, int bits, uint32_t a, uint32_t b, bool cin) {
    // A 1-bit adder uses the bare names A, B and S, as BuildFullAdder does; wider ones append the
    // bit number.
    auto name = [bits](const char* base, int i) {
        return bits == 1 ? QString::fromLatin1(base)
                         : QString::fromLatin1(base) + QString::number(i);
    };
    for (const auto& m : doc.InputList()) {
        bool found = m->Name() == QLatin1String("Cin");
        if (found) m->SetValue(cin);
        for (int i = 0; i < bits && !found; ++i) {
            if (m->Name() == name("A", i)) m->SetValue((a >> i) & 1u), found = true;
            if (m->Name() == name("B", i)) m->SetValue((b >> i) & 1u), found = true;
        }
        // A marker outside the naming scheme stops the run, so a wrong circuit does not yield a
        // plausible sum.
        if (!found) throw std::logic_error("unexpected input marker");
    }
    // Must follow the inputs and precede the reading of OutputValue below.
    doc.Compile();
    uint32_t sum = 0;
    for (const auto& m : doc.OutputList()) {
        int bit = -1;
        if (m->Name() == QLatin1String("Cout")) bit = bits;
        for (int i = 0; i < bits; ++i)
            if (m->Name() == name("S", i)) bit = i;
        if (bit < 0) throw std::logic_error("unexpected output marker");
        if (doc.OutputValue(*m)) sum |= 1u << bit;
    }
    return sum;
}
