// The document tree: its groups, items, selection, link names and default element names.
#include "files/DocTree.h"
#include "document/Invariants.h"
#include "library/Lib.h"
#include "support/FakeHost.h"
#include "support/SampleCircuit.h"

#include <gtest/gtest.h>

namespace {
class DocTree : public ::testing::Test {
protected:
    TFakeHost host;
    TCircuitDoc doc{host};
    TDocTree tree;

    static QStringList Texts(const QStandardItem* parent) {
        QStringList t;
        for (int r = 0; r < parent->rowCount(); ++r)
            t << parent->child(r)->text();
        return t;
    }
    static int Image(const QStandardItem* item) { return item->data(TDocTree::ImageRole).toInt(); }
};

TEST_F(DocTree, ANewDocumentShowsTheRootAndItsFourGroupsExpanded) {
    int expandRequests = 0;
    QObject::connect(&tree, &TDocTree::ExpandAllRequested, [&] { ++expandRequests; });
    tree.AddItem(nullptr, QStringLiteral("left over"), QVariant(), -1);
    doc.SetTreeView(&tree);
    EXPECT_EQ(doc.TreeView(), &tree);
    EXPECT_EQ(tree.Owner(), &doc);
    ASSERT_EQ(tree.Model().rowCount(), 1);
    QStandardItem* root = tree.FirstItem();
    EXPECT_EQ(root->text(), QStringLiteral("Circuit"));
    EXPECT_FALSE(root->data(TDocTree::DataRole).isValid());
    EXPECT_EQ(Image(root), -1);
    EXPECT_EQ(Texts(root), (QStringList{"Inputs", "Outputs", "Components", "Links"}));
    const QStandardItem* groups[] = {doc.InputsRoot(), doc.OutputsRoot(), doc.ComponentsRoot(),
                                     doc.LinksRoot()};
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(groups[g], root->child(g));
        EXPECT_EQ(groups[g]->data(TDocTree::DataRole).toInt(), g); // ccInput .. ccLink
        EXPECT_EQ(Image(groups[g]), -1);
        EXPECT_EQ(groups[g]->rowCount(), 0);
        EXPECT_TRUE(groups[g]->data(TDocTree::ExpandedRole).toBool());
        EXPECT_EQ(TDocTree::Level(groups[g]), 1);
    }
    EXPECT_TRUE(root->data(TDocTree::ExpandedRole).toBool());
    EXPECT_EQ(expandRequests, 1);
}

TEST_F(DocTree, LoadDocToTreeListsEveryElementInOrderWithBackReferences) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    doc.SetTreeView(&tree);
    doc.LoadDocToTree();
    EXPECT_EQ(Texts(doc.InputsRoot()),
              (QStringList{QStringLiteral("Ünïcode 𝄞"), "Input1", "Input2", "Input3"}));
    EXPECT_EQ(Texts(doc.OutputsRoot()), (QStringList{"Output1", "Output2", "Output3", "Output4"}));
    EXPECT_EQ(Texts(doc.ComponentsRoot()), (QStringList{"And1", "Not1", "Xor1", "Or1"}));
    EXPECT_EQ(Texts(doc.LinksRoot()), doc.LinkListNames());
    for (size_t i = 0; i < doc.InputList().size(); ++i) {
        QStandardItem* item = doc.InputsRoot()->child(int(i));
        EXPECT_EQ(doc.InputList()[i]->TreeNode(), item);
        EXPECT_EQ(TDocTree::ItemPtr(item), doc.InputList()[i].get());
        EXPECT_EQ(Image(item), 1);
    }
    EXPECT_EQ(s.Out8->TreeNode(), doc.OutputsRoot()->child(1));
    EXPECT_EQ(Image(s.Out8->TreeNode()), 1);
    EXPECT_EQ(s.Xor->TreeNode(), doc.ComponentsRoot()->child(2));
    EXPECT_EQ(Image(s.Xor->TreeNode()), 0);
    for (int r = 0; r < doc.LinksRoot()->rowCount(); ++r) {
        EXPECT_EQ(TDocTree::ItemPtr(doc.LinksRoot()->child(r)), doc.LinkList()[size_t(r)].get());
        EXPECT_EQ(Image(doc.LinksRoot()->child(r)), 2);
    }
    EXPECT_TRUE(tree.SelectedItems().isEmpty());

    doc.LoadDocToTree(); // nothing is cleared first
    EXPECT_EQ(doc.InputsRoot()->rowCount(), 8);
    EXPECT_EQ(s.In1->TreeNode(), doc.InputsRoot()->child(4));
}

