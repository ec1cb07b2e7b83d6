// The Configure Palette dialog's logic over the library's working copy.
#include "authoring/PaletteConfig.h"
#include "authoring/LibraryFolders.h"

#include "library/LibIndex.h"
#include "support/FakeHost.h"
#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Tabs: Basic (TA shown, TB hidden, TC shown), Extra (TD), Spare hidden (TE).
class PaletteConfigTest : public ::testing::Test {
protected:
    // Lays out the library on disk first, then the index, and only then calls Init, which reads
    // what was written. A failed ASSERT here ends SetUp, and GoogleTest then skips the test body,
    // so the tests can take a loaded library for granted.
    void SetUp() override {
        // Splits into tab folder and short name: "Basic/A" gives folder Basic and key
        // TestKey("A"), and the tests later find the file as Basic/TA.ga. The index entries below
        // must use the same short names, or file and entry would carry different keys.
        for (const char* tc : {"Basic/A", "Basic/B", "Basic/C", "Extra/D", "Spare/E"}) {
            const QStringList parts = QString::fromLatin1(tc).split('/');
            ASSERT_TRUE(lib.AddComponentFile(parts[0], parts[1], TestKey(parts[1])));
        }
        // Takes the short name and adds the T prefix for the class name, while the key is made
        // from the name without it, as for the component files above.
        auto item = [](const char* name, int show) {
            TIndexComponent c;
            c.ClassName = QStringLiteral("T") + QString::fromLatin1(name);
            c.Show = show;
            c.Key = TestKey(QString::fromLatin1(name));
            return c;
        };
        std::vector<TIndexTab> index(3);
        index[0] = {QStringLiteral("Basic"), 1, {item("A", 1), item("B", 0), item("C", 1)}};
        // The flag comes from the fixture so that a derived fixture can start with this tab
        // hidden; it has to be set before this SetUp runs.
        index[1] = {QStringLiteral("Extra"), extraShown, {item("D", 1)}};
        index[2] = {QStringLiteral("Spare"), 0, {item("E", 1)}};
        ASSERT_TRUE(lib.WriteIndex(LibIndexBytes(index)));
        ASSERT_TRUE(host.Lib.Init(lib.Path()));
        // Counts the palette rebuilds that the dialog logic asks for. Tests compare it to tell a
        // commit (1) from a cancelled session (0).
        config.OnPaletteChanged = [this] { ++rebuilds; };
        Open();
    }
    // Stands for opening the dialog: Reset takes a new working copy from the live palette and
    // looks at the folders again. Tests that change the disk or host.Lib directly call it
    // afterwards to have the change seen.
    void Open() { config.Reset(); }
    // Parses Lib.xml from disk rather than asking host.Lib, so a test can check the written file
    // apart from the palette in memory.
    std::vector<TIndexTab> Index() const {
        std::vector<TIndexTab> tabs;
        EXPECT_TRUE(ReadLibIndex(ReadAll(lib.Path() + QStringLiteral("Lib.xml")), tabs));
        return tabs;
    }
    static QStringList Names(const std::vector<TPaletteEntry>& entries) {
        QStringList n;
        for (const TPaletteEntry& e : entries)
            n << e.Name;
        return n;
    }
    // Covers the four tab buttons and the four component buttons, which is the state with nothing
    // selected, both on opening and after a deletion or its refusal.
    bool AllDisabled() const {
        for (const TToolButton* b :
             {&config.TabStatusBtn, &config.TabDownBtn, &config.TabUpBtn, &config.DelTabBtn,
              &config.CompStatusBtn, &config.CompDownBtn, &config.CompUpBtn, &config.DelCompBtn})
            if (b->Enabled) return false;
        return true;
    }

    // Members are built in this order: config keeps working with host, so host must come before it
    // and outlive it. Moving config above host would hand it an object that isn't constructed yet.
    int extraShown = 1;
    TTestLibrary lib;
    TFakeHost host;
    TPaletteConfig config{host};
    int rebuilds = 0;
};

