// `wirebook-cli run`: input values from the command line, N runs from the memory each leaves,
// the IO Results listing, and the exit statuses of bad usage and unreadable files.
#include "CliCircuitFixture.h"

#include "library/Lib.h"

using CliRun = CliCircuitTest;

// The last call gives no values and both inputs print 0, so an input left out reads 0 and nothing
// carries over from the calls before. The word True is echoed as 1: the listing shows numbers
// whatever notation was typed.
TEST_F(CliRun, PrintsTheIOResultsOfOneRun) {
    TCircuitKit k;
    MakeAnd(k);
    const QString file = Save(k, "and");
    QString out, err;
    ASSERT_EQ(Cli("run", {file, "A=1", "B=True"}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(out, Lines({"Inputs:", "A - 1", "B - 1", "Outputs:", "O - 1"}));
    ASSERT_EQ(Cli("run", {file, "A=1", "B=False"}, &out), 0);
    EXPECT_EQ(out, Lines({"Inputs:", "A - 1", "B - 0", "Outputs:", "O - 0"}));
    ASSERT_EQ(Cli("run", {file}, &out), 0);
    EXPECT_EQ(out, Lines({"Inputs:", "A - 0", "B - 0", "Outputs:", "O - 0"}));
}

// Negative and hexadecimal arguments must come back as the unsigned decimal of the same 32 bits,
// so -1 prints as 4294967295.
TEST_F(CliRun, AllThirtyTwoBitsInEveryNotation) {
    TCircuitKit k;
    MakeBus32(k);
    const QString file = Save(k, "bus");
    struct Case {
        const char* arg;
        QString value;
    } cases[] = {
        {"In=4294967295", "4294967295"},  {"In=-1", "4294967295"},
        {"In=0xDEADBEEF", "3735928559"},  {"In=0x80000001", "2147483649"},
        {"In=-2147483648", "2147483648"}, {"In=5", "5"},
    };
    for (const Case& c : cases) {
        QString out;
        ASSERT_EQ(Cli("run", {file, c.arg}, &out), 0) << c.arg;
        const QStringList lines = out.split('\n');
        // "Inputs:", then In with its 32 bit lines, "Outputs:", Out with its 32, and the empty
        // string that split leaves after the last newline. That puts Out at index 1 + 33 + 1 = 35
        // and its bit 0 at 36.
        ASSERT_EQ(lines.size(), 1 + 33 + 1 + 33 + 1) << c.arg;
        EXPECT_EQ(lines[1], "In - " + c.value) << c.arg;
        EXPECT_EQ(lines[35], "Out - " + c.value) << c.arg;
        // For -2147483648 the value is 2147483648, so only bit 31 is set and only the line "  #31
        // - 1" ends in 1.
        const uint32_t v = c.value.toUInt();
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(lines[36 + i], QStringLiteral("  #%1 - %2").arg(i).arg((v >> i) & 1u))
                << c.arg;
    }
}

// Both inputs named A feed the same And gate, so O is 1 only if the single argument reached both
// of them.
TEST_F(CliRun, EveryInputOfTheGivenNameIsSet) {
    TCircuitKit k;
    auto* g = k.Gate(k.Gates.And, 0, 0, "G");
    k.B.Connect(TCircuitKit::Out(k.Input("A", 0)), TCircuitKit::In(g, 0));
    k.B.Connect(TCircuitKit::Out(k.Input("A", 1)), TCircuitKit::In(g, 1));
    k.B.Connect(TCircuitKit::Out(g), TCircuitKit::In(k.Output("O")));
    const QString file = Save(k, "twins");
    QString out;
    ASSERT_EQ(Cli("run", {file, "A=1"}, &out), 0);
    EXPECT_EQ(out, Lines({"Inputs:", "A - 1", "A - 1", "Outputs:", "O - 1"}));
}

TEST_F(CliRun, RunsKeepTheMemoryOfThePreviousRun) {
    TCircuitKit k;
    MakeLoop(k);
    const QString file = Save(k, "loop");
    // Each call must start from fresh memory. If the memory outlived a call, the call with two
    // runs would end on the third flip and print 1 instead of 0.
    for (int runs = 1; runs <= 4; ++runs) {
        QString out;
        ASSERT_EQ(Cli("run", {"--runs", QString::number(runs), file, "A=1"}, &out), 0);
        // O = not (A and O) starts from 0: run 1 gives 1, run 2 gives 0, so with A at 1 an odd
        // count ends on 1.
        const QString o = runs % 2 ? "O - 1" : "O - 0";
        EXPECT_EQ(out, Lines({"Inputs:", "A - 1", "Outputs:", o})) << runs;
    }
}

TEST_F(CliRun, BadUsageAndBadValuesExitWith64) {
    TCircuitKit k;
    MakeAnd(k);
    auto* bus = k.B.AddInput(ecInput8, 100, 600, "Bus");
    k.Dangle(TCircuitKit::Out(bus, 0));
    const QString file = Save(k, "and");
    // A has one bit, so 2 does not fit, and the words are case-sensitive: "true" is refused where
    // "True" is taken. The Bus numbers lie just past either end of the accepted range, -2147483648
    // to 4294967295, or are malformed.
    const QStringList cases[] = {
        {file, "A=2"},
        {file, "A=true"},
        {file, "A="},
        {file, "Bus=4294967296"},
        {file, "Bus=0x100000000"},
        {file, "Bus=-2147483649"},
        {file, "Bus=12a"},
        {file, "Bus=0x"},
        {file, "Bus= 5"},
        {file, "A"},
        {file, "=1"},
        {file, "Nope=1"},
        {"--runs", "0", file},
        {"--runs", "x", file},
        {"--runs", file},
        {},
        {file, "--bogus"},
    };
    for (const QStringList& args : cases) {
        QString out, err;
        EXPECT_EQ(Cli("run", args, &out, &err), 64) << args.join(' ').toStdString();
        EXPECT_FALSE(err.trimmed().isEmpty()) << args.join(' ').toStdString();
        // An empty stdout shows that the arguments are refused before any part of the listing is
        // printed.
        EXPECT_TRUE(out.isEmpty()) << args.join(' ').toStdString();
    }
}

TEST_F(CliRun, UnreadableFileOrLibraryExitsWith65) {
    QString err;
    EXPECT_EQ(Cli("run", {Dir.path() + "/missing.wbk"}, nullptr, &err), 65);
    EXPECT_EQ(Message(err), TCircuitDoc::DamagedFileMessage);

    const QString junk = Dir.path() + "/junk.wbk";
    // The length is spelled out because QByteArray would otherwise stop at the first zero byte and
    // hold one byte instead of three.
    ASSERT_TRUE(WriteAll(junk, QByteArray("\x07\x00\x00", 3)));
    EXPECT_EQ(Cli("run", {junk}, nullptr, &err), 65);
    EXPECT_EQ(Message(err), TCircuitDoc::DamagedFileMessage);

    TCircuitKit k;
    MakeAnd(k);
    const QString file = Save(k, "and");
    // The circuit itself is sound here, so only the library folder can fail. The status is the
    // same 65; the message is what tells the two causes apart.
    EXPECT_EQ(RunCli({"run", "--lib", Dir.path() + "/NoLib", file}, nullptr, &err), 65);
    EXPECT_EQ(Message(err), TLibrary::DamagedMessage);
}
