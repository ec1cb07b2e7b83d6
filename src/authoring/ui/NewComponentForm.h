// The New Component dialog: class name, icon and body pictures (loaded or generated), the design
// surface for the body and its pins, and the compile button that writes the component and offers
// its installation.
#pragma once

#include "authoring/DesignSurface.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;
class TCircuitDoc;
class TDesignSurfaceView;
class TDocHost;
class TInstallComponentForm;

class TNewComponentForm : public QDialog {
    Q_OBJECT
public:
    // Messages go to `host` (which also holds the library).
    explicit TNewComponentForm(TDocHost& host, QWidget* parent = nullptr);

    // Set by the main window before it shows the dialog.
    void SetDocument(TCircuitDoc* doc) { FDoc = doc; }
    void SetCellSize(int cellSize) { FSurface.CellSize = cellSize; }
    // The dialog shown after a compile the user wants installed.
    void SetInstallForm(TInstallComponentForm* form) { FInstallForm = form; }
    // The folder compiled components are written to, with a trailing "/" (default: Temp beside
    // the executable; it is not created).
    void SetTempDir(const QString& dir) { FTempDir = dir; }
    // The folder the body picture's file dialog starts in: the plain bodies of the default frame
    // sizes that the build puts beside the executable (default: Bodies beside the executable).
    void SetBodiesDir(const QString& dir) { FBodiesDir = dir; }
    const QString& BodiesDir() const { return FBodiesDir; }

    TDesignSurface& Surface() { return FSurface; }
    TDesignSurfaceView* SurfaceView() const { return FView; }
    QLineEdit* ClassNameEdit() const { return FClassNameEdit; }
    QScrollBar* ScrollBar() const { return FScrollBar; }
    QToolButton* CompileBtn() const { return FCompileBtn; }
    QToolButton* IcoBtn() const { return FIcoBtn; }
    QToolButton* BodyBtn() const { return FBodyBtn; }
    QToolButton* GenerateBtn() const { return FGenerateBtn; }
    QString StatusText(int panel) const;

    // Loads a picture file as the icon or the body picture; false (with a message) when it is
    // not a readable bitmap.
    bool LoadIcon(const QString& path);
    bool LoadBody(const QString& path);

public slots:
    void CompileBtnClick();
    void IcoBtnClick();
    void BodyBtnClick();
    // Replaces the body picture with one drawn for the frame's size, the class name and the pins
    // where they are now; pressed again after pins moved, it draws them in their new rows.
    void GenerateBtnClick();
    // Shows the Install Component dialog; queued after a compile so that it opens once this
    // dialog has closed.
    void Install();

protected:
    void showEvent(QShowEvent* event) override;
    // The file picked for a picture in a dialog that starts in `folder` (empty: the current
    // folder); empty when the user cancels. Tests override it.
    virtual QString AskPictureFile(const QString& folder);

private:
    bool LoadPicture(const QString& path, TBmpPicture& into);
    void SyncFromSurface();

    TDocHost& FHost;
    TCircuitDoc* FDoc = nullptr;
    TInstallComponentForm* FInstallForm = nullptr;
    QString FTempDir;
    QString FBodiesDir;
    TDesignSurface FSurface;

    QLabel* FIconImage = nullptr;
    QLineEdit* FClassNameEdit = nullptr;
    QToolButton* FCompileBtn = nullptr;
    QToolButton* FIcoBtn = nullptr;
    QToolButton* FBodyBtn = nullptr;
    QToolButton* FGenerateBtn = nullptr;
    TDesignSurfaceView* FView = nullptr;
    QScrollBar* FScrollBar = nullptr;
    QLabel* FStatus[3] = {};
};
