/*
 * Runs a vector file on the circuit the provider hands out and shows the results in a table. A run
 * loads the file, builds the circuit, tests it, gives the resulting simulation to the document,
 * and moves file and report into the model, which derives each cell's text and colour from them on
 * demand. Activating a row runs the test again up to that row, so that the circuit shows its
 * state. The remembered document and marker signature tell whether the table still describes the
 * circuit; an error clears both along with the table.
 */
#include "verify/ui/TestVectors.h"

#include "document/CrcDoc.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QColor kPassRow(226, 243, 226);
const QColor kFailRow(252, 226, 226);
const QColor kFailCell(240, 150, 150);
const QColor kResetRow(235, 235, 235);
const QColor kShownLine(120, 170, 235);
const QColor kPassText(0, 115, 0);
const QColor kFailText(180, 0, 0);
const QColor kErrorText(200, 0, 0);

enum TRowResult { rrPass, rrFail, rrReset, rrNotSettled };

// Indexed by TRowResult, so the texts must stay in the order of the enum.
const char* const kResultText[] = {"pass", "fail", "reset", "did not settle"};

QFont BoldFont() {
    QFont font;
    font.setBold(true);
    return font;
}

// Restores the pointer when a run is over, however it ends.
struct TWaitCursor {
    // Qt stacks override cursors, so each one set needs exactly one restore; the pairing with the
    // destructor keeps that balance on an early return or an exception too.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// ---- the table ----------------------------------------------------------------------------------

void TVectorTableModel::SetResults(TVectorFile file, TVecReport report, QStringList outputNames) {
    // File and report are replaced together inside one model reset: the failures hold row indexes
    // into this very file, and the numbers of rows and columns may both change.
    beginResetModel();
    FFile = std::move(file);
    FReport = std::move(report);
    FOutputNames = std::move(outputNames);
    FLoaded = true;
    // The mark is an index into the previous file's rows, so it can't outlive them.
    FShownRow = -1;
    endResetModel();
}

void TVectorTableModel::Clear() {
    beginResetModel();
    FFile = TVectorFile();
    FReport = TVecReport();
    FOutputNames.clear();
    FLoaded = false;
    FShownRow = -1;
    endResetModel();
}

void TVectorTableModel::SetShownRow(int row) {
    // A row out of range becomes -1, which stands for no marked row.
    if (row < -1 || row >= rowCount()) row = -1;
    const int before = FShownRow;
    FShownRow = row;
    // Only the line cell depends on the shown row, so just that cell is redrawn, in the row that
    // loses the mark and in the one that gets it.
    for (int r : {before, row})
        if (r >= 0) emit dataChanged(index(r, 0), index(r, 0));
}

const TVecFailure* TVectorTableModel::FailureOf(size_t row) const {
    // The report lists the failures in row order.
    const auto& failures = FReport.Failures;
    // With failures in rows 2, 5 and 9, a search for 5 stops at 5, while one for 6 stops at 9,
    // whose row differs, so the result is null: row 6 has no failure. The pointer leads into
    // FReport and is good only until the next SetResults or Clear.
    const auto it = std::lower_bound(failures.begin(), failures.end(), row,
                                     [](const TVecFailure& f, size_t r) { return f.Row < r; });
    return it != failures.end() && it->Row == row ? &*it : nullptr;
}

int TVectorTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks for the children of cells as well; a table has none, hence 0 for a valid parent.
    return parent.isValid() ? 0 : int(FFile.Rows().size());
}

int TVectorTableModel::columnCount(const QModelIndex& parent) const {
    // The line number comes before the file's columns and the result after them: 3 file columns
    // make 5 here. With nothing loaded the count is 0 rather than 2, so no headers remain.
    return parent.isValid() || !FLoaded ? 0 : int(FFile.Columns().size()) + 2;
}

// Reads Got without a range check. Callers pass only columns flagged in Failed, which the test
// sizes together with Got.
QString TVectorTableModel::Mismatch(const TVecFailure& f, size_t column) const {
    const TVecColumn& col = FFile.Columns()[column];
    const TVecCell& cell = FFile.Cells(FFile.Rows()[f.Row])[column];
    return QStringLiteral("%1 = %2, expected %3")
        .arg(col.Name, TVectorFile::Format(f.Got[column], cell, col.Bits),
             TVectorFile::FormatExpected(cell, col.Bits));
}

