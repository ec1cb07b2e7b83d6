// The document's keys: Delete removes the selection, the arrows scroll by five cells (with Shift
// they move the selection by one), releasing Ctrl ends a series of placements.
#include "document/CrcDoc.h"
#include "files/DocTree.h"

void TCircuitDoc::KeyDown(int key, Qt::KeyboardModifiers shift) {
    const int step = 5 * FCellSize;
    switch (key) {
    case Qt::Key_Delete: {
        TEditScope edit(*this);
        DeleteSelection();
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        if (shift & Qt::ShiftModifier) {
            // Shift+arrow moves the selection one cell: one step of the history per press.
            TEditScope edit(*this);
            NudgeSelection(dx, dy);
        } else if (dx) {
            ScrollTo(Qt::Horizontal, FScrollX + dx * step);
        } else {
            ScrollTo(Qt::Vertical, FScrollY + dy * step);
        }
        break;
    }
    default:
        break;
    }
    // After any key both offsets are whole cells again, horizontal first.
    ScrollTo(Qt::Horizontal, FScrollX);
    ScrollTo(Qt::Vertical, FScrollY);
}

void TCircuitDoc::BackToSelectTool() {
    FEdit.Tool = ecSelect;
    FHost.ResetOperation();
}

void TCircuitDoc::DeleteSelection() {
    BackToSelectTool();
    DeleteComponents();
    if (FTreeView && FTreeView->Owner() == this) {
        const QList<QStandardItem*> items = FTreeView->SelectedItems();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            FTreeView->Toggle(*it);
        FTreeView->SelectAdd(FTreeView->FirstItem());
    }
    FHost.HideInspector(this);
}

void TCircuitDoc::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Control) BackToSelectTool();
}
