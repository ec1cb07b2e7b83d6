// Painting a circuit, as a function of what it shows: the circuit, the values on its wires (a
// program and a memory of it, or none), what editing lays over it and the paint options. It reads
// these and writes nothing, so any thread may paint what no other thread writes meanwhile.
#pragma once

#include "compiler/Code.h"
#include "editing/EditSession.h"
#include "model/SpatialIndex.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

class QPainter;
class TCircuit;
class TLibrary;
class TShownOutputs;
class TProgram;

// Background colour of the drawing and of labels (RGB), white.
constexpr uint32_t PaintBackground = 0xFFFFFF;

struct TPaintOptions {
    bool Highlighting = false; // wires in the colours of their values
    bool IOLabel = true;       // marker names
    bool CompLabel = true;     // component names
    bool MarkerValues = false; // multi-bit values beside the markers
};

// What editing shows over the circuit.
struct TEditOverlay {
    const std::vector<TLink*>* SelectedLinks = nullptr; // drawn black, or in the strong colours
    TSelectedConnector Connector;                       // the pin under the pointer
    const TLinkNode* WireEnd = nullptr; // the last node of the wire being drawn, to the pointer
    QPoint Pointer;
    bool RubberBand = false; // the rectangle of an area selection, RectFrom to RectTo
    QPoint RectFrom, RectTo;
};

// Where painting finds the objects near an area (the document's spatial index): `Near` gives the
// list positions of the objects of a kind whose boxes may meet a box, `LongestName` the longest
// name among them. Without one every object is looked at.
struct TPaintLookup {
    std::function<void(TIndexKind, const TBox&, size_t count, std::vector<uint32_t>& ids)> Near;
    std::function<int(TIndexKind)> LongestName;
};

struct TPaintScene {
    const TCircuit* Circuit = nullptr;
    const TLibrary* Library = nullptr;
    // The values the wires show: the colours of a run of `Program` that left `Memory` (no
    // program: the default colour).
    const TProgram* Program = nullptr;
    const TMemory* Memory = nullptr;
    // The values the output markers show, by list position (none: every output shows 0).
    const TShownOutputs* Outputs = nullptr;
    TPaintOptions Options;
    TEditOverlay Overlay;
    const TPaintLookup* Lookup = nullptr;
};

// Draws what overlaps the content rectangle `area` (its top-left corner on the painter's origin):
// background, wires, markers, components, the pin under the pointer, the wire being drawn and the
// selection rectangle, in that order. The painter's scale sets the level of detail: below half
// size no text, below 0.3 plain boxes and lines.
void PaintCircuit(QPainter& painter, const QRect& area, const TPaintScene& scene);

// The content rectangle covered by the wires, markers, components and their labels (only the
// selected ones: selected elements and the overlay's selected links); empty when there are none.
QRect CircuitArea(const TPaintScene& scene, bool selectedOnly);
