// What the run, check and table commands share: a document host without windows, opening the
// library and a circuit file, and reading input values from the command line.
#pragma once

#include "cli/Cli.h"
#include "document/CrcDoc.h"
#include "document/QuietHost.h"
#include "library/Lib.h"

#include <memory>

// The host of the command-line tool's documents: no views, inspector or dialogs. What the
// commands report comes back from the core as values, never through the host.
class TCliHost : public TQuietHost {
public:
    TLibrary Lib;

    TLibrary& Library() override { return Lib; }
    // The plain drawing: no highlighting, labels or values.
    bool HighlightingLink() const override { return false; }
    bool IOLabel() const override { return false; }
    bool CompLabel() const override { return false; }
};

// The library and one circuit read from a file, as the editor's Open command leaves them.
class TCliCircuit {
public:
    // Loads the library from `libFolder` and the circuit from `path`. Throws TCliError 65 with
    // the message the editor would show when either cannot be opened.
    TCliCircuit(const QString& libFolder, const QString& path);
    // Leaves the document to the end of the process (see the definition).
    ~TCliCircuit();
    TCliCircuit(const TCliCircuit&) = delete;
    TCliCircuit& operator=(const TCliCircuit&) = delete;

    TCliHost& Host() { return FHost; }
    TCircuitDoc& Doc() { return *FDoc; }
    // Builds the circuit; TCliError 65 when it needs more memory than a document may hold.
    void Build();

private:
    TCliHost FHost;
    std::unique_ptr<TCircuitDoc> FDoc;
};

// What a circuit file of this path needs in memory once read, in bytes (0 when it is missing).
int64_t HeapFor(const QString& circuitPath);

// Reads the value of an input marker of `bits` pins: 1-bit "0", "1", "True" or "False";
// multi-bit a decimal number, signed 32-bit or unsigned up to 4294967295, "0x" hexadecimal or
// "0b" binary digits of up to 32 bits (ParseMarkerValue for 32 bits). False for anything else.
bool ParseInputValue(const QString& text, int bits, uint32_t* value);

// Sets every input marker named in `assigns` to its value (all markers of that name). TCliError
// 64 for a name no input has or a value the marker cannot take.
void ApplyAssignments(TCircuitDoc& doc, const std::vector<TInputAssign>& assigns);
