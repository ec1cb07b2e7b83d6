// The main window's construction: layout, actions, menus, tool bar, status bar, settings, and
// the first activation that builds the library.
#include "shell/Main.h"
#include "shell/ClockControl.h"
#include "shell/LiveRun.h"

#include "authoring/ui/AuthoringDialogs.h"
#include "authoring/ui/NewComponentForm.h"
#include "compiler/ui/IOResults.h"
#include "files/DocTree.h"
#include "library/Lib.h"
#include "library/ui/ConfigurePaletteForm.h"
#include "library/ui/InstallComponentForm.h"
#include "library/ui/PalettePages.h"
#include "library/ui/SpeedButton.h"
#include "shell/About.h"
#include "shell/DocView.h"
#include "shell/Icons.h"
#include "shell/TreeDelegate.h"
#include "shell/Warning.h"
#include "verify/ui/TestVectors.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// The width range of the left panel while it is shown. SetLeftPanelShown replaces both limits with
// 1 to hide the panel and restores them afterwards.
constexpr int kLeftMin = 150;
constexpr int kLeftMax = 400;

// The title strip's separator: a grey line of width 2 across the strip.
class TSepPaintBox : public QWidget {
public:
    explicit TSepPaintBox(QWidget* parent) : QWidget(parent) { setFixedHeight(15); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(QColor(128, 128, 128), 2));
        p.drawLine(3, 8, width() - 3, 8);
    }
};
} // namespace

// Builds the window from top to bottom, then the dialogs, then applies the settings and opens the
// first document. The library object is only created here; its content is read by FormActivate,
// once the window is up. An empty libPath means the Lib directory beside the executable.
TMainForm::TMainForm(const QString& settingsPath, const QString& libPath, QWidget* parent)
    : QMainWindow(parent), FSettingsPath(settingsPath),
      FLibPath(libPath.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Lib/")
                                 : libPath),
      FLib(std::make_unique<TLibrary>()) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Wirebook"));
    resize(817, 540);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolPanel = new QFrame(central);
    toolPanel->setFixedHeight(43);
    toolPanel->setFrameShape(QFrame::NoFrame);
    // Must come before the tool bar and the menus, which copy the action pointers. Both take a
    // null pointer in their lists as a separator, so an action made too late would silently turn
    // into one.
    CreateActions();
    CreateToolBar(toolPanel);
    layout->addWidget(toolPanel);

    FPalettePageControl = new QTabWidget(central);
    FPalettePageControl->setFixedHeight(64);
    FPalettePageControl->setFocusPolicy(Qt::NoFocus);
    FPalettePageControl->setDocumentMode(true);
    layout->addWidget(FPalettePageControl);
    FPalette = new TPalettePages(
        *FLib, *FPalettePageControl, [this](int32_t tool) { ToolChosen(tool); }, this);

    FLeftSplitter = new QSplitter(Qt::Horizontal, central);
    FLeftSplitter->setChildrenCollapsible(false);
    FLeftSplitter->setHandleWidth(3);
    CreateLeftPanel();
    FDocPageControl = new TDocPageControl(FLeftSplitter);
    FDocTabBar = FDocPageControl->Bar();
    FDocPageControl->setDocumentMode(true);
    // These two calls fix the order in the splitter: index 0 is the panel, index 1 the documents.
    // The stretch factors, the sizes and SetLeftPanelShown all rely on it.
    FLeftSplitter->addWidget(FLeftPanel);
    FLeftSplitter->addWidget(FDocPageControl);
    // Factor 0 against 1 gives the width gained by a larger window to the documents, while the
    // panel keeps its own.
    FLeftSplitter->setStretchFactor(0, 0);
    FLeftSplitter->setStretchFactor(1, 1);
    FLeftSplitter->setSizes({210, 600});
    layout->addWidget(FLeftSplitter, 1);
    setCentralWidget(central);

    CreateMenus();
    CreateStatusBar();

    // Connected before ActNewExecute below, so that the first document's tab becoming current is
    // reported like a later one.
    connect(FDocPageControl, &QTabWidget::currentChanged, this, &TMainForm::DocPageControlChange);

    FAbout = new TAboutBox(this);
    FIOResults = new TIOResultsForm(this);
    // The dialog lives as long as the window while documents come and go, so it is given a
    // function that reads ActivDoc when asked, not a pointer fixed now. The answer can be nullptr.
    FIOResults->SetDocumentProvider([this]() -> const TCircuitDoc* { return ActivDoc; });
    FWarning = new TWarningForm(this);
    FTestVectors = new TTestVectorsForm(this);
    FTestVectors->SetDocumentProvider([this] { return ActivDoc; });
    // The rows run there set the document's inputs: a run result shown for it is stale.
    FTestVectors->SetRunHandler([this](TCircuitDoc* doc) {
        if (doc == ActivDoc) ClearRunResult();
    });

    // The authoring and palette dialogs; the ones that change the library rebuild the palette.
    FDialogs = std::make_unique<TAuthoringDialogs>(*this, this, [this] {
        FPalette->LoadToPalettePages();
        FPalette->PaletteResize();
        // Raises the library generation, so the active document builds again at its next live run
        // even though its own edit count has not moved.
        FLive->LibraryChanged();
    });
    ShowConfigurePalette = [this] { ExecDialog(FDialogs->ConfigurePaletteForm()); };
    // The document is lent to the form only while the dialog is open. Setting it back to nullptr
    // keeps the form, which stays around for the next time, from pointing at a document that has
    // been closed since.
    ShowNewComponent = [this](int cellSize) {
        if (!ActivDoc) return;
        TNewComponentForm& form = FDialogs->NewComponentForm();
        form.SetCellSize(cellSize);
        form.SetDocument(ActivDoc);
        ExecDialog(form);
        form.SetDocument(nullptr);
    };
    ShowInstallComponent = [this] {
        TInstallComponentForm& form = FDialogs->InstallComponentForm();
        form.SetPath(QString());
        ExecDialog(form);
    };

    // Start-up: settings, then one empty document "New 1".
    FLoadedSettings = ReadSettings(FSettingsPath);
    // The loaded settings are kept in a member because two later steps need them: showEvent
    // corrects the size with them, and CurrentSettings writes the autosave interval back from
    // them.
    ApplySettings(FLoadedSettings);
    StartRecovery(FLoadedSettings.AutosaveInterval);
    ActNewExecute();
}