// Words a failure as TVectorTest::FailureLine does, without the line number. It takes the output
// names saved at the run instead of a circuit, since the circuit may have changed by the time a
// tooltip asks.
QString TVectorTableModel::FailureText(const TVecFailure& f) const {
    QStringList parts;
    if (!f.Settled) {
        QStringList names;
        // Changing holds output indexes; one beyond the saved names is left out.
        for (size_t o : f.Settle.Changing)
            if (o < size_t(FOutputNames.size())) names << FOutputNames[qsizetype(o)];
        parts << QStringLiteral("did not settle after %1 runs").arg(f.Settle.Runs) +
                     (names.isEmpty() ? QString()
                                      : QStringLiteral(" (%1 kept changing)")
                                            .arg(names.join(QStringLiteral(", "))));
    }
    for (size_t c = 0; c < f.Failed.size(); ++c)
        if (f.Failed[c]) parts << Mismatch(f, c);
    return parts.join(QStringLiteral("; "));
}

QVariant TVectorTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const size_t r = size_t(index.row());
    const TVecRow& row = FFile.Rows()[r];
    const TVecFailure* f = row.Reset ? nullptr : FailureOf(r);
    // Reset is tested first: such a row never has a failure and would otherwise count as passed.
    // For a failure, not settling takes precedence over differing outputs.
    const TRowResult result = row.Reset    ? rrReset
                              : !f         ? rrPass
                              : f->Settled ? rrFail
                                           : rrNotSettled;
    const int column = index.column();

    // Roles that return nothing in the branches below go on to the row's background at the end.
    if (column == 0) { // the line in the file
        const bool shown = index.row() == FShownRow;
        switch (role) {
        case Qt::DisplayRole:
            return row.Line;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return shown ? QColor(Qt::white) : QColor(110, 110, 110);
        case Qt::ToolTipRole:
            return shown ? QStringLiteral("The circuit shows this row") : QVariant();
        case Qt::FontRole:
            if (shown) return BoldFont();
            break;
        case Qt::BackgroundRole:
            if (shown) return kShownLine;
            break;
        default:
            break;
        }
    } else if (column == ResultColumn()) {
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromLatin1(kResultText[result]);
        case Qt::ToolTipRole:
            return f ? FailureText(*f) : QVariant();
        case Qt::ForegroundRole:
            return result == rrPass    ? kPassText
                   : result == rrReset ? QColor(90, 90, 90)
                                       : kFailText;
        case Qt::FontRole:
            if (result == rrFail || result == rrNotSettled) return BoldFont();
            break;
        default:
            break;
        }
    } else if (!row.Reset) { // a value of the row
        // The line column shifts the file's columns by one: view column 1 is file column 0.
        const size_t c = size_t(column - 1);
        const TVecColumn& col = FFile.Columns()[c];
        const TVecCell& cell = FFile.Cells(row)[c];
        const bool failed = f && c < f->Failed.size() && f->Failed[c];
        switch (role) {
        // Only failures keep the values read, so a matching cell is formatted from the file alone.
        // A failed one shows both, as in "1 (expected 0)".
        case Qt::DisplayRole:
            return failed ? QStringLiteral("%1 (expected %2)")
                                .arg(TVectorFile::Format(f->Got[c], cell, col.Bits),
                                     TVectorFile::FormatExpected(cell, col.Bits))
                          : TVectorFile::FormatExpected(cell, col.Bits);
        case Qt::ToolTipRole:
            return failed ? Mismatch(*f, c) : QVariant();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::FontRole:
            if (failed) return BoldFont();
            break;
        case Qt::BackgroundRole:
            if (failed) return kFailCell;
            break;
        default:
            break;
        }
    }
    // Reached by cells without a colour of their own. A row that did not settle shares the colour
    // of a failed one.
    if (role == Qt::BackgroundRole)
        return result == rrPass ? kPassRow : result == rrReset ? kResetRow : kFailRow;
    return {};
}

QVariant TVectorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // This check also makes the subtraction for the file column below valid, as the two outer
    // sections are handled before it.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (section == 0) return role == Qt::DisplayRole ? QStringLiteral("Line") : QVariant();
    if (section == ResultColumn())
        return role == Qt::DisplayRole ? QStringLiteral("Result") : QVariant();
    const TVecColumn& col = FFile.Columns()[size_t(section - 1)];
    switch (role) {
    case Qt::DisplayRole:
        return col.Name;
    case Qt::ToolTipRole:
        return (col.Input ? QStringLiteral("Input") : QStringLiteral("Output")) +
               (col.Bits > 1 ? QStringLiteral(", %1 bits").arg(col.Bits) : QString());
    default:
        return {};
    }
}

// ---- the dialog ---------------------------------------------------------------------------------

