// One checker of the circuit's consistency rules. Checking builds (debug, sanitizers) run it after
// every edit, undo, redo, paste and load (TCircuitDoc::AssertConsistent); tests run it too.
#pragma once

#include <QStringList>

class TCircuitDoc;

// Returns one readable line per violation (empty when the circuit is consistent):
// - neighbour slots are symmetric, up/down neighbours share X and left/right neighbours share Y,
//   and no neighbour lies on the wrong side of its slot;
// - consecutive entries of a link's list are neighbours;
// - every node is owned by exactly one list, its OwnerLink's; a junction also
//   stands once in its ParentLink's list, between the two nodes of the segment it splits;
// - every pin node lies on its pin's connection point and is held by exactly its pin slot, and
//   every pin slot holds a pin node of its own kind and owner;
// - there is one name per link, the selected marks agree with the selected lists, and a
//   selected element's pin links are selected.
QStringList CheckInvariants(const TCircuitDoc& doc);
