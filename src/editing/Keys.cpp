// The document's keys: Delete removes the selection, the arrows scroll by five cells (with Shift
// they move the selection by one), releasing Ctrl ends a series of placements, Enter pokes the
// selected input marker, Escape puts the Poke tool down.
#include "editing/CircuitEditor.h"
#include "files/DocTree.h"

void TCircuitEditor::KeyDown(int key, Qt::KeyboardModifiers shift) {
    const int step = 5 * FCircuit.CellSize;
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
            ScrollTo(Qt::Horizontal, FViewport.ScrollX + dx * step);
        } else {
            ScrollTo(Qt::Vertical, FViewport.ScrollY + dy * step);
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PokeSelected();
        break;
    case Qt::Key_Escape:
        if (FEdit.Tool == ecPoke) BackToSelectTool();
        break;
    default:
        break;
    }
    // After any key both offsets are whole cells again, horizontal first.
    ScrollTo(Qt::Horizontal, FViewport.ScrollX);
    ScrollTo(Qt::Vertical, FViewport.ScrollY);
}

void TCircuitEditor::BackToSelectTool() {
    FEdit.Tool = ecSelect;
    FSite.ToolReset();
}

void TCircuitEditor::DeleteSelection() {
    BackToSelectTool();
    DeleteComponents();
    if (FTree.View) {
        const QModelIndexList items = FTree.View->SelectedItems();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            FTree.View->Toggle(*it);
        FTree.View->SelectAdd(FTree.View->FirstItem());
    }
    FSite.HideInspector();
}

void TCircuitEditor::KeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Control) BackToSelectTool();
}
