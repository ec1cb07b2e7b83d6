// The main window: start-up, tab names, open / save / close flows with their questions answered,
// tab switching and reordering, the left panel, Run, IO Results and Compile Component.
#include "ShellFixture.h"

#include "compiler/ui/IOResults.h"
#include "files/DocTree.h"
#include "library/Lib.h"
#include "library/LibIndex.h"
#include "library/ui/PalettePages.h"
#include "library/ui/SpeedButton.h"
#include "shell/DocView.h"
#include "shell/Warning.h"
#include "support/CircuitBuilder.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {
// The test compares the whole message with this text, so the wording in the form and here has to
// change together.
const QString kDamaged = QStringLiteral("The file cannot be opened, the file probably damaged.");

// Gives each test a running form with the single tab New 1. A test scripts the user by filling
// Answers, OpenNames and SaveNames before it calls an action, then reads what the form did from
// Asked, SaveOffers and Shown. These records add up over a test, so a later check counts the
// earlier entries too. An empty OpenNames or SaveNames stands for a cancelled dialog.
class MainFormTest : public ShellTest {
protected:
    // The library has to exist before the form starts, since start-up already builds from it: the
    // first test expects LibraryBuilt() without any further step.
    void SetUp() override {
        MakeLibrary();
        StartForm();
    }
    // Marks the active document changed, as a press in its drawing surface does.
    void Touch() { Doc().SetModified(); }
    QString Caption(int i) const { return Form->DocPageControl()->tabText(i); }
    // Switches by index and then runs the event loop, so that work the form puts off until later
    // is finished before the test reads the active document.
    void Activate(int index) {
        Form->DocPageControl()->setCurrentIndex(index);
        QApplication::processEvents();
    }
};
} // namespace

TEST_F(MainFormTest, StartsWithTheOneEmptyTabNew1) {
    ASSERT_EQ(Form->TabCount(), 1);
    EXPECT_EQ(Caption(0), "New 1");
    EXPECT_EQ(Doc().DocName(), "New 1");
    EXPECT_EQ(Doc().DocState(), dsNew);
    EXPECT_TRUE(Doc().DocPath().isEmpty());
    EXPECT_TRUE(Doc().IsNew());
    EXPECT_EQ(Form->windowTitle(), "Wirebook");
    EXPECT_TRUE(Form->LibraryBuilt());
    // The tree shows the root and its four groups.
    const QModelIndex root = Form->DocTree()->FirstItem();
    ASSERT_TRUE(root.isValid());
    EXPECT_EQ(TDocTree::Text(root), "Circuit");
    EXPECT_EQ(Form->DocTree()->rowCount(root), 4);
    EXPECT_TRUE(Form->ActObjectInspector->isChecked());
}

// Numbers are looked up anew for each tab instead of counting on: with New 1 and New 3 left, the
// next tab is New 2.
TEST_F(MainFormTest, NewTabsTakeTheFirstFreeNumber) {
    Form->ActNewExecute();
    Form->ActNewExecute();
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "New 2", "New 3"}));
    // A new tab is put at the end and becomes the active one, so after two calls the index is 2.
    EXPECT_EQ(Form->DocPageControl()->currentIndex(), 2);
    EXPECT_EQ(Doc().DocName(), "New 3");
    Activate(1);
    EXPECT_EQ(Doc().DocName(), "New 2");
    Form->ActCloseExecute(); // unmodified: no question
    EXPECT_TRUE(Form->Asked.empty());
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "New 3"}));
    // The tab to the right of the closed one became active.
    EXPECT_EQ(Doc().DocName(), "New 3");
    // The freed number 2 is taken again, but the tab still goes to the end, which makes the order
    // New 1, New 3, New 2.
    Form->ActNewExecute();
    EXPECT_EQ(Caption(2), "New 2");
}

