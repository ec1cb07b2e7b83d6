// The Warning dialog: a caption chosen by the caller ("Warning" or "Error") and one line per
// finding.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class TWarningForm : public QDialog {
    Q_OBJECT
public:
    explicit TWarningForm(QWidget* parent = nullptr);

    // Sets the caption and replaces the text with `lines`, one per line.
    void SetFindings(const QString& caption, const QStringList& lines);
    QStringList Lines() const;

    QPlainTextEdit* Memo() const { return FMemo; }
    QPushButton* OkButton() const { return FOk; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* FMemo;
    QPushButton* FOk;
};
