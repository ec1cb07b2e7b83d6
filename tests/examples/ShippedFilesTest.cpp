// The shipped examples and their library tab: the index as the library writer writes it, every
// example loading completely with a test-vector file over its markers, the Examples components
// equal to what their circuits compile to, and the build placing the examples beside the
// executables.
#include "ExampleModels.h"

#include "authoring/ComponentCompiler.h"
#include "authoring/DefaultPictures.h"
#include "authoring/DesignSurface.h"
#include "document/CrcDoc.h"
#include "document/Invariants.h"
#include "library/Lib.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Base names of both the .wbk circuits and the .vec files. The folder counts are compared with
// this list's size, so an example added to the folder but not here fails the tests.
const QStringList kExamples = {"HalfAdder", "FullAdder", "Adder4",    "SRLatch", "Mux2",
                               "ALU1",      "ALU4",      "DFlipFlop", "Counter4"};

// The Examples components and the circuits they were compiled from.
struct TShippedComponent {
    const char* ClassName;
    const char* Source;
};
// The order counts: it is compared position by position with the Examples palette. The names stand
// without the leading T that the palette entries and file names carry.
const TShippedComponent kComponents[] = {
    {"FullAdder", "FullAdder"}, {"Mux2", "Mux2"}, {"ALU1", "ALU1"}, {"DFlipFlop", "DFlipFlop"}};

// Gives each test its own host with the shipped library loaded. The fatal assertion in SetUp keeps
// a test body from running when the library did not load.
class ShippedExamples : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Lib.Init(DefaultLibDir())) << host.Lib.LastError().toStdString();
    }
    // Returns the position of the first class with this name in RegComponents, or -1 when there is
    // none, so check the result before using it as an index.
    int32_t ClassId(const QString& name) const {
        const auto& reg = host.Lib.RegComponents();
        for (size_t i = 0; i < reg.size(); ++i)
            if (reg[i].ClassName == name) return int32_t(i);
        return -1;
    }
    TFakeHost host;
};

