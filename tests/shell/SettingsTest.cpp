// Params.ini: defaults, reading, writing, and the main window's round trip of geometry and view
// options.
#include "ShellFixture.h"

#include "shell/core/Settings.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The folder is new and empty, so ReadSettings finds no file and each value checked here is a
// default. Later tests compare against the same 1000 by 600 window and 60 for the autosave.
TEST(Settings, AMissingFileGivesTheDefaults) {
    QTemporaryDir dir;
    const TAppSettings s = ReadSettings(dir.path() + "/Params.ini");
    EXPECT_EQ(s.Width, 1000);
    EXPECT_EQ(s.Height, 600);
    EXPECT_EQ(s.X, 0);
    EXPECT_EQ(s.Y, 0);
    EXPECT_FALSE(s.HighlightingLink);
    EXPECT_TRUE(s.IOLabel);
    EXPECT_FALSE(s.CompLabel);
    EXPECT_TRUE(s.MarkerValues);
    EXPECT_EQ(s.AutosaveInterval, 60);
}

// A file's text and the values expected after reading it. Height is not a field because no case
// text sets it.
struct ReadCase {
    const char* Text;
    int Width;
    bool IOLabel;
    bool CompLabel;
};

class SettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReadTest, BadOrMissingValuesFallBackToTheirDefaults) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Params.ini";
    ASSERT_TRUE(WriteAll(path, GetParam().Text));
    const TAppSettings s = ReadSettings(path);
    EXPECT_EQ(s.Width, GetParam().Width);
    EXPECT_EQ(s.IOLabel, GetParam().IOLabel);
    EXPECT_EQ(s.CompLabel, GetParam().CompLabel);
    // Height stays at its default even when Width, its neighbour in the section, is good (1200) or
    // unreadable ("wide").
    EXPECT_EQ(s.Height, 600);
}

// The cases mix CRLF and bare LF line ends. "wide" and an empty Width both give 1000, CompLabel=7
// reads as true although its default is false, and text without any section gives the defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReadTest,
    ::testing::Values(ReadCase{"[Size]\r\nWidth=1200\r\n[View]\r\nIOLabel=0\r\n", 1200, false,
                               false},
                      ReadCase{"[Size]\nWidth=wide\n[View]\nCompLabel=7\n", 1000, true, true},
                      ReadCase{"[Size]\nWidth=\n[View]\nIOLabel=yes\n", 1000, true, false},
                      ReadCase{"not an ini file at all", 1000, true, false}));

TEST(Settings, ANewFileHoldsEveryKeyInItsOrder) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Params.ini";
    // Each field gets a value other than its default, so a key that is not written or not read
    // back shows up. Y checks a negative number, and an interval of 0 must survive instead of
    // turning back into 60.
    TAppSettings s;
    s.Width = 900;
    s.Height = 700;
    s.X = 12;
    s.Y = -3;
    s.HighlightingLink = true;
    s.IOLabel = false;
    s.CompLabel = true;
    s.MarkerValues = false;
    s.AutosaveInterval = 0;
    s.LiveMode = true;
    ASSERT_TRUE(WriteSettings(path, s));
    // Compared byte for byte: sections and keys in fixed order, CRLF after each line, booleans as
    // 1 or 0.
    EXPECT_EQ(ReadAll(path),
              QByteArray("[Size]\r\nWidth=900\r\nHeight=700\r\n"
                         "[Position]\r\nX=12\r\nY=-3\r\n"
                         "[View]\r\nHighlightingLink=1\r\nIOLabel=0\r\nCompLabel=1\r\n"
                         "MarkerValues=0\r\n"
                         "[Autosave]\r\nInterval=0\r\n"
                         "[Run]\r\nLive=1\r\n"));
    const TAppSettings back = ReadSettings(path);
    EXPECT_EQ(back.Width, 900);
    EXPECT_EQ(back.Height, 700);
    EXPECT_EQ(back.X, 12);
    EXPECT_EQ(back.Y, -3);
    EXPECT_TRUE(back.HighlightingLink);
    EXPECT_FALSE(back.IOLabel);
    EXPECT_TRUE(back.CompLabel);
    EXPECT_FALSE(back.MarkerValues);
    EXPECT_EQ(back.AutosaveInterval, 0);
    EXPECT_TRUE(back.LiveMode);
}

TEST(Settings, AnExistingFileKeepsItsOtherLinesAndOrder) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Params.ini";
    // Names in another case, a foreign section and key, a missing key and a missing section.
    ASSERT_TRUE(WriteAll(path, "[view]\r\niolabel=1\r\nTheme=dark\r\n\r\n[Other]\r\nA=1\r\n"
                               "[SIZE]\r\nheight=10\r\n"));
    TAppSettings s;
    s.IOLabel = false;
    ASSERT_TRUE(WriteSettings(path, s));
    // Names match regardless of case and keep their spelling, so "iolabel" and "height" change in
    // place. Missing keys go to the end of their section, before the blank line that closes it,
    // and missing sections follow at the end of the file. Theme and [Other] stay untouched.
    EXPECT_EQ(
        ReadAll(path),
        QByteArray("[view]\r\niolabel=0\r\nTheme=dark\r\nHighlightingLink=0\r\nCompLabel=0\r\n"
                   "MarkerValues=1\r\n\r\n"
                   "[Other]\r\nA=1\r\n"
                   "[SIZE]\r\nheight=600\r\nWidth=1000\r\n"
                   "[Position]\r\nX=0\r\nY=0\r\n"
                   "[Autosave]\r\nInterval=60\r\n"
                   "[Run]\r\nLive=0\r\n"));
    // Reading ignores case too: if "iolabel" in "[view]" were not found, the default, true, would
    // come back.
    EXPECT_FALSE(ReadSettings(path).IOLabel);
}

