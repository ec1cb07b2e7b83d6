// Live Mode, the Poke tool and the value editor in the main window: pokes and edits run the
// circuit with no F9, the values equal what a fresh build and settle gives, a circuit that does
// not settle says so, and outside Live Mode a poke only sets the value.
#include "ViewFixture.h"

#include "history/History.h"
#include "shell/LiveRun.h"
#include "support/CircuitBuilder.h"
#include "support/TestUtil.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class Live : public ViewTest {
protected:
    void SetLive(bool on) {
        Form->ActLive->setChecked(on);
        Form->ActLiveExecute();
    }
    // What the event loop would run next.
    void Settle() { Form->Live().Flush(); }
    // Builds in a scratch document of the window's library; Load puts it into the active one, as
    // reading a file does (every node numbered).
    std::unique_ptr<TCircuitDoc> Scratch;
    // Gates that compute (the window's sample library has only stand-ins).
    TGateIds Gates;
    void SetUp() override {
        ViewTest::SetUp();
        Gates = RegisterTestGates(Form->Lib());
        Scratch = std::make_unique<TCircuitDoc>(*Form);
    }
    void TearDown() override {
        Scratch.reset();
        ViewTest::TearDown();
    }
    // A new session: the window goes (writing its settings) and another one starts.
    void Restart() {
        Scratch.reset();
        Form.reset();
        StartForm();
        Gates = RegisterTestGates(Form->Lib());
        Scratch = std::make_unique<TCircuitDoc>(*Form);
    }
    TCircuitBuilder B() { return TCircuitBuilder(*Scratch); }
    void Load() {
        ASSERT_EQ(Doc().LoadFromBytes(Scratch->SaveToBytes()), TCircuitDoc::TLoadStatus::Ok);
        Scratch = std::make_unique<TCircuitDoc>(*Form);
    }
    // A 1-bit input `in` -> Not -> a 1-bit output `out`, in the rows at y = 100.
    void AddInverter(TCircuitBuilder& b, const char* in, const char* out) {
        TIOMarker* from = b.AddInput(ecInput1, 100, 100, QString::fromLatin1(in));
        TBaseComponent* gate = b.AddComponent(Gates.Not, 200, 90);
        TIOMarker* to = b.AddOutput(ecOutput1, 400, 100, QString::fromLatin1(out));
        b.Connect(TCircuitBuilder::Out(from), TCircuitBuilder::In(gate));
        b.Connect(TCircuitBuilder::Out(gate), TCircuitBuilder::In(to));
    }
    // In (1 bit) -> Not -> Out, and an 8-bit input straight to an 8-bit output (bits 0 to 3).
    void MakeCircuit() {
        TCircuitBuilder b = B();
        AddInverter(b, "In", "Out");
        TIOMarker* bus = b.AddInput(ecInput8, 100, 300, QStringLiteral("Bus"));
        TIOMarker* shown = b.AddOutput(ecOutput8, 400, 300, QStringLiteral("Shown"));
        for (int bit = 0; bit < 4; ++bit)
            b.Connect(TCircuitBuilder::Out(bus, bit), TCircuitBuilder::In(shown, bit));
        Load();
    }
    TIOMarker& In(const char* name) {
        for (const auto& m : Doc().InputList())
            if (m->Name() == QLatin1String(name)) return *m;
        throw std::runtime_error(name);
    }
    uint32_t Out(const char* name) {
        for (const auto& m : Doc().OutputList())
            if (m->Name() == QLatin1String(name)) return Doc().OutputWord(*m);
        throw std::runtime_error(name);
    }
    QPointF Body(const TElement& e) const { return QPointF(e.X() + 5, e.Y() + 5); }
    void Key(QWidget* to, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }
};

