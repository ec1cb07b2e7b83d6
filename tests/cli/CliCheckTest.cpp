// `wirebook-cli check`: nothing for a clean circuit, else the caption and the findings; the exit
// status is the result code.
#include "CliCircuitFixture.h"

using CliCheck = CliCircuitTest;

// Each case gets a fresh kit, is saved under its own name and is then checked by the tool: 0 for
// clean, 1 for errors, 2 for warnings only.
TEST_F(CliCheck, ResultCodeCaptionAndLines) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below must stay without captures.
        void (*make)(TCircuitKit&);
        int status;
        QString out;
    } cases[] = {
        {"clean", MakeXor, 0, ""},
        {"errors",
         [](TCircuitKit& k) {
             // The complete And circuit adds no findings, so the two lines come from Idle and Bare
             // alone.
             MakeAnd(k);
             k.Input("Idle", 3);
             k.Output("Bare", 3);
         },
         1, "Error\nInput: \"Idle\" not assign\nOutput: \"Bare\" not assign\n"},
        {"warnings",
         [](TCircuitKit& k) {
             k.B.Connect(TCircuitKit::Out(k.Input("I")), TCircuitKit::In(k.Output("O")));
         },
         2, "Warning\nRedundancy IO: I<->O\n"},
        {"empty", [](TCircuitKit&) {}, 1, "Error\nNo Inputs\nNo Outputs\n"},
    };
    for (const Case& c : cases) {
        TCircuitKit k;
        c.make(k);
        const QString file = Save(k, c.name);
        QString out, err;
        EXPECT_EQ(Cli("check", {file}, &out, &err), c.status) << c.name << err.toStdString();
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST_F(CliCheck, UsageAndUnreadableFile) {
    QString err;
    EXPECT_EQ(Cli("check", {}, nullptr, &err), 64);
    // Two files are refused as usage (64), not as a read failure (65).
    EXPECT_EQ(Cli("check", {"a.wbk", "b.wbk"}, nullptr, &err), 64);
    EXPECT_EQ(Cli("check", {Dir.path() + "/none.wbk"}, nullptr, &err), 65);
    EXPECT_EQ(Message(err), TCircuitDoc::DamagedFileMessage);
}