// The form is not left without a document: the discarded New 1 is replaced by an unmodified one
// with the same name, so the tab count alone would not show that anything was closed.
TEST_F(MainFormTest, ClosingTheOnlyTabLeavesAFreshNew1) {
    Touch();
    Form->Answers = {TMsgResult::No};
    Form->ActCloseExecute();
    ASSERT_EQ(Form->Asked.size(), 1u);
    // The question names the document with its file extension, although the tab caption shows it
    // without one.
    EXPECT_EQ(Form->Asked[0].Text, "Save changes to New 1.wbk?");
    EXPECT_EQ(Form->Asked[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Form->Asked[0].Buttons, mbYes | mbNo | mbCancel);
    ASSERT_EQ(Form->TabCount(), 1);
    EXPECT_EQ(Caption(0), "New 1");
    EXPECT_FALSE(Doc().Modified());
    EXPECT_TRUE(Doc().IsNew());
}

TEST_F(MainFormTest, OpenLoadsIntoAnUntouchedNew1) {
    const QString path = TempFile("Half.wbk");
    WriteSampleCircuit(path);
    // Kept to prove that the file is loaded into the existing document; a replaced tab would show
    // the same caption and count but another pointer.
    TCircuitDoc* first = Form->ActivDoc;
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    ASSERT_EQ(Form->TabCount(), 1);
    EXPECT_EQ(Form->ActivDoc, first);
    EXPECT_EQ(Caption(0), "Half");
    EXPECT_EQ(Doc().DocName(), "Half");
    EXPECT_EQ(Doc().DocState(), dsOpen);
    EXPECT_EQ(Doc().DocPath(), path);
    // Field 3 of the status bar holds the path and field 2 the modified mark, which stays empty
    // because loading a file does not count as a change.
    EXPECT_EQ(Form->StatusText(3), path);
    EXPECT_EQ(Form->StatusText(2), "");
    EXPECT_EQ(Doc().InputList().size(), 1u);
    EXPECT_EQ(Doc().ComponentList().size(), 1u);
    // The tree lists the elements.
    EXPECT_EQ(Form->DocTree()->rowCount(Doc().InputsRoot()), 1);
    EXPECT_EQ(TDocTree::Text(Form->DocTree()->Item(ccInput, 0)), "In");
    // The sample circuit has one input, one component and one output, joined by two wires.
    EXPECT_EQ(Form->DocTree()->rowCount(Doc().LinksRoot()), 2);
}

TEST_F(MainFormTest, OpenMakesANewTabWhenNew1WasTouchedOrAnotherTabIsOpen) {
    // The dot inside the name shows that the caption loses just the last extension: A.b.wbk
    // becomes A.b.
    const QString path = TempFile("A.b.wbk");
    WriteSampleCircuit(path);
    Touch();
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "A.b"}));
    EXPECT_EQ(Form->DocPageControl()->currentIndex(), 1);
    EXPECT_EQ(Doc().DocPath(), path);

    // A second New tab next to an untouched New 1 also prevents reuse.
    Form->ActCloseAllExecute(); // New 1 is modified: the default answer cancels
    // The first attempt had no scripted answer and closed nothing, so both tabs are still there.
    // This one discards New 1, while A.b is unmodified and needs no question, which is why one
    // answer is enough.
    Form->Answers = {TMsgResult::No};
    Form->ActCloseAllExecute();
    ASSERT_EQ(Form->TabCaptions(), QStringList({"New 1"}));
    // New 1 is untouched again here, so the second tab is the one thing that keeps it from being
    // reused.
    Form->ActNewExecute();
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "New 2", "A.b"}));
}

TEST_F(MainFormTest, OpeningAFileThatIsOpenOnlySwitchesToItsTab) {
    const QString path = TempFile("Twice.wbk");
    WriteSampleCircuit(path);
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    TCircuitDoc* opened = Form->ActivDoc;
    // The change makes a reload visible: if the second open read the file again, Modified() would
    // be false and the unsaved work lost.
    Touch(); // an unsaved change
    Form->ActNewExecute();
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    EXPECT_EQ(Form->TabCount(), 2);
    EXPECT_EQ(Form->ActivDoc, opened);
    // The file took over New 1 at index 0 and the later new tab sits at index 1, so index 0 means
    // that the form switched back.
    EXPECT_EQ(Form->DocPageControl()->currentIndex(), 0);
    EXPECT_TRUE(opened->Modified());
    EXPECT_EQ(Form->StatusText(3), path);
}

TEST_F(MainFormTest, ADamagedFileIsReportedAndItsTabClosed) {
    const QString path = TempFile("Bad.wbk");
    // The length is passed explicitly because the data contains zero bytes; without it the array
    // would end at the first of them.
    ASSERT_TRUE(WriteAll(path, QByteArray("\x05\x00\x00", 3)));
    Form->ActNewExecute(); // New 1 and New 2: a new tab is made for the file
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    ASSERT_EQ(Form->Asked.size(), 1u);
    EXPECT_EQ(Form->Asked[0].Text, kDamaged);
    EXPECT_EQ(Form->Asked[0].Icon, TMsgIcon::Error);
    // The tab made for the file is gone again and the earlier two are as they were, so a failed
    // load leaves no half-filled document behind.
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "New 2"}));
    ASSERT_NE(Form->ActivDoc, nullptr);
    // After the failed tab is removed the active document must belong to the page on show; a
    // pointer to the removed document would break the next action.
    EXPECT_EQ(Form->ActivDoc, Form->Sheet(Form->DocPageControl()->currentIndex())->Doc());
}

