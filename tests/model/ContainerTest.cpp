// The document container: clearing, the modified mark, scrolling on the grid, the selection and
// the move directions it prepares.
#include "document/CrcDoc.h"
#include "document/Invariants.h"
#include "files/DocTree.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"
#include "support/SampleCircuit.h"

#include <gtest/gtest.h>

namespace {
// Runs a document against a fake host that records what it is asked to do, and checks both the
// document's state and those requests. The plain tests start from an empty document. The scrolling
// cases add a client size and a position, and the selection tests add a sample circuit shown in a
// tree. Selecting an element through the tree also selects the wires on it and gives their nodes a
// move direction, which the last tests read node by node; resetting the selection has to undo all
// of that. The host is declared before the document, which is built on it and destroyed first.
class Container : public ::testing::Test {
protected:
    TFakeHost host;
    TCircuitDoc doc{host};
};

TEST_F(Container, StartsNewUnmodifiedAndEmpty) {
    EXPECT_TRUE(doc.IsNew());
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.CellSize(), 10);
    EXPECT_EQ(doc.ScrollX(), 0);
    EXPECT_EQ(doc.ScrollY(), 0);
    EXPECT_EQ(doc.DocState(), dsNew);
    EXPECT_TRUE(doc.LinkList().empty());
}

TEST_F(Container, SetModifiedShowsModifiedAndEndsNew) {
    doc.SetModified();
    // Modified and new exclude each other here: the first edit ends the new state as well as
    // setting the mark.
    EXPECT_TRUE(doc.Modified());
    EXPECT_FALSE(doc.IsNew());
    EXPECT_EQ(host.ModifiedShown, true);
    // The pointer is an optional that stays empty until the host is asked to change it, so this
    // shows that no such request was made.
    EXPECT_FALSE(host.Pointer.has_value());
}

TEST_F(Container, ClearOnAnEmptyDocumentOnlyRepaints) {
    doc.Clear();
    EXPECT_EQ(host.Repaints, 1);
    // Adding the counters checks in one go that nothing was closed, no inspector refreshed and no
    // message shown.
    EXPECT_EQ(host.CloseCalls + host.InspectorRefreshes + int(host.Messages.size()), 0);
    EXPECT_FALSE(host.Pointer.has_value());
    EXPECT_FALSE(host.ModifiedShown.has_value());
}

TEST_F(Container, ClearReleasesJunctionsOnceAndEmptiesEveryList) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    ASSERT_TRUE(CheckInvariants(doc).isEmpty()) << CheckInvariants(doc).join('\n').toStdString();
    // Makes sure the sample really has a node standing in two link lists, the branch that ends in
    // it and the wire it crosses. Without one, clearing could not release a node twice and the
    // test would prove nothing.
    ASSERT_TRUE(s.NotToOut8->IsReference(s.ToJunction->Nodes.back()));
    doc.Clear(); // a double release would stop the sanitizer build here
    EXPECT_TRUE(doc.LinkList().empty());
    EXPECT_TRUE(doc.LinkListNames().isEmpty());
    EXPECT_TRUE(doc.ComponentList().empty());
    EXPECT_TRUE(doc.InputList().empty());
    EXPECT_TRUE(doc.OutputList().empty());
    EXPECT_TRUE(doc.SelectedLinkList().empty());
}

TEST_F(Container, DocRepaintAsksTheHost) {
    doc.DocRepaint();
    EXPECT_EQ(host.Repaints, 1);
}

struct TScrollCase {
    Qt::Orientation Axis;
    int ClientW, ClientH;
    int Position;
    int Expected;
};

// Container is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Scrolling : public Container, public ::testing::WithParamInterface<TScrollCase> {};

TEST_P(Scrolling, PositionsAreRoundedDownToTheGridWithinTheRange) {
    const TScrollCase c = GetParam();
    // The size must be set before scrolling, because the upper limit is the document's extent
    // minus the client size on that axis.
    doc.Resize(c.ClientW, c.ClientH);
    EXPECT_EQ(doc.ScrollTo(c.Axis, c.Position), c.Expected);
    EXPECT_EQ(c.Axis == Qt::Horizontal ? doc.ScrollX() : doc.ScrollY(), c.Expected);
    // Scrolling one axis must leave the other at its starting offset.
    EXPECT_EQ(c.Axis == Qt::Horizontal ? doc.ScrollY() : doc.ScrollX(), 0);
}

