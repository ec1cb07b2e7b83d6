// Undo and redo through the document: every kind of edit made with the mouse and keys, taken
// back and done again, must give the very bytes the document had at that point, with the tree,
// the selection and the inspector following.
#include "EditFixture.h"

#include "clipboard/ClipboardCodec.h"
#include "history/History.h"
#include "support/TreeCheck.h"

#include <random>

namespace {
class UndoTest : public EditTest {
protected:
    const THistory& History() const { return doc->History(); }
    void CheckAll() const {
        Check();
        const QStringList tree = TreeDifferences(*doc);
        EXPECT_TRUE(tree.isEmpty()) << tree.join(QLatin1Char('\n')).toStdString();
    }
    void Rename(TElement* e, const QString& name) {
        doc->RenameElement(*e, name);
        doc->CommitEdit();
    }
};

TEST_F(UndoTest, EachKindOfEditIsOneStepNamedAfterWhatItDid) {
    TIOMarker* in = PlaceInput({100, 100});
    EXPECT_EQ(History().UndoLabel(), "Place");
    TBaseComponent* gate = PlaceComponent({200, 80}, gates.Not); // input pin at (190, 100)
    TLink* wire = Wire({Aim({in, false, 0}), QPoint(150, 100), Aim({gate, false, 0})});
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(History().UndoLabel(), "Wire");
    EXPECT_EQ(History().Count(), 3u); // the whole wire, with its bends, is one step

    Click(205, 85);
    DragPath({205, 85}, {QPoint(215, 85), QPoint(225, 85)});
    EXPECT_EQ(QPoint(gate->X(), gate->Y()), QPoint(220, 80));
    EXPECT_EQ(History().UndoLabel(), "Move");
    Rename(gate, QStringLiteral("Inverter"));
    EXPECT_EQ(History().UndoLabel(), "Rename");
    Click(225, 85);
    Key(Qt::Key_Delete);
    EXPECT_EQ(History().UndoLabel(), "Delete");
    EXPECT_EQ(History().Count(), 6u);
    // A click that only selects, and keys that only scroll, are no steps.
    Click(105, 105);
    Key(Qt::Key_Down);
    EXPECT_EQ(History().Count(), 6u);
    CheckAll();
}

TEST_F(UndoTest, ShiftArrowMovesTheSelectionOneCellAStepPerPress) {
    TIOMarker* in = PlaceInput({100, 100});
    TBaseComponent* gate = PlaceComponent({200, 80}, gates.Not);
    Wire({Aim({in, false, 0}), QPoint(150, 100), Aim({gate, false, 0})});
    const QByteArray before = doc->SaveToBytes();
    Click(205, 85);
    const size_t steps = History().Count();
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    // Down would bend the straight wire off the pin it must stay on: held back, no step.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QPoint(gate->X(), gate->Y()), QPoint(220, 80));
    const PLinkNode pin = Slot({gate, false, 0});
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(QPoint(pin->X, pin->Y), At({gate, false, 0})); // the wire followed
    EXPECT_EQ(History().Count(), steps + 2);
    EXPECT_EQ(History().UndoLabel(), "Move");
    Key(Qt::Key_Right); // without Shift the arrows scroll
    EXPECT_EQ(History().Count(), steps + 2);
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(doc->SaveToBytes(), before);
    CheckAll();
}

TEST_F(UndoTest, UndoOfADeleteBringsTheElementsBackSelectedWithTheirWires) {
    TIOMarker* in = PlaceInput({100, 100});
    TBaseComponent* gate = PlaceComponent({200, 80}, gates.Not);
    Wire({Aim({in, false, 0}), QPoint(150, 100), Aim({gate, false, 0})});
    const QByteArray before = doc->SaveToBytes();
    Click(205, 85); // the gate, with the wire on its pin
    Key(Qt::Key_Delete);
    EXPECT_TRUE(doc->ComponentList().empty());
    EXPECT_TRUE(doc->LinkList().empty());

    ASSERT_TRUE(doc->Undo());
    CheckAll();
    EXPECT_EQ(doc->SaveToBytes(), before);
    ASSERT_EQ(doc->SelectedCompList().size(), 1u);
    EXPECT_EQ(doc->SelectedLinkList().size(), 1u);
    EXPECT_EQ(host.Inspected, doc->SelectedCompList().front());
    EXPECT_EQ(History().RedoLabel(), "Delete");

    ASSERT_TRUE(doc->Redo());
    CheckAll();
    EXPECT_TRUE(doc->ComponentList().empty());
    EXPECT_EQ(host.Inspected, nullptr); // nothing of the deleted gate is shown any more
}

TEST_F(UndoTest, SavedStateIsNotModifiedAndEveryOtherStateIs) {
    PlaceInput({100, 100});
    doc->SetModifiedFlag(false); // saved
    PlaceOutput({300, 100});
    EXPECT_TRUE(doc->Modified());
    ASSERT_TRUE(doc->Undo());
    EXPECT_FALSE(doc->Modified());
    EXPECT_EQ(host.ModifiedShown, false);
    ASSERT_TRUE(doc->Undo());
    EXPECT_TRUE(doc->Modified());
    EXPECT_EQ(host.ModifiedShown, true);
    ASSERT_TRUE(doc->Redo());
    EXPECT_FALSE(doc->Modified());
    // A new step after an undo: the saved state can no longer be reached by redo.
    ASSERT_TRUE(doc->Undo());
    PlaceComponent({200, 200}, gates.And);
    EXPECT_FALSE(History().CanRedo());
    ASSERT_TRUE(doc->Undo());
    EXPECT_TRUE(doc->Modified());
    // A document marked modified from outside (restored after a crash) has no saved step.
    doc->SetModifiedFlag(false);
    doc->SetModifiedFlag(true);
    PlaceOutput({300, 300});
    ASSERT_TRUE(doc->Undo());
    EXPECT_TRUE(doc->Modified());
}

TEST_F(UndoTest, InputValuesAreNoStepsAndSurviveUndo) {
    TIOMarker* a = PlaceInput({100, 100});
    TIOMarker* b = PlaceInput({100, 200}, ecInput8);
    a->SetValue(true);
    b->SetIntVal(77);
    doc->CommitEdit();
    EXPECT_EQ(History().Count(), 2u);
    PlaceComponent({200, 80}, gates.And);
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(doc->Undo()); // the 8-bit marker goes
    EXPECT_TRUE(a->Value());
    ASSERT_TRUE(doc->Redo()); // and comes back with the value it had
    ASSERT_EQ(doc->InputList().size(), 2u);
    EXPECT_EQ(doc->InputList()[1]->IntVal(), 77u);
    EXPECT_TRUE(doc->InputList()[0].get() == a && a->Value());
    CheckAll();
}

TEST_F(UndoTest, UndoWhileAWireIsDrawnEndsTheWireAndTakesItBack) {
    TIOMarker* in = PlaceInput({100, 100});
    Tool(ecLink);
    Click(Aim({in, false, 0}));
    Click(160, 100);
    Click(160, 160);
    ASSERT_EQ(doc->LinkMode(), lmBuild);
    ASSERT_TRUE(doc->Undo());
    EXPECT_EQ(doc->LinkMode(), lmCreate);
    EXPECT_TRUE(doc->LinkList().empty());
    EXPECT_EQ(in->MainNode(), nullptr);
    ASSERT_TRUE(doc->Redo());
    ASSERT_EQ(doc->LinkList().size(), 1u);
    EXPECT_EQ(Points(doc->LinkList()[0].get()).size(), 3u);
    CheckAll();
}

TEST_F(UndoTest, EachDocumentHasItsOwnHistory) {
    PlaceInput({100, 100});
    auto other = std::make_unique<TCircuitDoc>(host);
    other->Resize(1000, 600);
    EXPECT_FALSE(other->History().CanUndo());
    EXPECT_FALSE(other->Undo());
    EXPECT_TRUE(doc->History().CanUndo());
}

TEST_F(UndoTest, ReadingAFileStartsAFreshHistory) {
    PlaceInput({100, 100});
    PlaceOutput({300, 100});
    const QByteArray bytes = doc->SaveToBytes();
    auto other = MakeDoc();
    ASSERT_EQ(other->LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
    EXPECT_FALSE(other->History().CanUndo());
    host.Doc = doc.get();
}

// ---- random sequences -------------------------------------------------------------------------

// Random edits with the mouse and keys over a small area, so that wires cross, end on each
// other (junctions) and get cut by deletes; every step's bytes are kept to compare with.
class RandomEdits : public UndoTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 rng{GetParam()};
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    QPoint GridPoint() { return QPoint(10 * Pick(8, 50), 10 * Pick(6, 35)); }

    // Every pin of the document, to aim wires at.
    std::vector<TPin> Pins() const {
        std::vector<TPin> pins;
        auto add = [&](TElement* e) {
            if (e->IsMarker() && MarkerBits(e->LibID()) == 1) {
                pins.push_back({e, !IsInputMarkerCode(e->LibID()), 0});
                return;
            }
            for (size_t i = 0; i < e->Input().size(); ++i)
                pins.push_back({e, false, int(i)});
            for (size_t i = 0; i < e->Output().size(); ++i)
                pins.push_back({e, true, int(i)});
        };
        for (const auto& e : doc->ComponentList())
            add(e.get());
        for (const auto& e : doc->InputList())
            add(e.get());
        for (const auto& e : doc->OutputList())
            add(e.get());
        return pins;
    }

    void RandomEdit() {
        switch (Pick(0, 11)) {
        case 0:
        case 1: { // place
            static const int32_t markers[] = {ecInput1, ecOutput1, ecInput8, ecOutput8};
            const int k = Pick(0, 5);
            Tool(k < 4 ? markers[k] : (k == 4 ? gates.And : gates.Not));
            Click(GridPoint());
            break;
        }
        case 2:
        case 3:
        case 4: { // a wire from a pin or a free point, with one or two bends
            const auto pins = Pins();
            Tool(ecLink);
            QPoint start = pins.empty() || Pick(0, 3) == 0
                               ? GridPoint()
                               : Aim(pins[size_t(Pick(0, int(pins.size()) - 1))]);
            Click(start);
            QPoint cur(doc->MovX(), doc->MovY());
            const int bends = Pick(1, 3);
            for (int i = 0; i < bends && doc->LinkMode() == lmBuild; ++i) {
                const QPoint g = GridPoint();
                cur = i % 2 == 0 ? QPoint(g.x(), cur.y()) : QPoint(cur.x(), g.y());
                Click(cur);
            }
            if (doc->LinkMode() == lmBuild && !pins.empty() && Pick(0, 1)) {
                const QPoint aim = Aim(pins[size_t(Pick(0, int(pins.size()) - 1))]);
                Click(QPoint(aim.x(), cur.y()));
                Click(aim);
            }
            if (doc->LinkMode() == lmBuild) Click(cur.x(), cur.y(), Qt::RightButton);
            Tool(ecSelect);
            break;
        }
        case 5:
        case 6: { // select an area and delete it
            Tool(ecSelect);
            Click(9000, 4000); // nothing selected: the next press draws a rectangle
            const QPoint a = GridPoint();
            DragPath(a, {a + QPoint(10 * Pick(2, 10), 10 * Pick(2, 10))});
            Key(Qt::Key_Delete);
            break;
        }
        case 7:
        case 8: { // select an area and drag it
            Tool(ecSelect);
            Click(9000, 4000); // nothing selected: the next press draws a rectangle
            const QPoint a = GridPoint();
            const QPoint b = a + QPoint(10 * Pick(2, 12), 10 * Pick(2, 12));
            DragPath(a, {b});
            const QPoint grab = doc->SelectedCompList().empty()
                                    ? (doc->SelectedInputList().empty()
                                           ? b
                                           : QPoint(doc->SelectedInputList()[0]->X() + 3,
                                                    doc->SelectedInputList()[0]->Y() + 3))
                                    : QPoint(doc->SelectedCompList()[0]->X() + 3,
                                             doc->SelectedCompList()[0]->Y() + 3);
            if (Pick(0, 2) == 0) {
                static const int arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
                Key(arrows[Pick(0, 3)], Qt::ShiftModifier);
            } else {
                DragPath(grab, {grab + QPoint(10 * Pick(-3, 3), 0),
                                grab + QPoint(10 * Pick(-3, 3), 10 * Pick(-3, 3))});
            }
            break;
        }
        case 10: { // copy an area and paste it somewhere, or duplicate it
            Tool(ecSelect);
            Click(9000, 4000); // nothing selected: the next press draws a rectangle
            const QPoint a = GridPoint();
            DragPath(a, {a + QPoint(10 * Pick(4, 20), 10 * Pick(4, 20))});
            const QByteArray bytes = TClipboardCodec::Encode(*doc);
            if (Pick(0, 1))
                doc->PasteCircuit(bytes, GridPoint(), QStringLiteral("Paste"));
            else
                doc->PasteCircuit(bytes, std::nullopt, QStringLiteral("Duplicate"));
            break;
        }
        default: { // rename an element or a link
            if (!doc->InputList().empty() && Pick(0, 1)) {
                Rename(doc->InputList()[size_t(Pick(0, int(doc->InputList().size()) - 1))].get(),
                       QStringLiteral("In%1").arg(Pick(0, 99)));
            } else if (!doc->LinkList().empty()) {
                const int i = Pick(0, int(doc->LinkList().size()) - 1);
                const QString name = QStringLiteral("Net%1").arg(Pick(0, 99));
                doc->UpdateLinkName(i, name);
                doc->CommitEdit();
            }
            break;
        }
        }
    }
};

TEST_P(RandomEdits, UndoToTheStartAndRedoToTheEndGiveTheSameBytes) {
    std::vector<QByteArray> states{doc->SaveToBytes()};
    for (int i = 0; i < 150; ++i) {
        const size_t before = History().Index();
        RandomEdit();
        CheckAll();
        if (History().Index() != before) {
            ASSERT_EQ(History().Index(), before + 1);
            states.push_back(doc->SaveToBytes());
        }
    }
    ASSERT_GE(states.size(), 20u) << "too few edits changed the circuit";
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc->Undo());
        CheckAll();
        ASSERT_EQ(doc->SaveToBytes(), states[i - 1]) << "after undoing step " << i;
    }
    EXPECT_FALSE(doc->Undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc->Redo());
        CheckAll();
        ASSERT_EQ(doc->SaveToBytes(), states[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(doc->Redo());

    // Half way back, then new edits: the bytes go on from that state.
    for (size_t i = 0; i < states.size() / 2; ++i)
        ASSERT_TRUE(doc->Undo());
    const QByteArray middle = doc->SaveToBytes();
    EXPECT_EQ(middle, states[states.size() - 1 - states.size() / 2]);
    for (int i = 0; i < 10; ++i) {
        RandomEdit();
        CheckAll();
    }
    while (doc->Undo())
        CheckAll();
    EXPECT_EQ(doc->SaveToBytes(), states[0]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 17u, 2026u));

} // namespace
