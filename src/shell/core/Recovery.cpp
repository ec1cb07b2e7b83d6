/*
 * Keeps autosaved circuits as numbered file pairs in a session folder guarded by a lock file, and
 * collects the pairs that other sessions left behind. Write opens the session on demand and ties
 * each document key to one entry; Remove and CloseSession delete entries again.
 * TakeOverDeadSessions works on the other folders and keeps their locks in FDeadSessions, so that
 * the found documents can go through Discard or SetAside undisturbed. ReleaseDeadSessions has to
 * come after those calls, since it removes only folders that are empty by then.
 */
#include "shell/core/Recovery.h"
#include "files/WriteFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

namespace {

QByteArray HashOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Writes `bytes` to `path` in one step; on failure the file is as it was.
bool WriteInOneStep(const QString& path, const QByteArray& bytes, QString* error) {
    QString why;
    if (WriteFileInOneStep(path, bytes, &why)) return true;
    if (error) *error = WriteFailureText(path, why);
    return false;
}

QByteArray InfoBytes(const TRecoveryInfo& info) {
    QJsonObject o;
    o.insert(QStringLiteral("name"), info.DocName);
    o.insert(QStringLiteral("path"), info.DocPath);
    o.insert(QStringLiteral("state"),
             info.DocState == dsOpen ? QStringLiteral("open") : QStringLiteral("new"));
    return QJsonDocument(o).toJson();
}

// The description written by InfoBytes; false when it is not one.
bool ParseInfo(const QByteArray& bytes, TRecoveryInfo* info) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject o = doc.object();
    const QJsonValue name = o.value(QStringLiteral("name"));
    const QJsonValue path = o.value(QStringLiteral("path"));
    // A missing state, or one that is not a string, becomes an empty string here; it matches
    // neither word below, so the description is rejected.
    const QString state = o.value(QStringLiteral("state")).toString();
    // A document with a file names it.
    if (!name.isString() || !path.isString() ||
        (state != QLatin1String("open") && state != QLatin1String("new")) ||
        (state == QLatin1String("open") && path.toString().isEmpty()))
        return false;
    // `info` is filled only after every check has passed, so a rejected description leaves it
    // untouched.
    info->DocName = name.toString();
    info->DocPath = path.toString();
    info->DocState = state == QLatin1String("open") ? dsOpen : dsNew;
    return true;
}

bool ReadFile(const QString& path, QByteArray* bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *bytes = f.readAll();
    // readAll returns whatever it got without reporting a failure, so the file's error state has
    // to be asked afterwards.
    return f.error() == QFileDevice::NoError;
}

// An empty path or a file already gone counts as success; false means that the removal itself
// failed.
bool RemoveIfThere(const QString& path) {
    return path.isEmpty() || !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace

TRecoveryStore::TRecoveryStore(const QString& folder) : FFolder(QDir::cleanPath(folder)) {}

TRecoveryStore::~TRecoveryStore() = default;

QString TRecoveryStore::EntryPath(int number, const QString& suffix) const {
    return FSessionPath + QLatin1Char('/') + QString::number(number) + QLatin1Char('.') + suffix;
}

void TRecoveryStore::RemoveEntryFiles(int number) const {
    // The circuit first: a description left alone holds nothing and is never offered.
    QFile::remove(EntryPath(number, DataSuffix()));
    QFile::remove(EntryPath(number, InfoSuffix()));
}

// ---- this editor's documents ----------------------------------------------------------------

bool TRecoveryStore::OpenSession(QString* error) {
    // A held lock doubles as the mark of an open session, which lets Write call this every time.
    if (FLock) return true;
    // 1. The recovery folder and a session folder of a name no other session has.
    const QString base =
        FFolder + QLatin1Char('/') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
        QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
    QString path = base;
    bool made = QDir().mkpath(FFolder) && QDir().mkdir(path);
    // mkdir fails on a folder that exists, and only that reason is worth another name: "-2", "-3"
    // and so on up to "-99". Any other failure leaves no folder at `path` and ends the loop at
    // once.
    for (int i = 2; !made && QFileInfo::exists(path) && i < 100; ++i) {
        path = base + QLatin1Char('-') + QString::number(i);
        made = QDir().mkdir(path);
    }
    if (!made) {
        if (error)
            *error = QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(path);
        return false;
    }
    // 2. Its lock, held as long as this editor runs; never stale by age alone.
    auto lock = std::make_unique<QLockFile>(path + QLatin1Char('/') + LockFileName());
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (error)
            *error = QStringLiteral("Cannot lock the folder ") + QDir::toNativeSeparators(path);
        QDir().rmdir(path);
        return false;
    }
    // The members are set only after folder and lock both succeeded, so after a failure the next
    // Write tries again from the start.
    FSessionPath = path;
    FLock = std::move(lock);
    return true;
}