TEST_F(DocTree, AddElementToTreeBindsAndSelectsMarkersAndComponents) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    doc.SetTreeView(&tree);
    QStandardItem* m = doc.AddElementToTree(doc.OutputsRoot(), "Output9", s.Out16, ccOutput);
    QStandardItem* c = doc.AddElementToTree(doc.ComponentsRoot(), "Or1", s.Or, ccComponent);
    QStandardItem* l = doc.AddElementToTree(doc.LinksRoot(), "Link1", s.Free, ccLink);
    EXPECT_EQ(m->parent(), doc.OutputsRoot());
    EXPECT_EQ(m->text(), QStringLiteral("Output9"));
    EXPECT_EQ(s.Out16->TreeNode(), m);
    EXPECT_EQ(s.Or->TreeNode(), c);
    EXPECT_EQ(Image(m), 1);
    EXPECT_EQ(Image(c), 0);
    EXPECT_EQ(Image(l), 2);
    EXPECT_TRUE(s.Out16->Selected());
    EXPECT_TRUE(s.Or->Selected());
    EXPECT_TRUE(tree.IsSelected(m));
    EXPECT_TRUE(tree.IsSelected(c));
    EXPECT_FALSE(tree.IsSelected(l));
    EXPECT_EQ(TDocTree::ItemPtr(l), s.Free);
    EXPECT_EQ(tree.CurrentItem(), c);
}

// ---- picking an item in the tree -------------------------------------------------------------

class TreePick : public DocTree {
protected:
    TSampleCircuit s;
    void SetUp() override {
        s = BuildSampleCircuit(doc);
        doc.SetTreeView(&tree);
        doc.LoadDocToTree();
    }
    using TLinks = std::vector<TLink*>;
};

TEST_F(TreePick, ALinkItemSelectsThatLinkOnly) {
    doc.SelectTreeNodeComponents(s.And->TreeNode());
    doc.SelectTreeNodeComponents(doc.LinksRoot()->child(8));
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.Free});
    EXPECT_TRUE(doc.SelectedCompList().empty());
    EXPECT_FALSE(s.And->Selected());
    for (PLinkNode n : s.Free->Nodes)
        EXPECT_EQ(n->MoveDir, mdAll);
}

TEST_F(TreePick, AOneBitInputMarkerComesWithTheWireOnItsPin) {
    doc.SelectTreeNodeComponents(s.In1->TreeNode());
    EXPECT_EQ(doc.SelectedInputList(), std::vector<TIOMarker*>{s.In1});
    EXPECT_TRUE(s.In1->Selected());
    EXPECT_TRUE(tree.IsSelected(s.In1->TreeNode()));
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{doc.LinkList()[0].get()});
    EXPECT_EQ(CheckInvariants(doc).join('\n').toStdString(), "");
}

TEST_F(TreePick, AMultiBitMarkerComesWithTheWiresOnAllItsPins) {
    doc.SelectTreeNodeComponents(s.In8->TreeNode());
    EXPECT_EQ(doc.SelectedLinkList(), (TLinks{doc.LinkList()[1].get(), doc.LinkList()[3].get()}));
    doc.SelectTreeNodeComponents(s.Out8->TreeNode());
    EXPECT_EQ(doc.SelectedOutputList(), std::vector<TIOMarker*>{s.Out8});
    EXPECT_TRUE(doc.SelectedInputList().empty());
    EXPECT_FALSE(s.In8->Selected());
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.NotToOut8});
}

TEST_F(TreePick, AComponentComesWithEachOfItsWiresOnce) {
    doc.SelectTreeNodeComponents(s.And->TreeNode());
    EXPECT_EQ(doc.SelectedCompList(), std::vector<TBaseComponent*>{s.And});
    EXPECT_EQ(doc.SelectedLinkList(),
              (TLinks{doc.LinkList()[0].get(), doc.LinkList()[1].get(), doc.LinkList()[2].get()}));
    doc.SelectTreeNodeComponents(s.Or->TreeNode()); // one wire on two of its pins
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.Loop});
    doc.SelectTreeNodeComponents(s.Xor->TreeNode()); // two pins unconnected
    EXPECT_EQ(doc.SelectedLinkList(), TLinks{s.ToJunction});
    EXPECT_EQ(CheckInvariants(doc).join('\n').toStdString(), "");
}

TEST_F(TreePick, TheRootAndTheGroupsSelectNothing) {
    for (QStandardItem* item : {tree.FirstItem(), doc.InputsRoot(), doc.LinksRoot()}) {
        doc.SelectTreeNodeComponents(s.Not->TreeNode());
        ASSERT_FALSE(doc.SelectedLinkList().empty());
        const int repaints = host.Repaints;
        doc.SelectTreeNodeComponents(item);
        EXPECT_TRUE(doc.SelectedCompList().empty());
        EXPECT_TRUE(doc.SelectedLinkList().empty());
        EXPECT_FALSE(s.Not->Selected());
        EXPECT_GT(host.Repaints, repaints);
    }
    doc.SelectTreeNodeComponents(nullptr);
    EXPECT_TRUE(doc.SelectedLinkList().empty());
}

