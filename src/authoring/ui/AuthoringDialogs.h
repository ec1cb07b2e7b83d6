// The dialogs of component authoring and palette configuration as the main window uses them:
// created once at start-up and shown by the Compile Component (Ctrl+F9), Install Component and
// Configure Palette (F10) commands.
#pragma once

#include <QPointer>
#include <functional>

class QWidget;
class TCircuitDoc;
class TConfigurePaletteForm;
class TDocHost;
class TInstallComponentForm;
class TNewComponentForm;

class TAuthoringDialogs {
public:
    // Messages go to `host` (which also holds the library); `rebuildPalette` rebuilds the palette
    // pages after the library changed. The dialogs are children of `parent`.
    TAuthoringDialogs(TDocHost& host, QWidget* parent, std::function<void()> rebuildPalette);
    ~TAuthoringDialogs();
    TAuthoringDialogs(const TAuthoringDialogs&) = delete;
    TAuthoringDialogs& operator=(const TAuthoringDialogs&) = delete;

    // Compile Component: builds `doc` and runs the design checks, whose findings the host shows in
    // the Warning dialog; without errors the New Component dialog opens for `doc`.
    void CompileComponent(TCircuitDoc& doc);
    // The New Component dialog for `doc`, once the design checks found no errors.
    void NewComponent(TCircuitDoc& doc, int cellSize);
    // Component > Install Component: the Install Component dialog with an empty path.
    void InstallComponent();
    // Window > Configure Palette: the library's working copy is loaded, then the dialog shows.
    void ConfigurePalette();

    TNewComponentForm& NewComponentForm() const;
    TInstallComponentForm& InstallComponentForm() const;
    TConfigurePaletteForm& ConfigurePaletteForm() const;

private:
    QPointer<TConfigurePaletteForm> FConfigure;
    QPointer<TNewComponentForm> FNew;
    QPointer<TInstallComponentForm> FInstall;
};
