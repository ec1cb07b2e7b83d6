// The main window: document tabs, palette, tree panel, object inspector, commands and dialogs.
#pragma once

#include "document/CrcDoc.h"
#include "shell/ObjectInspector.h"
#include "shell/core/Recovery.h"
#include "shell/core/Settings.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <initializer_list>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class TAboutBox;
class TClockControl;
class TClockForm;
class TLiveRun;
class TAuthoringDialogs;
class TDocTree;
class TDocView;
class TIOResultsForm;
class TLibrary;
class TPalettePages;
class TTestVectorsForm;
class TWarningForm;

// A document tab: it carries exactly one document and the view that shows it.
class TWirebookTabSheet : public QWidget {
    Q_OBJECT
public:
    TWirebookTabSheet(TDocHost& host, QWidget* parent = nullptr);
    ~TWirebookTabSheet() override;

    TCircuitDoc* Doc() const { return FDoc.get(); }
    TDocView* View() const { return FView; }
    // Destroys the view and then the document; the empty sheet stays until it is deleted.
    void DestroyDoc();

private:
    std::unique_ptr<TCircuitDoc> FDoc;
    TDocView* FView = nullptr;
};

// The tab bar of the documents: the active tab is moved by dragging it onto another tab's header.
class TDocTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TDocTabBar(QWidget* parent = nullptr);
    // The drop: the first tab whose header holds `point` takes the active tab's place. A drop
    // outside every header does nothing. True when a tab moved.
    bool DropAt(QPoint point);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint FPressPos;
    bool FPressed = false;
    bool FDragging = false;
};

// The document page control: a tab widget over a TDocTabBar.
class TDocPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TDocPageControl(QWidget* parent = nullptr);
    TDocTabBar* Bar() const { return FBar; }

private:
    TDocTabBar* FBar;
};