TEST_F(MainFormTest, CommandLineFilesOpenAndAMissingOneIsReported) {
    const QString path = TempFile("Half.wbk");
    WriteSampleCircuit(path);
    const QString missing = TempFile("Nothing.wbk");
    // The missing file comes first on purpose: its error must not keep the form from going on to
    // the next name.
    Form->OpenCommandLineFiles({missing, path});
    ASSERT_EQ(Form->Asked.size(), 1u);
    // The message shows the path with the separators of the platform, so the expected text is
    // converted the same way.
    EXPECT_EQ(Form->Asked[0].Text, "File not found: " + QDir::toNativeSeparators(missing));
    EXPECT_EQ(Form->Asked[0].Icon, TMsgIcon::Error);
    // The file that exists still opens, into the untouched New 1.
    EXPECT_EQ(Form->TabCaptions(), QStringList({"Half"}));
    EXPECT_EQ(Doc().DocPath(), path);
}

// OpenNames is left empty, so the dialog returns no file; the untouched New 1 must neither be
// renamed nor lose its new state.
TEST_F(MainFormTest, CancellingTheOpenDialogChangesNothing) {
    Form->ActOpenExecute();
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1"}));
    EXPECT_TRUE(Doc().IsNew());
}

// One row of the Save As table: the name given in the dialog, the file expected on disk and the
// caption the tab takes from it.
struct SaveAsCase {
    const char* Typed;
    const char* Written;
    const char* TabCaption;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base next to the one from MainFormTest.
class SaveAsTest : public MainFormTest, public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsTest, NameWithoutExtensionGetsWbkOthersAreKeptAsTyped) {
    const SaveAsCase& tc = GetParam();
    // The document starts out modified, otherwise the later check that saving clears the mark
    // would pass without any saving.
    Touch();
    Form->SaveNames = {TempFile(tc.Typed)};
    EXPECT_TRUE(Form->ActSaveAsExecute());
    ASSERT_EQ(Form->SaveOffers.size(), 1u);
    // The offered name is the document name with its extension in the Projects folder. Only the
    // end is compared, since the folder above it differs from run to run.
    EXPECT_TRUE(Form->SaveOffers[0].endsWith("/Projects/New 1.wbk"))
        << Form->SaveOffers[0].toStdString();
    const QString written = TempFile(tc.Written);
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_EQ(Doc().DocPath(), written);
    EXPECT_EQ(Doc().DocState(), dsOpen);
    EXPECT_FALSE(Doc().Modified());
    EXPECT_EQ(Caption(0), tc.TabCaption);
    EXPECT_EQ(Form->StatusText(3), written);
    EXPECT_EQ(Form->StatusText(2), "");
}

// A missing extension is added (plain becomes plain.wbk), while a typed one is kept even if it is
// foreign (abc.txt). The caption drops the extension in all three cases.
INSTANTIATE_TEST_SUITE_P(Cases, SaveAsTest,
                         ::testing::Values(SaveAsCase{"plain", "plain.wbk", "plain"},
                                           SaveAsCase{"circuit.wbk", "circuit.wbk", "circuit"},
                                           SaveAsCase{"abc.txt", "abc.txt", "abc"}));

// Follows one document through both ways of saving. The state decides which is used: dsNew leads
// to the Save As dialog, dsOpen writes straight to the known path.
TEST_F(MainFormTest, SaveWritesAnOpenDocumentToItsPathAndAskesForANameOtherwise) {
    Touch();
    Form->ActSaveExecute(); // never saved: Save As, whose dialog is cancelled
    // An offer is recorded even when the dialog is then cancelled, so this counts dialogs, not
    // files written.
    EXPECT_EQ(Form->SaveOffers.size(), 1u);
    EXPECT_TRUE(Doc().Modified());
    EXPECT_EQ(Doc().DocState(), dsNew);

    const QString path = TempFile("s.wbk");
    Form->SaveNames = {path};
    Form->ActSaveExecute();
    ASSERT_TRUE(QFile::exists(path));
    // The file is removed so that finding it again below proves a second write and not a leftover
    // of the first.
    QFile::remove(path);
    Touch();
    Form->ActSaveExecute(); // now in state dsOpen: no dialog
    // Two offers in three saves: the cancelled dialog and the one that gave s.wbk. The third save
    // added none.
    EXPECT_EQ(Form->SaveOffers.size(), 2u);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(Doc().Modified());
}

