// Reading vector files against a circuit's markers: the values each notation stands for, and
// the first error of a bad file with its line.
#include "verify/VectorFile.h"
#include "support/CircuitKit.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Inputs A (8 bits), B (1 bit), W (32 bits); outputs Y (16 bits), Z (1 bit). Nothing wired: the
// reader needs only the markers.
struct Markers {
    // The circuit is never built or run here; the tests hand its document to the reader, which
    // looks up markers by name.
    TCircuitKit K;
    Markers() {
        // ColumnsBindToTheMarkersTheyName expects A and B at 0 and 1 among the inputs, and Y and Z
        // at 0 and 1 among the outputs. A marker put ahead of these would shift those numbers.
        K.B.AddInput(ecInput8, 100, 100, "A");
        K.Input("B", 4);
        K.B.AddInput(ecInput32, 100, 600, "W");
        K.B.AddOutput(ecOutput16, 4000, 100, "Y");
        K.Output("Z", 6);
    }
    // The error is optional for callers: without one, a local takes its place, so the reader is
    // handed a real TVecError either way and the text is lost on return.
    bool Parse(const QByteArray& text, TVectorFile& f, TVecError* e = nullptr) {
        TVecError local;
        return f.Parse(text, *K.Doc, e ? e : &local);
    }
};

TEST(VectorFile, ColumnsBindToTheMarkersTheyName) {
    Markers m;
    TVectorFile f;
    ASSERT_TRUE(m.Parse("Z A[8] Y[16] B\n", f));
    ASSERT_EQ(f.Columns().size(), 4u);
    // The marker index counts within its own list, inputs and outputs apart, which is why Z and B
    // both have 1. The columns keep the order of the header line, not that of the circuit.
    struct Want {
        const char* name;
        bool input;
        size_t marker;
        int bits;
    } want[] = {{"Z", false, 1, 1}, {"A", true, 0, 8}, {"Y", false, 0, 16}, {"B", true, 1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Columns()[i].Name, QString::fromLatin1(want[i].name));
        EXPECT_EQ(f.Columns()[i].Input, want[i].input) << i;
        EXPECT_EQ(f.Columns()[i].Marker, want[i].marker) << i;
        EXPECT_EQ(f.Columns()[i].Bits, want[i].bits) << i;
    }
    // A header line alone is a valid file: no rows, and nothing that forces them to run in order.
    EXPECT_TRUE(f.Rows().empty());
    EXPECT_FALSE(f.Sequential());
}

TEST(VectorFile, EveryNotationGivesItsBitsAndTheBitsCompared) {
    struct Case {
        const char* column; // the one column of the file
        const char* text;
        // Care has a 1 for each bit that is compared, and Value has 0 where Care has 0. In 0x1x
        // the x covers the low four bits, giving value 0x10 and care 0xFFF0; in 0b1x0x bits 2 and
        // 0 drop out, so care is 0xFFFF less 5, or 0xFFFA.
        uint32_t value, care;
        // A lone x has no prefix to tell a base, and counts as decimal.
        TVecBase base;
    } cases[] = {
        {"A", "0", 0, 0xFF, vbDec},
        {"A", "255", 255, 0xFF, vbDec},
        {"A", "-1", 0xFF, 0xFF, vbDec},
        {"A", "-128", 0x80, 0xFF, vbDec},
        {"A", "0x7f", 0x7F, 0xFF, vbHex},
        {"A", "0X0F", 0x0F, 0xFF, vbHex},
        {"A", "0b1010_0101", 0xA5, 0xFF, vbBin},
        {"W", "4294967295", 0xFFFFFFFF, 0xFFFFFFFF, vbDec},
        {"W", "-2147483648", 0x80000000, 0xFFFFFFFF, vbDec},
        {"W", "0xDEAD_BEEF", 0xDEADBEEF, 0xFFFFFFFF, vbHex},
        {"B", "1", 1, 1, vbDec},
        {"B", "0b0", 0, 1, vbBin},
        {"Y", "x", 0, 0, vbDec},
        {"Y", "0x1x", 0x10, 0xFFF0, vbHex},
        {"Y", "0xx0_0", 0x0, 0xF0FF, vbHex},
        {"Y", "0b1x0x", 0b1000, 0xFFFA, vbBin},
        {"Y", "-2", 0xFFFE, 0xFFFF, vbDec},
        {"Z", "X", 0, 0, vbDec},
    };
    for (const Case& c : cases) {
        Markers m;
        TVectorFile f;
        TVecError e;
        ASSERT_TRUE(m.Parse(QByteArray(c.column) + "\n" + c.text + "\n", f, &e))
            << c.text << ": " << e.Text().toStdString();
        ASSERT_EQ(f.Rows().size(), 1u) << c.text;
        const TVecCell& cell = f.Cells(f.Rows()[0])[0];
        EXPECT_EQ(cell.Value, c.value) << c.text;
        // For Y only the low 16 bits of Care are looked at, so this test leaves the bits above the
        // marker's width open there. For the other columns the whole word must match, for example
        // exactly 0xFF for A.
        EXPECT_EQ(cell.Care & (c.column[0] == 'Y' ? 0xFFFFu : 0xFFFFFFFFu), c.care) << c.text;
        EXPECT_EQ(cell.Base, c.base) << c.text;
    }
}