TEST_F(Live, PokesAndEditsRunTheCircuitWithNoF9) {
    MakeCircuit();
    SetLive(true);
    Settle();
    EXPECT_EQ(Out("Out"), 1u) << "turning Live Mode on runs the document";
    EXPECT_EQ(Form->StatusText(4), QStringLiteral("Stable after 1 run"));

    const size_t steps = Doc().History().Count();
    Choose(ecPoke);
    ClickAt(Body(In("In")));
    EXPECT_TRUE(In("In").Value());
    Settle();
    EXPECT_EQ(Out("Out"), 0u);
    // The wire from the Not gate shows the new value (red 1, blue 0).
    const TLinkNode& wire = *Doc().LinkList()[1]->Nodes.front();
    EXPECT_EQ(Doc().NodeColor(wire), cBlue);
    EXPECT_EQ(Doc().ProbeOf(wire), TCircuitDoc::TProbe::Zero);

    // A bit's stub toggles that bit; the multi-bit output follows.
    ClickAt(Aim(In("Bus"), true) + QPointF(0, 2 * Doc().CellSize()));
    Settle();
    EXPECT_EQ(In("Bus").IntVal(), 4u);
    EXPECT_EQ(Out("Shown"), 4u);
    EXPECT_EQ(Doc().History().Count(), steps) << "pokes are no steps";

    // An edit in Live Mode: a second Not after the first, its output on a new marker. The values
    // are those a fresh build and settle of the saved circuit gives.
    // (Pasted: one edit step, as the editor makes it.)
    Choose(ecSelect);
    {
        TCircuitBuilder b = B();
        AddInverter(b, "X", "Out2");
        ASSERT_TRUE(
            Doc().PasteCircuit(Scratch->SaveToBytes(), QPoint(100, 500), QStringLiteral("Paste")));
    }
    Settle();
    EXPECT_TRUE(Doc().BuildCurrent());
    TCircuitDoc fresh(*Form);
    ASSERT_EQ(fresh.LoadFromBytes(Doc().SaveToBytes()), TCircuitDoc::TLoadStatus::Ok);
    // The file does not keep input values: the fresh copy takes them from the document.
    for (size_t k = 0; k < fresh.InputList().size(); ++k)
        fresh.InputList()[k]->SetWord(Doc().InputList()[k]->Word());
    ASSERT_TRUE(fresh.RunUntilStable(TSettleResult::DefaultMaxRuns).Settled);
    ASSERT_EQ(fresh.OutputList().size(), Doc().OutputList().size());
    for (size_t k = 0; k < fresh.OutputList().size(); ++k)
        EXPECT_EQ(Doc().ShownOutputs().Word(k), fresh.ShownOutputs().Word(k)) << k;
    ASSERT_EQ(fresh.LinkList().size(), Doc().LinkList().size());
    for (size_t k = 0; k < fresh.LinkList().size(); ++k)
        EXPECT_EQ(Doc().NodeColor(*Doc().LinkList()[k]->Nodes.front()),
                  fresh.NodeColor(*fresh.LinkList()[k]->Nodes.front()))
            << "link " << k;
    EXPECT_EQ(Out("Out2"), 1u) << "X is 0";

    // Undo in Live Mode runs again: the pasted part is gone and nothing shows a stale value.
    Form->ActUndo->trigger();
    Settle();
    EXPECT_TRUE(Doc().BuildCurrent());
    EXPECT_EQ(Doc().OutputList().size(), 2u);
    EXPECT_EQ(Out("Out"), 0u);
    EXPECT_EQ(Form->StatusText(4), QStringLiteral("Stable after 1 run"));
}

