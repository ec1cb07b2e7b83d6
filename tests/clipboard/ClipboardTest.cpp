// Copying the selection and pasting it: what is copied (wires leading out left out, junctions of
// links left out cut), round trips to the byte, names that clash, refused bytes that change
// nothing, placement inside the drawing area, and a pasted group that is selected and drags.
#include "clipboard/ClipboardCodec.h"
#include "editing/EditFixture.h"
#include "support/SampleCircuit.h"
#include "support/TestLibrary.h"
#include "support/TestUtil.h"

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <optional>

namespace {
using TPasteStatus = TClipboardCodec::TPasteStatus;
using Pts = std::vector<QPoint>;
constexpr int W = TCircuitDoc::ContentWidth, H = TCircuitDoc::ContentHeight;

void ExpectConsistent(const TCircuitDoc& d) {
    const QStringList broken = CheckInvariants(d);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}

TPasteStatus PasteInto(TCircuitDoc& d, const QByteArray& bytes, std::optional<QPoint> at,
                       QString* name = nullptr) {
    const TPasteStatus status = TClipboardCodec::Paste(d, bytes, at, name);
    ExpectConsistent(d);
    return status;
}

// What a rectangle over the whole drawing area selects.
void SelectAll(TCircuitDoc& d) {
    d.ResetSelection();
    d.SelectInRect(QPoint(0, 0), QPoint(W, H));
    d.CalcMoveDir();
}

// The top-left grid point of a circuit: over its link nodes and the grid points its elements were
// placed on (the centre of a 1-bit marker, the top-left corner of anything else).
QPoint TopLeft(const TCircuitDoc& d) {
    QPoint p(INT_MAX, INT_MAX);
    auto take = [&p](int x, int y) { p = QPoint(std::min(p.x(), x), std::min(p.y(), y)); };
    for (const auto& l : d.LinkList())
        for (const TLinkNode* n : l->Nodes)
            take(n->X, n->Y);
    auto anchor = [&](const TElement& e) {
        const int half = e.IsMarker() && MarkerBits(e.LibID()) == 1 ? d.CellSize() / 2 : 0;
        take(e.X() + half, e.Y() + half);
    };
    for (const auto& e : d.ComponentList())
        anchor(*e);
    for (const auto& e : d.InputList())
        anchor(*e);
    for (const auto& e : d.OutputList())
        anchor(*e);
    return p;
}

// Names of the inputs, outputs and components, each list in order.
QStringList ElementNames(const TCircuitDoc& d) {
    QStringList names;
    for (const auto& e : d.InputList())
        names << e->Name();
    for (const auto& e : d.OutputList())
        names << e->Name();
    for (const auto& e : d.ComponentList())
        names << e->Name();
    return names;
}

template <class T> QStringList NamesOf(const std::vector<T>& list, size_t from) {
    QStringList names;
    for (size_t i = from; i < list.size(); ++i)
        names << list[i]->Name();
    return names;
}

QPoint Pos(const TElement& e) {
    return QPoint(e.X(), e.Y());
}

// A row of Not gates with wires, junctions and a free wire:
//   A -W1- N1 -W2- N2 -W3- Q; M from G's first input ends in a junction on W2; M1 from N3's output
//   ends in a junction on W3; M2 from N4's input ends in a junction on M1; F joins nothing.
struct TRow {
    TIOMarker *A, *Q;
    TBaseComponent *N1, *N2, *N3, *N4, *G;
    TLink *W1, *W2, *W3, *M, *M1, *M2, *F;
};

TRow AddRow(TCircuitBuilder& b, const TGateIds& g) {
    using B = TCircuitBuilder;
    TRow r;
    r.A = b.AddInput(ecInput1, 100, 100, "A");    // pin (110, 100)
    r.Q = b.AddOutput(ecOutput1, 800, 100, "Q");  // pin (790, 100)
    r.N1 = b.AddComponent(g.Not, 300, 80, "N1");  // in (290, 100), out (340, 100)
    r.N2 = b.AddComponent(g.Not, 500, 80, "N2");  // in (490, 100), out (540, 100)
    r.N3 = b.AddComponent(g.Not, 600, 200, "N3"); // out (640, 220)
    r.N4 = b.AddComponent(g.Not, 700, 140, "N4"); // in (690, 160)
    r.G = b.AddComponent(g.And, 400, 300, "G");   // first input (390, 310)
    r.W1 = b.Connect(B::Out(r.A), B::In(r.N1), "W1");
    r.W2 = b.Connect(B::Out(r.N1), B::In(r.N2), "W2");
    r.W3 = b.Connect(B::Out(r.N2), B::In(r.Q), "W3");
    r.M = b.ConnectToLink(B::In(r.G, 0), r.W2, 0, "M");  // junction (410, 100)
    r.M1 = b.ConnectToLink(B::Out(r.N3), r.W3, 0, "M1"); // junction (660, 100)
    r.M2 = b.ConnectToLink(B::In(r.N4), r.M1, 1, "M2");  // junction (660, 160)
    r.F = b.FreeLink({QPoint(100, 400), QPoint(200, 400), QPoint(200, 450)}, "F");
    return r;
}

class Clipboard : public EditTest {
protected:
    // Selects with the mouse: a click, or a rectangle dragged from `from` to `to`.
    void SelectWithMouse(QPoint from, QPoint to) {
        doc->ResetSelection();
        Tool(ecSelect);
        DragPath(from, {to});
    }
    const TLink* LinkNamed(const TCircuitDoc& d, const QString& name) const {
        const qsizetype i = d.LinkListNames().indexOf(name);
        return i < 0 ? nullptr : d.LinkList()[size_t(i)].get();
    }
};

TEST_F(Clipboard, CopiesTheSelectedElementsWithTheWiresThatLieWhollyAmongThem) {
    AddRow(build, gates);
    Sync();
    const Pts w2Cut = {{360, 120}, {510, 120}}; // W2 without M's junction, two cells on
    struct TCase {
        const char* What;
        QPoint From, To;    // a click, or a rectangle dragged
        const char* Copied; // inputs, outputs, components
        const char* Links;
        bool W2Cut;
        int FreePins; // component pins left unconnected in the copy
    } cases[] = {
        {"a gate, its wires leading out", {310, 110}, {310, 110}, "N1", "", false, 2},
        {"a wire alone between two gates", {450, 100}, {450, 100}, "", "", false, 0},
        {"a free wire", {150, 400}, {150, 400}, "", "F", false, 0},
        // W1 and W3 lead out; M comes from G, left out, so its junction is cut out of W2; M1
        // ends on W3 and M2 on M1: both left out although their pins are copied.
        {"four gates", {295, 75}, {735, 235}, "N1 N2 N3 N4", "W2", true, 6},
        {"four gates and Q", {295, 75}, {810, 235}, "Q N1 N2 N3 N4", "W2 W3 M1 M2", true, 3},
        {"everything", {0, 0}, {W, H}, "A Q N1 N2 N3 N4 G", "W1 W2 W3 M M1 M2 F", false, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QStringList copied = QString(c.Copied).split(' ', Qt::SkipEmptyParts);
        const QStringList links = QString(c.Links).split(' ', Qt::SkipEmptyParts);
        SelectWithMouse(c.From, c.To);
        const QByteArray bytes = TClipboardCodec::Encode(*doc);
        TCircuitDoc to(host);
        if (copied.isEmpty() && links.isEmpty()) {
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_EQ(PasteInto(to, bytes, std::nullopt), TPasteStatus::Nothing);
            continue;
        }
        ASSERT_EQ(PasteInto(to, bytes, std::nullopt), TPasteStatus::Ok);
        EXPECT_EQ(ElementNames(to), copied);
        EXPECT_EQ(to.LinkListNames(), links);
        for (const QString& name : links) {
            SCOPED_TRACE(name.toStdString());
            const TLink* pasted = LinkNamed(to, name);
            ASSERT_NE(pasted, nullptr);
            if (name == "W2" && c.W2Cut) {
                EXPECT_EQ(Points(pasted), w2Cut);
                continue;
            }
            Pts expected = Points(LinkNamed(*doc, name));
            for (QPoint& p : expected)
                p += QPoint(20, 20);
            EXPECT_EQ(Points(pasted), expected);
        }
        int free = 0;
        for (const auto& e : to.ComponentList())
            for (const TLinkCollection* pins : {&e->Input(), &e->Output()})
                free += int(std::count(pins->begin(), pins->end(), nullptr));
        EXPECT_EQ(free, c.FreePins);
    }
}

TEST_F(Clipboard, CopyingEverythingAndPastingItInPlaceGivesTheSameFile) {
    const TSampleCircuit s = BuildSampleCircuit(*doc);
    doc->DeleteEmptyLink(s.Empty); // a link without nodes cannot be selected
    Sync();
    SelectAll(*doc);
    const QByteArray bytes = TClipboardCodec::Encode(*doc);
    const QByteArray file = doc->SaveToBytes();
    EXPECT_EQ(bytes, file);

    TCircuitDoc to(host);
    ASSERT_EQ(PasteInto(to, bytes, TopLeft(*doc)), TPasteStatus::Ok);
    EXPECT_EQ(to.SaveToBytes(), file);
    EXPECT_EQ(to.SelectedLinkList().size(), to.LinkList().size());
    EXPECT_EQ(to.SelectedCompList().size(), to.ComponentList().size());
}

TEST_F(Clipboard, NamesInUseGetTheNextFreeNumberOfTheirBase) {
    using B = TCircuitBuilder;
    // The document pasted into.
    TIOMarker* a = build.AddInput(ecInput1, 100, 100, "A");
    build.AddInput(ecInput1, 100, 200, "A1");
    build.AddInput(ecInput1, 100, 300, "B7");
    TBaseComponent* and1 = build.AddComponent(gates.And, 300, 90, "And1");
    build.AddComponent(gates.And, 300, 190, "And2");
    build.AddOutput(ecOutput1, 600, 100, "X");
    build.AddOutput(ecOutput1, 600, 300, "Q");
    build.Connect(B::Out(a), B::In(and1, 0), "Link1");
    Sync();

    // The copied circuit: "Q1" is what its first Q becomes, two outputs share a name, and a link
    // is named like an output above.
    TCircuitDoc from(host);
    TCircuitBuilder fb(from);
    TIOMarker* fa = fb.AddInput(ecInput1, 100, 100, "A");
    fb.AddInput(ecInput1, 100, 200, "B7");
    TBaseComponent* fand = fb.AddComponent(gates.And, 300, 90, "And1");
    TIOMarker* q = fb.AddOutput(ecOutput1, 600, 110, "Q");
    fb.AddOutput(ecOutput1, 600, 200, "Q1");
    fb.AddOutput(ecOutput1, 600, 300, "Q");
    fb.Connect(B::Out(fa), B::In(fand, 0), "Link1");
    fb.Connect(B::Out(fand), B::In(q), "X");
    SelectAll(from);
    const QByteArray bytes = TClipboardCodec::Encode(from);

    struct TRound {
        QStringList Inputs, Outputs, Components, Links;
    } rounds[] = {
        {{"A2", "B1"}, {"Q1", "Q2", "Q3"}, {"And3"}, {"Link2", "X1"}},
        {{"A3", "B2"}, {"Q4", "Q5", "Q6"}, {"And4"}, {"Link3", "X2"}},
    };
    size_t inputs = 3, outputs = 2, components = 2, links = 1; // what was there before
    for (const TRound& round : rounds) {
        ASSERT_EQ(PasteInto(*doc, bytes, std::nullopt), TPasteStatus::Ok);
        EXPECT_EQ(NamesOf(doc->InputList(), inputs), round.Inputs);
        EXPECT_EQ(NamesOf(doc->OutputList(), outputs), round.Outputs);
        EXPECT_EQ(NamesOf(doc->ComponentList(), components), round.Components);
        EXPECT_EQ(doc->LinkListNames().mid(qsizetype(links)), round.Links);
        inputs += 2, outputs += 3, components += 1, links += 2;
        // The tree shows the new names, in the lists' order.
        EXPECT_EQ(Texts(doc->InputsRoot()), NamesOf(doc->InputList(), 0));
        EXPECT_EQ(Texts(doc->OutputsRoot()), NamesOf(doc->OutputList(), 0));
        EXPECT_EQ(Texts(doc->ComponentsRoot()), NamesOf(doc->ComponentList(), 0));
        EXPECT_EQ(Texts(doc->LinksRoot()), doc->LinkListNames());
    }
}

TEST_F(Clipboard, ALinkLeftOutTakesTheLinksEndingOnItWhereverTheyStandInTheList) {
    using B = TCircuitBuilder;
    // R is listed before P, the link it ends on (as a file written elsewhere may list them).
    TBaseComponent* n1 = build.AddComponent(gates.Not, 300, 80, "N1");  // out (340, 100)
    TBaseComponent* n2 = build.AddComponent(gates.Not, 300, 200, "N2"); // out (340, 220)
    TIOMarker* q = build.AddOutput(ecOutput1, 600, 100, "Q");           // pin (590, 100)
    TLink* r = build.Stub(B::Out(n2), {QPoint(400, 220)}, "R");
    TLink* p = build.Connect(B::Out(n1), B::In(q), "P");
    TCircuitBuilder::EndInJunction(r, p, 0, QPoint(400, 100));
    Sync();
    struct TCase {
        QPoint To;
        const char* Links;
    } cases[] = {
        {{335, 245}, ""},    // N1 and N2: P leads out to Q, so R goes too
        {{610, 245}, "R P"}, // with Q
    };
    for (const TCase& c : cases) {
        SelectWithMouse({295, 75}, c.To);
        TCircuitDoc to(host);
        ASSERT_EQ(PasteInto(to, TClipboardCodec::Encode(*doc), std::nullopt), TPasteStatus::Ok);
        EXPECT_EQ(to.LinkListNames(), QString(c.Links).split(' ', Qt::SkipEmptyParts));
        EXPECT_EQ(to.ComponentList().size(), 2u);
    }
}

// What a refused paste must leave alone.
struct TSnapshot {
    QByteArray File;
    std::vector<TBaseComponent*> Selected;
    std::vector<TLink*> SelectedLinks;
    QStringList TreeComponents, TreeLinks;
    QModelIndexList TreeSelected;
    bool Modified;
};

TEST_F(Clipboard, AComponentWhoseKeyTheLibraryLacksRefusesThePasteAndChangesNothing) {
    // Copied in an editor whose library holds one more class.
    TFakeHost other;
    const TGateIds otherGates = RegisterTestGates(other.Lib);
    TLibComponent widget = SampleComponent("Widget");
    widget.CompKey = TestKey("Widget");
    const int32_t widgetId = other.Lib.AddComponent(widget);
    TCircuitDoc from(other);
    TCircuitBuilder fb(from);
    TIOMarker* in = fb.AddInput(ecInput1, 100, 100, "A");
    fb.AddComponent(otherGates.And, 300, 300, "And1");
    TBaseComponent* w = fb.AddComponent(widgetId, 300, 90, "Widget1");
    fb.Connect(TCircuitBuilder::Out(in), TCircuitBuilder::In(w, 0));
    SelectAll(from);
    const QByteArray bytes = TClipboardCodec::Encode(from);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(TClipboardCodec::Picture(bytes, other).isNull());
    EXPECT_TRUE(TClipboardCodec::Picture(bytes, host).isNull());

    const TRow r = AddRow(build, gates);
    Sync();
    SelectWithMouse({310, 110}, {310, 110}); // N1 and its wires
    auto state = [&] {
        return TSnapshot{doc->SaveToBytes(),      doc->SelectedCompList(),
                         doc->SelectedLinkList(), Texts(doc->ComponentsRoot()),
                         Texts(doc->LinksRoot()), tree.SelectedItems(),
                         doc->Modified()};
    };
    const TSnapshot before = state();
    QString name;
    EXPECT_EQ(PasteInto(*doc, bytes, QPoint(500, 500), &name), TPasteStatus::UnknownKey);
    EXPECT_EQ(name, "Widget1");
    const TSnapshot after = state();
    EXPECT_EQ(after.File, before.File);
    EXPECT_EQ(after.Selected, before.Selected);
    EXPECT_EQ(after.SelectedLinks, before.SelectedLinks);
    EXPECT_EQ(after.TreeComponents, before.TreeComponents);
    EXPECT_EQ(after.TreeLinks, before.TreeLinks);
    EXPECT_EQ(after.TreeSelected, before.TreeSelected);
    EXPECT_EQ(after.Modified, before.Modified);
    EXPECT_TRUE(r.N1->Selected());

    // The Paste command's step gives the refusal back for the window to show, and shows nothing.
    QString refusal;
    EXPECT_FALSE(doc->PasteCircuit(bytes, QPoint(500, 500), QStringLiteral("Paste"), &refusal));
    EXPECT_EQ(refusal, TCircuitDoc::UnknownKeyMessage(QStringLiteral("Widget1")));
    EXPECT_TRUE(host.Messages.empty());
    EXPECT_EQ(doc->SaveToBytes(), before.File);
}

TEST_F(Clipboard, DamagedBytesAreRefusedAndChangeNothing) {
    AddRow(build, gates);
    Sync();
    SelectAll(*doc);
    const QByteArray bytes = TClipboardCodec::Encode(*doc);
    SelectWithMouse({310, 110}, {310, 110});
    doc->SetModifiedFlag(false);
    const QByteArray file = doc->SaveToBytes();
    const std::vector<TLink*> selected = doc->SelectedLinkList();

    // Every cut short.
    for (qsizetype n = 1; n < bytes.size(); ++n)
        ASSERT_EQ(PasteInto(*doc, bytes.left(n), std::nullopt), TPasteStatus::Damaged) << n;
    // The first node entry, after the link count and the seven links' names and node counts.
    // (Seven names of 12 characters in all.)
    const qsizetype entry = 4 + 7 * (4 + 4) + 2 * 12;
    auto patched = [&](qsizetype at, int32_t v) {
        QByteArray b = bytes;
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    const QByteArray damaged[] = {
        QByteArray("not a circuit at all"),
        patched(entry + 19, 1),  // its upper neighbour is the next node, which does not answer
        patched(entry + 15, 99), // its owner is no element
        patched(0, 1000),        // more links than the bytes hold
    };
    for (const QByteArray& b : damaged) {
        EXPECT_EQ(PasteInto(*doc, b, QPoint(500, 500)), TPasteStatus::Damaged);
        EXPECT_TRUE(TClipboardCodec::Picture(b, host).isNull());
    }
    EXPECT_EQ(doc->SaveToBytes(), file);
    EXPECT_EQ(doc->SelectedLinkList(), selected);
    EXPECT_FALSE(doc->Modified());
    // The bytes themselves were sound.
    EXPECT_EQ(PasteInto(*doc, bytes, std::nullopt), TPasteStatus::Ok);
    EXPECT_TRUE(doc->Modified());
}

TEST_F(Clipboard, APastedElementLandsOnTheSnappedPointerOrTwoCellsOnAlwaysInsideTheArea) {
    struct TCase {
        bool Marker;   // a 1-bit input marker, else a Not gate
        QPoint Placed; // grid point it was placed on
        std::optional<QPoint> At;
        QPoint Expected; // grid point it lands on
    } cases[] = {
        {false, {300, 80}, QPoint(503, 297), {500, 300}},
        {true, {300, 80}, QPoint(503, 297), {500, 300}},
        {false, {300, 80}, QPoint(4, 6), {10, 10}},
        {true, {300, 80}, QPoint(-500, -500), {10, 10}},
        // The body (31 x 41) stays inside the area; a marker's grid point stays where the pointer
        // can go.
        {false, {300, 80}, QPoint(9999, 4999), {9960, 4950}},
        {true, {300, 80}, QPoint(9999, 4999), {9990, 4980}},
        {false, {300, 80}, std::nullopt, {320, 100}},
        {false, {9960, 4950}, std::nullopt, {9960, 4950}},
        {true, {9980, 4970}, std::nullopt, {9990, 4980}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Marker << " " << c.Placed.x() << "," << c.Placed.y());
        TCircuitDoc from(host), to(host);
        TCircuitBuilder b(from);
        TElement* e = c.Marker
                          ? static_cast<TElement*>(b.AddInput(ecInput1, c.Placed.x(), c.Placed.y()))
                          : b.AddComponent(gates.Not, c.Placed.x(), c.Placed.y());
        SelectAll(from);
        ASSERT_EQ(PasteInto(to, TClipboardCodec::Encode(from), c.At), TPasteStatus::Ok);
        const TElement& pasted =
            c.Marker ? static_cast<const TElement&>(*to.InputList()[0]) : *to.ComponentList()[0];
        const QPoint half = c.Marker ? QPoint(5, 5) : QPoint();
        EXPECT_EQ(Pos(pasted), c.Expected - half);
        EXPECT_EQ(e->Name(), pasted.Name());
    }
}

TEST_F(Clipboard, AWiredGroupPastedAtAnyCornerStaysWholeAndInside) {
    AddRow(build, gates);
    Sync();
    SelectAll(*doc);
    const QByteArray bytes = TClipboardCodec::Encode(*doc);
    const std::optional<QPoint> ats[] = {QPoint(0, 0), QPoint(W, 0),       QPoint(0, H),
                                         QPoint(W, H), QPoint(5000, 2500), std::nullopt};
    for (const std::optional<QPoint>& at : ats) {
        SCOPED_TRACE(at ? at->x() * 100000 + at->y() : -1);
        TCircuitDoc to(host);
        ASSERT_EQ(PasteInto(to, bytes, at), TPasteStatus::Ok);
        // One offset for everything, a whole number of cells.
        const QPoint offset = Pos(*to.InputList()[0]) - Pos(*doc->InputList()[0]);
        EXPECT_EQ(offset.x() % 10, 0);
        EXPECT_EQ(offset.y() % 10, 0);
        for (size_t i = 0; i < doc->ComponentList().size(); ++i) {
            const TElement& e = *to.ComponentList()[i];
            EXPECT_EQ(Pos(e), Pos(*doc->ComponentList()[i]) + offset);
            EXPECT_TRUE(e.X() >= 10 && e.Y() >= 10 && e.X() + e.Width() <= W &&
                        e.Y() + e.Height() <= H)
                << e.Name().toStdString();
        }
        for (size_t i = 0; i < doc->LinkList().size(); ++i) {
            Pts expected = Points(doc->LinkList()[i].get());
            for (QPoint& p : expected)
                p += offset;
            EXPECT_EQ(Points(to.LinkList()[i].get()), expected);
            for (const QPoint& p : expected)
                EXPECT_TRUE(p.x() >= 10 && p.x() <= W - 10 && p.y() >= 10 && p.y() <= H - 20);
        }
        if (at == QPoint(0, 0)) {
            EXPECT_EQ(TopLeft(to), QPoint(10, 10));
        }
    }
}

TEST_F(Clipboard, ThePastedGroupIsTheSelectionAndDragsWithItsWires) {
    const TRow r = AddRow(build, gates);
    Sync();
    SelectWithMouse({295, 75}, {810, 235}); // Q and N1..N4, with W2, W3, M1 and M2
    const QByteArray bytes = TClipboardCodec::Encode(*doc);
    const QByteArray before = doc->SaveToBytes();
    const size_t oldLinks = doc->LinkList().size(), oldComps = doc->ComponentList().size();

    ASSERT_EQ(PasteInto(*doc, bytes, QPoint(2003, 1004)), TPasteStatus::Ok);
    // The group's top-left grid point (N1's corner at (300, 80)) went to (2000, 1000).
    const QPoint offset(1700, 920);
    ASSERT_EQ(doc->ComponentList().size(), oldComps + 4);
    ASSERT_EQ(doc->LinkList().size(), oldLinks + 4);
    std::vector<TBaseComponent*> pastedComps;
    for (size_t i = oldComps; i < doc->ComponentList().size(); ++i)
        pastedComps.push_back(doc->ComponentList()[i].get());
    std::vector<TLink*> pastedLinks;
    for (size_t i = oldLinks; i < doc->LinkList().size(); ++i)
        pastedLinks.push_back(doc->LinkList()[i].get());
    const TIOMarker* q = doc->OutputList().back().get();
    EXPECT_EQ(Pos(*pastedComps[0]), Pos(*r.N1) + offset);
    EXPECT_EQ(Pos(*q), Pos(*r.Q) + offset);

    // Selected: exactly the pasted group, in the document and in the tree.
    EXPECT_EQ(doc->SelectedCompList(), pastedComps);
    EXPECT_EQ(doc->SelectedOutputList(), std::vector<TIOMarker*>{doc->OutputList().back().get()});
    EXPECT_TRUE(doc->SelectedInputList().empty());
    EXPECT_EQ(doc->SelectedLinkList(), pastedLinks);
    for (const TLink* l : pastedLinks)
        EXPECT_TRUE(TreeSelected(l));
    for (const TBaseComponent* c : pastedComps)
        EXPECT_TRUE(tree.IsSelected(tree.ItemOf(c)));
    EXPECT_EQ(tree.CurrentItem(), tree.Item(ccLink, int(doc->LinkList().size()) - 1));
    EXPECT_FALSE(r.N1->Selected());
    EXPECT_FALSE(TreeSelected(r.W2));
    EXPECT_FALSE(tree.IsSelected(tree.ItemOf(r.N1)));

    // A drag of the pasted N1 takes the whole group, wires attached.
    std::vector<Pts> linkPoints;
    for (const TLink* l : pastedLinks)
        linkPoints.push_back(Points(l));
    std::vector<QPoint> compPos;
    for (const TBaseComponent* c : pastedComps)
        compPos.push_back(Pos(*c));
    const QPoint qPos = Pos(*q);
    DragPath({2010, 1010}, {{2060, 1030}, {2110, 1060}});
    const QPoint drag(100, 50);
    for (size_t i = 0; i < pastedComps.size(); ++i)
        EXPECT_EQ(Pos(*pastedComps[i]), compPos[i] + drag);
    EXPECT_EQ(Pos(*q), qPos + drag);
    for (size_t i = 0; i < pastedLinks.size(); ++i) {
        Pts expected = linkPoints[i];
        for (QPoint& p : expected)
            p += drag;
        EXPECT_EQ(Points(pastedLinks[i]), expected);
    }
    // The originals stayed where they were.
    doc->ResetSelection();
    doc->SelectInRect(QPoint(1500, 500), QPoint(W, H));
    doc->DeleteComponents();
    Check();
    EXPECT_EQ(doc->SaveToBytes(), before);
}

TEST_F(Clipboard, APictureShowsTheCopiedCircuit) {
    AddRow(build, gates);
    Sync();
    SelectAll(*doc);
    const QImage picture = TClipboardCodec::Picture(TClipboardCodec::Encode(*doc), host);
    ASSERT_FALSE(picture.isNull());
    // The row spans (95 .. 804) x (80 .. 450), with a cell of margin.
    EXPECT_GE(picture.width(), 710 + 20);
    EXPECT_GE(picture.height(), 370 + 20);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(drawn, 1000);
    EXPECT_TRUE(TClipboardCodec::Picture(QByteArray(), host).isNull());
}

// The shipped examples, with the shipped library.
class ShippedClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Lib.Init(DefaultLibDir())) << host.Lib.LastError().toStdString();
    }
    static QString Example(const QString& name) {
        return SourceDir() + "/resources/Projects/" + name + ".wbk";
    }
    TFakeHost host;
    const QStringList examples = {"HalfAdder", "FullAdder", "Adder4", "SRLatch",
                                  "Mux2",      "ALU1",      "ALU4"};
};

