/*
 * Gives tests the build's paths, whole-file reading and writing, and a way to run the command line
 * program and collect its output.
 */
#include "TestUtil.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

QString SourceDir() {
    return QStringLiteral(WB_SOURCE_DIR);
}
QString BinDir() {
    return QStringLiteral(WB_BIN_DIR);
}
QString DefaultLibDir() {
    return SourceDir() + QStringLiteral("/resources/Lib/");
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // An unreadable file and an empty one both give an empty array.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(data) == data.size();
}

int RunCli(const QStringList& args, QString* out, QString* err, const QString& workDir) {
    QProcess p;
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.start(BinDir() + QStringLiteral("/wirebook-cli"), args);
    // A failed start or a run over 120 seconds gives -1 and leaves `out` and `err` untouched; a
    // crash also gives -1, but after they are filled.
    if (!p.waitForFinished(120000)) return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
