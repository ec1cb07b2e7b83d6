// The headless half of the end-to-end editor sessions: reads circuit files with the library beside
// the editor, tells a driving script where to aim at pins and bodies, and checks a file the
// editor saved against the original it was opened from and a list of the edits made on screen.
//
//   wb_e2e_circuit dump  LIB FILE                   every element and link, one line each
//   wb_e2e_circuit pin   LIB FILE NAME [in|out] K   "CX CY AX AY": pin K's connection point and
//                                                   a point inside the zone that picks the pin
//   wb_e2e_circuit body  LIB FILE NAME              "X Y W H" of the element's box
//   wb_e2e_circuit area  LIB FILE                   "X Y W H" of the used area (what Fit shows)
//                                                   with marker labels and values, no component
//                                                   labels (the editor's default view options)
//   wb_e2e_circuit check LIB ORIGINAL SAVED EDITS   0 when SAVED is ORIGINAL with exactly EDITS
//
// EDITS holds one edit a line ('#' starts a comment):
//   shift DX DY             everything moved by (DX, DY) (applies to what follows as well)
//   move NAME DX DY         the element moved by (DX, DY); each node of a link on its pins
//                           followed it (or another moved element at the link's ends) or stayed,
//                           along each axis; the link keeps its nodes and its ends
//   wire END X,Y ... END    a new link (in creation order) with exactly these nodes; an END is
//                           pin:NAME:K (marker bit K), pin:NAME:in:K, pin:NAME:out:K,
//                           junction:LINK (on that original link) or free
// The saved file must also pass the consistency checker. Every difference is printed.
#include "support/FakeHost.h"

#include "document/CrcDoc.h"
#include "document/Invariants.h"
#include "model/Connection.h"

#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPoint>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

QTextStream& Out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& Err() {
    static QTextStream s(stderr);
    return s;
}

struct TOpenCircuit {
    TFakeHost Host;
    std::unique_ptr<TCircuitDoc> Doc;
};

std::unique_ptr<TOpenCircuit> Load(const QString& lib, const QString& path) {
    auto c = std::make_unique<TOpenCircuit>();
    c->Host.IOLabels = true;
    c->Host.CompLabels = false;
    c->Host.MarkerValueText = true;
    if (!c->Host.Lib.Init(lib)) {
        Err() << "cannot read the library in " << lib << Qt::endl;
        return nullptr;
    }
    c->Doc = std::make_unique<TCircuitDoc>(c->Host);
    if (!c->Doc->LoadFromFile(path)) {
        Err() << "cannot open " << path << Qt::endl;
        return nullptr;
    }
    const QStringList broken = CheckInvariants(*c->Doc);
    for (const QString& line : broken)
        Err() << path << ": inconsistent: " << line << Qt::endl;
    if (!broken.isEmpty()) return nullptr;
    return c;
}

std::vector<const TElement*> Elements(const TCircuitDoc& doc) {
    std::vector<const TElement*> all;
    for (const auto& m : doc.InputList())
        all.push_back(m.get());
    for (const auto& m : doc.OutputList())
        all.push_back(m.get());
    for (const auto& c : doc.ComponentList())
        all.push_back(c.get());
    return all;
}

const TElement* Find(const TCircuitDoc& doc, const QString& name) {
    for (const TElement* e : Elements(doc))
        if (e->Name() == name) return e;
    return nullptr;
}

QString LinkName(const TCircuitDoc& doc, const TLink* link) {
    for (size_t i = 0; i < doc.LinkList().size(); ++i)
        if (doc.LinkList()[i].get() == link) return doc.LinkListNames()[int(i)];
    return QStringLiteral("?");
}

// What a node is attached to, in the words of the edit list: pin:..., junction:LINK or free.
QString Role(const TCircuitDoc& doc, const TLinkNode* n) {
    if (const TElement* e = n->CmpOwnerPtr) {
        if (e->MainNode() == n) return QStringLiteral("pin:%1:0").arg(e->Name());
        for (int side = 0; side < 2; ++side) {
            const TLinkCollection& pins = side ? e->Output() : e->Input();
            for (size_t k = 0; k < pins.size(); ++k)
                if (pins[k] == n) {
                    if (e->IsMarker()) return QStringLiteral("pin:%1:%2").arg(e->Name()).arg(k);
                    return QStringLiteral("pin:%1:%2:%3")
                        .arg(e->Name(), side ? QStringLiteral("out") : QStringLiteral("in"))
                        .arg(k);
                }
        }
        return QStringLiteral("pin:%1:?").arg(e->Name());
    }
    if (n->ParentLink) return QStringLiteral("junction:") + LinkName(doc, n->ParentLink);
    return QStringLiteral("free");
}

// The link's own nodes: its list without the entries of junctions of other links on it.
std::vector<const TLinkNode*> OwnNodes(const TLink& link) {
    std::vector<const TLinkNode*> nodes;
    for (const TLinkNode* n : link.Nodes)
        if (n->ParentLink != &link) nodes.push_back(n);
    return nodes;
}