TEST_F(TreePick, AnItemOfAnotherDocumentSelectsNothing) {
    TFakeHost otherHost;
    TCircuitDoc other(otherHost);
    BuildSampleCircuit(other);
    TDocTree otherTree;
    other.SetTreeView(&otherTree);
    other.LoadDocToTree();
    doc.SelectTreeNodeComponents(other.InputList()[0]->TreeNode());
    EXPECT_TRUE(doc.SelectedInputList().empty());
    EXPECT_TRUE(doc.SelectedLinkList().empty());
}

// ---- one tree, several documents -------------------------------------------------------------

TEST_F(DocTree, ADocumentForgetsItsItemsWhenAnotherTakesTheTree) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    doc.SetTreeView(&tree);
    doc.LoadDocToTree();
    doc.SelectTreeNodeComponents(s.And->TreeNode());
    {
        TFakeHost otherHost;
        TCircuitDoc other(otherHost);
        other.SetTreeView(&tree);
        EXPECT_EQ(tree.Owner(), &other);
        EXPECT_EQ(doc.TreeView(), nullptr);
        EXPECT_EQ(doc.LinksRoot(), nullptr);
        EXPECT_EQ(s.And->TreeNode(), nullptr);
        doc.ResetSelection(); // reaches no item of the other document
        EXPECT_FALSE(s.And->Selected());
    }
    EXPECT_EQ(tree.Owner(), nullptr);
    EXPECT_EQ(tree.Model().rowCount(), 1); // the closed document's empty tree stays shown
    doc.SetTreeView(&tree);
    doc.LoadDocToTree();
    EXPECT_EQ(s.And->TreeNode(), doc.ComponentsRoot()->child(0));
}

TEST_F(DocTree, ADestroyedTreeIsForgotten) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    {
        TDocTree shortLived;
        doc.SetTreeView(&shortLived);
        doc.LoadDocToTree();
    }
    EXPECT_EQ(doc.TreeView(), nullptr);
    EXPECT_EQ(s.Xor->TreeNode(), nullptr);
    doc.SelectTreeNodeComponents(nullptr);
    EXPECT_EQ(doc.AddElementToTree(nullptr, "x", s.Xor, ccComponent), nullptr);
}

// ---- names -----------------------------------------------------------------------------------

TEST_F(DocTree, UpdateLinkNameRenamesTheLinkTheFileStores) {
    BuildSampleCircuit(doc);
    doc.UpdateLinkName(2, QStringLiteral("Carry"));
    doc.UpdateLinkName(-1, QStringLiteral("ignored"));
    doc.UpdateLinkName(10, QStringLiteral("ignored"));
    EXPECT_EQ(doc.LinkListNames().at(2), QStringLiteral("Carry"));
    EXPECT_EQ(doc.LinkListNames().size(), 10);
    EXPECT_FALSE(doc.LinkListNames().contains(QStringLiteral("ignored")));
    TCircuitDoc loaded(host);
    ASSERT_EQ(loaded.LoadFromBytes(doc.SaveToBytes()), TCircuitDoc::TLoadStatus::Ok);
    EXPECT_EQ(loaded.LinkListNames().at(2), QStringLiteral("Carry"));
}

struct TNameCase {
    const char* Name;
    std::vector<const char*> Inputs, Outputs, Components, Links;
    const char* Prefix;
    const char* Expected;
};

class GenerateName : public DocTree, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(GenerateName, SmallestFreeNumberAcrossAllKinds) {
    const TNameCase& c = GetParam();
    const TGateIds g = RegisterTestGates(host.Lib);
    TCircuitBuilder b(doc);
    int y = 100;
    for (const char* n : c.Inputs)
        b.AddInput(ecInput1, 100, y += 20, n);
    for (const char* n : c.Outputs)
        b.AddOutput(ecOutput1, 300, y += 20, n);
    for (const char* n : c.Components)
        b.AddComponent(g.And, 500, y += 50, n);
    for (const char* n : c.Links)
        b.FreeLink({}, n);
    EXPECT_EQ(doc.GenerateElementName(c.Prefix), QString::fromUtf8(c.Expected));
}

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
    doc.UpdateLinkName(0, QStringLiteral("Clock"));
    EXPECT_EQ(doc.GenerateElementName("Link"), QStringLiteral("Link1"));
    EXPECT_EQ(doc.GenerateElementName("Output"), QStringLiteral("Output5"));
    EXPECT_EQ(doc.GenerateElementName("Xor"), QStringLiteral("Xor2"));
}
} // namespace