TTestVectorsForm::TTestVectorsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TestVectorsForm"));
    setWindowTitle(QStringLiteral("Test Vectors"));
    setModal(false);

    FOpenButton = new QPushButton(QStringLiteral("Open..."), this);
    FRunButton = new QPushButton(QStringLiteral("Run"), this);
    // There is no path to run yet; LoadFile enables the button.
    FRunButton->setEnabled(false);
    FRunButton->setToolTip(QStringLiteral("Run the file again on the active circuit"));
    FFileLabel = new QLabel(QStringLiteral("No vector file"), this);
    FSummaryLabel = new QLabel(this);
    QFont bold = FSummaryLabel->font();
    bold.setBold(true);
    FSummaryLabel->setFont(bold);
    FSummaryLabel->setWordWrap(true);
    FSummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    FModel = new TVectorTableModel(this);
    FTable = new QTableView(this);
    FTable->setModel(FModel);
    // No selection colour over the rows' own: the row the circuit shows has its line marked.
    FTable->setSelectionMode(QAbstractItemView::NoSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setWordWrap(false);
    FTable->setCornerButtonEnabled(false);
    // Fixed row heights keep the view instant over any number of rows.
    QHeaderView* rows = FTable->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(FTable->fontMetrics().height() + 6);
    // The result column is the last one and takes the spare width, which is why SizeColumns does
    // not set its size.
    FTable->horizontalHeader()->setStretchLastSection(true);
    FTable->horizontalHeader()->setHighlightSections(false);
    FTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Qt emits this for Return as well as for the platform's activating click, so both lead to
    // ShowRow.
    connect(FTable, &QAbstractItemView::activated, this, &TTestVectorsForm::TableDblClick);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Return in the table shows its row; no button takes it.
    for (QPushButton* b : {FOpenButton, FRunButton, buttons->button(QDialogButtonBox::Close)})
        b->setAutoDefault(false);
    connect(FOpenButton, &QPushButton::clicked, this, &TTestVectorsForm::OpenClick);
    connect(FRunButton, &QPushButton::clicked, this, [this] { RunFile(); });

    auto* top = new QHBoxLayout;
    top->addWidget(FOpenButton);
    top->addWidget(FRunButton);
    top->addSpacing(8);
    top->addWidget(FFileLabel, 1);
    auto* hint = new QLabel(QStringLiteral("Double-click a row to show it in the circuit."), this);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, QColor(110, 110, 110));
    hint->setPalette(grey);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FSummaryLabel);
    layout->addWidget(FTable, 1);
    layout->addLayout(bottom);
    resize(480, 420);
}

QString TTestVectorsForm::AskFileNameDefault() {
    // Starts in the folder of the file chosen last, or in Projects beside the program before there
    // is one.
    const QString folder =
        FFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Projects")
                          : FFolder;
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Open Test Vectors"), folder,
        QStringLiteral("Test vectors (*.vec *.txt);;All files (*)"));
}

void TTestVectorsForm::OpenClick() {
    // AskFileName, when set, takes the place of the file dialog. An empty path means nothing was
    // chosen, and the present table stays.
    const QString path = AskFileName ? AskFileName() : AskFileNameDefault();
    if (!path.isEmpty()) LoadFile(path);
}

bool TTestVectorsForm::LoadFile(const QString& path) {
    const QFileInfo info(path);
    // The path is stored before the run and as an absolute one: a file that fails to load stays
    // chosen, so Run can try it again once it has been corrected, whatever the working directory
    // is then.
    FPath = info.absoluteFilePath();
    FFolder = info.absolutePath();
    FFileLabel->setText(info.fileName());
    FFileLabel->setToolTip(QDir::toNativeSeparators(FPath));
    FRunButton->setEnabled(true);
    return RunFile();
}

// True means that the rows were run, even if some failed. On false, ShowError has emptied the
// table and put the reason in the summary.
bool TTestVectorsForm::RunFile() {
    if (FPath.isEmpty()) {
        ShowError(QStringLiteral("No vector file"));
        return false;
    }
    // Asked anew for each run, so the test goes to the circuit that is active now.
    TCircuitDoc* doc = FProvider ? FProvider() : nullptr;
    if (!doc) {
        ShowError(QStringLiteral("No circuit to test"));
        return false;
    }
    // The whole file is read before anything runs: a bad one runs nothing.
    TVectorFile file;
    TVecError error;
    if (!file.Load(FPath, *doc, &error)) {
        ShowError(error.Text());
        return false;
    }
    TVecReport report;
    {
        // The block ends before the file is moved into the model, because the test keeps a
        // reference to it. It also gives the pointer back before the table is filled.
        TWaitCursor wait;
        // Comes first, as the test needs a simulation that runs a build of the present circuit.
        doc->Build();
        TVectorTest test(doc->Circuit(), doc->Simulation(), file);
        report = test.Run(TSettleResult::DefaultMaxRuns);
        doc->ShowSimulation(test.Simulation());
    }
    FTestedDoc = doc;
    FTestedSignature = MarkerSignature(*doc);
    QStringList outputs;
    // In the order of the output markers, since the report names changing outputs by index.
    for (const auto& m : doc->OutputList())
        outputs << m->Name();
    // Text and flag are taken now, because the call to SetResults moves the report away.
    const QString summary =
        QStringLiteral("%1 passed, %2 failed").arg(report.Passed).arg(report.Failed);
    const bool failed = report.Failed > 0;
    FModel->SetResults(std::move(file), std::move(report), std::move(outputs));
    SetSummary(summary, failed ? kFailText : kPassText);
    SizeColumns();
    doc->DocRepaint();
    // Called last, when table, summary and document already agree.
    if (FRanOn) FRanOn(doc);
    return true;
}

