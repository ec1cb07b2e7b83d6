// The tool's stderr carries its own messages only: a command that succeeds writes nothing there,
// even started the way a service or root shell starts it (no XDG_RUNTIME_DIR, no Qt platform
// chosen), where a GUI application would warn about the runtime folder.
#include "CliCircuitFixture.h"

#include "support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

struct TResult {
    int Status = -1;
    QByteArray Out, Err;
};

TResult RunBare(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(BinDir() + QStringLiteral("/wirebook-cli"), args);
    TResult r;
    if (!p.waitForFinished(120000)) return r;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    if (p.exitStatus() == QProcess::NormalExit) r.Status = p.exitCode();
    return r;
}

} // namespace

using CliStderr = CliCircuitTest;

TEST_F(CliStderr, EveryCommandThatSucceedsLeavesStderrEmpty) {
    TCircuitKit andKit, xorKit;
    MakeAnd(andKit);
    MakeXor(xorKit);
    const QString andFile = Save(andKit, "and");
    const QString xorFile = Save(xorKit, "xor");
    const QString out = Dir.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString png = out + QStringLiteral("/and.png");

    const struct Case {
        const char* what;
        QStringList args;
        QString writes; // a file the command must have written; else it prints (check: nothing)
    } cases[] = {
        {"run", {"run", "--lib", LibDir, andFile, "A=1", "B=1"}, {}},
        {"run twice", {"run", "--lib", LibDir, "--runs", "2", xorFile, "A=1"}, {}},
        {"check", {"check", "--lib", LibDir, xorFile}, {}},
        {"table", {"table", "--lib", LibDir, andFile}, {}},
        {"lib", {"lib", "--lib", LibDir}, {}},
        {"info", {"info", LibDir + "Gates/TAnd.ga"}, {}},
        {"gates", {"gates", "--lib", LibDir, out}, out + "/TXor.ga"},
        {"compile",
         {"compile", "--lib", LibDir, xorFile, "--class", "TX", "--out", out},
         out + "/TX.ga"},
        // Drawing text needs a GUI application; its start must not show either.
        {"render", {"render", "--lib", LibDir, andFile, "-o", png, "--run", "A=1"}, png},
    };
    for (const Case& c : cases) {
        const TResult r = RunBare(c.args);
        EXPECT_EQ(r.Status, 0) << c.what << ": " << r.Err.toStdString();
        EXPECT_EQ(r.Err, QByteArray()) << c.what;
        if (!c.writes.isEmpty())
            EXPECT_TRUE(QFileInfo::exists(c.writes)) << c.what;
        else
            EXPECT_EQ(r.Out.isEmpty(), c.args.first() == QLatin1String("check")) << c.what;
    }
}

TEST_F(CliStderr, RunPrintsItsResultsAndNothingElse) {
    TCircuitKit k;
    MakeAnd(k);
    const TResult r = RunBare({"run", "--lib", LibDir, Save(k, "and"), "A=1", "B=1"});
    ASSERT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, QByteArray());
    EXPECT_EQ(r.Out, QByteArray("Inputs:\nA - 1\nB - 1\nOutputs:\nO - 1\n"));
}

TEST_F(CliStderr, AFailingCommandWritesOnlyItsMessage) {
    const TResult r = RunBare({"run", "--lib", LibDir, Dir.path() + "/missing.wbk"});
    EXPECT_EQ(r.Status, 65);
    EXPECT_EQ(QString::fromUtf8(r.Err), TCircuitDoc::DamagedFileMessage + '\n');
}