TEST_F(MainFormTest, AWriteThatFailsIsReportedAndTheDocumentKeepsItsState) {
    Touch();
    // The folders in this path do not exist, so the file cannot be created even though the dialog
    // returned a name.
    Form->SaveNames = {TempFile("no/such/folder/x.wbk")};
    EXPECT_FALSE(Form->ActSaveAsExecute());
    ASSERT_EQ(Form->Asked.size(), 1u);
    EXPECT_EQ(Form->Asked[0].Icon, TMsgIcon::Error);
    EXPECT_FALSE(Form->Asked[0].Text.isEmpty());
    // The document must stay modified, new and under its old caption, so that the user can try
    // again; marking it saved after a failed write would let it be closed without a question.
    EXPECT_TRUE(Doc().Modified());
    EXPECT_EQ(Doc().DocState(), dsNew);
    EXPECT_EQ(Caption(0), "New 1");
}

// One row of the close table: the state of the document, the scripted replies, and what must be
// true of the tab and of the question afterwards.
struct CloseCase {
    const char* Name;
    bool Modified;
    std::vector<TMsgResult> Answers;
    bool SaveGiven; // the save dialog gets a name (else it is cancelled)
    bool Closed;    // the document's tab is gone
    bool Asked;     // the question was asked
};

class CloseFlowTest : public MainFormTest, public ::testing::WithParamInterface<CloseCase> {};

// A modified document may go after No, or after Yes with a completed save. Cancel and a cancelled
// save dialog both keep the tab and its changes.
TEST_P(CloseFlowTest, CloseAsksAboutChangesAndNeverLosesThemUnasked) {
    const CloseCase& tc = GetParam();
    // With a second tab the count tells closed from kept, 1 against 2. A lone tab would be
    // replaced by a fresh New 1 and the count would stay 1 either way.
    Form->ActNewExecute(); // New 1, New 2 (active)
    if (tc.Modified) Touch();
    TCircuitDoc* doc = Form->ActivDoc;
    Form->Answers.assign(tc.Answers.begin(), tc.Answers.end());
    const QString path = TempFile("closing.wbk");
    if (tc.SaveGiven) Form->SaveNames = {path};
    Form->ActCloseExecute();
    EXPECT_EQ(!Form->Asked.empty(), tc.Asked);
    EXPECT_EQ(Form->TabCount(), tc.Closed ? 1 : 2);
    // The file may exist just in the row that gives a name; in the others, No and Cancel included,
    // nothing may be written.
    EXPECT_EQ(QFile::exists(path), tc.SaveGiven);
    if (!tc.Closed) {
        // The old pointer is used only in the rows where the tab stays, since closing a tab ends
        // its document.
        EXPECT_EQ(Form->ActivDoc, doc);
        EXPECT_TRUE(doc->Modified()); // the changes are still there to be saved
    }
}

// The function at the end turns Name into part of the test name, so a failure shows the row, such
// as YesSaved. Names must therefore be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseFlowTest,
    ::testing::Values(CloseCase{"Unmodified", false, {}, false, true, false},
                      CloseCase{"No", true, {TMsgResult::No}, false, true, true},
                      CloseCase{"Cancel", true, {TMsgResult::Cancel}, false, false, true},
                      CloseCase{"YesSaved", true, {TMsgResult::Yes}, true, true, true},
                      CloseCase{"YesDialogCancelled", true, {TMsgResult::Yes}, false, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// All questions come before any closing. The Cancel for New 1 therefore also keeps the second tab,
// which has already been saved and renamed to last.
TEST_F(MainFormTest, CloseAllCancelledAfterSavingTheLastTabClosesNothingAndExitStays) {
    const QString last = TempFile("last.wbk");
    Touch();
    Form->ActNewExecute();
    Touch();
    // The last tab is asked first: Yes (and a name), then Cancel for the one before.
    Form->Answers = {TMsgResult::Yes, TMsgResult::Cancel};
    Form->SaveNames = {last};
    Form->ActExitExecute();
    EXPECT_EQ(Form->Asked.size(), 2u);
    EXPECT_TRUE(QFile::exists(last));
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "last"}));
    EXPECT_FALSE(Form->ExitFlag);
    EXPECT_TRUE(Form->isVisible());
    // The save made before the Cancel is not undone: the second document is now unmodified, while
    // New 1 still has its changes.
    EXPECT_FALSE(Form->Sheet(1)->Doc()->Modified());
    EXPECT_TRUE(Form->Sheet(0)->Doc()->Modified());
}

