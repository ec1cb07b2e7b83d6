// The Test Vectors dialog: runs a vector file on the active document, lists every row of the file
// with its result, and shows the circuit as any one row leaves it. It is not modal: the circuit
// stays at hand for editing, and Run tries the file again on it.
#pragma once

#include "verify/VectorFile.h"
#include "verify/VectorTest.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TCircuitDoc;

// The rows of a vector file with the report of a run over all of them, one table row per file
// row: the line in the file, one column per vector column, the result. Texts and colours are
// worked out when the view asks for them, so a file of a million rows shows at once.
class TVectorTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `file` with `report`; `outputNames` are the circuit's output markers in list order
    // (the report names what kept changing by their indexes).
    void SetResults(TVectorFile file, TVecReport report, QStringList outputNames);
    void Clear();

    const TVectorFile& File() const { return FFile; }
    const TVecReport& Report() const { return FReport; }
    // The failure of file row `row`; nullptr when the row passed or is a `reset` line.
    const TVecFailure* FailureOf(size_t row) const;
    int ResultColumn() const { return int(FFile.Columns().size()) + 1; }
    // The row the circuit shows (its line number marked), -1 for none; a new run clears it.
    int ShownRow() const { return FShownRow; }
    void SetShownRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // "S = 1, expected 0" for vector column `column` of a failing row.
    QString Mismatch(const TVecFailure& f, size_t column) const;
    // Everything that went wrong in a failing row, as one line.
    QString FailureText(const TVecFailure& f) const;

    TVectorFile FFile;
    TVecReport FReport;
    QStringList FOutputNames;
    bool FLoaded = false;
    int FShownRow = -1;
};

class TTestVectorsForm : public QDialog {
    Q_OBJECT
public:
    explicit TTestVectorsForm(QWidget* parent = nullptr);

    // Where the dialog takes the document it tests from each time (the main window's active
    // document); nullptr when there is none.
    void SetDocumentProvider(std::function<TCircuitDoc*()> provider) {
        FProvider = std::move(provider);
    }
    // Told of every document the dialog ran rows on (its inputs, outputs and wires changed).
    void SetRunHandler(std::function<void(TCircuitDoc*)> handler) { FRanOn = std::move(handler); }
    // How Open asks for the file: the path chosen, empty when cancelled. By default the file
    // dialog, starting in the Projects folder beside the executable, later in the folder the last
    // file came from.
    std::function<QString()> AskFileName;

    // Open after its dialog: takes `path` as the dialog's file and runs it.
    bool LoadFile(const QString& path);
    // Run: reads the file again against the active document, so that changes to either count,
    // and runs every row from reset memory. False, with the reason in the summary and an empty
    // table, when there is no file or no document or the file does not fit the document.
    bool RunFile();
    // A double-click on row `row`: the active document as that row leaves it (its inputs set,
    // memory, outputs and wire colours). The file is run again first when the document is not
    // the one the table shows.
    bool ShowRow(int row);

    QString FilePath() const { return FPath; }
    QLabel* FileLabel() const { return FFileLabel; }
    QLabel* SummaryLabel() const { return FSummaryLabel; }
    QPushButton* OpenButton() const { return FOpenButton; }
    QPushButton* RunButton() const { return FRunButton; }
    QTableView* Table() const { return FTable; }
    TVectorTableModel* Model() const { return FModel; }

private:
    void OpenClick();
    void TableDblClick(const QModelIndex& index);
    QString AskFileNameDefault();
    // The summary in red, the table emptied.
    void ShowError(const QString& text);
    void SetSummary(const QString& text, const QColor& color);
    void SizeColumns();
    // The names and widths of the document's markers: while they are the same, a file read
    // against the document still fits it.
    static QString MarkerSignature(const TCircuitDoc& doc);

    std::function<TCircuitDoc*()> FProvider;
    std::function<void(TCircuitDoc*)> FRanOn;
    QString FPath;
    QString FFolder;
    // The document the table was run on: compared, never used (it may have been closed since).
    const TCircuitDoc* FTestedDoc = nullptr;
    QString FTestedSignature;

    QPushButton* FOpenButton;
    QPushButton* FRunButton;
    QLabel* FFileLabel;
    QLabel* FSummaryLabel;
    QTableView* FTable;
    TVectorTableModel* FModel;
};
