// `wirebook-cli compile`: the command-line twin of Compile Component, the New Component dialog's
// compile with its default layout, and the Install Component dialog.
#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using B = TCircuitBuilder;

// Each test gets its own library folder and an empty output folder. The host loads that library
// only to build circuits; the tool runs as a separate command on the same folder, so what it
// installs does not show in the host.
class CliCompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sandbox must be usable before the library is loaded from it, and the library must be
        // loaded before a circuit can take gate ids from it.
        ASSERT_TRUE(box.IsValid());
        ASSERT_TRUE(host.Lib.Init(box.LibPath()));
        out = box.Root() + QStringLiteral("Out");
        ASSERT_TRUE(QDir().mkpath(out));
    }
    // Saves a circuit made by `build` as NAME.wbk in the sandbox.
    template <typename TBuild> QString Save(const QString& name, TBuild build) {
        // The document is bound to the fixture's host, so the gate ids that `build` uses must come
        // from host.Lib.
        TCircuitDoc doc(host);
        build(doc);
        const QString path = box.Root() + name + QStringLiteral(".wbk");
        EXPECT_TRUE(doc.SaveToFile(path));
        return path;
    }
    QString FullAdderFile() {
        return Save(QStringLiteral("FullAdder"),
                    [this](TCircuitDoc& d) { BuildFullAdder(d, GateIdsOf(host.Lib)); });
    }
    // Names only, without folders. SetUp leaves the folder empty, so whatever is listed was
    // written by the tool.
    QStringList OutFiles() const { return QDir(out).entryList(QDir::Files); }

    // Declared before the host, so the folder outlives the library object that was loaded from it.
    TAuthoringSandbox box;
    TFakeHost host;
    QString out;
};

