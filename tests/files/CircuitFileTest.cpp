// The circuit file: exact layout, round trips, and every damaged or unknown-key file.
#include "WbkRaw.h"
#include "document/Invariants.h"
#include "library/Lib.h"
#include "support/FakeHost.h"
#include "support/SampleCircuit.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Records the order of message boxes and Close commands.
class TOrderedHost : public TFakeHost {
public:
    // One entry per host call, in order of arrival. A damaged file must give message, close and an
    // unknown key close, message; the message list and the close count of TFakeHost do not show
    // which came first.
    QStringList Log;
    void CloseActiveDocument() override {
        Log << QStringLiteral("close");
        TFakeHost::CloseActiveDocument();
    }
    TMsgResult MessageBox(const QString& text, TMsgIcon icon, int buttons) override {
        Log << QStringLiteral("message");
        return TFakeHost::MessageBox(text, icon, buttons);
    }
};

// The link names are kept in a list apart from the links, so both have to be empty.
bool IsEmpty(const TCircuitDoc& d) {
    return d.LinkList().empty() && d.LinkListNames().isEmpty() && d.ComponentList().empty() &&
           d.InputList().empty() && d.OutputList().empty();
}

// Four bytes per value, lowest byte first whatever the machine: 1 becomes 01 00 00 00 and -1
// becomes FF FF FF FF.
QByteArray Ints(std::initializer_list<int32_t> values) {
    QByteArray b;
    for (int32_t v : values) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    }
    return b;
}
QByteArray Byte(uint8_t v) {
    return QByteArray(1, char(v));
}
// The length counts UTF-16 units, not bytes: "Link1" takes 4 + 5 * 2 = 14 bytes, and a character
// outside the basic plane counts as two units.
QByteArray Utf16(const QString& s) {
    QByteArray b = Ints({int32_t(s.size())});
    for (QChar c : s)
        b += Byte(uint8_t(c.unicode() & 0xFF)) + Byte(uint8_t(c.unicode() >> 8));
    return b;
}

// The order of the members matters: doc is built on host, so host has to exist before it and
// outlive it. The gates are registered in the constructor body, when host is complete, so that
// files with test components find their keys.
class CircuitFile : public ::testing::Test {
protected:
    CircuitFile() { RegisterTestGates(host.Lib); }
    TOrderedHost host;
    TCircuitDoc doc{host};
    QTemporaryDir dir;

    QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(CircuitFile, AnEmptyDocumentIsSixteenZeroBytes) {
    const QByteArray bytes = doc.SaveToBytes();
    // Four counts of four bytes each, all zero: links, components, input markers and output
    // markers.
    EXPECT_EQ(bytes, QByteArray(16, '\0'));
    TCircuitDoc other(host);
    ASSERT_EQ(other.LoadFromBytes(bytes), TCircuitDoc::TLoadStatus::Ok);
    EXPECT_TRUE(IsEmpty(other));
    // Reading counts even when the file holds nothing: the document is no longer a new one.
    EXPECT_FALSE(other.IsNew());
    EXPECT_TRUE(other.InsertedFlags().empty());
}

// A wire with a pin at one end and a free end at the other shows both kinds of node. A full entry
// takes 43 bytes: flag, number, x and y (13), type and place (2), then seven numbers (28) for the
// owner, the four neighbours and two links.
TEST_F(CircuitFile, LayoutOfNodesAndMarkersIsExact) {
    TCircuitBuilder b(doc);
    TIOMarker* in1 = b.AddInput(ecInput1, 100, 100);
    b.AddInput(ecInput8, 100, 200);
    // The one-bit marker placed at (100, 100) is stored at (95, 95) with its pin at (110, 100),
    // while the eight-bit one keeps (100, 200). The first writes its node number directly; the
    // second writes 8 and then eight slots, all -1 because nothing is connected to it.
    b.Stub(TCircuitBuilder::Out(in1), {QPoint(150, 100)});
    const QByteArray expected =
        Ints({1}) + Utf16("Link1") + Ints({2}) +
        // pin node: number 0, (110, 100), ntRect, ctSingInput, owner 0; right neighbour 1
        Byte(0) + Ints({0, 110, 100}) + Byte(1) + Byte(3) + Ints({0, -1, -1, -1, 1, -1, -1}) +
        // free end: number 1, (150, 100); left neighbour 0 (stored third: up, down, left, right)
        Byte(0) + Ints({1, 150, 100}) + Byte(0) + Byte(0) + Ints({-1, -1, -1, 0, -1, -1, -1}) +
        Ints({0}) +                                           // no components
        Ints({2}) + Utf16("Input1") + Ints({-3, 95, 95, 0}) + // 1-bit: one number, no count
        Utf16("Input2") + Ints({-5, 100, 200, 8, -1, -1, -1, -1, -1, -1, -1, -1}) +
        Ints({0}); // no output markers
    // Compared as hex text, so that a failure prints both layouts in a readable form.
    EXPECT_EQ(doc.SaveToBytes().toHex().toStdString(), expected.toHex().toStdString());
}

// Where a wire ends on another, the node belongs to two links but is stored in full once. The
// crossed link (4) has a reference entry with flag 1 in that place, whose number leads to the full
// entry in the link that ends there (5).
TEST_F(CircuitFile, AJunctionHasAReferenceEntryUnderTheCrossedLink) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    const TRawFile raw = TRawFile::Parse(doc.SaveToBytes());
    const TRawEntry& ref = raw.Links[4].Entries[1];      // Not -> Out8, split by the junction
    const TRawEntry& full = raw.Links[5].Entries.back(); // the wire that ends there
    // Entries are numbered through the whole file, so a position inside a link has to be turned
    // into a file-wide number before it is compared.
    const int32_t fullIndex = raw.EntryIndex(5, raw.Links[5].Entries.size() - 1);
    EXPECT_EQ(ref.Flag, 1);
    EXPECT_EQ(ref.Number, fullIndex);
    EXPECT_EQ(full.Flag, 0);
    EXPECT_EQ(full.Number, fullIndex);
    EXPECT_EQ(full.Parent, 4);
    EXPECT_EQ(full.Main, 5);
    EXPECT_EQ(full.Type, 1);
    // Left and right are the entries on either side of the reference in link 4, while the one
    // below belongs to link 5: this single node joins both wires.
    EXPECT_EQ(full.Left, raw.EntryIndex(4, 0));
    EXPECT_EQ(full.Right, raw.EntryIndex(4, 2));
    EXPECT_EQ(full.Down, raw.EntryIndex(5, 1));
    EXPECT_EQ(full.Up, -1);
    // One flag per entry of the file, set just where a link lists a node that another link stores
    // in full.
    std::vector<bool> flags(size_t(raw.EntryCount()), false);
    flags[size_t(raw.EntryIndex(4, 1))] = true;
    EXPECT_EQ(doc.InsertedFlags(), flags);
    // After a save the node's SIndex is the number of its full entry, not that of the reference.
    EXPECT_EQ(s.ToJunction->Nodes.back()->SIndex, fullIndex);
}

