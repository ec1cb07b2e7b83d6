// What documents ask of the main window (the host interface), the tree panel's handlers, and the
// dialogs the window shows.
#include "files/DocTree.h"
#include "library/Lib.h"
#include "library/ui/PalettePages.h"
#include "shell/DocView.h"
#include "shell/Main.h"
#include "shell/Warning.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTreeView>

// Answers what documents ask of the window, passes tree events to the inspector and the active
// document, and shows the dialogs. The status bar, inspector and palette are shared by all tabs,
// so inspector requests to show or refresh count only from the active document, while a tool
// choice goes to every open one. Status text runs through SetStatusText, whose panel 3 also
// decides whether a run result still applies. Messages from both the documents and the window end
// in AskMessage.
void TMainForm::SetStatusText(int panel, const QString& text) {
    // An index out of range or a label not yet created is ignored.
    if (panel >= 0 && panel < StatusPanels && FStatus[panel]) FStatus[panel]->setText(text);
    // Panel 3 is refreshed whenever another document becomes the active one: a run result
    // about the one before goes.
    if (panel == 3 && (!ActivDoc || FRunView.isNull() || FRunView != ViewOf(ActivDoc) ||
                       ActivDoc->DocPath() != FRunPath))
        ClearRunResult();
}

void TMainForm::ShowPointer(TCircuitDoc*, int32_t x, int32_t y) {
    SetStatusText(0, QStringLiteral("X=") + QString::number(x));
    SetStatusText(1, QStringLiteral("Y=") + QString::number(y));
}

void TMainForm::ShowModified(TCircuitDoc*, bool modified) {
    SetStatusText(2, modified ? QStringLiteral("Modified") : QString());
}

void TMainForm::RepaintDocument(TCircuitDoc* doc) {
    // A document without a tab has no view, and the request is dropped.
    if (TDocView* view = ViewOf(doc)) view->SyncFromDoc();
}

void TMainForm::RefreshInspector(TCircuitDoc* doc) {
    if (doc == ActivDoc) ObjectInspector->RefreshWindow();
}

// The type tells the inspector what the untyped pointer refers to, so the two must match.
void TMainForm::InspectElement(TCircuitDoc* doc, TComponentType type, void* element) {
    if (doc == ActivDoc) ObjectInspector->SetObject(type, element);
}

void TMainForm::HideInspector(TCircuitDoc*) {
    ObjectInspector->HideInspector();
}

void TMainForm::ResetOperation() {
    FPalette->ResetOperation();
    SetToolOfDocuments(ecSelect); // also before the palette pages exist
}

void TMainForm::ToolChosen(int32_t tool) {
    SetToolOfDocuments(tool);
    // The tool changes in all documents, but only the active one leaves its link mode.
    if (ActivDoc) ActivDoc->ResetLinkMode();
}

void TMainForm::SetToolOfDocuments(int32_t tool) {
    // Every open document uses the palette's choice: the one clicked next is the one it is for.
    if (!FDocPageControl) return;
    for (int i = 0; i < FDocPageControl->count(); ++i)
        if (TWirebookTabSheet* sheet = Sheet(i); sheet && sheet->Doc()) sheet->Doc()->SetTool(tool);
}

void TMainForm::CloseActiveDocument() {
    // This may ask about unsaved changes and may destroy the document, so a document that calls it
    // must not count on still existing afterwards.
    ActCloseExecute();
}

TMsgResult TMainForm::MessageBox(const QString& text, TMsgIcon icon, int buttons) {
    return AskMessage(text, icon, buttons);
}

void TMainForm::ShowWarning(const QString& caption, const QStringList& lines) {
    FWarning->SetFindings(caption, lines);
    // While FWarningPending is set, the findings are only stored in the dialog and nothing is
    // shown.
    if (!FWarningPending) ExecDialog(*FWarning);
}

TMsgResult TMainForm::AskMessage(const QString& text, TMsgIcon icon, int buttons) {
    QMessageBox box(this);
    box.setText(text);
    switch (icon) {
    case TMsgIcon::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Error"));
        break;
    case TMsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Warning"));
        break;
    case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Information"));
        break;
    case TMsgIcon::None:
        box.setWindowTitle(QStringLiteral("Wirebook"));
        break;
    }
    // buttons is a set of bits: mbYes | mbNo | mbCancel turns into three buttons.
    QMessageBox::StandardButtons std;
    if (buttons & mbOK) std |= QMessageBox::Ok;
    if (buttons & mbYes) std |= QMessageBox::Yes;
    if (buttons & mbNo) std |= QMessageBox::No;
    if (buttons & mbCancel) std |= QMessageBox::Cancel;
    // With no known bit set the box still gets an OK button.
    box.setStandardButtons(std ? std : QMessageBox::Ok);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TMsgResult::Yes;
    case QMessageBox::No:
        return TMsgResult::No;
    case QMessageBox::Cancel:
        return TMsgResult::Cancel;
    default:
        return (buttons & mbCancel) ? TMsgResult::Cancel : TMsgResult::Ok;
    }
}

QString TMainForm::AskOpenFileName() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(),
                                        QStringLiteral("Wirebook files (*.wbk);;All types (*.*)"));
}

QString TMainForm::AskSaveFileName(const QString& folder, const QString& fileName) {
    // The two parts are joined as they are, so folder must end with a slash, as the one from
    // ActSaveAsExecute does.
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), folder + fileName,
                                        QStringLiteral("Wirebook files (*.wbk)"));
}

int TMainForm::ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

// ---- tree panel ---------------------------------------------------------------------------------

void TMainForm::TreeViewChange() {
    const QModelIndex item = FDocTree->CurrentItem();
    const int kind = TDocTree::GroupOf(item);
    // Only kinds from ccInput to ccLink stand for elements. The test comes before the cast to
    // TComponentType; for other items the inspector is hidden.
    if (kind < ccInput || kind > ccLink) {
        ObjectInspector->HideInspector();
        return;
    }
    ObjectInspector->SetObject(TComponentType(kind), TDocTree::ItemPtr(item));
}

void TMainForm::TreeSelect() {
    if (!ActivDoc || FDocTree->SelectedItems().isEmpty()) return;
    const QModelIndex item = FDocTree->CurrentItem();
    // Items at level 2 select their components in the drawing; an item at another level clears the
    // selection.
    if (TDocTree::Level(item) == 2)
        ActivDoc->SelectTreeNodeComponents(item);
    else
        ActivDoc->ResetSelection();
}

// Sees events before the watched widget does. They are passed on to the base class at the end, so
// the tree still handles its own keys and clicks.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FPropertyPanel && event->type() == QEvent::Resize) {
        // The inspector keeps to the top of the panel at the panel's width.
        ObjectInspector->resize(FPropertyPanel->width(), ObjectInspector->height());
        ObjectInspector->RealignControls();
    } else if (watched == FTreeView && event->type() == QEvent::FocusIn) {
        // Entering the tree cancels a placement chosen on the palette.
        ResetOperation();
    } else if ((watched == FTreeView && event->type() == QEvent::KeyPress) ||
               (watched == FTreeView->viewport() && event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && ActivDoc) {
            // The inspector may be showing an element that is about to be deleted, so it is hidden
            // first.
            ObjectInspector->HideInspector();
            // Holds back repainting of the tree until the deletion is finished.
            FTreeView->setUpdatesEnabled(false);
            ActivDoc->DeleteComponents();
            FTreeView->setUpdatesEnabled(true);
        }
        // After the tree has handled the key or click itself.
        QMetaObject::invokeMethod(this, &TMainForm::TreeSelect, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}
