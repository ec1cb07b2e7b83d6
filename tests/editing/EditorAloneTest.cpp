// The editor on its own: the pointer handlers working on a bare circuit, an editing session, a
// viewport and a spatial index, with a recording site in place of a document and no tree. What it
// draws is compiled from the const circuit and simulated, and checked against the gates' truth
// tables; the circuit keeps its rules after every event.
#include "compiler/Compile.h"
#include "compiler/Simulation.h"
#include "document/CrcDoc.h"
#include "editing/CircuitEditor.h"
#include "files/CircuitFile.h"
#include "library/Lib.h"
#include "model/CircuitCheck.h"
#include "model/Connection.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {
struct TRecordingSite : TEditorSite {
    TLibrary* Lib = nullptr;
    int Repaints = 0, Modified = 0, ToolResets = 0, EditsBegun = 0, EditsEnded = 0, Inspected = 0;
    QPoint Pointer{-1, -1};
    TLibrary& Library() const override { return *Lib; }
    void Repaint() override { ++Repaints; }
    void PointerMoved(int32_t x, int32_t y) override { Pointer = QPoint(x, y); }
    void MarkModified() override { ++Modified; }
    void ToolReset() override { ++ToolResets; }
    void Inspect(TComponentType, void*) override { ++Inspected; }
    void HideInspector() override {}
    void RefreshInspector() override {}
    bool HighlightingLinks() const override { return false; }
    void ForgetWireValues() override {}
    void EditBegins() override { ++EditsBegun; }
    void EditEnded() override { ++EditsEnded; }
    std::vector<const TIOMarker*> Changed, EditAsked;
    void InputChanged(TIOMarker& m) override { Changed.push_back(&m); }
    void EditInputValue(TIOMarker& m) override { EditAsked.push_back(&m); }
};

class EditorAlone : public ::testing::Test {
protected:
    TLibrary lib{1u};
    TGateIds gates = RegisterTestGates(lib);
    TCircuit circuit;
    TEditSession session;
    TViewport viewport{0, 0, 1000, 800};
    TTreeBinding tree; // on no tree
    TSpatialIndex spatial;
    TRecordingSite site;
    TCircuitEditor editor{circuit, session, viewport, tree, spatial, site};

    void SetUp() override { site.Lib = &lib; }

    void Check() const {
        const QStringList broken = CheckCircuit(circuit, lib);
        ASSERT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
    }
    void Click(QPoint p) {
        editor.MouseMove({}, p.x(), p.y());
        editor.MouseDown(Qt::LeftButton, {}, p.x(), p.y());
        editor.MouseUp(Qt::LeftButton, {}, p.x(), p.y());
        Check();
    }
    TElement* Place(int32_t tool, QPoint p) {
        session.Tool = tool;
        Click(p);
        EXPECT_EQ(session.Tool, ecSelect) << "placing without Ctrl goes back to the arrow";
        if (IsMarkerCode(tool))
            return IsInputMarkerCode(tool) ? circuit.InputList.back().get()
                                           : circuit.OutputList.back().get();
        return circuit.ComponentList.back().get();
    }
    // A pointer position in pin `pin`'s zone that snaps to its connection point.
    QPoint Aim(const TElement& e, bool output, int pin) const {
        const QPoint at = ConnectionPoint(e, output, pin, lib, circuit.CellSize);
        const bool zoneRight = e.IsMarker() ? !IsInputMarkerCode(e.LibID()) : !output;
        return QPoint(at.x() + (zoneRight ? 3 : -3), at.y());
    }
    TLink* Wire(std::initializer_list<QPoint> points) {
        session.Tool = ecLink;
        const size_t before = circuit.LinkList.size();
        for (QPoint p : points)
            Click(p);
        EXPECT_EQ(circuit.LinkList.size(), before + 1);
        return circuit.LinkList.back().get();
    }
    // The outputs the circuit computes for inputs `in`, compiled from the const circuit.
    std::vector<uint32_t> Run(const std::vector<uint32_t>& in) {
        const TCircuit& frozen = circuit;
        TBuild build = Compile(frozen, lib);
        if (build.Unnumbered) {
            circuit.NumberNodes();
            build = Compile(frozen, lib);
        }
        EXPECT_FALSE(build.Unnumbered);
        TSimulation sim(build.Program);
        for (size_t k = 0; k < in.size(); ++k)
            sim.SetInput(k, in[k]);
        sim.Run();
        return sim.Outputs();
    }
};

