// `wirebook-cli info` and `wirebook-cli gates`: their output, the files they write and their
// exit statuses.
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The four gates that `gates` writes, used both to compare contents and to check that the files
// are there.
const char* const kGateFiles[] = {"TAnd.ga", "TOr.ga", "TNot.ga", "TXor.ga"};

// The folder name is appended directly, so DefaultLibDir() has to end with a slash.
QString ShippedGate(const char* file) {
    return DefaultLibDir() + QStringLiteral("Gates/") + QString::fromLatin1(file);
}

// Blank lines are dropped but leading spaces are kept, which is why the expected pin and code
// lines below begin with two spaces.
QStringList Lines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The files must equal the shipped ones in all their bytes, so the tool has to reuse the keys
// found in the library; a fresh key would make them differ.
TEST(CliGates, WritesTheShippedFilesUnderTheLibraryKeys) {
    QTemporaryDir out;
    QString stdOut, stdErr;
    ASSERT_EQ(RunCli({"gates", "--lib", DefaultLibDir(), out.path()}, &stdOut, &stdErr), 0)
        << stdErr.toStdString();
    EXPECT_EQ(Lines(stdOut), (QStringList{"AndAnd", "OrOr", "NotNot", "XorXor"}));
    for (const char* file : kGateFiles) {
        const QByteArray written = ReadAll(QDir(out.path()).filePath(file));
        // Checked first, because two empty reads would compare equal below.
        ASSERT_FALSE(written.isEmpty()) << file;
        EXPECT_EQ(written, ReadAll(ShippedGate(file))) << file;
    }
}

TEST(CliGates, WritesIntoTheCurrentFolderByDefault) {
    QTemporaryDir work;
    // The last argument sets the folder the tool is started in, and no target folder is given.
    ASSERT_EQ(RunCli({"gates", "--lib", DefaultLibDir()}, nullptr, nullptr, work.path()), 0);
    for (const char* file : kGateFiles)
        EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath(file))) << file;

    // A relative folder is taken from the current folder as well.
    ASSERT_TRUE(QDir(work.path()).mkdir("sub"));
    // The folder is made beforehand because `gates` does not create it: the "x/y" case below ends
    // with 65.
    ASSERT_EQ(RunCli({"gates", "--lib", DefaultLibDir(), "sub"}, nullptr, nullptr, work.path()), 0);
    EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath("sub/TXor.ga")));
}

TEST(CliGates, FailuresAndBadUsage) {
    QTemporaryDir dir;
    // Ends with a slash because the index name is appended to it directly.
    const QString damaged = dir.filePath("damaged/");
    ASSERT_TRUE(QDir().mkpath(damaged));
    // Neither element is closed, so this is not well-formed XML.
    ASSERT_TRUE(WriteAll(damaged + "Lib.xml", "<Wirebook><Tab>"));
    struct Case {
        const char* name;
        QStringList args;
        int status;
        QString err; // expected stderr line, or empty for any message
    } cases[] = {
        {"damaged library",
         {"gates", "--lib", damaged, dir.path()},
         65,
         "The Lib file cannot be opened, the file probably damaged."},
        {"missing library",
         {"gates", "--lib", dir.filePath("none"), dir.path()},
         65,
         "The Lib file cannot be opened, the file probably damaged."},
        {"folder that cannot be written",
         {"gates", "--lib", DefaultLibDir(), dir.filePath("x/y")},
         65,
         ""},
        {"two folders", {"gates", "--lib", DefaultLibDir(), dir.path(), dir.path()}, 64, ""},
        {"unknown option", {"gates", "--bogus", dir.path()}, 64, ""},
    };
    for (const Case& c : cases) {
        QString stdErr;
        EXPECT_EQ(RunCli(c.args, nullptr, &stdErr), c.status) << c.name;
        if (c.err.isEmpty()) {
            EXPECT_FALSE(stdErr.trimmed().isEmpty()) << c.name;
        } else {
            // Looks for the message as one whole line among others, since Qt may write warnings of
            // its own to standard error.
            EXPECT_TRUE(Lines(stdErr).contains(c.err)) << c.name << ": " << stdErr.toStdString();
        }
    }
    // The same folder is the target of the damaged and missing library cases, so this covers them
    // too.
    EXPECT_FALSE(QFile::exists(dir.filePath("TAnd.ga"))); // nothing written on bad usage
}

