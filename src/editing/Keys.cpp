// The document's keys: Delete removes the selection, the arrows scroll by five cells, releasing
// Ctrl ends a series of placements.
#include "files/DocTree.h"
#include "model/CrcDoc.h"

void TCircuitDoc::KeyDown(int key, Qt::KeyboardModifiers) {
    const int step = 5 * FCellSize;
    switch (key) {
    case Qt::Key_Delete: {
        FHost.ResetOperation();
        DeleteComponents();
        if (FTreeView && FTreeView->Owner() == this) {
            const QList<QStandardItem*> items = FTreeView->SelectedItems();
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                FTreeView->Toggle(*it);
            FTreeView->SelectAdd(FTreeView->FirstItem());
        }
        FHost.HideInspector(this);
        break;
    }
    case Qt::Key_Left:
        ScrollTo(Qt::Horizontal, FScrollX - step);
        break;
    case Qt::Key_Right:
        ScrollTo(Qt::Horizontal, FScrollX + step);
        break;
    case Qt::Key_Up:
        ScrollTo(Qt::Vertical, FScrollY - step);
        break;
    case Qt::Key_Down:
        ScrollTo(Qt::Vertical, FScrollY + step);
        break;
    default:
        break;
    }
    // After any key both offsets are whole cells again, horizontal first.
    ScrollTo(Qt::Horizontal, FScrollX);
    ScrollTo(Qt::Vertical, FScrollY);
}

void TCircuitDoc::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Control) FHost.ResetOperation();
}
