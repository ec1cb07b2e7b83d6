// Placed elements: marker geometry, component pin arrays, connection points, tree items.
#include "document/CrcDoc.h"
#include "library/Lib.h"
#include "model/Circuit.h"
#include "model/Connection.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
// Checks the geometry and ownership rules that wiring depends on. Markers get their size and pin
// arrays from a code, components from a library record, and both are turned into grid points where
// a wire end can attach. The last two tests cover lifetimes: elements and crossed wires merely
// refer to nodes, and a node is released by the one link that owns it. Most tests build elements
// directly, without a circuit, on a grid of 10.
struct TMarkerCase {
    int32_t Code;
    int W, H;
    size_t Inputs, Outputs;
};

class MarkerGeometry : public ::testing::TestWithParam<TMarkerCase> {};

TEST_P(MarkerGeometry, SizeAndPinArraysFollowTheCode) {
    const TMarkerCase c = GetParam();
    TIOMarker m(c.Code, 10);
    EXPECT_EQ(m.Width(), c.W);
    EXPECT_EQ(m.Height(), c.H);
    EXPECT_EQ(m.Input().size(), c.Inputs);
    EXPECT_EQ(m.Output().size(), c.Outputs);
    // A new marker is joined to nothing: the main node and each pin slot start as null.
    EXPECT_EQ(m.MainNode(), nullptr);
    EXPECT_EQ(m.IntVal(), 0u);
    for (PLinkNode n : m.Input())
        EXPECT_EQ(n, nullptr);
    for (PLinkNode n : m.Output())
        EXPECT_EQ(n, nullptr);
}

// One-bit markers have empty pin arrays and are joined through their main node. For the wider ones
// the height fits one cell per pin plus one more cell and a pixel: 8 pins give 9 * 10 + 1 = 91,
// and 32 pins give 331.
INSTANTIATE_TEST_SUITE_P(AllEightKinds, MarkerGeometry,
                         ::testing::Values(TMarkerCase{ecInput1, 10, 10, 0, 0},
                                           TMarkerCase{ecOutput1, 10, 10, 0, 0},
                                           TMarkerCase{ecInput8, 31, 91, 8, 0},
                                           TMarkerCase{ecOutput8, 31, 91, 0, 8},
                                           TMarkerCase{ecInput16, 31, 171, 16, 0},
                                           TMarkerCase{ecOutput16, 31, 171, 0, 16},
                                           TMarkerCase{ecInput32, 31, 331, 32, 0},
                                           TMarkerCase{ecOutput32, 31, 331, 0, 32}));

TEST(ElementCodes, InputsAreOddOutputsEven) {
    // Relies on the marker codes forming one unbroken range with ecOutput32 lowest and ecInput1
    // highest.
    for (int32_t code = ecOutput32; code <= ecInput1; ++code) {
        EXPECT_TRUE(IsMarkerCode(code));
        // Compared with 0 and not with 1, because in C++ the remainder of a negative odd number is
        // -1.
        EXPECT_EQ(IsInputMarkerCode(code), code % 2 != 0) << code;
        EXPECT_EQ(IsOutputMarkerCode(code), code % 2 == 0) << code;
    }
    for (int32_t code : {int32_t(ecSelect), int32_t(ecLink), 0, 5, -11})
        EXPECT_FALSE(IsMarkerCode(code)) << code;
    // Directions are the numbers 0 to 3, used as indexes into a node's Child array, and taking the
    // opposite twice must lead back to the start.
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(OppositeDir(OppositeDir(d)), d);
    EXPECT_EQ(OppositeDir(dirUp), dirDown);
    EXPECT_EQ(OppositeDir(dirLeft), dirRight);
}

// Builds a minimal library record: a body of the given width, always 41 high, and one row number
// for each pin. The length of each array is therefore the pin count.
TLibComponent Record(int width, std::vector<int32_t> inRows, std::vector<int32_t> outRows) {
    TLibComponent r;
    r.ClassName = QStringLiteral("T");
    QImage body(width, 41, QImage::Format_RGB888);
    // A new QImage holds uninitialised pixels, so it is filled before use.
    body.fill(Qt::white);
    r.CompBodyBmp.SetFromImage(body);
    r.InputPosArray = std::move(inRows);
    r.OutputPosArray = std::move(outRows);
    return r;
}

TEST(Component, TakesSizeAndPinCountsFromItsRecord) {
    const TLibComponent rec = Record(31, {}, {1, 2, 3});
    TBaseComponent c(7, rec);
    EXPECT_EQ(c.LibID(), 7);
    EXPECT_EQ(c.Width(), 31);
    EXPECT_EQ(c.Height(), 41);
    EXPECT_TRUE(c.Input().empty());
    ASSERT_EQ(c.Output().size(), 3u);
    for (PLinkNode n : c.Output())
        EXPECT_EQ(n, nullptr);
    // Unlike a marker, a component has a main node from the start.
    ASSERT_NE(c.MainNode(), nullptr);
    EXPECT_FALSE(c.Selected());
    EXPECT_TRUE(c.Name().isEmpty());
}

