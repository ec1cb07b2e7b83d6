// `wirebook-cli run --clock`: ticks of one input (to 0 and settle, to 1 and settle), the values
// as `run` prints them, the rate on standard error, a tick that does not settle, and bad usage.
#include "CliCircuitFixture.h"

#include "support/CircuitGen.h"

namespace {
using CliClock = CliCircuitTest;

// The value of the line "NAME - VALUE" of a listing, -1 when there is none.
long long ValueOf(const QString& listing, const QString& name) {
    for (const QString& line : listing.split(QLatin1Char('\n')))
        if (line.startsWith(name + QStringLiteral(" - ")))
            return line.mid(name.size() + 3).toLongLong();
    return -1;
}

TEST_F(CliClock, TheCounterCountsOneATick) {
    const QString counter = BinDir() + "/Projects/Counter4.wbk";
    QString out, err;
    // A tick with Clr at 1 clears the counter.
    ASSERT_EQ(
        RunCli({"run", "--lib", DefaultLibDir(), "--clock", "Clk", counter, "Clr=1"}, &out, &err),
        0)
        << err.toStdString();
    EXPECT_EQ(ValueOf(out, "Q"), 0);
    EXPECT_EQ(ValueOf(out, "Clk"), 1) << "the clock ends high";
    EXPECT_TRUE(Message(err).contains(QStringLiteral("1 ticks in"))) << err.toStdString();
    // From the state one tick leaves, every further tick adds one (modulo 16).
    ASSERT_EQ(RunCli({"run", "--lib", DefaultLibDir(), "--clock", "Clk", "--ticks", "1", counter,
                      "Clr=0"},
                     &out),
              0);
    const long long first = ValueOf(out, "Q");
    ASSERT_GE(first, 0);
    for (int ticks : {2, 5, 16, 41}) {
        ASSERT_EQ(RunCli({"run", "--lib", DefaultLibDir(), "--clock", "Clk", "--ticks",
                          QString::number(ticks), counter, "Clr=0"},
                         &out, &err),
                  0)
            << ticks;
        EXPECT_EQ(ValueOf(out, "Q"), (first + ticks - 1) % 16) << ticks;
        EXPECT_TRUE(Message(err).startsWith(QStringLiteral("%1 ticks in ").arg(ticks)))
            << err.toStdString();
    }
}

TEST_F(CliClock, ATickThatDoesNotSettleStopsTheClock) {
    TCircuitKit ring;
    MakeRing(ring); // oscillates while A is 1
    const QString file = Save(ring, "ring");
    QString out, err;
    EXPECT_EQ(Cli("run", {"--clock", "A", "--ticks", "3", "--max-runs", "20", file}, &out, &err),
              1);
    EXPECT_EQ(out.trimmed().split('\n').last(),
              "Tick 1: Did not settle after 20 runs: O kept changing");
    EXPECT_TRUE(Message(err).startsWith(QStringLiteral("0 ticks in "))) << err.toStdString();
}

TEST_F(CliClock, BadUsageIsRefused) {
    TCircuitKit bus;
    MakeBus32(bus);
    const QString file = Save(bus, "bus");
    const struct {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{"--clock", "Nope", file}, "no input named Nope"},
        {{"--clock", "In", file}, "the clock In is not a 1-bit input"},
        {{"--ticks", "3", file}, "--ticks goes with --clock"},
        {{"--clock", "In", "--settle", file}, "--clock excludes --runs and --settle"},
        {{"--clock", "In", "--runs", "2", file}, "--clock excludes --runs and --settle"},
        {{"--clock", "In", "--ticks", "0", file},
         "--ticks needs a whole number of at least 1, not 0"},
        {{"--max-runs", "3", file}, "--max-runs goes with --settle or --clock"},
    };
    for (const auto& c : cases) {
        QString err;
        EXPECT_EQ(Cli("run", c.Args, nullptr, &err), 64) << c.Message;
        EXPECT_EQ(Message(err), QString::fromLatin1(c.Message));
    }
}
} // namespace
