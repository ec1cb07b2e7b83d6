// The --vcd OUT.vcd option of the commands that run: the waveform file, written in one step when
// the command has run.
#pragma once

#include "cli/Cli.h"
#include "document/CrcDoc.h"
#include "files/WriteFile.h"
#include "verify/Waveform.h"

#include <memory>

class TCliVcdFile {
public:
    // An empty path: no waveform.
    explicit TCliVcdFile(const QString& path) : FPath(path) {}
    // The waveform of the built `doc` read from `circuitPath` (nullptr without a path).
    // TCliError 65 when the file cannot be created.
    std::unique_ptr<TWaveform> Open(const TCircuitDoc& doc, const QString& circuitPath);
    // Writes the rest and puts the file in place. TCliError 65 when that fails.
    void Commit(TWaveform* wave);

private:
    QString FPath;
    std::unique_ptr<TOneStepFile> FFile;
};
