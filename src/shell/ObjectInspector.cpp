/*
 * Shows one element of the active document as rows of names and values and writes edits straight
 * back to the document. SetObject stores an untyped pointer with its type, FillRows turns them
 * into three parallel lists, and paintEvent draws from these. A press on a row opens an editor as
 * a child of the inspector's parent; its text changes go through EditChange, and when the focus
 * moves to another widget RemoveEditors closes it and commits a text edit. The element is not
 * owned and may be gone, so RefreshWindow asks ObjectAlive before it is read again.
 */
#include "shell/ObjectInspector.h"

#include "document/CrcDoc.h"
#include "library/Lib.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {
const QColor kGridGray(128, 128, 128);

QString BoolText(bool v) {
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Sum of the lengths between consecutive entries of a link's node list.
int64_t LinkLength(const TLink& link) {
    int64_t sum = 0;
    for (size_t k = 0; k + 1 < link.Nodes.size(); ++k) {
        const TLinkNode* a = link.Nodes[k];
        const TLinkNode* b = link.Nodes[k + 1];
        if (!a || !b) continue;
        // A segment counts as vertical when both X agree, else only its horizontal distance is
        // taken. Nodes (10,20), (10,50), (40,50) give 30 + 30 = 60. Widening to 64 bits first
        // keeps the subtraction from overflowing.
        sum += a->X == b->X ? std::llabs(int64_t(a->Y) - b->Y) : std::llabs(int64_t(a->X) - b->X);
    }
    return sum;
}

// Compares addresses only and never reads through the pointer, so a link that is no longer listed,
// or not listed yet, simply gives -1.
int LinkIndex(const TCircuitDoc& doc, const void* link) {
    const auto& links = doc.LinkList();
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i].get() == link) return int(i);
    return -1;
}
} // namespace

TObjectInspector::TObjectInspector(TInspectorContext& context, QWidget* parent)
    : QWidget(parent), FContext(context) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(parent ? parent->width() : 200, 4 * FRecordHeight);
    // The editors are not children of the inspector, so it follows the focus of the whole
    // application to learn when one is left.
    connect(qApp, &QApplication::focusChanged, this, &TObjectInspector::FocusChanged);
}

void TObjectInspector::SetObject(TComponentType type, void* element) {
    // Only the read-only frame goes here: it never takes the focus, so FocusChanged would not
    // remove it. A text or Boolean editor stays open, which lets RefreshWindow run while the user
    // types.
    if (FBevel) {
        FBevel->hide();
        FBevel->deleteLater();
        FBevel = nullptr;
    }
    FObjType = type;
    FObject = element;
    FillRows();
    update();
}

