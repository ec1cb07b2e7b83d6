// Shared steps of the reader harnesses.
#include "FuzzSupport.h"

#include "compiler/Settle.h"

#include <QtEndian>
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

namespace {
void PutI32(QByteArray& b, int32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void PutStr(QByteArray& b, const QString& s) {
    PutI32(b, int32_t(s.size()));
    for (QChar ch : s) {
        char c[2];
        qToLittleEndian<char16_t>(ch.unicode(), c);
        b.append(c, 2);
    }
}
} // namespace

QByteArray OneComponentCircuit(const QString& key, int inputs, int outputs) {
    QByteArray b;
    PutI32(b, 0); // links (and so no node entries)
    PutI32(b, 1); // components
    PutStr(b, QStringLiteral("C1"));
    PutStr(b, key);
    PutI32(b, 100);
    PutI32(b, 100);
    PutI32(b, inputs);
    for (int i = 0; i < inputs; ++i)
        PutI32(b, -1);
    PutI32(b, outputs);
    for (int i = 0; i < outputs; ++i)
        PutI32(b, -1);
    PutI32(b, 0); // input markers
    PutI32(b, 0); // output markers
    return b;
}