// The limit is applied first and the result is then rounded down to a multiple of 10: 37 gives 30,
// and 99999 in a 733 wide view is cut to 9267 and then to 9260. Negative positions give 0, and so
// does a view taller than the document, where the limit itself would be negative (5000 - 6000).
// With no client area the whole extent remains, so 10005 gives 10000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scrolling,
    ::testing::Values(TScrollCase{Qt::Horizontal, 500, 400, 37, 30},
                      TScrollCase{Qt::Vertical, 500, 400, 37, 30},
                      TScrollCase{Qt::Horizontal, 500, 400, 40, 40},
                      TScrollCase{Qt::Horizontal, 500, 400, 9, 0},
                      TScrollCase{Qt::Horizontal, 500, 400, -25, 0},
                      TScrollCase{Qt::Horizontal, 733, 400, 99999, 9260}, // 10000 - 733 = 9267
                      TScrollCase{Qt::Vertical, 500, 455, 99999, 4540},   // 5000 - 455 = 4545
                      TScrollCase{Qt::Vertical, 500, 6000, 300, 0},       // all of it visible
                      TScrollCase{Qt::Horizontal, 0, 0, 10005, 10000}));

TEST_F(Container, ResizeKeepsTheOffsets) {
    doc.Resize(800, 600);
    doc.ScrollTo(Qt::Horizontal, 1234);
    doc.ScrollTo(Qt::Vertical, 567);
    doc.Resize(300, 200);
    EXPECT_EQ(doc.ClientWidth(), 300);
    EXPECT_EQ(doc.ClientHeight(), 200);
    // 1234 and 567 were rounded when scrolling; the smaller view afterwards neither clamps nor
    // resets them.
    EXPECT_EQ(doc.ScrollX(), 1230);
    EXPECT_EQ(doc.ScrollY(), 560);
}

// Loads the sample circuit into a tree, so that tests can compare the document's selection with
// the tree's. The circuit is built first and the tree attached next, as loading fills the tree
// from the document's contents.
class Selection : public Container {
protected:
    TDocTree tree;
    TSampleCircuit s;
    void SetUp() override {
        s = BuildSampleCircuit(doc);
        doc.SetTreeView(&tree);
        doc.LoadDocToTree();
    }
    // Finds a link's row by the pointer its item carries. An unknown link gives an invalid index.
    QModelIndex LinkItem(const TLink* l) {
        for (int r = 0; r < tree.rowCount(doc.LinksRoot()); ++r)
            if (const QModelIndex item = tree.index(r, 0, doc.LinksRoot());
                TDocTree::ItemPtr(item) == l)
                return item;
        return {};
    }
};

TEST_F(Selection, ResetSelectionWithNothingSelectedOnlyRepaints) {
    // Building and loading in SetUp may already have caused repaints, so only the difference
    // counts.
    const int before = host.Repaints;
    doc.ResetSelection();
    EXPECT_EQ(host.Repaints, before + 1);
    EXPECT_TRUE(tree.SelectedItems().isEmpty());
}

TEST_F(Selection, SelectElementAddsItsItemUnSelectTogglesItOff) {
    // A second selected item as witness: it has to survive both selecting and unselecting the And
    // gate.
    const QModelIndex other = tree.ItemOf(s.In8);
    tree.SelectAdd(other);
    doc.SelectElement(*s.And);
    EXPECT_TRUE(s.And->Selected());
    EXPECT_TRUE(tree.IsSelected(tree.ItemOf(s.And)));
    EXPECT_TRUE(tree.IsSelected(other)); // added, like a Ctrl+click
    EXPECT_EQ(tree.CurrentItem(), tree.ItemOf(s.And));
    doc.SelectElement(*s.And); // already selected: stays selected
    EXPECT_TRUE(tree.IsSelected(tree.ItemOf(s.And)));
    doc.UnSelectElement(*s.And);
    EXPECT_FALSE(s.And->Selected());
    EXPECT_FALSE(tree.IsSelected(tree.ItemOf(s.And)));
    doc.UnSelectElement(*s.And); // not selected: no toggle back on
    EXPECT_FALSE(tree.IsSelected(tree.ItemOf(s.And)));
    EXPECT_TRUE(tree.IsSelected(other));
}