// Rebuilds the key, value and kind lists together; they must stay the same length, as one row
// number indexes them all. The order matters too: EditChange takes row 0 for the name and row 3
// for the value of an input.
void TObjectInspector::FillRows() {
    FKey.clear();
    FValue.clear();
    FRType.clear();
    auto row = [this](const char* key, const QString& value, TRecType kind) {
        FKey << QString::fromLatin1(key);
        FValue << value;
        FRType.push_back(kind);
    };
    TCircuitDoc* doc = FContext.InspectedDocument();
    if (!FObject) {
        FRecordCount = 0;
        return;
    }
    if (FObjType == ccInput || FObjType == ccOutput) {
        const auto* m = static_cast<const TIOMarker*>(FObject);
        row("Name", m->Name(), rtText);
        row("Left", QString::number(m->X()), rtReadOnly);
        row("Top", QString::number(m->Y()), rtReadOnly);
        // An input holds its value, an output shows what the document's last run stored.
        const uint32_t word =
            FObjType == ccInput ? m->Word() : (doc ? doc->OutputWord(*m) : uint32_t(0));
        const QString value = m->Bits() == 1 ? BoolText(word != 0) : QString::number(word);
        const TRecType kind =
            FObjType == ccOutput ? rtReadOnly : (m->Bits() == 1 ? rtBool : rtText);
        row("Value", value, kind);
    } else if (FObjType == ccComponent) {
        const auto* c = static_cast<const TBaseComponent*>(FObject);
        row("Name", c->Name(), rtText);
        row("Left", QString::number(c->X()), rtReadOnly);
        row("Top", QString::number(c->Y()), rtReadOnly);
        const TLibComponent* rec = nullptr;
        if (doc) {
            const auto& reg = doc->Lib().RegComponents();
            // LibID is checked against the library's list before it is used. Without a matching
            // entry the counts come from the component itself and the weight is 0.
            if (c->LibID() >= 0 && size_t(c->LibID()) < reg.size()) rec = &reg[size_t(c->LibID())];
        }
        row("Input count", QString::number(rec ? rec->InputPosArray.size() : c->Input().size()),
            rtReadOnly);
        row("Output count", QString::number(rec ? rec->OutputPosArray.size() : c->Output().size()),
            rtReadOnly);
        row("Weight", QString::number(rec ? rec->CodeLen : 0), rtReadOnly);
        // A component has six rows, 120 pixels at the default row height of 20, while the
        // constructor made room for four.
        resize(width(), 6 * FRecordHeight);
    } else {
        const auto* link = static_cast<const TLink*>(FObject);
        // The name comes from the document's own list: the link may be shown while it is drawn,
        // when the tree's selected item belongs to another element.
        const int index = doc ? LinkIndex(*doc, link) : -1;
        // A link outside the document's list gets an empty name, and EditChange ignores typing for
        // it.
        row("Name", index >= 0 ? doc->LinkListNames().value(index) : QString(), rtText);
        row("Length", QString::number(LinkLength(*link)), rtReadOnly);
        row("Node Count", QString::number(link->Nodes.size()), rtReadOnly);
    }
    FRecordCount = int(FKey.size());
}

// Looks for the pointer in the list that belongs to its type, comparing addresses without reading
// the element, so it can be asked about one already deleted.
bool TObjectInspector::ObjectAlive() const {
    const TCircuitDoc* doc = FContext.InspectedDocument();
    if (!doc || !FObject) return false;
    auto in = [this](const auto& list) {
        return std::any_of(list.begin(), list.end(),
                           [this](const auto& p) { return p.get() == FObject; });
    };
    switch (FObjType) {
    case ccInput:
        return in(doc->InputList());
    case ccOutput:
        return in(doc->OutputList());
    case ccComponent:
        return in(doc->ComponentList());
    case ccLink:
        return in(doc->LinkList());
    }
    return false;
}

void TObjectInspector::RefreshWindow() {
    if (!FObject) return;
    // This must come before SetObject, because FillRows casts the pointer and reads through it.
    if (!ObjectAlive()) {
        HideInspector();
        return;
    }
    SetObject(FObjType, FObject);
}

void TObjectInspector::HideInspector() {
    // Cleared before the editors close: RemoveEditors may commit an edit, and a RefreshWindow
    // called during that returns at once.
    FObject = nullptr;
    RemoveEditors();
    FKey.clear();
    FValue.clear();
    FRType.clear();
    FRecordCount = 0;
    update();
}

// Gives the place in the parent's coordinates, hence the added x() and y(). With the inspector at
// (0,100), 200 wide and split at 90, row 3 gets left 92, top 160, width 110.
QRect TObjectInspector::EditorRect(int row) const {
    return QRect(x() + FSplitPos + 2, y() + row * FRecordHeight, width() - FSplitPos,
                 FRecordHeight);
}

void TObjectInspector::RealignControls() {
    QWidget* editor = FEdit ? static_cast<QWidget*>(FEdit) : static_cast<QWidget*>(FCombo);
    if (!editor) return;
    QRect r = editor->geometry();
    // setLeft keeps the right edge and so changes the width, which is why the width is set after
    // it.
    r.setLeft(x() + FSplitPos + 2);
    r.setWidth(width() - FSplitPos);
    editor->setGeometry(r);
}

void TObjectInspector::SetSplitPos() {
    FSplitPos = width() / 2;
    update();
}

