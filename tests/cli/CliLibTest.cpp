// `wirebook-cli lib`: the listing of a library, its warnings and the exit statuses.
#include "library/Lib.h"
#include "library/LibIndex.h"

#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Faults in single components are only warnings: the status stays 0 and the rest of the library is
// listed.
TEST(CliLib, ListsWarningsThenTabsAndItems) {
    TTestLibrary dir;
    ASSERT_TRUE(dir.AddComponentFile("Gates", "And", TestKey("And")));
    ASSERT_TRUE(dir.AddComponentFile("Gates", "Or", TestKey("Or")));
    // The file's key differs from the one the index gives for TOdd. That brings a warning but
    // keeps the item in the listing, while TGone, which has no file at all, is left out.
    ASSERT_TRUE(dir.AddComponentFile("Gates", "Odd", TestKey("not the index key")));
    ASSERT_TRUE(dir.AddComponentFile("Spare", "Not", TestKey("Not")));
    // The number after each name is its visibility: 0 adds "(hidden)" to that line only, so TNot
    // has no mark although its tab is hidden.
    std::vector<TIndexTab> tabs = {
        {"Gates",
         1,
         {{"TAnd", 1, TestKey("And"), {}},
          {"TGone", 1, TestKey("Gone"), {}},
          {"TOr", 0, TestKey("Or"), {}},
          {"TOdd", 1, TestKey("Odd"), {}}}},
        {"Spare", 0, {{"TNot", 1, TestKey("Not"), {}}}},
        {"Empty", 1, {}},
    };
    ASSERT_TRUE(dir.WriteIndex(LibIndexBytes(tabs)));
    QString out;
    QString err;
    ASSERT_EQ(RunCli({"lib", "--lib", dir.Path()}, &out, &err), 0) << err.toStdString();
    // Warnings come before the first tab, and the order of the index is kept throughout. A tab
    // without items still gets its line.
    EXPECT_EQ(out.toStdString(), "Warning: File \"TGone.ga\" not exists!\n"
                                 "Warning: Component \"TOdd.ga\" keys do not match!\n"
                                 "Tab Gates\n"
                                 "  TAnd\n"
                                 "  TOr (hidden)\n"
                                 "  TOdd\n"
                                 "Tab Spare (hidden)\n"
                                 "  TNot\n"
                                 "Tab Empty\n");
    EXPECT_FALSE(err.contains(QStringLiteral("Warning"))); // warnings go to stdout
}

TEST(CliLib, DamagedLibraryExitsWith65AndTheMessage) {
    TTestLibrary malformed;
    ASSERT_TRUE(malformed.WriteIndex("<Wirebook><Tab>"));
    TTestLibrary truncated;
    ASSERT_TRUE(
        truncated.WriteIndex(LibIndexBytes({{"Gates", 1, {{"TAnd", 1, TestKey("And"), {}}}}})));
    ASSERT_TRUE(truncated.WriteFile("Gates/TAnd.ga", QByteArray("\x10\x00\x00\x00BM", 6)));
    TTestLibrary noIndex;
    // The three libraries have a malformed index, a component file that is too short and no index
    // at all. Unlike a missing component file, one that cannot be read makes the whole library
    // fail.
    for (const QString& path : {malformed.Path(), truncated.Path(), noIndex.Path()}) {
        QString out;
        QString err;
        EXPECT_EQ(RunCli({"lib", "--lib", path}, &out, &err), 65) << path.toStdString();
        // The message is a line of its own (the platform may add diagnostics of its own).
        EXPECT_TRUE(err.split('\n').contains(TLibrary::DamagedMessage)) << err.toStdString();
        // The listing must not have started when the damage is found.
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(CliLib, BadUsageExitsWith64) {
    TTestLibrary dir;
    // An index without tabs is valid, so the refusals below come from the arguments alone; the
    // last run proves it by giving 0 and printing nothing for the same folder.
    ASSERT_TRUE(dir.WriteIndex("<Wirebook/>"));
    EXPECT_EQ(RunCli({"lib", "--lib", dir.Path(), "extra"}), 64);
    EXPECT_EQ(RunCli({"lib", "--lib"}), 64);
    EXPECT_EQ(RunCli({"lib", "--lib", dir.Path(), "--bogus"}), 64);
    QString out;
    EXPECT_EQ(RunCli({"lib", "--lib", dir.Path()}, &out), 0);
    EXPECT_TRUE(out.isEmpty());
}

} // namespace
