// The recovery folder: this editor's autosaved documents, and those that editors which did not
// end normally left behind.
//
// Layout of the folder ("Recovery/" beside the executable):
//
//   <session>/            one running editor, named after its start time and process id
//     Session.lock        held while that editor runs (QLockFile: a lock whose process is gone
//                         is stale, so a killed editor's session is found at the next start)
//     <n>.json            what restoring document n needs: name, path, whether it had a file
//     <n>.wbk             document n's circuit in the circuit file layout
//   Damaged/              recovery files that could not be restored, set aside, never deleted
//
// Both files of a document are written in one step each (WriteFileInOneStep), the description
// first, and the description of an entry never changes: when a document's name, path or state
// changes, it gets a new entry, and the old one goes once the new one is complete. So the circuit
// of an entry is always the one its description belongs to, whatever moment the editor was killed
// at.
#pragma once

#include "model/LinkNode.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QLockFile;

// What restoring a document needs besides its circuit.
struct TRecoveryInfo {
    QString DocName;
    QString DocPath; // empty for a document never saved
    TDocState DocState = dsNew;

    bool operator==(const TRecoveryInfo&) const = default;
};

// A document found in the session of an editor that did not end normally.
struct TRecoveredDoc {
    QString DataPath; // the circuit file (<n>.wbk); may be missing when Damaged
    QString InfoPath; // the description (<n>.json); may be missing when Damaged
    TRecoveryInfo Info;
    QByteArray Circuit;
    // The description is missing or unreadable, or the circuit cannot be read: the files can
    // only be set aside.
    bool Damaged = false;
};

class TRecoveryStore {
public:
    // `folder` is the recovery folder; it and this editor's session are created at the first
    // write.
    explicit TRecoveryStore(const QString& folder);
    // Keeps whatever this session wrote (its lock goes, so the next editor offers it): only
    // CloseSession removes a session.
    ~TRecoveryStore();
    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;

    const QString& Folder() const { return FFolder; }
    // This editor's session folder; empty until the first write.
    const QString& SessionPath() const { return FSessionPath; }

    // ---- this editor's documents, one entry per `key` -------------------------------------------
    // Writes the recovery data of document `key`. A circuit equal to the one written last for
    // the same description is not written again. False, with the reason in `error`, when the
    // session or a file cannot be written; the entry written before, if any, then stays.
    bool Write(const void* key, const TRecoveryInfo& info, const QByteArray& circuit,
               QString* error = nullptr);
    // Removes the recovery data of document `key` (saved or closed); nothing when it has none.
    void Remove(const void* key);
    bool Has(const void* key) const { return FEntries.count(key) != 0; }
    // The circuit file of document `key`; empty when it has none.
    QString DataPathOf(const void* key) const;
    // Removes every entry of this session, its lock and its folder (the editor ends normally).
    void CloseSession();

    // ---- sessions of editors that did not end normally ------------------------------------------
    // Takes over every session whose lock no running editor holds (its own lock is taken, so a
    // second editor starting at the same time does not offer the same documents) and returns
    // their documents, oldest session first. A description without its circuit (the editor ended
    // before the first circuit was complete) holds nothing to restore and is removed.
    std::vector<TRecoveredDoc> TakeOverDeadSessions();
    // Removes a found document's files (restored elsewhere, or declined).
    bool Discard(const TRecoveredDoc& doc);
    // Moves a found document's files into "Damaged/" under names no other file there has and
    // returns the new path of its circuit file (or of its description when it has no circuit);
    // empty when the files could not be moved: they then stay where they are.
    QString SetAside(const TRecoveredDoc& doc);
    // Gives the taken-over sessions up: each lock is released and each folder that is empty now
    // is removed. A folder that still holds files stays, and is found again at the next start.
    void ReleaseDeadSessions();

    static QString DamagedFolderName() { return QStringLiteral("Damaged"); }
    static QString LockFileName() { return QStringLiteral("Session.lock"); }
    static QString InfoSuffix() { return QStringLiteral("json"); }
    static QString DataSuffix() { return QStringLiteral("wbk"); }

private:
    struct TEntry {
        int Number;
        TRecoveryInfo Info;
        QByteArray CircuitHash; // of the circuit last written; empty before the first one
    };
    bool OpenSession(QString* error);
    QString EntryPath(int number, const QString& suffix) const;
    void RemoveEntryFiles(int number) const;

    QString FFolder;
    QString FSessionPath;
    std::unique_ptr<QLockFile> FLock;
    int FNextNumber = 1;
    std::map<const void*, TEntry> FEntries;
    // The sessions taken over: their folders and locks.
    std::vector<std::pair<QString, std::unique_ptr<QLockFile>>> FDeadSessions;
};
