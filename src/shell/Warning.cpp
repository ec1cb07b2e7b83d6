/*
 * Shows read-only lines of text in a fixed-size modal dialog with a single Ok button. SetFindings
 * joins the lines into the memo and Lines splits the memo's text again, so the memo is the only
 * place that holds them. Each time the dialog is shown it centres itself before the base class
 * handles the event.
 */
#include "shell/Warning.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TWarningForm::TWarningForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Warning"));
    setModal(true);
    setFixedSize(482, 253);
    FMemo = new QPlainTextEdit(this);
    FMemo->setReadOnly(true);
    // Without wrapping each finding stays on one row; a long one scrolls sideways.
    FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    FMemo->setFont(font);
    FOk = new QPushButton(QStringLiteral("Ok"), this);
    FOk->setDefault(true);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FMemo);
    layout->addLayout(buttons);
}

void TWarningForm::SetFindings(const QString& caption, const QStringList& lines) {
    setWindowTitle(caption);
    FMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TWarningForm::Lines() const {
    const QString text = FMemo->toPlainText();
    // Splitting an empty text would give a list of one empty string, so that case is answered
    // apart.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TWarningForm::showEvent(QShowEvent* event) {
    // Centred on the main window (the parent), or on the screen without one.
    const QRect around =
        parentWidget() ? parentWidget()->window()->frameGeometry() : screen()->availableGeometry();
    move(around.center() - rect().center());
    QDialog::showEvent(event);
}
