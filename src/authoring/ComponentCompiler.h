// The New Component dialog's compile button: the checks with their lines, the component record
// made from the document's linked code, the file written to the Temp folder and the offer to
// install it.
#pragma once

#include "authoring/DesignSurface.h"
#include "compiler/Code.h"
#include "library/LibComponent.h"

#include <QStringList>
#include <vector>

class TCircuitDoc;
class TDocHost;

// The checks, in order: class name, body picture, icon, every input pin, every output pin.
// Computes PosNo and OrderIndex of the pins that reach the body (also when a check fails).
// Returns one line per failed check; empty when every check passed.
QStringList CheckNewComponent(TDesignSurface& surface);

// The register-output table of the document's output pins, in pin order: the cell of the pin's
// source in both fields, or -1 in both for a pin without a source. `inputPins` is the number of
// input pins of the new component.
std::vector<TRegOutRec> RegisterOutputs(const TCircuitDoc& doc, int inputPins);
// One entry for an output whose source is `cell` (-1: no source). A cell of the component's own
// whose low 16 bits would read as an input pin index is named as a cell (Rb -1) instead, so that
// the output is never taken for a pass-through of that pin.
TRegOutRec RegisterOutputEntry(int32_t cell, int inputPins);

// The memory length of the new component: CalcMemoryLen, raised when the linked code reads or
// writes a cell beyond it, so that the component's code never leaves its own memory.
int32_t ComponentMemoryLen(const TCircuitDoc& doc);

// The component record: pictures, pin rows, ranks and names of the checked surface, the
// document's code (turned into library code by ReIndexIO first), its memory length and register
// outputs, the component name from the class name. The key is left empty.
TLibComponent MakeNewComponent(const TCircuitDoc& doc, const TDesignSurface& surface);

// The file of a class: `tempDir` (with a trailing "/") + the class name without leading and
// trailing blanks + ".ga".
QString NewComponentPath(const QString& tempDir, const QString& classNameText);

// Checks, re-marks the document's code and writes the file with a fresh key, and beside it the
// pin-names file (PinNamesPath), both in one step. False with the lines in `lines` when a check
// failed, or with the message (naming the file and the reason) in `error` when either file could
// not be written: the files an earlier compile of the class left are then as they were.
// `path` gets the component file's path.
bool WriteNewComponent(TCircuitDoc& doc, TDesignSurface& surface, const QString& tempDir,
                       QStringList* lines, QString* path, QString* error);

enum class TCompileOutcome {
    StayOpen, // a check failed or the file could not be written: the dialog stays open
    Install,  // written, and the user chose to install it: close with OK, then install
    Cancel,   // written, and the user declined: close with Cancel
};

// The compile button: the check lines go to the Warning dialog captioned "Error"; a write error
// to an error message box; after a successful write the user is asked whether to install.
TCompileOutcome CompileBtnClick(TCircuitDoc& doc, TDesignSurface& surface, TDocHost& host,
                                const QString& tempDir, QString* path);
