// What the user does that writes files, on a disk that refuses the write: Save, Save All,
// autosave, Export Verilog and Export Picture in the main window; Compile Component and Install
// Component; `wirebook-cli compile --install`. Each time the user's files are as they were, byte
// for byte, nothing half-written is left, the message names the file and the reason, a document
// stays modified, and the library's index agrees with its files.
#include "FaultyDisk.h"

#include "authoring/ComponentCompiler.h"
#include "authoring/ComponentInstaller.h"
#include "authoring/DefaultPictures.h"
#include "library/Lib.h"
#include "shell/ShellFixture.h"
#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const TWriteFault kEveryFault[] = {TWriteFault::DiskFull, TWriteFault::ReadOnly,
                                   TWriteFault::TargetIsFolder, TWriteFault::DanglingLink,
                                   TWriteFault::FileSizeLimit};

// Whether a message gives the system's reason for the fault.
bool SaysWhy(const QString& text, TWriteFault fault) {
    switch (fault) {
    case TWriteFault::DiskFull:
        return text.contains(QLatin1String("No space left on device"));
    case TWriteFault::ReadOnly:
        return text.contains(QLatin1String("Read-only file system")) ||
               text.contains(QLatin1String("is not writable"));
    case TWriteFault::TargetIsFolder:
        return text.contains(QLatin1String("directory"));
    case TWriteFault::DanglingLink:
        return text.contains(QLatin1String("No such file or directory"));
    case TWriteFault::FileSizeLimit:
        return text.contains(QLatin1String("File too large"));
    }
    return false;
}

bool IsTargetFault(TWriteFault fault) {
    return fault == TWriteFault::TargetIsFolder || fault == TWriteFault::DanglingLink;
}

void CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString dest = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(dest).absolutePath());
        ASSERT_TRUE(QFile::copy(file, dest)) << dest.toStdString();
    }
}

// The main window, with the export dialogs answered too.
class TFaultForm : public TTestMainForm {
public:
    using TTestMainForm::TTestMainForm;
    std::deque<QString> ExportNames; // export dialog results; cancelled when empty

protected:
    QString AskExportFileName(const QString&, const QString&, const QString&) override {
        if (ExportNames.empty()) return {};
        const QString s = ExportNames.front();
        ExportNames.pop_front();
        return s;
    }
};

// The main window with its settings (and so its recovery folder) on the faulty disk and the
// shipped library on a healthy one.
class EditorWriteFault : public ::testing::TestWithParam<TWriteFault> {
protected:
    void SetUp() override {
        Disk = std::make_unique<TFaultyFolder>(GetParam());
        if (!Disk->Ready()) GTEST_SKIP() << Disk->NotReadyReason().toStdString();
        CopyTree(DefaultLibDir(), Healthy.filePath(QStringLiteral("Lib")));
        Form = std::make_unique<TFaultForm>(Disk->File(QStringLiteral("Params.ini")),
                                            Healthy.filePath(QStringLiteral("Lib/")));
        Form->show();
        Form->FormActivate();
        QApplication::processEvents();
    }
    void TearDown() override {
        if (Disk) Disk->Disarm();
        Form.reset();
    }

    // Opens a copy of a shipped example placed on the faulty disk and changes it.
    TCircuitDoc* OpenChanged(const QString& name) {
        const QString path = Disk->File(name + QStringLiteral(".wbk"));
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(QFile::copy(SourceDir() + "/resources/Projects/" + name + ".wbk", path));
        }
        Form->OpenNames = {path};
        Form->ActOpenExecute();
        TCircuitDoc* doc = Form->ActivDoc;
        EXPECT_EQ(doc->DocPath(), path);
        Change(*doc);
        return doc;
    }
    static void Change(TCircuitDoc& doc) {
        static int n = 0;
        TCircuitBuilder(doc).AddInput(ecInput1, 40, 600 + 20 * n++);
        doc.SetModified();
    }
    // The one message asked since the last call: an error naming `file` and the fault's reason.
    void ExpectReported(const QString& file) {
        ASSERT_EQ(Form->Asked.size(), 1u) << Form->AskedTexts().join("\n").toStdString();
        const QString text = Form->Asked[0].Text;
        EXPECT_EQ(Form->Asked[0].Icon, TMsgIcon::Error);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << text.toStdString();
        EXPECT_TRUE(SaysWhy(text, GetParam())) << text.toStdString();
        Form->Asked.clear();
    }

    QTemporaryDir Healthy;
    std::unique_ptr<TFaultyFolder> Disk;
    std::unique_ptr<TFaultForm> Form;
};

