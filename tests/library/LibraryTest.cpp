// TLibrary: loading the index and component files, warnings, failures, the key list, key
// generation, writing the index and the working copy of the Configure Palette dialog.
#include "library/Lib.h"
#include "library/LibIndex.h"

#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives TLibrary against real folders: a test plants component files and an index named Lib.xml,
// calls Init, then checks tabs, palettes, the component registry, the sorted key list and the
// warnings. A palette item carries only LibId, a position in RegComponents, so its key is reached
// through that link both here and when the index is written. Tabs and palettes are two parallel
// lists matched by position, and tests that add or reorder one must do the same to the other. Load
// hands out a detached working copy that changes the library only through Upload. The damage tests
// separate input that makes Init fail from input that only yields a warning.
TIndexComponent Item(const QString& className, int32_t show, const QString& key) {
    return {className, show, key, {}};
}

// The items are taken by value and moved into the tab, so a caller's temporary list is not copied
// again. Leaving them out gives a tab with no components.
TIndexTab Tab(const QString& name, int32_t id, std::vector<TIndexComponent> items = {}) {
    return {name, id, std::move(items)};
}

// Tabs, items, visibility, file flag and the key of every item, one line each.
std::string Dump(const TLibrary& lib) {
    QString out;
    // Walks the tabs and looks up the palette at the same position; a tab without a palette list
    // still prints its own line.
    for (size_t i = 0; i < lib.Tabs().size(); ++i) {
        out += QStringLiteral("Tab %1 %2\n").arg(lib.Tabs()[i].Name).arg(lib.Tabs()[i].Id);
        if (i >= lib.Palettes().size()) continue;
        for (const TPaletteItem& item : lib.Palettes()[i]) {
            const int32_t id = item.Rec.LibId;
            // A LibId that is negative or past the end of the registry prints "?" instead of
            // reading out of range, so a broken link shows up as a text difference.
            const QString key = id >= 0 && size_t(id) < lib.RegComponents().size()
                                    ? lib.RegComponents()[size_t(id)].CompKey
                                    : QStringLiteral("?");
            out += QStringLiteral("  %1 show=%2 file=%3 key=%4\n")
                       .arg(item.Name)
                       .arg(item.Rec.Show)
                       .arg(item.Rec.FileExists)
                       .arg(key);
        }
    }
    return out.toStdString();
}

// GoogleTest builds a new fixture for every test, so the folder and the registry start fresh each
// time. Lib gets a fixed seed but no path; a test must fill Dir before it calls Init.
class LibraryTest : public ::testing::Test {
protected:
    TTestLibrary Dir;
    TLibrary Lib{777u};

    // A fatal failure in SetUp keeps the test body from running, so no test works on a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(Dir.IsValid()); }

    // The class name goes in without the leading T: "And" here is the item "TAnd" in the index and
    // the file TAnd.ga on disk. A failed ASSERT leaves only this helper; the test is marked failed
    // but its body goes on.
    void AddFile(const QString& tab, const QString& className, const QString& key) {
        ASSERT_TRUE(Dir.AddComponentFile(tab, className, key));
    }
    void WriteIndex(const std::vector<TIndexTab>& tabs) {
        ASSERT_TRUE(Dir.WriteIndex(LibIndexBytes(tabs)));
    }
    // Gates (shown): And, Or (hidden item); Extra (hidden tab): Not.
    void MakeGoodLibrary() {
        AddFile("Gates", "And", TestKey("And"));
        AddFile("Gates", "Or", TestKey("Or"));
        AddFile("Extra", "Not", TestKey("Not"));
        // The index order fixes the registry positions the tests rely on: TAnd 0, TOr 1, TNot 2.
        WriteIndex(
            {Tab("Gates", 1, {Item("TAnd", 1, TestKey("And")), Item("TOr", 0, TestKey("Or"))}),
             Tab("Extra", 0, {Item("TNot", 1, TestKey("Not"))})});
    }
};

