/*
 * Turns test steps in content coordinates into the document's own mouse and key handlers, then
 * runs the invariant checker, so a broken rule shows at the event that caused it. Larger gestures
 * are built from Move, Press and Release, so placing or wiring takes the same path as a user's
 * pointer. Each step acts on `doc`, while `host` and `tree` are shared with any document MakeDoc
 * creates.
 */
#include "EditFixture.h"

#include "model/Connection.h"

#include <algorithm>

std::unique_ptr<TCircuitDoc> EditTest::MakeDoc() {
    auto d = std::make_unique<TCircuitDoc>(host);
    // The host keeps a plain pointer, so palette resets reach the document made last.
    host.Doc = d.get();
    d->Resize(1000, 600);
    d->SetTreeView(&tree);
    return d;
}

void EditTest::Check() const {
    const QStringList broken = CheckInvariants(*doc);
    // EXPECT lets the test run on after a broken rule, so later events may report it again.
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}

void EditTest::Sync() {
    doc->SetTreeView(&tree);
    doc->LoadDocToTree();
    Check();
}

void EditTest::Tool(int32_t code) {
    doc->SetTool(code);
    doc->ResetLinkMode();
    Check();
}

void EditTest::Move(int x, int y, Qt::KeyboardModifiers mods) {
    doc->MouseMove(mods, x - doc->ScrollX(), y - doc->ScrollY());
    Check();
}

void EditTest::Press(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    doc->MouseDown(button, mods, x - doc->ScrollX(), y - doc->ScrollY());
    Check();
}

void EditTest::Release(Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    // No position is passed in: the button comes up at the document's MovX and MovY, less the
    // scroll offsets.
    doc->MouseUp(button, mods, doc->MovX() - doc->ScrollX(), doc->MovY() - doc->ScrollY());
    Check();
}

void EditTest::Click(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    Move(x, y, mods);
    Press(x, y, button, mods);
    Release(button, mods);
}

void EditTest::DragPath(QPoint from, std::initializer_list<QPoint> path) {
    Move(from.x(), from.y());
    Press(from.x(), from.y());
    for (QPoint p : path)
        Move(p.x(), p.y());
    Release();
}

void EditTest::Key(int key, Qt::KeyboardModifiers mods) {
    doc->KeyDown(key, mods);
    doc->KeyUp(key, mods);
    Check();
}

TIOMarker* EditTest::PlaceInput(QPoint p, int32_t code) {
    Tool(code);
    Click(p);
    // Relies on the click having placed a marker at the end of the list; back() needs a non-empty
    // list.
    return doc->InputList().back().get();
}

TIOMarker* EditTest::PlaceOutput(QPoint p, int32_t code) {
    Tool(code);
    Click(p);
    return doc->OutputList().back().get();
}

TBaseComponent* EditTest::PlaceComponent(QPoint p, int32_t libID) {
    Tool(libID);
    Click(p);
    return doc->ComponentList().back().get();
}

TLink* EditTest::Wire(std::initializer_list<QPoint> points) {
    Tool(ecLink);
    const size_t before = doc->LinkList().size();
    for (QPoint p : points)
        Click(p);
    EXPECT_EQ(doc->LinkList().size(), before + 1);
    // The expectation above does not stop the test, so callers get null when no link was added.
    return doc->LinkList().size() > before ? doc->LinkList()[before].get() : nullptr;
}

QPoint EditTest::Aim(TPin p) const {
    const QPoint at = At(p);
    // The zone lies right of the point for component inputs and output markers, left of it for
    // component outputs and input markers.
    const bool zoneRight = p.El->IsMarker() ? !IsInputMarkerCode(p.El->LibID()) : !p.Output;
    // With the connection point at (100, 50), a component input gives (103, 50) and its output
    // (97, 50).
    return QPoint(at.x() + (zoneRight ? 3 : -3), at.y());
}

std::vector<QPoint> EditTest::Points(const TLink* link) {
    std::vector<QPoint> pts;
    // Junctions where other links join this one are in Nodes too, so they count as points.
    for (const TLinkNode* n : link->Nodes)
        pts.emplace_back(n->X, n->Y);
    return pts;
}

int EditTest::LinkIndex(const TLink* link) const {
    for (size_t i = 0; i < doc->LinkList().size(); ++i)
        if (doc->LinkList()[i].get() == link) return int(i);
    return -1;
}

bool EditTest::LinkSelected(const TLink* link) const {
    const auto& sel = doc->SelectedLinkList();
    return std::find(sel.begin(), sel.end(), link) != sel.end();
}

bool EditTest::TreeSelected(const TLink* link) const {
    const int i = LinkIndex(link);
    // The link's index serves as its row in the tree's link group; -1, for a link not in the
    // document, never reaches the tree.
    return i >= 0 && tree.IsSelected(tree.Item(ccLink, i));
}

QStringList EditTest::Texts(const QModelIndex& group) const {
    QStringList t;
    for (int r = 0; r < tree.rowCount(group); ++r)
        t << TDocTree::Text(tree.index(r, 0, group));
    return t;
}