TEST_P(EditorWriteFault, SaveKeepsTheFileAndTheDocumentModified) {
    TCircuitDoc* doc = OpenChanged(QStringLiteral("HalfAdder"));
    ASSERT_TRUE(Disk->Arm(doc->DocPath()));
    const auto before = Snapshot(Disk->Path());
    Form->ActSaveExecute();
    ExpectReported(doc->DocPath());
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(Snapshot(Disk->Path()), before);
    // Once the disk takes writes again, the same Save works.
    Disk->Disarm();
    if (!IsTargetFault(GetParam())) {
        Form->ActSaveExecute();
        EXPECT_TRUE(Form->Asked.empty());
        EXPECT_FALSE(doc->Modified());
    }
}

TEST_P(EditorWriteFault, SaveAllReportsEveryDocumentItCouldNotWrite) {
    TCircuitDoc* first = OpenChanged(QStringLiteral("HalfAdder"));
    TCircuitDoc* second = OpenChanged(QStringLiteral("FullAdder"));
    const QByteArray secondBytes = second->SaveToBytes();
    ASSERT_TRUE(Disk->Arm(first->DocPath())); // a target fault hits the first one only
    const auto before = Snapshot(Disk->Path());
    Form->ActSaveAllExecute();
    const QStringList texts = Form->AskedTexts();
    EXPECT_TRUE(first->Modified());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.filter(QDir::toNativeSeparators(first->DocPath())).size() == 1)
        << texts.join("\n").toStdString();
    if (IsTargetFault(GetParam())) {
        EXPECT_EQ(texts.size(), 1);
        EXPECT_FALSE(second->Modified());
        EXPECT_EQ(ReadAll(second->DocPath()), secondBytes);
    } else {
        EXPECT_EQ(texts.size(), 2);
        EXPECT_TRUE(second->Modified());
        EXPECT_EQ(Snapshot(Disk->Path()), before);
    }
    for (const QString& t : texts)
        EXPECT_TRUE(SaysWhy(t, GetParam())) << t.toStdString();
}

TEST_P(EditorWriteFault, AFailedAutosaveKeepsTheLastRecoveryCopy) {
    TCircuitDoc* doc = OpenChanged(QStringLiteral("HalfAdder"));
    Form->AutosaveDocuments();
    ASSERT_TRUE(Form->Asked.empty()) << Form->AskedTexts().join("\n").toStdString();
    const QString copy = Form->Recovery().DataPathOf(doc);
    ASSERT_TRUE(QFileInfo(copy).isFile());
    const QByteArray lastCopy = ReadAll(copy);

    Change(*doc);
    ASSERT_TRUE(Disk->Arm(copy));
    const auto before = Snapshot(Disk->Path());
    Form->AutosaveDocuments();
    ASSERT_EQ(Form->Asked.size(), 1u);
    EXPECT_TRUE(Form->Asked[0].Text.startsWith(QStringLiteral("Autosave failed: ")));
    ExpectReported(copy);
    EXPECT_EQ(Snapshot(Disk->Path()), before);
    if (!IsTargetFault(GetParam())) {
        EXPECT_EQ(ReadAll(copy), lastCopy);
    }
    EXPECT_TRUE(doc->Modified());
    // Reported once, not at every interval.
    Form->AutosaveDocuments();
    EXPECT_TRUE(Form->Asked.empty());
}