TEST_F(Selection, ResetSelectionEmptiesListsMarksItemsAndMoveDirections) {
    doc.SelectTreeNodeComponents(tree.ItemOf(s.Not));
    ASSERT_EQ(doc.SelectedCompList().size(), 1u);
    ASSERT_EQ(doc.SelectedLinkList().size(), 2u); // In8 -> Not and Not -> Out8
    tree.SelectAdd(LinkItem(s.NotToOut8));
    tree.SelectAdd(LinkItem(s.Free)); // selected in the tree only
    // At least one direction must be set beforehand, or finding them all cleared later would mean
    // nothing.
    bool anyMoveDir = false;
    for (TLink* l : doc.SelectedLinkList())
        for (PLinkNode n : l->Nodes)
            anyMoveDir = anyMoveDir || n->MoveDir != mdNone;
    ASSERT_TRUE(anyMoveDir);
    // A copy, because the reset empties the document's own list and the nodes are still to be
    // inspected.
    const std::vector<TLink*> was = doc.SelectedLinkList();

    doc.ResetSelection();
    EXPECT_TRUE(doc.SelectedCompList().empty());
    EXPECT_TRUE(doc.SelectedLinkList().empty());
    EXPECT_FALSE(s.Not->Selected());
    EXPECT_FALSE(tree.IsSelected(tree.ItemOf(s.Not)));
    EXPECT_FALSE(tree.IsSelected(LinkItem(s.NotToOut8)));
    EXPECT_TRUE(tree.IsSelected(LinkItem(s.Free))); // its link was not in the selection
    for (TLink* l : was) // junction references belong to their main link's selection
        for (PLinkNode n : l->Nodes) {
            if (!l->IsReference(n)) EXPECT_EQ(n->MoveDir, mdNone);
        }
    EXPECT_TRUE(CheckInvariants(doc).isEmpty());
}

// Move directions after picking an element in the tree.
TEST_F(Selection, WireToAnElementLeftBehindSlidesOnlyAlongItsLine) {
    // And is selected; In1 (left behind) is joined to it by one straight horizontal wire.
    doc.SelectTreeNodeComponents(tree.ItemOf(s.And));
    PLinkNode markerEnd = s.In1->MainNode();
    PLinkNode andEnd = s.And->Input()[0];
    // Confirms that both pins are ends of one wire, which the two directions below rely on.
    ASSERT_EQ(markerEnd->OwnerLink, andEnd->OwnerLink);
    // The marker does not move, so its end is fixed. The gate's end may only slide horizontally,
    // otherwise the straight segment between them would become slanted.
    EXPECT_EQ(markerEnd->MoveDir, mdNone);
    EXPECT_EQ(andEnd->MoveDir, mdHorz);
    // In8[0] -> And[1] bends at (290, 210): the pin node stays, the bend slides horizontally,
    // And's pin node is free to follow.
    PLinkNode bend = s.In8->Input()[0]->Child[dirRight];
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(s.In8->Input()[0]->MoveDir, mdNone);
    EXPECT_EQ(bend->MoveDir, mdHorz);
    EXPECT_EQ(s.And->Input()[1]->MoveDir, mdAll);
}

TEST_F(Selection, JunctionOnACrossedWireLeftBehindSlidesAlongIt) {
    doc.SelectTreeNodeComponents(tree.ItemOf(s.Xor));
    // Only the branch is selected. The wire it ends on stays behind, so the junction has to remain
    // on that wire's segment while the gate's pin moves freely.
    ASSERT_EQ(doc.SelectedLinkList(), std::vector<TLink*>{s.ToJunction});
    PLinkNode junction = s.ToJunction->Nodes.back();
    EXPECT_EQ(junction->MoveDir, mdHorz); // along the horizontal crossed segment
    EXPECT_EQ(s.Xor->Input()[0]->MoveDir, mdAll);
}

TEST_F(Selection, AWireWithBothEndsSelectedMovesRigidly) {
    doc.SelectTreeNodeComponents(tree.ItemOf(s.Or));
    // The wire starts and ends on the same gate, so nothing holds it back and every node, bends
    // included, can move by the same offset.
    ASSERT_EQ(doc.SelectedLinkList(), std::vector<TLink*>{s.Loop});
    for (PLinkNode n : s.Loop->Nodes)
        EXPECT_EQ(n->MoveDir, mdAll);
}
} // namespace