TEST_F(LibraryTest, LoadsEveryComponentTheIndexNames) {
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path())) << Lib.LastError().toStdString();
    EXPECT_EQ(Lib.LibPath(), Dir.Path());
    EXPECT_TRUE(Lib.WarningList().isEmpty());
    EXPECT_TRUE(Lib.LastError().isEmpty());
    EXPECT_EQ(Lib.ButtonSize(), 32);
    // TOr is hidden and Extra is a hidden tab, yet their items show file=1 and a real key:
    // visibility does not decide whether a component file is loaded.
    EXPECT_EQ(Dump(Lib), "Tab Gates 1\n"
                         "  TAnd show=1 file=1 key=" +
                             TestKey("And").toStdString() +
                             "\n"
                             "  TOr show=0 file=1 key=" +
                             TestKey("Or").toStdString() +
                             "\n"
                             "Tab Extra 0\n"
                             "  TNot show=1 file=1 key=" +
                             TestKey("Not").toStdString() + "\n");
    ASSERT_EQ(Lib.RegComponents().size(), 3u);
    const char* names[] = {"And", "Or", "Not"};
    // The registry follows index order across tabs, so position i holds names[i] and FindKey must
    // return that same i.
    for (int32_t i = 0; i < 3; ++i) {
        const TLibComponent& rec = Lib.RegComponents()[size_t(i)];
        const TLibComponent want = SampleComponent(names[i]);
        EXPECT_EQ(rec.ClassName, want.ClassName);
        EXPECT_EQ(rec.CompSmallIco.Bytes, want.CompSmallIco.Bytes);
        EXPECT_EQ(rec.CompBodyBmp.Height(), want.CompBodyBmp.Height());
        EXPECT_EQ(rec.InputPosArray, want.InputPosArray);
        EXPECT_EQ(rec.OutputPosArray, want.OutputPosArray);
        EXPECT_EQ(rec.Code, want.Code);
        EXPECT_EQ(rec.RegOutputArray, want.RegOutputArray);
        EXPECT_EQ(Lib.FindKey(TestKey(names[i])), i);
    }
    // LibId counts through the whole registry, not within a tab: the first item of the second tab
    // is 2 because Gates took 0 and 1.
    EXPECT_EQ(Lib.Palettes()[1][0].Rec.LibId, 2);
}

TEST_F(LibraryTest, MissingFileAndKeyMismatchGiveExactlyTheTwoWarnings) {
    AddFile("Gates", "And", TestKey("And"));
    AddFile("Gates", "Bad", TestKey("file key"));
    WriteIndex({Tab("Gates", 1,
                    {Item("TAnd", 1, TestKey("And")), Item("TX", 1, TestKey("X")),
                     Item("TBad", 1, TestKey("index key"))})});
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    // The list is compared whole, so order counts: warnings come in index order, and TAnd adds
    // none.
    EXPECT_EQ(Lib.WarningList(),
              QStringList({QStringLiteral("Warning: File \"TX.ga\" not exists!"),
                           QStringLiteral("Warning: Component \"TBad.ga\" keys do not match!")}));

    // The missing one is in no list; the mismatching one is on the palette and usable by LibID.
    ASSERT_EQ(Lib.Palettes()[0].size(), 2u);
    // TBad is third in the index but second here, and its LibId is 1 rather than 2, because the
    // missing TX takes neither a palette place nor a registry position.
    const TPaletteItem& bad = Lib.Palettes()[0][1];
    EXPECT_EQ(bad.Name, QStringLiteral("TBad"));
    EXPECT_TRUE(bad.Rec.FileExists);
    ASSERT_EQ(bad.Rec.LibId, 1);
    EXPECT_EQ(Lib.RegComponents()[1].ClassName, QStringLiteral("Bad"));
    // On a mismatch the record keeps the key from the index, not the one stored in the component
    // file. That is why saving later writes "index key" back.
    EXPECT_EQ(Lib.RegComponents()[1].CompKey, TestKey("index key"));
    // ... but neither key finds it.
    EXPECT_EQ(Lib.FindKey(TestKey("index key")), -1);
    EXPECT_EQ(Lib.FindKey(TestKey("file key")), -1);
    EXPECT_EQ(Lib.FindKey(TestKey("And")), 0);

    // Writing drops the missing item and keeps the index's key for the mismatching one.
    ASSERT_TRUE(Lib.SaveToFile());
    std::vector<TIndexTab> back;
    // Reads the file with the index reader alone, so the check covers what was written and not
    // what a second Init would make of it.
    ASSERT_TRUE(ReadLibIndex(ReadAll(Dir.Path() + "Lib.xml"), back));
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].Components.size(), 2u);
    EXPECT_EQ(back[0].Components[0].ClassName, QStringLiteral("TAnd"));
    EXPECT_EQ(back[0].Components[1].ClassName, QStringLiteral("TBad"));
    EXPECT_EQ(back[0].Components[1].Key, TestKey("index key"));
}