TEST_P(EditorWriteFault, ExportsKeepTheFileThereBefore) {
    OpenChanged(QStringLiteral("ALU4"));
    struct TExport {
        QAction* Action;
        QString Name;
    };
    for (const TExport& e : {TExport{Form->ActExportVerilog, QStringLiteral("ALU4.v")},
                             TExport{Form->ActExportPicture, QStringLiteral("ALU4.svg")},
                             TExport{Form->ActExportPicture, QStringLiteral("ALU4.png")}}) {
        SCOPED_TRACE(e.Name.toStdString());
        const QString path = Disk->File(e.Name);
        ASSERT_TRUE(WriteAll(path, "an earlier export\n"));
        ASSERT_TRUE(Disk->Arm(path));
        const auto before = Snapshot(Disk->Path());
        Form->ExportNames = {path};
        e.Action->trigger();
        ExpectReported(path);
        EXPECT_EQ(Snapshot(Disk->Path()), before);
        Disk->Disarm();
    }
}

TEST_P(EditorWriteFault, ClosingTheWindowKeepsTheSettingsFileItCannotWrite) {
    const QString settings = Disk->File(QStringLiteral("Params.ini"));
    ASSERT_TRUE(WriteAll(settings, "[Size]\r\nWidth=1234\r\n[Mine]\r\nKept=1\r\n"));
    ASSERT_TRUE(Disk->Arm(settings));
    const auto before = Snapshot(Disk->Path());
    Form.reset(); // writes the settings
    EXPECT_EQ(Snapshot(Disk->Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, EditorWriteFault, ::testing::ValuesIn(kEveryFault),
                         [](const auto& info) { return std::string(FaultName(info.param)); });

// Compiling and installing components: the compiled files in Temp, the library on the faulty
// disk.
class ComponentWriteFault : public ::testing::TestWithParam<TWriteFault> {
protected:
    void SetUp() override {
        Disk = std::make_unique<TFaultyFolder>(GetParam());
        if (!Disk->Ready()) GTEST_SKIP() << Disk->NotReadyReason().toStdString();
        ASSERT_TRUE(Box.IsValid());
        // The sandbox's gate library moved onto the faulty disk.
        CopyTree(Box.LibPath(), LibPath());
        ASSERT_TRUE(Host.Lib.Init(LibPath() + QLatin1Char('/')));
    }
    void TearDown() override {
        if (Disk) Disk->Disarm();
    }
    QString LibPath() const { return Disk->File(QStringLiteral("Lib")); }

    // A full adder of gates, compiled as TFullAdder into `tempDir`.
    bool Compile(const QString& tempDir, TFakeHost& host, QString* path, QString* error) {
        TCircuitDoc doc(host);
        BuildFullAdder(doc, GateIdsOf(host.Lib));
        doc.Build();
        TDesignSurface s;
        s.Show(doc);
        s.ClassNameText = QStringLiteral("TFullAdder");
        s.Body = DefaultBody(s.ImageWidth(), s.ImageHeight());
        return WriteNewComponent(doc, s, tempDir, nullptr, path, error);
    }

    TAuthoringSandbox Box;
    TFakeHost Host;
    std::unique_ptr<TFaultyFolder> Disk;
};

TEST_P(ComponentWriteFault, ACompileThatCannotWriteKeepsTheEarlierComponentAndItsNames) {
    const QString temp = Disk->File(QStringLiteral("Temp/"));
    QDir().mkpath(temp);
    QString path, error;
    ASSERT_TRUE(Compile(temp, Host, &path, &error)) << error.toStdString();
    const QString names = PinNamesPath(path);
    ASSERT_TRUE(QFileInfo(names).isFile());
    // The names are the target: the component must not be replaced without them.
    ASSERT_TRUE(Disk->Arm(names));
    const auto before = Snapshot(Disk->Path());
    EXPECT_FALSE(Compile(temp, Host, &path, &error));
    EXPECT_TRUE(error.contains(QFileInfo(IsTargetFault(GetParam()) ? names : path).fileName()))
        << error.toStdString();
    EXPECT_TRUE(SaysWhy(error, GetParam())) << error.toStdString();
    EXPECT_EQ(Snapshot(Disk->Path()), before);
}

TEST_P(ComponentWriteFault, AnInstallThatCannotWriteLeavesNoOrphanAndNoIndexEntry) {
    // Compiled on a healthy disk (another file system than the mounted ones: the move copies).
    QString path, error;
    ASSERT_TRUE(Compile(Box.TempPath(), Host, &path, &error)) << error.toStdString();
    const QByteArray component = ReadAll(path), names = ReadAll(PinNamesPath(path));
    const size_t registered = Host.Lib.RegComponents().size();

    ASSERT_TRUE(Disk->Arm(LibPath() + QStringLiteral("/Lib.xml")));
    const auto before = Snapshot(Disk->Path());
    TComponentInstaller installer(Host.Lib);
    installer.Show();
    installer.SetTabIndex(0);
    const TComponentInstaller::TOutcome outcome = installer.Install(path);
    EXPECT_EQ(outcome.Result, TComponentInstaller::TResult::Refused);
    EXPECT_TRUE(outcome.ErrorIcon);
    const QString text = outcome.Message;
    EXPECT_TRUE(SaysWhy(text, GetParam())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TFullAdder.ga")) ||
                text.contains(QStringLiteral("Lib.xml")))
        << text.toStdString();
    // The library folder as it was, the compiled files still in Temp, the registry unchanged.
    EXPECT_EQ(Snapshot(Disk->Path()), before);
    EXPECT_EQ(ReadAll(path), component);
    EXPECT_EQ(ReadAll(PinNamesPath(path)), names);
    EXPECT_EQ(Host.Lib.RegComponents().size(), registered);
    EXPECT_EQ(FindClass(Host.Lib, QStringLiteral("FullAdder")), -1);
}

// The library on a full or read-only file system (a file size limit or a damaged index would stop
// the compile itself, or the library from loading).
class CliInstallWriteFault : public ComponentWriteFault {};

TEST_P(CliInstallWriteFault, TheCommandLineCompileAndInstallFailsWithTheLibraryAsItWas) {
    const QString circuit = Box.Root() + QStringLiteral("FullAdder.wbk");
    {
        TCircuitDoc doc(Host);
        BuildFullAdder(doc, GateIdsOf(Host.Lib));
        ASSERT_TRUE(doc.SaveToFile(circuit));
    }
    ASSERT_TRUE(Disk->Arm(LibPath() + QStringLiteral("/Lib.xml")));
    const auto before = Snapshot(Disk->Path());
    QString out, err;
    const int status = RunCli({"compile", "--lib", LibPath(), circuit, "--class", "TFullAdder",
                               "--out", Box.TempPath(), "--install", "Gates"},
                              &out, &err);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(SaysWhy(err, GetParam())) << err.toStdString();
    EXPECT_EQ(Snapshot(Disk->Path()), before);
    // The compiled component stays in --out, to be installed later.
    EXPECT_TRUE(QFileInfo(Box.TempPath() + QStringLiteral("TFullAdder.ga")).isFile());
}

INSTANTIATE_TEST_SUITE_P(Faults, ComponentWriteFault, ::testing::ValuesIn(kEveryFault),
                         [](const auto& info) { return std::string(FaultName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Faults, CliInstallWriteFault,
                         ::testing::Values(TWriteFault::DiskFull, TWriteFault::ReadOnly),
                         [](const auto& info) { return std::string(FaultName(info.param)); });

} // namespace