TEST_F(CircuitFile, SaveLoadSaveIsByteIdentical) {
    BuildSampleCircuit(doc);
    const QByteArray first = doc.SaveToBytes();
    EXPECT_EQ(doc.SaveToBytes(), first); // unchanged document, same bytes
    // The damage tests write their files through TRawFile, so it must give back an untouched file
    // byte for byte; otherwise a refusal there could come from the helper and not from the damage.
    EXPECT_EQ(TRawFile::Parse(first).Bytes(), first);

    QString error;
    ASSERT_TRUE(doc.SaveToFile(Path("a.wbk"), &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(Path("a.wbk")), first);

    TOrderedHost host2;
    // The second host has a library of its own; without the same gates in it the load would stop
    // at a component's key.
    RegisterTestGates(host2.Lib);
    TCircuitDoc loaded(host2);
    ASSERT_TRUE(loaded.LoadFromFile(Path("a.wbk")));
    // A good load shows no message and asks for no close, but it does repaint.
    EXPECT_TRUE(host2.Log.isEmpty());
    EXPECT_GE(host2.Repaints, 1);
    EXPECT_FALSE(loaded.IsNew());
    EXPECT_EQ(CheckInvariants(loaded).join('\n').toStdString(), "");
    EXPECT_EQ(loaded.InsertedFlags(), doc.InsertedFlags());
    ASSERT_TRUE(loaded.SaveToFile(Path("b.wbk")));
    EXPECT_EQ(ReadAll(Path("b.wbk")), first);
}

TEST_F(CircuitFile, TheLoadedCircuitIsTheSavedOne) {
    TSampleCircuit s = BuildSampleCircuit(doc);
    s.In1->SetValue(true);
    s.In8->SetIntVal(77);
    doc.Compile(); // the wires show values; the file keeps none of that
    // Makes sure there is a value colour to lose. The loaded nodes are compared with cDefault
    // further on, which would prove nothing if the source had that colour too.
    ASSERT_NE(doc.NodeColor(*s.NotToOut8->Nodes[0]), cDefault);
    TCircuitDoc d(host);
    ASSERT_EQ(d.LoadFromBytes(doc.SaveToBytes()), TCircuitDoc::TLoadStatus::Ok);

    EXPECT_EQ(d.LinkListNames(), doc.LinkListNames());
    ASSERT_EQ(d.LinkList().size(), doc.LinkList().size());
    for (size_t i = 0; i < d.LinkList().size(); ++i) {
        // Links and nodes are compared position by position, because the file refers to both by
        // number.
        const auto& a = doc.LinkList()[i]->Nodes;
        const auto& b = d.LinkList()[i]->Nodes;
        ASSERT_EQ(a.size(), b.size()) << i;
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(QPoint(a[k]->X, a[k]->Y), QPoint(b[k]->X, b[k]->Y)) << i << " " << k;
            EXPECT_EQ(a[k]->NodeType, b[k]->NodeType);
            EXPECT_EQ(a[k]->NodePlace, b[k]->NodePlace);
            EXPECT_EQ(d.NodeColor(*b[k]), cDefault);
        }
    }
    EXPECT_TRUE(d.LinkList()[9]->Nodes.empty()); // the empty link

    // The junction: one node in both lists, with its full entry's links and neighbours.
    TLink* parent = d.LinkList()[4].get();
    TLink* main = d.LinkList()[5].get();
    PLinkNode j = main->Nodes.back();
    // Pointers are compared, not places: two separate nodes at the same point would have equal
    // coordinates without joining the wires.
    EXPECT_EQ(parent->Nodes[1], j);
    EXPECT_EQ(j->OwnerLink, main);
    EXPECT_EQ(j->ParentLink, parent);
    EXPECT_EQ(j->MainLink, main);
    EXPECT_EQ(j->Child[dirLeft], parent->Nodes[0]);
    EXPECT_EQ(j->Child[dirRight], parent->Nodes[2]);
    EXPECT_EQ(j->Child[dirDown], main->Nodes[1]);
    EXPECT_EQ(j->Child[dirUp], nullptr);

    // Elements: kinds, places, names; unconnected pins are nil; values are not stored.
    ASSERT_EQ(d.InputList().size(), 4u);
    ASSERT_EQ(d.OutputList().size(), 4u);
    ASSERT_EQ(d.ComponentList().size(), 4u);
    const int32_t inCodes[] = {ecInput1, ecInput8, ecInput16, ecInput32};
    const int32_t outCodes[] = {ecOutput1, ecOutput8, ecOutput16, ecOutput32};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.InputList()[i]->LibID(), inCodes[i]);
        EXPECT_EQ(d.OutputList()[i]->LibID(), outCodes[i]);
        EXPECT_EQ(d.InputList()[i]->Name(), doc.InputList()[i]->Name());
        EXPECT_EQ(d.ComponentList()[i]->Name(), doc.ComponentList()[i]->Name());
        EXPECT_EQ(d.ComponentList()[i]->LibID(), doc.ComponentList()[i]->LibID());
        EXPECT_EQ(d.ComponentList()[i]->X(), doc.ComponentList()[i]->X());
        EXPECT_EQ(d.ComponentList()[i]->Y(), doc.ComponentList()[i]->Y());
        // The first two inputs were set to true and 77 before the save, so a zero here shows that
        // the values were left out and not that they were zero.
        EXPECT_FALSE(d.InputList()[i]->Value());
        EXPECT_EQ(d.InputList()[i]->IntVal(), 0u);
    }
    // Accented letters and a character of two UTF-16 units: the name comes back whole only if its
    // length is counted in units.
    EXPECT_EQ(d.InputList()[0]->Name(), QStringLiteral("Ünïcode 𝄞"));
    EXPECT_EQ(d.InputList()[0]->X(), 95);
    // Component 2 is the Xor, of which only the first input is wired. Slots without a wire stay in
    // the list as null, so the index of a pin does not shift.
    const TBaseComponent& xr = *d.ComponentList()[2];
    EXPECT_EQ(xr.Input()[0], main->Nodes.front());
    EXPECT_EQ(xr.Input()[1], nullptr);
    EXPECT_EQ(xr.Output()[0], nullptr);
    // Pin and node point at each other: the slot holds the node, and the node leads back to its
    // component.
    EXPECT_EQ(xr.Input()[0]->CmpOwnerPtr, &xr);
    EXPECT_EQ(d.InputList()[1]->Input().size(), 8u);
    EXPECT_EQ(d.InputList()[1]->Input()[2], nullptr);
    EXPECT_NE(d.InputList()[0]->MainNode(), nullptr);
    EXPECT_EQ(d.OutputList()[2]->MainNode(), nullptr);
    // The stub hangs on pin 5 of the 32-bit input, so the position of a slot has to survive and
    // not just the node in it.
    EXPECT_EQ(d.InputList()[3]->Input()[5]->OwnerLink, d.LinkList()[6].get());
}

