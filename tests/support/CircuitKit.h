// A document on a recording host with the four test gates registered, a builder for it, and
// helpers for placing and wiring elements and registering hand-made components; also a library
// folder on disk holding the same gates, for the command-line tool.
#pragma once

#include "CircuitBuilder.h"
#include "FakeHost.h"
#include "document/CrcDoc.h"

#include <QPoint>
#include <memory>

class TCircuitKit {
public:
    TFakeHost Host;
    TGateIds Gates = RegisterTestGates(Host.Lib);
    std::unique_ptr<TCircuitDoc> Doc = std::make_unique<TCircuitDoc>(Host);
    TCircuitBuilder B{*Doc};

    static TPin In(TElement* e, int i = 0) { return TCircuitBuilder::In(e, i); }
    static TPin Out(TElement* e, int i = 0) { return TCircuitBuilder::Out(e, i); }

    // Registers a component with `inputs` input pins and `outputs` output pins (rows 1, 3, 5 ...
    // on both sides), the given code, memory length and register outputs. Returns its LibID.
    int32_t AddClass(const QString& name, int inputs, int outputs, int32_t memLen, TCodeList code,
                     std::vector<TRegOutRec> regs);

    // A 1-bit input at row `row` of the left edge, a 1-bit output at row `row` of the right edge.
    TIOMarker* Input(const QString& name, int row = 0) {
        return B.AddInput(ecInput1, 100, 100 + 60 * row, name);
    }
    TIOMarker* Output(const QString& name, int row = 0) {
        return B.AddOutput(ecOutput1, 4000, 100 + 60 * row, name);
    }
    // A component in column `col`, row `row` of a grid with room for wires between the cells.
    TBaseComponent* Gate(int32_t libID, int col, int row = 0, const QString& name = {}) {
        return B.AddComponent(libID, 300 + 200 * col, 100 + 60 * row, name);
    }
    // What the document's last build learnt of node `n`: the source pin node of its net (nil when
    // no source reaches it), its own cell (-1 for none), and the colour the wires through it show.
    const TLinkNode* Tail(const TLinkNode* n) const;
    int32_t Addr(const TLinkNode* n) const {
        return Doc->Program() ? Doc->Program()->CellOf(*n) : -1;
    }
    TNodeColor Color(const TLinkNode* n) const { return Doc->NodeColor(*n); }
    // Every node of `doc` by its number (TCircuit::NumberNodes).
    static std::vector<const TLinkNode*> NodesByNumber(const TCircuitDoc& doc);

    // A wire from pin `p` that ends in the open, two cells to the right of the pin.
    TLink* Dangle(TPin p, const QString& name = {}) {
        const QPoint at = B.PinPoint(p);
        return B.Stub(p, {QPoint(at.x() + 20, at.y())}, name);
    }
};

// Writes a library into `libDir` (with a trailing "/"): the index Lib.xml with one tab "Gates"
// and the files of the four gates RegisterTestGates registers, under the same keys, so that a
// circuit built on TCircuitKit and saved opens with this library. False when a file cannot be
// written.
bool WriteGateLibrary(const QString& libDir);
