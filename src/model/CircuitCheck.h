// One checker of a circuit's consistency rules. Checking builds (debug, sanitizers) run it after
// every edit, undo, redo, paste and load of a document (with the selection's rules,
// CheckInvariants); tests and programs that draw circuits run it too.
#pragma once

#include <QStringList>

class TCircuit;
class TLibrary;

// Returns one readable line per violation (empty when the circuit is consistent):
// - neighbour slots are symmetric, up/down neighbours share X and left/right neighbours share Y,
//   and no neighbour lies on the wrong side of its slot;
// - consecutive entries of a link's list are neighbours;
// - every node is owned by exactly one list, its OwnerLink's; a junction also
//   stands once in its ParentLink's list, between the two nodes of the segment it splits;
// - every pin node lies on its pin's connection point (as `lib` places the pins) and is held by
//   exactly its pin slot, and every pin slot holds a pin node of its own kind and owner;
// - there is one name per link.
QStringList CheckCircuit(const TCircuit& circuit, const TLibrary& lib);
