// The document tree: its groups, items, selection, link names and default element names.
#include "files/DocTree.h"
#include "document/Invariants.h"
#include "library/Lib.h"
#include "support/FakeHost.h"
#include "support/SampleCircuit.h"
#include "support/TreeCheck.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {
// Members are destroyed in reverse order, the tree before the document that shows in it, so the
// end of a test relies on the document letting go of a destroyed tree.
class DocTree : public ::testing::Test {
protected:
    TFakeHost host;
    TCircuitDoc doc{host};
    TDocTree tree;

    // Reads one level from top to bottom; what lies under the rows is not followed.
    QStringList Texts(const QModelIndex& parent) const {
        QStringList t;
        for (int r = 0; r < tree.rowCount(parent); ++r)
            t << TDocTree::Text(tree.index(r, 0, parent));
        return t;
    }
    // Components have image 0, markers 1 and links 2. A role without data would also read as 0, so
    // the root and the groups have to answer -1 to be told from components.
    static int Image(const QModelIndex& item) { return item.data(TDocTree::ImageRole).toInt(); }
};

TEST_F(DocTree, ANewDocumentShowsTheRootAndItsFourGroupsExpanded) {
    int expandRequests = 0;
    QObject::connect(&tree, &TDocTree::ExpandAllRequested, [&] { ++expandRequests; });
    EXPECT_EQ(tree.rowCount(), 0); // nothing before a document is shown
    TFakeHost otherHost;
    TCircuitDoc other(otherHost);
    BuildSampleCircuit(other);
    other.SetTreeView(&tree); // left over when the new document takes the tree
    doc.SetTreeView(&tree);
    EXPECT_EQ(doc.TreeView(), &tree);
    EXPECT_EQ(tree.Owner(), &doc);
    EXPECT_EQ(other.TreeView(), nullptr);
    ASSERT_EQ(tree.rowCount(), 1);
    const QModelIndex root = tree.FirstItem();
    EXPECT_EQ(root, tree.index(0, 0));
    EXPECT_EQ(TDocTree::Text(root), QStringLiteral("Circuit"));
    EXPECT_FALSE(root.data(TDocTree::DataRole).isValid());
    EXPECT_EQ(Image(root), -1);
    EXPECT_EQ(Texts(root), (QStringList{"Inputs", "Outputs", "Components", "Links"}));
    // In the order of the kinds ccInput to ccLink, so that the row of a group under the root
    // equals its kind number, 0 to 3.
    const QModelIndex groups[] = {doc.InputsRoot(), doc.OutputsRoot(), doc.ComponentsRoot(),
                                  doc.LinksRoot()};
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(groups[g], tree.index(g, 0, root));
        EXPECT_EQ(groups[g].parent(), root);
        EXPECT_EQ(groups[g].data(TDocTree::DataRole).toInt(), g); // ccInput .. ccLink
        EXPECT_EQ(Image(groups[g]), -1);
        EXPECT_EQ(tree.rowCount(groups[g]), 0);
        EXPECT_TRUE(groups[g].data(TDocTree::ExpandedRole).toBool());
        EXPECT_EQ(TDocTree::Level(groups[g]), 1);
        // A group stands for no element, so it has no pointer to give; its DataRole holds the kind
        // instead.
        EXPECT_EQ(TDocTree::ItemPtr(groups[g]), nullptr);
    }
    EXPECT_TRUE(root.data(TDocTree::ExpandedRole).toBool());
    // One request per SetTreeView: the first from the other document, the second from doc.
    EXPECT_EQ(expandRequests, 2);
}