TEST_F(PaletteConfigTest, OpensWithTabStatesAndDisabledButtons) {
    ASSERT_EQ(config.Tabs().size(), 3u);
    EXPECT_EQ(config.Tabs()[0].State, tsShown);
    EXPECT_EQ(config.Tabs()[2].State, tsHidden);
    EXPECT_TRUE(config.Components().empty());
    EXPECT_TRUE(AllDisabled());
    EXPECT_EQ(config.TabDownBtn.Hint, QStringLiteral("Move Down"));
    EXPECT_EQ(config.DelCompBtn.Hint, QStringLiteral("Delete Component"));
    // With no tab selected the status button has no picture, since its picture depends on the
    // state of the selection.
    EXPECT_EQ(config.TabStatusBtn.Image, tiNone);
}

TEST_F(PaletteConfigTest, ClickingATabListsItsComponentsWithTheirStates) {
    config.TabClick(0);
    EXPECT_EQ(Names(config.Components()),
              (QStringList{QStringLiteral("TA"), QStringLiteral("TB"), QStringLiteral("TC")}));
    EXPECT_EQ(config.Components()[0].State, tsShown);
    EXPECT_EQ(config.Components()[1].State, tsHidden);
    EXPECT_FALSE(config.Components()[1].Icon.Image.isNull());
    EXPECT_EQ(config.Components()[1].Icon.Width(), 4); // the class's own icon
    EXPECT_TRUE(config.TabStatusBtn.Enabled);
    // The picture and hint name what a click would do, not the present state: a shown tab offers
    // tiHide, the hidden tab 2 below offers tiShow.
    EXPECT_EQ(config.TabStatusBtn.Image, tiHide);
    EXPECT_EQ(config.TabStatusBtn.Hint, QStringLiteral("Hide Tab"));
    // Tab 0 has nothing above it, so only moving down is possible; the last tab, 2, is the mirror
    // case further on.
    EXPECT_FALSE(config.TabUpBtn.Enabled);
    EXPECT_TRUE(config.TabDownBtn.Enabled);
    EXPECT_TRUE(config.DelTabBtn.Enabled);
    // Selecting a tab fills the component list but selects no entry in it, so the component
    // buttons wait for a CompClick.
    EXPECT_FALSE(config.CompStatusBtn.Enabled);

    config.TabClick(2);
    EXPECT_EQ(config.TabStatusBtn.Image, tiShow);
    EXPECT_EQ(config.TabStatusBtn.Hint, QStringLiteral("Assign Tab"));
    EXPECT_TRUE(config.TabUpBtn.Enabled);
    EXPECT_FALSE(config.TabDownBtn.Enabled);
}

