/*
 * Open builds the waveform directly on the output file's device, so this object has to outlive
 * what it returns. Commit then finishes both; without a path Open returns null and Commit does
 * nothing.
 */
#include "cli/CliVcd.h"

#include <QFileInfo>

std::unique_ptr<TWaveform> TCliVcdFile::Open(const TCircuitDoc& doc, const QString& circuitPath) {
    if (FPath.isEmpty()) return nullptr;
    FFile = std::make_unique<TOneStepFile>(FPath);
    if (!FFile->Open())
        throw TCliError{exNoInput,
                        QStringLiteral("cannot write %1: %2").arg(FPath, FFile->Error())};
    return std::make_unique<TWaveform>(FFile->Device(), doc.Circuit(), doc.Simulation(),
                                       QFileInfo(circuitPath).completeBaseName());
}

void TCliVcdFile::Commit(TWaveform* wave) {
    if (!wave || !FFile) return;
    // A failed flush skips the file's own commit.
    if (!wave->Flush() || !FFile->Commit())
        throw TCliError{exNoInput,
                        QStringLiteral("cannot write %1: %2").arg(FPath, FFile->Error())};
}