// The documents have to go inside this body: members such as FLib are destroyed right after it,
// and the child widgets only later, by the base class. The settings are written first, while the
// window's frame and the check marks they are read from are still as the user left them.
TMainForm::~TMainForm() {
    WriteSettings(FSettingsPath, CurrentSettings());
    // The clock's thread ends before any document goes.
    FClock->Stop();
    EndRecovery();
    // The documents go before the tree and the library they refer to.
    for (int i = TabCount() - 1; i >= 0; --i)
        if (TWirebookTabSheet* sheet = Sheet(i)) sheet->DestroyDoc();
    // The tabs outlive their documents for a while, so the pointer is cleared instead of being
    // left on a destroyed one.
    ActivDoc = nullptr;
}

// Makes one action per table row, owned by the window, and stores it through the row's Target
// pointer, which is how members such as ActNew get their value.
void TMainForm::AddActions(std::initializer_list<TActionDef> defs) {
    for (const TActionDef& d : defs) {
        auto* a = new QAction(QString::fromLatin1(d.Caption), this);
        a->setShortcuts(d.Shortcuts);
        a->setShortcutContext(Qt::WindowShortcut);
        // An empty string means no icon. The first character is read without a null test, so a row
        // has to give "" and not nullptr.
        if (*d.Icon) a->setIcon(ActionIcon(QString::fromLatin1(d.Icon)));
        // Rows without a handler are connected by CreateActions itself, which needs a lambda for
        // them.
        if (d.Handler) connect(a, &QAction::triggered, this, d.Handler);
        // Adding the action to the window makes its shortcut work whether or not a menu or tool
        // bar shows it.
        addAction(a);
        *d.Target = a;
    }
}

