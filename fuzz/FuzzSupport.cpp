// Shared steps of the reader harnesses.
#include "FuzzSupport.h"

#include "compiler/Settle.h"
#include "files/LittleEndian.h"

#include <cstdio>
#include <cstdlib>

#ifndef WB_FUZZ_DEFAULT_LIB
#define WB_FUZZ_DEFAULT_LIB ""
#endif

void FuzzCheck(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

namespace {
long ReadCount = 0;
} // namespace

void FuzzNoteRead() {
    ++ReadCount;
}
long FuzzReadCount() {
    return ReadCount;
}

QString FuzzLibraryDir() {
    QString dir = qEnvironmentVariable("WB_FUZZ_LIB", QStringLiteral(WB_FUZZ_DEFAULT_LIB));
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

TFuzzHost* NewLibraryHost() {
    auto* host = new TFuzzHost;
    if (!host->Lib.Init(FuzzLibraryDir())) {
        std::fprintf(stderr, "cannot load the library %s: %s\n", qPrintable(FuzzLibraryDir()),
                     qPrintable(host->Lib.LastError()));
        std::exit(2);
    }
    return host;
}

const QTemporaryDir& FuzzTempFolder() {
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::exit(2);
    }
    return folder;
}

void ExerciseCircuit(TCircuitDoc& doc, TDocHost& host) {
    // 1. The compile steps and the checks on what was read.
    doc.Build();
    doc.Analize();
    // 2. A run, and a few more from the memory it left (feedback settles over several).
    doc.Compile();
    doc.RunUntilStable(8);
    // 3. Save, read back, save again: the writer writes what the reader reads back exactly.
    const QByteArray saved = doc.SaveToBytes();
    TCircuitDoc again(host);
    FuzzCheck(again.LoadFromBytes(saved) == TCircuitDoc::TLoadStatus::Ok,
              "a saved circuit reads back");
    FuzzCheck(again.SaveToBytes() == saved, "a circuit read back saves the same bytes");
}

QByteArray OneComponentCircuit(const QString& key, int inputs, int outputs) {
    QByteArray b;
    TLeWriter w(b);
    w.I32(0); // links (and so no node entries)
    w.I32(1); // components
    w.String(QStringLiteral("C1"));
    w.String(key);
    w.I32(100);
    w.I32(100);
    w.I32(inputs);
    for (int i = 0; i < inputs; ++i)
        w.I32(-1);
    w.I32(outputs);
    for (int i = 0; i < outputs; ++i)
        w.I32(-1);
    w.I32(0); // input markers
    w.I32(0); // output markers
    return b;
}
