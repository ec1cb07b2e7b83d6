/*
 * Fills a document with a fixed circuit and returns pointers to the parts that tests look at
 * later. The gates are settled first, because placing a component needs its index in the library;
 * then come markers and components, and the wires last, since they refer to pins of placed
 * elements.
 */
#include "SampleCircuit.h"

#include "library/Lib.h"

TSampleCircuit BuildSampleCircuit(TCircuitDoc& doc) {
    TSampleCircuit s;
    TLibrary& lib = doc.Lib();
    s.Gates.And = lib.FindKey(QString(64, QChar('A')));
    // Only the And key is probed: a negative index means the gates are not registered yet. If it
    // is found, the other three are taken to be there too, so a second document on the same
    // library reuses them.
    if (s.Gates.And < 0) {
        s.Gates = RegisterTestGates(lib);
    } else {
        s.Gates.Or = lib.FindKey(QString(64, QChar('O')));
        s.Gates.Not = lib.FindKey(QString(64, QChar('N')));
        s.Gates.Xor = lib.FindKey(QString(64, QChar('X')));
    }
    TCircuitBuilder b(doc);
    using B = TCircuitBuilder;
    s.In1 = b.AddInput(ecInput1, 100, 100, QStringLiteral("Ünïcode 𝄞"));
    s.In8 = b.AddInput(ecInput8, 100, 200);
    s.In16 = b.AddInput(ecInput16, 100, 400);
    s.In32 = b.AddInput(ecInput32, 100, 700);
    s.Out1 = b.AddOutput(ecOutput1, 600, 100);
    s.Out8 = b.AddOutput(ecOutput8, 600, 200);
    s.Out16 = b.AddOutput(ecOutput16, 600, 400);
    s.Out32 = b.AddOutput(ecOutput32, 600, 700);
    s.And = b.AddComponent(s.Gates.And, 300, 90);
    s.Not = b.AddComponent(s.Gates.Not, 300, 300);
    s.Xor = b.AddComponent(s.Gates.Xor, 300, 500);
    s.Or = b.AddComponent(s.Gates.Or, 300, 1100);

    b.Connect(B::Out(s.In1), B::In(s.And, 0));
    b.Connect(B::Out(s.In8, 0), B::In(s.And, 1));
    b.Connect(B::Out(s.And), B::In(s.Out1));
    b.Connect(B::Out(s.In8, 1), B::In(s.Not));
    s.NotToOut8 = b.Connect(B::Out(s.Not), B::In(s.Out8, 0));
    // Must follow the Not wire, which it takes as the link to end on.
    s.ToJunction = b.ConnectToLink(B::In(s.Xor, 0), s.NotToOut8, 0);
    b.Stub(B::Out(s.In32, 5), {QPoint(200, 760)});
    s.Loop = b.Connect(B::Out(s.Or), B::In(s.Or, 1));
    s.Free = b.FreeLink({QPoint(800, 100), QPoint(800, 200), QPoint(900, 200)});
    s.Empty = b.FreeLink({});
    return s;
}
