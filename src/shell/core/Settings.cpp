#include "shell/core/Settings.h"

#include <QCoreApplication>
#include <QSettings>

QString SettingsFilePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Params.ini");
}

namespace {
int ReadInt(const QSettings& ini, const QString& key, int def) {
    const QVariant v = ini.value(key);
    if (!v.isValid()) return def;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : def;
}
} // namespace

TAppSettings ReadSettings(const QString& path) {
    TAppSettings s;
    const QSettings ini(path, QSettings::IniFormat);
    s.Width = ReadInt(ini, QStringLiteral("Size/Width"), s.Width);
    s.Height = ReadInt(ini, QStringLiteral("Size/Height"), s.Height);
    s.X = ReadInt(ini, QStringLiteral("Position/X"), s.X);
    s.Y = ReadInt(ini, QStringLiteral("Position/Y"), s.Y);
    s.HighlightingLink = ReadInt(ini, QStringLiteral("View/HighlightingLink"), s.HighlightingLink) != 0;
    s.IOLabel = ReadInt(ini, QStringLiteral("View/IOLabel"), s.IOLabel) != 0;
    s.CompLabel = ReadInt(ini, QStringLiteral("View/CompLabel"), s.CompLabel) != 0;
    return s;
}

bool WriteSettings(const QString& path, const TAppSettings& s) {
    QSettings ini(path, QSettings::IniFormat);
    const std::pair<const char*, int> values[] = {
        {"Size/Width", s.Width},
        {"Size/Height", s.Height},
        {"Position/X", s.X},
        {"Position/Y", s.Y},
        {"View/HighlightingLink", s.HighlightingLink ? 1 : 0},
        {"View/IOLabel", s.IOLabel ? 1 : 0},
        {"View/CompLabel", s.CompLabel ? 1 : 0},
    };
    for (const auto& [key, value] : values) {
        ini.setValue(QString::fromLatin1(key), value);
        ini.sync();
    }
    return ini.status() == QSettings::NoError;
}