TEST_F(EditorAlone, DrawsAHalfAdderThatComputesWithoutADocument) {
    TElement* a = Place(ecInput1, {100, 100});
    TElement* b = Place(ecInput1, {100, 200});
    TElement* xr = Place(gates.Xor, {300, 90});
    TElement* nd = Place(gates.And, {300, 190});
    TElement* s = Place(ecOutput1, {400, 110});
    TElement* c = Place(ecOutput1, {400, 210});
    EXPECT_EQ(site.ToolResets, 6);
    EXPECT_EQ(site.Pointer, QPoint(400, 210));
    EXPECT_EQ(a->Name(), QStringLiteral("Input1"));
    EXPECT_EQ(nd->Name(), QStringLiteral("And1"));

    Wire({Aim(*a, false, 0), Aim(*xr, false, 0)});
    TLink* bWire = Wire({Aim(*b, false, 0), Aim(*nd, false, 0)});
    // Each gate's second input reaches the other input wire through a junction.
    TLink* aBranch = Wire({Aim(*nd, false, 1), {200, 220}, {200, 100}});
    TLink* bBranch = Wire({Aim(*xr, false, 1), {250, 120}, {250, 200}});
    Wire({Aim(*xr, true, 0), Aim(*s, false, 0)});
    Wire({Aim(*nd, true, 0), Aim(*c, false, 0)});
    EXPECT_EQ(circuit.LinkListNames,
              (QStringList{"Link1", "Link2", "Link3", "Link4", "Link5", "Link6"}));
    ASSERT_EQ(bWire->Nodes.size(), 3u);
    EXPECT_EQ(bWire->Nodes[1], bBranch->Nodes.back());
    EXPECT_EQ(aBranch->Nodes.back()->ParentLink, circuit.LinkList[0].get());
    // Every press marked the circuit modified (6 placements, 14 wire clicks), and every handler's
    // edit ended at the site.
    EXPECT_EQ(site.Modified, 20);
    EXPECT_GE(site.EditsEnded, 20);

    for (uint32_t va : {0u, 1u})
        for (uint32_t vb : {0u, 1u})
            EXPECT_EQ(Run({va, vb}), (std::vector<uint32_t>{va ^ vb, va & vb}))
                << "a=" << va << " b=" << vb;

    // The wire file of the bare circuit reads back into a document as it was written.
    const QByteArray bytes = CircuitFileBytes(circuit, lib);
    TFakeHost host;
    RegisterTestGates(host.Lib);
    TCircuitDoc reread(host);
    ASSERT_EQ(reread.LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
    EXPECT_EQ(reread.SaveToBytes(), bytes);

    // Deleting the branch that joins b's wire: the split segment is whole again, the Xor's second
    // input is free, and the circuit reads the Xor's open input as 0.
    session.Tool = ecSelect;
    editor.ResetSelection();
    editor.SelectInRect({245, 150}, {255, 160});
    ASSERT_EQ(session.SelectedLinkList, std::vector<TLink*>{bBranch});
    editor.KeyDown(Qt::Key_Delete, {});
    Check();
    EXPECT_EQ(circuit.LinkList.size(), 5u);
    ASSERT_EQ(bWire->Nodes.size(), 2u);
    EXPECT_EQ(bWire->Nodes[0]->Child[dirRight], bWire->Nodes[1]);
    EXPECT_EQ(*circuit.PinSlot(*xr, false, 1), nullptr);
    EXPECT_EQ(Run({0, 1}), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(Run({1, 1}), (std::vector<uint32_t>{1, 1}));
}

// The Poke tool and its keys: a 1-bit input toggles on its body or its stub, a multi-bit input's
// stub toggles its bit and its body asks for a value editor; outputs, components and empty space
// are not poked; nothing of it is an edit. Escape puts the tool down, Enter pokes the selection.
TEST_F(EditorAlone, PokesChangeInputValuesAndNothingElse) {
    auto* one = static_cast<TIOMarker*>(Place(ecInput1, {100, 100}));
    auto* bus = static_cast<TIOMarker*>(Place(ecInput8, {100, 200}));
    auto* out = static_cast<TIOMarker*>(Place(ecOutput1, {400, 100}));
    TElement* gate = Place(gates.And, {300, 190});
    Check();
    const QByteArray before = CircuitFileBytes(circuit, lib);
    const int modified = site.Modified, begun = site.EditsBegun;
    session.Tool = ecPoke;
    auto poke = [&](QPoint p) {
        editor.MouseMove({}, p.x(), p.y());
        editor.MouseDown(Qt::LeftButton, {}, p.x(), p.y());
        editor.MouseUp(Qt::LeftButton, {}, p.x(), p.y());
        Check();
    };
    const int c = circuit.CellSize;
    auto bodyOf = [&](const TElement& e) { return QPoint(e.X() + c / 2, e.Y() + c / 2); };

    poke(bodyOf(*one));
    EXPECT_TRUE(one->Value());
    poke(Aim(*one, false, 0)); // the stub
    EXPECT_FALSE(one->Value());
    for (int bit : {0, 3, 7})
        poke(Aim(*bus, false, bit));
    EXPECT_EQ(bus->IntVal(), 0x89u);
    poke(Aim(*bus, false, 3));
    EXPECT_EQ(bus->IntVal(), 0x81u);
    EXPECT_EQ(site.Changed.size(), 6u);
    EXPECT_TRUE(site.EditAsked.empty());
    poke(bodyOf(*bus));
    EXPECT_EQ(site.EditAsked, std::vector<const TIOMarker*>{bus});
    EXPECT_EQ(bus->IntVal(), 0x81u) << "the body asks; it toggles nothing";

    // Not an input: nothing happens to anything.
    for (QPoint p : {bodyOf(*out), bodyOf(*gate), QPoint(700, 600)})
        poke(p);
    EXPECT_EQ(site.Changed.size(), 6u);
    EXPECT_EQ(site.EditAsked.size(), 1u);
    EXPECT_EQ(session.Tool, ecPoke) << "the tool stays for the next poke";
    EXPECT_EQ(site.Modified, modified) << "a poke sets no modified mark";
    EXPECT_EQ(site.EditsBegun, begun) << "a poke begins no edit";
    EXPECT_TRUE(session.SelectedInputList.empty()) << "a poke selects nothing";

    // The circuit is as it was but for the values (which the file keeps).
    one->SetValue(false);
    bus->SetIntVal(0);
    EXPECT_EQ(CircuitFileBytes(circuit, lib), before);

    editor.KeyDown(Qt::Key_Escape, {});
    EXPECT_EQ(session.Tool, ecSelect);

    // Enter on the one selected input: a 1-bit one toggles, a multi-bit one asks; with more than
    // one element selected Enter does nothing.
    editor.ResetSelection();
    session.SelectedInputList = {one};
    editor.KeyDown(Qt::Key_Return, {});
    EXPECT_TRUE(one->Value());
    session.SelectedInputList = {bus};
    editor.KeyDown(Qt::Key_Enter, {});
    EXPECT_EQ(site.EditAsked.size(), 2u);
    session.SelectedInputList = {one, bus};
    editor.KeyDown(Qt::Key_Return, {});
    EXPECT_TRUE(one->Value());
    EXPECT_EQ(site.EditAsked.size(), 2u);
    session.SelectedInputList.clear();
}

} // namespace