QString Point(const TLinkNode* n) {
    return QStringLiteral("%1,%2").arg(n->X).arg(n->Y);
}

int Dump(const TCircuitDoc& doc) {
    for (const TElement* e : Elements(doc))
        Out() << "element " << e->Name() << " code " << e->LibID() << " at " << e->X() << ','
              << e->Y() << " size " << e->Width() << 'x' << e->Height() << Qt::endl;
    for (size_t i = 0; i < doc.LinkList().size(); ++i) {
        const std::vector<const TLinkNode*> nodes = OwnNodes(*doc.LinkList()[i]);
        Out() << "link " << doc.LinkListNames()[int(i)] << ' ' << Role(doc, nodes.front());
        for (const TLinkNode* n : nodes)
            Out() << ' ' << Point(n);
        Out() << ' ' << Role(doc, nodes.back()) << Qt::endl;
    }
    return 0;
}

// Pin K of the element: its connection point and a point well inside the zone where the pointer
// picks the pin (inputs of components and output markers reach right of the point, the others
// left of it; a multi-bit pin's zone is a cell wide, a 1-bit marker's half a cell).
int Pin(TOpenCircuit& c, const QString& name, const QString& side, int k) {
    const TElement* e = Find(*c.Doc, name);
    if (!e) {
        Err() << "no element " << name << Qt::endl;
        return 2;
    }
    const bool output = side == QLatin1String("out");
    const int cell = c.Doc->CellSize();
    const QPoint p = ConnectionPoint(*e, output, k, c.Host.Lib, cell);
    const bool zoneRight = e->IsMarker() ? IsOutputMarkerCode(e->LibID()) : !output;
    const int reach = MarkerBits(e->LibID()) == 1 ? cell / 2 - 2 : cell / 2;
    Out() << p.x() << ' ' << p.y() << ' ' << p.x() + (zoneRight ? reach : -reach) << ' ' << p.y()
          << Qt::endl;
    return 0;
}

int Area(const TCircuitDoc& doc) {
    const QRect r = doc.UsedArea();
    Out() << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height() << Qt::endl;
    return 0;
}

int Body(const TCircuitDoc& doc, const QString& name) {
    const TElement* e = Find(doc, name);
    if (!e) {
        Err() << "no element " << name << Qt::endl;
        return 2;
    }
    Out() << e->X() << ' ' << e->Y() << ' ' << e->Width() << ' ' << e->Height() << Qt::endl;
    return 0;
}

struct TEdits {
    QPoint Shift;
    QMap<QString, QPoint> Moves;
    struct TWire {
        QString From, To;
        QStringList Points;
    };
    std::vector<TWire> Wires;
};

bool ReadEdits(const QString& path, TEdits& edits) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Err() << "cannot read " << path << Qt::endl;
        return false;
    }
    int number = 0;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        ++number;
        line = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (line.isEmpty()) continue;
        const QStringList w = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool okX = false, okY = false;
        if (w[0] == QLatin1String("shift") && w.size() == 3) {
            edits.Shift = QPoint(w[1].toInt(&okX), w[2].toInt(&okY));
        } else if (w[0] == QLatin1String("move") && w.size() == 4) {
            edits.Moves[w[1]] = QPoint(w[2].toInt(&okX), w[3].toInt(&okY));
        } else if (w[0] == QLatin1String("wire") && w.size() >= 4) {
            edits.Wires.push_back({w[1], w.last(), w.mid(2, w.size() - 3)});
            okX = okY = true;
        }
        if (!okX || !okY) {
            Err() << path << ':' << number << ": cannot read the edit \"" << line << '"'
                  << Qt::endl;
            return false;
        }
    }
    return true;
}

