// The circuit's edit calls: what they do to the lists and what observers hear of it.
#include "model/Circuit.h"
#include "library/Lib.h"
#include "support/CircuitBuilder.h"

#include <array>
#include <gtest/gtest.h>

// Changes compare by every field (found by the standard algorithms: the type is global).
bool operator==(const TCircuitChange& a, const TCircuitChange& b) {
    // An expected change written with two fields, as for Reset, is still compared on First and
    // Count, at the values those fields take when left out.
    return a.Kind == b.Kind && a.List == b.List && a.First == b.First && a.Count == b.Count;
}

namespace {
// Keeps each change together with the list sizes at the moment of the call, so a test can tell
// whether the circuit notifies before or after it edits its lists. Circuit must be set before the
// first change arrives, because the callback reads through it without a check.
struct TRecorder : TCircuitObserver {
    std::vector<TCircuitChange> Heard;
    // What the lists looked like when each change was heard: sizes of the four lists.
    std::vector<std::array<size_t, 4>> Sizes;
    const TCircuit* Circuit = nullptr;
    void CircuitChanged(const TCircuitChange& change) override {
        Heard.push_back(change);
        // The order here must match the list constants, since tests index a row with them:
        // Sizes[2][ccInput] reads the input count heard with the third change.
        Sizes.push_back({Circuit->InputList.size(), Circuit->OutputList.size(),
                         Circuit->ComponentList.size(), Circuit->LinkList.size()});
    }
};

// Gives each test an empty circuit with one observer already listening. Tests compare the whole
// record, so those that build something first clear it before the call they are about.
class CircuitEdits : public ::testing::Test {
protected:
    TLibrary lib{1u};
    // Filled from lib, so it has to stay declared after it: members are initialised in declaration
    // order.
    TGateIds gates = RegisterTestGates(lib);
    TCircuit circuit;
    // Destroyed before circuit, while still registered there. That works only because a circuit's
    // destruction notifies nobody, which the last test checks.
    TRecorder heard;
    void SetUp() override {
        heard.Circuit = &circuit;
        circuit.AddObserver(&heard);
        // If a second registration counted, each change would be recorded twice and the exact
        // lists expected below would not match.
        circuit.AddObserver(&heard); // once only
    }
    TBaseComponent& Gate(const QString& name) {
        auto c =
            std::make_unique<TBaseComponent>(gates.And, lib.RegComponents()[size_t(gates.And)]);
        // Named before it joins the circuit, so a test hears one insertion and no rename.
        c->SetName(name);
        return circuit.AddComponent(std::move(c));
    }
    QStringList ComponentNames() const {
        QStringList names;
        for (const auto& c : circuit.ComponentList)
            names << c->Name();
        return names;
    }
};

using TChanges = std::vector<TCircuitChange>;

TEST_F(CircuitEdits, AddingAppendsToTheRightListAndSaysWhere) {
    TIOMarker& in = circuit.AddMarker(std::make_unique<TIOMarker>(ecInput8, 10));
    TIOMarker& out = circuit.AddMarker(std::make_unique<TIOMarker>(ecOutput1, 10));
    TIOMarker& in2 = circuit.AddMarker(std::make_unique<TIOMarker>(ecInput1, 10));
    Gate("G");
    TLink& link = circuit.AddLink(std::make_unique<TLink>(), QStringLiteral("Net"));
    ASSERT_EQ(circuit.InputList.size(), 2u);
    EXPECT_EQ(circuit.InputList[0].get(), &in);
    EXPECT_EQ(circuit.InputList[1].get(), &in2);
    EXPECT_EQ(circuit.OutputList.front().get(), &out);
    EXPECT_EQ(circuit.LinkList.front().get(), &link);
    EXPECT_EQ(circuit.LinkListNames, QStringList{"Net"});
    // First is the row within the list of that kind: the second input is at row 1 although an
    // output was added between the two.
    EXPECT_EQ(heard.Heard, (TChanges{{TCircuitChange::Inserted, ccInput, 0, 1},
                                     {TCircuitChange::Inserted, ccOutput, 0, 1},
                                     {TCircuitChange::Inserted, ccInput, 1, 1},
                                     {TCircuitChange::Inserted, ccComponent, 0, 1},
                                     {TCircuitChange::Inserted, ccLink, 0, 1}}));
    // Heard after the change: the list already holds the newcomer.
    EXPECT_EQ(heard.Sizes[2][ccInput], 2u);
}

TEST_F(CircuitEdits, RemovingElementsKeepsTheRestInOrderAndReportsRunsFromTheLast) {
    std::vector<TBaseComponent*> g;
    for (int i = 0; i < 7; ++i)
        g.push_back(&Gate(QStringLiteral("G%1").arg(i)));
    // Drops the seven insertions, so that only the removals are compared.
    heard.Heard.clear();
    // Passed out of order on purpose. Rows 1, 2, 5 and 6 form two runs of two, whatever the order
    // of the argument. Of these pointers only g[0] is used afterwards, and it stays in the
    // circuit.
    circuit.RemoveElements(ccComponent, {g[5], g[1], g[2], g[6]});
    EXPECT_EQ(ComponentNames(), (QStringList{"G0", "G3", "G4"}));
    // Rows 5-6 first, then 1-2: a run's rows are still right when it is heard.
    EXPECT_EQ(heard.Heard, (TChanges{{TCircuitChange::Removed, ccComponent, 5, 2},
                                     {TCircuitChange::Removed, ccComponent, 1, 2}}));
    heard.Heard.clear();
    circuit.RemoveElements(ccComponent, {});
    circuit.RemoveElements(ccInput, {g[0]}); // not in that list: nothing goes
    EXPECT_EQ(ComponentNames(), (QStringList{"G0", "G3", "G4"}));
    EXPECT_EQ(heard.Heard, TChanges{});
}

TEST_F(CircuitEdits, RemovingALinkTakesItsNameAlong) {
    for (const char* name : {"A", "B", "C"})
        circuit.AddLink(std::make_unique<TLink>(), QString::fromLatin1(name));
    heard.Heard.clear();
    // LinkList and LinkListNames are parallel lists, so row 1 has to leave both, or C would show
    // under the name B.
    circuit.RemoveLink(1);
    // A row past the end changes nothing and is not reported either: the record below holds the
    // first removal alone.
    circuit.RemoveLink(7); // off the list
    EXPECT_EQ(circuit.LinkList.size(), 2u);
    EXPECT_EQ(circuit.LinkListNames, (QStringList{"A", "C"}));
    EXPECT_EQ(heard.Heard, (TChanges{{TCircuitChange::Removed, ccLink, 1, 1}}));
}

TEST_F(CircuitEdits, RenamesAreHeardAndClearingResetsEveryList) {
    TBaseComponent& g = Gate("G");
    TIOMarker& out = circuit.AddMarker(std::make_unique<TIOMarker>(ecOutput1, 10));
    circuit.AddLink(std::make_unique<TLink>(), QStringLiteral("L"));
    heard.Heard.clear();
    // Renaming an element reports its list but no row (-1, count 0), while renaming a link reports
    // the exact row. An observer has to look through the whole list in the first case.
    circuit.RenameElement(g, QStringLiteral("Gate"));
    circuit.RenameElement(out, QStringLiteral("Sum"));
    circuit.RenameLink(0, QStringLiteral("Carry"));
    circuit.RenameLink(3, QStringLiteral("ignored"));
    EXPECT_EQ(g.Name(), QStringLiteral("Gate"));
    EXPECT_EQ(out.Name(), QStringLiteral("Sum"));
    EXPECT_EQ(circuit.LinkListNames, QStringList{"Carry"});
    EXPECT_EQ(heard.Heard, (TChanges{{TCircuitChange::Renamed, ccComponent, -1, 0},
                                     {TCircuitChange::Renamed, ccOutput, -1, 0},
                                     {TCircuitChange::Renamed, ccLink, 0, 1}}));
    heard.Heard.clear();
    // Leaves only the four resets for the loop at the end; the sizes recorded while building are
    // not zero.
    heard.Sizes.clear();
    circuit.Clear();
    EXPECT_EQ(heard.Heard, (TChanges{{TCircuitChange::Reset, ccInput},
                                     {TCircuitChange::Reset, ccOutput},
                                     {TCircuitChange::Reset, ccComponent},
                                     {TCircuitChange::Reset, ccLink}}));
    // All four lists are already empty at the first Reset, so an observer reacting to the inputs
    // never sees leftover links.
    for (const auto& sizes : heard.Sizes) // heard once everything is gone
        EXPECT_EQ(sizes, (std::array<size_t, 4>{0, 0, 0, 0}));
}

TEST_F(CircuitEdits, AnObserverThatLeftHearsNothingAndNobodyHearsTheCircuitGo) {
    // Declared outside the block so that it outlives shortLived and its record can still be read
    // after the destructor has run.
    TRecorder other;
    {
        TCircuit shortLived;
        other.Circuit = &shortLived;
        shortLived.AddObserver(&other);
        shortLived.AddLink(std::make_unique<TLink>(), QStringLiteral("L"));
        ASSERT_EQ(other.Heard.size(), 1u);
    }
    EXPECT_EQ(other.Heard.size(), 1u); // the destructor's clearing was not heard
    // One removal is enough although SetUp registered the observer twice.
    circuit.RemoveObserver(&heard);
    Gate("G");
    EXPECT_TRUE(heard.Heard.empty());
}
} // namespace