// Goes the whole way: compile a circuit, install it, load the library anew, then use the component
// twice in a larger circuit and compare the results with plain arithmetic.
TEST_F(CliCompileTest, CompilesAndInstallsAFullAdderThatWorksInA2BitAdder) {
    const QString wbk = FullAdderFile();
    QString stdOut, stdErr;
    ASSERT_EQ(RunCli({"compile", "--lib", box.LibPath(), wbk, "--class", "TFullAdder", "--out", out,
                      "--install", "Adders"},
                     &stdOut, &stdErr),
              0)
        << stdErr.toStdString();
    const QString written = QFileInfo(out + QStringLiteral("/TFullAdder.ga")).absoluteFilePath();
    // The first line names the path in the output folder even though the installed file ends up in
    // the library.
    EXPECT_EQ(stdOut.split('\n', Qt::SkipEmptyParts),
              (QStringList{written, QStringLiteral("Component successfully installed")}));
    // After a successful install nothing stays in the output folder; a refused install leaves its
    // files there, as the failure cases check.
    EXPECT_TRUE(OutFiles().isEmpty());
    EXPECT_TRUE(QFileInfo(box.LibPath() + QStringLiteral("Adders/TFullAdder.ga")).isFile());

    // The library as the editor loads it next time.
    TFakeHost next;
    // A second host is needed because the first one read the library before the tool changed it.
    ASSERT_TRUE(next.Lib.Init(box.LibPath()));
    EXPECT_TRUE(next.Lib.WarningList().isEmpty());
    ASSERT_EQ(next.Lib.Tabs().size(), 2u);
    // The new tab comes after the one the sandbox library already had.
    EXPECT_EQ(next.Lib.Tabs()[1].Name, QStringLiteral("Adders"));
    // The class is given to the tool as TFullAdder but is registered without the leading T.
    const int32_t fa = FindClass(next.Lib, QStringLiteral("FullAdder"));
    ASSERT_GE(fa, 0);
    const TLibComponent& rec = next.Lib.RegComponents()[size_t(fa)];
    EXPECT_EQ(rec.InputPosArray, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(rec.OutputPosArray, (std::vector<int32_t>{1, 2}));
    // A generated body: the frame widened from 33 for "Cin" and "Cout", less its border.
    EXPECT_GT(rec.CompBodyBmp.Width(), 31);
    // The frame of 33 less 2 for the border gives 31, so the smallest width that passes both
    // checks is 41, then 51 and so on.
    EXPECT_EQ(rec.CompBodyBmp.Width() % 10, 1);
    EXPECT_EQ(rec.CompBodyBmp.Height(), 41);
    EXPECT_EQ(rec.InputNames, (QStringList{"A", "B", "Cin"}));
    EXPECT_EQ(rec.OutputNames, (QStringList{"S", "Cout"}));
    EXPECT_EQ(rec.CompSmallIco.Width(), 24);

    // Both circuits must use the second host, since `fa` is an index into its component list.
    TCircuitDoc adder(next), flat(next);
    BuildAdder2(adder, fa);
    BuildFlatAdder2(flat, GateIdsOf(next.Lib));
    // Covers all 4 * 4 * 2 = 32 inputs. The carry out counts as the third bit of the sum: 3 + 3 +
    // 1 gives 7, which two sum bits could not hold.
    for (uint32_t a = 0; a < 4; ++a)
        for (uint32_t b = 0; b < 4; ++b)
            for (bool cin : {false, true}) {
                const uint32_t sum = RunAdder(adder, 2, a, b, cin);
                ASSERT_EQ(sum, a + b + uint32_t(cin));
                // The same adder built from gates gives a second reference, so a fault in the
                // simulation itself can be told from one in the compiled component.
                ASSERT_EQ(RunAdder(flat, 2, a, b, cin), sum);
            }
}

// A warning does not stop the compile: the status is 0 and the path follows the findings. `check`
// gives 2 for the same kind of circuit.
TEST_F(CliCompileTest, WarningsArePrintedThenTheComponentIsWritten) {
    const QString wbk = Save(QStringLiteral("Wire"), [](TCircuitDoc& d) {
        TCircuitBuilder b(d);
        b.Connect(B::Out(b.AddInput(ecInput1, 20, 100, QStringLiteral("I"))),
                  B::In(b.AddOutput(ecOutput1, 200, 100, QStringLiteral("O"))));
    });
    QString stdOut;
    ASSERT_EQ(
        RunCli({"compile", "--lib", box.LibPath(), wbk, "--class", "TWire", "--out", out}, &stdOut),
        0);
    const QStringList lines = stdOut.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Warning"));
    EXPECT_EQ(lines[1], QStringLiteral("Redundancy IO: I<->O"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("/TWire.ga")));
    TLibComponent rec;
    QString key;
    ASSERT_TRUE(ReadComponentFile(lines[2], rec, key));
    EXPECT_EQ(rec.RegOutputArray, (std::vector<TRegOutRec>{{0, 0}})); // a pass-through of pin 0
    // The circuit has no gate, so there is nothing to execute and the output is simply tied to the
    // input.
    EXPECT_TRUE(rec.Code.empty());
}

TEST_F(CliCompileTest, PicturesFromFiles) {
    const QString wbk = FullAdderFile();
    // These sizes are accepted as they are, while the 40 x 41 body of the failure cases is
    // refused.
    QImage icon(24, 24, QImage::Format_RGB32), body(29, 39, QImage::Format_RGB32);
    icon.fill(Qt::red);
    body.fill(Qt::blue);
    ASSERT_TRUE(icon.save(box.Root() + QStringLiteral("icon.bmp"), "BMP"));
    ASSERT_TRUE(body.save(box.Root() + QStringLiteral("body.bmp"), "BMP"));
    QString stdOut;
    ASSERT_EQ(RunCli({"compile", "--lib", box.LibPath(), wbk, "--class", "TFA", "--out", out,
                      "--icon", box.Root() + "icon.bmp", "--body", box.Root() + "body.bmp"},
                     &stdOut),
              0);
    TLibComponent rec;
    QString key;
    ASSERT_TRUE(ReadComponentFile(out + QStringLiteral("/TFA.ga"), rec, key));
    // Compared byte for byte, so the pictures must be stored as the files hold them and not
    // encoded again.
    EXPECT_EQ(rec.CompBodyBmp.Bytes, ReadAll(box.Root() + QStringLiteral("body.bmp")));
    EXPECT_EQ(rec.CompSmallIco.Bytes, ReadAll(box.Root() + QStringLiteral("icon.bmp")));
}

TEST_F(CliCompileTest, WithoutOutTheFileGoesToTempBesideTheExecutable) {
    const QString wbk = FullAdderFile();
    const QString expected = QDir(BinDir() + QStringLiteral("/Temp"))
                                 .absoluteFilePath(QStringLiteral("TCliCompileDefaultOut.ga"));
    // This folder lies outside the sandbox and survives the test, so a file left by an earlier run
    // must go first or it could hide a compile that wrote nothing.
    QFile::remove(expected);
    QString stdOut;
    ASSERT_EQ(RunCli({"compile", "--lib", box.LibPath(), wbk, "--class", "TCliCompileDefaultOut"},
                     &stdOut),
              0);
    EXPECT_EQ(stdOut.trimmed(), expected);
    // QFile::remove succeeds only when there was a file to remove, so these two lines check that
    // both files were written and also clean up.
    EXPECT_TRUE(QFile::remove(expected));
    EXPECT_TRUE(QFile::remove(PinNamesPath(expected)));
}

struct TFailureCase {
    // Also steers the test: the text "design errors" selects the unconnected circuit in the test
    // body, so the two places must change together. With its spaces replaced, it becomes part of
    // the test name.
    const char* Name;
    QStringList Args; // after the circuit file; %OUT% and %ROOT% are replaced
    int Status;
    const char* Out; // expected stdout, lines joined by "|"; %OUT% is replaced
    const char* Err; // a text that stderr contains
    bool Written;    // the component file was written before the failure
};

// Takes the sandbox and helpers from the first base and the failure case from the second.
class CliCompileFailureTest : public CliCompileTest,
                              public ::testing::WithParamInterface<TFailureCase> {};

// Runs one failing command line, then checks the status, both streams, that the library index is
// unchanged and how many files were left behind.
TEST_P(CliCompileFailureTest, ReportsAndWritesNothing) {
    // The std::string makes this a comparison of text; two `const char*` would be compared by
    // address.
    const QString wbk = std::string(GetParam().Name) == "design errors"
                            ? Save(QStringLiteral("Loose"),
                                   [](TCircuitDoc& d) {
                                       TCircuitBuilder b(d);
                                       b.AddInput(ecInput1, 20, 100, QStringLiteral("I"));
                                       b.AddOutput(ecOutput1, 200, 100, QStringLiteral("O"));
                                   })
                            : FullAdderFile();
    // Serves two cases: as a body picture that is too wide, and as a plain file in the place of a
    // parent folder, beneath which no folder can be made.
    ASSERT_TRUE(WriteAll(box.Root() + QStringLiteral("big.bmp"), [] {
        QImage img(40, 41, QImage::Format_RGB32);
        img.fill(Qt::white);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "BMP");
        return bytes;
    }()));
    QStringList args{"compile", "--lib", box.LibPath(), wbk};
    // Taken by value because the parameter is const and replace() edits the string in place.
    for (QString a : GetParam().Args) {
        a.replace(QStringLiteral("%OUT%"), out);
        a.replace(QStringLiteral("%ROOT%"), box.Root());
        args << a;
    }
    // Read before the run and compared after it, so even a refused installation must leave the
    // index as it was, byte for byte.
    const QByteArray index = ReadAll(box.LibPath() + QStringLiteral("Lib.xml"));
    QString stdOut, stdErr;
    EXPECT_EQ(RunCli(args, &stdOut, &stdErr), GetParam().Status);
    EXPECT_EQ(stdOut.split('\n', Qt::SkipEmptyParts).join('|'),
              QString::fromUtf8(GetParam().Out).replace(QStringLiteral("%OUT%"), out));
    EXPECT_TRUE(stdErr.contains(QString::fromUtf8(GetParam().Err))) << stdErr.toStdString();
    EXPECT_EQ(ReadAll(box.LibPath() + QStringLiteral("Lib.xml")), index);
    // When only the installation fails, the compile has already finished and its two files stay in
    // the output folder.
    EXPECT_EQ(OutFiles().size(), GetParam().Written ? 2 : 0); // the component and its pin names
}

