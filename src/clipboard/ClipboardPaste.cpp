// Pasting: the bytes are read whole into a document aside (the file reader checks everything),
// the group is moved to its place and renamed where names clash, and only then handed over to the
// document, where it becomes the selection. A paste that fails leaves the document as it was.
#include "clipboard/ClipboardCodec.h"

#include "clipboard/ScratchHost.h"
#include "document/CrcDoc.h"
#include "files/DocTree.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>

using TPasteStatus = TClipboardCodec::TPasteStatus;

namespace {
int64_t FloorTo(int64_t v, int64_t c) {
    return (v >= 0 ? v / c : -((-v + c - 1) / c)) * c;
}
int64_t CeilTo(int64_t v, int64_t c) {
    return -FloorTo(-v, c);
}

// Where a group lies: its grid points (element anchors and link nodes) and the far edges of its
// element bodies.
struct TExtent {
    int64_t Left = INT64_MAX, Top = INT64_MAX, Right = INT64_MIN, Bottom = INT64_MIN;
    int64_t BodyRight = INT64_MIN, BodyBottom = INT64_MIN;

    bool Empty() const { return Left > Right; }
    void Point(int64_t x, int64_t y) {
        Left = std::min(Left, x);
        Top = std::min(Top, y);
        Right = std::max(Right, x);
        Bottom = std::max(Bottom, y);
    }
    // An element's anchor is the grid point it was placed on: the centre of a 1-bit marker, the
    // top-left corner of anything else.
    void Element(const TElement& e, int32_t c) {
        const int64_t half = e.IsMarker() && MarkerBits(e.LibID()) == 1 ? c / 2 : 0;
        Point(int64_t(e.X()) + half, int64_t(e.Y()) + half);
        BodyRight = std::max(BodyRight, int64_t(e.X()) + e.Width() - 1);
        BodyBottom = std::max(BodyBottom, int64_t(e.Y()) + e.Height() - 1);
    }
};

// The offset on one axis: `want` brought within the offsets (multiples of c) that keep the grid
// points between c and size - margin, as the pointer and a drag keep them, and the bodies inside
// the area; a group too large for that keeps its top-left corner in.
int64_t AxisOffset(int64_t want, int64_t first, int64_t last, int64_t bodyLast, int64_t size,
                   int64_t margin, int64_t c) {
    const int64_t lo = CeilTo(c - first, c);
    const int64_t hi = FloorTo(std::min(size - margin - last, size - 1 - bodyLast), c);
    return lo > hi ? lo : std::clamp(want, lo, hi);
}

// A name not in `used`: the name itself, or else the name less its trailing digits followed by
// the smallest positive number that gives an unused name. The name given is marked used.
class TNamer {
public:
    explicit TNamer(QSet<QString> used) : FUsed(std::move(used)) {}
    QString Fresh(const QString& name) {
        if (!FUsed.contains(name)) {
            FUsed.insert(name);
            return name;
        }
        QString prefix = name;
        while (!prefix.isEmpty() && prefix.back() >= u'0' && prefix.back() <= u'9')
            prefix.chop(1);
        // Names are only ever added, so no number below the last one taken becomes free again.
        int64_t& m = FNext[prefix];
        QString candidate;
        do
            candidate = prefix + QString::number(++m);
        while (FUsed.contains(candidate));
        FUsed.insert(candidate);
        return candidate;
    }

private:
    QSet<QString> FUsed;
    QHash<QString, int64_t> FNext; // by prefix: the last number taken (0 before the first)
};
} // namespace