void TMainForm::CreateActions() {
    AddActions({
        {&ActNew, "New", {QKeySequence(Qt::CTRL | Qt::Key_N)}, "new", &TMainForm::ActNewExecute},
        {&ActOpen,
         "Open",
         {QKeySequence(Qt::CTRL | Qt::Key_O)},
         "open",
         &TMainForm::ActOpenExecute},
        {&ActSave,
         "Save",
         {QKeySequence(Qt::CTRL | Qt::Key_S)},
         "save",
         &TMainForm::ActSaveExecute},
        {&ActSaveAs, "Save As", {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)}, "", nullptr},
        {&ActSaveAll,
         "Save All",
         {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S)},
         "saveall",
         &TMainForm::ActSaveAllExecute},
        {&ActExportVerilog, "Export Verilog...", {}, "", &TMainForm::ActExportVerilogExecute},
        {&ActExportPicture, "Export Picture...", {}, "", &TMainForm::ActExportPictureExecute},
        {&ActClose,
         "Close",
         {QKeySequence(Qt::CTRL | Qt::Key_W)},
         "close",
         &TMainForm::ActCloseExecute},
        {&ActCloseAll,
         "Close All",
         {QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_W)},
         "closeall",
         &TMainForm::ActCloseAllExecute},
        {&ActExit,
         "Exit",
         {QKeySequence(Qt::ALT | Qt::Key_F4)},
         "exit",
         &TMainForm::ActExitExecute},
        {&ActConfigurePalette,
         "Configure Palette",
         {QKeySequence(Qt::Key_F10)},
         "palette",
         &TMainForm::ActConfigurePaletteExecute},
        {&ActObjectInspector,
         "Object Inspector",
         {QKeySequence(Qt::Key_F11)},
         "inspector",
         nullptr},
        {&ActIOResults,
         "IO Results",
         {QKeySequence(Qt::Key_F12)},
         "ioresults",
         &TMainForm::ActIOResultsExecute},
        {&ActRun, "Run", {QKeySequence(Qt::Key_F9)}, "run", &TMainForm::ActRunExecute},
        {&ActRunUntilStable,
         "Run Until Stable",
         {QKeySequence(Qt::SHIFT | Qt::Key_F9)},
         "runstable",
         &TMainForm::ActRunUntilStableExecute},
        {&ActTestVectors,
         "Test Vectors...",
         {QKeySequence(Qt::CTRL | Qt::Key_T)},
         "",
         &TMainForm::ActTestVectorsExecute},
        {&ActCompile,
         "Compile Component",
         {QKeySequence(Qt::CTRL | Qt::Key_F9)},
         "compile",
         &TMainForm::ActCompileExecute},
        {&ActAbout, "About", {QKeySequence(Qt::Key_F1)}, "", &TMainForm::ActAboutExecute},
    });
    // The lambda takes no argument, so the checked flag that triggered carries is dropped and
    // ActSaveAsExecute runs with its plain call.
    connect(ActSaveAs, &QAction::triggered, this, [this] { ActSaveAsExecute(); });
    ActObjectInspector->setCheckable(true);
    // Starts checked because the left panel is built visible; the mark and the panel have to
    // agree, as ActObjectInspectorExecute reads the mark as the panel's state.
    ActObjectInspector->setChecked(true);
    // Check marks are set by the commands: the toggle a click makes by itself is taken back.
    connect(ActObjectInspector, &QAction::triggered, this, [this] {
        // With the panel shown the mark is on. The click turns it off, this line turns it on
        // again, and ActObjectInspectorExecute then reads "shown", clears the mark and hides the
        // panel. The command therefore works the same when it is called directly, without a click.
        ActObjectInspector->setChecked(!ActObjectInspector->isChecked());
        ActObjectInspectorExecute();
    });

    ItLinkHigh = new QAction(QStringLiteral("Link Highlighting"), this);
    ItIOLabel = new QAction(QStringLiteral("IO Labels"), this);
    ItCompLabel = new QAction(QStringLiteral("Component Labels"), this);
    for (QAction* a : {ItLinkHigh, ItIOLabel, ItCompLabel})
        a->setCheckable(true);
    const std::pair<QAction*, void (TMainForm::*)()> viewItems[] = {
        {ItLinkHigh, &TMainForm::ItLinkHighClick},
        {ItIOLabel, &TMainForm::ItIOLabelClick},
        {ItCompLabel, &TMainForm::ItCompLabelClick}};
    // The same take-back as for the inspector. The init captures copy both pointers, since C++17
    // does not let a lambda capture structured bindings by name, and the array they refer to ends
    // with this function.
    for (const auto& [item, handler] : viewItems)
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler] {
            item->setChecked(!item->isChecked());
            (this->*handler)();
        });
    ItInstallComponent = new QAction(QStringLiteral("Install Component"), this);
    connect(ItInstallComponent, &QAction::triggered, this, &TMainForm::ItInstallComponentClick);
    // ActUndo, ActZoomIn, ActLive and others that the tool bar and the menus list are not made
    // above, so these calls must finish before CreateToolBar runs.
    CreateEditActions();
    CreateViewActions();
    CreateLiveActions();
}