TEST_F(ShippedExamples, TheLibraryHasAShownExamplesTabAfterTheGates) {
    EXPECT_TRUE(host.Lib.WarningList().isEmpty())
        << host.Lib.WarningList().join('\n').toStdString();
    ASSERT_EQ(host.Lib.Tabs().size(), 2u);
    EXPECT_EQ(host.Lib.Tabs()[0].Name, "Gates");
    EXPECT_EQ(host.Lib.Tabs()[1].Name, "Examples");
    EXPECT_EQ(host.Lib.Tabs()[1].Id, 1);
    ASSERT_EQ(host.Lib.Palettes().size(), 2u);
    const TPalette& examples = host.Lib.Palettes()[1];
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(examples.size(), std::size(kComponents));
    for (size_t i = 0; i < examples.size(); ++i) {
        EXPECT_EQ(examples[i].Name, QStringLiteral("T") + kComponents[i].ClassName);
        EXPECT_EQ(examples[i].Rec.Show, 1);
        EXPECT_TRUE(examples[i].Rec.FileExists);
        // LibId leads from the palette entry to the registered class, whose name has no T: the
        // entry TMux2 must lead to the class Mux2.
        EXPECT_EQ(host.Lib.RegComponents().at(size_t(examples[i].Rec.LibId)).ClassName,
                  QString::fromLatin1(kComponents[i].ClassName));
    }
    // Byte for byte what the library writes: byte order mark, CRLF lines.
    const QByteArray index = ReadAll(DefaultLibDir() + "Lib.xml");
    EXPECT_EQ(host.Lib.IndexBytes(), index);
    EXPECT_TRUE(index.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(index.count("\r\n"), index.count('\n'));
    // Only the components of the index, each with its pin names, lie in the tab's folder.
    EXPECT_EQ(QDir(DefaultLibDir() + "Examples").entryList(QDir::Files),
              (QStringList{"TALU1.ga", "TALU1.pins", "TDFlipFlop.ga", "TDFlipFlop.pins",
                           "TFullAdder.ga", "TFullAdder.pins", "TMux2.ga", "TMux2.pins"}));
}

TEST_F(ShippedExamples, EveryExampleLoadsWholeAndConsistent) {
    EXPECT_EQ(QDir(ExamplesDir()).entryList({"*.wbk"}, QDir::Files).size(), kExamples.size());
    for (const QString& name : kExamples) {
        SCOPED_TRACE(name.toStdString());
        TCircuitDoc doc(host);
        ASSERT_TRUE(doc.LoadFromFile(ExamplePath(name)));
        EXPECT_TRUE(host.Messages.empty());
        EXPECT_TRUE(CheckInvariants(doc).isEmpty())
            << CheckInvariants(doc).join('\n').toStdString();
        EXPECT_FALSE(doc.InputList().empty());
        EXPECT_FALSE(doc.OutputList().empty());
        // Written back, the file is the same bytes.
        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.wbk");
        ASSERT_TRUE(doc.SaveToFile(copy));
        EXPECT_EQ(ReadAll(copy), ReadAll(ExamplePath(name)));
    }
}

// Each example has a test-vector file with a comment on top: its columns are all the circuit's
// markers (with the markers' widths where a width is given), every other line is `reset` or one
// value per column, and a clock pulse `C` stands only in a 1-bit input's column.
TEST_F(ShippedExamples, EveryExampleHasAVectorFileOverItsMarkers) {
    EXPECT_EQ(QDir(ExamplesDir()).entryList({"*.vec"}, QDir::Files).size(), kExamples.size());
    const QRegularExpression space(QStringLiteral("\\s+"));
    for (const QString& name : kExamples) {
        SCOPED_TRACE(name.toStdString());
        TCircuitDoc doc(host);
        ASSERT_TRUE(doc.LoadFromFile(ExamplePath(name)));
        QMap<QString, int> width;
        QSet<QString> oneBitInputs;
        for (const auto& m : doc.InputList()) {
            width.insert(m->Name(), m->Bits());
            if (m->Bits() == 1) oneBitInputs.insert(m->Name());
        }
        for (const auto& m : doc.OutputList())
            width.insert(m->Name(), m->Bits());

        const QString text = QString::fromUtf8(ReadAll(ExamplesDir() + name + ".vec"));
        ASSERT_TRUE(text.startsWith('#')) << "no comment line on top";
        std::vector<QStringList> lines;
        for (const QString& raw : text.split('\n')) {
            // Without a # indexOf gives -1, and left(-1) returns the whole line. With one, the
            // rest is cut off: "1 0 # set" becomes "1 0". Trimming also removes a carriage return
            // and the outer blanks, which would give empty cells in the split.
            const QString line = raw.left(raw.indexOf('#')).trimmed();
            // Blank and comment-only lines are dropped, so the first line kept is the column
            // header.
            if (!line.isEmpty()) lines.push_back(line.split(space));
        }
        ASSERT_FALSE(lines.empty());
        QStringList columns;
        for (const QString& head : lines.front()) {
            // A head such as A[8] splits into the marker A and the suffix [8], which must equal
            // the marker's width; a head without a bracket is taken whole.
            const qsizetype open = head.indexOf('[');
            const QString marker = open < 0 ? head : head.left(open);
            // Fatal, because width[marker] below would insert an unknown name with width 0, and
            // the later comparison with the map's keys would then accept it.
            ASSERT_TRUE(width.contains(marker)) << head.toStdString();
            if (open >= 0) {
                EXPECT_EQ(head.mid(open), QStringLiteral("[%1]").arg(width[marker]));
            }
            columns << marker;
        }
        // A copy is sorted, as columns must keep the file's order to match the cells by position.
        // A marker left out or named twice makes the lists differ.
        QStringList sorted = columns, markers = width.keys();
        sorted.sort();
        EXPECT_EQ(sorted, markers); // QMap keys come sorted
        int rows = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            const QStringList& cells = lines[i];
            // Only a line of the single word reset is skipped and not counted as a row; a longer
            // one goes through the checks below.
            if (cells == QStringList{"reset"}) continue;
            ++rows;
            ASSERT_EQ(cells.size(), columns.size()) << cells.join(' ').toStdString();
            for (qsizetype k = 0; k < cells.size(); ++k) {
                if (cells[k] == QLatin1String("C")) {
                    EXPECT_TRUE(oneBitInputs.contains(columns[k])) << cells.join(' ').toStdString();
                }
            }
        }
        EXPECT_GE(rows, 4);
    }
}