TEST_F(Live, ACircuitThatDoesNotSettleSaysSo) {
    // A ring of three Not gates behind an And: with A at 1 it oscillates.
    TCircuitBuilder b = B();
    const int32_t andId = Gates.And, notId = Gates.Not;
    TIOMarker* in = b.AddInput(ecInput1, 100, 100, QStringLiteral("A"));
    TBaseComponent* g = b.AddComponent(andId, 300, 100, QStringLiteral("G"));
    TBaseComponent* n1 = b.AddComponent(notId, 500, 100);
    TBaseComponent* n2 = b.AddComponent(notId, 700, 100);
    TBaseComponent* n3 = b.AddComponent(notId, 900, 100);
    b.Connect(TCircuitBuilder::Out(in), TCircuitBuilder::In(g, 0));
    b.Connect(TCircuitBuilder::Out(g), TCircuitBuilder::In(n1));
    b.Connect(TCircuitBuilder::Out(n1), TCircuitBuilder::In(n2));
    b.Connect(TCircuitBuilder::Out(n2), TCircuitBuilder::In(n3));
    TLink* back = b.Connect(TCircuitBuilder::Out(n3), TCircuitBuilder::In(g, 1));
    b.ConnectToLink(TCircuitBuilder::In(b.AddOutput(ecOutput1, 4000, 160, QStringLiteral("O"))),
                    back, 0);
    Load();
    TIOMarker* a = &In("A");
    SetLive(true);
    Settle();
    EXPECT_EQ(Form->StatusText(4), QStringLiteral("Stable after 2 runs"));
    Doc().SetInputValue(*a, 1);
    Settle();
    EXPECT_TRUE(Form->StatusText(4).startsWith(QStringLiteral("Did not settle after 1000 runs")))
        << Form->StatusText(4).toStdString();
    Doc().SetInputValue(*a, 0);
    Settle();
    EXPECT_TRUE(Form->StatusText(4).startsWith(QStringLiteral("Stable"))) << "and it recovers";
}

TEST_F(Live, OutsideLiveModeAPokeOnlySetsTheValue) {
    MakeCircuit();
    Form->ActRun->trigger();
    EXPECT_EQ(Out("Out"), 1u);
    Choose(ecPoke);
    ClickAt(Body(In("In")));
    Settle();
    EXPECT_TRUE(In("In").Value());
    EXPECT_EQ(Out("Out"), 1u) << "no run without Live Mode";
    Form->ActRun->trigger();
    EXPECT_EQ(Out("Out"), 0u);

    // Right click and Escape put the tool down; a double click with the arrow pokes.
    Send(QEvent::MouseButtonPress, ToSurface({700, 700}), Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, ToSurface({700, 700}), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Doc().Tool(), ecSelect);
    Choose(ecPoke);
    Key(View, Qt::Key_Escape);
    EXPECT_EQ(Doc().Tool(), ecSelect);
    const QPointF at = ToSurface(Body(In("In")));
    ClickAt(Body(In("In")));
    Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(In("In").Value());
    // Enter on the selected input pokes it too.
    ClickAt(Body(In("In")));
    ASSERT_EQ(Doc().SelectedInputList().size(), 1u);
    Key(View, Qt::Key_Return);
    EXPECT_TRUE(In("In").Value());
}

TEST_F(Live, TheValueEditorTakesEveryFormAndRefusesBadValues) {
    MakeCircuit();
    SetLive(true);
    Settle();
    Choose(ecPoke);
    TIOMarker& bus = In("Bus");
    struct TCase {
        const char* Text;
        uint32_t Want;
    };
    for (const TCase& c : {TCase{"12", 12}, TCase{"0x0F", 15}, TCase{"0b101", 5}, TCase{"-1", 255},
                           TCase{"-128", 128}}) {
        ClickAt(Body(bus));
        QLineEdit* editor = View->ValueEditor();
        ASSERT_NE(editor, nullptr) << "a click on the body opens the value editor";
        EXPECT_EQ(editor->text(), QString::number(bus.IntVal()));
        editor->setText(QString::fromLatin1(c.Text));
        Key(editor, Qt::Key_Return);
        EXPECT_EQ(View->ValueEditor(), nullptr);
        EXPECT_EQ(bus.IntVal(), c.Want) << c.Text;
        Settle();
        EXPECT_EQ(Out("Shown"), c.Want & 0xF) << c.Text;
    }
    // A bad value: refused with a message, nothing changed, the editor still open.
    ClickAt(Body(bus));
    QLineEdit* editor = View->ValueEditor();
    ASSERT_NE(editor, nullptr);
    for (const char* bad : {"300", "-129", "0x100", "twelve", ""}) {
        Form->Asked.clear();
        editor->setText(QString::fromLatin1(bad));
        Key(editor, Qt::Key_Return);
        ASSERT_EQ(Form->Asked.size(), 1u) << bad;
        EXPECT_EQ(Form->Asked.front().Icon, TMsgIcon::Error);
        EXPECT_EQ(View->ValueEditor(), editor) << bad;
        EXPECT_EQ(bus.IntVal(), 128u) << bad;
    }
    EXPECT_EQ(Form->Asked.front().Text,
              QStringLiteral("\"\" is not a number: decimal, 0x hex or 0b binary"));
    // Escape leaves the value as it was.
    editor->setText(QStringLiteral("7"));
    Key(editor, Qt::Key_Escape);
    EXPECT_EQ(View->ValueEditor(), nullptr);
    EXPECT_EQ(bus.IntVal(), 128u);
}