TEST(VectorFile, CommentsBlankLinesLineEndsAndResets) {
    Markers m;
    TVectorFile f;
    TVecError e;
    // Begins with a UTF-8 byte order mark, which must not become part of the first line, and mixes
    // both line ends. The # also ends the last hex escape; a hex digit in its place would be taken
    // into it.
    const QByteArray text = "\xEF\xBB\xBF# a comment line\r\n"
                            "\r\n"
                            "  B   Z  # columns\r\n"
                            "1 0\r\n"
                            "   \t\r\n"
                            "reset   # back to the start\n"
                            "C\t1\n"
                            "0 0"; // no newline at the end
    ASSERT_TRUE(m.Parse(text, f, &e)) << e.Text().toStdString();
    // The reset line counts as a row of its own. Blank and comment lines give no row but still
    // count as lines, hence the line numbers 4, 6, 7 and 8 below.
    ASSERT_EQ(f.Rows().size(), 4u);
    EXPECT_EQ(f.Rows()[0].Line, 4);
    EXPECT_EQ(f.Rows()[1].Line, 6);
    EXPECT_TRUE(f.Rows()[1].Reset);
    EXPECT_EQ(f.Rows()[2].Line, 7);
    // A pulse is marked twice: on the row, and on the cell that holds the C, here column B.
    EXPECT_TRUE(f.Rows()[2].Clock);
    EXPECT_TRUE(f.Cells(f.Rows()[2])[0].Clock);
    EXPECT_EQ(f.Rows()[3].Line, 8);
    EXPECT_EQ(f.Cells(f.Rows()[3])[1].Value, 0u);
    EXPECT_TRUE(f.Sequential());
}

TEST(VectorFile, TheFirstErrorIsReportedWithItsLine) {
    // The messages are compared whole, with their singulars and plurals, and a 1-bit marker is
    // named without a width. The 20-digit number exceeds 64 bits too, yet must be reported as too
    // large rather than as no value. A reset followed by more cells is read as an ordinary row, so
    // its first cell is what fails.
    struct Case {
        QByteArray text;
        QString error;
    } cases[] = {
        {"", "the file names no columns"},
        {"# only a comment\n\n", "the file names no columns"},
        {"\nA Q\n", "line 2: Q is not an input or an output of the circuit"},
        {"A A\n", "line 1: A is named twice"},
        {"A[16]\n", "line 1: A[16]: the marker A has 8 bits"},
        {"Z[8]\n", "line 1: Z[8]: the marker Z has 1 bit"},
        {"A[\n", "line 1: bad column A[ (expected NAME or NAME[WIDTH])"},
        {"A Z\n1 0\n1\n", "line 3: 1 value for 2 columns"},
        {"A Z\n1 0 1\n", "line 2: 3 values for 2 columns"},
        {"A\n256\n", "line 2: 256 does not fit the 8-bit input A"},
        {"A\n-129\n", "line 2: -129 does not fit the 8-bit input A"},
        {"A\n0x100\n", "line 2: 0x100 does not fit the 8-bit input A"},
        {"B\n2\n", "line 2: 2 does not fit the input B"},
        {"B\n-1\n", "line 2: -1 does not fit the input B"},
        {"W\n4294967296\n", "line 2: 4294967296 does not fit the 32-bit input W"},
        {"W\n99999999999999999999\n",
         "line 2: 99999999999999999999 does not fit the 32-bit input W"},
        {"Y\n0x1_0000\n", "line 2: 0x1_0000 does not fit the 16-bit output Y"},
        {"A\n0xG\n", "line 2: 0xG is not a value for the 8-bit input A"},
        {"A\n0b102\n", "line 2: 0b102 is not a value for the 8-bit input A"},
        {"A\n0x\n", "line 2: 0x is not a value for the 8-bit input A"},
        {"A\n1e3\n", "line 2: 1e3 is not a value for the 8-bit input A"},
        {"A\n--1\n", "line 2: --1 is not a value for the 8-bit input A"},
        {"A\nx\n", "line 2: an input needs a value: x for the 8-bit input A"},
        {"A\n0x1x\n", "line 2: an input needs a value: 0x1x for the 8-bit input A"},
        {"A\nC\n", "line 2: a clock pulse C needs a 1-bit input, not the 8-bit input A"},
        {"Z\nC\n", "line 2: a clock pulse C needs a 1-bit input, not the output Z"},
        {"B Z\n1 1\nreset 1\n", "line 3: reset is not a value for the input B"},
    };
    for (const Case& c : cases) {
        Markers m;
        TVectorFile f;
        TVecError e;
        EXPECT_FALSE(m.Parse(c.text, f, &e)) << c.text.toStdString();
        EXPECT_EQ(e.Text(), c.error) << c.text.toStdString();
        EXPECT_TRUE(f.Columns().empty() && f.Rows().empty()) << c.text.toStdString();
    }
}

