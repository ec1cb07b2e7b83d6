// The document's consistency check. Checking builds (debug, sanitizers) run it after every edit,
// undo, redo, paste and load (TCircuitDoc::AssertConsistent); tests run it too.
#pragma once

#include <QStringList>

class TCircuitDoc;

// Returns one readable line per violation (empty when the document is consistent): the circuit's
// rules (CheckCircuit), and the selection's: the selected marks agree with the selected lists, a
// selected element's pin links are selected, and every selected link is in the circuit.
QStringList CheckInvariants(const TCircuitDoc& doc);
