/*
 * Shows the circuit's input and output values in two read-only trees side by side. Each show event
 * asks the provider for a document, and Fill turns that document's circuit and shown outputs into
 * text items. The trees hold only those strings and the form does not store the document pointer,
 * so later runs appear only after another Fill.
 */
#include "compiler/ui/IOResults.h"

#include "compiler/IOResults.h"
#include "document/CrcDoc.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QTreeWidget* MakeView(QWidget* parent) {
    auto* view = new QTreeWidget(parent);
    view->setHeaderHidden(true);
    view->setColumnCount(1);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setMinimumSize(220, 300);
    return view;
}

QLabel* MakeTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(pal);
    return label;
}

// Appends without clearing, so Fill empties the view first. Passing the parent to each item's
// constructor inserts it and gives the parent ownership, so clear() also frees the children.
void FillView(QTreeWidget* view, const std::vector<TIOResultItem>& items) {
    for (const TIOResultItem& item : items) {
        auto* top = new QTreeWidgetItem(view, QStringList(item.Text));
        for (const QString& child : item.Children)
            new QTreeWidgetItem(top, QStringList(child));
    }
}
} // namespace

TIOResultsForm::TIOResultsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("IO Results"));
    setModal(true);
    FInputView = MakeView(this);
    FOutputView = MakeView(this);
    auto* grid = new QGridLayout;
    grid->addWidget(MakeTitle(QStringLiteral("Inputs:"), this), 0, 0);
    grid->addWidget(MakeTitle(QStringLiteral("Outputs:"), this), 0, 1);
    grid->addWidget(FInputView, 1, 0);
    grid->addWidget(FOutputView, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(24); // the empty bottom panel
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TIOResultsForm::Fill(const TCircuitDoc* doc) {
    // Painting is held back until both trees are rebuilt, so the emptied state is not drawn in
    // between.
    FInputView->setUpdatesEnabled(false);
    FOutputView->setUpdatesEnabled(false);
    FInputView->clear();
    FOutputView->clear();
    if (doc) {
        const TIOResults results = IOResultsOf(doc->Circuit(), doc->ShownOutputs());
        FillView(FInputView, results.Inputs);
        FillView(FOutputView, results.Outputs);
    }
    FInputView->setUpdatesEnabled(true);
    FOutputView->setUpdatesEnabled(true);
}

void TIOResultsForm::showEvent(QShowEvent* event) {
    Fill(FProvider ? FProvider() : nullptr);
    // Centres on the screen area left free by panels: with 1920x1040 free at the origin, a 460x400
    // dialog goes to (959-229, 519-199) = (730, 320).
    move(screen()->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