void TObjectInspector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(kGridGray, 0));
    p.drawLine(FSplitPos, 0, FSplitPos, FRecordHeight * FRecordCount);
    // One line more than there are rows closes the grid at the bottom: four rows of 20 give lines
    // at 0, 20, 40, 60 and 80.
    for (int k = 0; k <= FRecordCount; ++k)
        if (FRecordCount > 0) p.drawLine(0, k * FRecordHeight, width(), k * FRecordHeight);
    p.setPen(palette().color(QPalette::WindowText));
    const int textHeight = FRecordHeight - 3;
    for (int i = 0; i < FRecordCount; ++i) {
        const int top = i * FRecordHeight + 3;
        p.drawText(QRect(7, top, FSplitPos - 8, textHeight), Qt::AlignLeft | Qt::AlignTop, FKey[i]);
        p.drawText(QRect(FSplitPos + 3, top, width() - FSplitPos - 4, textHeight),
                   Qt::AlignLeft | Qt::AlignTop, FValue[i]);
    }
}

void TObjectInspector::RemoveEditors() {
    // Noted before FEdit is cleared below. The Boolean box does not count as typed, while a text
    // editor for a wider input's number does.
    const bool typed = FEdit != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(FEdit), static_cast<QWidget*>(FCombo),
                       static_cast<QWidget*>(FBevel)}) {
        if (!w) continue;
        w->disconnect(this);
        w->hide();
        // The deletion is deferred because this can run while the editor is still handling an
        // event or signal of its own.
        w->deleteLater();
    }
    FEdit = nullptr;
    FCombo = nullptr;
    FBevel = nullptr;
    // A rename typed into the editor is one step of the history, so Undo takes it back.
    if (typed)
        if (TCircuitDoc* doc = FContext.InspectedDocument()) doc->CommitEdit();
}

void TObjectInspector::mousePressEvent(QMouseEvent* event) {
    const int px = int(event->position().x());
    const int py = int(event->position().y());
    // The grip is three pixels wide: with the split at 90 it takes 89, 90 and 91. Starting a drag
    // leaves an open editor in place, and mouseMoveEvent moves it along.
    if (px > FSplitPos - 2 && px < FSplitPos + 2) {
        FSplitFlag = true;
        return;
    }
    FSplitFlag = false;
    // Negative positions are caught first because integer division rounds toward zero: -5 / 20
    // would give row 0. A press at 65 gives row 3; below the last row FRecNo becomes -1.
    FRecNo = py >= 0 ? py / FRecordHeight : -1;
    if (FRecNo >= FRecordCount) FRecNo = -1;
    RemoveEditors();
    if (FRecNo < 0 || !parentWidget()) return;
    const QRect r = EditorRect(FRecNo);
    switch (FRType[size_t(FRecNo)]) {
    case rtText:
        FEdit = new QLineEdit(parentWidget());
        FEdit->setGeometry(r);
        FEdit->setText(FValue[FRecNo]);
        FEdit->show();
        FEdit->setFocus(Qt::MouseFocusReason);
        // Connected after the text is filled in, so that opening the editor does not itself count
        // as an edit.
        connect(FEdit, &QLineEdit::textChanged, this, &TObjectInspector::EditChange);
        break;
    case rtBool:
        FCombo = new QComboBox(parentWidget());
        FCombo->setEditable(true);
        FCombo->setInsertPolicy(QComboBox::NoInsert);
        FCombo->setCompleter(nullptr); // typed text stays as typed: "Tru" is not "True"
        FCombo->addItems({QStringLiteral("True"), QStringLiteral("False")});
        FCombo->setGeometry(r);
        FCombo->setEditText(FValue[FRecNo]);
        FCombo->show();
        FCombo->setFocus(Qt::MouseFocusReason);
        connect(FCombo, &QComboBox::currentTextChanged, this, &TObjectInspector::EditChange);
        break;
    case rtReadOnly:
        FBevel = new QFrame(parentWidget());
        FBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
        FBevel->setEnabled(false);
        // Presses pass through the frame to the inspector below, so the covered row can still be
        // clicked.
        FBevel->setAttribute(Qt::WA_TransparentForMouseEvents);
        FBevel->setGeometry(x(), r.top(), width() + 2, FRecordHeight);
        FBevel->show();
        break;
    }
}

