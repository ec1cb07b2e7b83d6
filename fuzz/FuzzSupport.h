// What the reader harnesses share: a document host without windows, the shipped library, a
// check that stops the run with a message, and the steps every circuit goes through once read.
#pragma once

#include "document/CrcDoc.h"
#include "document/QuietHost.h"
#include "library/Lib.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Stops the process (a finding for the fuzzer, a failure for the replay) when `ok` is false.
void FuzzCheck(bool ok, const char* what);
// Counts the inputs a harness read successfully (the replay reports how many).
void FuzzNoteRead();
long FuzzReadCount();

// A host with a library of its own that shows nothing and answers every message box with OK.
class TFuzzHost : public TQuietHost {
public:
    TLibrary Lib{1u};

    TLibrary& Library() override { return Lib; }
};

// The folder of the library the harnesses load (with a trailing "/"): $WB_FUZZ_LIB when set,
// else the library shipped in the source tree.
QString FuzzLibraryDir();
// A host over that library, living as long as the process; the process stops when the library
// does not load.
TFuzzHost* NewLibraryHost();
// A folder for a harness's files, removed when the process ends; the process stops when none can
// be made.
const QTemporaryDir& FuzzTempFolder();

// After a successful load: build, check, run once and until stable (a few runs), then save,
// read the saved bytes into a second document and save that: the two saves must be equal.
void ExerciseCircuit(TCircuitDoc& doc, TDocHost& host);

// The bytes of a circuit file holding one component of class `key` with every pin unconnected
// and nothing else.
QByteArray OneComponentCircuit(const QString& key, int inputs, int outputs);