class TMainForm : public QMainWindow, public TDocHost, public TInspectorContext {
    Q_OBJECT
public:
    // `settingsPath` is the settings file read now and written when the window is destroyed;
    // `libPath` the library folder (with a trailing "/") loaded at the first activation.
    explicit TMainForm(const QString& settingsPath = SettingsFilePath(),
                       const QString& libPath = QString(), QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- fields the other parts read ----
    bool ExitFlag = false;
    TCircuitDoc* ActivDoc = nullptr;
    int OldObjInspectorWidth = 210;
    TObjectInspector* ObjectInspector = nullptr;

    TLibrary& Lib() { return *FLib; }
    bool LibraryBuilt() const { return FLibraryBuilt; }

    // ---- commands ----
    void ActNewExecute();
    void ActOpenExecute();
    // Opens `path` as Open does after its dialog (command-line files go this way too).
    void OpenPath(const QString& path);
    // Opens the files named on the editor's command line, relative names against the current
    // folder; a name that is no file is reported and skipped.
    void OpenCommandLineFiles(const QStringList& files);
    void ActSaveExecute();
    // True when the document was written; false when the dialog was cancelled or writing failed.
    bool ActSaveAsExecute();
    void ActSaveAllExecute();
    void ActCloseExecute();
    void ActCloseAllExecute();
    void ActExitExecute();
    void ActConfigurePaletteExecute();
    void ActObjectInspectorExecute();
    void ActIOResultsExecute();
    // ---- File > Export (MainExport.cpp) ----
    // Writes the active document as a Verilog netlist, its top module named after the document.
    void ActExportVerilogExecute();
    // Writes the picture of the active document (the selection when there is one) as PNG, SVG
    // or PDF, by the extension chosen.
    void ActExportPictureExecute();
    // ---- the Run menu (MainRun.cpp) ----
    // Runs the active document once; clears the run result in status panel 4.
    void ActRunExecute();
    // Runs the active document until its memory rests (or TSettleResult::DefaultMaxRuns runs)
    // and shows how that went in status panel 4.
    void ActRunUntilStableExecute();
    // Shows the Test Vectors dialog (not modal) and brings it to the front.
    void ActTestVectorsExecute();
    // ---- live simulation and the clock (MainLive.cpp) ----
    // Live Mode on or off (the action's check mark): on, the active document runs until stable
    // after every change that can change a value.
    void ActLiveExecute();
    // Run > Clock...: the clock input and rate of the active document.
    void ActClockExecute();
    // One tick of the active document's clock.
    void ActTickExecute();
    // Starts or stops ticking the active document's clock at its rate.
    void ActTickingExecute();
    // The clock of `doc`: chosen in this session, else remembered for its file, else none.
    TClockSetting ClockOf(TCircuitDoc* doc);
    // Chooses the clock of `doc`, remembered for its file (when it has one) across sessions.
    void SetClockOf(TCircuitDoc* doc, const TClockSetting& clock);
    TLiveRun& Live() const { return *FLive; }
    TClockControl& Clock() const { return *FClock; }
    TClockForm& ClockForm() const { return *FClockForm; }
    void ActCompileExecute();
    void ActAboutExecute();
    // ---- the Edit menu (MainEdit.cpp) ----
    void ActUndoExecute();
    void ActRedoExecute();
    void ActCutExecute();
    // Puts the active document's selection on the system clipboard: the circuit in Wirebook's
    // own format and a PNG picture of it for other programs.
    void ActCopyExecute();
    // Pastes the clipboard's circuit at the grid point under the pointer when the pointer is over
    // the document, else two cells right of and below where it was copied from.
    void ActPasteExecute();
    void ActDuplicateExecute();
    void ActSelectAllExecute();
    // Undo and Redo enabled and named after the next steps of `doc` (nullptr: the active document).
    void UpdateEditActions(TCircuitDoc* doc = nullptr);
    void ItLinkHighClick();
    void ItIOLabelClick();
    void ItCompLabelClick();
    void ItMarkerValuesClick();
    // View menu: zoom of the active document's view.
    void ActZoomInExecute();
    void ActZoomOutExecute();
    void ActZoomActualExecute();
    void ActFitExecute();
    void ActFitSelectionExecute();
    // Shows the active document's zoom in the status bar.
    void UpdateZoomStatus();
    void ItInstallComponentClick();

    // The next free tab caption for `tabTitle` ("New" gives "New 1", "New 2", ...).
    QString GenerateNewTabName(const QString& tabTitle) const;
    // Builds the library, its palette pages and shows its warnings, once (the first activation).
    void FormActivate();
    // The deferred tree selection (posted after a key press or click in the tree).
    void TreeSelect();
    // Handlers of the document page control.
    void DocPageControlChange(int index);

    // ---- autosave and crash recovery (MainRecovery.cpp) ----
    // Writes the recovery data of every modified document; the others have none.
    void AutosaveDocuments();
    // Offers, one by one, the documents autosaved by editors that did not end normally.
    void OfferRecoveredDocuments();
    TRecoveryStore& Recovery() const { return *FRecovery; }

    // ---- parts of the window ----
    TDocPageControl* DocPageControl() const { return FDocPageControl; }
    TDocTabBar* DocTabBar() const { return FDocTabBar; }
    QTabWidget* PalettePageControl() const { return FPalettePageControl; }
    TPalettePages* Palette() const { return FPalette; }
    QTreeView* TreeView() const { return FTreeView; }
    TDocTree* DocTree() const { return FDocTree; }
    QWidget* LeftPanel() const { return FLeftPanel; }
    QSplitter* LeftSplitter() const { return FLeftSplitter; }
    QWidget* PropertyPanel() const { return FPropertyPanel; }
    QToolBar* ToolBar() const { return FToolBar; }
    QString StatusText(int panel) const;
    // Sets status bar panel `panel`; panel 3 (the path) drops a run result shown for another
    // document.
    void SetStatusText(int panel, const QString& text);
    TWarningForm* WarningForm() const { return FWarning; }
    TIOResultsForm* IOResultsForm() const { return FIOResults; }
    TTestVectorsForm* TestVectorsForm() const { return FTestVectors; }
    TAboutBox* AboutBox() const { return FAbout; }
    TAuthoringDialogs& AuthoringDialogs() const { return *FDialogs; }
    TWirebookTabSheet* Sheet(int index) const;
    TWirebookTabSheet* SheetOf(const TCircuitDoc* doc) const;
    TDocView* ViewOf(const TCircuitDoc* doc) const;
    int TabCount() const;
    QStringList TabCaptions() const;

    QAction* ActNew = nullptr;
    QAction* ActOpen = nullptr;
    QAction* ActSave = nullptr;
    QAction* ActSaveAs = nullptr;
    QAction* ActSaveAll = nullptr;
    QAction* ActExportVerilog = nullptr;
    QAction* ActExportPicture = nullptr;
    QAction* ActClose = nullptr;
    QAction* ActCloseAll = nullptr;
    QAction* ActExit = nullptr;
    QAction* ActConfigurePalette = nullptr;
    QAction* ActObjectInspector = nullptr;
    QAction* ActIOResults = nullptr;
    QAction* ActRun = nullptr;
    QAction* ActRunUntilStable = nullptr;
    QAction* ActTestVectors = nullptr;
    QAction* ActLive = nullptr;
    QAction* ActClock = nullptr;
    QAction* ActTick = nullptr;
    QAction* ActTicking = nullptr;
    QAction* ActCompile = nullptr;
    QAction* ActAbout = nullptr;
    QAction* ItLinkHigh = nullptr;
    QAction* ItIOLabel = nullptr;
    QAction* ItCompLabel = nullptr;
    QAction* ItMarkerValues = nullptr;
    QAction* ActZoomIn = nullptr;
    QAction* ActZoomOut = nullptr;
    QAction* ActZoomActual = nullptr;
    QAction* ActFit = nullptr;
    QAction* ActFitSelection = nullptr;
    QAction* ItInstallComponent = nullptr;
    QAction* ActUndo = nullptr;
    QAction* ActRedo = nullptr;
    QAction* ActCut = nullptr;
    QAction* ActCopy = nullptr;
    QAction* ActPaste = nullptr;
    QAction* ActDuplicate = nullptr;
    QAction* ActSelectAll = nullptr;

    // How the Configure Palette, New Component and Install Component dialogs are shown. The
    // window sets them to its own dialogs (shown through ExecDialog); tests may replace them. The
    // New Component dialog gets the active document's cell size.
    std::function<void()> ShowConfigurePalette;
    std::function<void(int cellSize)> ShowNewComponent;
    std::function<void()> ShowInstallComponent;

    // The settings as they would be written now (window geometry and view options).
    TAppSettings CurrentSettings() const;

    // ---- TDocHost ----
    TLibrary& Library() override { return *FLib; }
    bool HighlightingLink() const override { return FHighlightingLink; }
    bool IOLabel() const override { return FIOLabel; }
    bool CompLabel() const override { return FCompLabel; }
    bool MarkerValues() const override { return FMarkerValues; }
    void ShowPointer(TCircuitDoc* doc, int32_t x, int32_t y) override;
    void ShowModified(TCircuitDoc* doc, bool modified) override;
    void RepaintDocument(TCircuitDoc* doc) override;
    void RefreshInspector(TCircuitDoc* doc) override;
    void InspectElement(TCircuitDoc* doc, TComponentType type, void* element) override;
    void HideInspector(TCircuitDoc* doc) override;
    void ResetOperation() override;
    // A palette button was clicked: every document takes its tool, the active one's wire ends.
    void ToolChosen(int32_t tool);
    void SetToolOfDocuments(int32_t tool);
    void HistoryChanged(TCircuitDoc* doc) override;
    void EditBegins(TCircuitDoc* doc) override;
    void InputChanged(TCircuitDoc* doc) override;
    void EditInputValue(TCircuitDoc* doc, TIOMarker& marker) override;
    void CloseActiveDocument() override;
    TMsgResult MessageBox(const QString& text, TMsgIcon icon, int buttons) override;
    void ShowWarning(const QString& caption, const QStringList& lines) override;

    // ---- TInspectorContext ----
    TCircuitDoc* InspectedDocument() override { return ActivDoc; }

protected:
    // What the user answers; tests override these to answer without windows.
    virtual TMsgResult AskMessage(const QString& text, TMsgIcon icon, int buttons);
    // The chosen file name, empty when the dialog was cancelled.
    virtual QString AskOpenFileName();
    virtual QString AskSaveFileName(const QString& folder, const QString& fileName);
    // The file an export goes to (`path` proposed), empty when the dialog was cancelled.
    virtual QString AskExportFileName(const QString& caption, const QString& path,
                                      const QString& filter);
    // Shows a modal dialog and returns its result.
    virtual int ExecDialog(QDialog& dialog);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One command: where its action is kept, its caption, shortcuts and tool-bar icon (empty:
    // none), and its handler (null: the caller connects it).
    struct TActionDef {
        QAction** Target;
        const char* Caption;
        QList<QKeySequence> Shortcuts;
        const char* Icon;
        void (TMainForm::*Handler)();
    };
    // Makes the actions of `defs`, window-wide shortcuts, added to the main window.
    void AddActions(std::initializer_list<TActionDef> defs);
    void CreateActions();
    void CreateMenus();
    void CreateEditActions();
    void CreateViewActions();
    void CreateLiveActions();
    // After a live run of `doc` or a tick: the result in status panel 4, the IO Results dialog
    // refilled when it is open.
    void ShowLiveResult(TCircuitDoc& doc, const QString& text, bool ok);
    void FocusDocument();
    // Pastes `bytes` into the active document as PasteCircuit does; a refusal is shown.
    void Paste(const QByteArray& bytes, std::optional<QPoint> at, const QString& label);
    void CreateToolBar(QWidget* panel);
    void CreateLeftPanel();
    void CreateStatusBar();
    void ApplySettings(const TAppSettings& settings);
    // Status panel 4: the result of Run Until Stable on the active document, or nothing.
    void ShowRunResult(const QString& text, bool settled);
    void ClearRunResult();

    // Binds a document to the tree view and the inspector and fills the tree.
    void BindDocument(TCircuitDoc* doc);
    // Creates a tab with a new document, captioned `caption`; it does not become the active page.
    TWirebookTabSheet* NewSheet(const QString& caption);
    // Destroys the document of `sheet` and then the sheet; the page control activates the tab to
    // the right, or the first one.
    void CloseSheet(TWirebookTabSheet* sheet);
    // Step 2 of Close and Close All: a new document when no tab is left, else the active page's
    // document becomes the active document again.
    void AfterClose();
    // Writes `doc` to its path; false (after the error box) when writing failed.
    bool WriteDoc(TCircuitDoc* doc, const QString& path);
    void SetCurrentSheet(TWirebookTabSheet* sheet);
    void TreeViewChange();
    void SetLeftPanelShown(bool shown);
    void StartRecovery(int seconds);
    void ForgetRecovery(const TCircuitDoc* doc);
    void EndRecovery();
    TCircuitDoc* RestoreDocument(const TRecoveredDoc& found);

    QString FSettingsPath;
    QString FLibPath;
    std::unique_ptr<TLibrary> FLib;
    bool FLibraryBuilt = false;
    bool FActivated = false;
    bool FShownOnce = false;
    bool FHighlightingLink = false;
    bool FIOLabel = true;
    bool FCompLabel = false;
    bool FMarkerValues = true;
    bool FSwitchingTabs = false;  // the page control changes pages on its own, not the user
    bool FWarningPending = false; // Compile Component shows the Warning dialog itself
    bool FExiting = false;        // Exit has closed every document: the window may go
    TAppSettings FLoadedSettings;
    std::unique_ptr<TRecoveryStore> FRecovery;
    bool FAutosaveFailed = false; // reported once until a write succeeds again

    QToolBar* FToolBar = nullptr;
    QTabWidget* FPalettePageControl = nullptr;
    TPalettePages* FPalette = nullptr;
    QSplitter* FLeftSplitter = nullptr;
    QSplitter* FTreeSplitter = nullptr;
    QWidget* FLeftPanel = nullptr;
    QWidget* FPropertyPanel = nullptr;
    QTreeView* FTreeView = nullptr;
    TDocTree* FDocTree = nullptr;
    TDocPageControl* FDocPageControl = nullptr;
    TDocTabBar* FDocTabBar = nullptr;
    static constexpr int StatusPanels = 6; // X, Y, Modified, path, run result, zoom
    QLabel* FStatus[StatusPanels] = {};
    // The document the run result in panel 4 is about, by its view (gone with the document),
    // and the path it had then (a document opened into the first "New 1" keeps its view).
    QPointer<TDocView> FRunView;
    QString FRunPath;
    TWarningForm* FWarning = nullptr;
    TIOResultsForm* FIOResults = nullptr;
    TTestVectorsForm* FTestVectors = nullptr;
    TAboutBox* FAbout = nullptr;
    std::unique_ptr<TAuthoringDialogs> FDialogs;
    TLiveRun* FLive = nullptr;
    TClockControl* FClock = nullptr;
    TClockForm* FClockForm = nullptr;
    QHash<const TCircuitDoc*, TClockSetting> FClocks; // chosen in this session
};
