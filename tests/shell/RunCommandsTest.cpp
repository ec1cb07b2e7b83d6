// The Run menu in the running main window: Run Until Stable with its result in the status bar,
// and the Test Vectors dialog listing a vector file's rows and showing any row in the circuit.
#include "ShellFixture.h"

#include "shell/DocView.h"
#include "support/CircuitGen.h"
#include "support/CircuitKit.h"
#include "verify/ui/TestVectors.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <stdexcept>

namespace {

// S = A xor B, C = A and B.
void MakeHalfAdder(TCircuitKit& k, bool carryByOr = false) {
    using K = TCircuitKit;
    auto* a = k.Input(QStringLiteral("A"), 0);
    auto* b = k.Input(QStringLiteral("B"), 2);
    auto* x = k.Gate(k.Gates.Xor, 0, 0, QStringLiteral("X"));
    auto* g = k.Gate(carryByOr ? k.Gates.Or : k.Gates.And, 0, 2, QStringLiteral("G"));
    TLink* fromA = k.B.Connect(K::Out(a), K::In(x, 0));
    TLink* fromB = k.B.Connect(K::Out(b), K::In(g, 1));
    k.B.ConnectToLink(K::In(g, 0), fromA, 0);
    k.B.ConnectToLink(K::In(x, 1), fromB, 0);
    k.B.Connect(K::Out(x), K::In(k.Output(QStringLiteral("S"), 0)));
    k.B.Connect(K::Out(g), K::In(k.Output(QStringLiteral("C"), 2)));
}

class RunCommands : public ShellTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(LibDir.IsValid());
        ASSERT_TRUE(WriteGateLibrary(LibDir.Path()));
        StartForm();
    }
    // Saves what `build` makes with the test gates as `name` and opens it in the window.
    void OpenCircuit(const QString& name, const std::function<void(TCircuitKit&)>& build) {
        TCircuitKit kit;
        build(kit);
        const QString path = TempFile(name);
        ASSERT_TRUE(kit.Doc->SaveToFile(path));
        Form->OpenPath(path);
        ASSERT_EQ(Doc().DocPath(), path);
    }
    TIOMarker& Marker(const QString& name) {
        for (const auto* list : {&Doc().InputList(), &Doc().OutputList()})
            for (const auto& m : *list)
                if (m->Name() == name) return *m;
        throw std::runtime_error("no marker " + name.toStdString());
    }
    // An input's value, or the value an output shows.
    bool Value(const QString& name) {
        const TIOMarker& m = Marker(name);
        return m.IsInput() ? m.Value() : Doc().OutputValue(m);
    }
    void Set(const QString& name, bool v) { Marker(name).SetValue(v); }
    void Keys(int key, Qt::KeyboardModifiers mods) {
        QTest::keyClick(Form->ViewOf(&Doc())->viewport(), Qt::Key(key), mods);
    }
    QString WriteFile(const QString& name, const QByteArray& text) {
        const QString path = TempFile(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        return path;
    }
    QString Panel() const { return Form->StatusText(4); }
};

