// The compile button's output: the component file in the Temp folder, its fields, the error when
// it cannot be written, and the offer to install.
#include "authoring/ComponentCompiler.h"
#include "authoring/DefaultPictures.h"

#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test gets its own temporary directory with an existing Temp folder, a built full adder,
// and a surface already shown for it, so WriteNewComponent can be called at once. A test changes
// just the one thing it is about, such as the class name or the folder.
class CompileWriteTest : public ::testing::Test {
protected:
    CompileWriteTest() {
        temp = dir.path() + QStringLiteral("/Temp/");
        QDir().mkpath(temp);
        BuildFullAdder(doc, RegisterTestGates(host.Lib));
        // The file and class names come from this text with the space dropped: "Full Adder"
        // becomes TFullAdder.ga holding class FullAdder.
        doc.SetDocName(QStringLiteral("Full Adder"));
        doc.Build();
        s.Show(doc);
        // Must follow Show, which empties the body picture and sets the image size that the body
        // has to match.
        s.Body = DefaultBody(s.ImageWidth(), s.ImageHeight());
    }

    QTemporaryDir dir;
    QString temp;
    TFakeHost host;
    // The document is constructed with host, so host has to stay declared above it: members are
    // built in declaration order and destroyed in reverse.
    TCircuitDoc doc{host};
    TDesignSurface s;
};

TEST_F(CompileWriteTest, WritesEveryFieldOfTheComponent) {
    QStringList lines;
    QString path, error;
    ASSERT_TRUE(WriteNewComponent(doc, s, temp, &lines, &path, &error)) << error.toStdString();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(path, QFileInfo(temp + QStringLiteral("TFullAdder.ga")).absoluteFilePath());

    TLibComponent rec;
    QString key;
    ASSERT_TRUE(ReadComponentFile(path, rec, key));
    EXPECT_EQ(rec.ClassName, QStringLiteral("FullAdder"));
    // Positions count rows from 1, while the index arrays below count pins from 0.
    EXPECT_EQ(rec.InputPosArray, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(rec.OutputPosArray, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(rec.InputIndexArray, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(rec.OutputIndexArray, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(rec.MemoryLen, doc.CalcMemoryLen());
    EXPECT_EQ(rec.CodeLen, doc.GetCodeLen());
    EXPECT_EQ(rec.Code, doc.Code());
    EXPECT_EQ(rec.RegOutputArray, RegisterOutputs(doc, 3));
    EXPECT_EQ(rec.CompSmallIco.Bytes, s.Icon.Bytes);
    EXPECT_EQ(rec.CompBodyBmp.Bytes, s.Body.Bytes);
    EXPECT_EQ(key.size(), 64);
    // Library code: every instruction that computes an output names it.
    int named = 0;
    // Rb is -1 for an internal result. The adder has two outputs, S and Cout, so exactly two
    // instructions may carry a pin number.
    for (const TCodeRec& c : rec.Code)
        named += c.Rb >= 0;
    EXPECT_EQ(named, 2);
}

// The circuit is unchanged between the two writes, so the differing keys show that a key is not
// derived from the content alone.
TEST_F(CompileWriteTest, CompilingAgainOverwritesWithAFreshKey) {
    QString path, first, second;
    TLibComponent rec;
    ASSERT_TRUE(WriteNewComponent(doc, s, temp, nullptr, &path, nullptr));
    ASSERT_TRUE(ReadComponentFile(path, rec, first));
    ASSERT_TRUE(WriteNewComponent(doc, s, temp, nullptr, &path, nullptr));
    ASSERT_TRUE(ReadComponentFile(path, rec, second));
    EXPECT_NE(first, second);
    EXPECT_EQ(QDir(temp).entryList(QDir::Files).size(), 2); // the component and its pin names
}

TEST_F(CompileWriteTest, AMissingTempFolderIsReportedAndTheDialogStaysOpen) {
    // This folder is never created. The last check makes sure that compiling reports the failure
    // and does not create the folder itself.
    const QString missing = dir.path() + QStringLiteral("/NoTemp/");
    QString path;
    EXPECT_EQ(CompileBtnClick(doc, s, host, missing, &path), TCompileOutcome::StayOpen);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(host.Messages[0].Buttons, int(mbOK));
    EXPECT_TRUE(host.Messages[0].Text.contains(QStringLiteral("TFullAdder.ga")));
    // A write error uses the message box, whereas failed checks use the warning dialog. Each path
    // must leave the other untouched.
    EXPECT_EQ(host.WarningCalls, 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(CompileWriteTest, FailedChecksGoToTheWarningDialogAndNothingIsWritten) {
    // Without its leading T the name fails the checks, which run before anything is written.
    s.ClassNameText = QStringLiteral("Adder");
    EXPECT_EQ(CompileBtnClick(doc, s, host, temp, nullptr), TCompileOutcome::StayOpen);
    EXPECT_EQ(host.WarningCalls, 1);
    EXPECT_EQ(host.WarningCaption, QStringLiteral("Error"));
    EXPECT_EQ(host.WarningLines, QStringList{QStringLiteral("Error, Invalid class name")});
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());
}

TEST_F(CompileWriteTest, AfterWritingTheUserIsOfferedTheInstallation) {
    QString path;
    host.Answers = {TMsgResult::Yes};
    EXPECT_EQ(CompileBtnClick(doc, s, host, temp, &path), TCompileOutcome::Install);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text,
              QStringLiteral("Component successfully compiled, install it? \r\nPath: ") +
                  QDir::toNativeSeparators(path));
    EXPECT_EQ(host.Messages[0].Icon, TMsgIcon::None);
    EXPECT_EQ(host.Messages[0].Buttons, int(mbYes | mbCancel));

    // The scripted answers are replaced before the second compile, which writes over the first
    // file and then returns Cancel.
    host.Answers = {TMsgResult::Cancel};
    EXPECT_EQ(CompileBtnClick(doc, s, host, temp, &path), TCompileOutcome::Cancel);
    EXPECT_TRUE(QFileInfo(path).isFile()); // declining leaves the file in Temp
}

TEST_F(CompileWriteTest, ALowerCaseTNamesTheFileAsTyped) {
    // The first letter is cut off in either case, so "tAdd" gives class Add, while the file name
    // keeps the small t.
    s.ClassNameText = QStringLiteral("tAdd");
    QString path;
    ASSERT_TRUE(WriteNewComponent(doc, s, temp, nullptr, &path, nullptr));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("tAdd.ga"));
    TCompInfo info;
    ASSERT_TRUE(ReadComponentInfo(path, info));
    EXPECT_EQ(info.Name, QStringLiteral("Add"));
}

} // namespace
