// Autosave and crash recovery in the main window: what is written and when it goes, the interval
// from Params.ini, the restore offer answered Yes and No, recovery files that do not load, and
// the documents of an editor still running.
#include "ShellFixture.h"

#include "files/DocTree.h"
#include "support/CircuitBuilder.h"
#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

// A dead editor is imitated in one process: either a second recovery store writes documents into
// the window's recovery folder and goes out of scope, or the window itself is destroyed without
// Exit. A later call of OfferRecoveredDocuments then turns what was left into questions, which
// take their replies in order from Form->Answers, so that list has to be filled before the call.
// Results are checked by comparing bytes, as recovery data has the same form as a saved circuit.
// The interval tests at the end use a fixture of their own, because here SetUp has already started
// the window.
class RecoveryTest : public ShellTest {
protected:
    void SetUp() override {
        MakeLibrary();
        StartForm();
    }

    QString RecoveryFolder() const { return Temp.path() + QStringLiteral("/Recovery"); }
    QString DamagedFolder() const {
        return RecoveryFolder() + QLatin1Char('/') + TRecoveryStore::DamagedFolderName();
    }
    // The folder for damaged files lies beside the session folders, so it is taken out to leave
    // sessions alone.
    QStringList Sessions() const {
        QStringList s = QDir(RecoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        s.removeAll(TRecoveryStore::DamagedFolderName());
        return s;
    }
    QString OwnSession() const { return QFileInfo(Form->Recovery().SessionPath()).fileName(); }

    // A change of the circuit, as an edit leaves it: one more input marker, and Modified.
    void Edit(TCircuitDoc& doc) {
        // The counter is shared by all documents and tests of the process, so no two edits give
        // the same name or place: the first adds E1 at x = 640, the second E2 at x = 680.
        static int n = 0;
        ++n;
        TCircuitBuilder(doc).AddInput(ecInput1, 600 + 40 * n, 400, QStringLiteral("E%1").arg(n));
        doc.SetModified();
    }
    // The circuit of the file at `path` after one edit.
    QByteArray EditedCircuit(const QString& path) {
        // The edit is made in a document outside the tabs, so neither the window's documents nor
        // the file at `path` change.
        TCircuitDoc doc(*Form);
        EXPECT_EQ(doc.LoadFromBytes(ReadAll(path)), TCircuitDoc::TLoadStatus::Ok);
        Edit(doc);
        return doc.SaveToBytes();
    }
    // The session of an editor that went without ending normally, holding these documents.
    void LeaveDeadSession(const std::vector<std::pair<TRecoveryInfo, QByteArray>>& docs) {
        // The store lives only as long as this call. When it is gone its session has no running
        // owner, which is what makes the window offer the documents.
        TRecoveryStore store(RecoveryFolder());
        // Only the addresses of these ints matter: each stands for one document in the store. The
        // vector has its full size from the start, so the addresses stay distinct and do not move.
        std::vector<int> keys(docs.size());
        for (size_t i = 0; i < docs.size(); ++i)
            ASSERT_TRUE(store.Write(&keys[i], docs[i].first, docs[i].second));
    }
    QString Question(const QString& described) const {
        return QStringLiteral("Wirebook did not end normally. Restore the autosaved changes to ") +
               described + QLatin1Char('?');
    }
};

TEST_F(RecoveryTest, AutosaveWritesEveryModifiedDocumentAndNeverTheUsersFile) {
    const QString path = TempFile("a.wbk");
    WriteSampleCircuit(path);
    const QByteArray original = ReadAll(path);
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    TCircuitDoc* opened = Form->ActivDoc;
    Edit(*opened);
    Form->ActNewExecute();
    TCircuitDoc* fresh = Form->ActivDoc;
    Edit(*fresh);
    // The third document is never edited, so it must leave no data: two of three documents are
    // written.
    Form->ActNewExecute();
    TCircuitDoc* untouched = Form->ActivDoc;

    Form->AutosaveDocuments();
    EXPECT_TRUE(Form->Asked.empty());
    EXPECT_EQ(ReadAll(path), original);
    for (TCircuitDoc* doc : {opened, fresh}) {
        const QString data = Form->Recovery().DataPathOf(doc);
        EXPECT_TRUE(data.startsWith(RecoveryFolder() + QLatin1Char('/'))) << data.toStdString();
        EXPECT_EQ(ReadAll(data), doc->SaveToBytes());
    }
    EXPECT_FALSE(Form->Recovery().Has(untouched));
    EXPECT_EQ(QDir(Form->Recovery().SessionPath()).entryList({"*.wbk"}, QDir::Files).size(), 2);

    // A later edit is in the next autosave; the user's file is still as it was.
    Edit(*opened);
    // The path is asked for again after this call, so the check holds whether or not the store
    // keeps the file name.
    Form->AutosaveDocuments();
    EXPECT_EQ(ReadAll(Form->Recovery().DataPathOf(opened)), opened->SaveToBytes());
    EXPECT_EQ(ReadAll(path), original);
}

TEST_F(RecoveryTest, SaveAndCloseRemoveADocumentsDataAndANormalEndTheSession) {
    TCircuitDoc* first = Form->ActivDoc;
    Edit(*first);
    Form->ActNewExecute();
    TCircuitDoc* second = Form->ActivDoc;
    Edit(*second);
    Form->AutosaveDocuments();
    // Both paths are taken while the data exists, since the checks below need them after it has
    // been removed.
    const QString firstData = Form->Recovery().DataPathOf(first);
    const QString secondData = Form->Recovery().DataPathOf(second);
    ASSERT_TRUE(QFileInfo::exists(firstData));
    ASSERT_TRUE(QFileInfo::exists(secondData));

    Form->SaveNames = {TempFile("saved.wbk")};
    Form->ActSaveExecute(); // Save As for the active New 2
    EXPECT_FALSE(QFileInfo::exists(secondData));
    // A second autosave shows that the saved document is not written again, while the one still
    // modified keeps its data.
    Form->AutosaveDocuments();
    EXPECT_FALSE(Form->Recovery().Has(second)); // saved: nothing to recover
    EXPECT_TRUE(QFileInfo::exists(firstData));

    // Close acts on the active document, so the tab of New 1 has to be brought to the front first.
    Form->DocPageControl()->setCurrentIndex(0);
    Form->Answers = {TMsgResult::No};
    Form->ActCloseExecute(); // New 1, its changes let go
    EXPECT_FALSE(QFileInfo::exists(firstData));

    // The path is read before the window goes, because the store that knows it goes too.
    const QString session = Form->Recovery().SessionPath();
    ASSERT_TRUE(QFileInfo::exists(session));
    // Exit is what makes this a normal end. The next test destroys the window without it, and the
    // data stays.
    Form->ActExitExecute();
    Form.reset();
    EXPECT_FALSE(QFileInfo::exists(session));
    EXPECT_TRUE(Sessions().isEmpty());
}

TEST_F(RecoveryTest, AWindowGoneWithUnsavedChangesLeavesThemForTheNextStart) {
    Edit(Doc());
    Form->AutosaveDocuments();
    // The bytes are copied now, as the document does not outlive the window.
    const QByteArray autosaved = Doc().SaveToBytes();
    Form.reset(); // without Close All
    StartForm();
    Form->Answers = {TMsgResult::Yes};
    Form->OfferRecoveredDocuments();
    ASSERT_EQ(Form->AskedTexts(), QStringList({Question("\"New 1\" (never saved)")}));
    EXPECT_EQ(Doc().SaveToBytes(), autosaved);
}

TEST_F(RecoveryTest, YesRestoresTheDocumentModifiedUnderItsOwnPathAndNoLetsItGo) {
    const QString path = TempFile("Half.wbk");
    WriteSampleCircuit(path);
    const QByteArray autosaved = EditedCircuit(path);
    const QByteArray declined = ReadAll(path);
    // The questions follow the order of this list, so Yes meets Half and No meets New 3. An empty
    // path with dsNew is what reads as "never saved" in the question.
    LeaveDeadSession({{{QStringLiteral("Half"), path, dsOpen}, autosaved},
                      {{QStringLiteral("New 3"), QString(), dsNew}, declined}});
    Form->Answers = {TMsgResult::Yes, TMsgResult::No};
    Form->OfferRecoveredDocuments();

    ASSERT_EQ(Form->Asked.size(), 2u);
    EXPECT_EQ(Form->Asked[0].Text,
              Question("\"Half\" (" + QDir::toNativeSeparators(path) + QLatin1Char(')')));
    EXPECT_EQ(Form->Asked[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Form->Asked[0].Buttons, mbYes | mbNo);
    EXPECT_EQ(Form->Asked[1].Text, Question("\"New 3\" (never saved)"));
    // The untouched New 1 took the restored document, as Open would have.
    EXPECT_EQ(Form->TabCaptions(), QStringList({"Half"}));
    EXPECT_EQ(Doc().DocName(), "Half");
    EXPECT_EQ(Doc().DocPath(), path);
    EXPECT_EQ(Doc().DocState(), dsOpen);
    EXPECT_TRUE(Doc().Modified());
    EXPECT_EQ(Form->StatusText(2), "Modified");
    EXPECT_EQ(Form->StatusText(3), path);
    EXPECT_EQ(Doc().SaveToBytes(), autosaved);
    // One input comes from the sample and one from the edit.
    EXPECT_EQ(Form->DocTree()->rowCount(Doc().InputsRoot()),
              2); // the tree shows the restored circuit
    EXPECT_EQ(Form->DocTree()->Owner(), Form->ActivDoc);
    // The old session is gone; the restored document is in this editor's session already.
    EXPECT_EQ(Sessions(), QStringList({OwnSession()}));
    // No autosave was called since the restore, so restoring itself must have written this data.
    // Otherwise a crash right now would lose the changes.
    EXPECT_EQ(ReadAll(Form->Recovery().DataPathOf(Form->ActivDoc)), autosaved);

    Form->ActSaveExecute();
    EXPECT_TRUE(Form->SaveOffers.empty()); // its own file, no dialog
    EXPECT_EQ(ReadAll(path), autosaved);
    EXPECT_FALSE(Form->Recovery().Has(Form->ActivDoc));
}

TEST_F(RecoveryTest, ARestoredDocumentNeverSavedTakesAFreeNewName) {
    Edit(Doc()); // New 1 is no longer untouched: a tab of its own
    const QString sample = TempFile("s.wbk");
    WriteSampleCircuit(sample);
    // The lost document has the name of a tab that is already open, so it has to take the next
    // free one, New 2.
    LeaveDeadSession({{{QStringLiteral("New 1"), QString(), dsNew}, ReadAll(sample)}});
    Form->Answers = {TMsgResult::Yes};
    Form->OfferRecoveredDocuments();
    EXPECT_EQ(Form->TabCaptions(), QStringList({"New 1", "New 2"}));
    EXPECT_EQ(Form->DocPageControl()->currentIndex(), 1);
    EXPECT_EQ(Doc().DocName(), "New 2");
    EXPECT_EQ(Doc().DocState(), dsNew);
    EXPECT_TRUE(Doc().Modified());
    Form->ActSaveExecute();
    ASSERT_EQ(Form->SaveOffers.size(), 1u);
    EXPECT_TRUE(Form->SaveOffers[0].endsWith("/New 2.wbk"));
}

struct UnloadableCase {
    const char* Name;
    bool UnknownKey; // else: bytes that are no circuit
};

class RecoveryUnloadableTest : public RecoveryTest,
                               public ::testing::WithParamInterface<UnloadableCase> {};

TEST_P(RecoveryUnloadableTest, IsReportedAndSetAsideAndTheNextDocumentIsStillOffered) {
    const QString path = TempFile("Good.wbk");
    WriteSampleCircuit(path);
    // The length is given because the data holds zero bytes: read as a plain C string it would end
    // after the first byte.
    QByteArray bad("\x05\x00\x00", 3);
    QString reason = TCircuitDoc::DamagedFileMessage;
    if (GetParam().UnknownKey) {
        // The sample's Not gate under a key the library does not know.
        auto utf16 = [](const QString& s) {
            // size() counts 16-bit units, so a text of 3 units gives 6 bytes.
            return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        };
        bad = ReadAll(path);
        // Without this check a key that is not found would leave the bytes unchanged, and the case
        // would test a good circuit.
        ASSERT_TRUE(bad.contains(utf16(TestKey("Not"))));
        bad.replace(utf16(TestKey("Not")), utf16(TestKey("Missing")));
        reason = TCircuitDoc::UnknownKeyMessage("N1");
    }
    LeaveDeadSession({{{QStringLiteral("Bad"), TempFile("Bad.wbk"), dsOpen}, bad},
                      {{QStringLiteral("Good"), path, dsOpen}, ReadAll(path)}});
    // Ok closes the error message about Bad, then Yes restores Good.
    Form->Answers = {TMsgResult::Ok, TMsgResult::Yes};
    Form->OfferRecoveredDocuments();

    ASSERT_EQ(Form->Asked.size(), 2u);
    EXPECT_EQ(Form->Asked[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(Form->Asked[0].Buttons, mbOK);
    // The store picks the name of the moved file, so the test reads it from the folder and builds
    // the expected message from it.
    const QStringList setAside = QDir(DamagedFolder()).entryList({"*.wbk"}, QDir::Files);
    ASSERT_EQ(setAside.size(), 1);
    const QString moved = DamagedFolder() + QLatin1Char('/') + setAside[0];
    EXPECT_EQ(ReadAll(moved), bad);
    EXPECT_EQ(Form->Asked[0].Text, "The autosaved document \"Bad\" (" +
                                       QDir::toNativeSeparators(TempFile("Bad.wbk")) +
                                       ") cannot be restored. " + reason + "\nIt was moved to " +
                                       QDir::toNativeSeparators(moved));
    EXPECT_EQ(Form->Asked[1].Text,
              Question("\"Good\" (" + QDir::toNativeSeparators(path) + QLatin1Char(')')));
    EXPECT_EQ(Form->TabCaptions(), QStringList({"Good"}));
    EXPECT_EQ(Sessions(), QStringList({OwnSession()}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RecoveryUnloadableTest,
                         ::testing::Values(UnloadableCase{"Damaged", false},
                                           UnloadableCase{"UnknownKey", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RecoveryTest, TheDocumentsOfAnEditorStillRunningAreNotOffered) {
    Edit(Doc());
    Form->AutosaveDocuments();
    const QString data = Form->Recovery().DataPathOf(Form->ActivDoc);
    ASSERT_TRUE(QFileInfo::exists(data));

    // This window starts on the same settings file while Form is still alive, so the session it
    // must leave alone has an owner.
    TTestMainForm second(SettingsPath(), LibDir.Path());
    second.FormActivate();
    second.OfferRecoveredDocuments();
    EXPECT_TRUE(second.Asked.empty());
    EXPECT_EQ(second.TabCaptions(), QStringList({"New 1"}));
    EXPECT_TRUE(QFileInfo::exists(data));
}

TEST_F(RecoveryTest, TheTimerWritesAModifiedDocument) {
    // The window from SetUp goes first, so that the new one starts with this settings file and the
    // old one cannot write its own interval over it.
    Form.reset();
    ASSERT_TRUE(WriteAll(SettingsPath(), "[Autosave]\r\nInterval=1\r\n"));
    StartForm();
    Edit(Doc());
    // The wait runs the event loop, without which the timer could not fire. It ends as soon as the
    // data is there; 20 seconds is only the limit for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form->Recovery().Has(Form->ActivDoc); }, 20000));
    EXPECT_EQ(ReadAll(Form->Recovery().DataPathOf(Form->ActivDoc)), Doc().SaveToBytes());
}

struct IntervalCase {
    const char* Name;
    const char* Ini; // nullptr: no settings file
    int TimerMs;     // 0: no autosave
    int Written;     // the value the window writes back
};

// Based on ShellTest and not on RecoveryTest, as each case must put its settings file in place
// before the window starts.
class AutosaveIntervalTest : public ShellTest,
                             public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(AutosaveIntervalTest, ComesFromParamsIniAndIsWrittenBackAsItWas) {
    const IntervalCase& tc = GetParam();
    MakeLibrary();
    if (tc.Ini) {
        ASSERT_TRUE(WriteAll(SettingsPath(), tc.Ini));
    }
    StartForm();
    const QTimer* timer = Form->findChild<QTimer*>("AutosaveTimer");
    // With autosave off, a missing timer and a stopped one are equally good.
    if (tc.TimerMs == 0) {
        EXPECT_TRUE(!timer || !timer->isActive());
    } else {
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), tc.TimerMs);
    }
    // The window is destroyed before the file is read, so that whatever it writes on its way out
    // is included.
    Form.reset();
    EXPECT_EQ(ReadSettings(SettingsPath()).AutosaveInterval, tc.Written);
}

// The file gives seconds and the timer takes milliseconds: 5 becomes 5000. Zero and -3 both stop
// autosave, yet -3 is written back as -3, not as 0. Text that is no number falls back to the
// default of 60. The Negative case also shows that section and key are found in lower case.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutosaveIntervalTest,
    ::testing::Values(IntervalCase{"Default", nullptr, 60000, 60},
                      IntervalCase{"FiveSeconds", "[Autosave]\nInterval=5\n", 5000, 5},
                      IntervalCase{"Off", "[Autosave]\nInterval=0\n", 0, 0},
                      IntervalCase{"Negative", "[autosave]\ninterval=-3\n", 0, -3},
                      IntervalCase{"NotANumber", "[Autosave]\nInterval=soon\n", 60000, 60}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
