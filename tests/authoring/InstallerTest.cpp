// The Install Component dialog's logic: tab names, every refusal, a complete installation and the
// pin names that go along.
#include "authoring/ComponentInstaller.h"

#include "library/LibIndex.h"
#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"
#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each test works on its own sandbox library, whose single tab Gates holds four classes, and on a
// Temp folder beside it. The installer starts with no tab selected, and paletteRebuilds counts its
// change notifications, so a test can tell an installation from a refusal.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.IsValid());
        ASSERT_TRUE(host.Lib.Init(box.LibPath()));
        installer.OnLibraryChanged = [this] { ++paletteRebuilds; };
        installer.Show();
    }
    // Writes a component file of class `className` as `fileName` into Temp.
    QString TempFile(const QString& fileName, const QString& className) {
        // File name and class name are passed separately so that a test can make them disagree.
        // The key depends on the class name, which lets the installation test look for the same
        // key in the index and the registry.
        const QString path = box.TempPath() + fileName;
        EXPECT_TRUE(WriteComponentFile(path, SampleComponent(className), TestKey(className)));
        return path;
    }
    void SelectTab(const QString& name) {
        // An unknown name makes indexOf return -1, the value that also stands for no selection.
        installer.SetTabIndex(int(installer.TabNames().indexOf(name)));
    }
    // Lists files one folder deep, as in "Gates/TAnd.ga". Lib.xml in the library's root and empty
    // tab folders do not appear, so tests check those separately.
    QStringList LibEntries() const {
        QStringList all;
        QDir lib(box.LibPath());
        for (const QString& d : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& f : QDir(box.LibPath() + d).entryList(QDir::Files))
                all << d + QLatin1Char('/') + f;
        return all;
    }

    TAuthoringSandbox box;
    TFakeHost host;
    // Constructed with host.Lib, so it has to stay declared after host.
    TComponentInstaller installer{host.Lib};
    int paletteRebuilds = 0;
};

TEST_F(InstallerTest, ShowListsEveryTabWithNothingSelected) {
    // Tabs and palettes run in parallel by index, so a tab pushed by hand needs a palette pushed
    // with it.
    host.Lib.Tabs().push_back({QStringLiteral("Hidden"), 0});
    host.Lib.Palettes().emplace_back();
    // Select a tab first, so that the -1 below proves that Show clears an earlier selection.
    installer.SetTabIndex(0);
    installer.Show();
    EXPECT_EQ(installer.TabNames(),
              (QStringList{QStringLiteral("Gates"), QStringLiteral("Hidden")}));
    EXPECT_EQ(installer.TabIndex(), -1);
    EXPECT_TRUE(installer.SelectedTab().isEmpty());
}

// No answer at all and an empty answer are separate cases with the same result: nothing is added
// and no message is given.
struct TNewTabCase {
    std::optional<QString> Answer;
    bool Added;
    bool Invalid; // "Invalid Tab name" shown
};

class NewTabTest : public InstallerTest, public ::testing::WithParamInterface<TNewTabCase> {};

TEST_P(NewTabTest, FollowsTheTabNameRule) {
    // Start from a selected tab: a rejected name must leave the selection at 0, while an accepted
    // one moves it to the new tab.
    installer.SetTabIndex(0);
    const QString message = installer.NewTab(GetParam().Answer);
    if (GetParam().Added) {
        ASSERT_EQ(installer.TabNames().size(), 2);
        EXPECT_EQ(installer.TabNames().last(), *GetParam().Answer);
        EXPECT_EQ(installer.SelectedTab(), *GetParam().Answer);
    } else {
        EXPECT_EQ(installer.TabNames(), QStringList{QStringLiteral("Gates")});
        EXPECT_EQ(installer.TabIndex(), 0);
    }
    EXPECT_EQ(message, GetParam().Invalid ? QStringLiteral("Invalid Tab name") : QString());
    EXPECT_TRUE(QFileInfo::exists(box.LibPath() + QStringLiteral("Gates"))); // nothing on disk yet
}

// Blank names and names already present, compared without regard to case ("gATES"), are dropped
// silently. A space, a leading digit or a hyphen brings the message. A leading underscore, later
// digits and letters outside ASCII are accepted.
INSTANTIATE_TEST_SUITE_P(
    Answers, NewTabTest,
    ::testing::Values(TNewTabCase{std::nullopt, false, false}, TNewTabCase{QString(), false, false},
                      TNewTabCase{QStringLiteral("   "), false, false},
                      TNewTabCase{QStringLiteral("gATES"), false, false},
                      TNewTabCase{QStringLiteral(" Parts"), false, true},
                      TNewTabCase{QStringLiteral("Two Words"), false, true},
                      TNewTabCase{QStringLiteral("1st"), false, true},
                      TNewTabCase{QStringLiteral("a-b"), false, true},
                      TNewTabCase{QStringLiteral("Parts"), true, false},
                      TNewTabCase{QStringLiteral("_x9"), true, false},
                      TNewTabCase{QString::fromUtf8("Schaltkreise_Ä"), true, false}));

