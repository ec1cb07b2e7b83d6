// Builds circuits straight into a document's lists, the way the editor leaves them, for tests and
// benchmarks that need a circuit without driving the mouse.
#pragma once

#include "document/CrcDoc.h"

#include <QPoint>
#include <vector>

class TLibrary;

// One pin of an element. For a library component Output picks the side; for a marker the side is
// its own and Index is the bit.
struct TPin {
    TElement* El = nullptr;
    bool Output = false;
    int Index = 0;
};

// LibIDs of the four base gates registered by RegisterTestGates.
struct TGateIds {
    int32_t And = -1, Or = -1, Not = -1, Xor = -1;
};

// Registers And, Or, Not and Xor records (pin rows, code and 31 x 41 bodies as the shipped gates)
// in `lib` with fixed keys, without touching the disk.
TGateIds RegisterTestGates(TLibrary& lib);

class TCircuitBuilder {
public:
    explicit TCircuitBuilder(TCircuitDoc& doc) : FDoc(doc) {}
    // The document's circuit, for edits through its own calls.
    TCircuit& Circuit() const { return FDoc.FCircuit; }
    // The output marker shows `word`, as if a run had stored it.
    void ShowOutput(const TIOMarker& marker, uint32_t word);

    // (x, y) is the grid point clicked: a 1-bit marker is centred on it, anything else has its
    // top-left corner there. An empty name gets "Input"/"Output"/class name + a number.
    TIOMarker* AddInput(int32_t code, int x, int y, const QString& name = {});
    TIOMarker* AddOutput(int32_t code, int x, int y, const QString& name = {});
    TBaseComponent* AddComponent(int32_t libID, int x, int y, const QString& name = {});

    static TPin In(TElement* e, int i = 0) { return {e, false, i}; }
    static TPin Out(TElement* e, int i = 0) { return {e, true, i}; }

    // A wire from pin a to pin b: straight when they line up, else with one bend at (b.x, a.y).
    TLink* Connect(TPin a, TPin b, const QString& name = {});
    // A wire from pin a ending in a junction inside segment `segment` of `parent` (between its
    // nodes segment and segment + 1), at the grid point nearest the segment's middle.
    TLink* ConnectToLink(TPin a, TLink* parent, int segment, const QString& name = {});
    // A wire from pin a through the given points, its last node free.
    TLink* Stub(TPin a, const std::vector<QPoint>& points, const QString& name = {});
    // A wire on no pin at all.
    TLink* FreeLink(const std::vector<QPoint>& points, const QString& name = {});
    // One wire whose nodes are the given pins in order: each pin must line up with the one
    // before (a chain of link nodes through every pin).
    TLink* Through(const std::vector<TPin>& pins, const QString& name = {});

    QPoint PinPoint(TPin p) const;
    PLinkNode& PinSlot(TPin p) const;

    // Joins two nodes that line up horizontally or vertically through their direction slots.
    static void Join(PLinkNode a, PLinkNode b);
    // Ends `link` in a junction at j inside segment `segment` of `parent`: the junction node is
    // inserted into the parent between the segment's nodes and joined to the link's last node.
    static void EndInJunction(TLink* link, TLink* parent, size_t segment, QPoint j);

    // Adds a free node at p to the end of `link`, joined to the link's last node.
    PLinkNode AppendNode(TLink* link, QPoint p);

private:
    TLink* NewLink(const QString& name);
    PLinkNode AppendPinNode(TLink* link, TPin p);
    QString NextName(const QString& prefix) const;

    TCircuitDoc& FDoc;
};