// A No is not carried out until every question is settled. New 2 was given up, yet it stays
// modified and open because the save dialog for New 1 was cancelled, which counts as Cancel for
// the whole action.
TEST_F(MainFormTest, CloseAllWithACancelledSaveDialogKeepsEveryDocument) {
    Touch();
    Form->ActNewExecute();
    Touch();
    Form->Answers = {TMsgResult::No, TMsgResult::Yes}; // New 2: No; New 1: Yes, dialog cancelled
    Form->ActCloseAllExecute();
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "New 2"}));
    EXPECT_TRUE(Form->Sheet(0)->Doc()->Modified());
    EXPECT_TRUE(Form->Sheet(1)->Doc()->Modified());
    EXPECT_EQ(Form->Asked.size(), 2u);
    EXPECT_FALSE(Form->ExitFlag);
}

TEST_F(MainFormTest, CloseAllAnsweredNoClosesEverythingAndExitEnds) {
    Touch();
    Form->ActNewExecute();
    Form->ActNewExecute();
    Touch();
    Form->Answers = {TMsgResult::No, TMsgResult::No};
    Form->ActExitExecute();
    // There are three tabs but two questions, because the middle one, New 2, was not modified.
    EXPECT_EQ(Form->Asked.size(), 2u);
    EXPECT_TRUE(Form->ExitFlag);
    EXPECT_FALSE(Form->isVisible());
    // A fresh New 1 exists even while the application ends.
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1"}));
}

TEST_F(MainFormTest, TheWindowsCloseRequestIsRefusedWhenCloseAllIsCancelled) {
    Touch();
    Form->Answers = {TMsgResult::Cancel};
    // QWidget::close() returns false when the close event is ignored, so this covers the window's
    // own close path, which does not go through the Exit action.
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->ExitFlag);
    // The refused attempt must leave the form able to close later, so the same window is asked
    // once more with another answer.
    Form->Answers = {TMsgResult::No};
    EXPECT_TRUE(Form->close());
}

TEST_F(MainFormTest, SaveAllWritesOpenDocumentsAndAsksForNewOnes) {
    const QString a = TempFile("a.wbk");
    WriteSampleCircuit(a);
    Form->OpenNames = {a};
    Form->ActOpenExecute(); // tab "a" (reused New 1)
    Touch();
    // Removing the file makes its return proof that Save All wrote the open document.
    QFile::remove(a);
    Form->ActNewExecute(); // New 1, touched, never saved
    Touch();
    Form->ActNewExecute(); // New 2, untouched: skipped
    const QString b = TempFile("b.wbk");
    Form->SaveNames = {b};
    Form->ActSaveAllExecute();
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(b));
    // One dialog for three tabs: a has a path already and New 2 is unmodified. The offered name is
    // New 1 because opening a.wbk into the first tab had freed that number.
    ASSERT_EQ(Form->SaveOffers.size(), 1u);
    EXPECT_TRUE(Form->SaveOffers[0].endsWith("/New 1.wbk"));
    EXPECT_EQ(Form->TabCaptions(), QStringList({"a", "b", "New 2"}));
    EXPECT_EQ(Form->ActivDoc, Form->Sheet(2)->Doc()); // the active page's document again
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(Form->Sheet(i)->Doc()->Modified());
}

// The tree, the status fields and the active document are shared by all tabs, so a switch has to
// point each of them at the new page's document.
TEST_F(MainFormTest, SwitchingTabsRebindsTheDocumentAndItsStatus) {
    const QString path = TempFile("x.wbk");
    WriteSampleCircuit(path);
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    Touch();
    Form->ActNewExecute();
    // The new tab has no path and no changes; text left here would belong to the document that was
    // active before.
    EXPECT_EQ(Form->StatusText(2), "");
    EXPECT_EQ(Form->StatusText(3), "");
    // A click on the first tab's header, as the user switches.
    QTabBar* bar = Form->DocTabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(Doc().DocPath(), path);
    EXPECT_EQ(Form->StatusText(2), "Modified");
    EXPECT_EQ(Form->StatusText(3), path);
    EXPECT_EQ(Form->DocTree()->Owner(), Form->ActivDoc);
    // The new document has no elements, so the one row shows that the tree was filled again for
    // x.wbk.
    EXPECT_EQ(Form->DocTree()->rowCount(Doc().InputsRoot()), 1);
}

