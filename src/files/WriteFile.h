// Writing whole files in one step: the bytes go to a temporary file beside the target that
// replaces the old file only when every byte reached the disk, so a failed write (a full or
// read-only file system, a target that is a folder) leaves the old file as it was, byte for
// byte, and no half-written file anywhere.
//
// Every write is unbuffered and checked where it happens: a write Qt would keep in its buffer
// until the commit can fail there without the commit noticing, and a full disk would then turn
// the old file into an empty one. A target that is a symbolic link is written through the link
// (the link stays, its target gets the bytes), as QSaveFile does.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>
#include <vector>

// One file written in one step, for writers that produce their bytes piece by piece: Open,
// Write (or write to Device()), then Commit. Destroying it before Commit leaves the old file as
// it was and removes the temporary one.
class TOneStepFile {
public:
    explicit TOneStepFile(const QString& path);
    ~TOneStepFile();
    TOneStepFile(const TOneStepFile&) = delete;
    TOneStepFile& operator=(const TOneStepFile&) = delete;

    const QString& Path() const { return FPath; }
    // Creates the temporary file. False (see Error) when it cannot be created.
    bool Open();
    // Appends bytes; false once anything failed.
    bool Write(const QByteArray& bytes);
    // A device whose writes go through Write (for writers that take a QIODevice): write-only,
    // open while the file is.
    QIODevice& Device();
    // Puts the file in place when every byte was written and reached the disk; false otherwise,
    // and then the old file is as it was.
    bool Commit();
    // Moves the bytes to the disk without putting the file in place (for writing several files
    // together: all of them Prepare, then all of them Commit). False when that fails.
    bool Prepare();
    // Gives up: the temporary file goes, the old file stays.
    void Cancel();

    // The reason of the first failure ("No space left on device"); empty while none.
    const QString& Error() const { return FError; }

private:
    bool Fail(const QString& why);

    class TDevice;

    QString FPath;
    std::unique_ptr<QSaveFile> FFile;
    std::unique_ptr<TDevice> FDevice;
    QString FError;
    bool FPrepared = false;
};

// Writes `bytes` to `path` in one step. False on failure, with the reason (the system's text,
// e.g. "No space left on device") in `error` when given; the message a user sees names the file
// as well (WriteFailureText).
bool WriteFileInOneStep(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes files that belong together (a component and its pin names): every file is written to
// its temporary file and reaches the disk first; only then are they put in place, in the order
// given. When one cannot be written, none is replaced: `failedPath` gets the file that failed and
// `error` the reason.
struct TFileBytes {
    QString Path;
    QByteArray Bytes;
};
bool WriteFilesInOneStep(const std::vector<TFileBytes>& files, QString* failedPath = nullptr,
                         QString* error = nullptr);

// Moves a file. On one file system this renames it; across file systems the bytes are written
// at `to` in one step and only then does `from` go, so a failed move leaves `from` as it was and
// nothing at `to`. A file already at `to` is refused. False with the reason in `error`.
bool MoveFileSafely(const QString& from, const QString& to, QString* error = nullptr);

// The message of a failed write: Cannot write "<path>": <reason>  (the path in the platform's
// form).
QString WriteFailureText(const QString& path, const QString& reason);