TEST_F(DocTree, TheTreeListsEveryElementInOrder) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    doc.SetTreeView(&tree);
    doc.LoadDocToTree();
    EXPECT_EQ(Texts(doc.InputsRoot()),
              (QStringList{QStringLiteral("Ünïcode 𝄞"), "Input1", "Input2", "Input3"}));
    EXPECT_EQ(Texts(doc.OutputsRoot()), (QStringList{"Output1", "Output2", "Output3", "Output4"}));
    EXPECT_EQ(Texts(doc.ComponentsRoot()), (QStringList{"And1", "Not1", "Xor1", "Or1"}));
    EXPECT_EQ(Texts(doc.LinksRoot()), doc.LinkListNames());
    // Checked in both directions, from the element to its item and from the item back to the
    // element, since picking in the tree and marking from the circuit each need one of them.
    for (size_t i = 0; i < doc.InputList().size(); ++i) {
        const QModelIndex item = tree.index(int(i), 0, doc.InputsRoot());
        EXPECT_EQ(tree.ItemOf(doc.InputList()[i].get()), item);
        EXPECT_EQ(TDocTree::ItemPtr(item), doc.InputList()[i].get());
        EXPECT_EQ(TDocTree::Level(item), 2);
        EXPECT_EQ(TDocTree::GroupOf(item), int(ccInput));
        EXPECT_EQ(Image(item), 1);
    }
    EXPECT_EQ(tree.ItemOf(s.Out8), tree.index(1, 0, doc.OutputsRoot()));
    EXPECT_EQ(Image(tree.ItemOf(s.Out8)), 1);
    EXPECT_EQ(tree.ItemOf(s.Xor), tree.index(2, 0, doc.ComponentsRoot()));
    EXPECT_EQ(Image(tree.ItemOf(s.Xor)), 0);
    for (int r = 0; r < tree.rowCount(doc.LinksRoot()); ++r) {
        const QModelIndex item = tree.index(r, 0, doc.LinksRoot());
        // The rows of this group follow LinkList, so a link's index is also its row; a later test
        // picks link 8 that way.
        EXPECT_EQ(TDocTree::ItemPtr(item), doc.LinkList()[size_t(r)].get());
        EXPECT_EQ(Image(item), 2);
        EXPECT_EQ(tree.rowCount(item), 0);
    }
    EXPECT_TRUE(tree.SelectedItems().isEmpty());

    // The tree shows the lists as they are: reading them again adds nothing.
    doc.LoadDocToTree();
    EXPECT_EQ(TreeDifferences(doc).join('\n').toStdString(), "");
}

TEST_F(DocTree, AddElementToTreeSelectsMarkersAndComponents) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    doc.SetTreeView(&tree);
    // Adding a marker or a component selects its item on top of what is selected already, so m
    // stays selected when c arrives. The link's item is returned as well, but it changes neither
    // the selection nor the current item.
    const QModelIndex m = doc.AddElementToTree(ccOutput, s.Out16);
    const QModelIndex c = doc.AddElementToTree(ccComponent, s.Or);
    const QModelIndex l = doc.AddElementToTree(ccLink, s.Free);
    EXPECT_EQ(m.parent(), doc.OutputsRoot());
    EXPECT_EQ(TDocTree::Text(m), s.Out16->Name());
    EXPECT_EQ(tree.ItemOf(s.Out16), m);
    EXPECT_EQ(tree.ItemOf(s.Or), c);
    EXPECT_EQ(Image(m), 1);
    EXPECT_EQ(Image(c), 0);
    EXPECT_EQ(Image(l), 2);
    EXPECT_TRUE(tree.IsSelected(m));
    EXPECT_TRUE(tree.IsSelected(c));
    EXPECT_FALSE(tree.IsSelected(l));
    EXPECT_EQ(TDocTree::ItemPtr(l), s.Free);
    EXPECT_EQ(tree.CurrentItem(), c);
}

// ---- the tree follows the circuit ------------------------------------------------------------

