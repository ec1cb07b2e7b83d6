// The settings file Params.ini beside the executable: window geometry, the three view options and
// the autosave interval.
#pragma once

#include <QString>
#include <optional>

struct TAppSettings {
    int Width = 1000; // outer size of the main window
    int Height = 600;
    int X = 0; // left and top edge of the main window on the screen
    int Y = 0;
    bool HighlightingLink = false;
    bool IOLabel = true;
    bool CompLabel = false;
    bool MarkerValues = true;  // values beside multi-bit markers
    int AutosaveInterval = 60; // seconds between autosaves of modified documents; 0: none
    bool LiveMode = false;     // simulation follows every change
};

// The clock of one document: the 1-bit input it ticks and its rate in ticks a second (0: as fast
// as possible).
struct TClockSetting {
    QString Marker;
    double Hz = 0;
    friend bool operator==(const TClockSetting&, const TClockSetting&) = default;
};

// The folder of the executable followed by "Params.ini".
QString SettingsFilePath();

// Reads the file. A missing file, a missing key or a value that is not an integer gives the
// default; a Boolean is true when its integer is not 0.
TAppSettings ReadSettings(const QString& path);

// Writes the keys ("Size"/"Width", "Size"/"Height", "Position"/"X", "Position"/"Y",
// "View"/"HighlightingLink", "View"/"IOLabel", "View"/"CompLabel", "View"/"MarkerValues",
// "Autosave"/"Interval", "Run"/"Live"),
// Booleans as 1 or 0, creating the file when it does not exist; other keys in the file stay. False
// when the file cannot be written.
bool WriteSettings(const QString& path, const TAppSettings& settings);

// The clock remembered for the circuit file `docPath` in section "Clocks" of the settings file:
// one key per file, its absolute path percent-encoded (so that no path can break the file's
// layout), the value "marker,rate". Nothing when none is remembered or the entry does not read.
std::optional<TClockSetting> ReadClockSetting(const QString& path, const QString& docPath);
// Remembers `clock` for `docPath`, other keys staying as they are. False when the file cannot be
// written.
bool WriteClockSetting(const QString& path, const QString& docPath, const TClockSetting& clock);
