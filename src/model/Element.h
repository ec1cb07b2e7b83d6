// What placed components and IO markers share: position, code, pins, selection, name.
#pragma once

#include "model/LinkNode.h"

#include <QString>

class TElement {
public:
    // The nodes on its pins are left alone: their links release them.
    virtual ~TElement() = default;
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    int32_t X() const { return FX; }
    int32_t Y() const { return FY; }
    void SetX(int32_t x) { FX = x; }
    void SetY(int32_t y) { FY = y; }
    void SetPosition(int32_t x, int32_t y) {
        FX = x;
        FY = y;
    }
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    int32_t LibID() const { return FLibID; }
    bool IsMarker() const { return FLibID < 0; }
    bool Selected() const { return FSelected; }

    // Component: its private tracing node, never part of a link. 1-bit marker: its pin node.
    PLinkNode MainNode() const { return FMainNode; }
    TLinkCollection& Input() { return FInput; }
    const TLinkCollection& Input() const { return FInput; }
    TLinkCollection& Output() { return FOutput; }
    const TLinkCollection& Output() const { return FOutput; }

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }

    // Selection flag only; the document keeps its tree selection in step (see TCircuitDoc).
    void SetSelected(bool s) { FSelected = s; }

    // The element's identity in the document's edit history; 0 until it has one.
    uint32_t HistId() const { return FHistId; }
    void SetHistId(uint32_t id) { FHistId = id; }

protected:
    TElement() = default;

    int32_t FX = 0;
    int32_t FY = 0;
    int32_t FLibID = 0;
    PLinkNode FMainNode = nullptr;
    TLinkCollection FInput;
    TLinkCollection FOutput;
    bool FSelected = false;
    QString FName;
    uint32_t FHistId = 0;

    friend class TCircuit;        // its pin slots are joined through the circuit
    friend class TCircuitBuilder; // test support
};
