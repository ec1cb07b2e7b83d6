#include "model/IO.h"

TIOMarker::TIOMarker(int32_t libID, int32_t cellSize) {
    FLibID = libID;
    const int bits = MarkerBits(libID);
    if (libID > ecInput8) { // -3, -4 (and any code that is not a multi-bit marker)
        FW = FH = cellSize;
        return;
    }
    FW = 3 * cellSize + 1;
    FH = (bits + 1) * cellSize + 1;
    if (IsInputMarkerCode(libID))
        FInput.assign(bits, nullptr);
    else
        FOutput.assign(bits, nullptr);
}