// Runs from the first row again where state carries over: for row 5 that is rows 0 to 5. Where the
// rows are independent, TVectorTest::Run evaluates the one row alone.
bool TTestVectorsForm::ShowRow(int row) {
    TCircuitDoc* doc = FProvider ? FProvider() : nullptr;
    if (!doc) {
        ShowError(QStringLiteral("No circuit to test"));
        return false;
    }
    // Another document, or markers renamed, added or removed: the table's file no longer
    // describes this circuit.
    if ((doc != FTestedDoc || MarkerSignature(*doc) != FTestedSignature) && !RunFile())
        return false;
    // Checked only after the possible new run, which reads the file again and may find fewer rows
    // than the one the index came from.
    if (row < 0 || size_t(row) >= FModel->File().Rows().size()) return false;
    // Needed even when the check above passes, since the signature covers markers only and other
    // parts of the circuit may have been edited.
    doc->Build();
    // The test refers to the model's own file, so the model must not be reset or cleared while it
    // exists.
    TVectorTest test(doc->Circuit(), doc->Simulation(), FModel->File());
    test.Run(TSettleResult::DefaultMaxRuns, nullptr, size_t(row));
    doc->ShowSimulation(test.Simulation());
    doc->DocRepaint();
    FModel->SetShownRow(row);
    FTable->setCurrentIndex(FModel->index(row, 0));
    if (FRanOn) FRanOn(doc);
    return true;
}

void TTestVectorsForm::TableDblClick(const QModelIndex& index) {
    if (index.isValid()) ShowRow(index.row());
}

void TTestVectorsForm::ShowError(const QString& text) {
    // Old results must not stand beside an error. With no tested document left, the next ShowRow
    // differs from it and runs the file again; FPath is kept for that.
    FModel->Clear();
    FTestedDoc = nullptr;
    FTestedSignature.clear();
    SetSummary(text, kErrorText);
}

void TTestVectorsForm::SetSummary(const QString& text, const QColor& color) {
    QPalette pal = FSummaryLabel->palette();
    pal.setColor(QPalette::WindowText, color);
    FSummaryLabel->setPalette(pal);
    FSummaryLabel->setText(text);
}

void TTestVectorsForm::SizeColumns() {
    // Measured over the rows in view (a bounded number), not over the whole file.
    FTable->resizeColumnsToContents();
    QHeaderView* header = FTable->horizontalHeader();
    const int last = FModel->ResultColumn();
    int needed = 0;
    for (int c = 0; c < last; ++c) {
        // Value columns get 12 pixels of air and at least 44 in all: a measured 20 becomes 44, a
        // measured 50 becomes 62. The line column keeps its measured width.
        if (c > 0) header->resizeSection(c, std::max(header->sectionSize(c) + 12, 44));
        needed += header->sectionSize(c);
    }
    QFont bold = FTable->font();
    bold.setBold(true);
    // Measured in bold, as data() shows this text, so the room is there even if no row in view has
    // that result.
    const int result =
        QFontMetrics(bold).horizontalAdvance(QLatin1String(kResultText[rrNotSettled]));
    needed += std::max(result + 16, header->sectionSizeHint(last));
    // The dialog widens to show every column when the screen has room; it never narrows by
    // itself.
    needed += 2 * FTable->frameWidth() + FTable->verticalScrollBar()->sizeHint().width() +
              layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const QRect room = screen()->availableGeometry();
    // At least 40 pixels of the screen's width stay free, even if some columns then need
    // scrolling.
    const int w = std::min(needed, room.width() - 40);
    if (w <= width()) return;
    resize(w, height());
    // Widening moves the right edge only. If that leaves the screen, the dialog shifts left, but
    // not past the screen's left edge. One not yet shown has no final position to correct.
    if (isVisible() && frameGeometry().right() > room.right())
        move(std::max(room.left(), room.right() - frameGeometry().width()), y());
}

// One line per marker, as in "I4:A" or "O1:Q", so a change of kind, width, name or order changes
// the string.
QString TTestVectorsForm::MarkerSignature(const TCircuitDoc& doc) {
    QString s;
    for (const auto& m : doc.InputList())
        s += QStringLiteral("I%1:%2\n").arg(m->Bits()).arg(m->Name());
    for (const auto& m : doc.OutputList())
        s += QStringLiteral("O%1:%2\n").arg(m->Bits()).arg(m->Name());
    return s;
}