TEST_F(MainFormTest, DraggingTheActiveTabOntoAnotherHeaderMovesIt) {
    Form->ActNewExecute();
    Form->ActNewExecute();
    Form->ActNewExecute(); // New 1 .. New 4
    QTabBar* bar = Form->DocTabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    ASSERT_EQ(Form->DocPageControl()->currentIndex(), 0);
    // Dropped on its own header: nothing.
    EXPECT_FALSE(Form->DocTabBar()->DropAt(bar->tabRect(0).center()));
    // Dropped outside every header: nothing.
    EXPECT_FALSE(Form->DocTabBar()->DropAt(QPoint(-5, -5)));
    // Both drops so far were refused, so the order must be untouched before the real drag starts.
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "New 2", "New 3", "New 4"}));
    // A real drag with the mouse onto the third header.
    const QPoint from = bar->tabRect(0).center();
    const QPoint to = bar->tabRect(2).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // A move event has no button of its own, hence NoButton. The held left button is given in the
    // next argument, which is what tells a drag from plain hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    // The tab is moved, not swapped: New 1 goes from index 0 to 2, and New 2 and New 3 each shift
    // one place left. A swap would give New 3, New 2, New 1, New 4.
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 2", "New 3", "New 1", "New 4"}));
    // The dragged tab stays active at its new index, so the current index and the active document
    // must still agree after the move.
    EXPECT_EQ(Form->DocPageControl()->currentIndex(), 2);
    EXPECT_EQ(Doc().DocName(), "New 1");
}

TEST_F(MainFormTest, TheLeftPanelHidesToOnePixelAndComesBackWithinItsLimits) {
    QWidget* panel = Form->LeftPanel();
    EXPECT_EQ(panel->minimumWidth(), 150);
    EXPECT_EQ(panel->maximumWidth(), 400);
    Form->LeftSplitter()->setSizes({300, 500});
    QApplication::processEvents();
    // The width is read back because a splitter shares out its real size in proportion to the
    // numbers given, so the panel need not be exactly 300 wide.
    const int before = panel->width();
    Form->ActObjectInspectorExecute();
    QApplication::processEvents();
    EXPECT_FALSE(Form->ActObjectInspector->isChecked());
    // One pixel lies below the minimum of 150, so that limit cannot be in force while the panel is
    // hidden. The disabled handle keeps the user from pulling it open and out of step with the
    // check mark.
    EXPECT_EQ(panel->width(), 1);
    EXPECT_FALSE(Form->LeftSplitter()->handle(1)->isEnabled());
    // Hidden by a direct call above, shown by trigger() here. Qt flips a checkable action before
    // it signals, a direct call does not, and both ways must leave the check mark and the panel in
    // step.
    Form->ActObjectInspector->trigger(); // the menu item / tool button
    QApplication::processEvents();
    EXPECT_TRUE(Form->ActObjectInspector->isChecked());
    EXPECT_EQ(panel->width(), before);
    EXPECT_TRUE(Form->LeftSplitter()->handle(1)->isEnabled());
    // The splitter cannot drag it wider than 400.
    Form->LeftSplitter()->setSizes({700, 100});
    QApplication::processEvents();
    EXPECT_LE(panel->width(), 400);
}

