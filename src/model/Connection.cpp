/*
 * Works out where a wire attaches to an element's pin and which node kind sits there. Library
 * components take their pin rows from the library record, while markers use offsets fixed by width
 * and direction.
 */
#include "model/Connection.h"

#include "library/Lib.h"
#include "model/BaseCmp.h"
#include "model/IO.h"

QPoint ConnectionPoint(const TElement& el, bool output, int index, const TLibrary& lib, int c) {
    const int x = el.X(), y = el.Y();
    if (!el.IsMarker()) {
        const TLibComponent& rec = lib.RegComponents().at(size_t(el.LibID()));
        // The width is cut to whole cells before one is added: width 31 with c = 10 gives x + 40.
        if (output)
            return {x + el.Width() - (el.Width() % c) + c,
                    y + rec.OutputPosArray.at(size_t(index)) * c};
        return {x - c, y + rec.InputPosArray.at(size_t(index)) * c};
    }
    const int bits = MarkerBits(el.LibID());
    const bool in = IsInputMarkerCode(el.LibID());
    if (bits == 1) return in ? QPoint(x + c + c / 2, y + c / 2) : QPoint(x - c / 2, y + c / 2);
    return in ? QPoint(x + 4 * c, y + (index + 1) * c) : QPoint(x - c, y + (index + 1) * c);
}

TConnectorType PinKind(const TElement& el, bool output) {
    if (!el.IsMarker()) return output ? ctOutput : ctInput;
    return IsInputMarkerCode(el.LibID()) ? ctSingInput : ctSingOutput;
}