bool TRecoveryStore::Write(const void* key, const TRecoveryInfo& info, const QByteArray& circuit,
                           QString* error) {
    if (!OpenSession(error)) return false;
    // 1. The entry: the document's own while its description holds; else a new one, whose
    //    description is written first.
    auto found = FEntries.find(key);
    const bool sameInfo = found != FEntries.end() && found->second.Info == info;
    // This is a copy: the map gets it only at the end, so a failed write leaves the remembered
    // entry and its files as they were. If a document in entry 1 gets a new path, 2.json and 2.wbk
    // are written first, and only then are 1.wbk and 1.json removed.
    TEntry entry = sameInfo ? found->second : TEntry{FNextNumber, info, {}};
    if (!sameInfo) {
        if (!WriteInOneStep(EntryPath(entry.Number, InfoSuffix()), InfoBytes(info), error))
            return false;
        // The number is used up once its description is written, even if the circuit then fails,
        // so no later entry of this session shares it.
        ++FNextNumber;
    }
    // 2. The circuit, unless it is the one written last.
    const QByteArray hash = HashOf(circuit);
    // A new entry has an empty hash, which no SHA-1 result equals, so its first circuit is written
    // even when `circuit` is empty.
    if (hash == entry.CircuitHash) return true;
    if (!WriteInOneStep(EntryPath(entry.Number, DataSuffix()), circuit, error)) {
        // Only a description written by this very call is taken back; one that was there before
        // still belongs to its older circuit.
        if (!sameInfo) QFile::remove(EntryPath(entry.Number, InfoSuffix()));
        return false;
    }
    entry.CircuitHash = hash;
    // 3. The entry it replaces goes once the new one is complete.
    if (found != FEntries.end() && !sameInfo) RemoveEntryFiles(found->second.Number);
    FEntries[key] = entry;
    return true;
}

void TRecoveryStore::Remove(const void* key) {
    auto found = FEntries.find(key);
    if (found == FEntries.end()) return;
    RemoveEntryFiles(found->second.Number);
    FEntries.erase(found);
}

QString TRecoveryStore::DataPathOf(const void* key) const {
    auto found = FEntries.find(key);
    return found == FEntries.end() ? QString() : EntryPath(found->second.Number, DataSuffix());
}

void TRecoveryStore::CloseSession() {
    if (!FLock) return;
    for (const auto& [key, entry] : FEntries)
        RemoveEntryFiles(entry.Number);
    FEntries.clear();
    FLock.reset(); // releases the lock: its file goes
    QDir(FSessionPath).removeRecursively();
    // With lock and path both cleared, a later Write opens a new session; FNextNumber simply runs
    // on.
    FSessionPath.clear();
}

// ---- sessions of editors that did not end normally -----------------------------------------

