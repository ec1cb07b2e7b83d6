// Connection points: the grid point where a wire attaches to each pin of an element.
#pragma once

#include "model/LinkNode.h"

#include <QPoint>

class TElement;
class TLibrary;

// Pin `index` of `el`. For a library component `output` picks its output pins (else its inputs);
// for a marker the pin side is fixed by its kind and `output` is ignored (`index` is the bit).
QPoint ConnectionPoint(const TElement& el, bool output, int index, const TLibrary& lib,
                       int cellSize);

// The kind of pin node that sits on such a pin.
TConnectorType PinKind(const TElement& el, bool output);
