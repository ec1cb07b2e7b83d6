// `wirebook-cli test`, `run --settle` and `table --vectors`: failing rows with their lines, the
// exit statuses, runs until stable, and a table frozen into vectors that test accepts again.
#include "CliCircuitFixture.h"

#include "support/CircuitGen.h"

#include <QFile>
#include <QProcess>

namespace {

// Adds to the circuit fixture a writer for vector files and a check of waveform files by an
// outside reader.
class CliVectors : public CliCircuitTest {
protected:
    // A failed write is reported but does not stop the test, since ASSERT_TRUE cannot be used in a
    // function that returns a value. The path comes back either way.
    QString Vectors(const QString& name, const QByteArray& text) {
        const QString path = Dir.path() + QLatin1Char('/') + name + QStringLiteral(".vec");
        EXPECT_TRUE(WriteAll(path, text));
        return path;
    }
    // Converts `vcd` with GTKWave's vcd2fst; its exit status (0: read as a waveform).
    static int Vcd2Fst(const QString& vcd) {
        QProcess p;
        p.start(QStringLiteral("vcd2fst"), {vcd, vcd + QStringLiteral(".fst")});
        // Also taken when vcd2fst cannot be started, so a machine without it fails the waveform
        // test instead of skipping it.
        if (!p.waitForFinished(60000)) return -1;
        // exitCode() means nothing after a crash, hence -1, which no caller mistakes for success.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_F(CliVectors, PassingAndFailingRowsAndTheExitStatus) {
    TCircuitKit k;
    MakeXor(k);
    const QString circuit = Save(k, "xor");
    QString out, err;
    EXPECT_EQ(
        Cli("test", {circuit, Vectors("good", "A B O\n0 0 0\n0 1 1\n1 0 1\n1 1 0\n")}, &out, &err),
        0)
        << err.toStdString();
    EXPECT_EQ(out, Lines({"4 passed, 0 failed"}));
    // Two wrong rows, one in binary; comments and blank lines keep the line numbers true.
    const QByteArray bad = "# xor, with two mistakes\n"
                           "A B O\n"
                           "\n"
                           "0 0 1\n"
                           "0 1 1   # right\n"
                           "1 0 x\n"
                           "1 1 0b1\n";
    // Status 1 means that the vectors were read and some row did not match; vectors that cannot be
    // used give 64.
    EXPECT_EQ(Cli("test", {circuit, Vectors("bad", bad)}, &out, &err), 1);
    EXPECT_EQ(out, Lines({"line 4: O = 0, expected 1", "line 7: O = 0b0, expected 0b1",
                          "2 passed, 2 failed"}));
    // Failing rows are results and belong on stdout; stderr stays empty even though the status is
    // 1.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

TEST_F(CliVectors, ABadVectorFileRunsNothing) {
    TCircuitKit k;
    MakeXor(k);
    const QString circuit = Save(k, "xor");
    const QString vec = Vectors("bad", "A B O\n0 0 0\n0 1 2\n");
    QString out, err;
    EXPECT_EQ(Cli("test", {circuit, vec}, &out, &err), 64);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(Message(err), vec + ": line 3: 2 does not fit the output O");
    EXPECT_EQ(Cli("test", {circuit, Dir.path() + "/none.vec"}, &out, &err), 64);
    EXPECT_TRUE(Message(err).contains("none.vec")) << err.toStdString();
    // Usage and unreadable circuits.
    EXPECT_EQ(Cli("test", {circuit}, &out, &err), 64);
    EXPECT_EQ(Cli("test", {circuit, vec, "--max-runs", "0"}, &out, &err), 64);
    // The vector file is bad as well, so 65 shows that an unreadable circuit takes precedence over
    // the 64 for the vectors.
    EXPECT_EQ(Cli("test", {Dir.path() + "/none.wbk", vec}, &out, &err), 65);
    EXPECT_TRUE(WriteAll(Dir.path() + "/damaged.wbk", "\x01\x02"));
    EXPECT_EQ(Cli("test", {Dir.path() + "/damaged.wbk", vec}, &out, &err), 65);
}

TEST_F(CliVectors, RunSettleRestsOrNamesWhatKeptChanging) {
    TCircuitKit latch;
    MakeSRLatch(latch);
    const QString l = Save(latch, "latch");
    QString out, err;
    ASSERT_EQ(Cli("run", {"--settle", l, "S=1"}, &out, &err), 0) << err.toStdString();
    // Trimming drops the final newline; otherwise the last entry would be an empty string and not
    // the line about settling.
    QStringList lines = out.trimmed().split('\n');
    // The last line is left out and checked only by its beginning, so the number of runs the latch
    // needs is not fixed here.
    EXPECT_EQ(lines.mid(0, lines.size() - 1),
              (QStringList{"Inputs:", "S - 1", "R - 0", "Outputs:", "Q - 1", "Qn - 0"}));
    EXPECT_TRUE(lines.last().startsWith("Stable after ")) << lines.last().toStdString();

    // The loop O = not (A and O) flips on every run while A is 1.
    TCircuitKit loop;
    MakeLoop(loop);
    const QString o = Save(loop, "loop");
    EXPECT_EQ(Cli("run", {"--settle", "--max-runs", "25", o, "A=1"}, &out, &err), 1);
    EXPECT_EQ(out.trimmed().split('\n').last(), "Did not settle after 25 runs: O kept changing");
    // With A at 0, O = not (0 and O) is 1 whatever O was, so the same circuit comes to rest.
    EXPECT_EQ(Cli("run", {"--settle", o, "A=0"}, &out, &err), 0);
    // A fixed number of runs and running until stable exclude each other, and --max-runs is
    // refused without --settle.
    EXPECT_EQ(Cli("run", {"--settle", "--runs", "3", o}, &out, &err), 64);
    EXPECT_EQ(Cli("run", {"--max-runs", "3", o}, &out, &err), 64);
}

TEST_F(CliVectors, TableVectorsPassTestAndNameWhatDidNotSettle) {
    TCircuitKit mul;
    MakeMultiplier(mul, 3);
    const QString m = Save(mul, "mul");
    QString out, err;
    ASSERT_EQ(Cli("table", {"--vectors", m}, &out, &err), 0) << err.toStdString();
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // Comments, the columns with their widths, then one row per input combination.
    ASSERT_EQ(lines.size(), 3 + 1 + 64);
    // The columns carry the full width of the markers, while the rows cover three bits of each
    // factor: 8 * 8 = 64.
    EXPECT_EQ(lines[3], "A[16] B[16] P[32]");
    // B changes fastest. For a = 5 and b = 3 the row is lines[4 + 40 + 3], "5 3 15".
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(lines[4 + 8 * a + b], QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(a * b));
    // The table can be read from out and overwritten in the same call because the arguments, and
    // with them the vector file, are complete before Cli runs.
    EXPECT_EQ(Cli("test", {m, Vectors("mul", out.toUtf8())}, &out, &err), 0);
    EXPECT_EQ(out, Lines({"64 passed, 0 failed"}));

    // Feedback: each row runs until stable; the loop with A = 1 never does.
    TCircuitKit loop;
    MakeLoop(loop);
    const QString o = Save(loop, "loop");
    // One row that does not settle makes the status 1, but the table is still printed in full,
    // with x for the output that has no stable value.
    EXPECT_EQ(Cli("table", {"--vectors", "--max-runs", "9", o}, &out, &err), 1);
    EXPECT_TRUE(out.endsWith("A O\n0 1\n1 x # did not settle\n")) << out.toStdString();
    EXPECT_TRUE(err.contains("did not settle")) << err.toStdString();

    TCircuitKit latch;
    MakeSRLatch(latch);
    const QString l = Save(latch, "latch");
    ASSERT_EQ(Cli("table", {"--vectors", l}, &out, &err), 0);
    EXPECT_EQ(Cli("test", {l, Vectors("latch", out.toUtf8())}, &out, &err), 0) << out.toStdString();

    // Names a vector file cannot hold.
    TCircuitKit odd;
    MakeXor(odd);
    // Spaces separate the columns, so "A B" would read back as two names. The command must refuse
    // it rather than write a file that test would misread.
    odd.Doc->InputList()[0]->SetName("A B");
    EXPECT_EQ(Cli("table", {"--vectors", Save(odd, "odd")}, &out, &err), 64);
    EXPECT_TRUE(Message(err).contains("\"A B\"")) << err.toStdString();
}

TEST_F(CliVectors, WaveformsOfTestsAndSettlingOpenInAViewer) {
    TCircuitKit latch;
    MakeSRLatch(latch);
    const QString l = Save(latch, "latch");
    const QString vcd = Dir.path() + "/latch.vcd";
    QString out, err;
    // Q stays 1 in the second row only because the memory of the first is kept. In the third row C
    // stands in the place of a value for S and sets the latch again.
    ASSERT_EQ(Cli("test", {"--vcd", vcd, l, Vectors("latch", "S R Q\n1 0 1\n0 0 1\nC 0 1\n")}, &out,
                  &err),
              0)
        << err.toStdString();
    const QByteArray dump = ReadAll(vcd);
    EXPECT_TRUE(dump.contains("$scope module latch $end"));
    // Three rows of one step each would end at #2; the row with C takes more, so #3 must appear.
    // The newline in each pattern keeps "#1" from matching "#10".
    for (const char* t : {"#0\n", "#1\n", "#3\n"})
        EXPECT_TRUE(dump.contains(t)) << t;
    EXPECT_EQ(Vcd2Fst(vcd), 0);

    TCircuitKit loop;
    MakeLoop(loop);
    const QString runVcd = Dir.path() + "/loop.vcd";
    // The waveform is written although the run fails to settle and exits with 1.
    EXPECT_EQ(Cli("run",
                  {"--settle", "--max-runs", "6", "--vcd", runVcd, Save(loop, "loop"), "A=1"}, &out,
                  &err),
              1);
    // One step per run, O changing at every one.
    const QByteArray runDump = ReadAll(runVcd);
    // Six runs take the times 0 to 5, so a #6 would mean one step too many.
    EXPECT_TRUE(runDump.contains("#5\n"));
    EXPECT_FALSE(runDump.contains("#6\n"));
    EXPECT_EQ(Vcd2Fst(runVcd), 0);
    // The folder does not exist, so the waveform cannot be written; that gives 65, as an
    // unreadable circuit does.
    EXPECT_EQ(
        Cli("run", {"--settle", "--vcd", Dir.path() + "/no/such/folder/x.vcd", l}, &out, &err), 65);
}

} // namespace