TEST_F(PaletteConfigTest, ShowingAComponentStaysInTheWorkingCopyUntilOk) {
    config.TabClick(0);
    config.CompClick(1);
    EXPECT_TRUE(config.CompStatusBtn.Enabled);
    EXPECT_EQ(config.CompStatusBtn.Image, tiShow);
    EXPECT_EQ(config.CompStatusBtn.Hint, QStringLiteral("Assign Component"));
    EXPECT_TRUE(config.CompUpBtn.Enabled);
    EXPECT_TRUE(config.CompDownBtn.Enabled);
    EXPECT_TRUE(config.DelCompBtn.Enabled);
    config.CompStatusClick();
    EXPECT_EQ(config.Components()[1].State, tsShown);
    EXPECT_EQ(config.CompStatusBtn.Image, tiHide);
    EXPECT_EQ(config.CompStatusBtn.Hint, QStringLiteral("Hide Component"));
    // The draft already says 1 while the live record in the next line is still 0. OkClick is what
    // carries the value to host.Lib, to Lib.xml and to one palette rebuild.
    EXPECT_EQ(config.Draft().GetShowHideValue(0, 1), 1);
    EXPECT_EQ(host.Lib.Palettes()[0][1].Rec.Show, 0);
    ASSERT_TRUE(config.OkClick());
    EXPECT_EQ(host.Lib.Palettes()[0][1].Rec.Show, 1);
    EXPECT_EQ(Index()[0].Components[1].Show, 1);
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(PaletteConfigTest, HidingATabAndOkWritesShowFalse) {
    // Taken before the change to show that hiding a tab only alters its flag: its component
    // classes stay registered, so the count must be the same after OK.
    const size_t registry = host.Lib.RegComponents().size();
    config.TabClick(0);
    config.TabStatusClick();
    EXPECT_EQ(config.Tabs()[0].State, tsHidden);
    EXPECT_EQ(config.TabStatusBtn.Image, tiShow);
    ASSERT_TRUE(config.OkClick());
    // A tab's Id doubles as its show flag, 0 for hidden and 1 for shown, both in memory and in the
    // index file.
    EXPECT_EQ(host.Lib.Tabs()[0].Id, 0);
    EXPECT_EQ(Index()[0].Id, 0);
    EXPECT_EQ(host.Lib.RegComponents().size(), registry);
}

// Starting from Basic, Extra, Spare, one step down gives Basic, Spare, Extra with index 2; two
// steps up then give Extra, Basic, Spare with index 0. The index follows the tab, so repeated
// clicks keep moving the same one.
TEST_F(PaletteConfigTest, MovingTabsKeepsTheSelectionOnTheMovedTab) {
    config.TabClick(1);
    config.TabDownClick();
    EXPECT_EQ(config.TabIndex(), 2);
    EXPECT_EQ(config.Tabs()[2].Name, QStringLiteral("Extra"));
    // The component lists run parallel to the tabs, so the row has to move along with its tab;
    // otherwise Extra would show the components of Spare.
    EXPECT_EQ(config.Draft().Palettes[2][0].Name, QStringLiteral("TD"));
    EXPECT_FALSE(config.TabDownBtn.Enabled);
    EXPECT_TRUE(config.TabUpBtn.Enabled);
    config.TabUpClick();
    config.TabUpClick();
    EXPECT_EQ(config.TabIndex(), 0);
    EXPECT_FALSE(config.TabUpBtn.Enabled);
    EXPECT_TRUE(config.TabDownBtn.Enabled);
    EXPECT_EQ(host.Lib.Tabs()[0].Name, QStringLiteral("Basic")); // not committed
}

TEST_F(PaletteConfigTest, CancelCommitsNothing) {
    // Keeps the raw bytes, so that even a rewrite of the file with equal meaning but another
    // layout would be noticed.
    const QByteArray index = ReadAll(lib.Path() + "Lib.xml");
    const TTabList tabs = host.Lib.Tabs();
    config.TabClick(0);
    config.TabDownClick();
    // Basic has moved from 0 to 1, so this click selects Basic again and the next one its first
    // entry, TA. The draft now holds both a move and a hidden component, neither of which may get
    // out.
    config.TabClick(1);
    config.CompClick(0);
    config.CompStatusClick();
    // Cancel: the dialog closes and nothing is called.
    EXPECT_EQ(ReadAll(lib.Path() + "Lib.xml"), index);
    EXPECT_EQ(host.Lib.Tabs()[0].Name, tabs[0].Name);
    EXPECT_EQ(host.Lib.Palettes()[0][0].Rec.Show, 1);
    EXPECT_EQ(rebuilds, 0);
    Open(); // the next opening starts from the live palette again
    EXPECT_EQ(config.Tabs()[0].Name, QStringLiteral("Basic"));
    EXPECT_EQ(config.Draft().GetShowHideValue(0, 0), 1);
}

// TB goes from 1 to 0, giving TB, TA, TC, and then two steps down to 2, giving TA, TC, TB. As with
// tabs, the index follows the moved entry, and the draft's order is checked together with the list
// on screen.
TEST_F(PaletteConfigTest, MovingComponentsAndTheDeleteButton) {
    config.TabClick(0);
    config.CompClick(1);
    config.CompUpClick();
    EXPECT_EQ(config.CompIndex(), 0);
    EXPECT_EQ(Names(config.Components()).first(), QStringLiteral("TB"));
    EXPECT_EQ(config.Draft().Palettes[0][0].Name, QStringLiteral("TB"));
    EXPECT_FALSE(config.CompUpBtn.Enabled);
    EXPECT_FALSE(config.DelCompBtn.Enabled); // until the entry is clicked
    EXPECT_TRUE(config.CompDownBtn.Enabled);
    config.CompClick(0);
    EXPECT_TRUE(config.DelCompBtn.Enabled);
    config.CompDownClick();
    config.CompDownClick();
    EXPECT_EQ(config.CompIndex(), 2);
    EXPECT_FALSE(config.CompDownBtn.Enabled);
    EXPECT_TRUE(config.CompUpBtn.Enabled);
    EXPECT_EQ(config.Draft().Palettes[0][2].Name, QStringLiteral("TB"));
}

TEST_F(PaletteConfigTest, DeletingAComponentRemovesItsFileAndCommitsEverything) {
    // Both components get a pins file, so the test can tell removing TB's own file from clearing
    // such files out of the whole folder.
    ASSERT_TRUE(lib.WriteFile("Basic/TB.pins", "in 0 X\n"));
    ASSERT_TRUE(lib.WriteFile("Basic/TA.pins", "in 0 X\n"));
    config.TabClick(1);
    config.TabDownClick(); // pending: Extra after Spare
    config.TabClick(0);
    config.CompClick(1);
    // Queues the reply for the next message box; with nothing queued the fake host answers Cancel.
    host.Answers = {TMsgResult::Yes};
    config.DelCompClick();
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text, QStringLiteral("Delete this component?"));
    EXPECT_EQ(host.Messages[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(host.Messages[0].Buttons, int(mbYes | mbCancel));
    EXPECT_FALSE(QFileInfo::exists(lib.Path() + "Basic/TB.ga"));
    EXPECT_FALSE(QFileInfo::exists(lib.Path() + "Basic/TB.pins")); // its pin names go with it
    EXPECT_TRUE(QFileInfo::exists(lib.Path() + "Basic/TA.ga"));
    EXPECT_TRUE(QFileInfo::exists(lib.Path() + "Basic/TA.pins"));
    EXPECT_EQ(Names(config.Components()),
              (QStringList{QStringLiteral("TA"), QStringLiteral("TC")}));
    EXPECT_TRUE(AllDisabled());
    // The file now holds the deletion and also the tab move made before it, although OkClick was
    // never called: a confirmed deletion writes the whole working copy. Cancelling afterwards
    // therefore can't bring the old tab order back.
    const std::vector<TIndexTab> index = Index();
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0].Components.size(), 2u);
    EXPECT_EQ(index[1].Name, QStringLiteral("Spare"));
    EXPECT_EQ(index[2].Name, QStringLiteral("Extra"));
    EXPECT_EQ(host.Lib.Palettes()[0].size(), 2u);
    EXPECT_EQ(rebuilds, 1);
}