int Check(const TCircuitDoc& before, const TCircuitDoc& after, const TEdits& edits) {
    QStringList faults;
    // Elements: the same ones, each where the edits put it.
    const std::vector<const TElement*> old = Elements(before);
    if (Elements(after).size() != old.size())
        faults << QStringLiteral("%1 elements instead of %2")
                      .arg(Elements(after).size())
                      .arg(old.size());
    for (const QString& name : edits.Moves.keys())
        if (!Find(before, name)) faults << QStringLiteral("no element %1 to move").arg(name);
    for (const TElement* e : old) {
        const TElement* s = Find(after, e->Name());
        if (!s || s->LibID() != e->LibID()) {
            faults << QStringLiteral("element %1 is missing or changed kind").arg(e->Name());
            continue;
        }
        const QPoint want = QPoint(e->X(), e->Y()) + edits.Shift + edits.Moves.value(e->Name());
        if (QPoint(s->X(), s->Y()) != want)
            faults << QStringLiteral("element %1 at %2,%3 instead of %4,%5")
                          .arg(e->Name())
                          .arg(s->X())
                          .arg(s->Y())
                          .arg(want.x())
                          .arg(want.y());
    }
    // Links of the original: each still there, with the same ends and nodes; those on a moved
    // element may have followed it along each axis by the element's step.
    const QStringList& names = after.LinkListNames();
    QSet<QString> oldNames;
    for (size_t i = 0; i < before.LinkList().size(); ++i) {
        const QString name = before.LinkListNames()[int(i)];
        oldNames << name;
        const int j = names.indexOf(name);
        if (j < 0) {
            faults << QStringLiteral("link %1 is missing").arg(name);
            continue;
        }
        const std::vector<const TLinkNode*> a = OwnNodes(*before.LinkList()[i]);
        const std::vector<const TLinkNode*> b = OwnNodes(*after.LinkList()[size_t(j)]);
        if (a.size() != b.size()) {
            faults << QStringLiteral("link %1 has %2 nodes instead of %3")
                          .arg(name)
                          .arg(b.size())
                          .arg(a.size());
            continue;
        }
        // A node may follow any of the moved elements at the link's ends, or several of them.
        QSet<int> followX{0}, followY{0};
        for (const TLinkNode* n : a) {
            if (!n->CmpOwnerPtr || !edits.Moves.contains(n->CmpOwnerPtr->Name())) continue;
            const QPoint m = edits.Moves.value(n->CmpOwnerPtr->Name());
            for (int x : QSet<int>(followX))
                followX << x + m.x();
            for (int y : QSet<int>(followY))
                followY << y + m.y();
        }
        for (size_t k = 0; k < a.size(); ++k) {
            const QPoint d = QPoint(b[k]->X, b[k]->Y) - QPoint(a[k]->X, a[k]->Y) - edits.Shift;
            if (!followX.contains(d.x()) || !followY.contains(d.y()))
                faults << QStringLiteral("link %1 node %2 at %3 (was %4)")
                              .arg(name)
                              .arg(k)
                              .arg(Point(b[k]), Point(a[k]));
            if (Role(before, a[k]) != Role(after, b[k]))
                faults << QStringLiteral("link %1 node %2 is %3 (was %4)")
                              .arg(name)
                              .arg(k)
                              .arg(Role(after, b[k]), Role(before, a[k]));
        }
    }
    // The new links, in creation order.
    std::vector<size_t> added;
    for (size_t j = 0; j < after.LinkList().size(); ++j)
        if (!oldNames.contains(names[int(j)])) added.push_back(j);
    if (added.size() != edits.Wires.size())
        faults << QStringLiteral("%1 new links instead of %2")
                      .arg(added.size())
                      .arg(edits.Wires.size());
    for (size_t w = 0; w < std::min(added.size(), edits.Wires.size()); ++w) {
        const TEdits::TWire& want = edits.Wires[w];
        const std::vector<const TLinkNode*> nodes = OwnNodes(*after.LinkList()[added[w]]);
        QStringList points;
        for (const TLinkNode* n : nodes)
            points << Point(n);
        const QString got = QStringLiteral("%1 %2 %3")
                                .arg(Role(after, nodes.front()), points.join(QLatin1Char(' ')),
                                     Role(after, nodes.back()));
        const QString expected =
            QStringLiteral("%1 %2 %3").arg(want.From, want.Points.join(QLatin1Char(' ')), want.To);
        if (got != expected)
            faults << QStringLiteral("new link %1 is \"%2\" instead of \"%3\"")
                          .arg(names[int(added[w])], got, expected);
    }
    for (const QString& f : faults)
        Err() << "FAULT: " << f << Qt::endl;
    return faults.isEmpty() ? 0 : 1;
}

int Usage() {
    Err() << "usage: wb_e2e_circuit dump|pin|body|check LIB FILE ... (see the source)" << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Label widths need fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() < 3) return Usage();
    const QString& cmd = a[0];
    std::unique_ptr<TOpenCircuit> c = Load(a[1], a[2]);
    if (!c) return 1;
    if (cmd == QLatin1String("dump") && a.size() == 3) return Dump(*c->Doc);
    if (cmd == QLatin1String("pin") && (a.size() == 5 || a.size() == 6))
        return Pin(*c, a[3], a.size() == 6 ? a[4] : QString(), a.last().toInt());
    if (cmd == QLatin1String("body") && a.size() == 4) return Body(*c->Doc, a[3]);
    if (cmd == QLatin1String("area") && a.size() == 3) return Area(*c->Doc);
    if (cmd == QLatin1String("check") && a.size() == 5) {
        std::unique_ptr<TOpenCircuit> saved = Load(a[1], a[3]);
        TEdits edits;
        if (!saved || !ReadEdits(a[4], edits)) return 1;
        return Check(*c->Doc, *saved->Doc, edits);
    }
    return Usage();
}
