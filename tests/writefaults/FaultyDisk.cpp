#include "FaultyDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

bool MountNamespace = false;

// The file size limit while armed: the first bytes of a file go in, the rest fail.
constexpr rlim_t kFileSizeLimit = 64;

rlimit SavedLimit{};

} // namespace

const char* FaultName(TWriteFault fault) {
    switch (fault) {
    case TWriteFault::DiskFull:
        return "DiskFull";
    case TWriteFault::ReadOnly:
        return "ReadOnly";
    case TWriteFault::TargetIsFolder:
        return "TargetIsFolder";
    case TWriteFault::DanglingLink:
        return "DanglingLink";
    case TWriteFault::FileSizeLimit:
        return "FileSizeLimit";
    }
    return "?";
}

void PrepareMountNamespace() {
    // Mounts made from here on are the program's own: they vanish with it and no other process
    // sees them.
    MountNamespace = ::unshare(CLONE_NEWNS) == 0 &&
                     ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // Writes past the file size limit fail with EFBIG instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool CanMount() {
    return MountNamespace;
}

TFaultyFolder::TFaultyFolder(TWriteFault fault) : FFault(fault) {
    if (!FDir.isValid()) {
        FReason = QStringLiteral("no temporary folder");
        return;
    }
    FPath = FDir.path() + QStringLiteral("/disk");
    QDir().mkpath(FPath);
    if (fault == TWriteFault::DiskFull || fault == TWriteFault::ReadOnly) {
        if (!CanMount()) {
            FReason = QStringLiteral("mounting a file system needs root (CAP_SYS_ADMIN)");
            return;
        }
        // Read-only comes later, as a read-only view of the same folder mounted over it.
        if (::mount("tmpfs", FPath.toLocal8Bit().constData(), "tmpfs", 0, "size=512k") != 0) {
            FReason = QStringLiteral("tmpfs could not be mounted");
            return;
        }
        FMounted = true;
    }
    FReady = true;
}

TFaultyFolder::~TFaultyFolder() {
    Disarm();
    if (FMounted) ::umount2(FPath.toLocal8Bit().constData(), MNT_DETACH);
}

bool TFaultyFolder::Arm(const QString& target) {
    if (FArmed) return true;
    FArmed = true;
    const QByteArray path = FPath.toLocal8Bit();
    switch (FFault) {
    case TWriteFault::DiskFull: {
        // Fill every block that is left.
        QFile fill(File(QStringLiteral(".filler")));
        if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray block(4096, '\0');
        while (fill.write(block) == block.size()) {
        }
        return fill.error() == QFileDevice::ResourceError; // no space left
    }
    case TWriteFault::ReadOnly:
        // A read-only bind mount: files still open for writing (a lock) do not stand in its
        // way, as they would in a remount of the whole file system.
        return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0;
    case TWriteFault::TargetIsFolder: {
        SetAside(target);
        QFile f(target + QStringLiteral("/inside"));
        return QDir().mkpath(target) && f.open(QIODevice::WriteOnly) && f.write("kept\n") == 5;
    }
    case TWriteFault::DanglingLink:
        SetAside(target);
        return QFile::link(FPath + QStringLiteral("/missing-folder/file"), target);
    case TWriteFault::FileSizeLimit: {
        ::getrlimit(RLIMIT_FSIZE, &SavedLimit);
        rlimit limit = SavedLimit;
        limit.rlim_cur = kFileSizeLimit;
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    }
    return true;
}

void TFaultyFolder::SetAside(const QString& target) {
    const QString aside = target + QStringLiteral(".aside");
    QFile::remove(aside);
    if (QFileInfo::exists(target)) QFile::rename(target, aside);
}

void TFaultyFolder::Disarm() {
    if (!FArmed) return;
    FArmed = false;
    switch (FFault) {
    case TWriteFault::DiskFull:
        QFile::remove(File(QStringLiteral(".filler")));
        break;
    case TWriteFault::ReadOnly:
        ::umount2(FPath.toLocal8Bit().constData(), MNT_DETACH); // the read-only view goes
        break;
    case TWriteFault::FileSizeLimit:
        ::setrlimit(RLIMIT_FSIZE, &SavedLimit);
        break;
    default:
        break;
    }
}

std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = root.relativeFilePath(info.filePath());
        if (rel == QLatin1String(".filler")) continue;
        if (info.isSymLink()) {
            files[rel] = "-> " + info.symLinkTarget().toLocal8Bit();
        } else if (info.isDir()) {
            files[rel] = "<dir>";
        } else {
            QFile f(info.filePath());
            files[rel] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        }
    }
    return files;
}