void TObjectInspector::mouseMoveEvent(QMouseEvent* event) {
    const int px = int(event->position().x());
    if (FSplitFlag) FSplitPos = px;
    // Mouse tracking brings moves without a button too, so the limits also apply on hovering. The
    // lower limit comes last and wins in a narrow inspector: a width of 90 gives at most 70, then
    // 75.
    FSplitPos = std::min(FSplitPos, width() - 20);
    FSplitPos = std::max(FSplitPos, 75);
    setCursor(px > FSplitPos - 2 && px < FSplitPos + 2 ? Qt::SplitHCursor : Qt::ArrowCursor);
    RealignControls();
    update();
}

void TObjectInspector::mouseReleaseEvent(QMouseEvent*) {
    FSplitFlag = false;
}

void TObjectInspector::FocusChanged(QWidget*, QWidget* now) {
    QWidget* editor = FEdit ? static_cast<QWidget*>(FEdit) : static_cast<QWidget*>(FCombo);
    // With no widget focused, as when another application comes to the front, the editor stays
    // open.
    if (!editor || !now) return;
    // The focus may lie in a child of the editor, such as the line edit inside the Boolean box, so
    // the parents are searched as well.
    for (QWidget* w = now; w; w = w->parentWidget())
        if (w == editor) return;
    // The Boolean box's list pops up in a window of its own.
    if (FCombo && FCombo->view())
        for (QWidget* w = now; w; w = w->parentWidget())
            if (w == FCombo->view() || w == FCombo->view()->window()) return;
    EditExit();
}

void TObjectInspector::EditExit() {
    RemoveEditors();
}

// Runs at each change of the text, not once at the end, so the document follows the typing;
// RemoveEditors later commits a text edit as a whole.
void TObjectInspector::EditChange(const QString& text) {
    TCircuitDoc* doc = FContext.InspectedDocument();
    if (!FObject || FRecNo < 0 || FRecNo >= FRecordCount || !doc) return;
    if (FRecNo == 0) {
        if (FObjType == ccLink) {
            const int index = LinkIndex(*doc, FObject);
            if (index < 0) return;
            doc->UpdateLinkName(index, text);
        } else {
            // The untyped pointer must first be cast back to the type it was stored as; only then
            // can the compiler adjust it to its TElement base.
            TElement* el = FObjType == ccComponent
                               ? static_cast<TElement*>(static_cast<TBaseComponent*>(FObject))
                               : static_cast<TElement*>(static_cast<TIOMarker*>(FObject));
            doc->RenameElement(*el, text);
            doc->DocRepaint();
        }
        // The row list is kept in step by hand, so the repaint shows the new name without
        // FillRows.
        FValue[0] = text;
        update();
        return;
    }
    // The type is tested as well because row 3 of a component is its input count.
    if (FRecNo == 3 && FObjType == ccInput) {
        auto* m = static_cast<TIOMarker*>(FObject);
        if (m->Bits() == 1) {
            // Only the exact text "True" sets 1; a half-typed "Tru" sets 0, and the row then shows
            // what the marker holds.
            doc->SetInputValue(*m, text == QLatin1String("True") ? 1 : 0);
            FValue[3] = BoolText(m->Value());
        } else {
            bool ok = false;
            const int v = text.toInt(&ok);
            // Text that is no integer, such as "12a" or an empty field, leaves the input's value
            // alone and turns the field red until a number is typed.
            if (ok) {
                doc->SetInputValue(*m, uint32_t(v));
                FValue[3] = text;
                if (FEdit) FEdit->setPalette(QPalette());
            } else if (FEdit) {
                QPalette red = FEdit->palette();
                red.setColor(QPalette::Base, Qt::red);
                FEdit->setPalette(red);
            }
        }
        doc->DocRepaint();
        update();
    }
}
