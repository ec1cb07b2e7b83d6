// The command line as its users expect it: --help for the tool and for each command, --version,
// options parsed wherever they stand, and the same exit statuses for bad usage.
#include "support/TestUtil.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

// A command added here is covered by two tests: it must have its line in the tool's help, and its
// own --help and -h must agree.
const char* const kCommands[] = {"check",  "compile", "gates", "info", "lib",
                                 "render", "run",     "table", "test", "verilog"};

// The help must go to standard output with nothing on standard error, and the short options must
// print exactly what the long ones do.
TEST(CliHelp, ToolHelpListsEveryCommandAndTheVersionIsPrinted) {
    QString out, err;
    ASSERT_EQ(RunCli({"--help"}, &out, &err), 0);
    EXPECT_TRUE(out.startsWith("Usage: wirebook-cli")) << out.toStdString();
    // The line break, two spaces and closing space tie the match to an entry in the command list,
    // so `lib` is not found inside `--lib` or `wirebook-cli`.
    for (const char* c : kCommands)
        EXPECT_TRUE(out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(c)))) << c;
    EXPECT_TRUE(out.contains("--version"));
    EXPECT_TRUE(err.isEmpty());
    QString shortForm;
    ASSERT_EQ(RunCli({"-h"}, &shortForm), 0);
    EXPECT_EQ(shortForm, out);

    for (const char* v : {"--version", "-v"}) {
        ASSERT_EQ(RunCli({v}, &out), 0) << v;
        // An exact match, so this text has to change together with the tool's version.
        EXPECT_EQ(out, "wirebook-cli 0.1.0\n") << v;
    }
}

TEST(CliHelp, EachCommandExplainsItsOptions) {
    const struct {
        const char* Command;
        // Only fragments are compared, so the wording and layout around them may change freely.
        QStringList Shows; // texts its help must hold
    } cases[] = {
        {"run",
         {"Usage: wirebook-cli run [--lib DIR]", "--runs <N>", "--settle", "--max-runs <N>",
          "--vcd <OUT.vcd>", "-h, --help"}},
        {"render", {"-o <OUT>", "--scale <S>", "--run", ".svg"}},
        {"verilog", {"Usage: wirebook-cli verilog", "-o <OUT.v>", "--module <NAME>"}},
        {"compile", {"--class <TName>", "--out <DIR>", "--install <TAB>"}},
        {"info", {"Usage: wirebook-cli info FILE.ga"}},
    };
    for (const auto& c : cases) {
        QString out, err;
        ASSERT_EQ(RunCli({c.Command, "--help"}, &out, &err), 0) << c.Command;
        for (const QString& s : c.Shows)
            EXPECT_TRUE(out.contains(s)) << c.Command << ": " << s.toStdString() << "\n"
                                         << out.toStdString();
    }
    // Every command answers --help and -h without touching a file.
    for (const char* c : kCommands) {
        // No file is given, which for `check` alone is bad usage (64), so status 0 shows that help
        // is answered before the arguments are counted.
        QString a, b;
        EXPECT_EQ(RunCli({c, "--help"}, &a), 0) << c;
        EXPECT_EQ(RunCli({c, "-h"}, &b), 0) << c;
        EXPECT_EQ(a, b) << c;
    }
}

TEST(CliHelp, OptionsAfterTheFileAndInEqualsFormParseAlike) {
    const QString wbk = BinDir() + "/Projects/HalfAdder.wbk";
    QString a, b, c;
    // The reference run has its options first; the next one mixes them with the file and the input
    // values and uses the equals form. With A and B both 1 the half adder carries, hence "C - 1".
    ASSERT_EQ(RunCli({"run", "--lib", DefaultLibDir(), "--runs", "2", wbk, "A=1", "B=1"}, &a), 0);
    ASSERT_EQ(RunCli({"run", wbk, "A=1", "--runs=2", "B=1", "--lib=" + DefaultLibDir()}, &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.contains("C - 1"));
    // Bad usage stays status 64: no command, an unknown command or option, a missing value.
    for (const QStringList& args :
         {QStringList{}, QStringList{"bogus"}, QStringList{"--bogus"},
          QStringList{"run", "--bogus", wbk}, QStringList{"run", wbk, "--runs"},
          QStringList{"verilog", wbk, "-o"}, QStringList{"run", wbk, "A"}}) {
        QString err;
        EXPECT_EQ(RunCli(args, nullptr, &err), 64) << args.join(' ').toStdString();
        // The status alone is not enough: the user must also be told something. The last list
        // fails because A has no "=value".
        EXPECT_FALSE(err.isEmpty());
    }
}

// The editor answers --help and --version on stdout and ends, without a window or a display.
TEST(CliHelp, EditorAnswersHelpAndVersionWithoutAWindow) {
    const QString editor = BinDir() + "/wirebook";
    if (!QFileInfo::exists(editor)) GTEST_SKIP() << "the editor is not built";
    for (const auto& [arg, text] : {std::pair{"--help", "Usage:"}, std::pair{"-h", "FILE.wbk"},
                                    std::pair{"--version", "Wirebook 0.1.0"}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables there is no display to reach, and without QT_QPA_PLATFORM no
        // windowless platform chosen by the test environment can stand in for one. An editor that
        // set up its window system before reading the options would fail here.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(editor, {arg});
        // The limit is 60 seconds; an editor that ignored the option and stayed open would fail
        // here instead of blocking the tests.
        ASSERT_TRUE(p.waitForFinished(60000)) << arg;
        EXPECT_EQ(p.exitCode(), 0) << arg;
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(text)) << arg;
    }
}

TEST(CliHelp, CompileMakesAMissingOutFolder) {
    QTemporaryDir dir;
    // Neither level exists yet, so the tool has to make the parent folder as well.
    const QString out = dir.filePath("made/here");
    QString stdOut, err;
    ASSERT_EQ(RunCli({"compile", "--lib", DefaultLibDir(), BinDir() + "/Projects/HalfAdder.wbk",
                      "--class", "THalf", "--out", out},
                     &stdOut, &err),
              0)
        << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "/THalf.ga"));
}

} // namespace