// The menus hold the same QAction objects as the tool bar, so a caption, check mark or enabled
// state changed in one place shows in both.
void TMainForm::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(ActNew);
    file->addAction(ActOpen);
    file->addSeparator();
    file->addAction(ActSave);
    file->addAction(ActSaveAs);
    file->addAction(ActSaveAll);
    file->addAction(ActClose);
    file->addAction(ActCloseAll);
    file->addSeparator();
    file->addAction(ActExportVerilog);
    file->addAction(ActExportPicture);
    file->addSeparator();
    file->addAction(ActExit);
    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    // A null entry stands for a separator. It needs the cast because every element of a braced
    // list in a range-for must have the same type, and a bare nullptr has its own.
    for (QAction* a : {ActUndo, ActRedo, static_cast<QAction*>(nullptr), ActCut, ActCopy, ActPaste,
                       ActDuplicate, static_cast<QAction*>(nullptr), ActSelectAll})
        if (a)
            editMenu->addAction(a);
        else
            editMenu->addSeparator();
    QMenu* window = menuBar()->addMenu(QStringLiteral("Window"));
    window->addAction(ActConfigurePalette);
    window->addAction(ActObjectInspector);
    window->addAction(ActIOResults);
    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    view->addAction(ItLinkHigh);
    view->addAction(ItIOLabel);
    view->addAction(ItCompLabel);
    view->addAction(ItMarkerValues);
    view->addSeparator();
    for (QAction* a : {ActZoomIn, ActZoomOut, ActZoomActual, ActFit, ActFitSelection})
        view->addAction(a);
    QMenu* run = menuBar()->addMenu(QStringLiteral("Run"));
    run->addAction(ActRun);
    run->addAction(ActRunUntilStable);
    run->addAction(ActLive);
    run->addSeparator();
    run->addAction(ActClock);
    run->addAction(ActTick);
    run->addAction(ActTicking);
    run->addSeparator();
    run->addAction(ActTestVectors);
    QMenu* component = menuBar()->addMenu(QStringLiteral("Component"));
    component->addAction(ActCompile);
    component->addAction(ItInstallComponent);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(ActAbout);
}

void TMainForm::CreateToolBar(QWidget* panel) {
    FToolBar = new QToolBar(panel);
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    FToolBar->setIconSize(QSize(24, 24));
    FToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FToolBar->setContentsMargins(2, 2, 2, 2);
    // The order of the buttons from left to right; nullptr puts a separator there.
    const QList<QAction*> order = {ActNew,
                                   ActOpen,
                                   ActSave,
                                   ActSaveAll,
                                   ActClose,
                                   ActCloseAll,
                                   nullptr,
                                   ActUndo,
                                   ActRedo,
                                   nullptr,
                                   ActConfigurePalette,
                                   ActObjectInspector,
                                   ActIOResults,
                                   nullptr,
                                   ActZoomIn,
                                   ActZoomOut,
                                   ActFit,
                                   nullptr,
                                   ActRun,
                                   ActRunUntilStable,
                                   ActLive,
                                   ActTick,
                                   ActTicking,
                                   ActCompile,
                                   nullptr,
                                   ActExit};
    for (QAction* a : order) {
        if (!a) {
            FToolBar->addSeparator();
            continue;
        }
        FToolBar->addAction(a);
        // The bar creates the button for an action itself, so it is fetched back here to give it a
        // fixed size and a tool tip. The cast skips widgets of another kind.
        if (auto* b = qobject_cast<QToolButton*>(FToolBar->widgetForAction(a))) {
            b->setFixedSize(32, 30);
            // The buttons show icons only, so the tool tip is where the command's name can be
            // read.
            b->setToolTip(a == ActCompile ? QStringLiteral("Compile") : a->text());
            if (a == ActSaveAll) b->setText(QStringLiteral("Save All (Shift+Ctrl+S)"));
        }
    }
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FToolBar);
}

