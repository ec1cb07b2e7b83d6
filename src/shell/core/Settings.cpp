/*
 * Keeps the application's settings and the clocks of single documents as text in one INI file.
 * TIniLines holds the file as a list of lines and finds or changes keys in it; the functions
 * around it choose section and key names and convert the values. Each write loads the file anew,
 * changes the lines concerned and writes everything back, which is how unrelated keys and comments
 * survive. Nothing is cached between calls.
 */
#include "shell/core/Settings.h"
#include "files/WriteFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <optional>

QString SettingsFilePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Params.ini");
}

namespace {

// The settings file as lines, handled the way the classic profile functions handle an INI file:
// section and key names match without regard to case, an updated key keeps its line, a new key
// goes to the end of its section and a new section to the end of the file.
class TIniLines {
public:
    explicit TIniLines(const QString& path) {
        QFile f(path);
        // A missing file leaves the list empty: Value then finds nothing, and SetValue builds the
        // sections from scratch.
        if (!f.open(QIODevice::ReadOnly)) return;
        const QString text = QString::fromLocal8Bit(f.readAll());
        FLines = text.split(QLatin1Char('\n'));
        for (QString& l : FLines)
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        // Splitting "a\r\nb\r\n" gives "a", "b" and an empty piece after the last line end. Kept,
        // that piece would add a blank line at every Write.
        if (!FLines.isEmpty() && FLines.last().isEmpty()) FLines.removeLast();
    }

    std::optional<QString> Value(const QString& section, const QString& key) const {
        const int line = FindKey(section, key);
        if (line < 0) return std::nullopt;
        const QString& l = FLines.at(line);
        // Only the first equals sign separates: "k = a=b" has the value "a=b".
        return l.mid(l.indexOf(QLatin1Char('=')) + 1).trimmed();
    }