// Every edit of the lists reaches the tree as it happens, checked against the lists and by Qt's
// own model checker (which stops the program on a broken rule).
TEST_F(DocTree, TheTreeFollowsEveryChangeOfTheLists) {
    BuildSampleCircuit(doc);
    const QByteArray sample = doc.SaveToBytes();
    // Read, so that the history starts from the sample.
    ASSERT_EQ(doc.LoadFromBytes(sample), TCircuitDoc::TLoadStatus::Ok);
    // Reading the bytes replaced the elements, so the pointers are taken from the lists afterwards
    // and not from what BuildSampleCircuit returned.
    struct {
        TBaseComponent *Not, *Xor;
    } s{doc.ComponentList()[1].get(), doc.ComponentList()[2].get()};
    ASSERT_EQ(s.Xor->Name(), QStringLiteral("Xor1"));
    doc.SetTreeView(&tree);
    doc.LoadDocToTree();
    // Starts watching once the tree is filled, so it judges the changes of rows that follow.
    QAbstractItemModelTester checker(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Compares the whole tree with the lists. The label tells which step went wrong, since all
    // failures are reported from this one place.
    auto same = [&](const char* after) {
        EXPECT_EQ(TreeDifferences(doc).join('\n').toStdString(), "") << after;
    };

    doc.RenameElement(*s.Xor, QStringLiteral("Parity"));
    doc.UpdateLinkName(3, QStringLiteral("Carry"));
    // Closes one step of the history with both renames in it. The edits make three steps (renames,
    // delete, paste), so three undos lead back to the sample, and two redos bring back all but the
    // paste.
    doc.CommitEdit();
    same("renaming");
    EXPECT_EQ(TDocTree::Text(tree.ItemOf(s.Xor)), QStringLiteral("Parity"));

    // Deleting a component in the middle of its list, with the links on its pins.
    doc.SelectTreeNodeComponents(tree.ItemOf(s.Not));
    doc.DeleteComponents();
    doc.CommitEdit();
    same("deleting");
    EXPECT_EQ(Texts(doc.ComponentsRoot()), (QStringList{"And1", "Parity", "Or1"}));

    ASSERT_TRUE(doc.PasteCircuit(sample, QPoint(600, 600), QStringLiteral("Paste")));
    same("pasting");
    ASSERT_TRUE(doc.Undo());
    same("undoing the paste");
    ASSERT_TRUE(doc.Undo());
    same("undoing the delete");
    ASSERT_TRUE(doc.Undo());
    same("undoing the renames");
    // The Xor stayed in the circuit through all the steps, so its pointer must still find its
    // item, now with the old name.
    EXPECT_EQ(TDocTree::Text(tree.ItemOf(s.Xor)), QStringLiteral("Xor1"));
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());
    same("redoing");

    ASSERT_EQ(doc.LoadFromBytes(sample), TCircuitDoc::TLoadStatus::Ok);
    same("reading a file");
    doc.Clear();
    same("clearing");
    EXPECT_EQ(tree.rowCount(doc.InputsRoot()), 0);
}

TEST_F(DocTree, RowsAppearAndGoWithTheElementsOfTheCircuitAlone) {
    const TGateIds g = RegisterTestGates(host.Lib);
    doc.SetTreeView(&tree);
    QAbstractItemModelTester checker(&tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Goes past the document to the circuit itself. Neither LoadDocToTree nor AddElementToTree is
    // called here, so the rows have to come from the circuit's own changes.
    TCircuit& circuit = TCircuitBuilder(doc).Circuit();
    std::vector<const TElement*> gates;
    for (int i = 0; i < 6; ++i) {
        auto c = std::make_unique<TBaseComponent>(g.And, host.Lib.RegComponents()[size_t(g.And)]);
        c->SetName(QStringLiteral("G%1").arg(i));
        // The circuit takes ownership. The pointers kept here serve to find elements again and are
        // not used for one that has been removed.
        gates.push_back(&circuit.AddComponent(std::move(c)));
    }
    EXPECT_EQ(Texts(doc.ComponentsRoot()), (QStringList{"G0", "G1", "G2", "G3", "G4", "G5"}));
    // Rows 1, 2 and 4 go: two runs, each announced while the rows above it are still known.
    circuit.RemoveElements(ccComponent, {gates[4], gates[1], gates[2]});
    EXPECT_EQ(Texts(doc.ComponentsRoot()), (QStringList{"G0", "G3", "G5"}));
    // Five rows stood above G5 and three of them went, so it moves from row 5 to row 2. The
    // elements were handed over out of order (4, 1, 2), which must not matter.
    EXPECT_EQ(tree.ItemOf(gates[5]).row(), 2);
    // The component was created non-const and is const only through the list of pointers, so the
    // cast is allowed.
    circuit.RenameElement(*const_cast<TElement*>(gates[3]), QStringLiteral("Mid"));
    EXPECT_EQ(Texts(doc.ComponentsRoot()), (QStringList{"G0", "Mid", "G5"}));
}

// ---- picking an item in the tree -------------------------------------------------------------

class TreePick : public DocTree {
protected:
    TSampleCircuit s;
    // GoogleTest calls this after the fixture is constructed, when doc and tree exist. The tree is
    // attached first, because LoadDocToTree fills the tree the document has at that moment.
    void SetUp() override {
        s = BuildSampleCircuit(doc);
        doc.SetTreeView(&tree);
        doc.LoadDocToTree();
    }
    using TLinks = std::vector<TLink*>;
};

TEST_F(TreePick, ALinkItemSelectsThatLinkOnly) {
    doc.SelectTreeNodeComponents(tree.ItemOf(s.And));
    // Row 8 of the links group is the free wire. The And picked before it has to drop out, so a
    // new pick replaces the old one and does not add to it.
    doc.SelectTreeNodeComponents(tree.index(8, 0, doc.LinksRoot()));
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.Free});
    EXPECT_TRUE(doc.SelectedCompList().empty());
    EXPECT_FALSE(s.And->Selected());
    // All nodes of the link are marked for moving, not only its ends.
    for (PLinkNode n : s.Free->Nodes)
        EXPECT_EQ(n->MoveDir, mdAll);
}

