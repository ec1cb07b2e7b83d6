// Folders whose writes fail the way a user's disk fails them: a file system that is full, one
// that is mounted read-only (so that even root cannot write, unlike a folder without write
// permission), a target that is a folder, a target that is a link to nowhere, and a file size
// limit that makes every write past a few bytes fail (the kernel's own write failure, for
// machines where no file system can be mounted).
//
// The file systems are small tmpfs mounts in the test program's own mount namespace (main()
// makes it before anything else runs), so they go away with the program even when it is killed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

enum class TWriteFault { DiskFull, ReadOnly, TargetIsFolder, DanglingLink, FileSizeLimit };

// "disk full", "read-only" ... for test names and traces.
const char* FaultName(TWriteFault fault);

// Called by main() before the tests: a private mount namespace where the program may mount.
void PrepareMountNamespace();
bool CanMount();

class TFaultyFolder {
public:
    // A fresh folder (on its own tmpfs for DiskFull and ReadOnly). Check Ready() first.
    explicit TFaultyFolder(TWriteFault fault);
    ~TFaultyFolder();
    TFaultyFolder(const TFaultyFolder&) = delete;
    TFaultyFolder& operator=(const TFaultyFolder&) = delete;

    bool Ready() const { return FReady; }
    // Why the folder could not be made (for GTEST_SKIP).
    const QString& NotReadyReason() const { return FReason; }
    TWriteFault Fault() const { return FFault; }
    // The folder, without a trailing "/".
    QString Path() const { return FPath; }
    QString File(const QString& name) const { return FPath + QLatin1Char('/') + name; }

    // Makes writes fail: fills the file system, mounts it read-only, sets the file size limit;
    // for the two target faults, `target` (a file path in the folder; its file, if any, is moved
    // aside) becomes a folder holding one file, or a link into a folder that does not exist.
    // False when the fault could not be made.
    bool Arm(const QString& target = QString());
    // Writes work again (the filler goes, the file system is writable, the limit is lifted);
    // the target faults stay, so that what they left can be compared.
    void Disarm();

private:
    void SetAside(const QString& target);

    TWriteFault FFault;
    QTemporaryDir FDir;
    QString FPath;
    bool FReady = false;
    bool FMounted = false;
    bool FArmed = false;
    QString FReason;
};

// Every file below `folder` with its bytes (a link as "-> target", a folder as "<dir>"), by its
// path relative to `folder`: two snapshots are equal when nothing was added, removed or changed.
std::map<QString, QByteArray> Snapshot(const QString& folder);