TEST_F(CircuitFile, SavingReplacesTheWholeFile) {
    // The old content is longer than the 16 bytes of an empty document, so a write that did not
    // truncate would leave 4984 bytes of x behind.
    WriteAll(Path("c.wbk"), QByteArray(5000, 'x'));
    ASSERT_TRUE(doc.SaveToFile(Path("c.wbk")));
    EXPECT_EQ(ReadAll(Path("c.wbk")), QByteArray(16, '\0'));
}

TEST_F(CircuitFile, SavingIntoAMissingFolderFailsWithAMessage) {
    QString error;
    // Saving does not create folders: it returns false, fills the text for the caller and leaves
    // nothing at the path.
    const QString path = Path("missing/sub/d.wbk");
    EXPECT_FALSE(doc.SaveToFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

// ---- damaged files ---------------------------------------------------------------------------

// The sample circuit's file as records. Links: 0 In1->And, 1 In8[0]->And[1], 2 And->Out1,
// 3 In8[1]->Not, 4 Not->Out8 (split by the junction), 5 Xor[0]->junction, 6 stub on In32[5],
// 7 Or->Or, 8 a free wire, 9 empty. Components: And, Not, Xor, Or. Markers: 1, 8, 16, 32 bits.
TRawFile SampleRaw() {
    // Built on a host of its own, so that the log and messages of a test's host hold only what the
    // load under test causes.
    TFakeHost h;
    TCircuitDoc d(h);
    BuildSampleCircuit(d);
    return TRawFile::Parse(d.SaveToBytes());
}

struct TDamage {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores, as GoogleTest asks.
    const char* Name;
    // Works on a fresh copy of the sample, so one case cannot affect the next.
    std::function<void(TRawFile&)> Apply;
};

class DamagedFile : public CircuitFile, public ::testing::WithParamInterface<TDamage> {};

// The outcome has to be the same at whatever stage of reading the damage is found: the load
// returns false, one error box appears, the close follows, and no partly read circuit stays
// behind.
TEST_P(DamagedFile, EmptiesTheDocumentShowsTheMessageThenCloses) {
    TRawFile raw = SampleRaw();
    GetParam().Apply(raw);
    ASSERT_TRUE(WriteAll(Path("bad.wbk"), raw.Bytes()));
    TSampleCircuit s = BuildSampleCircuit(doc); // the document is not empty before
    (void)s;
    EXPECT_FALSE(doc.LoadFromFile(Path("bad.wbk")));
    EXPECT_TRUE(IsEmpty(doc));
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text,
              QStringLiteral("The file cannot be opened, the file probably damaged."));
    EXPECT_EQ(host.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(host.Messages[0].Buttons, int(mbOK));
    // The message comes before the close here; an unknown component key gives the opposite order.
    EXPECT_EQ(host.Log, (QStringList{"message", "close"}));
    EXPECT_EQ(doc.SaveToBytes(), QByteArray(16, '\0'));
}

// Entries of the sample file used below.
constexpr int32_t FreeLink = 8;
// Entry number of node k of the free wire. Its nodes belong to no element, so a case can break a
// rule about nodes without touching any pin slot.
int32_t Free(const TRawFile& r, int k) {
    return r.EntryIndex(FreeLink, size_t(k));
}
int32_t RefEntry(const TRawFile& r) {
    // The entry inside link 4 that stands for the junction.
    return r.EntryIndex(4, 1);
}
int32_t Junction(const TRawFile& r) {
    // The full entry of the same junction, at the end of link 5, so that a case can damage either
    // half of the pair.
    return r.EntryIndex(5, r.Links[5].Entries.size() - 1);
}
int32_t AndIn0(const TRawFile& r) {
    // A pin slot holds an entry number, so this leads straight to the node on the And's first
    // input.
    return r.Comps[0].In[0];
}

// Many values sit just past a limit. The sample has 10 links (0 to 9) and four elements of each
// kind (0 to 3), so 10 and 4 are the first numbers outside. EntryCount() is the first entry number
// outside, and -2 the first one below -1, which stands for none. Counts are tried both negative
// and far larger than the file, since a reader that took them at their word would loop or allocate
// by them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        // counts and lengths the file cannot hold
        TDamage{"LinkCountNegative", [](TRawFile& r) { r.LinkCount = -1; }},
        TDamage{"LinkCountHuge", [](TRawFile& r) { r.LinkCount = INT_MAX; }},
        TDamage{"NameLengthNegative", [](TRawFile& r) { r.Links[0].NameLength = -1; }},
        TDamage{"NameLengthHuge", [](TRawFile& r) { r.Links[0].NameLength = INT_MAX; }},
        TDamage{"NodeCountNegative", [](TRawFile& r) { r.Links[0].Count = -1; }},
        TDamage{"NodeCountHuge", [](TRawFile& r) { r.Links[2].Count = INT_MAX; }},
        TDamage{"ComponentCountNegative", [](TRawFile& r) { r.CompCount = -2; }},
        TDamage{"ComponentCountHuge", [](TRawFile& r) { r.CompCount = 100000000; }},
        TDamage{"InputCountHuge", [](TRawFile& r) { r.InputCount = INT_MAX; }},
        TDamage{"OutputCountNegative", [](TRawFile& r) { r.OutputCount = -1; }},
        // numbers outside their tables
        TDamage{"NodeNumberOutside",
                [](TRawFile& r) { r.Entry(Free(r, 0)).Number = r.EntryCount(); }},
        TDamage{"NeighbourOutside",
                [](TRawFile& r) { r.Entry(Free(r, 2)).Right = r.EntryCount(); }},
        TDamage{"NeighbourBelowMinusOne", [](TRawFile& r) { r.Entry(Free(r, 2)).Up = -2; }},
        TDamage{"ParentLinkOutside", [](TRawFile& r) { r.Entry(Free(r, 0)).Parent = 10; }},
        TDamage{"MainLinkOutside", [](TRawFile& r) { r.Entry(Free(r, 0)).Main = 10; }},
        TDamage{"MainLinkNegative", [](TRawFile& r) { r.Entry(Free(r, 0)).Main = -7; }},
        TDamage{"ComponentOwnerOutside", [](TRawFile& r) { r.Entry(AndIn0(r)).Owner = 4; }},
        TDamage{"InputOwnerOutside", [](TRawFile& r) { r.Entry(r.Inputs[0].Pins[0]).Owner = 4; }},
        TDamage{"OutputOwnerOutside", [](TRawFile& r) { r.Entry(r.Outputs[0].Pins[0]).Owner = 4; }},
        TDamage{"OwnerBelowMinusOne", [](TRawFile& r) { r.Entry(AndIn0(r)).Owner = -2; }},
        TDamage{"NodeTypeUnknown", [](TRawFile& r) { r.Entry(Free(r, 1)).Type = 2; }},
        TDamage{"NodePlaceUnknown", [](TRawFile& r) { r.Entry(Free(r, 1)).Place = 5; }},
        TDamage{"PinKindNodeOfNoElement", [](TRawFile& r) { r.Entry(Free(r, 1)).Place = ctInput; }},
        TDamage{"ComponentPinOutside", [](TRawFile& r) { r.Comps[2].In[1] = r.EntryCount(); }},
        TDamage{"MarkerPinOutside", [](TRawFile& r) { r.Inputs[2].Pins[3] = r.EntryCount(); }},
        TDamage{"OneBitMarkerPinOutside", [](TRawFile& r) { r.Outputs[0].Pins[0] = -5; }},
        // pin counts the library component or marker does not prescribe
        TDamage{"ComponentInputCountDiffers", [](TRawFile& r) { r.Comps[0].In.push_back(-1); }},
        TDamage{"ComponentOutputCountDiffers", [](TRawFile& r) { r.Comps[1].Out.clear(); }},
        TDamage{"MarkerPinCountDiffers", [](TRawFile& r) { r.Inputs[1].Pins.pop_back(); }},
        TDamage{"MarkerPinCountNegative", [](TRawFile& r) { r.Outputs[3].Count = -1; }},
        // marker codes outside their section
        TDamage{"OutputCodeInInputSection", [](TRawFile& r) { r.Inputs[0].LibID = -4; }},
        TDamage{"InputCodeInOutputSection", [](TRawFile& r) { r.Outputs[1].LibID = -5; }},
        TDamage{"UnknownMarkerCode", [](TRawFile& r) { r.Inputs[2].LibID = 7; }},
        // reference entries
        TDamage{"ReferenceToItself",
                [](TRawFile& r) { r.Entry(RefEntry(r)).Number = RefEntry(r); }},
        TDamage{"ReferenceOutside",
                [](TRawFile& r) { r.Entry(RefEntry(r)).Number = r.EntryCount(); }},
        TDamage{"ReferenceToAPlainNode",
                [](TRawFile& r) { r.Entry(RefEntry(r)).Number = Free(r, 1); }},
        TDamage{"ReferenceOutsideTheCrossedLink",
                [](TRawFile& r) { r.Entry(Junction(r)).Parent = FreeLink; }},
        TDamage{"JunctionCrossingItsOwnLink",
                [](TRawFile& r) { r.Entry(Free(r, 0)).Parent = FreeLink; }},
        TDamage{"JunctionWithoutReference", [](TRawFile& r) { r.Entry(Free(r, 0)).Parent = 0; }},
        TDamage{"JunctionOnAPin", [](TRawFile& r) { r.Entry(Junction(r)).Place = 1; }},
        // neighbour slots
        TDamage{"OneSidedNeighbour", [](TRawFile& r) { r.Entry(Free(r, 1)).Up = -1; }},
        TDamage{"CycleOfTwoDownwards",
                [](TRawFile& r) {
                    // Node 0 gets node 1 above it and node 1 gets node 0 below it. The two slots
                    // mirror each other, so a check for one-sided neighbours alone would let them
                    // pass.
                    r.Entry(Free(r, 0)).Up = Free(r, 1);
                    r.Entry(Free(r, 1)).Down = Free(r, 0);
                }},
        TDamage{"OwnNeighbour",
                [](TRawFile& r) {
                    // Up and Down both name the node itself, so this pair is mirrored too and has
                    // to be refused for another reason.
                    r.Entry(Free(r, 2)).Up = Free(r, 2);
                    r.Entry(Free(r, 2)).Down = Free(r, 2);
                }},
        // pin slots and pin nodes
        TDamage{"SlotHoldsAPlainNode", [](TRawFile& r) { r.Comps[2].In[1] = Free(r, 0); }},
        TDamage{"SlotOnTheWrongSide",
                [](TRawFile& r) { std::swap(r.Comps[0].In[0], r.Comps[0].Out[0]); }},
        TDamage{"SlotOfAnotherOwner", [](TRawFile& r) { r.Comps[1].In[0] = AndIn0(r); }},
        TDamage{"PinNodeWithoutSlot", [](TRawFile& r) { r.Comps[0].In[0] = -1; }},
        TDamage{"MarkerPinNodeWithoutSlot", [](TRawFile& r) { r.Inputs[0].Pins[0] = -1; }},
        TDamage{"TwoSlotsOneNode", [](TRawFile& r) { r.Comps[3].In[0] = r.Comps[3].In[1]; }},
        // pin nodes away from their pins' connection points (the fuzzer moved a component)
        TDamage{"ComponentAwayFromItsPinNodes", [](TRawFile& r) { r.Comps[0].X += 10; }},
        TDamage{"PinNodeAwayFromItsPin", [](TRawFile& r) { r.Entry(AndIn0(r)).Y += 10; }},
        TDamage{"OneBitMarkerAwayFromItsPinNode", [](TRawFile& r) { r.Inputs[0].Y -= 10; }},
        TDamage{"MultiBitMarkerAwayFromItsPinNodes", [](TRawFile& r) { r.Outputs[1].X = 0; }},
        TDamage{"ConnectedComponentAtTheEndOfTheCoordinates",
                [](TRawFile& r) { r.Comps[0].X = INT_MAX; }},
        TDamage{"ConnectedMarkerAtTheStartOfTheCoordinates",
                [](TRawFile& r) { r.Inputs[0].X = INT_MIN; }},
        // neighbours off their slot's line or on its other side
        TDamage{"NeighbourOffTheAxis", [](TRawFile& r) { r.Entry(Free(r, 1)).Y += 3; }},
        TDamage{"NeighboursSwappedSides",
                [](TRawFile& r) { std::swap(r.Entry(Free(r, 0)).X, r.Entry(Free(r, 2)).X); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CircuitFile, TheFuzzerFilesAreRefusedOrReadBackExactly) {
    struct Case {
        const char* File;
        TCircuitDoc::TLoadStatus Status;
    } cases[] = {
        // a component moved away from the nodes of its connected pins
        {"wbk-pin-off-its-connection-point.wbk", TCircuitDoc::TLoadStatus::Damaged},
        // a node moved off the line of its neighbours
        {"wbk-neighbour-off-the-axis.wbk", TCircuitDoc::TLoadStatus::Damaged},
        // a node of a wire's middle marked as an input pin, of no element
        {"wbk-pin-kind-node-of-no-element.wbk", TCircuitDoc::TLoadStatus::Damaged},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = ReadAll(SourceDir() + "/tests/data/fuzz/" + c.File);
        // Empty bytes count as damaged too, so a case could pass without its file if this were not
        // checked first.
        ASSERT_FALSE(bytes.isEmpty()) << c.File;
        TFakeHost h; // the fuzzer worked over the shipped examples and library
        // A file whose components are not in the library would end in UnknownKey and hide the
        // status the case is about.
        ASSERT_TRUE(h.Lib.Init(DefaultLibDir()));
        TCircuitDoc d(h);
        EXPECT_EQ(d.LoadFromBytes(bytes), c.Status) << c.File;
        if (c.Status == TCircuitDoc::TLoadStatus::Ok) {
            const QByteArray saved = d.SaveToBytes();
            TCircuitDoc again(h);
            ASSERT_EQ(again.LoadFromBytes(saved), TCircuitDoc::TLoadStatus::Ok) << c.File;
            EXPECT_EQ(again.SaveToBytes(), saved) << c.File;
        }
    }
}

// Cuts the file at each length from 0 to size - 1, so no beginning of a file may pass for a
// complete one. Length 0 is included: an empty document is 16 bytes, not none.
TEST_F(CircuitFile, AShortReadAnywhereIsDamage) {
    BuildSampleCircuit(doc);
    const QByteArray full = doc.SaveToBytes();
    // One document takes all the loads, so the last one, of the whole file, also shows that the
    // failed reads left nothing in its way.
    TCircuitDoc d(host);
    int damaged = 0;
    for (qsizetype len = 0; len < full.size(); ++len) {
        if (d.LoadFromBytes(full.left(len)) == TCircuitDoc::TLoadStatus::Damaged) ++damaged;
        EXPECT_TRUE(IsEmpty(d)) << len;
    }
    EXPECT_EQ(damaged, full.size());
    EXPECT_EQ(d.LoadFromBytes(full), TCircuitDoc::TLoadStatus::Ok);
}

TEST_F(CircuitFile, AMissingFileIsReportedAsDamaged) {
    EXPECT_FALSE(doc.LoadFromFile(Path("nowhere.wbk")));
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text, TCircuitDoc::DamagedFileMessage);
    EXPECT_EQ(host.Log, (QStringList{"message", "close"}));
    // The document stops being a new one even though nothing could be read.
    EXPECT_FALSE(doc.IsNew());
}

TEST_F(CircuitFile, AnUnknownKeyClosesFirstThenNamesTheComponent) {
    TRawFile raw = SampleRaw();
    // As long as the And's key (64 characters) but not in the library, so it is the lookup that
    // fails and not the reading of the text.
    raw.Comps[2].Key = QString(64, QChar('Z'));
    raw.Comps[3].In.push_back(-1); // never read: reading stops at the unknown key
    ASSERT_TRUE(WriteAll(Path("key.wbk"), raw.Bytes()));
    EXPECT_FALSE(doc.LoadFromFile(Path("key.wbk")));
    EXPECT_EQ(host.Log, (QStringList{"close", "message"}));
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text,
              QStringLiteral("Component \"Xor1\", assigned class not found in Library! Invalid "
                             "component KEY"));
    EXPECT_EQ(host.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(host.Messages[0].Buttons, int(mbOK));
    EXPECT_TRUE(IsEmpty(doc));

    QString name;
    TCircuitDoc d(host);
    // Without the host's box, the caller learns the same from the status and the name of the
    // component.
    EXPECT_EQ(d.LoadFromBytes(raw.Bytes(), &name), TCircuitDoc::TLoadStatus::UnknownKey);
    EXPECT_EQ(name, QStringLiteral("Xor1"));
}

// Reading alone reports every failure as a value and leaves the host alone (no message, no
// close): what the command-line tool and other programs that read circuits use.
TEST_F(CircuitFile, ReadingAloneReturnsTheFailureAndItsMessage) {
    TRawFile unknown = SampleRaw();
    unknown.Comps[2].Key = QString(64, QChar('Z'));
    ASSERT_TRUE(WriteAll(Path("key.wbk"), unknown.Bytes()));
    // The link count (4 bytes), the name "Link1" (14) and the node count (4) make 22 bytes before
    // the first entry of 43, so a cut at 40 falls inside that entry.
    ASSERT_TRUE(WriteAll(Path("cut.wbk"), SampleRaw().Bytes().left(40)));
    ASSERT_TRUE(WriteAll(Path("good.wbk"), SampleRaw().Bytes()));
    const struct {
        const char* File;
        TCircuitDoc::TLoadStatus Status;
        QString Message;
    } cases[] = {
        {"good.wbk", TCircuitDoc::TLoadStatus::Ok, QString()},
        {"nowhere.wbk", TCircuitDoc::TLoadStatus::Damaged, TCircuitDoc::DamagedFileMessage},
        {"cut.wbk", TCircuitDoc::TLoadStatus::Damaged, TCircuitDoc::DamagedFileMessage},
        {"key.wbk", TCircuitDoc::TLoadStatus::UnknownKey, TCircuitDoc::UnknownKeyMessage("Xor1")},
    };
    for (const auto& c : cases) {
        TCircuitDoc d(host, TDocUse::Batch);
        // Filled first, so that an empty document after a failure shows that the read cleared it.
        BuildSampleCircuit(d);
        const TCircuitDoc::TReadResult read = d.ReadFile(Path(c.File));
        EXPECT_EQ(read.Status, c.Status) << c.File;
        EXPECT_EQ(read.Message, c.Message) << c.File;
        // The document holds a circuit after Ok and nothing after either failure; there is no
        // state in between.
        EXPECT_EQ(IsEmpty(d), c.Status != TCircuitDoc::TLoadStatus::Ok) << c.File;
        EXPECT_FALSE(d.IsNew()) << c.File;
    }
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(host.CloseCalls, 0);
}

TEST_F(CircuitFile, KeysAreFoundWhateverTheirLetterCase) {
    TRawFile raw = SampleRaw();
    // The And's key is 64 capital A's; the file now has 64 small ones, which must lead to the same
    // library entry.
    raw.Comps[0].Key = raw.Comps[0].Key.toLower();
    TCircuitDoc d(host);
    ASSERT_EQ(d.LoadFromBytes(raw.Bytes()), TCircuitDoc::TLoadStatus::Ok);
    EXPECT_EQ(d.ComponentList()[0]->LibID(), doc.Lib().FindKey(QString(64, QChar('A'))));
}
} // namespace