TEST_F(TreePick, AOneBitInputMarkerComesWithTheWireOnItsPin) {
    // Link 0 runs from In1 to the And. The marker has to show as selected in three places: the
    // document's list, the element itself and the tree.
    doc.SelectTreeNodeComponents(tree.ItemOf(s.In1));
    EXPECT_EQ(doc.SelectedInputList(), std::vector<TIOMarker*>{s.In1});
    EXPECT_TRUE(s.In1->Selected());
    EXPECT_TRUE(tree.IsSelected(tree.ItemOf(s.In1)));
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{doc.LinkList()[0].get()});
    EXPECT_EQ(CheckInvariants(doc).join('\n').toStdString(), "");
}

TEST_F(TreePick, AMultiBitMarkerComesWithTheWiresOnAllItsPins) {
    // In8 has wires on two of its eight pins, links 1 and 3. Both come along and the empty pins
    // are passed over. Picking Out8 next must release In8, although inputs and outputs are kept in
    // separate selection lists.
    doc.SelectTreeNodeComponents(tree.ItemOf(s.In8));
    EXPECT_EQ(doc.SelectedLinkList(), (TLinks{doc.LinkList()[1].get(), doc.LinkList()[3].get()}));
    doc.SelectTreeNodeComponents(tree.ItemOf(s.Out8));
    EXPECT_EQ(doc.SelectedOutputList(), std::vector<TIOMarker*>{s.Out8});
    EXPECT_TRUE(doc.SelectedInputList().empty());
    EXPECT_FALSE(s.In8->Selected());
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.NotToOut8});
}

TEST_F(TreePick, AComponentComesWithEachOfItsWiresOnce) {
    doc.SelectTreeNodeComponents(tree.ItemOf(s.And));
    EXPECT_EQ(doc.SelectedCompList(), std::vector<TBaseComponent*>{s.And});
    // Links 0 and 1 end on the inputs of the And and link 2 starts at its output, so the pins on
    // both sides are searched.
    EXPECT_EQ(doc.SelectedLinkList(),
              (TLinks{doc.LinkList()[0].get(), doc.LinkList()[1].get(), doc.LinkList()[2].get()}));
    doc.SelectTreeNodeComponents(tree.ItemOf(s.Or)); // one wire on two of its pins
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.Loop});
    doc.SelectTreeNodeComponents(tree.ItemOf(s.Xor)); // two pins unconnected
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.ToJunction});
    EXPECT_EQ(CheckInvariants(doc).join('\n').toStdString(), "");
}

TEST_F(TreePick, TheRootAndTheGroupsSelectNothing) {
    // The Not is picked again before each item, so that there is a selection to lose; otherwise
    // the empty lists would prove nothing.
    for (const QModelIndex& item : {tree.FirstItem(), doc.InputsRoot(), doc.LinksRoot()}) {
        doc.SelectTreeNodeComponents(tree.ItemOf(s.Not));
        ASSERT_FALSE(doc.SelectedLinkList().empty());
        const int repaints = host.Repaints;
        doc.SelectTreeNodeComponents(item);
        EXPECT_TRUE(doc.SelectedCompList().empty());
        EXPECT_TRUE(doc.SelectedLinkList().empty());
        EXPECT_FALSE(s.Not->Selected());
        // Compared with the count taken before the pick, so this repaint belongs to dropping the
        // selection and not to making it.
        EXPECT_GT(host.Repaints, repaints);
    }
    // An invalid index, which stands for no item, is accepted and leaves nothing selected.
    doc.SelectTreeNodeComponents(QModelIndex());
    EXPECT_TRUE(doc.SelectedLinkList().empty());
}