TEST_F(Live, LiveModeIsRememberedInTheSettings) {
    SetLive(true);
    Restart();
    EXPECT_TRUE(Form->ActLive->isChecked());
    EXPECT_TRUE(Form->Live().On());
    SetLive(false);
    Restart();
    EXPECT_FALSE(Form->Live().On());
}

// The clock chosen for a saved circuit comes back in the next session, kept in the settings file;
// the circuit file does not change.
TEST_F(Live, TheClockChoiceIsRememberedPerFileNotInIt) {
    const QString path = TempFile(QStringLiteral("with clock=1 [x].wbk"));
    WriteSampleCircuit(path);
    const QByteArray bytes = ReadAll(path);
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    ASSERT_EQ(Form->ActivDoc->DocPath(), path);
    EXPECT_EQ(Form->ClockOf(Form->ActivDoc).Marker, QString()) << "none chosen yet";
    Form->SetClockOf(Form->ActivDoc, {QStringLiteral("In"), 5});
    Restart();
    Form->OpenNames = {path};
    Form->ActOpenExecute();
    EXPECT_EQ(Form->ClockOf(Form->ActivDoc), (TClockSetting{QStringLiteral("In"), 5}));
    EXPECT_EQ(ReadAll(path), bytes);
    // Chosen in the dialog: it offers the 1-bit inputs with the remembered choice.
    Form->ActClock->trigger();
    EXPECT_EQ(Form->ShownCaptions.back(), QStringLiteral("Clock"));
}
// A document changed while another tab is active runs when it is shown again; a library change
// builds the active document anew.
TEST_F(Live, TabsAndLibraryChangesRunWhenTheyComeIntoView) {
    MakeCircuit();
    SetLive(true);
    Settle();
    TCircuitDoc& first = Doc();
    ASSERT_EQ(Out("Out"), 1u);
    Form->ActNewExecute();
    ASSERT_NE(&Doc(), &first);
    Settle();
    first.SetInputValue(*first.InputList()[0], 1);
    Settle();
    EXPECT_EQ(first.OutputWord(*first.OutputList()[0]), 1u) << "not the active document";
    Form->DocPageControl()->setCurrentIndex(0);
    ASSERT_EQ(&Doc(), &first);
    Settle();
    EXPECT_EQ(Out("Out"), 0u) << "shown again, it runs";

    const TProgram* before = Doc().Program().get();
    Form->Live().LibraryChanged();
    Settle();
    EXPECT_NE(Doc().Program().get(), before) << "built anew after a library change";
    EXPECT_EQ(Out("Out"), 0u);
    // Nothing changed since: nothing runs (the program stays).
    before = Doc().Program().get();
    Form->Live().ActiveChanged();
    Settle();
    EXPECT_EQ(Doc().Program().get(), before);
}
} // namespace