// Name selects the branch in Prepare and also becomes the test's name, so a new entry needs a
// matching branch there.
struct TRefusalCase {
    const char* Name;
    const char* Message;
    bool ErrorIcon;
};

// Each refusal: its message, and the library, the index and the files left as they were.
class RefusalTest : public InstallerTest, public ::testing::WithParamInterface<TRefusalCase> {
protected:
    // Brings library, tab selection and Temp into the state in which exactly the named refusal is
    // due, and returns the path to install.
    QString Prepare(const std::string& name) {
        // Returns before any tab is chosen, because SetUp leaves the selection at -1.
        if (name == "no tab")
            return TempFile(QStringLiteral("TWidget.ga"), QStringLiteral("Widget"));
        if (name == "file exists") {
            SelectTab(QStringLiteral("Gates"));
            // The file holds class Other, so its name would be refused too. The expected message
            // shows that the check for an existing file comes first.
            return TempFile(QStringLiteral("TAnd.ga"), QStringLiteral("Other"));
        }
        // The remaining cases need a selected tab, or they would stop at the first refusal. Parts
        // has no folder yet, so a leftover folder would betray a half-done installation.
        installer.NewTab(QStringLiteral("Parts"));
        if (name == "missing file") return box.TempPath() + QStringLiteral("TNothing.ga");
        if (name == "empty path") return QString();
        if (name == "not a component") {
            WriteAll(box.TempPath() + QStringLiteral("TJunk.ga"), QByteArray("not a component"));
            return box.TempPath() + QStringLiteral("TJunk.ga");
        }
        if (name == "damaged after the key") {
            const QString path = TempFile(QStringLiteral("TCut.ga"), QStringLiteral("Cut"));
            QByteArray bytes = ReadAll(path);
            // Only the end is cut off and the start stays intact, so reading just the beginning of
            // the file would not notice the damage.
            bytes.chop(4);
            WriteAll(path, bytes);
            return path;
        }
        if (name == "other class")
            return TempFile(QStringLiteral("TFoo.ga"), QStringLiteral("Bar"));
        // The comparison is case-sensitive: class Bar requires exactly TBar.ga. The next case
        // shows that a small t is refused as well.
        if (name == "letter case")
            return TempFile(QStringLiteral("Tbar.ga"), QStringLiteral("Bar"));
        if (name == "lower-case t")
            return TempFile(QStringLiteral("tBar.ga"), QStringLiteral("Bar"));
        // Goes to the tab Parts, where no TXor.ga exists, so that the class name is the only clash
        // left.
        if (name == "registered") return TempFile(QStringLiteral("TXor.ga"), QStringLiteral("Xor"));
        if (name == "removed from palette") {
            // A class counts as taken because it is registered, not because a palette shows it.
            host.Lib.Palettes()[0].clear(); // the registry still holds the classes
            return TempFile(QStringLiteral("TOr.ga"), QStringLiteral("Or"));
        }
        if (name == "tab outside") {
            // As a folder name, ".." would lead out of the library. Show has to run again before
            // the tab can be selected, since the installer lists tabs at that point.
            host.Lib.Tabs().push_back({QStringLiteral(".."), 1});
            host.Lib.Palettes().emplace_back();
            installer.Show();
            SelectTab(QStringLiteral(".."));
            return TempFile(QStringLiteral("TUp.ga"), QStringLiteral("Up"));
        }
        // ADD_FAILURE does not stop the test, so a path still has to be returned.
        ADD_FAILURE() << "unknown case " << name;
        return {};
    }
};

TEST_P(RefusalTest, RefusesAndChangesNothing) {
    const QString path = Prepare(GetParam().Name);
    // The snapshots are taken after Prepare, which itself changes files, tabs and palettes. Only
    // what Install does may count as a difference.
    const QByteArray index = ReadAll(box.LibPath() + QStringLiteral("Lib.xml"));
    const QStringList files = LibEntries();
    const size_t registry = host.Lib.RegComponents().size();
    // False for the missing file and the empty path, true otherwise. Comparing it afterwards shows
    // that a refused file stays in Temp.
    const bool existed = QFileInfo(path).isFile();

    const TComponentInstaller::TOutcome outcome = installer.Install(path);
    EXPECT_EQ(outcome.Result, TComponentInstaller::TResult::Refused);
    EXPECT_EQ(outcome.Message, QString::fromUtf8(GetParam().Message));
    EXPECT_EQ(outcome.ErrorIcon, GetParam().ErrorIcon);

    EXPECT_EQ(ReadAll(box.LibPath() + QStringLiteral("Lib.xml")), index);
    EXPECT_EQ(LibEntries(), files);
    EXPECT_FALSE(QFileInfo::exists(box.LibPath() + QStringLiteral("Parts")));
    EXPECT_EQ(host.Lib.RegComponents().size(), registry);
    EXPECT_EQ(QFileInfo(path).isFile(), existed);
    EXPECT_EQ(paletteRebuilds, 0);
}

