// libFuzzer harness of the recovery folder reader. An input is the session an editor left behind
// when it did not end normally: the bytes up to the first NUL are the description of its document
// (1.json; none when they are empty), the bytes after it the circuit (1.wbk; none without a NUL).
// They are written into a session folder of a fresh recovery folder, taken over as the editor
// does at its start, and then handled as it handles them: what does not load is set aside
// unchanged, what loads is restored into a document (over the shipped library) and written into
// the new editor's session, and the old files go. An editor started after that one did not end
// normally either, and finds exactly the restored document, with its description and circuit.
#include "FuzzSupport.h"

#include "shell/core/Recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TFuzzHost* Host = nullptr;

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    FuzzCheck(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(),
              "a recovery file can be written");
}

QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host = NewLibraryHost(); // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QByteArray info = bytes.left(cut < 0 ? bytes.size() : cut);
    const bool hasCircuit = cut >= 0;
    const QByteArray circuit = hasCircuit ? bytes.mid(cut + 1) : QByteArray();

    // 1. The session left behind, without its lock file (its editor is gone).
    QTemporaryDir tmp;
    FuzzCheck(tmp.isValid(), "a temporary folder can be made");
    const QString folder = tmp.filePath(QStringLiteral("Recovery"));
    const QString session = folder + QStringLiteral("/20260101-120000-000-4242");
    FuzzCheck(QDir().mkpath(session), "a session folder can be made");
    const QString infoPath = session + QStringLiteral("/1.json");
    const QString dataPath = session + QStringLiteral("/1.wbk");
    if (!info.isEmpty()) Put(infoPath, info);
    if (hasCircuit) Put(dataPath, circuit);

    // 2. The next editor takes it over.
    TRecoveryInfo restoredInfo;
    QByteArray restoredCircuit;
    bool restored = false;
    {
        TRecoveryStore store(folder);
        const std::vector<TRecoveredDoc> found = store.TakeOverDeadSessions();
        if (!hasCircuit) {
            FuzzCheck(found.empty(), "a description without its circuit holds nothing");
            FuzzCheck(!QFileInfo::exists(infoPath), "a description without its circuit goes");
            store.ReleaseDeadSessions();
            FuzzCheck(!QFileInfo::exists(session), "an emptied session goes");
            return 0;
        }
        FuzzCheck(found.size() == 1, "a session with a circuit offers one document");
        const TRecoveredDoc& doc = found[0];
        FuzzCheck(doc.DataPath == dataPath &&
                      doc.InfoPath == (info.isEmpty() ? QString() : infoPath),
                  "the document found names its files");
        FuzzCheck(doc.Damaged || doc.Circuit == circuit, "the circuit found is the file's");

        // 3. What does not load is set aside, unchanged; what loads is restored.
        TCircuitDoc probe(*Host);
        if (doc.Damaged || probe.LoadFromBytes(doc.Circuit) != TCircuitDoc::TLoadStatus::Ok) {
            const QString moved = store.SetAside(doc);
            FuzzCheck(!moved.isEmpty() && Get(moved) == circuit && !QFileInfo::exists(dataPath),
                      "a document that cannot be restored is moved aside unchanged");
            if (!info.isEmpty()) {
                const QString movedInfo = QFileInfo(moved).path() + QLatin1Char('/') +
                                          QFileInfo(moved).completeBaseName() +
                                          QStringLiteral(".json");
                FuzzCheck(Get(movedInfo) == info && !QFileInfo::exists(infoPath),
                          "its description is moved beside it unchanged");
            }
        } else {
            FuzzNoteRead();
            TCircuitDoc restore(*Host);
            restore.SetDocName(doc.Info.DocName);
            restore.SetDocState(doc.Info.DocState);
            restore.SetDocPath(doc.Info.DocPath);
            FuzzCheck(restore.LoadFromBytes(doc.Circuit) == TCircuitDoc::TLoadStatus::Ok,
                      "a circuit that loaded once loads again");
            restore.SetModified();
            restoredInfo = TRecoveryInfo{restore.DocName(), restore.DocPath(), restore.DocState()};
            restoredCircuit = restore.SaveToBytes();
            QString error;
            FuzzCheck(store.Write(&restore, restoredInfo, restoredCircuit, &error),
                      "a restored document is written into the new session");
            FuzzCheck(store.Discard(doc) && !QFileInfo::exists(dataPath) &&
                          !QFileInfo::exists(infoPath),
                      "the restored document's old files go");
            restored = true;
        }
        store.ReleaseDeadSessions();
        FuzzCheck(!QFileInfo::exists(session), "an emptied session goes");
    } // that editor ends without closing its session

    // 4. The editor after it finds the restored document as it was written, and nothing else.
    TRecoveryStore next(folder);
    const std::vector<TRecoveredDoc> again = next.TakeOverDeadSessions();
    if (!restored) {
        FuzzCheck(again.empty(), "what was set aside is not offered again");
        return 0;
    }
    FuzzCheck(again.size() == 1 && !again[0].Damaged, "the restored document is offered again");
    FuzzCheck(again[0].Info == restoredInfo, "its description reads back");
    FuzzCheck(again[0].Circuit == restoredCircuit, "its circuit reads back");
    TCircuitDoc reread(*Host);
    FuzzCheck(reread.LoadFromBytes(again[0].Circuit) == TCircuitDoc::TLoadStatus::Ok &&
                  reread.SaveToBytes() == restoredCircuit,
              "its circuit loads and saves the same bytes");
    return 0;
}
