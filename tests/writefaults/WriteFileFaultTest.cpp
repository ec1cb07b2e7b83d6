// Whole-file writes on a disk that refuses them: the old file stays byte for byte, nothing
// half-written is left, and the failure says why. The command line's writes the same way.
#include "FaultyDisk.h"

#include "files/WriteFile.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const TWriteFault kEveryFault[] = {TWriteFault::DiskFull, TWriteFault::ReadOnly,
                                   TWriteFault::TargetIsFolder, TWriteFault::DanglingLink,
                                   TWriteFault::FileSizeLimit};

// The reason each fault gives, as the system words it.
const char* ExpectedReason(TWriteFault fault) {
    switch (fault) {
    case TWriteFault::DiskFull:
        return "No space left on device";
    case TWriteFault::ReadOnly:
        return "is not writable"; // the file is there: Qt checks before the system does
    case TWriteFault::TargetIsFolder:
        return "directory";
    case TWriteFault::DanglingLink:
        return "No such file or directory";
    case TWriteFault::FileSizeLimit:
        return "File too large";
    }
    return "";
}

class WriteFileFault : public ::testing::TestWithParam<TWriteFault> {
protected:
    void SetUp() override {
        Disk = std::make_unique<TFaultyFolder>(GetParam());
        if (!Disk->Ready()) GTEST_SKIP() << Disk->NotReadyReason().toStdString();
    }
    std::unique_ptr<TFaultyFolder> Disk;
};

// Less than Qt's write buffer, and more: both used to vanish on a full disk.
const QByteArray kSmall = QByteArray("module m; endmodule\n").repeated(20);
const QByteArray kLarge = QByteArray(100 * 1024, 'v');

TEST_P(WriteFileFault, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    for (const QByteArray& bytes : {kSmall, kLarge}) {
        SCOPED_TRACE(bytes.size());
        const QString path = Disk->File(QStringLiteral("out.v"));
        ASSERT_TRUE(WriteAll(path, "the user's work\n"));
        ASSERT_TRUE(Disk->Arm(path));
        const auto before = Snapshot(Disk->Path());
        QString error;
        EXPECT_FALSE(WriteFileInOneStep(path, bytes, &error));
        EXPECT_TRUE(error.contains(QLatin1String(ExpectedReason(GetParam()))))
            << error.toStdString();
        EXPECT_EQ(Snapshot(Disk->Path()), before); // nothing replaced, nothing left over
        Disk->Disarm();
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(ReadAll(path), "the user's work\n");
        }
        // With the disk healthy again the same write works.
        if (GetParam() != TWriteFault::TargetIsFolder && GetParam() != TWriteFault::DanglingLink) {
            EXPECT_TRUE(WriteFileInOneStep(path, bytes, &error)) << error.toStdString();
            EXPECT_EQ(ReadAll(path), bytes);
        }
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

TEST_P(WriteFileFault, APieceByPieceWriteFailsAtTheCommitWithoutReplacingAnything) {
    const QString path = Disk->File(QStringLiteral("wave.vcd"));
    ASSERT_TRUE(WriteAll(path, "old waveform\n"));
    ASSERT_TRUE(Disk->Arm(path));
    const auto before = Snapshot(Disk->Path());
    TOneStepFile file(path);
    if (file.Open()) {
        for (int i = 0; i < 100; ++i)
            file.Device().write(QByteArray(1000, 'x')); // as a writer given the device does
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_TRUE(file.Error().contains(QLatin1String(ExpectedReason(GetParam()))))
        << file.Error().toStdString();
    EXPECT_EQ(Snapshot(Disk->Path()), before);
}

TEST_P(WriteFileFault, FilesWrittenTogetherAreReplacedTogetherOrNotAtAll) {
    // The first file's folder is healthy: only the second one fails, and so neither changes.
    QTemporaryDir healthy;
    const QString first = healthy.filePath(QStringLiteral("TAdder.ga"));
    const QString second = Disk->File(QStringLiteral("TAdder.pins"));
    ASSERT_TRUE(WriteAll(first, "old component"));
    ASSERT_TRUE(WriteAll(second, "old names"));
    ASSERT_TRUE(Disk->Arm(second));
    const auto before = Snapshot(Disk->Path());
    QString failed, error;
    EXPECT_FALSE(WriteFilesInOneStep({{first, "new component"}, {second, QByteArray(5000, 'n')}},
                                     &failed, &error));
    EXPECT_EQ(failed, second);
    EXPECT_TRUE(error.contains(QLatin1String(ExpectedReason(GetParam())))) << error.toStdString();
    EXPECT_EQ(ReadAll(first), "old component");
    EXPECT_EQ(QDir(healthy.path()).entryList(QDir::Files), QStringList{"TAdder.ga"});
    EXPECT_EQ(Snapshot(Disk->Path()), before);
}

// The command line's writers: a refused write is an error (exit status 65) naming the file and
// the reason, never a success that left an empty file.
TEST_P(WriteFileFault, TheCommandLineReportsARefusedWriteAndKeepsTheOldFile) {
    struct TCase {
        QString File;
        QStringList Args;
    };
    const QString alu4 = BinDir() + QStringLiteral("/Projects/ALU4.wbk");
    const QString counter = BinDir() + QStringLiteral("/Projects/Counter4.wbk");
    const TCase cases[] = {
        {QStringLiteral("ALU4.v"), {"verilog", alu4, "-o"}},
        {QStringLiteral("ALU4.svg"), {"render", alu4, "-o"}},
        {QStringLiteral("ALU4.png"), {"render", alu4, "-o"}},
        {QStringLiteral("count.vcd"),
         {"test", counter, SourceDir() + "/resources/Projects/Counter4.vec", "--vcd"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        const QString path = Disk->File(c.File);
        ASSERT_TRUE(WriteAll(path, "kept\n"));
        ASSERT_TRUE(Disk->Arm(path));
        const auto before = Snapshot(Disk->Path());
        QString out, err;
        QStringList args = c.Args;
        args.insert(1, DefaultLibDir());
        args.insert(1, QStringLiteral("--lib"));
        EXPECT_EQ(RunCli(args << path, &out, &err), 65);
        EXPECT_TRUE(err.contains(path)) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(ExpectedReason(GetParam())))) << err.toStdString();
        EXPECT_EQ(Snapshot(Disk->Path()), before);
        Disk->Disarm();
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFileFault, ::testing::ValuesIn(kEveryFault),
                         [](const auto& info) { return std::string(FaultName(info.param)); });

TEST(WriteFileLink, ALinkToAFileNotYetThereIsWrittenThroughAndStaysALink) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.wbk"));
    const QString link = dir.filePath(QStringLiteral("link.wbk"));
    ASSERT_TRUE(QFile::link(target, link));
    QString error;
    ASSERT_TRUE(WriteFileInOneStep(link, "bytes", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), "bytes");
}

} // namespace
