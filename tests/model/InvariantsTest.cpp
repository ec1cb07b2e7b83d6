// The invariant checker finds each kind of broken circuit.
#include "document/Invariants.h"
#include "support/FakeHost.h"
#include "support/SampleCircuit.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// Breaks a sound sample circuit in one way per case and expects the checker to describe that
// damage. Each case carries a function that does the damage, a phrase to look for and, where
// needed, a function that undoes it. The test builds a fresh document, breaks it, collects the
// violations, looks for the phrase and repairs last, before the document is destroyed. A separate
// test first shows that the undamaged sample gives no violation, so whatever is reported comes
// from the damage.
struct TBreakCase {
    const char* Name;
    std::function<void(TCircuitDoc&, TSampleCircuit&)> Break;
    const char* Expect; // a phrase of the expected violation
    // Puts back what would make the document's own clean-up release a node twice.
    std::function<void(TCircuitDoc&, TSampleCircuit&)> Repair = nullptr;
};

class InvariantChecker : public ::testing::TestWithParam<TBreakCase> {};

TEST(InvariantCheckerValid, ASoundCircuitHasNoViolation) {
    TFakeHost host;
    TCircuitDoc doc(host);
    BuildSampleCircuit(doc);
    // Compared as text and not only for emptiness, so that a failure prints the violations
    // themselves.
    EXPECT_EQ(CheckInvariants(doc).join('\n').toStdString(), "");
}

TEST_P(InvariantChecker, FindsTheFault) {
    TFakeHost host;
    TCircuitDoc doc(host);
    TSampleCircuit s = BuildSampleCircuit(doc);
    GetParam().Break(doc, s);
    const QStringList v = CheckInvariants(doc);
    // Searches the joined text, because one change can break several rules at once and the order
    // of the messages does not matter.
    EXPECT_TRUE(v.join('\n').contains(QLatin1String(GetParam().Expect)))
        << "violations:\n"
        << v.join('\n').toStdString();
    // Has to run after the check but before doc goes out of scope, since its destructor releases
    // nodes according to the same ownership links.
    if (GetParam().Repair) GetParam().Repair(doc, s);
}

// The nodes of the sample's Free wire, which most of the geometric cases bend out of shape.
PLinkNode FreeNode(TSampleCircuit& s, int i) {
    return s.Free->Nodes[size_t(i)];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InvariantChecker,
    ::testing::Values(
        TBreakCase{"OneSidedSlot",
                   [](TCircuitDoc&, TSampleCircuit& s) { FreeNode(s, 1)->Child[dirUp] = nullptr; },
                   "does not point back"},
        TBreakCase{"OffAxis", [](TCircuitDoc&, TSampleCircuit& s) { FreeNode(s, 2)->Y += 10; },
                   "off the axis"},
        TBreakCase{"WrongSide", [](TCircuitDoc&, TSampleCircuit& s) { FreeNode(s, 2)->X = 700; },
                   "on the other side"},
        TBreakCase{
            "ListOrderNotNeighbours",
            [](TCircuitDoc&, TSampleCircuit& s) { std::swap(s.Free->Nodes[0], s.Free->Nodes[1]); },
            "are not neighbours"},
        TBreakCase{"NotInOwnerLink",
                   [](TCircuitDoc&, TSampleCircuit& s) { FreeNode(s, 0)->OwnerLink = s.Loop; },
                   "does not stand in its OwnerLink's list"},
        TBreakCase{"JunctionMissingFromCrossedLink",
                   [](TCircuitDoc&, TSampleCircuit& s) {
                       // Takes the junction out of the crossed wire only. ToJunction still owns
                       // the node, so it is released once and no repair is needed.
                       auto& n = s.NotToOut8->Nodes;
                       n.erase(n.begin() + 1);
                   },
                   "stands 0 times in its ParentLink"},
        TBreakCase{"OwnedTwice",
                   [](TCircuitDoc&, TSampleCircuit& s) {
                       // NotToOut8 still lists the junction but is no longer its ParentLink, so
                       // the node stops counting as a reference there. It is then owned by
                       // NotToOut8 and by ToJunction: 2 lists.
                       s.ToJunction->Nodes.back()->ParentLink = s.Free;
                   },
                   "is owned by 2 lists",
                   [](TCircuitDoc&, TSampleCircuit& s) {
                       // Makes the entry in NotToOut8 a reference again, leaving ToJunction as the
                       // only owner.
                       s.ToJunction->Nodes.back()->ParentLink = s.NotToOut8;
                   }},
        TBreakCase{"PinNodeOffItsPoint",
                   [](TCircuitDoc&, TSampleCircuit& s) { s.In1->MainNode()->Y += 10; },
                   "its connection point is"},
        TBreakCase{"PinNodeWithoutSlot",
                   [](TCircuitDoc&, TSampleCircuit& s) { s.And->Input()[0] = nullptr; },
                   "held by no pin slot"},
        TBreakCase{"SlotHoldsAPlainNode",
                   [](TCircuitDoc&, TSampleCircuit& s) { s.Xor->Input()[1] = FreeNode(s, 0); },
                   "holds a node of another owner"},
        TBreakCase{"TwoSlotsOneNode",
                   [](TCircuitDoc&, TSampleCircuit& s) { s.Or->Input()[0] = s.Or->Input()[1]; },
                   "held by 2 pin slots"},
        TBreakCase{"MissingName",
                   [](TCircuitDoc& doc, TSampleCircuit&) {
                       // The document gives out its names read-only, so the cast is the way to
                       // make them one shorter than the links.
                       const_cast<QStringList&>(doc.LinkListNames()).removeLast();
                   },
                   "link names for"},
        TBreakCase{"SelectedWithoutItsLinks",
                   [](TCircuitDoc& doc, TSampleCircuit& s) { doc.SelectElement(*s.And); },
                   "selected mark and selected list disagree"}),
    [](const auto& info) { return std::string(info.param.Name); });
} // namespace
