/*
 * Builds paths below the library folder and deletes entries there. IsPlainName filters names
 * before TabFolderPath and EntryFilePath join them, and an empty path is how those two report a
 * refusal. The two removers stop on that empty path, then compare real folders through
 * InsideLibrary before they delete. RemoveTabFolder empties a folder through the mutually
 * recursive RemoveFolderContents and RemoveEntry.
 */
#include "authoring/LibraryFolders.h"

#include "library/LibComponent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// True when `path` is an entry directly inside the real library folder.
bool InsideLibrary(const QString& libPath, const QString& path) {
    const QString lib = QFileInfo(libPath).canonicalFilePath();
    // A folder that does not exist has an empty canonical path; without this test two missing
    // folders would compare as equal.
    if (lib.isEmpty()) return false;
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return parent == lib;
}

void RemoveEntry(const QFileInfo& entry);

void RemoveFolderContents(const QString& folder) {
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        RemoveEntry(entry);
}

void RemoveEntry(const QFileInfo& entry) {
    // The link test comes first because isDir() is also true for a link to a folder, and recursing
    // there would delete files elsewhere.
    if (entry.isSymLink() || !entry.isDir()) {
        QFile::remove(entry.absoluteFilePath()); // a link goes, whatever it points at
        return;
    }
    if (entry.fileName().contains(QLatin1Char('.'))) return;
    RemoveFolderContents(entry.absoluteFilePath());
    QDir().rmdir(entry.absoluteFilePath());
}

} // namespace

bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString TabFolderPath(const QString& libPath, const QString& tabName) {
    if (!IsPlainName(tabName)) return {};
    QString lib = libPath;
    if (!lib.isEmpty() && !lib.endsWith(QLatin1Char('/'))) lib += QLatin1Char('/');
    return lib + tabName;
}

QString EntryFilePath(const QString& libPath, const QString& tabName, const QString& entry) {
    const QString folder = TabFolderPath(libPath, tabName);
    const QString file = entry + QStringLiteral(".ga");
    // An empty entry needs its own test, since it would give ".ga", which passes IsPlainName.
    if (folder.isEmpty() || !IsPlainName(file) || entry.isEmpty()) return {};
    return folder + QLatin1Char('/') + file;
}

void RemoveEntryFile(const QString& libPath, const QString& tabName, const QString& entry) {
    const QString file = EntryFilePath(libPath, tabName, entry);
    if (file.isEmpty()) return;
    // Only inside a real tab folder of the library: a linked folder is not followed.
    const QFileInfo folder(TabFolderPath(libPath, tabName));
    if (folder.isSymLink() || !folder.isDir() || !InsideLibrary(libPath, folder.filePath())) return;
    for (const QString& path : {file, PinNamesPath(file)}) {
        const QFileInfo info(path);
        if (!info.isSymLink() && info.isDir()) continue;
        QFile::remove(path);
    }
}

void RemoveTabFolder(const QString& libPath, const QString& tabName) {
    const QString folder = TabFolderPath(libPath, tabName);
    if (folder.isEmpty() || !InsideLibrary(libPath, folder)) return;
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        QFile::remove(folder); // the link only; what it points at stays
        return;
    }
    if (!info.isDir()) return;
    RemoveFolderContents(folder);
    // rmdir removes only an empty folder, so a tab folder that still holds a skipped dotted
    // subfolder stays on disk.
    QDir().rmdir(folder);
}