TEST(ConnectionPoints, MarkersAndComponents) {
    TLibrary lib(1u);
    // Two widths, one ending between grid lines and one exactly on a line, because the output side
    // is rounded to the grid.
    const int32_t wide = lib.AddComponent(Record(31, {1, 3}, {2}));
    const int32_t exact = lib.AddComponent(Record(40, {1}, {1}));
    TIOMarker in1(ecInput1, 10), out1(ecOutput1, 10), in8(ecInput8, 10), out8(ecOutput8, 10);
    in1.SetPosition(95, 95); // placed on (100, 100)
    out1.SetPosition(95, 95);
    in8.SetPosition(100, 100);
    out8.SetPosition(100, 100);
    // A one-bit marker's side follows from its code: the flag is false for both, yet the input
    // connects one cell right of (100, 100) and the output one cell left.
    EXPECT_EQ(ConnectionPoint(in1, false, 0, lib, 10), QPoint(110, 100));
    EXPECT_EQ(ConnectionPoint(out1, false, 0, lib, 10), QPoint(90, 100));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ConnectionPoint(in8, false, i, lib, 10), QPoint(140, 110 + 10 * i));
        EXPECT_EQ(ConnectionPoint(out8, true, i, lib, 10), QPoint(90, 110 + 10 * i));
    }
    TBaseComponent c(wide, lib.RegComponents()[size_t(wide)]);
    c.SetPosition(100, 100);
    // The right edge at 100 + 31 = 131 goes on to the next grid line, 140. Pin row 2 gives y = 100
    // + 2 * 10 = 120.
    EXPECT_EQ(ConnectionPoint(c, true, 0, lib, 10), QPoint(140, 120)); // 31 wide: 140, not 141
    EXPECT_EQ(ConnectionPoint(c, false, 0, lib, 10), QPoint(90, 110));
    EXPECT_EQ(ConnectionPoint(c, false, 1, lib, 10), QPoint(90, 130));
    TBaseComponent d(exact, lib.RegComponents()[size_t(exact)]);
    d.SetPosition(100, 100);
    // Here the edge at 140 is itself on a grid line, and the point still goes one cell further, to
    // 150, so that it never lies on the body.
    EXPECT_EQ(ConnectionPoint(d, true, 0, lib, 10), QPoint(150, 110));
    EXPECT_EQ(PinKind(c, false), ctInput);
    EXPECT_EQ(PinKind(c, true), ctOutput);
    // For markers the kind depends on the marker's code alone; the output flag, deliberately the
    // wrong one here, makes no difference.
    EXPECT_EQ(PinKind(in8, true), ctSingInput);
    EXPECT_EQ(PinKind(out8, false), ctSingOutput);
}

TEST(ElementLifetime, RemovingAnElementFromTheCircuitLeavesItsPinNodes) {
    TLibrary lib(1u);
    const int32_t id = lib.AddComponent(Record(31, {1}, {1}));
    TCircuit circuit;
    TLink& link = circuit.AddLink(std::make_unique<TLink>(), QStringLiteral("Link1"));
    // Three holders share this node: the link that owns it, the marker and the gate. The last two
    // go first.
    auto* pinNode = new TLinkNode;
    pinNode->X = 110;
    link.Nodes.push_back(pinNode);
    TIOMarker& marker = circuit.AddMarker(std::make_unique<TIOMarker>(ecInput1, 10));
    marker.SetMainNode(pinNode);
    TBaseComponent& c =
        circuit.AddComponent(std::make_unique<TBaseComponent>(id, lib.RegComponents()[size_t(id)]));
    c.Input()[0] = pinNode;
    circuit.RemoveElements(ccInput, {&marker});
    circuit.RemoveElements(ccComponent, {&c});
    // The marker and gate references are not used from here on, since both elements have left the
    // circuit.
    EXPECT_TRUE(circuit.InputList.empty());
    EXPECT_TRUE(circuit.ComponentList.empty());
    EXPECT_EQ(pinNode->X, 110); // still alive: released by its link only
    ASSERT_EQ(link.Nodes.size(), 1u);
    EXPECT_EQ(link.Nodes[0], pinNode);
}

TEST(LinkLifetime, ALinkReleasesItsOwnNodesButNotJunctionReferences) {
    auto parent = std::make_unique<TLink>();
    auto main = std::make_unique<TLink>();
    auto* a = new TLinkNode;
    auto* b = new TLinkNode;
    auto* j = new TLinkNode;
    j->ParentLink = parent.get();
    j->MainLink = main.get();
    parent->Nodes = {a, j, b};
    // The junction j stands in both lists. It counts as a reference in the list of its ParentLink
    // and as owned in the list of its MainLink.
    main->Nodes = {j};
    EXPECT_TRUE(parent->IsReference(j));
    EXPECT_FALSE(main->IsReference(j));
    EXPECT_FALSE(parent->IsReference(a));
    parent.reset(); // releases a and b only
    j->X = 5;       // still alive
    EXPECT_EQ(main->Nodes.front()->X, 5);
    // The owner goes last and releases j, the only node still left.
    main.reset();
}
} // namespace