std::vector<TRecoveredDoc> TRecoveryStore::TakeOverDeadSessions() {
    std::vector<TRecoveredDoc> found;
    const QString ownName = QFileInfo(FSessionPath).fileName();
    // Session names begin with the date and time, largest unit first, so sorting by name puts the
    // oldest session first.
    const QStringList sessions =
        QDir(FFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : sessions) {
        if (name == DamagedFolderName() || (!FSessionPath.isEmpty() && name == ownName)) continue;
        const QString path = FFolder + QLatin1Char('/') + name;
        // Folders taken over by an earlier call are still locked by this store; skipping them
        // keeps their documents from being returned twice.
        bool taken = false;
        for (const auto& dead : FDeadSessions)
            taken = taken || dead.first == path;
        if (taken) continue;
        // 1. The session's lock: held by a running editor, or stale (its process is gone) and
        //    then taken over.
        auto lock = std::make_unique<QLockFile>(path + QLatin1Char('/') + LockFileName());
        lock->setStaleLockTime(0);
        // A timeout of 0 means no waiting: a folder whose lock cannot be had at once is passed
        // over.
        if (!lock->tryLock(0)) continue;
        // Moving the lock into the member keeps it held after this call, until ReleaseDeadSessions
        // or the end of the store.
        FDeadSessions.emplace_back(path, std::move(lock));

        // 2. Its entries, by number: a description and a circuit each.
        std::map<int, std::pair<bool, bool>> entries; // number -> description, circuit
        const QDir dir(path);
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            const QFileInfo fi(file);
            bool ok = false;
            // "12.json" gives 12, while the lock file's name gives no number and is skipped. The
            // map then sorts by value, so entry 2 comes before entry 10, which the order of file
            // names would reverse.
            const int number = fi.completeBaseName().toInt(&ok);
            if (!ok) continue;
            if (fi.suffix() == InfoSuffix()) entries[number].first = true;
            if (fi.suffix() == DataSuffix()) entries[number].second = true;
        }
        for (const auto& [number, files] : entries) {
            const QString stem =
                path + QLatin1Char('/') + QString::number(number) + QLatin1Char('.');
            const auto [hasInfo, hasData] = files;
            if (!hasData) {
                QFile::remove(stem + InfoSuffix());
                continue;
            }
            TRecoveredDoc doc;
            doc.DataPath = stem + DataSuffix();
            doc.InfoPath = hasInfo ? stem + InfoSuffix() : QString();
            QByteArray info;
            // The chain stops at the first failure: without a usable description, Info keeps its
            // defaults and the circuit is not read at all. The document is still returned, so the
            // caller can set its files aside.
            doc.Damaged = !hasInfo || !ReadFile(doc.InfoPath, &info) ||
                          !ParseInfo(info, &doc.Info) || !ReadFile(doc.DataPath, &doc.Circuit);
            found.push_back(std::move(doc));
        }
    }
    return found;
}

bool TRecoveryStore::Discard(const TRecoveredDoc& doc) {
    // The first result is stored so that the description's removal is tried even if the circuit's
    // failed. With the circuit gone, a description that stays behind is dropped by the next
    // takeover.
    const bool data = RemoveIfThere(doc.DataPath);
    return RemoveIfThere(doc.InfoPath) && data;
}

QString TRecoveryStore::SetAside(const TRecoveredDoc& doc) {
    const QString damaged = FFolder + QLatin1Char('/') + DamagedFolderName();
    if (!QDir().mkpath(damaged)) return QString();
    // A name from the session and the entry, made unique for both files.
    const QFileInfo first(doc.DataPath.isEmpty() ? doc.InfoPath : doc.DataPath);
    const QString stem = damaged + QLatin1Char('/') + first.dir().dirName() + QLatin1Char('-') +
                         first.completeBaseName();
    // Entry 3 of session S becomes "S-3", or "S-3-2" if either suffix of "S-3" is taken, so the
    // pair keeps a common base name.
    QString base = stem;
    for (int i = 2; QFileInfo::exists(base + QLatin1Char('.') + DataSuffix()) ||
                    QFileInfo::exists(base + QLatin1Char('.') + InfoSuffix());
         ++i)
        base = stem + QLatin1Char('-') + QString::number(i);
    QString moved;
    for (const auto& [from, suffix] :
         {std::pair{doc.DataPath, DataSuffix()}, {doc.InfoPath, InfoSuffix()}}) {
        if (from.isEmpty() || !QFileInfo::exists(from)) continue;
        const QString to = base + QLatin1Char('.') + suffix;
        // Returns what has moved so far: empty when the circuit could not be moved, the circuit's
        // new path when only the description could not.
        if (!QFile::rename(from, to)) return moved;
        if (moved.isEmpty()) moved = to;
    }
    return moved;
}

void TRecoveryStore::ReleaseDeadSessions() {
    for (auto& [path, lock] : FDeadSessions) {
        // The lock file lies inside the folder, and rmdir removes only an empty one, so the lock
        // has to go first.
        lock.reset(); // its file goes
        QDir().rmdir(path);
    }
    FDeadSessions.clear();
}