// The sample circuit inverts its input, so both input values are run: false gives true at the
// output, then true gives false.
TEST_F(MainFormTest, RunShowsValuesOnMarkersAndInIOResults) {
    const QString path = TempFile("not.wbk");
    WriteSampleCircuit(path);
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    TIOMarker* in = Doc().InputList()[0].get();
    TIOMarker* out = Doc().OutputList()[0].get();
    in->SetValue(false);
    Form->ActRun->trigger();
    EXPECT_TRUE(Doc().OutputValue(*out));
    in->SetValue(true);
    Form->ActRunExecute();
    EXPECT_FALSE(Doc().OutputValue(*out));
    // Wires carry their colours.
    EXPECT_EQ(Doc().NodeColor(*Doc().LinkList()[0]->Nodes[0]), cRed);
    EXPECT_EQ(Doc().NodeColor(*Doc().LinkList()[1]->Nodes[0]), cBlue);

    Form->ActIOResults->trigger();
    ASSERT_EQ(Form->Shown.size(), 1u);
    EXPECT_EQ(Form->Shown[0], Form->IOResultsForm());
    Form->IOResultsForm()->Fill(Form->ActivDoc);
    ASSERT_EQ(Form->IOResultsForm()->InputView()->topLevelItemCount(), 1);
    // An entry joins the marker's name and its value from the last run, so an input of true reads
    // In - 1 and the inverted output Out - 0.
    EXPECT_EQ(Form->IOResultsForm()->InputView()->topLevelItem(0)->text(0), "In - 1");
    EXPECT_EQ(Form->IOResultsForm()->OutputView()->topLevelItem(0)->text(0), "Out - 0");
}

TEST_F(MainFormTest, CompileComponentShowsFindingsAndOpensTheNewComponentDialogUnlessErrors) {
    std::vector<int> newComponentCalls;
    // Records the calls in place of opening the dialog; an empty list then proves that errors
    // stopped the compile before this step.
    Form->ShowNewComponent = [&](int cellSize) { newComponentCalls.push_back(cellSize); };
    // Empty document: errors only.
    Form->ActCompileExecute();
    ASSERT_EQ(Form->Shown.size(), 1u);
    EXPECT_EQ(Form->Shown[0], Form->WarningForm());
    EXPECT_EQ(Form->ShownCaptions[0], "Error");
    EXPECT_EQ(Form->WarningForm()->Lines(), QStringList({"No Inputs", "No Outputs"}));
    EXPECT_TRUE(newComponentCalls.empty());

    // A checked circuit: no dialog, straight to the New Component dialog.
    const QString path = TempFile("ok.wbk");
    WriteSampleCircuit(path);
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    Form->ActCompileExecute();
    // Still the one entry from the empty document: a circuit without findings shows no list at
    // all.
    EXPECT_EQ(Form->Shown.size(), 1u);
    EXPECT_EQ(newComponentCalls, std::vector<int>({10}));

    // Warnings only: two outputs on one wire repeat each other.
    TCircuitBuilder b(Doc());
    TIOMarker* in2 = b.AddInput(ecInput1, 100, 300, "I2");
    TIOMarker* o2 = b.AddOutput(ecOutput1, 300, 300, "O2");
    b.Connect(TCircuitBuilder::Out(in2), TCircuitBuilder::In(o2));
    Form->ActCompileExecute();
    ASSERT_EQ(Form->Shown.size(), 2u);
    EXPECT_EQ(Form->ShownCaptions[1], "Warning");
    // Warnings are shown but do not stop the compile: the second call is recorded, whereas the
    // errors of the empty document led to none.
    EXPECT_EQ(newComponentCalls.size(), 2u);
}

TEST_F(MainFormTest, DeleteInTheTreeDeletesTheSelectedElements) {
    const QString path = TempFile("del.wbk");
    WriteSampleCircuit(path);
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    QTreeView* tree = Form->TreeView();
    const QModelIndex item = Form->DocTree()->Item(ccComponent, 0);
    ASSERT_TRUE(item.isValid());
    const QRect r = tree->visualRect(item);
    // A tree item that is not laid out, for example under a collapsed parent, has no valid
    // rectangle; the click below would then land somewhere else.
    ASSERT_TRUE(r.isValid());
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // tree widget around it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents(); // the deferred tree selection
    EXPECT_EQ(Doc().SelectedCompList().size(), 1u);
    EXPECT_EQ(Doc().SelectedLinkList().size(), 2u); // with the wires on its pins
    EXPECT_EQ(Form->ObjectInspector->Object(), Doc().ComponentList()[0].get());
    QTest::keyClick(tree, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_TRUE(Doc().ComponentList().empty());
    EXPECT_TRUE(Doc().LinkList().empty());
    // The wires go with the component because they end on its pins, but the markers at their other
    // ends stay.
    EXPECT_EQ(Doc().InputList().size(), 1u);
    // The inspector was showing the component that has just been deleted, so it has to let go of
    // it and show no rows.
    EXPECT_EQ(Form->ObjectInspector->RecordCount(), 0);
}

TEST_F(MainFormTest, EnteringTheTreeResetsThePaletteChoice) {
    Form->Palette()->Page(0)->Buttons()[3]->click(); // Input (8)
    ASSERT_EQ(Doc().Tool(), ecInput8);
    // Focus alone is enough here, no item is clicked: entering the tree has to end a placing
    // operation begun on the palette.
    Form->TreeView()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Doc().Tool(), ecSelect);
    // The choice is held in three places, the document's tool, the palette's current code and the
    // button that is down; a reset that missed one would leave the look and the action apart.
    EXPECT_EQ(Form->Palette()->Current(), ecSelect);
    EXPECT_TRUE(Form->Palette()->Page(0)->Arrow()->Down());
}

