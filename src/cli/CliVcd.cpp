#include "cli/CliVcd.h"

#include <QFileInfo>

std::unique_ptr<TWaveform> TCliVcdFile::Open(const TCircuitDoc& doc, const QString& circuitPath) {
    if (FPath.isEmpty()) return nullptr;
    FFile = std::make_unique<QSaveFile>(FPath);
    if (!FFile->open(QIODevice::WriteOnly))
        throw TCliError{exNoInput,
                        QStringLiteral("cannot write %1: %2").arg(FPath, FFile->errorString())};
    return std::make_unique<TWaveform>(*FFile, doc, QFileInfo(circuitPath).completeBaseName());
}

void TCliVcdFile::Commit(TWaveform* wave) {
    if (!wave || !FFile) return;
    if (!wave->Flush() || !FFile->commit())
        throw TCliError{exNoInput,
                        QStringLiteral("cannot write %1: %2").arg(FPath, FFile->errorString())};
}
