// The Install Component dialog: a component file, the destination tab (an existing one or a new
// name), and the Install button that moves the file into the library and rebuilds the palette.
#pragma once

#include "authoring/ComponentInstaller.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDocHost;

class TInstallComponentForm : public QDialog {
    Q_OBJECT
public:
    // Messages go to `host` (which also holds the library).
    explicit TInstallComponentForm(TDocHost& host, QWidget* parent = nullptr);

    // Called after the library was reloaded: rebuild the palette pages.
    void SetPaletteRebuild(std::function<void()> rebuild);

    // The path edit's text (the main window empties it, the compiler fills it).
    void SetPath(const QString& path);
    QString Path() const;

    TComponentInstaller& Installer() { return FInstaller; }
    QComboBox* TabBox() const { return FTabBox; }
    QPushButton* InstallBtn() const { return FInstallBtn; }
    QToolButton* NewTabBtn() const { return FNewTabBtn; }

public slots:
    void PathBtnClick();
    void NewTabBtnClick();
    void InstallBtnClick();
    // "Component successfully installed", queued so that it shows after the dialog has closed.
    void InstallOk();

protected:
    void showEvent(QShowEvent* event) override;
    // The input box "New tab name"; no value when cancelled. Tests override it.
    virtual std::optional<QString> AskNewTabName();
    // The file picked in the open dialog; empty when cancelled. Tests override it.
    virtual QString AskComponentFile();

private:
    void FillTabBox();

    TDocHost& FHost; // shows the installer's messages
    TComponentInstaller FInstaller;
    QLineEdit* FPathEdit = nullptr;
    QComboBox* FTabBox = nullptr;
    QToolButton* FNewTabBtn = nullptr;
    QPushButton* FInstallBtn = nullptr;
};