// Uses both ways into an option, the menu item's trigger() and the direct handler call. In each
// case the flag and the check mark must end up equal.
TEST_F(MainFormTest, ViewOptionsToggleTheirCheckMarksAndFlags) {
    EXPECT_FALSE(Form->HighlightingLink());
    EXPECT_TRUE(Form->IOLabel());
    EXPECT_FALSE(Form->CompLabel());
    Form->ItCompLabel->trigger();
    EXPECT_TRUE(Form->CompLabel());
    EXPECT_TRUE(Form->ItCompLabel->isChecked());
    Form->ItIOLabelClick();
    EXPECT_FALSE(Form->IOLabel());
    EXPECT_FALSE(Form->ItIOLabel->isChecked());
    Form->ItLinkHigh->trigger();
    EXPECT_TRUE(Form->HighlightingLink());
    EXPECT_TRUE(Form->ItLinkHigh->isChecked());
}

TEST_F(MainFormTest, ActionsCarryTheirCaptionsAndShortcuts) {
    struct Row {
        QAction* Action;
        const char* Caption;
        QKeySequence Keys;
    };
    // The shortcuts are compared as parsed key sequences, so the order of the modifiers in the
    // text does not matter.
    const Row rows[] = {
        {Form->ActNew, "New", QKeySequence("Ctrl+N")},
        {Form->ActOpen, "Open", QKeySequence("Ctrl+O")},
        {Form->ActSave, "Save", QKeySequence("Ctrl+S")},
        {Form->ActSaveAs, "Save As", QKeySequence("Ctrl+Alt+S")},
        {Form->ActSaveAll, "Save All", QKeySequence("Shift+Ctrl+S")},
        {Form->ActClose, "Close", QKeySequence("Ctrl+W")},
        {Form->ActCloseAll, "Close All", QKeySequence("Shift+Ctrl+W")},
        {Form->ActExit, "Exit", QKeySequence("Alt+F4")},
        {Form->ActConfigurePalette, "Configure Palette", QKeySequence("F10")},
        {Form->ActObjectInspector, "Object Inspector", QKeySequence("F11")},
        {Form->ActIOResults, "IO Results", QKeySequence("F12")},
        {Form->ActRun, "Run", QKeySequence("F9")},
        {Form->ActCompile, "Compile Component", QKeySequence("Ctrl+F9")},
        {Form->ActAbout, "About", QKeySequence("F1")},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.Action->text(), r.Caption);
        // The caption is added to the failure text because all rows share this one line.
        EXPECT_EQ(r.Action->shortcut(), r.Keys) << r.Caption;
    }
}

// Does not use the fixture, because the faulty index has to be on disk before the form is built.
TEST(MainFormWarnings, LibraryWarningsAreShownAtTheFirstActivation) {
    QTemporaryDir temp;
    TTestLibrary lib;
    // The index names a component whose file is missing from its tab's folder.
    ASSERT_TRUE(lib.WriteFile("Gates/other.txt", "x"));
    ASSERT_TRUE(lib.WriteIndex(
        LibIndexBytes({{QStringLiteral("Gates"),
                        1,
                        {{QStringLiteral("TMissing"), 1, TestKey("Missing"), {}}}}})));
    TTestMainForm form(temp.path() + "/Params.ini", lib.Path());
    form.show();
    form.FormActivate();
    form.FormActivate(); // later activations do nothing
    ASSERT_EQ(form.Shown.size(), 1u);
    EXPECT_EQ(form.ShownCaptions[0], "Warning");
    EXPECT_EQ(form.WarningForm()->Lines(), form.Lib().WarningList());
    // Without this check the comparison above would also pass with two empty lists.
    EXPECT_FALSE(form.Lib().WarningList().isEmpty());
}
