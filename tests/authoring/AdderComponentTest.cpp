// The whole path of a new component: a full adder of gates is compiled, installed into a new tab
// and placed twice as a 2-bit adder that must agree with the same adder made of gates; then
// adders nest further, three and four levels deep.
#include "authoring/CompileCommand.h"
#include "authoring/ComponentCompiler.h"
#include "authoring/ComponentInstaller.h"
#include "authoring/DefaultPictures.h"

#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

class AdderComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.IsValid());
        ASSERT_TRUE(host.Lib.Init(box.LibPath()));
        gates = GateIdsOf(host.Lib);
    }

    // Compile Component on `doc` with the dialog's default layout and a fitting body, answer Yes
    // to the offer, install into `tab`. Returns the new class's registry position.
    int32_t CompileAndInstall(TCircuitDoc& doc, const QString& docName, const QString& tab) {
        doc.SetDocName(docName);
        EXPECT_TRUE(PrepareCompileComponent(doc)) << host.WarningLines.join('\n').toStdString();
        TDesignSurface surface;
        surface.Show(doc);
        surface.Body = DefaultBody(surface.ImageWidth(), surface.ImageHeight());
        host.Answers = {TMsgResult::Yes};
        QString path;
        EXPECT_EQ(CompileBtnClick(doc, surface, host, box.TempPath(), &path),
                  TCompileOutcome::Install);
        TComponentInstaller installer(host.Lib);
        installer.OnLibraryChanged = [this] { ++paletteRebuilds; };
        installer.Show();
        const int existing = int(installer.TabNames().indexOf(tab));
        if (existing >= 0)
            installer.SetTabIndex(existing);
        else
            installer.NewTab(tab);
        EXPECT_EQ(installer.Install(path).Result, TComponentInstaller::TResult::Installed);
        EXPECT_FALSE(QFileInfo::exists(path));
        return FindClass(host.Lib, surface.ClassNameText.mid(1));
    }

    // Every input combination of an adder of `bits` bits gives the sum, in both circuits.
    void ExpectAdder(TCircuitDoc& doc, int bits, TCircuitDoc* twin = nullptr) {
        for (uint32_t a = 0; a < (1u << bits); ++a)
            for (uint32_t b = 0; b < (1u << bits); ++b)
                for (bool cin : {false, true}) {
                    const uint32_t sum = RunAdder(doc, bits, a, b, cin);
                    ASSERT_EQ(sum, a + b + uint32_t(cin)) << a << " + " << b << " + " << cin;
                    if (twin) {
                        ASSERT_EQ(RunAdder(*twin, bits, a, b, cin), sum);
                    }
                }
    }

    TAuthoringSandbox box;
    TFakeHost host;
    TGateIds gates;
    int paletteRebuilds = 0;
};

TEST_F(AdderComponentTest, AFullAdderComponentFormsA2BitAdderLikeItsGates) {
    TCircuitDoc fullAdder(host);
    BuildFullAdder(fullAdder, gates);
    ExpectAdder(fullAdder, 1);
    const int32_t fa =
        CompileAndInstall(fullAdder, QStringLiteral("Full Adder"), QStringLiteral("Adders"));
    ASSERT_GE(fa, 0);
    EXPECT_EQ(host.Lib.RegComponents()[size_t(fa)].ClassName, QStringLiteral("FullAdder"));

    // On the palette: a new shown tab at the end whose only item is the new class.
    ASSERT_EQ(host.Lib.Tabs().back().Name, QStringLiteral("Adders"));
    EXPECT_EQ(host.Lib.Tabs().back().Id, 1);
    ASSERT_EQ(host.Lib.Palettes().back().size(), 1u);
    EXPECT_EQ(host.Lib.Palettes().back()[0].Name, QStringLiteral("TFullAdder"));
    EXPECT_EQ(host.Lib.Palettes().back()[0].Rec.LibId, fa);
    EXPECT_TRUE(host.Lib.Palettes().back()[0].Rec.FileExists);
    EXPECT_EQ(paletteRebuilds, 1);

    TCircuitDoc adder(host), flat(host);
    BuildAdder2(adder, fa);
    BuildFlatAdder2(flat, GateIdsOf(host.Lib));
    ExpectAdder(adder, 2, &flat);
}