// No answers are queued, so both questions are refused. Files, tabs and the rebuild count must
// stay as they were, yet the buttons end up disabled and a new click is needed to go on.
TEST_F(PaletteConfigTest, AnsweringCancelDeletesNothing) {
    config.TabClick(0);
    config.CompClick(0);
    config.DelCompClick(); // the fake host answers Cancel
    config.TabClick(0);
    config.DelTabClick();
    EXPECT_TRUE(QFileInfo::exists(lib.Path() + "Basic/TA.ga"));
    EXPECT_EQ(config.Tabs().size(), 3u);
    EXPECT_EQ(host.Messages.size(), 2u);
    EXPECT_EQ(host.Messages[1].Text, QStringLiteral("Delete this Tab and all Components?"));
    EXPECT_TRUE(AllDisabled());
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(PaletteConfigTest, DeletingATabRemovesItsFolder) {
    // A nested folder and a loose file that belongs to no component, to show that the deletion
    // clears the folder's whole content and not just the listed .ga files.
    ASSERT_TRUE(lib.WriteFile("Extra/Sub/Deep/x.bin", "x"));
    ASSERT_TRUE(lib.WriteFile("Extra/notes.txt", "n"));
    config.TabClick(1);
    host.Answers = {TMsgResult::Yes};
    config.DelTabClick();
    EXPECT_FALSE(QFileInfo::exists(lib.Path() + "Extra"));
    ASSERT_EQ(config.Tabs().size(), 2u);
    EXPECT_EQ(config.Tabs()[1].Name, QStringLiteral("Spare"));
    EXPECT_EQ(host.Lib.Tabs().size(), 2u);
    EXPECT_EQ(Index().size(), 2u);
    EXPECT_TRUE(config.Components().empty());
    // -1 means no tab is selected; the component list is emptied with it instead of passing to the
    // tab that slides into the freed place.
    EXPECT_EQ(config.TabIndex(), -1);
    EXPECT_TRUE(QFileInfo::exists(lib.Path() + "Basic/TA.ga"));
}

TEST_F(PaletteConfigTest, SubfoldersWithADotSurviveTheirTab) {
    // The dot in the folder's name is what counts: such a subfolder is left alone, so Extra itself
    // can't be removed either, while the component file beside it goes.
    ASSERT_TRUE(lib.WriteFile("Extra/keep.me/x.bin", "x"));
    config.TabClick(1);
    host.Answers = {TMsgResult::Yes};
    config.DelTabClick();
    EXPECT_TRUE(QFileInfo::exists(lib.Path() + "Extra/keep.me/x.bin"));
    EXPECT_FALSE(QFileInfo::exists(lib.Path() + "Extra/TD.ga"));
    EXPECT_EQ(Index().size(), 2u); // the index is updated in any case
}

TEST_F(PaletteConfigTest, ATabWithoutFolderListsItsEntriesInTheMissingState) {
    // The folder goes after Init has read the library, so the entries are still in memory; the
    // missing state only appears once Open looks at the disk again.
    ASSERT_TRUE(QDir(lib.Path() + "Extra").removeRecursively());
    Open();
    ASSERT_EQ(config.Tabs()[1].State, tsNoFolder);
    config.TabClick(1);
    ASSERT_EQ(config.Components().size(), 1u);
    EXPECT_EQ(config.Components()[0].State, tsNoFolder);
    EXPECT_TRUE(config.Components()[0].Icon.Image.isNull());
    EXPECT_EQ(config.TabStatusBtn.Image, tiDeleteEmpty);
    EXPECT_EQ(config.TabStatusBtn.Hint, QStringLiteral("Delete Empty Item"));
    // In the missing state a status click changes nothing, for the tab here and for its component
    // below: the states stay tsNoFolder and the draft's flag stays 1.
    config.TabStatusClick();
    EXPECT_EQ(config.Tabs()[1].State, tsNoFolder);
    config.CompClick(0);
    config.CompStatusClick();
    EXPECT_EQ(config.Components()[0].State, tsNoFolder);
    EXPECT_EQ(config.Draft().GetShowHideValue(1, 0), 1);
    ASSERT_TRUE(config.OkClick());
    EXPECT_EQ(Index()[1].Id, 1);
}

class HiddenExtraTest : public PaletteConfigTest {
protected:
    // Must set the flag before calling the base SetUp, which writes it into the index and loads
    // the library from that; set later, it would have no effect.
    void SetUp() override {
        extraShown = 0;
        PaletteConfigTest::SetUp();
    }
};

// Extra starts with Id 0, but without its folder its state is the missing one and no longer the
// hidden one. OK therefore writes 1 even though nothing was clicked.
TEST_F(HiddenExtraTest, AHiddenTabWhoseFolderWentIsWrittenShown) {
    ASSERT_TRUE(QDir(lib.Path() + "Extra").removeRecursively());
    Open();
    ASSERT_TRUE(config.OkClick());
    EXPECT_EQ(Index()[1].Id, 1);
}

// Deleting a tab never reaches outside the library folder, whatever the index says.
TEST_F(PaletteConfigTest, DeletingNeverLeavesTheLibraryFolder) {
    // Resolves to a folder beside the library, with the ".." removed, so the links below get a
    // plain absolute target.
    const QString outside = QFileInfo(lib.Path() + "../Outside").absoluteFilePath();
    ASSERT_TRUE(lib.WriteFile("../Outside/keep.txt", "k"));
    ASSERT_TRUE(lib.WriteFile("../Outside/Sub/keep.txt", "k"));
    // Two kinds of link are tried: Linked takes the place of a tab folder itself, while Jump sits
    // inside a real tab folder and would be met while that folder is being emptied.
    ASSERT_TRUE(QFile::link(outside, lib.Path() + "Linked"));
    ASSERT_TRUE(lib.WriteFile("Extra/TD.ga", "d"));
    ASSERT_TRUE(QFile::link(outside + "/Sub", lib.Path() + "Extra/Jump"));
    for (const char* name : {"..", "../Outside", "Linked", ".", "Extra"})
        host.Lib.Tabs().push_back({QString::fromLatin1(name), 1});
    // Palettes must have one row for each tab; the five added tabs get empty rows, making eight in
    // all.
    host.Lib.Palettes().resize(host.Lib.Tabs().size());
    Open();
    host.Answers = {TMsgResult::Yes, TMsgResult::Yes, TMsgResult::Yes, TMsgResult::Yes,
                    TMsgResult::Yes};
    // Deleting row 3 moves the next added tab into its place, so the same index serves five times
    // and 8 tabs shrink to the first 3.
    for (int i = 0; i < 5; ++i) {
        config.TabClick(3);
        config.DelTabClick();
    }
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/Sub/keep.txt"));
    // The link itself is gone while the files behind it, checked above, are still there: a link is
    // removed as a link and not followed.
    EXPECT_FALSE(QFileInfo(lib.Path() + "Linked").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(lib.Path() + "Basic/TA.ga"));
    EXPECT_TRUE(QFileInfo::exists(lib.Path() + "Lib.xml"));
    // The last added tab was a second Extra, a plain name, so its folder is really deleted, and
    // Jump inside it went without harming Outside/Sub. The original Extra tab is still listed,
    // hence 3 tabs.
    EXPECT_FALSE(QFileInfo::exists(lib.Path() + "Extra"));
    EXPECT_EQ(config.Tabs().size(), 3u);
}

// An empty result is the refusal: a tab name must be a single plain folder name, so separators of
// both kinds, the dot names and the empty name are turned down.
TEST(LibraryFoldersTest, NamesThatCouldLeadElsewhereGiveNoPath) {
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "../x"})
        EXPECT_TRUE(TabFolderPath(QStringLiteral("/lib/"), QString::fromLatin1(name)).isEmpty())
            << name;
    EXPECT_EQ(TabFolderPath(QStringLiteral("/lib/"), QStringLiteral("Gates")),
              QStringLiteral("/lib/Gates"));
    EXPECT_EQ(
        EntryFilePath(QStringLiteral("/lib/"), QStringLiteral("Gates"), QStringLiteral("TAnd")),
        QStringLiteral("/lib/Gates/TAnd.ga"));
    // The entry name is held to the same rule as the tab name; a valid tab such as Gates doesn't
    // make up for a component name that climbs out of it.
    EXPECT_TRUE(
        EntryFilePath(QStringLiteral("/lib/"), QStringLiteral("Gates"), QStringLiteral("../../x"))
            .isEmpty());
}

} // namespace
