// A placed input or output marker of 1, 8, 16 or 32 bits.
#pragma once

#include "model/Element.h"

class QPainter;

class TIOMarker : public TElement {
public:
    TIOMarker(int32_t libID, int32_t cellSize);

    int32_t Width() const override { return FW; }
    int32_t Height() const override { return FH; }
    void SetWidth(int32_t w) { FW = w; }
    void SetHeight(int32_t h) { FH = h; }
    bool IsInput() const { return IsInputMarkerCode(FLibID); }
    int Bits() const { return MarkerBits(FLibID); }

    // 1-bit markers carry Value, multi-bit markers IntVal (bit i on pin i).
    bool Value() const { return FValue; }
    void SetValue(bool v) { FValue = v; }
    uint32_t IntVal() const { return FIntVal; }
    void SetIntVal(uint32_t v) { FIntVal = v; }

    // A 1-bit marker's pin node lives in MainNode; it is a link's node, not the marker's.
    void SetMainNode(PLinkNode n) { FMainNode = n; }

    // Draws the marker at its position shifted by (-scrollX, -scrollY); `showLabel` adds its name,
    // on the background colour `fonColor` (RGB).
    void Paint(QPainter& painter, int scrollX, int scrollY, int cellSize, bool showLabel,
               uint32_t fonColor) const;

private:
    int32_t FW = 0;
    int32_t FH = 0;
    bool FValue = false;
    uint32_t FIntVal = 0;
};
