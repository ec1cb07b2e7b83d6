// The main window's document commands: New, Open, Save, Save As, Save All, Close, Close All, Exit,
// tab switching and tab reordering.
#include "files/DocTree.h"
#include "files/WriteFile.h"
#include "library/ui/PalettePages.h"
#include "shell/ClockControl.h"
#include "shell/DocView.h"
#include "shell/LiveRun.h"
#include "shell/Main.h"
#include "shell/core/TabNames.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The document name of a path: the file name without folder and without its extension.
QString DocNameOf(const QString& path) {
    // Only the last suffix goes: "adder.v2.wbk" becomes "adder.v2".
    return QFileInfo(path).completeBaseName();
}
} // namespace

// ---- tab sheets -------------------------------------------------------------------------------

TWirebookTabSheet::TWirebookTabSheet(TDocHost& host, QWidget* parent)
    : QWidget(parent), FDoc(std::make_unique<TCircuitDoc>(host)) {
    // The view is a child widget of the sheet but works on FDoc by reference, so it must not
    // outlive the document.
    FView = new TDocView(*FDoc, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FView);
}

TWirebookTabSheet::~TWirebookTabSheet() {
    // Left to itself, the base class would delete the child view only after the member FDoc was
    // gone. The explicit call keeps the right order.
    DestroyDoc();
}

void TWirebookTabSheet::DestroyDoc() {
    // The view refers to the document: it goes first.
    delete FView;
    // CloseSheet calls DestroyDoc and the destructor calls it again; the null pointer makes the
    // second delete harmless.
    FView = nullptr;
    FDoc.reset();
}

TDocTabBar::TDocTabBar(QWidget* parent) : QTabBar(parent) {}

TDocPageControl::TDocPageControl(QWidget* parent) : QTabWidget(parent), FBar(new TDocTabBar(this)) {
    // Qt wants a custom tab bar set before the first tab is added, so this belongs in the
    // constructor.
    setTabBar(FBar);
}

// Moves the current tab to the place of the tab under the point. With tab 0 current and a drop on
// tab 2, it ends at index 2 and the two others shift left. A drop on itself or outside the tabs
// changes nothing and returns false.
bool TDocTabBar::DropAt(QPoint point) {
    for (int i = 0; i < count(); ++i) {
        if (!tabRect(i).contains(point)) continue;
        if (i == currentIndex()) return false;
        moveTab(currentIndex(), i);
        return true;
    }
    return false;
}

void TDocTabBar::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so a press that selects a tab has done so before a drag can
    // begin; DropAt moves whichever tab is current.
    QTabBar::mousePressEvent(event);
    FPressed = event->button() == Qt::LeftButton;
    FDragging = false;
    FPressPos = event->position().toPoint();
}