TEST_F(TreePick, AnItemOfAnotherDocumentSelectsNothing) {
    TFakeHost otherHost;
    TCircuitDoc other(otherHost);
    // Both documents hold the same sample, so a search by row or text would find a match in doc.
    // The item has to be known as foreign in some other way.
    BuildSampleCircuit(other);
    TDocTree otherTree;
    other.SetTreeView(&otherTree);
    other.LoadDocToTree();
    doc.SelectTreeNodeComponents(otherTree.ItemOf(other.InputList()[0].get()));
    EXPECT_TRUE(doc.SelectedInputList().empty());
    EXPECT_TRUE(doc.SelectedLinkList().empty());
}

// ---- one tree, several documents -------------------------------------------------------------

TEST_F(DocTree, ADocumentIsOffTheTreeWhenAnotherTakesIt) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    doc.SetTreeView(&tree);
    doc.LoadDocToTree();
    doc.SelectTreeNodeComponents(tree.ItemOf(s.And));
    {
        // The other document lives only inside this block, so its end is tested too, with the tree
        // still in its hands.
        TFakeHost otherHost;
        TCircuitDoc other(otherHost);
        other.SetTreeView(&tree);
        EXPECT_EQ(tree.Owner(), &other);
        EXPECT_EQ(doc.TreeView(), nullptr);
        EXPECT_FALSE(doc.LinksRoot().isValid());
        EXPECT_FALSE(tree.ItemOf(s.And).isValid());
        doc.ResetSelection(); // reaches no item of the other document
        EXPECT_FALSE(s.And->Selected());
        doc.UpdateLinkName(0, QStringLiteral("Renamed")); // the other document's tree hears nothing
        EXPECT_EQ(tree.rowCount(other.LinksRoot()), 0);
    }
    // A document that goes away gives up the tree, so the tree keeps no pointer to an owner that
    // no longer exists.
    EXPECT_EQ(tree.Owner(), nullptr);
    EXPECT_EQ(tree.rowCount(), 1); // the closed document's empty tree stays shown
    EXPECT_EQ(tree.rowCount(tree.Group(ccLink)), 0);
    doc.SetTreeView(&tree);
    doc.LoadDocToTree();
    EXPECT_EQ(tree.ItemOf(s.And), tree.index(0, 0, doc.ComponentsRoot()));
    // The rename made while doc had no tree was kept in the document and shows when the tree is
    // filled again.
    EXPECT_EQ(Texts(doc.LinksRoot()).front(), QStringLiteral("Renamed"));
}

TEST_F(DocTree, ADestroyedTreeIsForgotten) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    {
        // This tree is destroyed before the document that uses it. From then on, asking for items
        // must give invalid indexes, while editing the elements still works.
        TDocTree shortLived;
        doc.SetTreeView(&shortLived);
        doc.LoadDocToTree();
    }
    EXPECT_EQ(doc.TreeView(), nullptr);
    EXPECT_FALSE(doc.ComponentsRoot().isValid());
    doc.SelectTreeNodeComponents(QModelIndex());
    EXPECT_FALSE(doc.AddElementToTree(ccComponent, s.Xor).isValid());
    doc.RenameElement(*s.Xor, QStringLiteral("Still fine")); // no tree to tell
    EXPECT_EQ(s.Xor->Name(), QStringLiteral("Still fine"));
}

// ---- names -----------------------------------------------------------------------------------

TEST_F(DocTree, UpdateLinkNameRenamesTheLinkTheFileStores) {
    BuildSampleCircuit(doc);
    doc.UpdateLinkName(2, QStringLiteral("Carry"));
    // The sample has ten links, 0 to 9, so -1 and 10 are the nearest numbers outside on either
    // side. Both calls must leave the list as it is.
    doc.UpdateLinkName(-1, QStringLiteral("ignored"));
    doc.UpdateLinkName(10, QStringLiteral("ignored"));
    EXPECT_EQ(doc.LinkListNames().at(2), QStringLiteral("Carry"));
    EXPECT_EQ(doc.LinkListNames().size(), 10);
    EXPECT_FALSE(doc.LinkListNames().contains(QStringLiteral("ignored")));
    TCircuitDoc loaded(host);
    // Goes through a save and a load, which shows that the new name belongs to the link and is not
    // just a text in the tree.
    ASSERT_EQ(loaded.LoadFromBytes(doc.SaveToBytes()), TCircuitDoc::TLoadStatus::Ok);
    EXPECT_EQ(loaded.LinkListNames().at(2), QStringLiteral("Carry"));
}

