// The Configure Palette dialog: owner-drawn lists of the palette's tabs and of the selected tab's
// components with their state pictures, tool buttons to hide, show, reorder and delete them, and
// OK and Cancel.
#pragma once

#include "authoring/PaletteConfig.h"

#include <QDialog>
#include <QPixmap>

class QListWidget;
class QToolButton;
class TDocHost;

class TConfigurePaletteForm : public QDialog {
    Q_OBJECT
public:
    // Messages go to `host` (which also holds the library).
    explicit TConfigurePaletteForm(TDocHost& host, QWidget* parent = nullptr);

    // Called after a commit: rebuild the palette pages.
    void SetPaletteRebuild(std::function<void()> rebuild);
    // Window > Configure Palette: loads the library's working copy and shows the dialog modally.
    int Execute();

    TPaletteConfig& Config() { return FConfig; }
    QListWidget* TabListBox() const { return FTabList; }
    QListWidget* CompListBox() const { return FCompList; }
    // The eight tool buttons: TabStatus, TabDown, TabUp, DelTab, CompStatus, CompDown, CompUp,
    // DelComp.
    QToolButton* ToolButton(int index) const { return FButtons[index]; }

    // The five state pictures, white transparent.
    QPixmap ACTIVTABBmp, NOFOLDERTABBmp, NOTABBmp, ACTIVCOMPONENTBBmp, NOACTIVCOMPONENTBBmp;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Sync();
    void SyncButtons();
    void TabListClick(int row);
    void CompListClick(int row);
    void Run(void (TPaletteConfig::*action)());

    TDocHost& FHost;
    TPaletteConfig FConfig;
    QListWidget* FTabList = nullptr;
    QListWidget* FCompList = nullptr;
    QToolButton* FButtons[8] = {};
    QPixmap FToolImages[6];
    bool FSyncing = false;
};
