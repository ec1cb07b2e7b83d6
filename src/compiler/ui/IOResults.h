// The IO Results dialog: the values of every input and output marker of the active document.
#pragma once

#include <QDialog>
#include <functional>

class QTreeWidget;
class TCircuitDoc;

class TIOResultsForm : public QDialog {
    Q_OBJECT
public:
    explicit TIOResultsForm(QWidget* parent = nullptr);

    // Where the dialog takes its document from each time it is shown (the main window's active
    // document); nullptr or no provider shows empty lists.
    void SetDocumentProvider(std::function<const TCircuitDoc*()> provider) {
        FProvider = std::move(provider);
    }
    // Refills both trees from `doc` (nullptr empties them).
    void Fill(const TCircuitDoc* doc);

    QTreeWidget* InputView() const { return FInputView; }
    QTreeWidget* OutputView() const { return FOutputView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* FInputView;
    QTreeWidget* FOutputView;
    std::function<const TCircuitDoc*()> FProvider;
};
