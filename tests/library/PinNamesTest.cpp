// Pin-names files beside component files: the reader over well-formed and damaged text, the
// writer read back, and the library loading names with a component, or none, never failing.
#include "library/Lib.h"
#include "library/LibIndex.h"

#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the text format that names a component's pins, from the parser alone up to a loaded
// library. ParsePinNames is told how many inputs and outputs to expect and is all or nothing: it
// fills both lists in pin order or refuses the text and leaves both empty. PinNamesFileBytes
// writes the same format, and its output is parsed back. The library tests then place such a file
// beside TAnd.ga before Init and show that a refused one costs only the names, without a warning
// or a failed load.
struct TParseCase {
    const char* Name;
    // A literal would be cut at its first zero byte, so the binary case passes its length: three
    // control bytes plus the six of "in 0 A" make 9.
    QByteArray Text;
    // The counts must be met exactly: with two inputs, text naming only pin 0 is refused, and with
    // one input, a line for pin 1 is refused as well.
    int Inputs, Outputs;
    bool Ok;
    QStringList In, Out; // when Ok
};

class ParsePinNamesTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParsePinNamesTest, ReadsWholeFilesAndRefusesAnythingElse) {
    const TParseCase& c = GetParam();
    // Lists that already hold something are emptied either way.
    QStringList in{QStringLiteral("old")}, out{QStringLiteral("old")};
    EXPECT_EQ(ParsePinNames(c.Text, c.Inputs, c.Outputs, in, out), c.Ok);
    EXPECT_EQ(in, c.Ok ? c.In : QStringList());
    EXPECT_EQ(out, c.Ok ? c.Out : QStringList());
}

// A single blank ends the index and the rest of the line is the name, so "out 0  Y " yields " Y "
// with both blanks kept. "in 0" alone gives an empty name, while "in 0A" is refused. Line order
// does not matter, but naming pin 0 twice does.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParsePinNamesTest,
    ::testing::Values(
        TParseCase{"plain", "in 0 A\nin 1 B\nout 0 Y\n", 2, 1, true, {"A", "B"}, {"Y"}},
        TParseCase{"comments blank lines and CRLF",
                   "# Pin names of TX\r\n\r\nin 0 A\r\nout 0 Y\r\n# end\r\n",
                   1,
                   1,
                   true,
                   {"A"},
                   {"Y"}},
        TParseCase{"any order", "out 0 Y\nin 1 B\nin 0 A", 2, 1, true, {"A", "B"}, {"Y"}},
        TParseCase{"names keep their blanks and brackets",
                   "in 0 Carry in\nin 1 A[3]\nout 0  Y ",
                   2,
                   1,
                   true,
                   {"Carry in", "A[3]"},
                   {" Y "}},
        TParseCase{"empty names", "in 0\nout 0 \n", 1, 1, true, {""}, {""}},
        TParseCase{"byte order mark and other scripts",
                   "\xEF\xBB\xBFin 0 \xC3\x9C\xC3\xA4\nout 0 \xCE\xA3",
                   1,
                   1,
                   true,
                   {QString::fromUtf8("\xC3\x9C\xC3\xA4")},
                   {QString::fromUtf8("\xCE\xA3")}},
        TParseCase{"no pins at all", "", 0, 0, true, {}, {}},
        TParseCase{"a pin missing", "in 0 A\nout 0 Y\n", 2, 1, false, {}, {}},
        TParseCase{"a pin named twice", "in 0 A\nin 0 B\nin 1 C\nout 0 Y\n", 2, 1, false, {}, {}},
        TParseCase{
            "more pins than the component", "in 0 A\nin 1 B\nout 0 Y\n", 1, 1, false, {}, {}},
        TParseCase{"an unknown side", "in 0 A\ninput 1 B\nout 0 Y\n", 2, 1, false, {}, {}},
        TParseCase{"no index", "in A\nout 0 Y\n", 1, 1, false, {}, {}},
        TParseCase{"no blank after the index", "in 0A\nout 0 Y\n", 1, 1, false, {}, {}},
        TParseCase{"a negative index", "in -1 A\nin 0 A\nout 0 Y\n", 1, 1, false, {}, {}},
        TParseCase{"an index too large to read",
                   "in 99999999999 A\nin 0 A\nout 0 Y\n",
                   1,
                   1,
                   false,
                   {},
                   {}},
        TParseCase{"not UTF-8", "in 0 \xFF\xFE\nout 0 Y\n", 1, 1, false, {}, {}},
        TParseCase{"a binary file", QByteArray("\x00\x01\x02in 0 A", 9), 1, 0, false, {}, {}}),
    [](const auto& info) {
        std::string n = info.param.Name;
        // GoogleTest allows only ASCII letters, digits and underscores in these names, so "not
        // UTF-8" becomes "not_UTF_8". The cast matters because isalnum is undefined for negative
        // char values. Two cases must not end up with the same name.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PinNamesFile, SitsBesideItsComponentFile) {
    // Only the extension is replaced; the folder part stays as given, whether the path is absolute
    // or relative.
    EXPECT_EQ(PinNamesPath(QStringLiteral("/lib/Adders/TFullAdder.ga")),
              QStringLiteral("/lib/Adders/TFullAdder.pins"));
    EXPECT_EQ(PinNamesPath(QStringLiteral("Temp/tAdd.ga")), QStringLiteral("Temp/tAdd.pins"));
}

