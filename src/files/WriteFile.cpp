#include "files/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The system's text for a failure, or a plain one where Qt has none.
QString Reason(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("Unknown error"))
        return QStringLiteral("the file could not be written");
    return text;
}

} // namespace

// Writes made on the device are the file's own writes, checked the same way.
class TOneStepFile::TDevice : public QIODevice {
public:
    explicit TDevice(TOneStepFile& file) : FFile(file) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        return FFile.Write(QByteArray::fromRawData(data, len)) ? len : -1;
    }

private:
    TOneStepFile& FFile;
};

TOneStepFile::TOneStepFile(const QString& path) : FPath(path) {}

TOneStepFile::~TOneStepFile() {
    Cancel();
}

bool TOneStepFile::Fail(const QString& why) {
    if (FError.isEmpty()) FError = Reason(why);
    if (FFile) FFile->cancelWriting();
    return false;
}

bool TOneStepFile::Open() {
    FFile = std::make_unique<QSaveFile>(FPath);
    // Unbuffered: each write reaches the file (and can fail) when it is made.
    if (!FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(FFile->errorString());
    return true;
}

bool TOneStepFile::Write(const QByteArray& bytes) {
    if (!FFile || !FFile->isOpen() || !FError.isEmpty()) return false;
    // A write the system cuts short (the disk filled up, a size limit) comes back with the count
    // it managed; writing the rest gives the failure with its reason.
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 n = FFile->write(at, left);
        if (n <= 0) return Fail(FFile->errorString());
        at += n;
        left -= n;
    }
    return true;
}

QIODevice& TOneStepFile::Device() {
    if (!FDevice) {
        FDevice = std::make_unique<TDevice>(*this);
        FDevice->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return *FDevice;
}

bool TOneStepFile::Prepare() {
    if (!FFile || !FFile->isOpen()) return Fail(QStringLiteral("the file was not created"));
    if (!FError.isEmpty()) return false;
    if (FFile->error() != QFileDevice::NoError || !FFile->flush())
        return Fail(FFile->errorString());
#ifdef Q_OS_UNIX
    // Some file systems report a lack of space only when the data goes to the disk.
    if (::fsync(FFile->handle()) != 0 && errno != EINVAL && errno != EROFS)
        return Fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    FPrepared = true;
    return true;
}

bool TOneStepFile::Commit() {
    if (!FPrepared && !Prepare()) return false;
    if (!FFile->commit()) return Fail(FFile->errorString());
    FFile.reset();
    return true;
}

void TOneStepFile::Cancel() {
    if (!FFile) return;
    FFile->cancelWriting();
    FFile.reset(); // the temporary file goes with it
}

bool WriteFileInOneStep(const QString& path, const QByteArray& bytes, QString* error) {
    TOneStepFile file(path);
    if (file.Open() && file.Write(bytes) && file.Commit()) return true;
    if (error) *error = file.Error();
    return false;
}

bool WriteFilesInOneStep(const std::vector<TFileBytes>& files, QString* failedPath,
                         QString* error) {
    std::vector<std::unique_ptr<TOneStepFile>> open;
    const auto fail = [&](const TOneStepFile& f) {
        if (failedPath) *failedPath = f.Path();
        if (error) *error = f.Error();
        return false;
    };
    for (const TFileBytes& f : files) {
        open.push_back(std::make_unique<TOneStepFile>(f.Path));
        TOneStepFile& file = *open.back();
        if (!file.Open() || !file.Write(f.Bytes) || !file.Prepare()) return fail(file);
    }
    // Every file is on the disk: putting them in place only renames.
    for (const auto& file : open)
        if (!file->Commit()) return fail(*file);
    return true;
}

bool MoveFileSafely(const QString& from, const QString& to, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return fail(QStringLiteral("a file of that name is already there"));
    std::error_code ec;
    std::filesystem::rename(from.toStdString(), to.toStdString(), ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) return fail(QString::fromStdString(ec.message()));
    // Another file system: a copy that is whole or not there at all, then the original goes.
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    const QByteArray bytes = in.readAll();
    in.close();
    QString why;
    if (!WriteFileInOneStep(to, bytes, &why)) return fail(why);
    if (!QFile::remove(from)) {
        QFile::remove(to);
        return fail(QStringLiteral("the original could not be removed"));
    }
    return true;
}

QString WriteFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}