// Builds a 15 pixel strip with a close button above a vertical splitter that holds the document
// tree and the property panel. The panel's parent is FLeftSplitter, which must exist by then.
void TMainForm::CreateLeftPanel() {
    FLeftPanel = new QWidget(FLeftSplitter);
    FLeftPanel->setMinimumWidth(kLeftMin);
    FLeftPanel->setMaximumWidth(kLeftMax);
    auto* v = new QVBoxLayout(FLeftPanel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* strip = new QWidget(FLeftPanel);
    strip->setFixedHeight(15);
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(new TSepPaintBox(strip), 1);
    auto* closeBtn = new QToolButton(strip);
    closeBtn->setText(QStringLiteral("x"));
    closeBtn->setAutoRaise(true);
    closeBtn->setFixedSize(15, 15);
    closeBtn->setFocusPolicy(Qt::NoFocus);
    closeBtn->setObjectName(QStringLiteral("CloseObjBtn"));
    // Goes through the action instead of hiding the panel directly, so that the check mark in the
    // Window menu follows.
    connect(closeBtn, &QToolButton::clicked, this, [this] { ActObjectInspector->trigger(); });
    h->addWidget(closeBtn);
    v->addWidget(strip);

    FTreeSplitter = new QSplitter(Qt::Vertical, FLeftPanel);
    FTreeSplitter->setHandleWidth(3);
    FTreeSplitter->setChildrenCollapsible(false);
    FTreeView = new TDocTreeView(FTreeSplitter);
    FDocTree = new TDocTree(this);
    FDocTree->SetImages({ActionIcon(QStringLiteral("treecomponent")),
                         ActionIcon(QStringLiteral("treemarker")),
                         ActionIcon(QStringLiteral("treelink"))});
    // The model has to be set first: setModel gives the view a new selection model of its own,
    // which would replace the tree's if the two calls were swapped.
    FTreeView->setModel(&FDocTree->Model());
    FTreeView->setSelectionModel(&FDocTree->Selection());
    FTreeView->setHeaderHidden(true);
    FTreeView->setRootIsDecorated(false);
    // The user cannot fold or unfold branches; they open through expandAll, which still works and
    // is called on the document tree's signal below.
    FTreeView->setItemsExpandable(false);
    FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTreeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The tree takes the focus from a click only, so Tab does not lead into it.
    FTreeView->setFocusPolicy(Qt::ClickFocus);
    FTreeView->setIndentation(12);
    FTreeView->setItemDelegate(new TTreeDelegate(FTreeView));
    QFont treeFont(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter font.
    treeFont.setStyleHint(QFont::TypeWriter);
    treeFont.setPixelSize(13);
    FTreeView->setFont(treeFont);
    FTreeView->setMinimumHeight(40);
    connect(FDocTree, &TDocTree::ExpandAllRequested, FTreeView, &QTreeView::expandAll);
    connect(&FDocTree->Selection(), &QItemSelectionModel::currentChanged, this,
            [this] { TreeViewChange(); });
    // Keys reach the view itself but mouse events go to its viewport, so the filter is installed
    // on both.
    FTreeView->installEventFilter(this);
    FTreeView->viewport()->installEventFilter(this);

    FPropertyPanel = new QWidget(FTreeSplitter);
    // A plain child widget does not paint its background by itself; without this the grey set in
    // the palette would not show.
    FPropertyPanel->setAutoFillBackground(true);
    QPalette pal = FPropertyPanel->palette();
    pal.setColor(QPalette::Window, QColor(214, 214, 214));
    FPropertyPanel->setPalette(pal);
    FPropertyPanel->setMinimumHeight(60);
    FPropertyPanel->installEventFilter(this);
    ObjectInspector = new TObjectInspector(*this, FPropertyPanel);
    FTreeSplitter->addWidget(FTreeView);
    FTreeSplitter->addWidget(FPropertyPanel);
    FTreeSplitter->setStretchFactor(0, 0);
    FTreeSplitter->setStretchFactor(1, 1);
    FTreeSplitter->setSizes({205, 300});
    v->addWidget(FTreeSplitter, 1);
}

void TMainForm::CreateStatusBar() {
    // The path takes the free width; the run result as much as its text needs, at least its
    // minimum (a long one does not widen the window).
    const int widths[StatusPanels] = {70, 70, 120, 100, 160, 60};
    for (int i = 0; i < StatusPanels; ++i) {
        FStatus[i] = new QLabel(statusBar());
        FStatus[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        FStatus[i]->setMinimumWidth(widths[i]);
        // Panels 0, 1, 2 and 5 are fixed at 70, 70, 120 and 60 pixels. Panel 3 has at least 100
        // and takes the free width through its stretch of 1. Panel 4 has at least 160; this
        // explicit minimum replaces the label's own, which would grow with its text.
        if (i < 3 || i == 5) FStatus[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(FStatus[i], i == 3 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(true);
}

QString TMainForm::StatusText(int panel) const {
    return panel >= 0 && panel < StatusPanels ? FStatus[panel]->text() : QString();
}

void TMainForm::ApplySettings(const TAppSettings& s) {
    // The stored size is the outer size; the frame is not known before the window is shown, so
    // showEvent takes it off once it is.
    resize(std::max(s.Width, 1), std::max(s.Height, 1));
    move(s.X, s.Y);
    FHighlightingLink = s.HighlightingLink;
    FIOLabel = s.IOLabel;
    FCompLabel = s.CompLabel;
    FMarkerValues = s.MarkerValues;
    // setChecked does not emit triggered, so no click handler runs here; that is why the members
    // are set by hand above.
    ItMarkerValues->setChecked(FMarkerValues);
    ItLinkHigh->setChecked(FHighlightingLink);
    ItIOLabel->setChecked(FIOLabel);
    ItCompLabel->setChecked(FCompLabel);
    ActLive->setChecked(s.LiveMode);
    // Called directly for the same reason: setting the mark alone would not carry out the command.
    ActLiveExecute();
}

TAppSettings TMainForm::CurrentSettings() const {
    TAppSettings s;
    // Outer size and position, the counterpart of what showEvent does with them. If the inner size
    // were stored instead, the window would shrink by its frame at every start.
    const QRect frame = frameGeometry();
    s.Width = frame.width();
    s.Height = frame.height();
    s.X = frame.x();
    s.Y = frame.y();
    s.HighlightingLink = ItLinkHigh->isChecked();
    s.IOLabel = ItIOLabel->isChecked();
    s.CompLabel = ItCompLabel->isChecked();
    s.MarkerValues = ItMarkerValues->isChecked();
    // The window has no control for the interval, so the loaded value is passed through; otherwise
    // saving would reset it to the default.
    s.AutosaveInterval = FLoadedSettings.AutosaveInterval;
    s.LiveMode = ActLive->isChecked();
    return s;
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first showing corrects the size; a later one must keep what the user has set since.
    if (!FShownOnce) {
        FShownOnce = true;
        // The frame's share of the size. With a stored width of 817 and a frame adding 16, the
        // inner width becomes 801. Where the frame is not known yet the difference is 0 and the
        // size stays as it is.
        const QSize extra = frameGeometry().size() - size();
        if (extra.width() > 0 || extra.height() > 0)
            resize(std::max(FLoadedSettings.Width - extra.width(), 1),
                   std::max(FLoadedSettings.Height - extra.height(), 1));
        // The first activation, right after the window is shown.
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
    }
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A second way to the first activation besides the timer in showEvent; whichever comes first
    // does the work, and FActivated stops the other.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FormActivate() {
    if (FActivated) return;
    // Set before the library is read, because the message box below changes the window's
    // activation and so can lead back here while this call is still running.
    FActivated = true;
    if (!FLib->Init(FLibPath)) {
        MessageBox(TLibrary::DamagedMessage, TMsgIcon::Error, mbOK);
        // Queued instead of called, so that the request is handled by the event loop.
        // FLibraryBuilt stays as it was and the palette is not loaded.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    FLibraryBuilt = true;
    FPalette->LoadToPalettePages();
    FPalette->PaletteResize();
    if (!FLib->WarningList().isEmpty()) ShowWarning(QStringLiteral("Warning"), FLib->WarningList());
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (FPalette) FPalette->PaletteResize();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The decision to leave has already been made, so nothing is asked again.
    if (FExiting) {
        event->accept();
        return;
    }
    // The window's close request: Close All, which the user may cancel.
    ExitFlag = true;
    // The answer comes back through ExitFlag: it goes in as true, and the window closes only if
    // closing the documents has left it so.
    ActCloseAllExecute();
    if (ExitFlag)
        event->accept();
    else
        event->ignore();
}

void TMainForm::ActObjectInspectorExecute() {
    // The mark still shows the state before the command, so its opposite is what mark and panel
    // change to.
    const bool shown = ActObjectInspector->isChecked();
    ActObjectInspector->setChecked(!shown);
    SetLeftPanelShown(!shown);
}

// Hides the panel by squeezing it to 1 pixel, not with hide(), so the splitter keeps both
// children. With sizes 210 and 600 the total is 810: hiding gives 1 and 809, and showing again
// gives 210 and 600.
void TMainForm::SetLeftPanelShown(bool shown) {
    QList<int> sizes = FLeftSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (!shown) {
        // Read before the limits change, as they shrink the panel at once. The limits are needed
        // because the splitter does not go below a child's minimum width.
        OldObjInspectorWidth = FLeftPanel->width();
        FLeftPanel->setMinimumWidth(1);
        FLeftPanel->setMaximumWidth(1);
        FLeftSplitter->setSizes({1, std::max(total - 1, 1)});
        // handle(1) is the bar between the two children; switched off, it cannot be dragged while
        // the panel is hidden.
        FLeftSplitter->handle(1)->setEnabled(false);
    } else {
        FLeftPanel->setMinimumWidth(kLeftMin);
        FLeftPanel->setMaximumWidth(kLeftMax);
        // The clamp also covers a remembered width outside the range: after hiding twice in a row
        // it would be 1, and the panel comes back at 150.
        const int w = std::clamp(OldObjInspectorWidth, kLeftMin, kLeftMax);
        FLeftSplitter->setSizes({w, std::max(total - w, 1)});
        FLeftSplitter->handle(1)->setEnabled(true);
    }
}

// Turns the mark over itself, then copies it to the member and repaints the active document. A
// click arrives here with its own toggle already undone, so the mark changes once. The two
// handlers below work the same way.
void TMainForm::ItLinkHighClick() {
    ItLinkHigh->setChecked(!ItLinkHigh->isChecked());
    FHighlightingLink = ItLinkHigh->isChecked();
    if (ActivDoc) ActivDoc->DocRepaint();
}

void TMainForm::ItIOLabelClick() {
    ItIOLabel->setChecked(!ItIOLabel->isChecked());
    FIOLabel = ItIOLabel->isChecked();
    if (ActivDoc) ActivDoc->DocRepaint();
}

void TMainForm::ItCompLabelClick() {
    ItCompLabel->setChecked(!ItCompLabel->isChecked());
    FCompLabel = ItCompLabel->isChecked();
    if (ActivDoc) ActivDoc->DocRepaint();
}

void TMainForm::ActConfigurePaletteExecute() {
    FLib->Load();
    // The Show... members are function objects filled in by the constructor; when one is empty,
    // its command opens no dialog.
    if (ShowConfigurePalette) ShowConfigurePalette();
}

void TMainForm::ItInstallComponentClick() {
    if (ShowInstallComponent) ShowInstallComponent();
}

void TMainForm::ActIOResultsExecute() {
    ExecDialog(*FIOResults);
}

void TMainForm::ActAboutExecute() {
    ExecDialog(*FAbout);
}

void TMainForm::ActCompileExecute() {
    if (!ActivDoc) return;
    // The document is built first, so that the analysis below looks at the circuit as it stands
    // now.
    ActivDoc->Build();
    // Analize fills the Warning dialog (through ShowWarning) when it finds something; the
    // dialog is shown here.
    FWarningPending = true;
    const uint8_t result = ActivDoc->Analize();
    // Reset at once, so that a warning from anywhere else is not taken for part of this analysis.
    FWarningPending = false;
    // Result 1 shows the warnings and stops, 2 shows them and then goes on to the new component
    // dialog, and 0 goes there directly. With another value neither dialog opens.
    if (result == 1 || result == 2) ExecDialog(*FWarning);
    if ((result == 0 || result == 2) && ShowNewComponent) ShowNewComponent(ActivDoc->CellSize());
}