TEST(VectorFile, NamesInBothListsOrTwiceInOneAreRefused) {
    TCircuitKit k;
    k.Input("S", 0);
    k.Output("S", 0);
    k.Input("T", 1);
    k.Input("T", 2);
    // Both ambiguous names are in the same circuit; the error is about the one the header uses.
    // std::pair turns the literals into const char*, giving both elements one type despite their
    // different lengths.
    for (const auto& [text, error] :
         {std::pair{"S\n", "line 1: S names both an input and an output"},
          std::pair{"T\n", "line 1: T names 2 inputs"}}) {
        TVectorFile f;
        TVecError e;
        EXPECT_FALSE(f.Parse(text, *k.Doc, &e));
        EXPECT_EQ(e.Text(), QString::fromLatin1(error));
    }
}

TEST(VectorFile, ValuesAreShownInTheFormTheFileUsed) {
    // The cell decides how a value is shown. Digits are padded to the count in the file,
    // underscores aside: 0b011 for 0b1x0. They grow when the value needs more: 0xABC against 0x1.
    // A decimal is shown signed only if the file wrote a minus, so 0xFFFF in 16 bits is -1 against
    // -2 but 65535 against 7.
    struct Case {
        const char* column;
        const char* text;
        uint32_t got;
        const char* gotText;
        const char* expectedText;
    } cases[] = {
        {"Y", "0x00x1", 0x1234, "0x1234", "0x00X1"},
        {"Y", "0x1", 0xABC, "0xABC", "0x1"},
        {"Y", "0b1x0", 0b011, "0b011", "0b1x0"},
        {"Y", "0b1_x_0", 0b101, "0b101", "0b1x0"},
        {"Y", "-2", 0xFFFF, "-1", "-2"},
        {"Y", "-2", 5, "5", "-2"},
        {"Y", "7", 0xFFFF, "65535", "7"},
        {"W", "-1", 0x80000000, "-2147483648", "-1"},
        {"Z", "1", 0, "0", "1"},
        {"Y", "x", 3, "3", "x"},
    };
    for (const Case& c : cases) {
        Markers m;
        TVectorFile f;
        TVecError e;
        ASSERT_TRUE(m.Parse(QByteArray(c.column) + "\n" + c.text + "\n", f, &e))
            << e.Text().toStdString();
        const TVecCell& cell = f.Cells(f.Rows()[0])[0];
        // The width tells where the sign bit lies: 0x80000000 is negative in the 32 bits of W.
        const int bits = f.Columns()[0].Bits;
        EXPECT_EQ(TVectorFile::Format(c.got, cell, bits), QString::fromLatin1(c.gotText)) << c.text;
        // x digits read back as x; hex digits in upper case.
        EXPECT_EQ(TVectorFile::FormatExpected(cell, bits).toUpper(),
                  QString::fromLatin1(c.expectedText).toUpper())
            << c.text;
    }
}

// The rows of a file as Parse keeps them, or as Windows hands them out: line, reset, clock and
// every cell's value and compared bits.
using TRowDump = std::vector<std::vector<uint64_t>>;
// Appends without clearing, so that calls for successive windows add up to a dump of the whole
// file.
void DumpWindow(const TVectorFile& f, TRowDump& rows) {
    for (const TVecRow& r : f.Rows()) {
        std::vector<uint64_t> d{uint64_t(r.Line), uint64_t(r.Reset), uint64_t(r.Clock)};
        // A reset row has no cells to read, so its dump is just the three numbers above. Other
        // cells pack into one number, value in the high half: 5 with care 0xFF gives 0x5000000FF.
        // The cast must come before the shift, as a 32-bit value can't be shifted by 32.
        if (!r.Reset)
            for (size_t c = 0; c < f.Columns().size(); ++c)
                d.push_back(uint64_t(f.Cells(r)[c].Value) << 32 | f.Cells(r)[c].Care);
        rows.push_back(std::move(d));
    }
}