TEST(PinNamesFile, WrittenNamesReadBackInPinOrder) {
    const QStringList in{QStringLiteral("Cin"), QStringLiteral("A[0]"),
                         QString::fromUtf8("\xC3\x9C")};
    const QStringList out{QStringLiteral("S"), QStringLiteral("Carry out")};
    // The class name is passed without its T, which the header line adds. A name's position in its
    // list becomes its pin index.
    const QByteArray text = PinNamesFileBytes(QStringLiteral("FullAdder"), in, out);
    EXPECT_EQ(text, QByteArray("# Pin names of TFullAdder\n"
                               "in 0 Cin\nin 1 A[0]\nin 2 \xC3\x9C\n"
                               "out 0 S\nout 1 Carry out\n"));
    QStringList readIn, readOut;
    ASSERT_TRUE(ParsePinNames(text, 3, 2, readIn, readOut));
    EXPECT_EQ(readIn, in);
    EXPECT_EQ(readOut, out);

    // A line break inside a name would end its line: it is written as a blank.
    const QByteArray broken = PinNamesFileBytes(QStringLiteral("X"), {QStringLiteral("a\nb")}, {});
    // Unchanged, the name would leave a second line "b", which is neither an input nor an output
    // line, and the whole file would be refused.
    ASSERT_TRUE(ParsePinNames(broken, 1, 0, readIn, readOut));
    EXPECT_EQ(readIn, QStringList{QStringLiteral("a b")});
}

// A library with one tab holding TAnd (2 inputs, 1 output), loaded after `prepare` ran.
class LibraryPinNamesTest : public ::testing::Test {
protected:
    // TAnd has two inputs and one output, and these are the counts a names file is measured
    // against. The tests add that file after this step but before Load.
    void SetUp() override {
        ASSERT_TRUE(Dir.IsValid());
        ASSERT_TRUE(Dir.AddComponentFile("Gates", "And", TestKey("And")));
        TIndexComponent item{QStringLiteral("TAnd"), 1, TestKey("And"), {}};
        ASSERT_TRUE(Dir.WriteIndex(LibIndexBytes({{QStringLiteral("Gates"), 1, {item}}})));
    }
    // Loads the library; it must load whole and without warnings whatever the names file holds.
    const TLibComponent& Load() {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one.
        EXPECT_TRUE(Lib.Init(Dir.Path())) << Lib.LastError().toStdString();
        EXPECT_TRUE(Lib.WarningList().isEmpty());
        EXPECT_EQ(Lib.RegComponents().size(), 1u);
        // The reference points into the registry of Lib, so it must not be used after another
        // Init, which appends records and may move this one.
        return Lib.RegComponents().front();
    }

    TTestLibrary Dir;
    TLibrary Lib{5u};
};

TEST_F(LibraryPinNamesTest, ANamesFileGivesEveryPinItsName) {
    // Pin 1 comes before pin 0 in the text, so the lists below must be ordered by index and not by
    // line.
    ASSERT_TRUE(Dir.WriteFile("Gates/TAnd.pins", "in 1 B\nin 0 A\nout 0 Y\n"));
    const TLibComponent& rec = Load();
    EXPECT_EQ(rec.InputNames, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(rec.OutputNames, QStringList{QStringLiteral("Y")});
    // The first argument picks the side: false for inputs, true for outputs. An index outside that
    // side gives an empty name, as for output 1 when only output 0 exists.
    EXPECT_EQ(rec.PinName(false, 1), QStringLiteral("B"));
    EXPECT_EQ(rec.PinName(true, 0), QStringLiteral("Y"));
    EXPECT_TRUE(rec.PinName(true, 1).isEmpty());
    EXPECT_TRUE(rec.PinName(false, -1).isEmpty());
}

struct TNoNamesCase {
    const char* Name;
    const char* File; // written as Gates/TAnd.pins, or nothing when null
    bool Folder;      // a folder of that name instead of a file
};

// The base fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class NoNamesTest : public LibraryPinNamesTest,
                    public ::testing::WithParamInterface<TNoNamesCase> {};

TEST_P(NoNamesTest, TheComponentLoadsWithoutNames) {
    // This tests for null, not for emptiness: the "empty" case still writes a file of zero bytes.
    if (GetParam().File) {
        ASSERT_TRUE(Dir.WriteFile("Gates/TAnd.pins", GetParam().File));
    }
    if (GetParam().Folder) {
        // Writing a file inside TAnd.pins makes that path a folder, so the names file exists by
        // name but cannot be read as a file.
        ASSERT_TRUE(Dir.WriteFile("Gates/TAnd.pins/x", "in 0 A\n"));
    }
    const TLibComponent& rec = Load();
    EXPECT_TRUE(rec.InputNames.isEmpty());
    EXPECT_TRUE(rec.OutputNames.isEmpty());
    EXPECT_TRUE(rec.PinName(false, 0).isEmpty());
    // The component itself is whole.
    EXPECT_EQ(rec.ClassName, QStringLiteral("And"));
    // Both input positions are still there, so refusing the names leaves the data from TAnd.ga
    // untouched.
    EXPECT_EQ(rec.InputPosArray.size(), 2u);
}

// Measured against two inputs and one output, "fewer pins" lacks input 1, "more pins" adds an
// input 2, and the empty file names none of the three.
INSTANTIATE_TEST_SUITE_P(
    Files, NoNamesTest,
    ::testing::Values(TNoNamesCase{"no file", nullptr, false},
                      TNoNamesCase{"fewer pins", "in 0 A\nout 0 Y\n", false},
                      TNoNamesCase{"more pins", "in 0 A\nin 1 B\nin 2 C\nout 0 Y\n", false},
                      TNoNamesCase{"garbage", "\x89PNG\r\n\x1a\n", false},
                      TNoNamesCase{"empty", "", false}, TNoNamesCase{"a folder", nullptr, true}),
    [](const auto& info) {
        std::string n = info.param.Name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

} // namespace