TEST_F(ShippedExamples, TheComponentSourcesPassTheDesignChecks) {
    for (const char* name : {"HalfAdder", "FullAdder", "SRLatch", "Mux2", "ALU1", "DFlipFlop"}) {
        SCOPED_TRACE(name);
        TCircuitDoc doc(host);
        ASSERT_TRUE(doc.LoadFromFile(ExamplePath(QString::fromLatin1(name))));
        doc.Compile();
        // Cleared after Compile, so that the text shown on a failure holds only what Analize adds.
        host.WarningLines.clear();
        EXPECT_EQ(doc.Analize(), 0) << host.WarningLines.join('\n').toStdString();
    }
}

TEST_F(ShippedExamples, EachComponentIsWhatItsCircuitCompilesTo) {
    for (const TShippedComponent& c : kComponents) {
        SCOPED_TRACE(c.ClassName);
        const int32_t id = ClassId(QString::fromLatin1(c.ClassName));
        ASSERT_GE(id, 0);
        const TLibComponent shipped = host.Lib.RegComponents()[size_t(id)];
        TCircuitDoc doc(host);
        ASSERT_TRUE(doc.LoadFromFile(ExamplePath(QString::fromLatin1(c.Source))));
        doc.Compile();
        TDesignSurface surface;
        surface.Show(doc);
        // The surface takes the name with a T, yet the finished component must carry it without:
        // TMux2 here, Mux2 in the comparison below.
        surface.ClassNameText = QStringLiteral("T") + c.ClassName;
        // The body is sized from the surface's image, so the circuit has to be shown first.
        surface.Body = DefaultBody(surface.ImageWidth(), surface.ImageHeight());
        ASSERT_TRUE(CheckNewComponent(surface).isEmpty());
        doc.ReIndexIO();
        const TLibComponent fresh = MakeNewComponent(doc, surface);
        // Pins, memory and code must agree exactly: a circuit edit that alters them fails here
        // until the library component is made anew.
        EXPECT_EQ(fresh.ClassName, shipped.ClassName);
        EXPECT_EQ(fresh.InputPosArray, shipped.InputPosArray);
        EXPECT_EQ(fresh.OutputPosArray, shipped.OutputPosArray);
        EXPECT_EQ(fresh.InputIndexArray, shipped.InputIndexArray);
        EXPECT_EQ(fresh.OutputIndexArray, shipped.OutputIndexArray);
        EXPECT_EQ(fresh.MemoryLen, shipped.MemoryLen);
        EXPECT_EQ(fresh.CodeLen, shipped.CodeLen);
        EXPECT_EQ(fresh.Code, shipped.Code);
        EXPECT_EQ(fresh.RegOutputArray, shipped.RegOutputArray);
    }
}

// Needs no library, hence no fixture. It checks that the .wbk files exist, not their contents, and
// leaves the .vec files out.
TEST(ExamplesBesideTheExecutables, TheBuildCopiesEveryExampleIntoProjects) {
    for (const QString& name : kExamples)
        EXPECT_TRUE(QFileInfo::exists(BinDir() + "/Projects/" + name + ".wbk"))
            << name.toStdString();
}

} // namespace
