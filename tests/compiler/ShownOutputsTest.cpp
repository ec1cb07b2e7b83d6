// The values the output markers show: stored by a run into the document, not into the markers,
// and kept with their markers while other output markers come and go.
#include "CompilerFixture.h"

#include <algorithm>

namespace {
class ShownOutputs : public CompilerTest {
protected:
    TIOMarker *A = nullptr, *W = nullptr, *O1 = nullptr, *OW = nullptr, *O3 = nullptr;
    void SetUp() override {
        A = Input("A", 0);
        W = B.AddInput(ecInput8, 100, 300, "W");
        O1 = Output("O1", 0);
        OW = B.AddOutput(ecOutput8, 4000, 300, "OW");
        O3 = Output("O3", 10);
        TLink* fromA = B.Connect(Out(A), In(O1));
        for (int i = 0; i < 8; ++i)
            B.Connect(Out(W, i), In(OW, i));
        B.ConnectToLink(In(O3), fromA, 0);
        A->SetValue(true);
        W->SetIntVal(0x5A);
        Doc->Compile();
    }
    // Deletes the first output marker as the Delete key does, with the wire on its pin.
    void DeleteFirstOutput() {
        const TIOMarker& first = *Doc->OutputList()[0];
        const QPoint middle(first.X() + first.Width() / 2, first.Y() + first.Height() / 2);
        Doc->SelectInRect(middle, middle);
        ASSERT_EQ(Doc->SelectedOutputList(), std::vector<TIOMarker*>{Doc->OutputList()[0].get()});
        Doc->DeleteComponents();
    }
    std::vector<uint32_t> Shown() const {
        std::vector<uint32_t> v;
        for (const auto& m : Doc->OutputList())
            v.push_back(Doc->OutputWord(*m));
        return v;
    }
};

TEST_F(ShownOutputs, ARunStoresItsOutputsInTheDocumentAndLeavesTheMarkersAsDrawn) {
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{1, 0x5A, 1}));
    for (size_t k = 0; k < Doc->OutputList().size(); ++k)
        EXPECT_EQ(Doc->ShownOutputs().Word(k), Shown()[k]);
    EXPECT_EQ(Doc->ShownOutputs().Word(3), 0u); // off the list
    for (const auto& m : Doc->OutputList()) {
        EXPECT_FALSE(m->Value()) << m->Name().toStdString();
        EXPECT_EQ(m->IntVal(), 0u) << m->Name().toStdString();
    }
    A->SetValue(false);
    W->SetIntVal(0x81);
    Doc->Compile();
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0, 0x81, 0}));
}

TEST_F(ShownOutputs, EveryMarkerKeepsItsValueWhileOthersComeAndGo) {
    TCircuit& circuit = B.Circuit();
    // The first output goes with its wire: the others keep what they show.
    DeleteFirstOutput();
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0x5A, 1}));
    // A newcomer shows 0 until the next run.
    TIOMarker* fresh = Output("Fresh", 20);
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0x5A, 1, 0}));
    EXPECT_EQ(Doc->OutputWord(*fresh), 0u);
    // The list in another order, read anew: values go with their markers.
    std::reverse(circuit.OutputList.begin(), circuit.OutputList.end());
    circuit.Notify({TCircuitChange::Reset, ccOutput});
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0, 1, 0x5A}));
    EXPECT_EQ(Doc->OutputWord(*OW), 0x5Au);
    EXPECT_EQ(Doc->OutputWord(*O3), 1u);
}

TEST_F(ShownOutputs, UndoAndRedoKeepTheValuesOfTheMarkersTheyLeaveAlone) {
    // Read, so that the history starts here; then run, delete an output and take it back.
    const QByteArray bytes = Doc->SaveToBytes();
    ASSERT_EQ(Doc->LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
    Doc->InputList()[0]->SetValue(true);
    Doc->InputList()[1]->SetIntVal(0x33);
    Doc->Compile();
    ASSERT_EQ(Shown(), (std::vector<uint32_t>{1, 0x33, 1}));
    DeleteFirstOutput();
    Doc->CommitEdit();
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0x33, 1}));
    ASSERT_TRUE(Doc->Undo());
    // The marker brought back is a new object: it shows 0 until the next run.
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0, 0x33, 1}));
    ASSERT_TRUE(Doc->Redo());
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0x33, 1}));
    // The next run: O3's wire ended on the deleted marker's wire, so it reads nothing now.
    Doc->Compile();
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{0x33, 0}));
}
} // namespace
