// A placed input or output marker of 1, 8, 16 or 32 bits.
#pragma once

#include "model/Element.h"

class QPainter;
class QRect;

class TIOMarker : public TElement {
public:
    TIOMarker(int32_t libID, int32_t cellSize);

    int32_t Width() const override { return FW; }
    int32_t Height() const override { return FH; }
    void SetWidth(int32_t w) { FW = w; }
    void SetHeight(int32_t h) { FH = h; }
    bool IsInput() const { return IsInputMarkerCode(FLibID); }
    int Bits() const { return MarkerBits(FLibID); }

    // 1-bit markers carry Value, multi-bit markers IntVal (bit i on pin i): the value a user set
    // on an input marker. An output marker keeps 0 here; what a run stored for it is the
    // document's (TCircuitDoc::ShownOutputs), not the circuit's.
    bool Value() const { return FValue; }
    void SetValue(bool v) { FValue = v; }
    uint32_t IntVal() const { return FIntVal; }
    void SetIntVal(uint32_t v) { FIntVal = v; }
    // The value as one number: a 1-bit marker's Value as 0 or 1, a multi-bit marker's IntVal.
    uint32_t Word() const { return Bits() == 1 ? uint32_t(FValue) : FIntVal; }
    void SetWord(uint32_t v) {
        if (Bits() == 1)
            FValue = v != 0;
        else
            FIntVal = v;
    }

    // A 1-bit marker's pin node lives in MainNode; it is a link's node, not the marker's.
    void SetMainNode(PLinkNode n) { FMainNode = n; }

    // How a marker is drawn beyond its body and stubs.
    struct TPaintOptions {
        bool Label = false;     // its name
        bool Value = false;     // a multi-bit marker's value in decimal beside its body
        bool PinColors = false; // a multi-bit marker's pin stubs red or blue by their bit
        bool Text = true;       // any text at all (off when the drawing is too small to read)
    };
    // Draws the marker at its position shifted by (-scrollX, -scrollY), with text on the
    // background colour `fonColor` (RGB), showing the value `word` (as Word has it).
    void Paint(QPainter& painter, int scrollX, int scrollY, int cellSize,
               const TPaintOptions& options, uint32_t fonColor, uint32_t word) const;
    // Where Paint puts the value of a multi-bit marker (content coordinates), for the text
    // `text`: left of an input's body, right of an output's.
    QRect ValueRect(const QString& text, int cellSize) const;

private:
    int32_t FW = 0;
    int32_t FH = 0;
    bool FValue = false;
    uint32_t FIntVal = 0;
};