TEST_F(LibraryTest, WrittenIndexReadsBackTheSame) {
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    ASSERT_TRUE(Lib.SaveToFile());
    const QByteArray written = ReadAll(Dir.Path() + "Lib.xml");
    // SaveToFile and IndexBytes must give the same bytes, which lets other tests examine the index
    // without touching the disk.
    EXPECT_EQ(written, Lib.IndexBytes());

    TLibrary again;
    ASSERT_TRUE(again.Init(Dir.Path()));
    EXPECT_EQ(Dump(again), Dump(Lib));
    EXPECT_TRUE(again.WarningList().isEmpty());
    // Loading a written index and producing it again changes nothing, so repeated load and save
    // cycles cannot make the file drift.
    EXPECT_EQ(again.IndexBytes(), written);
}

TEST_F(LibraryTest, SavedIndexHasBomAndCrlfOnEveryLine) {
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    ASSERT_TRUE(Lib.SaveToFile());
    const QByteArray bytes = ReadAll(Dir.Path() + "Lib.xml");
    // The byte order mark comes before the XML declaration. In the literal the "<" ends the last
    // hex escape, since it is not a hex digit.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    ASSERT_TRUE(bytes.endsWith("  </Wirebook>\r\n"));
    // Equal counts here mean no line feed stands without a carriage return; the next check rules
    // out the reverse, a lone carriage return.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
    // 3 + per tab 4 + per item 5 lines.
    EXPECT_EQ(bytes.count("\r\n"), 3 + 2 * 4 + 3 * 5);
}

TEST_F(LibraryTest, IndexKeysComeFromTheRegistry) {
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    // Only the registry record changes; the palette item TOr still points at position 1. The new
    // key appears in the output because the writer follows LibId at the time of writing.
    Lib.RegComponents()[1].CompKey = QStringLiteral("Replaced");
    EXPECT_TRUE(Lib.IndexBytes().contains("<Key><![CDATA[Replaced]]></Key>"));
}

TEST_F(LibraryTest, SaveToFileKeepsTheIndexWhenAKeyCannotBeWrittenInIt) {
    // A key taken from a component file may hold characters XML cannot carry; an index written
    // with them would no longer read, so the old one stays.
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    const QByteArray before = ReadAll(Dir.Path() + "Lib.xml");
    // Position 1 is TOr, which is the name the error must carry. The hex escape stops before "k",
    // so the string holds the single control character U+0001.
    Lib.RegComponents()[1].CompKey = QStringLiteral("bad\x01key");
    QString error;
    EXPECT_FALSE(Lib.SaveToFile(&error));
    EXPECT_EQ(error,
              QStringLiteral("the key of \"TOr\" holds a character the library index cannot hold"));
    EXPECT_EQ(ReadAll(Dir.Path() + "Lib.xml"), before);
    // Line breaks are allowed in a key. XML readers normally turn CR LF into a lone LF, so equal
    // dumps below show that both characters survive the round trip.
    Lib.RegComponents()[1].CompKey = QStringLiteral("good\r\nkey");
    EXPECT_TRUE(Lib.SaveToFile(&error)) << error.toStdString();
    TLibrary again;
    // The stored key now differs from the one inside TOr.ga, which counts as a mismatch and not a
    // failure; the dump still shows the index's key.
    again.Init(Dir.Path());
    EXPECT_EQ(Dump(again), Dump(Lib));
}

