// The settings file Params.ini beside the executable: window geometry, the three view options and
// the autosave interval.
#pragma once

#include <QString>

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
};

// The folder of the executable followed by "Params.ini".
QString SettingsFilePath();

// Reads the file. A missing file, a missing key or a value that is not an integer gives the
// default; a Boolean is true when its integer is not 0.
TAppSettings ReadSettings(const QString& path);

// Writes the keys ("Size"/"Width", "Size"/"Height", "Position"/"X", "Position"/"Y",
// "View"/"HighlightingLink", "View"/"IOLabel", "View"/"CompLabel", "View"/"MarkerValues",
// "Autosave"/"Interval"),
// Booleans as 1 or 0, creating the file when it does not exist; other keys in the file stay. False
// when the file cannot be written.
bool WriteSettings(const QString& path, const TAppSettings& settings);