    void SetValue(const QString& section, const QString& key, const QString& value) {
        const QString entry = key + QLatin1Char('=') + value;
        const int line = FindKey(section, key);
        if (line >= 0) {
            // The key keeps its spelling in the file; only the value changes.
            const QString& l = FLines.at(line);
            FLines[line] = l.left(l.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
            return;
        }
        const int start = FindSection(section);
        if (start < 0) {
            FLines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
            return;
        }
        // After the last entry of the section (blank lines before the next section stay there).
        int end = start + 1;
        // Example: "[View]" at index 4, an entry at 5, a blank line at 6 and "[Run]" at 7. The
        // loop raises insertAt to 6 and leaves it there, so the new entry lands before the blank
        // line. In a section without entries it stays right below the header.
        int insertAt = end;
        for (; end < FLines.size() && !IsSection(FLines.at(end)); ++end)
            if (!FLines.at(end).trimmed().isEmpty()) insertAt = end + 1;
        FLines.insert(insertAt, entry);
    }

    bool Write(const QString& path) const {
        // Every line gets a CR LF ending, whatever ending it was read with.
        QByteArray bytes;
        for (const QString& l : FLines)
            bytes += l.toLocal8Bit() + "\r\n";
        return WriteFileInOneStep(path, bytes);
    }

private:
    static bool IsSection(const QString& line) {
        const QString t = line.trimmed();
        return t.startsWith(QLatin1Char('[')) && t.contains(QLatin1Char(']'));
    }
    static QString SectionName(const QString& line) {
        // Needs a line that IsSection accepts, since the closing bracket gives the length: "[ View
        // ]" yields "View".
        const QString t = line.trimmed();
        return t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    }
    int FindSection(const QString& section) const {
        // The first section of that name wins; a second one further down is neither read nor
        // changed.
        for (int i = 0; i < FLines.size(); ++i)
            if (IsSection(FLines.at(i)) &&
                SectionName(FLines.at(i)).compare(section, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    int FindKey(const QString& section, const QString& key) const {
        const int start = FindSection(section);
        if (start < 0) return -1;
        for (int i = start + 1; i < FLines.size() && !IsSection(FLines.at(i)); ++i) {
            const QString& l = FLines.at(i);
            const int eq = l.indexOf(QLatin1Char('='));
            // The test eq > 0 drops lines without an equals sign and lines with nothing before it.
            // A line such as ";Width=5" does not match "Width", because the semicolon counts as
            // part of its name.
            if (eq > 0 && l.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }

    QStringList FLines;
};

int ReadInt(const TIniLines& ini, const char* section, const char* key, int def) {
    const std::optional<QString> v =
        ini.Value(QString::fromLatin1(section), QString::fromLatin1(key));
    if (!v) return def;
    bool ok = false;
    const int n = v->toInt(&ok);
    // Text that is not wholly an integer, such as "12px", falls back to the default too.
    return ok ? n : def;
}

} // namespace

TAppSettings ReadSettings(const QString& path) {
    TAppSettings s;
    const TIniLines ini(path);
    // Each member still holds its initial value when it is passed as the default, so the defaults
    // are stated in TAppSettings alone.
    s.Width = ReadInt(ini, "Size", "Width", s.Width);
    s.Height = ReadInt(ini, "Size", "Height", s.Height);
    s.X = ReadInt(ini, "Position", "X", s.X);
    s.Y = ReadInt(ini, "Position", "Y", s.Y);
    s.HighlightingLink = ReadInt(ini, "View", "HighlightingLink", s.HighlightingLink) != 0;
    s.IOLabel = ReadInt(ini, "View", "IOLabel", s.IOLabel) != 0;
    s.CompLabel = ReadInt(ini, "View", "CompLabel", s.CompLabel) != 0;
    s.MarkerValues = ReadInt(ini, "View", "MarkerValues", s.MarkerValues) != 0;
    s.AutosaveInterval = ReadInt(ini, "Autosave", "Interval", s.AutosaveInterval);
    s.LiveMode = ReadInt(ini, "Run", "Live", s.LiveMode) != 0;
    return s;
}

bool WriteSettings(const QString& path, const TAppSettings& s) {
    TIniLines ini(path);
    const struct {
        const char* Section;
        const char* Key;
        int Value;
    } values[] = {
        {"Size", "Width", s.Width},
        {"Size", "Height", s.Height},
        {"Position", "X", s.X},
        {"Position", "Y", s.Y},
        {"View", "HighlightingLink", s.HighlightingLink ? 1 : 0},
        {"View", "IOLabel", s.IOLabel ? 1 : 0},
        {"View", "CompLabel", s.CompLabel ? 1 : 0},
        {"View", "MarkerValues", s.MarkerValues ? 1 : 0},
        {"Autosave", "Interval", s.AutosaveInterval},
        {"Run", "Live", s.LiveMode ? 1 : 0},
    };
    // In a new file this table order is also the order of the sections and keys.
    for (const auto& v : values)
        ini.SetValue(QString::fromLatin1(v.Section), QString::fromLatin1(v.Key),
                     QString::number(v.Value));
    return ini.Write(path);
}

namespace {
QString ClockKey(const QString& docPath) {
    // Encoding matters for the equals sign above all, as FindKey would cut the key there: "C:/a=b"
    // becomes "C%3A%2Fa%3Db". The result is plain ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(docPath).absoluteFilePath()));
}
} // namespace

std::optional<TClockSetting> ReadClockSetting(const QString& path, const QString& docPath) {
    const TIniLines ini(path);
    const std::optional<QString> v = ini.Value(QStringLiteral("Clocks"), ClockKey(docPath));
    if (!v) return std::nullopt;
    // The last comma separates, so a marker name may itself contain commas: "A,B,2.5" gives the
    // marker "A,B" and the rate 2.5. An entry with no comma or an empty marker is refused.
    const int comma = v->lastIndexOf(QLatin1Char(','));
    if (comma <= 0) return std::nullopt;
    bool ok = false;
    const double hz = v->mid(comma + 1).toDouble(&ok);
    // A rate of 0 is a valid setting, so only negative or unreadable rates count as nothing
    // remembered.
    if (!ok || hz < 0) return std::nullopt;
    return TClockSetting{v->left(comma), hz};
}

bool WriteClockSetting(const QString& path, const QString& docPath, const TClockSetting& clock) {
    TIniLines ini(path);
    // QString::number writes a decimal point in any locale, so the rate never brings in a comma
    // that ReadClockSetting would split at.
    ini.SetValue(QStringLiteral("Clocks"), ClockKey(docPath),
                 clock.Marker + QLatin1Char(',') + QString::number(clock.Hz));
    return ini.Write(path);
}
