// libFuzzer harness of the settings file reader (Params.ini). Every key is read from the bytes;
// the settings read are written over that file and read back to the same values; every line the
// writer does not own (any line but those of its nine keys) stays, in its order, and only the
// sections it lacked are added after them; writing the same settings again changes nothing.
#include "FuzzSupport.h"

#include "shell/core/Settings.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QTemporaryDir* Folder = nullptr;

bool SameSettings(const TAppSettings& a, const TAppSettings& b) {
    return a.Width == b.Width && a.Height == b.Height && a.X == b.X && a.Y == b.Y &&
           a.HighlightingLink == b.HighlightingLink && a.IOLabel == b.IOLabel &&
           a.CompLabel == b.CompLabel && a.MarkerValues == b.MarkerValues &&
           a.AutosaveInterval == b.AutosaveInterval && a.LiveMode == b.LiveMode;
}

QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of a settings file as its reader sees them (without line ends; a final line break
// ends the last line), less those that name one of the writer's keys, in any section and in any
// case.
QStringList ForeignLines(const QByteArray& bytes) {
    static const QStringList keys = {
        QStringLiteral("Width"),     QStringLiteral("Height"),           QStringLiteral("X"),
        QStringLiteral("Y"),         QStringLiteral("HighlightingLink"), QStringLiteral("IOLabel"),
        QStringLiteral("CompLabel"), QStringLiteral("MarkerValues"),     QStringLiteral("Interval"),
        QStringLiteral("Live")};
    QStringList lines = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QStringList foreign;
    for (const QString& l : lines) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq > 0 && keys.contains(l.left(eq).trimmed(), Qt::CaseInsensitive)) continue;
        foreign << l;
    }
    return foreign;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Folder = &FuzzTempFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = Folder->filePath(QStringLiteral("Params.ini"));
    {
        QFile f(path);
        FuzzCheck(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      f.write(bytes) == bytes.size(),
                  "the settings file can be written");
    }
    const TAppSettings read = ReadSettings(path);
    FuzzNoteRead();

    // 1. Written over the file, the values read back.
    FuzzCheck(WriteSettings(path, read), "settings are written over the file");
    const QByteArray written = Get(path);
    FuzzCheck(SameSettings(ReadSettings(path), read), "written settings read back the same");

    // 2. The lines the writer does not own stay, in order; only missing sections are added.
    const QStringList before = ForeignLines(bytes), after = ForeignLines(written);
    FuzzCheck(after.mid(0, before.size()) == before, "lines the writer does not own stay");
    static const QStringList sections = {QStringLiteral("[Size]"), QStringLiteral("[Position]"),
                                         QStringLiteral("[View]"), QStringLiteral("[Autosave]"),
                                         QStringLiteral("[Run]")};
    for (qsizetype i = before.size(); i < after.size(); ++i)
        FuzzCheck(sections.contains(after.at(i)) && after.indexOf(after.at(i), before.size()) == i,
                  "the writer adds only a section it lacked, once");

    // 3. Writing the same settings again changes nothing.
    FuzzCheck(WriteSettings(path, read) && Get(path) == written,
              "writing the same settings again writes the same bytes");
    return 0;
}
