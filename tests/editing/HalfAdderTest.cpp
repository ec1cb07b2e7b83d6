// A whole editing session with the pointer alone: a half adder placed, wired with a junction on
// each input wire, run, dragged, partly deleted, saved and read back.
#include "EditFixture.h"

namespace {
using Session = EditTest;

TEST_F(Session, AHalfAdderDrawnWithThePointerAddsDragsDeletesAndSaves) {
    TIOMarker* a = PlaceInput({100, 100}); // pin (110, 100)
    TIOMarker* b = PlaceInput({100, 200}); // pin (110, 200)
    TBaseComponent* xr =
        PlaceComponent({300, 90}, gates.Xor); // in (290,100) (290,120), out (340,110)
    TBaseComponent* nd =
        PlaceComponent({300, 190}, gates.And); // in (290,200) (290,220), out (340,210)
    TIOMarker* s = PlaceOutput({400, 110});    // pin (390, 110)
    TIOMarker* c = PlaceOutput({400, 210});    // pin (390, 210)
    EXPECT_EQ(Texts(doc->InputsRoot()), (QStringList{"Input1", "Input2"}));
    EXPECT_EQ(Texts(doc->ComponentsRoot()), (QStringList{"Xor1", "And1"}));
    EXPECT_EQ(Texts(doc->OutputsRoot()), (QStringList{"Output1", "Output2"}));

    TLink* aWire = Wire({Aim(build.In(a)), Aim(build.In(xr, 0))});
    TLink* bWire = Wire({Aim(build.In(b)), Aim(build.In(nd, 0))});
    // Each gate's second input reaches the other input wire through a junction.
    TLink* aBranch = Wire({Aim(build.In(nd, 1)), {200, 220}, {200, 100}});
    TLink* bBranch = Wire({Aim(build.In(xr, 1)), {250, 120}, {250, 200}});
    TLink* sWire = Wire({Aim(build.Out(xr)), Aim(build.In(s))});
    TLink* cWire = Wire({Aim(build.Out(nd)), Aim(build.In(c))});
    EXPECT_EQ(Texts(doc->LinksRoot()),
              (QStringList{"Link1", "Link2", "Link3", "Link4", "Link5", "Link6"}));
    ASSERT_EQ(aWire->Nodes.size(), 3u);
    ASSERT_EQ(bWire->Nodes.size(), 3u);
    EXPECT_EQ(aWire->Nodes[1], aBranch->Nodes.back());
    EXPECT_EQ(bWire->Nodes[1], bBranch->Nodes.back());
    const TPin pins[] = {build.In(a),   build.In(b),     build.In(xr, 0), build.In(xr, 1),
                         build.Out(xr), build.In(nd, 0), build.In(nd, 1), build.Out(nd),
                         build.In(s),   build.In(c)};
    for (const TPin& p : pins)
        EXPECT_NE(Slot(p), nullptr);
    EXPECT_EQ(Slot(build.Out(xr))->OwnerLink, sWire);
    EXPECT_EQ(Slot(build.In(c))->OwnerLink, cWire);

    auto expectHalfAdder = [&](const char* when) {
        for (int bits = 0; bits < 4; ++bits) {
            const bool va = bits & 1, vb = bits & 2;
            a->SetValue(va);
            b->SetValue(vb);
            doc->Compile();
            EXPECT_EQ(doc->OutputValue(*s), va != vb) << when << " a=" << va << " b=" << vb;
            EXPECT_EQ(doc->OutputValue(*c), va && vb) << when << " a=" << va << " b=" << vb;
        }
    };
    expectHalfAdder("as drawn");

    // Drag each gate to the right; its wires follow, horizontal and vertical, still on the pins.
    Tool(ecSelect);
    Click(315, 110);
    ASSERT_EQ(doc->SelectedCompList(), std::vector<TBaseComponent*>{xr});
    DragPath({315, 110}, {{325, 110}, {335, 110}});
    Click(315, 210);
    ASSERT_EQ(doc->SelectedCompList(), std::vector<TBaseComponent*>{nd});
    DragPath({315, 210}, {{325, 210}, {335, 215}});
    EXPECT_EQ(QPoint(xr->X(), xr->Y()), QPoint(320, 90));
    EXPECT_EQ(QPoint(nd->X(), nd->Y()), QPoint(320, 190));
    EXPECT_EQ(aWire->Nodes.back()->X, 310);
    expectHalfAdder("after the drags");

    // A rectangle around the carry output and its wire, then Delete.
    DragPath({380, 190}, {{400, 210}, {420, 230}});
    EXPECT_EQ(doc->SelectedOutputList(), std::vector<TIOMarker*>{c});
    Key(Qt::Key_Delete);
    EXPECT_EQ(doc->OutputList().size(), 1u);
    EXPECT_EQ(doc->LinkList().size(), 5u);
    EXPECT_EQ(Slot(build.Out(nd)), nullptr);

    const QByteArray bytes = doc->SaveToBytes();
    TFakeHost host2;
    RegisterTestGates(host2.Lib);
    TCircuitDoc reread(host2);
    ASSERT_EQ(reread.LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
    EXPECT_TRUE(CheckInvariants(reread).isEmpty());
    EXPECT_EQ(reread.SaveToBytes(), bytes);
    EXPECT_EQ(reread.LinkListNames(), doc->LinkListNames());
}

} // namespace