TEST(VectorFile, WindowsHandOutTheRowsParseKeepsAfterACheckOfTheWholeFile) {
    // Comments, blank lines and a reset in the last window: the file is sequential from the
    // first window on.
    QByteArray text = "# head\nA[8] B Y Z\n";
    // Every third row pulses B and writes Y in binary, the others use hex: i = 3 gives "75 C 0b11
    // x # row", i = 4 gives "100 1 0x4 x # row" and a blank line. The largest A is 225, which fits
    // 8 bits.
    for (int i = 0; i < 10; ++i)
        text += QByteArray::number(i * 25) + (i % 3 ? " 1 0x" : " C 0b") +
                QByteArray::number(i, i % 3 ? 16 : 2) + " x # row\n" + (i == 4 ? "\n" : "");
    text += "reset\n255 0 7 1\n";
    Markers m;
    TVectorFile whole;
    ASSERT_TRUE(m.Parse(text, whole));
    TRowDump want;
    DumpWindow(whole, want);
    // Ten rows from the loop, the reset and the row after it.
    ASSERT_EQ(want.size(), 12u);
    // One row each; 5, 5 and a last window of 2 that starts with the reset; an exact fit, after
    // which no empty window may follow; and a window larger than the file.
    for (const size_t window : {size_t(1), size_t(5), size_t(12), size_t(100)}) {
        TVectorFile f;
        TVecError e;
        // Check keeps no rows, so Windows is given the text again and fills the same object a
        // window at a time.
        ASSERT_TRUE(f.Check(text, *m.K.Doc, &e)) << e.Text().toStdString();
        EXPECT_TRUE(f.Rows().empty());
        TRowDump got;
        std::vector<size_t> firsts;
        f.Windows(text, *m.K.Doc, window, [&] {
            EXPECT_TRUE(f.Sequential());
            EXPECT_LE(f.Rows().size(), window);
            // FirstRow is the window's place in the whole file, counted from 0 with resets
            // included: 0, 5 and 10 for windows of 5.
            firsts.push_back(f.FirstRow());
            DumpWindow(f, got);
        });
        EXPECT_EQ(got, want) << window;
        // Rounds up: 12 rows in windows of 5 give (12 + 4) / 5 = 3 calls.
        EXPECT_EQ(firsts.size(), (want.size() + window - 1) / window) << window;
        for (size_t i = 0; i < firsts.size(); ++i)
            EXPECT_EQ(firsts[i], i * window);
    }
    // The check finds the first error wherever it lies, as Parse does, and keeps nothing.
    for (const QByteArray& bad : {text + "1 2 3\n", text + "256 0 0 0\n", QByteArray("A Q\n")}) {
        // The first two texts go wrong only after twelve good rows, the third in its header.
        TVectorFile parsed, checked;
        TVecError pe, ce;
        EXPECT_FALSE(m.Parse(bad, parsed, &pe));
        EXPECT_FALSE(checked.Check(bad, *m.K.Doc, &ce));
        EXPECT_EQ(ce.Text(), pe.Text());
        EXPECT_TRUE(checked.Columns().empty() && checked.Rows().empty());
    }
}

TEST(VectorFile, AFileLargerThanTheLimitIsRefusedWithItsSizeBeforeItIsRead) {
    // A sparse file one byte over the limit: refused from its size alone.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.vec");
    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the length without writing any data. MaxBytes + 1 is 2147483648, one more than a 32-bit
    // int holds, so the sum needs a wider type.
    ASSERT_TRUE(big.resize(TVectorFile::MaxBytes + 1));
    big.close();
    const QString message = "the file has 2147483648 bytes, more than the 2147483647 a vector "
                            "file may have";
    Markers m;
    TVectorFile f;
    TVecError e;
    // Load and ReadText must refuse the file with the same message, and ReadText must leave its
    // output empty.
    EXPECT_FALSE(f.Load(path, *m.K.Doc, &e));
    EXPECT_EQ(e.Text(), message);
    QByteArray text;
    EXPECT_FALSE(TVectorFile::ReadText(path, text, &e));
    EXPECT_EQ(e.Text(), message);
    EXPECT_TRUE(text.isEmpty());
}

} // namespace