TEST_F(RunCommands, RunUntilStableLatchesTheSRLatchAndReportsTheRunsInTheStatusBar) {
    OpenCircuit(QStringLiteral("latch.wbk"), MakeSRLatch);
    const QRegularExpression stable(QStringLiteral("^Stable after (\\d+) runs?$"));
    // Q = not (R or Qn), Qn = not (S or Q): S sets Q, R resets it, neither keeps it.
    struct TStep {
        bool S, R, Q, Qn;
    };
    for (const TStep& step : {TStep{true, false, true, false}, TStep{false, false, true, false},
                              TStep{false, true, false, true}, TStep{false, false, false, true},
                              TStep{true, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "S=" << step.S << " R=" << step.R);
        Set("S", step.S);
        Set("R", step.R);
        Keys(Qt::Key_F9, Qt::ShiftModifier);
        const QRegularExpressionMatch m = stable.match(Panel());
        ASSERT_TRUE(m.hasMatch()) << Panel().toStdString();
        EXPECT_GE(m.captured(1).toInt(), 2); // a loop comes to rest over more than one run
        EXPECT_EQ(Value("Q"), step.Q);
        EXPECT_EQ(Value("Qn"), step.Qn);
    }
    // A plain Run says nothing there.
    Keys(Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(Panel(), "");
    EXPECT_TRUE(Value("Q")); // one more run of a resting latch changes nothing

    // Nothing left to change: the first run already changes no cell.
    Keys(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(Panel(), "Stable after 1 run");

    // The result is about the active document only.
    TCircuitDoc* latch = &Doc();
    Form->ActNewExecute();
    EXPECT_EQ(Panel(), "");
    Form->DocPageControl()->setCurrentIndex(Form->DocPageControl()->indexOf(Form->SheetOf(latch)));
    ASSERT_EQ(&Doc(), latch);
    Keys(Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_FALSE(Panel().isEmpty());
    Form->ActCloseExecute(); // back to the other document
    EXPECT_NE(&Doc(), latch);
    EXPECT_EQ(Panel(), "");
}

TEST_F(RunCommands, ARingOfInvertersDoesNotSettleAndTheOutputOnItIsNamed) {
    OpenCircuit(QStringLiteral("ring.wbk"), MakeRing);
    // A = 0 holds the And at 0: the ring is cut and rests. A = 1 closes it: three inverters turn
    // every value over on each pass.
    Set("A", false);
    Keys(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_TRUE(Panel().startsWith("Stable after ")) << Panel().toStdString();
    Set("A", true);
    Keys(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(Panel(), "Did not settle after 1000 runs: O kept changing");
}

TEST_F(RunCommands, TheRunMenuSitsBetweenViewAndComponentWithItsCommandsAndShortcuts) {
    QStringList menus;
    QMenu* run = nullptr;
    for (QAction* a : Form->menuBar()->actions()) {
        menus << a->text();
        if (a->text() == "Run") run = a->menu();
    }
    EXPECT_EQ(menus, QStringList({"File", "Edit", "Window", "View", "Run", "Component", "Help"}));
    ASSERT_NE(run, nullptr);
    QStringList items;
    for (QAction* a : run->actions())
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + " " + a->shortcut().toString());
    EXPECT_EQ(items, QStringList({"Run F9", "Run Until Stable Shift+F9", "Live Mode Ctrl+L", "-",
                                  "Clock... Ctrl+F6", "Tick F6", "Start Ticking Shift+F6", "-",
                                  "Test Vectors... Ctrl+T"}));
    EXPECT_TRUE(Form->ActLive->isCheckable());
    EXPECT_TRUE(Form->ActTicking->isCheckable());

    // No key starts two commands.
    QHash<QString, QString> owner;
    for (QAction* a : Form->findChildren<QAction*>())
        for (const QKeySequence& key : a->shortcuts()) {
            const QString k = key.toString();
            EXPECT_FALSE(owner.contains(k)) << k.toStdString() << ": " << owner[k].toStdString()
                                            << " and " << a->text().toStdString();
            owner[k] = a->text();
        }

    // On the tool bar right after Run, with a picture of its own.
    const QList<QAction*> bar = Form->ToolBar()->actions();
    const qsizetype at = bar.indexOf(Form->ActRun);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, bar.size());
    EXPECT_EQ(bar[at + 1], Form->ActRunUntilStable);
    EXPECT_FALSE(Form->ActRunUntilStable->icon().isNull());
    EXPECT_NE(Form->ActRunUntilStable->icon().pixmap(24).toImage(),
              Form->ActRun->icon().pixmap(24).toImage());
    // Live Mode, Tick and ticking follow, each with a picture of its own.
    ASSERT_LT(at + 4, bar.size());
    EXPECT_EQ(bar.mid(at + 2, 3),
              (QList<QAction*>{Form->ActLive, Form->ActTick, Form->ActTicking}));
    QList<QImage> seen;
    for (QAction* a : bar.mid(at, 5)) {
        const QImage image = a->icon().pixmap(24).toImage();
        EXPECT_FALSE(image.isNull()) << a->text().toStdString();
        EXPECT_FALSE(seen.contains(image)) << a->text().toStdString();
        seen << image;
    }
}

class TestVectors : public RunCommands {
protected:
    TTestVectorsForm* Dialog() const { return Form->TestVectorsForm(); }
    TVectorTableModel* Model() const { return Dialog()->Model(); }
    QString Cell(int row, int column) const {
        return Model()->index(row, column).data().toString();
    }
    QStringList Results() const {
        QStringList r;
        for (int row = 0; row < Model()->rowCount(); ++row)
            r << Cell(row, Model()->ResultColumn());
        return r;
    }
    QColor Background(int row, int column) const {
        return Model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
    }
    bool Bold(int row, int column) const {
        return Model()->index(row, column).data(Qt::FontRole).value<QFont>().bold();
    }
    static bool Reddish(const QColor& c) { return c.red() > c.green() && c.red() > c.blue(); }
    static bool Greenish(const QColor& c) { return c.green() > c.red() && c.green() > c.blue(); }
    // Ctrl+T, then Open with the dialog answered by `path`.
    void OpenVectors(const QString& path) {
        Keys(Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(Dialog()->isVisible());
        Dialog()->AskFileName = [path] { return path; };
        QTest::mouseClick(Dialog()->OpenButton(), Qt::LeftButton);
    }
    void DoubleClick(int row) {
        QTableView* table = Dialog()->Table();
        const QRect cell = table->visualRect(Model()->index(row, 1));
        ASSERT_TRUE(cell.isValid());
        // The events of a double-click as a widget gets them: a click, then the second press
        // as a double-click, then its release.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

// Line 5 expects a carry for 1 + 0: the one wrong row.
const QByteArray kHalfAdderVectors = "# half adder\n"
                                     "A B S C\n"
                                     "0 0 0 0\n"
                                     "0 1 1 0\n"
                                     "1 0 1 1   # wrong\n"
                                     "1 1 0 1\n";

TEST_F(TestVectors, ListEveryRowAndMarkTheWrongOutputOfTheFailingRow) {
    OpenCircuit(QStringLiteral("half.wbk"), [](TCircuitKit& k) { MakeHalfAdder(k); });
    const QString path = WriteFile(QStringLiteral("half.vec"), kHalfAdderVectors);
    OpenVectors(path);
    EXPECT_FALSE(Dialog()->isModal());
    EXPECT_EQ(Dialog()->FileLabel()->text(), "half.vec");
    EXPECT_EQ(Dialog()->SummaryLabel()->text(), "3 passed, 1 failed");

    ASSERT_EQ(Model()->rowCount(), 4);
    ASSERT_EQ(Model()->columnCount(), 6);
    QStringList header;
    for (int c = 0; c < Model()->columnCount(); ++c)
        header << Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(header, QStringList({"Line", "A", "B", "S", "C", "Result"}));
    EXPECT_EQ(Results(), QStringList({"pass", "pass", "fail", "pass"}));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Cell(row, 0), QString::number(row + 3));

    // The wrong row: its carry cell says what came out and what the file wanted.
    const int c = 4;
    EXPECT_EQ(Cell(2, c), "0 (expected 1)");
    EXPECT_EQ(Model()->index(2, c).data(Qt::ToolTipRole).toString(), "C = 0, expected 1");
    EXPECT_EQ(Model()->index(2, 5).data(Qt::ToolTipRole).toString(), "C = 0, expected 1");
    EXPECT_TRUE(Bold(2, c));
    const QStringList asWritten = {"1", "0", "1"}; // A, B and S of line 5
    for (int other : {1, 2, 3}) {
        EXPECT_FALSE(Bold(2, other)) << other;
        EXPECT_EQ(Cell(2, other), asWritten[other - 1]) << other;
    }
    EXPECT_TRUE(Reddish(Background(2, 1)));
    EXPECT_TRUE(Reddish(Background(2, c)));
    EXPECT_LT(Background(2, c).green(), Background(2, 1).green()); // the cell stands out
    for (int row : {0, 1, 3})
        for (int column = 0; column < 6; ++column) {
            EXPECT_TRUE(Greenish(Background(row, column))) << row << "," << column;
            EXPECT_FALSE(Bold(row, column)) << row << "," << column;
        }
    EXPECT_EQ(Cell(3, c), "1"); // a passing row shows the file's values
}

TEST_F(TestVectors, ADoubleClickedRowSetsTheInputsAndShowsWhatTheCircuitMakesOfThem) {
    OpenCircuit(QStringLiteral("half.wbk"), [](TCircuitKit& k) { MakeHalfAdder(k); });
    OpenVectors(WriteFile(QStringLiteral("half.vec"), kHalfAdderVectors));
    ASSERT_EQ(Model()->rowCount(), 4);
    // Every row from the last back to the first, the wrong one too: the outputs are the circuit's.
    for (int row = 3; row >= 0; --row) {
        const bool a = row & 2, b = row & 1;
        DoubleClick(row);
        SCOPED_TRACE(row);
        EXPECT_EQ(Value("A"), a);
        EXPECT_EQ(Value("B"), b);
        EXPECT_EQ(Value("S"), a != b);
        EXPECT_EQ(Value("C"), a && b);
        EXPECT_EQ(Model()->ShownRow(), row);
        EXPECT_TRUE(Bold(row, 0));
        EXPECT_EQ(Bold(3, 0), row == 3); // only the row shown has its line marked
    }
    // Return on the current row does the same.
    Dialog()->Table()->setCurrentIndex(Model()->index(3, 0));
    QTest::keyClick(Dialog()->Table(), Qt::Key_Return);
    EXPECT_TRUE(Value("A") && Value("B") && !Value("S") && Value("C"));
}

TEST_F(TestVectors, RunReadsTheFileAgainstTheDocumentActiveNow) {
    OpenCircuit(QStringLiteral("half.wbk"), [](TCircuitKit& k) { MakeHalfAdder(k); });
    TCircuitDoc* good = &Doc();
    OpenVectors(WriteFile(QStringLiteral("half.vec"), kHalfAdderVectors));
    ASSERT_EQ(Results(), QStringList({"pass", "pass", "fail", "pass"}));

    // The same markers with the carry from an Or: 0 1 now gives a carry the file does not want,
    // and 1 0 the one it wrongly does.
    OpenCircuit(QStringLiteral("or.wbk"), [](TCircuitKit& k) { MakeHalfAdder(k, true); });
    QTest::mouseClick(Dialog()->RunButton(), Qt::LeftButton);
    EXPECT_EQ(Dialog()->SummaryLabel()->text(), "3 passed, 1 failed");
    EXPECT_EQ(Results(), QStringList({"pass", "fail", "pass", "pass"}));
    EXPECT_EQ(Cell(1, 4), "1 (expected 0)");

    // A circuit without those markers: the file's column line does not fit it.
    Form->ActNewExecute();
    QTest::mouseClick(Dialog()->RunButton(), Qt::LeftButton);
    EXPECT_TRUE(Dialog()->SummaryLabel()->text().startsWith("line 2: "))
        << Dialog()->SummaryLabel()->text().toStdString();
    EXPECT_EQ(Model()->rowCount(), 0);

    // Back on the first circuit a double-click runs the file there before showing the row.
    Form->DocPageControl()->setCurrentIndex(Form->DocPageControl()->indexOf(Form->SheetOf(good)));
    ASSERT_EQ(&Doc(), good);
    EXPECT_TRUE(Dialog()->ShowRow(2));
    EXPECT_EQ(Results(), QStringList({"pass", "pass", "fail", "pass"}));
    EXPECT_TRUE(Value("A") && !Value("B") && Value("S") && !Value("C"));
}

TEST_F(TestVectors, ALatchKeepsItsStateFromRowToRowAndAResetRowIsListed) {
    OpenCircuit(QStringLiteral("latch.wbk"), MakeSRLatch);
    OpenVectors(WriteFile(QStringLiteral("latch.vec"), "S R Q Qn\n"
                                                       "1 0 1 0\n"
                                                       "0 0 1 0\n"
                                                       "reset\n"
                                                       "0 1 0 1\n"
                                                       "0 0 0 1\n"));
    EXPECT_EQ(Dialog()->SummaryLabel()->text(), "4 passed, 0 failed");
    EXPECT_EQ(Results(), QStringList({"pass", "pass", "reset", "pass", "pass"}));
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_FALSE(Greenish(Background(2, 1)) || Reddish(Background(2, 1)));
    // Row 1 holds what row 0 set; row 4 what row 3 reset.
    DoubleClick(1);
    EXPECT_TRUE(!Value("S") && !Value("R") && Value("Q") && !Value("Qn"));
    DoubleClick(4);
    EXPECT_TRUE(!Value("S") && !Value("R") && !Value("Q") && Value("Qn"));
}

TEST_F(TestVectors, ABadFileOrNoCircuitRunsNothing) {
    OpenCircuit(QStringLiteral("half.wbk"), [](TCircuitKit& k) { MakeHalfAdder(k); });
    OpenVectors(WriteFile(QStringLiteral("half.vec"), kHalfAdderVectors));
    ASSERT_EQ(Model()->rowCount(), 4);
    Set("A", true);
    Set("B", true);
    Form->ActRunExecute();
    ASSERT_TRUE(Value("C"));

    // Line 4 sets a 1-bit input to 2; line 3 would have set both inputs to 0.
    Dialog()->AskFileName = [this] {
        return WriteFile(QStringLiteral("bad.vec"), "A B S C\n\n0 0 0 0\n0 2 1 0\n");
    };
    QTest::mouseClick(Dialog()->OpenButton(), Qt::LeftButton);
    QLabel* summary = Dialog()->SummaryLabel();
    EXPECT_TRUE(summary->text().startsWith("line 4: ")) << summary->text().toStdString();
    EXPECT_TRUE(Reddish(summary->palette().color(QPalette::WindowText)));
    EXPECT_EQ(Model()->rowCount(), 0);
    EXPECT_TRUE(Value("A") && Value("B") && Value("C"));
    EXPECT_FALSE(Dialog()->ShowRow(0));
    EXPECT_TRUE(Value("A") && Value("B"));

    // A dialog with no document to test.
    TTestVectorsForm alone;
    alone.SetDocumentProvider([]() -> TCircuitDoc* { return nullptr; });
    EXPECT_FALSE(alone.LoadFile(TempFile(QStringLiteral("half.vec"))));
    EXPECT_EQ(alone.SummaryLabel()->text(), "No circuit to test");
    EXPECT_EQ(alone.Model()->rowCount(), 0);
    EXPECT_FALSE(alone.ShowRow(0));
}

TEST_F(TestVectors, AMillionRowsAreListedAtOnceWithTheirWrongOnesFound) {
    OpenCircuit(QStringLiteral("half.wbk"), [](TCircuitKit& k) { MakeHalfAdder(k); });
    constexpr int kRows = 1 << 20;
    QByteArray text = "A B S C\n";
    text.reserve(kRows * 8 + 16);
    for (int i = 0; i < kRows; ++i) {
        const int a = (i >> 1) & 1, b = i & 1;
        // Rows 1, 4097, 8193 ... (A = 0, B = 1) wrongly expect no sum.
        const int s = i % 4096 == 1 ? 0 : a ^ b;
        text += char('0' + a);
        text += ' ';
        text += char('0' + b);
        text += ' ';
        text += char('0' + s);
        text += ' ';
        text += char('0' + (a & b));
        text += '\n';
    }
    const QString path = WriteFile(QStringLiteral("big.vec"), text);
    QElapsedTimer clock;
    clock.start();
    OpenVectors(path);
    QApplication::processEvents();
    const qint64 ms = clock.elapsed();
    constexpr int kWrong = kRows / 4096;
    EXPECT_EQ(Dialog()->SummaryLabel()->text(),
              QStringLiteral("%1 passed, %2 failed").arg(kRows - kWrong).arg(kWrong));
    ASSERT_EQ(Model()->rowCount(), kRows);
    EXPECT_EQ(Cell(kRows - 1, 0), QString::number(kRows + 1));
    EXPECT_EQ(Cell(kRows - 1, 4), "1");
    for (int row : {1, 4097, kRows - 4095}) {
        EXPECT_EQ(Cell(row, 3), "1 (expected 0)") << row;
        EXPECT_EQ(Cell(row, 5), "fail") << row;
        EXPECT_EQ(Cell(row + 1, 5), "pass") << row;
    }
    EXPECT_LT(ms, 20000);
    // The last row shown in the circuit: A = B = 1.
    EXPECT_TRUE(Dialog()->ShowRow(kRows - 1));
    EXPECT_TRUE(Value("A") && Value("B") && !Value("S") && Value("C"));
}

} // namespace