TEST(Settings, AFileThatCannotBeWrittenIsReported) {
    QTemporaryDir dir;
    // A file stands where the folder should be.
    ASSERT_TRUE(WriteAll(dir.path() + "/blocker", "x"));
    EXPECT_FALSE(WriteSettings(dir.path() + "/blocker/Params.ini", TAppSettings()));
}

class SettingsWindowTest : public ShellTest {};

TEST_F(SettingsWindowTest, TheWindowStartsFromTheDefaultsAndRestartsAsItWasLeft) {
    MakeLibrary();
    StartForm();
    EXPECT_EQ(Form->frameGeometry().size(), QSize(1000, 600));
    EXPECT_TRUE(Form->ItIOLabel->isChecked());
    EXPECT_FALSE(Form->ItLinkHigh->isChecked());
    EXPECT_FALSE(Form->ItCompLabel->isChecked());

    // Geometry and both label options now differ from the defaults, so the restart below cannot
    // pass by falling back to them.
    Form->setGeometry(40, 30, 880, 520);
    Form->ItCompLabelClick();
    Form->ItIOLabelClick();
    // Lets pending window events run before the frame is recorded for comparison.
    QApplication::processEvents();
    const QRect frame = Form->frameGeometry();
    Form.reset(); // destroying the window writes the file
    const TAppSettings written = ReadSettings(SettingsPath());
    // The file holds the outer frame, not the inner rectangle given to setGeometry.
    EXPECT_EQ(QRect(written.X, written.Y, written.Width, written.Height), frame);

    StartForm();
    EXPECT_EQ(Form->frameGeometry(), frame);
    EXPECT_TRUE(Form->CompLabel());
    EXPECT_TRUE(Form->ItCompLabel->isChecked());
    EXPECT_FALSE(Form->IOLabel());
    EXPECT_FALSE(Form->ItIOLabel->isChecked());
}

} // namespace

// A clock is remembered per circuit file under its absolute path, percent-encoded: paths with
// "=", brackets, spaces or line breaks neither break the file nor meet another file's entry.
TEST(Settings, ClocksAreKeptPerFileWithoutBreakingTheLayout) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Params.ini";
    ASSERT_TRUE(WriteSettings(path, TAppSettings{}));
    // Written raw, this path would end its line early and leave "X=5.wbk" as a key of its own.
    const QString odd = dir.path() + "/a=b [c]\r\nX=5.wbk";
    const QString plain = dir.path() + "/counter.wbk";
    ASSERT_TRUE(WriteClockSetting(path, odd, {QStringLiteral("Clk"), 0.5}));
    ASSERT_TRUE(WriteClockSetting(path, plain, {QStringLiteral("C,lk"), 0}));
    // A second write for the same path must replace the entry with 0.5, not add another.
    ASSERT_TRUE(WriteClockSetting(path, odd, {QStringLiteral("Clk"), 1000}));
    EXPECT_EQ(ReadClockSetting(path, odd), (TClockSetting{QStringLiteral("Clk"), 1000}));
    EXPECT_EQ(ReadClockSetting(path, plain), (TClockSetting{QStringLiteral("C,lk"), 0}));
    EXPECT_FALSE(ReadClockSetting(path, dir.path() + "/other.wbk"));
    // The other keys read as they were; the clocks are two lines of their own section.
    EXPECT_EQ(ReadSettings(path).X, 0);
    const QStringList lines = QString::fromLocal8Bit(ReadAll(path)).split("\r\n");
    const qsizetype at = lines.indexOf("[Clocks]");
    ASSERT_GE(at, 0);
    // After the header come two entries and the empty string that split leaves behind the last
    // CRLF, hence at + 4. This also requires [Clocks] to be the last section.
    EXPECT_EQ(lines.size(), at + 4) << "two entries and the final line break";
    EXPECT_FALSE(lines[at + 1].contains(' ') || lines[at + 1].contains('['));
    // A damaged entry is none.
    ASSERT_TRUE(WriteAll(path, "[Clocks]\r\n" +
                                   QUrl::toPercentEncoding(QFileInfo(plain).absoluteFilePath()) +
                                   "=Clk\r\n"));
    // The key is the encoded absolute path of this very file, so what makes the entry damaged is
    // its value, a name with nothing after it.
    EXPECT_FALSE(ReadClockSetting(path, plain));
}