TEST_F(ShippedClipboard, EveryExampleCopiedWholeAndPastedInPlaceGivesTheSameFile) {
    for (const QString& name : examples) {
        SCOPED_TRACE(name.toStdString());
        TCircuitDoc from(host);
        ASSERT_TRUE(from.LoadFromFile(Example(name)));
        SelectAll(from);
        const QByteArray bytes = TClipboardCodec::Encode(from);
        const QByteArray file = from.SaveToBytes();
        EXPECT_EQ(bytes, file);
        TCircuitDoc to(host);
        ASSERT_EQ(PasteInto(to, bytes, TopLeft(from)), TPasteStatus::Ok);
        EXPECT_EQ(to.SaveToBytes(), file);
    }
}

TEST_F(ShippedClipboard, ADuplicateOfEveryExampleComputesWhatTheOriginalDoes) {
    for (const QString& name : examples) {
        SCOPED_TRACE(name.toStdString());
        TCircuitDoc doc(host);
        ASSERT_TRUE(doc.LoadFromFile(Example(name)));
        // Values set before the copy are not copied.
        for (const auto& m : doc.InputList()) {
            m->SetValue(true);
            m->SetIntVal(0xFFFFFFFFu);
        }
        SelectAll(doc);
        const QByteArray bytes = TClipboardCodec::Encode(doc);
        const size_t ins = doc.InputList().size(), outs = doc.OutputList().size();
        // Beside the original, and into a second document.
        ASSERT_EQ(PasteInto(doc, bytes, std::nullopt), TPasteStatus::Ok);
        TCircuitDoc other(host);
        ASSERT_EQ(PasteInto(other, bytes, std::nullopt), TPasteStatus::Ok);
        ASSERT_EQ(doc.InputList().size(), 2 * ins);
        ASSERT_EQ(doc.OutputList().size(), 2 * outs);
        for (size_t i = 0; i < ins; ++i) {
            EXPECT_FALSE(doc.InputList()[ins + i]->Value());
            EXPECT_EQ(other.InputList()[i]->IntVal(), 0u);
        }

        uint32_t seed = 12345;
        for (int round = 0; round < 16; ++round) {
            for (size_t i = 0; i < ins; ++i) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t v = seed >> 3;
                for (TIOMarker* m : {doc.InputList()[i].get(), doc.InputList()[ins + i].get(),
                                     other.InputList()[i].get()}) {
                    m->SetValue(v & 1);
                    m->SetIntVal(v);
                }
            }
            doc.Compile();
            other.Compile();
            for (size_t j = 0; j < outs; ++j) {
                const TIOMarker& a = *doc.OutputList()[j];
                const TIOMarker& b = *doc.OutputList()[outs + j];
                const TIOMarker& c = *other.OutputList()[j];
                EXPECT_EQ(doc.OutputWord(b), doc.OutputWord(a))
                    << a.Name().toStdString() << " round " << round;
                EXPECT_EQ(other.OutputWord(c), doc.OutputWord(a)) << a.Name().toStdString();
            }
        }
    }
}

} // namespace