// Messages are compared exactly, including the trailing space in the first two. Those two also
// come without the error icon.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        TRefusalCase{"no tab", "Please select the desired tab ", false},
        TRefusalCase{"file exists", "A file with the same name already exists! ", false},
        TRefusalCase{"missing file", "Error reading component file", true},
        TRefusalCase{"empty path", "Error reading component file", true},
        TRefusalCase{"not a component", "Error reading component file", true},
        TRefusalCase{"damaged after the key", "Error reading component file", true},
        TRefusalCase{"other class", "File name or file structure is broken", true},
        TRefusalCase{"letter case", "File name or file structure is broken", true},
        TRefusalCase{"lower-case t", "File name or file structure is broken", true},
        TRefusalCase{"registered", "This class name is already in the library", true},
        TRefusalCase{"removed from palette", "This class name is already in the library", true},
        TRefusalCase{"tab outside", "Error reading component file", true}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in parameter names, so
        // "lower-case t" becomes "lower_case_t".
        std::string n = info.param.Name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(InstallerTest, InstallsIntoANewTab) {
    const QString path = TempFile(QStringLiteral("TWidget.ga"), QStringLiteral("Widget"));
    installer.NewTab(QStringLiteral("Parts"));
    const TComponentInstaller::TOutcome outcome = installer.Install(path);
    ASSERT_EQ(outcome.Result, TComponentInstaller::TResult::Installed);
    EXPECT_TRUE(outcome.Message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path)); // moved out of Temp
    EXPECT_TRUE(QFileInfo(box.LibPath() + QStringLiteral("Parts/TWidget.ga")).isFile());
    EXPECT_EQ(paletteRebuilds, 1);

    // The index gains the tab at its end, shown, with the file's key.
    std::vector<TIndexTab> index;
    // Parsed from the file on disk, so this checks what the next start of the program would read
    // and not the library in memory.
    ASSERT_TRUE(ReadLibIndex(ReadAll(box.LibPath() + QStringLiteral("Lib.xml")), index));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[1].Name, QStringLiteral("Parts"));
    EXPECT_EQ(index[1].Id, 1);
    ASSERT_EQ(index[1].Components.size(), 1u);
    // The index stores the name with its T, while the registry below holds the bare class name
    // Widget.
    EXPECT_EQ(index[1].Components[0].ClassName, QStringLiteral("TWidget"));
    EXPECT_EQ(index[1].Components[0].Show, 1);
    EXPECT_EQ(index[1].Components[0].Key, TestKey(QStringLiteral("Widget")));
    // The four classes already in Gates have to survive the rewriting of the index.
    EXPECT_EQ(index[0].Components.size(), 4u);

    // The library was reloaded: the class is registered and listed for the palette.
    const TLibrary& lib = host.Lib;
    EXPECT_TRUE(lib.WarningList().isEmpty());
    ASSERT_EQ(lib.Tabs().size(), 2u);
    EXPECT_EQ(lib.Tabs()[1].Name, QStringLiteral("Parts"));
    ASSERT_EQ(lib.Palettes()[1].size(), 1u);
    const TCompRec& item = lib.Palettes()[1][0].Rec;
    EXPECT_EQ(item.Show, 1);
    EXPECT_TRUE(item.FileExists);
    EXPECT_EQ(lib.RegComponents().at(size_t(item.LibId)).ClassName, QStringLiteral("Widget"));
    // Looking up by key and following the palette item's LibId must lead to the same registry
    // record.
    EXPECT_EQ(lib.FindKey(TestKey(QStringLiteral("Widget"))), item.LibId);

    EXPECT_EQ(TComponentInstaller::SuccessMessage,
              QStringLiteral("Component successfully installed"));
}

TEST_F(InstallerTest, InstallsAtTheEndOfAnExistingTab) {
    const QString path = TempFile(QStringLiteral("TWidget.ga"), QStringLiteral("Widget"));
    SelectTab(QStringLiteral("Gates"));
    ASSERT_EQ(installer.Install(path).Result, TComponentInstaller::TResult::Installed);
    // No second tab appears: the palette of Gates grows from four items to five, with the new one
    // last.
    ASSERT_EQ(host.Lib.Tabs().size(), 1u);
    ASSERT_EQ(host.Lib.Palettes()[0].size(), 5u);
    EXPECT_EQ(host.Lib.Palettes()[0].back().Name, QStringLiteral("TWidget"));
    EXPECT_TRUE(QFileInfo(box.LibPath() + QStringLiteral("Gates/TWidget.ga")).isFile());
}

