// What editing one document keeps between events: the tool in use, the selection, the pointer, a
// drag, the rubber band and the wire being drawn. The circuit itself is not part of it.
#pragma once

#include "model/BaseCmp.h"
#include "model/IO.h"
#include "model/LinkNode.h"

#include <QPoint>
#include <vector>

// The pin under the pointer.
struct TSelectedConnector {
    int32_t CompIndex = -1;
    TConnectorType SelConnector = ctNone;
    int32_t SelIndex = 0;
    QPoint ConnPoint;
};

struct TEditSession {
    // what a press on the drawing surface does: place a marker (its code) or a library component
    // (its registry index), draw a link (ecLink) or select (ecSelect)
    int32_t Tool = ecSelect;

    // selection
    std::vector<TBaseComponent*> SelectedCompList;
    std::vector<TIOMarker*> SelectedInputList;
    std::vector<TIOMarker*> SelectedOutputList;
    std::vector<TLink*> SelectedLinkList;

    // pointer: the grid point it snaps to, once a move has set it
    int32_t MovX = 0, MovY = 0;
    bool PointerTracked = false;

    // dragging the selection
    int32_t OldX = 0, OldY = 0;
    bool Move = false;
    std::vector<QPoint> MoveQueue;
    bool MovSelect = false;

    // the rubber band of a rectangle selection
    QPoint RectFrom, RectTo;

    // the pin under the pointer
    TSelectedConnector SelectedConnector;

    // the link tool: the link being drawn, its mode and direction
    TLink* CurLink = nullptr;
    TLinkMode LinkMode = lmCreate;
    uint8_t LinkDirect = 0;

    // the handlers' nested edit scopes: the edit is committed when the outermost one closes
    int ScopeDepth = 0;

    // Changes of the circuit the document has recorded (an edit step, an undo or redo, a file
    // read, clearing): values taken before the last of them may no longer hold.
    uint64_t Edits = 0;
};