// Status 1 stands for a refusal by the compile or the installation, 64 for bad usage and 65 for a
// file or folder that cannot be used. TXor compiles without trouble and fails only at the
// installation, because the library already has that class.
INSTANTIATE_TEST_SUITE_P(
    Failures, CliCompileFailureTest,
    ::testing::Values(TFailureCase{"design errors",
                                   {"--class", "TLoose", "--out", "%OUT%"},
                                   1,
                                   "Error|Input: \"I\" not assign|Output: \"O\" not assign",
                                   "",
                                   false},
                      TFailureCase{"invalid class name",
                                   {"--class", "Adder", "--out", "%OUT%"},
                                   1,
                                   "Error|Error, Invalid class name",
                                   "",
                                   false},
                      TFailureCase{"body too wide",
                                   {"--class", "TFA", "--out", "%OUT%", "--body", "%ROOT%big.bmp"},
                                   1,
                                   "Error|Error, Image size does not match",
                                   "",
                                   false},
                      TFailureCase{"no class", {"--out", "%OUT%"}, 64, "", "--class", false},
                      TFailureCase{"missing body file",
                                   {"--class", "TFA", "--out", "%OUT%", "--body", "%ROOT%none.bmp"},
                                   65,
                                   "",
                                   "none.bmp",
                                   false},
                      TFailureCase{"out folder that cannot be made",
                                   {"--class", "TFA", "--out", "%ROOT%big.bmp/NoSuchFolder"},
                                   65,
                                   "",
                                   "cannot make the folder",
                                   false},
                      TFailureCase{"installation refused",
                                   {"--class", "TXor", "--out", "%OUT%", "--install", "Other"},
                                   1,
                                   "%OUT%/TXor.ga",
                                   "This class name is already in the library",
                                   true},
                      TFailureCase{"invalid tab",
                                   {"--class", "TFA", "--out", "%OUT%", "--install", "9lives"},
                                   1,
                                   "%OUT%/TFA.ga",
                                   "Invalid Tab name",
                                   true}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must
        // differ within the suite: "design errors" becomes design_errors.
        std::string n = info.param.Name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

} // namespace