void TDocTabBar::mouseMoveEvent(QMouseEvent* event) {
    QTabBar::mouseMoveEvent(event);
    // A drag starts only after the pointer has travelled the platform's drag distance, counted as
    // horizontal plus vertical movement. With a distance of 10, 6 across and 4 down is enough;
    // less remains a click.
    if (FPressed && !FDragging &&
        (event->position().toPoint() - FPressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
        FDragging = true;
        setCursor(Qt::DragMoveCursor);
    }
}

void TDocTabBar::mouseReleaseEvent(QMouseEvent* event) {
    QTabBar::mouseReleaseEvent(event);
    if (FDragging) {
        unsetCursor();
        DropAt(event->position().toPoint());
    }
    // Cleared after a plain click as well, so that later moves without a button held cannot start
    // a drag.
    FPressed = false;
    FDragging = false;
}

// ---- helpers ------------------------------------------------------------------------------------

int TMainForm::TabCount() const {
    return FDocPageControl->count();
}

// Gives null for an index out of range, such as the -1 of an empty tab control, so callers test
// the result.
TWirebookTabSheet* TMainForm::Sheet(int index) const {
    return qobject_cast<TWirebookTabSheet*>(FDocPageControl->widget(index));
}

TWirebookTabSheet* TMainForm::SheetOf(const TCircuitDoc* doc) const {
    if (!doc) return nullptr;
    for (int i = 0; i < TabCount(); ++i)
        if (TWirebookTabSheet* s = Sheet(i); s && s->Doc() == doc) return s;
    return nullptr;
}

// Null for a null document or one that has no tab, which lets callers pass ActivDoc without
// checking it.
TDocView* TMainForm::ViewOf(const TCircuitDoc* doc) const {
    TWirebookTabSheet* s = SheetOf(doc);
    return s ? s->View() : nullptr;
}

QStringList TMainForm::TabCaptions() const {
    QStringList captions;
    for (int i = 0; i < TabCount(); ++i)
        captions << FDocPageControl->tabText(i);
    return captions;
}

QString TMainForm::GenerateNewTabName(const QString& tabTitle) const {
    // The leading :: picks the free function; without it the name would find this method.
    return ::GenerateNewTabName(TabCaptions(), tabTitle);
}

void TMainForm::SetCurrentSheet(TWirebookTabSheet* sheet) {
    // The flag makes DocPageControlChange return at once. Whoever switches tabs in code must
    // therefore set ActivDoc and bind the document itself.
    FSwitchingTabs = true;
    FDocPageControl->setCurrentWidget(sheet);
    FSwitchingTabs = false;
}

TWirebookTabSheet* TMainForm::NewSheet(const QString& caption) {
    auto* sheet = new TWirebookTabSheet(*this);
    // SetToolOfDocuments reaches only documents that already have a tab, so a new one takes the
    // palette's present tool here.
    sheet->Doc()->SetTool(FPalette->Current());
    connect(sheet->View(), &TDocView::ZoomChanged, this, [this] { UpdateZoomStatus(); });
    // Adding the first tab to an empty control also makes it current and signals a change, at a
    // time when the document has no name or state yet.
    FSwitchingTabs = true;
    FDocPageControl->addTab(sheet, caption);
    FSwitchingTabs = false;
    return sheet;
}

// Points the shared inspector, tree and Edit actions at the document. Callers set ActivDoc before
// the call. The tree must be attached before LoadDocToTree fills it.
void TMainForm::BindDocument(TCircuitDoc* doc) {
    // The inspector may still show an element of the document bound before.
    ObjectInspector->HideInspector();
    doc->SetTreeView(FDocTree);
    doc->LoadDocToTree();
    UpdateEditActions(doc);
    UpdateZoomStatus();
}

bool TMainForm::WriteDoc(TCircuitDoc* doc, const QString& path) {
    QString error;
    if (doc->SaveToFile(path, &error)) {
        // The recovery data goes only after a successful save. The modified flag is left to the
        // caller.
        ForgetRecovery(doc);
        return true;
    }
    MessageBox(WriteFailureText(path, error), TMsgIcon::Error, mbOK);
    return false;
}

// Closes without asking; questions about unsaved changes belong to the callers. ActivDoc is left
// null if its document was closed, so AfterClose has to follow.
void TMainForm::CloseSheet(TWirebookTabSheet* sheet) {
    const int index = FDocPageControl->indexOf(sheet);
    if (index < 0) return;
    if (ActivDoc == sheet->Doc()) ActivDoc = nullptr;
    const bool wasCurrent = FDocPageControl->currentIndex() == index;
    // Remembered before the removal, because the indexes shift afterwards.
    QWidget* current = FDocPageControl->currentWidget();
    // Recovery, clock, live run and FClocks all refer to the document by its pointer, so they let
    // go of it before DestroyDoc frees it.
    ForgetRecovery(sheet->Doc());
    if (FClock->Doc() == sheet->Doc()) FClock->Stop();
    FLive->Forget(sheet->Doc());
    FClocks.remove(sheet->Doc());
    sheet->DestroyDoc();
    FSwitchingTabs = true;
    FDocPageControl->removeTab(index);
    // removeTab takes the page out of the control but does not delete it.
    delete sheet;
    // The tab to the right of the removed active one, or the first; another active tab stays.
    if (TabCount() > 0) {
        // With three tabs, closing index 1 activates the former third tab, now at 1. Closing index
        // 2 leaves two tabs, so the choice falls back to 0.
        if (wasCurrent)
            FDocPageControl->setCurrentIndex(index < TabCount() ? index : 0);
        else
            FDocPageControl->setCurrentWidget(current);
    }
    FSwitchingTabs = false;
}

// Runs after a cancelled close too, and then simply binds the current tab's document again. With
// no tabs left it opens a new document.
void TMainForm::AfterClose() {
    if (TabCount() == 0) {
        ActNewExecute();
        if (TDocView* v = ViewOf(ActivDoc)) v->SyncFromDoc();
        return;
    }
    ObjectInspector->HideInspector();
    // CloseSheet changed tabs with FSwitchingTabs set, so the work DocPageControlChange would have
    // done is done here.
    TWirebookTabSheet* sheet = Sheet(FDocPageControl->currentIndex());
    if (!sheet || !sheet->Doc()) return;
    ActivDoc = sheet->Doc();
    ActivDoc->ResetSelection();
    BindDocument(ActivDoc);
    SetStatusText(2, ActivDoc->Modified() ? QStringLiteral("Modified") : QString());
    SetStatusText(3, ActivDoc->DocPath());
}

// ---- commands -----------------------------------------------------------------------------------

void TMainForm::ActNewExecute() {
    const QString caption = GenerateNewTabName(QStringLiteral("New"));
    TWirebookTabSheet* sheet = NewSheet(caption);
    ActivDoc = sheet->Doc();
    ActivDoc->SetDocName(caption);
    ActivDoc->SetDocState(dsNew);
    BindDocument(ActivDoc);
    SetCurrentSheet(sheet);
    // BindDocument leaves the status panels alone. Writing panel 3 also drops a run result that
    // belongs to another document.
    SetStatusText(2, QString());
    SetStatusText(3, QString());
}

void TMainForm::ActOpenExecute() {
    const QString path = AskOpenFileName();
    if (path.isEmpty()) return;
    OpenPath(path);
}

// A missing file is reported and skipped; the rest still open.
void TMainForm::OpenCommandLineFiles(const QStringList& files) {
    for (const QString& f : files) {
        const QFileInfo info(f);
        if (!info.isFile()) {
            MessageBox(QStringLiteral("File not found: ") +
                           QDir::toNativeSeparators(info.absoluteFilePath()),
                       TMsgIcon::Error, mbOK);
            continue;
        }
        // The absolute form is what OpenPath compares with the paths of open documents.
        OpenPath(info.absoluteFilePath());
    }
}

void TMainForm::OpenPath(const QString& path) {
    const QString name = DocNameOf(path);
    // Already open: only switch to it; its unsaved changes stay.
    for (int i = 0; i < TabCount(); ++i) {
        TWirebookTabSheet* sheet = Sheet(i);
        if (!sheet || !sheet->Doc() || sheet->Doc()->DocPath() != path) continue;
        SetCurrentSheet(sheet);
        ActivDoc = sheet->Doc();
        BindDocument(ActivDoc);
        SetStatusText(3, ActivDoc->DocPath());
        SetStatusText(2, QString());
        return;
    }
    TWirebookTabSheet* sheet;
    // A lone, still new "New 1" tab is taken over by the opened file instead of being left beside
    // it.
    const bool reuse = TabCount() == 1 && FDocPageControl->tabText(0) == QLatin1String("New 1") &&
                       Sheet(0)->Doc() && Sheet(0)->Doc()->IsNew();
    if (reuse) {
        sheet = Sheet(0);
        FDocPageControl->setTabText(0, name);
    } else {
        sheet = NewSheet(name);
    }
    TCircuitDoc* doc = sheet->Doc();
    // Must be set before the load: CloseActiveDocument, through which a document can have itself
    // closed, acts on ActivDoc.
    ActivDoc = doc;
    doc->SetDocName(name);
    doc->SetDocState(dsOpen);
    doc->SetDocPath(path);
    ObjectInspector->HideInspector();
    doc->SetTreeView(FDocTree);
    // On failure the reader has shown its message and closed the document's tab already.
    if (!doc->LoadFromFile(path)) return;
    // Reached only after a successful load. After a failed one doc may no longer exist, so nothing
    // may touch it.
    doc->LoadDocToTree();
    SetStatusText(3, path);
    // A reused tab is the only one and therefore already current.
    if (!reuse) SetCurrentSheet(sheet);
    SetStatusText(2, QString());
}

void TMainForm::ActSaveExecute() {
    if (!ActivDoc) return;
    // Only a document in state dsOpen has a file to write back to; others need a name first.
    if (ActivDoc->DocState() != dsOpen) {
        ActSaveAsExecute();
        return;
    }
    if (!WriteDoc(ActivDoc, ActivDoc->DocPath())) return;
    ActivDoc->SetModifiedFlag(false);
    SetStatusText(2, QString());
}

// Returns true only once the file is written. Close and Close All rely on this to decide whether
// the document may go.
bool TMainForm::ActSaveAsExecute() {
    if (!ActivDoc) return false;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Projects/");
    QString path = AskSaveFileName(folder, ActivDoc->DocName() + QStringLiteral(".wbk"));
    if (path.isEmpty()) return false;
    // "adder" becomes "adder.wbk", while "adder.v2" stays. "adder." has an empty suffix too, but
    // the final dot keeps it as typed.
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
        path += QStringLiteral(".wbk");
    // State, name and path change only after the write, so a failed save leaves the document tied
    // to its former file.
    if (!WriteDoc(ActivDoc, path)) return false;
    ActivDoc->SetDocState(dsOpen);
    ActivDoc->SetDocName(DocNameOf(path));
    ActivDoc->SetDocPath(path);
    if (TWirebookTabSheet* sheet = SheetOf(ActivDoc))
        FDocPageControl->setTabText(FDocPageControl->indexOf(sheet), ActivDoc->DocName());
    ActivDoc->SetModifiedFlag(false);
    SetStatusText(2, QString());
    SetStatusText(3, ActivDoc->DocPath());
    return true;
}

void TMainForm::ActSaveAllExecute() {
    for (int i = TabCount() - 1; i >= 0; --i) {
        TWirebookTabSheet* sheet = Sheet(i);
        TCircuitDoc* doc = sheet ? sheet->Doc() : nullptr;
        if (!doc || !doc->Modified()) continue;
        if (doc->DocState() == dsOpen) {
            if (WriteDoc(doc, doc->DocPath())) {
                doc->SetModifiedFlag(false);
                SetStatusText(2, QString());
            }
        } else {
            // ActSaveAsExecute works on ActivDoc, so this document stands in for the moment;
            // afterwards ActivDoc returns to the document of the visible tab.
            ActivDoc = doc;
            ActSaveAsExecute();
            if (TWirebookTabSheet* cur = Sheet(FDocPageControl->currentIndex()))
                ActivDoc = cur->Doc();
        }
    }
}

void TMainForm::ActCloseExecute() {
    if (TabCount() > 0 && ActivDoc) {
        bool close = true;
        if (ActivDoc->Modified()) {
            const TMsgResult answer = MessageBox(QStringLiteral("Save changes to ") +
                                                     ActivDoc->DocName() + QStringLiteral(".wbk?"),
                                                 TMsgIcon::Warning, mbYes | mbNo | mbCancel);
            if (answer == TMsgResult::Yes) {
                // A save that did not happen (dialog cancelled, write failed) keeps the document
                // open with its changes.
                close = ActivDoc->DocState() == dsOpen ? WriteDoc(ActivDoc, ActivDoc->DocPath())
                                                       : ActSaveAsExecute();
            } else {
                // No closes and drops the changes; Cancel keeps the document open.
                close = answer == TMsgResult::No;
            }
        }
        if (close) {
            ObjectInspector->HideInspector();
            ActivDoc->SetTreeView(FDocTree);
            CloseSheet(SheetOf(ActivDoc));
        }
    }
    AfterClose();
}

// Works in two passes: first all questions and saves, then the closing. Cancelling at the last
// question therefore leaves every tab open, though files saved on the way stay saved.
void TMainForm::ActCloseAllExecute() {
    bool cancelled = false;
    for (int i = TabCount() - 1; i >= 0 && !cancelled; --i) {
        TWirebookTabSheet* sheet = Sheet(i);
        TCircuitDoc* doc = sheet ? sheet->Doc() : nullptr;
        if (!doc || !doc->Modified()) continue;
        const TMsgResult answer = MessageBox(QStringLiteral("Save changes to ") + doc->DocName() +
                                                 QStringLiteral(".wbk?"),
                                             TMsgIcon::Warning, mbYes | mbNo | mbCancel);
        if (answer == TMsgResult::Cancel) {
            cancelled = true;
        } else if (answer == TMsgResult::Yes) {
            bool saved;
            if (doc->DocState() == dsOpen) {
                saved = WriteDoc(doc, doc->DocPath());
            } else {
                ActivDoc = doc;
                saved = ActSaveAsExecute();
                if (TWirebookTabSheet* cur = Sheet(FDocPageControl->currentIndex()))
                    ActivDoc = cur->Doc();
            }
            // A save that did not happen stops everything, as Cancel does: closing would lose
            // the document's changes.
            if (saved)
                doc->SetModifiedFlag(false);
            else
                cancelled = true;
        }
    }
    if (cancelled) {
        // Tells ActExitExecute that the exit is off.
        ExitFlag = false;
    } else {
        ObjectInspector->HideInspector();
        // Goes from the last tab to the first, because each removal shifts the tabs to its right:
        // with three tabs it closes 2, 1, 0.
        for (int i = TabCount() - 1; i >= 0; --i)
            CloseSheet(Sheet(i));
        ActivDoc = nullptr;
    }
    AfterClose();
}

void TMainForm::ActExitExecute() {
    // Set before the call, since a cancelled Close All clears it; what remains afterwards is the
    // answer.
    ExitFlag = true;
    ActCloseAllExecute();
    if (ExitFlag) {
        // Set before close(), which delivers the close event before it returns.
        FExiting = true;
        close();
    }
}

void TMainForm::DocPageControlChange(int index) {
    // Changes made by code are skipped; their callers do the binding.
    if (FSwitchingTabs) return;
    try {
        TWirebookTabSheet* sheet = Sheet(index);
        if (!sheet || !sheet->Doc()) return;
        ObjectInspector->HideInspector();
        ActivDoc = sheet->Doc();
        ActivDoc->ResetSelection();
        BindDocument(ActivDoc);
        SetStatusText(2, ActivDoc->Modified() ? QStringLiteral("Modified") : QString());
        SetStatusText(3, ActivDoc->DocPath());
        // Comes last, when ActivDoc already names the new document.
        FLive->ActiveChanged();
    } catch (...) {
        // Switching tabs never fails for the user.
    }
}