TEST(CliInfo, ListsTheRecordOfEachGate) {
    // A code line reads as two source slots, the operation and the target slot. For Xor, slots 0
    // and 1 are the inputs; with both at 1, slot 2 (And) is 1, slot 3 (Or) is 1, slot 4 (Not of 2)
    // is 0 and slot 5 (3 And 4) is 0, the value that output pin 0 takes from R 5.
    struct Case {
        const char* file;
        QStringList lines; // lines that must appear, in this order
    } cases[] = {
        {"TAnd.ga",
         {"Class name: And", "Inputs: 2", "  pin 0: row 1, rank 0", "  pin 1: row 3, rank 1",
          "Outputs: 1", "  pin 0: row 2, rank 0", "Memory length: 3", "Code length: 1",
          "  0: 0 1 And 2 / 0 1 0", "Register outputs: 1", "  pin 0: R 2, Rb -1"}},
        {"TNot.ga",
         {"Class name: Not", "Inputs: 1", "  pin 0: row 2, rank 0", "Memory length: 2",
          "  0: 0 0 Not 1 / 0 -1 0", "  pin 0: R 1, Rb -1"}},
        {"TXor.ga",
         {"Class name: Xor", "Memory length: 6", "Code length: 4", "  0: 0 1 And 2 / 0 1 -1",
          "  1: 0 1 Or 3 / 0 1 -1", "  2: 2 0 Not 4 / -1 -1 -1", "  3: 3 4 And 5 / -1 -1 0",
          "  pin 0: R 5, Rb -1"}},
    };
    for (const Case& c : cases) {
        QString stdOut;
        ASSERT_EQ(RunCli({"info", ShippedGate(c.file)}, &stdOut), 0) << c.file;
        const QStringList lines = Lines(stdOut);
        qsizetype from = 0;
        for (const QString& want : c.lines) {
            // Each search starts after the previous match, which enforces the order while letting
            // other lines stand between.
            const qsizetype at = lines.indexOf(want, from);
            EXPECT_GE(at, 0) << c.file << ": missing or out of order: " << want.toStdString()
                             << "\n"
                             << stdOut.toStdString();
            // A missing line leaves the position alone, so the remaining lines are still checked
            // and reported.
            if (at >= 0) from = at + 1;
        }
        EXPECT_TRUE(stdOut.contains("\nIcon: 24 x 23,")) << c.file;
        EXPECT_TRUE(stdOut.contains("Body: 31 x 41,")) << c.file;
        // Only the form is checked: exactly 64 letters or digits filling the rest of the line.
        EXPECT_TRUE(stdOut.contains(QRegularExpression("\nKey: [0-9A-Za-z]{64}\n"))) << c.file;
    }
}

TEST(CliInfo, UnreadableFilesAndBadUsage) {
    QTemporaryDir dir;
    const QString truncated = dir.filePath("TCut.ga");
    // Keeps the first 100 bytes of a good file, so it starts correctly and ends too early.
    ASSERT_TRUE(WriteAll(truncated, ReadAll(ShippedGate("TAnd.ga")).left(100)));
    struct Case {
        const char* name;
        QStringList args;
        int status;
    } cases[] = {
        {"missing file", {"info", dir.filePath("TNone.ga")}, 65},
        {"truncated file", {"info", truncated}, 65},
        {"no file", {"info"}, 64},
        {"two files", {"info", truncated, truncated}, 64},
    };
    // "two files" names the truncated file twice and still gets 64, not 65, so the count of
    // arguments is judged before a file is read.
    for (const Case& c : cases) {
        QString stdOut, stdErr;
        EXPECT_EQ(RunCli(c.args, &stdOut, &stdErr), c.status) << c.name;
        // A failed read must not leave part of a listing on standard output.
        EXPECT_TRUE(stdOut.isEmpty()) << c.name;
        EXPECT_FALSE(stdErr.trimmed().isEmpty()) << c.name;
        if (c.status == 65) {
            EXPECT_TRUE(Lines(stdErr).contains("Error reading component file")) << c.name;
        }
    }
}