struct TNameCase {
    // Labels the case in the test's name; it is not the name of an element.
    const char* Name;
    // Names already taken, listed by kind. A number is free only if none of the four lists holds
    // the prefix followed by it.
    std::vector<const char*> Inputs, Outputs, Components, Links;
    const char* Prefix;
    const char* Expected;
};

class GenerateName : public DocTree, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(GenerateName, SmallestFreeNumberAcrossAllKinds) {
    const TNameCase& c = GetParam();
    const TGateIds g = RegisterTestGates(host.Lib);
    TCircuitBuilder b(doc);
    // Raised before each marker and component, so that no two of them are placed at the same
    // height.
    int y = 100;
    for (const char* n : c.Inputs)
        b.AddInput(ecInput1, 100, y += 20, n);
    for (const char* n : c.Outputs)
        b.AddOutput(ecOutput1, 300, y += 20, n);
    for (const char* n : c.Components)
        b.AddComponent(g.And, 500, y += 50, n);
    // A link without nodes is enough here, since only its name counts.
    for (const char* n : c.Links)
        b.FreeLink({}, n);
    EXPECT_EQ(doc.GenerateElementName(c.Prefix), QString::fromUtf8(c.Expected));
}

// A name blocks a number only if it equals the prefix plus that number, written plainly. Input01
// therefore leaves 1 free, and Input4294967297 does not count as 1, although 2^32 + 1 would wrap
// to it in 32 bits. With the prefix Gate2, the name Gate21 takes number 1 and Gate2 itself takes
// none, so the result is Gate22. With an empty prefix and 1, 2 and 4 in use, the answer is 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateName,
    ::testing::Values(
        TNameCase{"Empty", {}, {}, {}, {}, "Input", "Input1"},
        TNameCase{"Second", {"Input1"}, {}, {}, {}, "Input", "Input2"},
        TNameCase{"OtherKindHoldsTheName", {"Input1"}, {"Input2"}, {}, {}, "Input", "Input3"},
        TNameCase{"GapIsReused", {}, {}, {}, {"Link2"}, "Link", "Link1"},
        TNameCase{"ComponentsAndLinksCount", {}, {}, {"And1"}, {"And2"}, "And", "And3"},
        TNameCase{"CaseSensitive", {"input1", "INPUT2"}, {}, {}, {}, "Input", "Input1"},
        TNameCase{"LeadingZeroIsAnotherName", {"Input01", "Input1"}, {}, {}, {}, "Input", "Input2"},
        TNameCase{"SignAndSpaceAreOtherNames",
                  {"Input+1", "Input 1", "Input-1"},
                  {},
                  {},
                  {},
                  "Input",
                  "Input1"},
        TNameCase{"SuffixAfterTheNumber", {"Input1a"}, {}, {}, {}, "Input", "Input1"},
        TNameCase{"HugeNumbersDoNotMatter",
                  {"Input99999999999999999999999", "Input4294967297"},
                  {},
                  {},
                  {},
                  "Input",
                  "Input1"},
        TNameCase{"PrefixEndingInADigit", {"Gate21", "Gate2"}, {}, {}, {}, "Gate2", "Gate22"},
        TNameCase{"EmptyPrefix", {"1", "2"}, {}, {}, {"4"}, "", "3"},
        TNameCase{"Unicode", {"Ü1"}, {}, {}, {}, "Ü", "Ü2"},
        TNameCase{"Full",
                  {"Input1", "Input2"},
                  {"Input3"},
                  {"Input4"},
                  {"Input5", "Input6"},
                  "Input",
                  "Input7"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DocTree, GeneratedNamesFollowDeletions) {
    BuildSampleCircuit(doc);
    // Links are Link1 .. Link10; renaming Link1 frees its number.
    EXPECT_EQ(doc.GenerateElementName("Link"), QStringLiteral("Link11"));
    // Link2 to Link10 are still taken, so the freed 1 is now the smallest number; the search does
    // not go on from the highest one in use.
    doc.UpdateLinkName(0, QStringLiteral("Clock"));
    EXPECT_EQ(doc.GenerateElementName("Link"), QStringLiteral("Link1"));
    // Output1 to Output4 and Xor1 are in use in the sample, so the next numbers are 5 and 2: each
    // prefix is counted on its own.
    EXPECT_EQ(doc.GenerateElementName("Output"), QStringLiteral("Output5"));
    EXPECT_EQ(doc.GenerateElementName("Xor"), QStringLiteral("Xor2"));
}
} // namespace