TEST_F(InstallerTest, ThePinNamesMoveWithTheComponent) {
    const QString path = TempFile(QStringLiteral("TWidget.ga"), QStringLiteral("Widget"));
    // One line per pin: direction, index from 0, then name. The file lies beside the component
    // under the same base name.
    ASSERT_TRUE(WriteAll(PinNamesPath(path), "in 0 P\nin 1 Q\nout 0 R\n"));
    installer.NewTab(QStringLiteral("Parts"));
    ASSERT_EQ(installer.Install(path).Result, TComponentInstaller::TResult::Installed);
    EXPECT_TRUE(QDir(box.TempPath()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(
        LibEntries().filter(QStringLiteral("Parts/")),
        (QStringList{QStringLiteral("Parts/TWidget.ga"), QStringLiteral("Parts/TWidget.pins")}));
    const int32_t id = FindClass(host.Lib, QStringLiteral("Widget"));
    ASSERT_GE(id, 0);
    EXPECT_EQ(host.Lib.RegComponents()[size_t(id)].InputNames,
              (QStringList{QStringLiteral("P"), QStringLiteral("Q")}));
    // The first argument chooses the side: true asks for an output pin.
    EXPECT_EQ(host.Lib.RegComponents()[size_t(id)].PinName(true, 0), QStringLiteral("R"));
}

TEST_F(InstallerTest, NamesLeftInTheTabByAnEarlierClassGo) {
    // Only the names file is there, without a TWidget.ga, so the installation is not refused for
    // an existing file. If it stayed, the library would load "Old" as the pin names of the new
    // class.
    ASSERT_TRUE(WriteAll(box.LibPath() + QStringLiteral("Gates/TWidget.pins"),
                         "in 0 Old\nin 1 Old\nout 0 Old\n"));
    const QString path = TempFile(QStringLiteral("TWidget.ga"), QStringLiteral("Widget"));
    SelectTab(QStringLiteral("Gates"));
    ASSERT_EQ(installer.Install(path).Result, TComponentInstaller::TResult::Installed);
    EXPECT_FALSE(QFileInfo::exists(box.LibPath() + QStringLiteral("Gates/TWidget.pins")));
    const int32_t id = FindClass(host.Lib, QStringLiteral("Widget"));
    ASSERT_GE(id, 0);
    // The new component brought no names, so its list must be empty after the reload.
    EXPECT_TRUE(host.Lib.RegComponents()[size_t(id)].InputNames.isEmpty());
}

TEST_F(InstallerTest, AnIndexThatCannotBeWrittenPutsEverythingBack) {
    const QString path = TempFile(QStringLiteral("TWidget.ga"), QStringLiteral("Widget"));
    const QByteArray names("in 0 P\nin 1 Q\nout 0 R\n");
    ASSERT_TRUE(WriteAll(PinNamesPath(path), names));
    const QString index = box.LibPath() + QStringLiteral("Lib.xml");
    const QByteArray before = ReadAll(index);
    ASSERT_TRUE(QFile::remove(index));
    // A folder of that name makes the write fail at the index, after the earlier checks have
    // passed. This exercises the undoing of an installation already under way.
    ASSERT_TRUE(QDir().mkdir(index)); // a folder where the index should be written
    installer.NewTab(QStringLiteral("Parts"));
    // Taken after NewTab, so the comparison below covers only what Install adds to the library and
    // has to take out again.
    const TTabList tabs = host.Lib.Tabs();
    const size_t registered = host.Lib.RegComponents().size();
    const TComponentInstaller::TOutcome outcome = installer.Install(path);
    EXPECT_EQ(outcome.Result, TComponentInstaller::TResult::Refused);
    EXPECT_EQ(host.Lib.RegComponents().size(), registered) << "the registry record stayed";
    // Only the start is compared, because the text after it is not fixed here.
    EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("Cannot write the library index. ")))
        << outcome.Message.toStdString();
    EXPECT_TRUE(outcome.ErrorIcon);
    // Component and names have to be in Temp with the names unchanged, so that the user can try
    // again.
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(ReadAll(PinNamesPath(path)), names);
    EXPECT_FALSE(QFileInfo::exists(box.LibPath() + QStringLiteral("Parts")));
    EXPECT_EQ(host.Lib.Tabs().size(), tabs.size());
    // Compared with the tab count, because a palette left behind would break the pairing of tabs
    // and palettes by index.
    EXPECT_EQ(host.Lib.Palettes().size(), tabs.size());
    EXPECT_EQ(paletteRebuilds, 0);
    EXPECT_FALSE(before.isEmpty());
}

} // namespace