TEST_F(AdderComponentTest, ComponentsNestThreeAndFourLevelsDeep) {
    TCircuitDoc fullAdder(host);
    BuildFullAdder(fullAdder, gates);
    const int32_t fa =
        CompileAndInstall(fullAdder, QStringLiteral("Full Adder"), QStringLiteral("Adders"));
    ASSERT_GE(fa, 0);

    TCircuitDoc adder2(host);
    BuildAdder2(adder2, fa);
    const int32_t a2 =
        CompileAndInstall(adder2, QStringLiteral("Adder 2"), QStringLiteral("Adders"));
    ASSERT_GE(a2, 0);
    EXPECT_EQ(host.Lib.Palettes().back().size(), 2u);

    // Gates inside full adders inside 2-bit adders inside a 4-bit circuit.
    TCircuitDoc adder4(host);
    BuildAdder4(adder4, a2);
    ExpectAdder(adder4, 4);

    // And one level more: the 4-bit circuit itself as a component, placed alone.
    const int32_t a4 = CompileAndInstall(adder4, QStringLiteral("Adder 4"), QStringLiteral("Wide"));
    ASSERT_GE(a4, 0);
    const TLibComponent& rec = host.Lib.RegComponents()[size_t(a4)];
    EXPECT_EQ(rec.InputPosArray.size(), 9u);
    EXPECT_EQ(rec.OutputPosArray.size(), 5u);
    EXPECT_TRUE(CodeFitsMemory(rec.Code, size_t(rec.MemoryLen)));

    TCircuitDoc top(host);
    TCircuitBuilder b(top);
    TBaseComponent* u = b.AddComponent(a4, 300, 100);
    // Pin order is the 4-bit circuit's input list: its low half's markers first.
    const char* ins[] = {"A0", "A1", "B0", "B1", "Cin", "A2", "A3", "B2", "B3"};
    const char* outs[] = {"S0", "S1", "S2", "S3", "Cout"};
    for (int i = 0; i < 9; ++i) {
        TIOMarker* m = b.AddInput(ecInput1, 220, 110 + 10 * i, QString::fromLatin1(ins[i]));
        b.Connect(TCircuitBuilder::Out(m), TCircuitBuilder::In(u, i));
    }
    for (int i = 0; i < 5; ++i) {
        TIOMarker* m = b.AddOutput(ecOutput1, 410, 110 + 10 * i, QString::fromLatin1(outs[i]));
        b.Connect(TCircuitBuilder::Out(u, i), TCircuitBuilder::In(m));
    }
    ExpectAdder(top, 4);
}

TEST_F(AdderComponentTest, CompileComponentOpensTheDialogOnlyWithoutErrors) {
    TCircuitDoc clean(host);
    BuildFullAdder(clean, gates);
    EXPECT_TRUE(PrepareCompileComponent(clean));
    EXPECT_EQ(host.WarningCalls, 0);

    TCircuitDoc straight(host); // an output wired straight to an input: a warning only
    TCircuitBuilder b(straight);
    b.Connect(TCircuitBuilder::Out(b.AddInput(ecInput1, 20, 100)),
              TCircuitBuilder::In(b.AddOutput(ecOutput1, 200, 100)));
    EXPECT_TRUE(PrepareCompileComponent(straight));
    EXPECT_EQ(host.WarningCalls, 1);
    EXPECT_EQ(host.WarningCaption, QStringLiteral("Warning"));

    TCircuitDoc empty(host); // no inputs, no outputs: errors
    EXPECT_FALSE(PrepareCompileComponent(empty));
    EXPECT_EQ(host.WarningCalls, 2);
    EXPECT_EQ(host.WarningCaption, QStringLiteral("Error"));
}

} // namespace