TPasteStatus TClipboardCodec::Paste(TCircuitDoc& doc, const QByteArray& bytes,
                                    std::optional<QPoint> at, QString* componentName) {
    if (bytes.isEmpty()) return TPasteStatus::Nothing;
    const int32_t c = doc.FCircuit.CellSize;

    // 1. The whole circuit, read and checked aside.
    TScratchHost host(doc.FHost);
    TCircuitDoc group(host, TDocUse::Batch);
    group.FCircuit.CellSize = c;
    switch (group.LoadFromBytes(bytes, componentName)) {
    case TCircuitDoc::TLoadStatus::Ok:
        break;
    case TCircuitDoc::TLoadStatus::Damaged:
        return TPasteStatus::Damaged;
    case TCircuitDoc::TLoadStatus::UnknownKey:
        return TPasteStatus::UnknownKey;
    }
    if (group.FCircuit.LinkList.empty() && group.FCircuit.ComponentList.empty() &&
        group.FCircuit.InputList.empty() && group.FCircuit.OutputList.empty())
        return TPasteStatus::Nothing;

    // 2. The offset: the group's top-left grid point onto `at`, or two cells from where it was,
    //    then as far back as the drawing area needs.
    TExtent ext;
    for (const auto& link : group.FCircuit.LinkList)
        for (const TLinkNode* n : link->Nodes)
            if (n) ext.Point(n->X, n->Y);
    for (const auto& e : group.FCircuit.ComponentList)
        ext.Element(*e, c);
    for (const auto& e : group.FCircuit.InputList)
        ext.Element(*e, c);
    for (const auto& e : group.FCircuit.OutputList)
        ext.Element(*e, c);
    int64_t dx = 0, dy = 0;
    if (!ext.Empty()) {
        ext.BodyRight = std::max(ext.BodyRight, ext.Right);
        ext.BodyBottom = std::max(ext.BodyBottom, ext.Bottom);
        auto snap = [c](int64_t v) { return FloorTo(v + c / 2, c); };
        const int64_t wantX = at ? snap(at->x()) - FloorTo(ext.Left, c) : 2 * c;
        const int64_t wantY = at ? snap(at->y()) - FloorTo(ext.Top, c) : 2 * c;
        dx = AxisOffset(wantX, ext.Left, ext.Right, ext.BodyRight, TCircuitDoc::ContentWidth, c, c);
        dy = AxisOffset(wantY, ext.Top, ext.Bottom, ext.BodyBottom, TCircuitDoc::ContentHeight,
                        2 * c, c);
        // Coordinates so far apart that no offset keeps them in 32 bits: not a circuit to paste.
        if (ext.BodyRight + dx > INT32_MAX || ext.BodyBottom + dy > INT32_MAX)
            return TPasteStatus::Damaged;
    }

    // 3. The group moves there.
    for (const auto& link : group.FCircuit.LinkList)
        for (PLinkNode n : link->Nodes)
            if (n && !link->IsReference(n)) {
                n->X = int32_t(n->X + dx);
                n->Y = int32_t(n->Y + dy);
            }
    auto shift = [&](TElement& e) { e.SetPosition(int32_t(e.X() + dx), int32_t(e.Y() + dy)); };
    for (const auto& e : group.FCircuit.ComponentList)
        shift(*e);
    for (const auto& e : group.FCircuit.InputList)
        shift(*e);
    for (const auto& e : group.FCircuit.OutputList)
        shift(*e);

    // 4. Names already in use get new ones.
    QSet<QString> used;
    used.reserve(qsizetype(doc.FCircuit.InputList.size() + doc.FCircuit.OutputList.size() +
                           doc.FCircuit.ComponentList.size()) +
                 doc.FCircuit.LinkListNames.size());
    for (const auto& e : doc.FCircuit.InputList)
        used.insert(e->Name());
    for (const auto& e : doc.FCircuit.OutputList)
        used.insert(e->Name());
    for (const auto& e : doc.FCircuit.ComponentList)
        used.insert(e->Name());
    for (const QString& name : doc.FCircuit.LinkListNames)
        used.insert(name);
    TNamer namer(std::move(used));
    for (const auto& e : group.FCircuit.InputList)
        e->SetName(namer.Fresh(e->Name()));
    for (const auto& e : group.FCircuit.OutputList)
        e->SetName(namer.Fresh(e->Name()));
    for (const auto& e : group.FCircuit.ComponentList)
        e->SetName(namer.Fresh(e->Name()));
    for (QString& name : group.FCircuit.LinkListNames)
        name = namer.Fresh(name);

    // 5. Into the document as the selection, each list's newcomers announced in one step. The
    //    tree selects each group's new rows as one range, the last row current, which is what
    //    adding and Ctrl+clicking them one by one would leave (at a cost that grows with the
    //    square of their number).
    doc.ResetSelection();
    TDocTree* tree = doc.TreeView();
    auto announce = [&](TComponentType list, size_t before, size_t after) {
        if (after == before) return;
        doc.FCircuit.Notify(
            {TCircuitChange::Inserted, list, int32_t(before), int32_t(after - before)});
        if (tree) tree->SelectRows(list, int(before), int(after) - 1);
    };
    auto moveIn = [&](auto& from, auto& to, auto& selected, TComponentType list) {
        const size_t before = to.size();
        for (auto& e : from) {
            auto* p = e.get();
            p->SetHistId(0); // a newcomer to the document's history
            to.push_back(std::move(e));
            selected.push_back(p);
            p->SetSelected(true);
        }
        from.clear();
        announce(list, before, to.size());
    };
    moveIn(group.FCircuit.InputList, doc.FCircuit.InputList, doc.FEdit.SelectedInputList, ccInput);
    moveIn(group.FCircuit.OutputList, doc.FCircuit.OutputList, doc.FEdit.SelectedOutputList,
           ccOutput);
    moveIn(group.FCircuit.ComponentList, doc.FCircuit.ComponentList, doc.FEdit.SelectedCompList,
           ccComponent);
    const size_t linksBefore = doc.FCircuit.LinkList.size();
    for (size_t i = 0; i < group.FCircuit.LinkList.size(); ++i) {
        TLink* link = group.FCircuit.LinkList[i].get();
        link->HistId = 0;
        for (PLinkNode n : link->Nodes)
            if (n) n->HistId = 0;
        doc.FCircuit.LinkList.push_back(std::move(group.FCircuit.LinkList[i]));
        doc.FCircuit.LinkListNames.append(group.FCircuit.LinkListNames.at(qsizetype(i)));
        doc.FEdit.SelectedLinkList.push_back(link);
    }
    group.FCircuit.LinkList.clear();
    group.FCircuit.LinkListNames.clear();
    announce(ccLink, linksBefore, doc.FCircuit.LinkList.size());

    // 6. Ready to drag, and the document changed.
    doc.CalcMoveDir();
    doc.SetModified();
    doc.DocRepaint();
    return TPasteStatus::Ok;
}
