// The circuit's calls on the wires' node graph (a wire end onto a pin, a junction into another
// wire, deleting a wire), each held to the whole rule checker afterwards.
#include "library/Lib.h"
#include "model/Circuit.h"
#include "model/CircuitCheck.h"
#include "model/Connection.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {
class CircuitGraph : public ::testing::Test {
protected:
    TLibrary lib{1u};
    TCircuit circuit;

    void Check() const {
        const QStringList broken = CheckCircuit(circuit, lib);
        ASSERT_TRUE(broken.isEmpty()) << broken.join('\n').toStdString();
    }
    // A wire through `points` (each segment horizontal or vertical), appended to the circuit.
    TLink& Line(std::initializer_list<QPoint> points) {
        TLink& link = circuit.AddLink(std::make_unique<TLink>(),
                                      QStringLiteral("L%1").arg(circuit.LinkList.size()));
        for (QPoint p : points) {
            auto* n = new TLinkNode;
            n->X = p.x();
            n->Y = p.y();
            n->OwnerLink = &link;
            if (!link.Nodes.empty()) {
                PLinkNode prev = link.Nodes.back();
                const int d = prev->X == n->X ? (n->Y > prev->Y ? dirDown : dirUp)
                                              : (n->X > prev->X ? dirRight : dirLeft);
                prev->Child[d] = n;
                n->Child[OppositeDir(d)] = prev;
            }
            link.Nodes.push_back(n);
        }
        return link;
    }
    size_t IndexOf(const TLink& link) const {
        for (size_t i = 0; i < circuit.LinkList.size(); ++i)
            if (circuit.LinkList[i].get() == &link) return i;
        return circuit.LinkList.size();
    }
};

TEST_F(CircuitGraph, AJunctionSplitsTheSegmentAndDeletingEitherWireLeavesTheOtherWhole) {
    TLink& main = Line({{0, 100}, {100, 100}});
    TLink& branch = Line({{50, 40}, {50, 100}});
    PLinkNode a = main.Nodes[0], b = main.Nodes[1], end = branch.Nodes[1];

    circuit.JoinInside(*end, main, 0);
    Check();
    EXPECT_EQ(main.Nodes, (std::vector<PLinkNode>{a, end, b}));
    EXPECT_EQ(end->ParentLink, &main);
    EXPECT_EQ(end->MainLink, &branch);
    EXPECT_EQ(a->Child[dirRight], end);
    EXPECT_EQ(end->Child[dirRight], b);
    EXPECT_EQ(end->Child[dirUp], branch.Nodes[0]);

    // The branch goes: the segment it split is joined again.
    circuit.DeleteLink(IndexOf(branch));
    Check();
    ASSERT_EQ(circuit.LinkList.size(), 1u);
    EXPECT_EQ(circuit.LinkListNames, QStringList{"L0"});
    EXPECT_EQ(main.Nodes, (std::vector<PLinkNode>{a, b}));
    EXPECT_EQ(a->Child[dirRight], b);
    EXPECT_EQ(b->Child[dirLeft], a);

    // A new branch, and then the crossed wire goes: the junction is the branch's plain end.
    TLink& again = Line({{50, 160}, {50, 100}});
    PLinkNode end2 = again.Nodes[1];
    circuit.JoinInside(*end2, main, 0);
    Check();
    circuit.DeleteLink(IndexOf(main));
    Check();
    ASSERT_EQ(circuit.LinkList.size(), 1u);
    EXPECT_EQ(end2->ParentLink, nullptr);
    EXPECT_EQ(end2->NodeType, ntFlat);
    EXPECT_EQ(end2->Child[dirLeft], nullptr);
    EXPECT_EQ(end2->Child[dirRight], nullptr);
    EXPECT_EQ(end2->Child[dirDown], again.Nodes[0]);
}

TEST_F(CircuitGraph, AWireEndJoinsAFreePinOnlyAndDeletingTheWireFreesThePin) {
    TIOMarker& in = circuit.AddMarker(std::make_unique<TIOMarker>(ecInput1, circuit.CellSize));
    in.SetPosition(95, 95);
    TIOMarker& bus = circuit.AddMarker(std::make_unique<TIOMarker>(ecOutput8, circuit.CellSize));
    bus.SetPosition(400, 200);
    EXPECT_EQ(circuit.PinSlot(in, false, 1), nullptr) << "a 1-bit marker has one pin";
    EXPECT_EQ(circuit.PinSlot(bus, true, 8), nullptr) << "an 8-bit marker has eight";
    ASSERT_NE(circuit.PinSlot(bus, true, 7), nullptr);

    const QPoint from = ConnectionPoint(in, false, 0, lib, circuit.CellSize);
    const QPoint to = ConnectionPoint(bus, true, 2, lib, circuit.CellSize);
    // Both ends a cell short of their pins, on the pins' rows.
    TLink& wire = Line({{from.x() + 10, from.y()},
                        {to.x() - 20, from.y()},
                        {to.x() - 20, to.y()},
                        {to.x() - 10, to.y()}});
    circuit.JoinToPin(*wire.Nodes.front(), in, false, 0, from);
    EXPECT_EQ(wire.Nodes.front()->X, from.x());
    EXPECT_EQ(in.MainNode(), wire.Nodes.front());
    EXPECT_EQ(wire.Nodes.front()->NodePlace, ctSingInput);
    EXPECT_EQ(wire.Nodes.front()->CmpOwnerPtr, &in);

    // The last node moves onto its pin the same way.
    circuit.JoinToPin(*wire.Nodes.back(), bus, true, 2, to);
    Check();
    EXPECT_EQ(*circuit.PinSlot(bus, true, 2), wire.Nodes.back());
    EXPECT_EQ(wire.Nodes.back()->NodePlace, ctSingOutput);

    // A taken pin keeps its node.
    TLink& other = Line({{to.x() - 40, to.y() + 50}, {to.x() - 40, to.y() + 100}});
    circuit.JoinToPin(*other.Nodes.front(), bus, true, 2, to);
    EXPECT_EQ(*circuit.PinSlot(bus, true, 2), wire.Nodes.back());
    EXPECT_EQ(other.Nodes.front()->CmpOwnerPtr, nullptr);

    circuit.DeleteLink(IndexOf(wire));
    Check();
    EXPECT_EQ(in.MainNode(), nullptr);
    EXPECT_EQ(*circuit.PinSlot(bus, true, 2), nullptr);
}

TEST_F(CircuitGraph, TheCheckerNamesABrokenRuleOfABareCircuit) {
    TLink& main = Line({{0, 100}, {100, 100}});
    Check();
    main.Nodes[1]->Child[dirLeft] = nullptr; // the first node still points at it
    const QStringList broken = CheckCircuit(circuit, lib);
    ASSERT_FALSE(broken.isEmpty());
    EXPECT_TRUE(broken.join('\n').contains(QStringLiteral("does not point back")))
        << broken.join('\n').toStdString();
    main.Nodes[1]->Child[dirLeft] = main.Nodes[0];
}
} // namespace