TEST_F(LibraryTest, SaveToFileReportsAFolderThatCannotBeWritten) {
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    // The library is already in memory, so removing its folder affects only the write: SaveToFile
    // must return false and fill in the error text.
    ASSERT_TRUE(QDir(Dir.Path()).removeRecursively());
    QString error;
    EXPECT_FALSE(Lib.SaveToFile(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LibraryTest, LowerCaseTrueAndAbsentShowMeanHidden) {
    AddFile("A", "P", TestKey("P"));
    AddFile("A", "Q", TestKey("Q"));
    // The index is written by hand because it needs forms LibIndexBytes is not asked for here:
    // "true" in lower case for the tab and TP, and no Show element at all for TQ. All three must
    // read as 0.
    ASSERT_TRUE(Dir.WriteIndex("<Wirebook><Tab><Name>A</Name><Show>true</Show>"
                               "<Component><ClassName>TP</ClassName><Show>true</Show><Key>" +
                               TestKey("P").toUtf8() +
                               "</Key></Component><Component><ClassName>TQ</ClassName><Key>" +
                               TestKey("Q").toUtf8() + "</Key></Component></Tab></Wirebook>"));
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    ASSERT_EQ(Lib.Tabs().size(), 1u);
    EXPECT_EQ(Lib.Tabs()[0].Id, 0);
    ASSERT_EQ(Lib.Palettes()[0].size(), 2u);
    EXPECT_EQ(Lib.Palettes()[0][0].Rec.Show, 0);
    EXPECT_EQ(Lib.Palettes()[0][1].Rec.Show, 0);
}

TEST_F(LibraryTest, EmptyIndexGivesNoTabsAndNoWarnings) {
    // A root element without tabs is a valid library, unlike a file of zero bytes, which makes
    // Init fail.
    ASSERT_TRUE(Dir.WriteIndex("<Wirebook></Wirebook>"));
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    EXPECT_TRUE(Lib.Tabs().empty());
    EXPECT_TRUE(Lib.Palettes().empty());
    EXPECT_TRUE(Lib.WarningList().isEmpty());
}

TEST_F(LibraryTest, SecondInitAppendsToTheRegistry) {
    AddFile("Gates", "And", TestKey("And"));
    AddFile("Gates", "Bad", TestKey("file key"));
    WriteIndex({Tab("Gates", 1, {Item("TAnd", 1, TestKey("And")), Item("TBad", 1, TestKey("x"))})});
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    // Taken as a copy, since the second Init adds records and may move the ones already stored.
    const TLibComponent first = Lib.RegComponents()[0];
    ASSERT_TRUE(Lib.Init(Dir.Path()));

    // Two records per Init, and the old ones stay at positions 0 and 1, so LibIds handed out
    // earlier remain valid.
    ASSERT_EQ(Lib.RegComponents().size(), 4u);
    EXPECT_EQ(Lib.RegComponents()[0].ClassName, first.ClassName);
    EXPECT_EQ(Lib.RegComponents()[0].Code, first.Code);
    EXPECT_EQ(Lib.RegComponents()[2].ClassName, first.ClassName);
    // The palette is rebuilt, not doubled, and points at the new records.
    ASSERT_EQ(Lib.Tabs().size(), 1u);
    ASSERT_EQ(Lib.Palettes()[0].size(), 2u);
    EXPECT_EQ(Lib.Palettes()[0][0].Rec.LibId, 2);
    EXPECT_EQ(Lib.Palettes()[0][1].Rec.LibId, 3);
    // One warning, not two: the list starts again with each Init. TBad mismatches both times, so
    // it is also absent from the key list checked below.
    EXPECT_EQ(Lib.WarningList().size(), 1);
    // The key is in the list twice; the lookup gives the first registered position.
    ASSERT_EQ(Lib.SortKeyList().size(), 2u);
    // Equal keys keep their registration order in the sorted list, which is what makes FindKey
    // return 0 and not 2.
    EXPECT_EQ(Lib.SortKeyList()[0].LibID, 0);
    EXPECT_EQ(Lib.SortKeyList()[1].LibID, 2);
    EXPECT_EQ(Lib.FindKey(TestKey("And")), 0);
}

TEST(LibraryKeys, LookupIgnoresLetterCaseAndStaysSorted) {
    TLibrary lib(1u);
    const QString keys[] = {QStringLiteral("mixedCASEkey"), QStringLiteral("Alpha"),
                            QStringLiteral("zulu"), QStringLiteral("ALPHA"), QStringLiteral("0ne")};
    // Registered in unsorted order on purpose of the check: sorted without regard to case they run
    // 0ne, Alpha, ALPHA, mixedCASEkey, zulu.
    for (const QString& k : keys) {
        TLibComponent rec;
        rec.CompKey = k;
        lib.AddComponent(rec);
    }
    ASSERT_EQ(lib.RegComponents().size(), 5u);
    const auto& list = lib.SortKeyList();
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(QString::compare(list[i - 1].Key, list[i].Key, Qt::CaseInsensitive), 0);
    // FindKey returns the position in the registry, not in the sorted list: "0NE" sorts first but
    // was registered last, so it gives 4.
    EXPECT_EQ(lib.FindKey(QStringLiteral("MIXEDcaseKEY")), 0);
    EXPECT_EQ(lib.FindKey(QStringLiteral("ZULU")), 2);
    EXPECT_EQ(lib.FindKey(QStringLiteral("0NE")), 4);
    // Keys equal but for letter case: the first registered wins.
    EXPECT_EQ(lib.FindKey(QStringLiteral("alpha")), 1);
    // A shorter or longer neighbour of a stored key must not match, though a sorted search lands
    // right beside it. A null string and an empty library also give -1.
    EXPECT_EQ(lib.FindKey(QStringLiteral("alph")), -1);
    EXPECT_EQ(lib.FindKey(QStringLiteral("alphaa")), -1);
    EXPECT_EQ(lib.FindKey(QString()), -1);
    EXPECT_EQ(TLibrary(1u).FindKey(QStringLiteral("zulu")), -1);
}

TEST(LibraryKeys, GeneratedKeysAreSixtyFourDigitsAndLetters) {
    TLibrary lib;
    const QString a = lib.GenerateKey();
    const QString b = lib.GenerateKey();
    // isLetter also accepts letters outside ASCII, so the bound of 128 is needed to limit letters
    // to A to Z and a to z.
    for (const QString& key : {a, b}) {
        ASSERT_EQ(key.size(), 64);
        for (QChar c : key)
            EXPECT_TRUE(c.isDigit() || (c.unicode() < 128 && c.isLetter())) << int(c.unicode());
    }
    EXPECT_NE(a, b);
}

TEST(LibraryKeys, GenerateKeySkipsARegisteredKey) {
    QString first;
    QString second;
    {
        // The probe only learns the first two keys that seed 4242 yields. Equal seeds give equal
        // sequences, so the libraries below would start with the same first key.
        TLibrary probe(4242u);
        first = probe.GenerateKey();
        second = probe.GenerateKey();
    }
    // Same seed, with the first key already registered (compared exactly).
    TLibrary lib(4242u);
    TLibComponent rec;
    rec.CompKey = first;
    lib.AddComponent(rec);
    // The generator produces first again, finds it registered and moves on to the next key in the
    // sequence, which is second.
    EXPECT_EQ(lib.GenerateKey(), second);

    // A key that differs only in letter case is not a collision.
    TLibrary other(4242u);
    // A key without capitals is put in upper case instead, so the registered key differs in case
    // from the generated one. The collision check is exact, unlike FindKey, which ignores case.
    rec.CompKey = first.toLower() == first ? first.toUpper() : first.toLower();
    other.AddComponent(rec);
    EXPECT_EQ(other.GenerateKey(), first);
}

TEST_F(LibraryTest, WorkingCopyLoadUploadDeleteAndShowHide) {
    MakeGoodLibrary();                                // Gates shown, Extra hidden
    ASSERT_TRUE(QDir().mkpath(Dir.Path() + "SPARE")); // folder differs in letter case
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    // AddTab and AddPalette are called in pairs so that both lists stay equally long; the new tab
    // is then filled in through back().
    Lib.AddTab();
    Lib.Tabs().back() = {QStringLiteral("Spare"), 1};
    Lib.AddPalette();
    Lib.AddTab();
    Lib.Tabs().back() = {QStringLiteral("Lost"), 0}; // no folder
    Lib.AddPalette();

    TPaletteDraft draft = Lib.Load();
    ASSERT_EQ(draft.Tabs.size(), 4u);
    // The state combines Id with the folder: Gates is 1 and shown, Extra 0 and hidden, Spare 1 and
    // shown because its folder SPARE matches without regard to case. Lost has no folder and gets a
    // state of its own.
    const int32_t wantStates[] = {tsShown, tsHidden, tsShown, tsNoFolder};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(draft.Tabs[i].Name, Lib.Tabs()[i].Name);
        EXPECT_EQ(draft.Tabs[i].State, wantStates[i]) << i;
    }
    ASSERT_EQ(draft.Palettes.size(), 4u);
    EXPECT_EQ(draft.GetShowHideValue(0, 0), 1);
    EXPECT_EQ(draft.GetShowHideValue(0, 1), 0);

    // Changes stay in the working copy until Upload.
    draft.ShowHideComponent(0, 0, 0);
    draft.ShowHideComponent(0, 1, 1);
    EXPECT_EQ(draft.GetShowHideValue(0, 0), 0);
    EXPECT_EQ(Lib.Palettes()[0][0].Rec.Show, 1);
    draft.Tabs[0].State = tsHidden;
    draft.Tabs[1].State = tsShown;
    // Moving a tab means swapping both lists at the same positions; swapping only one would attach
    // the items to the wrong tab.
    std::swap(draft.Palettes[0], draft.Palettes[1]);
    std::swap(draft.Tabs[0], draft.Tabs[1]);
    // DeletePalette removes the item list alone, so the tab entry at position 2 has to be erased
    // separately. The live library still has four tabs until Upload.
    draft.DeletePalette(2);
    draft.Tabs.erase(draft.Tabs.begin() + 2);
    EXPECT_EQ(Lib.Tabs().size(), 4u);

    Lib.Upload(draft);
    // Extra first (shown now), Gates hidden with its items' visibility swapped; Spare deleted;
    // the folderless tab is committed as shown.
    EXPECT_EQ(Dump(Lib), "Tab Extra 1\n"
                         "  TNot show=1 file=1 key=" +
                             TestKey("Not").toStdString() +
                             "\n"
                             "Tab Gates 0\n"
                             "  TAnd show=0 file=1 key=" +
                             TestKey("And").toStdString() +
                             "\n"
                             "  TOr show=1 file=1 key=" +
                             TestKey("Or").toStdString() +
                             "\n"
                             "Tab Lost 1\n");

    // After a commit the working copy is still separate from the live palette.
    draft.ShowHideComponent(1, 0, 1);
    // In the draft, Gates now sits at 1, and its first item was just set to 1; the live value
    // stays 0, so Upload left no sharing between the two.
    EXPECT_EQ(Lib.Palettes()[1][0].Rec.Show, 0);

    // The committed state is what the index gets.
    ASSERT_TRUE(Lib.SaveToFile());
    TLibrary again;
    ASSERT_TRUE(again.Init(Dir.Path()));
    // Lost has no folder but no items either, so no file is looked for and no warning arises.
    EXPECT_EQ(again.WarningList(), QStringList());
    EXPECT_EQ(again.Tabs().size(), 3u);
    EXPECT_EQ(again.Tabs()[1].Id, 0);
}

TEST_F(LibraryTest, WorkingCopyIgnoresPositionsOutOfRange) {
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    TPaletteDraft draft = Lib.Load();
    const std::string before = Dump(Lib);
    // The library has two tabs, so 2 is the first position past the end. Out of range calls read
    // as 0 and change nothing.
    for (int t : {-1, 2, 99}) {
        draft.ShowHideComponent(t, 0, 0);
        EXPECT_EQ(draft.GetShowHideValue(t, 0), 0);
        draft.DeletePalette(t);
    }
    // Gates has two items, at 0 and 1, so these calls probe just past the end and just before the
    // start of a valid tab.
    draft.ShowHideComponent(0, 2, 0);
    draft.ShowHideComponent(0, -1, 0);
    EXPECT_EQ(draft.GetShowHideValue(0, 5), 0);
    EXPECT_EQ(draft.Palettes.size(), 2u);
    EXPECT_EQ(Dump(Lib), before);
    // A deleted list whose tab entry was left in place still commits tabs and lists in step.
    draft.DeletePalette(0);
    // The draft now has two tabs but one list. Upload must still leave two of each, since the
    // lists are matched by position.
    Lib.Upload(draft);
    EXPECT_EQ(Lib.Tabs().size(), 2u);
    EXPECT_EQ(Lib.Palettes().size(), 2u);
}

TEST_F(LibraryTest, InstallStepsWriteTheNewItem) {
    MakeGoodLibrary();
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    Lib.AddTab();
    Lib.Tabs().back() = {QStringLiteral("New"), 1};
    Lib.AddPalette();
    // Read before AddReg, the registry size is the position the new record will get: 3 here. It
    // becomes the LibId of the palette item.
    const auto pos = int32_t(Lib.RegComponents().size());
    Lib.AddReg();
    ASSERT_EQ(Lib.RegComponents().size(), size_t(pos) + 1);
    EXPECT_TRUE(Lib.RegComponents().back().ClassName.isEmpty());
    Lib.RegComponents().back().CompKey = TestKey("Fresh");
    // FileExists is false and no TFresh.ga was written, yet the item still goes into the index:
    // the writer works from the palette and the registry, not from the disk.
    Lib.Palettes().back().push_back({QStringLiteral("TFresh"), TCompRec{pos, 1, false}});
    std::vector<TIndexTab> back;
    ASSERT_TRUE(ReadLibIndex(Lib.IndexBytes(), back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].Name, QStringLiteral("New"));
    EXPECT_EQ(back[2].Id, 1);
    ASSERT_EQ(back[2].Components.size(), 1u);
    EXPECT_EQ(back[2].Components[0].ClassName, QStringLiteral("TFresh"));
    EXPECT_EQ(back[2].Components[0].Key, TestKey("Fresh"));
}

// ---- failures ---------------------------------------------------------------------------------

struct TDamageCase {
    const char* What;
    // A std::function lets lambdas with and without captures share one table.
    std::function<void(TTestLibrary&)> Make;
};

TEST(LibraryDamage, EveryDamagedLibraryFailsInit) {
    const QString key = TestKey("And");
    // This index and component file are good and share a key, so in the cases that use them the
    // damage alone can cause the failure. The lambdas capture them by reference and run while both
    // are alive.
    const QByteArray index = LibIndexBytes({Tab("Gates", 1, {Item("TAnd", 1, key)})});
    const QByteArray good = ComponentFileBytes(SampleComponent("And"), key);
    const TDamageCase cases[] = {
        {"no index", [](TTestLibrary&) {}},
        {"empty index", [](TTestLibrary& d) { d.WriteIndex(""); }},
        {"malformed index", [](TTestLibrary& d) { d.WriteIndex("<Wirebook><Tab></Wirebook>"); }},
        {"index is a folder", [](TTestLibrary& d) { QDir().mkpath(d.Path() + "Lib.xml"); }},
        {"truncated component file",
         [&](TTestLibrary& d) {
             d.WriteIndex(index);
             // Cuts the last three bytes, so the file starts out valid and ends too early.
             d.WriteFile("Gates/TAnd.ga", good.left(good.size() - 3));
         }},
        {"component file of garbage",
         [&](TTestLibrary& d) {
             d.WriteIndex(index);
             d.WriteFile("Gates/TAnd.ga", QByteArray(100, '\xFF'));
         }},
        {"empty component file",
         [&](TTestLibrary& d) {
             d.WriteIndex(index);
             d.WriteFile("Gates/TAnd.ga", QByteArray());
         }},
    };
    for (const TDamageCase& c : cases) {
        TTestLibrary dir;
        c.Make(dir);
        TLibrary lib(3u);
        EXPECT_FALSE(lib.Init(dir.Path())) << c.What;
        EXPECT_FALSE(lib.LastError().isEmpty()) << c.What;
        EXPECT_EQ(lib.ButtonSize(), 32) << c.What;
        // The index names one component at most, and a file that fails to load must leave no
        // half-read record behind.
        EXPECT_TRUE(lib.RegComponents().empty()) << c.What;
        // Even after a failed Init the two lists must match in length, because code that walks
        // tabs looks up palettes by the same position.
        EXPECT_EQ(lib.Tabs().size(), lib.Palettes().size()) << c.What;
    }
    TLibrary lib;
    EXPECT_FALSE(lib.Init(QStringLiteral("/nonexistent/wirebook/Lib/")));
    EXPECT_EQ(TLibrary::DamagedMessage,
              QStringLiteral("The Lib file cannot be opened, the file probably damaged."));
}

TEST_F(LibraryTest, RecordsLoadedBeforeADamagedFileStay) {
    AddFile("Gates", "And", TestKey("And"));
    // Five bytes of text stand in for TOr.ga. TAnd comes first in the index, so it is registered
    // before Init reaches the damaged file.
    ASSERT_TRUE(Dir.WriteFile("Gates/TOr.ga", "short"));
    WriteIndex({Tab("Gates", 1, {Item("TAnd", 1, TestKey("And")), Item("TOr", 1, TestKey("Or"))})});
    EXPECT_FALSE(Lib.Init(Dir.Path()));
    ASSERT_EQ(Lib.RegComponents().size(), 1u);
    EXPECT_EQ(Lib.FindKey(TestKey("And")), 0);
    // The error names the file that stopped the load, which tells this failure from a damaged
    // index.
    EXPECT_TRUE(Lib.LastError().contains(QStringLiteral("TOr.ga")));
}

// Names that would lead a path out of its folder. A valid component file sits where the
// unchecked path would lead, so loading it would show.
struct TEscapeCase {
    const char* Tab;
    const char* ClassName;
    const char* PlantedAt; // relative to the library folder
};

TEST(LibraryDamage, NamesThatLeaveTheirFolderCountAsMissing) {
    // Joined unchecked, "Gates" and "../TLeak" give Gates/../TLeak.ga, which is TLeak.ga in the
    // library folder; the class name ".." plus ".ga" gives the file "...ga". Backslashes are
    // refused too, even where the platform treats them as ordinary characters in a name.
    const TEscapeCase cases[] = {
        {"..", "TLeak", "../TLeak.ga"},
        {".", "TLeak", "TLeak.ga"},
        {"", "TLeak", "TLeak.ga"},
        {"sub/inner", "TLeak", "sub/inner/TLeak.ga"},
        {"a\\b", "TLeak", "a\\b/TLeak.ga"},
        {"Gates", "../TLeak", "TLeak.ga"},
        {"Gates", "sub/TLeak", "Gates/sub/TLeak.ga"},
        {"Gates", "..\\TLeak", "Gates/..\\TLeak.ga"},
        {"Gates", "..", "Gates/...ga"},
        {"Gates", ".", "Gates/..ga"},
        {"Gates", "", "Gates/.ga"},
    };
    for (const TEscapeCase& c : cases) {
        TTestLibrary dir;
        const QString key = TestKey("Leak");
        // The planted file is valid and its key matches the index, so following the path would
        // load it without any warning.
        ASSERT_TRUE(dir.WriteFile(c.PlantedAt, ComponentFileBytes(SampleComponent("Leak"), key)));
        ASSERT_TRUE(dir.WriteIndex(LibIndexBytes({Tab(c.Tab, 1, {Item(c.ClassName, 1, key)})})));
        TLibrary lib(5u);
        // Such names do not fail Init; the item is dropped with the usual missing file warning,
        // and the tab keeps its name as written.
        ASSERT_TRUE(lib.Init(dir.Path())) << c.Tab << " " << c.ClassName;
        EXPECT_EQ(lib.WarningList(), QStringList(QStringLiteral("Warning: File \"") + c.ClassName +
                                                 QStringLiteral(".ga\" not exists!")))
            << c.Tab << " " << c.ClassName;
        EXPECT_TRUE(lib.RegComponents().empty()) << c.Tab << " " << c.ClassName;
        ASSERT_EQ(lib.Palettes().size(), 1u);
        EXPECT_TRUE(lib.Palettes()[0].empty());
        EXPECT_EQ(lib.Tabs()[0].Name, QString::fromUtf8(c.Tab));
    }
}

TEST_F(LibraryTest, AFolderNamedLikeAComponentFileIsMissing) {
    // The path exists but is a folder. For a component that means missing, with a warning, whereas
    // a folder in place of Lib.xml makes Init fail.
    ASSERT_TRUE(QDir().mkpath(Dir.Path() + "Gates/TAnd.ga"));
    WriteIndex({Tab("Gates", 1, {Item("TAnd", 1, TestKey("And"))})});
    ASSERT_TRUE(Lib.Init(Dir.Path()));
    EXPECT_EQ(Lib.WarningList(),
              QStringList(QStringLiteral("Warning: File \"TAnd.ga\" not exists!")));
}

} // namespace
