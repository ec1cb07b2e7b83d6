/*
 * Draws the pictures of the commands and the tree items with QPainter, without any image files.
 * ActionIcon hands a name to Draw, which clears a pixmap to transparent, runs the one branch that
 * matches the name and returns the result, or a null pixmap when no branch matches. Page, Disk and
 * Cross draw the parts that several pictures share. Pen, brush and font belong to the one painter
 * and carry over from call to call, so a shape takes whatever was set last.
 */
#include "shell/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {
const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(240, 200, 90);
const QColor kDisk(60, 90, 160);
const QColor kRed(200, 30, 30);
const QColor kGreen(30, 150, 40);
const QColor kSky(166, 202, 240);

// The outline leaves out the top right corner, and the two lines at the end close it as a folded
// flap 5 pixels wide. For Page(p, 5, 2, 14, 19) the cut runs from (14, 2) to (19, 7). Pen and
// brush stay changed for the caller.
void Page(QPainter& p, int x, int y, int w, int h) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 5, y);
    path.lineTo(x + w, y + 5);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(x + w - 5, y, x + w - 5, y + 5);
    p.drawLine(x + w - 5, y + 5, x + w, y + 5);
}

// The inner parts scale with the side s: 18 gives a shutter 12 x 6 and a label 10 x 5, 14 gives 8
// x 4 and 6 x 3. The label is s - 8 wide, so s has to stay above 8.
void Disk(QPainter& p, int x, int y, int s) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kDisk);
    p.drawRect(x, y, s, s);
    p.setBrush(kPaper);
    p.drawRect(x + 3, y + 1, s - 6, s / 3);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(x + 4, y + s - s / 3, s - 8, s / 3 - 1);
}

void Cross(QPainter& p, int x, int y, int s) {
    p.setPen(QPen(kRed, 2.5));
    p.drawLine(x, y, x + s, y + s);
    p.drawLine(x + s, y, x, y + s);
}

QPixmap Draw(const QString& name) {
    // The prefix alone decides the size, so a new name that starts with "tree" gets the 16 x 16
    // canvas and its coordinates must fit that.
    const bool tree = name.startsWith(QLatin1String("tree"));
    QPixmap pix(tree ? QSize(16, 16) : QSize(24, 24));
    // A new pixmap has undefined content; without the fill, the parts that no shape covers would
    // show it.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("new")) {
        Page(p, 5, 2, 14, 19);
        p.setPen(QPen(kGreen, 2));
        p.drawLine(15, 15, 21, 15);
        p.drawLine(18, 12, 18, 18);
    } else if (name == QLatin1String("open")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kFolder);
        p.drawRect(2, 6, 18, 14);
        p.drawRect(2, 4, 7, 3);
        // The front flap comes last, so that it covers the lower part of the folder's body and
        // leaves the tab visible.
        p.setBrush(QColor(250, 225, 140));
        p.drawPolygon(QPolygon({{5, 10}, {22, 10}, {19, 20}, {2, 20}}));
    } else if (name == QLatin1String("save")) {
        Disk(p, 3, 3, 18);
    } else if (name == QLatin1String("saveall")) {
        // The second disk is drawn over the first, 6 pixels further right and down, so the order
        // decides which one stands in front.
        Disk(p, 2, 2, 14);
        Disk(p, 8, 8, 14);
    } else if (name == QLatin1String("close")) {
        Page(p, 4, 2, 14, 19);
        Cross(p, 12, 12, 8);
    } else if (name == QLatin1String("closeall")) {
        Page(p, 2, 1, 12, 16);
        Page(p, 7, 5, 12, 16);
        Cross(p, 13, 13, 8);
    } else if (name == QLatin1String("palette")) {
        p.setPen(QPen(kInk, 1));
        // Cells are 6 wide at a pitch of 7, which puts the columns at x = 2, 9 and 16 and the rows
        // at y = 5 and 12. Only the first cell is coloured.
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                p.setBrush(r == 0 && c == 0 ? kSky : kPaper);
                p.drawRect(2 + c * 7, 5 + r * 7, 6, 6);
            }
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(3, 21, 21, 21);
    } else if (name == QLatin1String("inspector")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(2, 3, 20, 18);
        for (int y = 8; y < 21; y += 5)
            p.drawLine(2, y, 22, y);
        p.drawLine(10, 3, 10, 21);
    } else if (name == QLatin1String("ioresults")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(3, 2, 18, 20);
        QFont f = p.font();
        // A size in pixels keeps the digits inside their 14 x 8 boxes whatever the screen's
        // resolution; a size in points would grow with it.
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kRed);
        p.drawText(QRect(5, 4, 14, 8), Qt::AlignCenter, QStringLiteral("1 0"));
        p.setPen(QColor(0, 0, 230));
        p.drawText(QRect(5, 12, 14, 8), Qt::AlignCenter, QStringLiteral("0 1"));
    } else if (name == QLatin1String("run")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygon({{6, 3}, {20, 12}, {6, 21}}));
    } else if (name == QLatin1String("runstable")) {
        // The Run triangle with a loop arrow: run again and again until nothing changes.
        p.setPen(QPen(kInk, 1));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygon({{3, 2}, {15, 10}, {3, 18}}));
        p.setPen(QPen(kDisk, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at 100 degrees, just left of the top, and runs 270 degrees to 10 degrees;
        // the arrow head below sits at its start and points into the gap.
        p.drawArc(QRectF(11, 11, 10, 10), 100 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kDisk);
        p.drawPolygon(QPolygonF({QPointF(14, 8), QPointF(19.5, 11), QPointF(14, 14)}));
    } else if (name == QLatin1String("live")) {
        // A lightning bolt: values that follow every change.
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(250, 200, 40));
        p.drawPolygon(QPolygon({{13, 2}, {5, 13}, {11, 13}, {8, 22}, {19, 9}, {13, 9}, {16, 2}}));
    } else if (name == QLatin1String("tick") || name == QLatin1String("ticking")) {
        // One clock period; ticking adds the loop arrow.
        const bool loop = name == QLatin1String("ticking");
        p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // The wave is 10 high. Alone it runs between y = 7 and 17; with the loop it moves up to 4
        // and 14, which frees the rows from 16 on for the arc and its head.
        const int y = loop ? 4 : 7;
        p.drawPolyline(
            QPolygon({{2, y + 10}, {7, y + 10}, {7, y}, {15, y}, {15, y + 10}, {21, y + 10}}));
        if (loop) {
            p.setPen(QPen(kDisk, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(7, 16, 10, 6), 180 * 16, 180 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(kDisk);
            p.drawPolygon(QPolygonF({QPointF(15, 16), QPointF(20, 18), QPointF(16, 21)}));
        }
    } else if (name == QLatin1String("zoomin") || name == QLatin1String("zoomout")) {
        // A magnifier with a plus or a minus in its glass.
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        // The handle goes first, so that the filled glass covers its inner end.
        p.drawLine(15, 15, 21, 21);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(3, 3, 13, 13));
        p.setPen(QPen(kInk, 2));
        p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
        if (name == QLatin1String("zoomin")) p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
    } else if (name == QLatin1String("fit")) {
        // Four corners around a small circuit: everything in view.
        p.setPen(QPen(kInk, 2));
        // Each entry is a corner and the direction from it into the picture: (21, 3, -1, 1) draws
        // from (21, 3) left to (16, 3) and down to (21, 8).
        for (const auto& [x, y, dx, dy] : {std::array{3, 3, 1, 1}, std::array{21, 3, -1, 1},
                                           std::array{3, 21, 1, -1}, std::array{21, 21, -1, -1}}) {
            p.drawLine(x, y, x + 5 * dx, y);
            p.drawLine(x, y, x, y + 5 * dy);
        }
        p.setPen(QPen(kInk, 1));
        p.setBrush(kSky);
        p.drawRect(9, 8, 6, 8);
        p.drawLine(6, 10, 9, 10);
        p.drawLine(6, 14, 9, 14);
        p.drawLine(15, 12, 18, 12);
    } else if (name == QLatin1String("compile")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kSky);
        p.drawRect(7, 4, 10, 16);
        for (int y : {8, 16})
            p.drawLine(2, y, 7, y);
        p.drawLine(17, 12, 22, 12);
        p.setPen(QPen(kGreen, 2));
        p.drawLine(9, 12, 11, 15);
        p.drawLine(11, 15, 15, 9);
    } else if (name == QLatin1String("exit")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(170, 120, 70));
        p.drawRect(3, 2, 11, 20);
        p.setPen(QPen(kRed, 2));
        p.drawLine(11, 12, 21, 12);
        p.drawLine(17, 8, 21, 12);
        p.drawLine(17, 16, 21, 12);
    } else if (name == QLatin1String("undo") || name == QLatin1String("redo")) {
        // A curved arrow turning back (undo) or forward (redo).
        const bool undo = name == QLatin1String("undo");
        QPainterPath arc;
        // Redo is undo mirrored about x = 12, each x becoming 24 - x: 19 turns into 5, 6 into 18,
        // 10 into 14. A point moved in one arrow needs its mirror moved in the other.
        arc.moveTo(undo ? 19 : 5, 18);
        arc.cubicTo(undo ? 21 : 3, 9, undo ? 12 : 12, 6, undo ? 6 : 18, 10);
        p.setPen(QPen(kDisk, 2.5, Qt::SolidLine, Qt::RoundCap));
        // drawPath fills as well as strokes, so the open curve needs an empty brush. The head then
        // does the reverse, brush without pen, to keep its tip sharp.
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        QPainterPath head;
        head.moveTo(undo ? 3 : 21, 11);
        head.lineTo(undo ? 10 : 14, 5);
        head.lineTo(undo ? 10 : 14, 15);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kDisk);
        p.drawPath(head);
    } else if (name == QLatin1String("treecomponent")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kSky);
        p.drawRect(4, 2, 8, 12);
        p.drawLine(1, 5, 4, 5);
        p.drawLine(1, 11, 4, 11);
        p.drawLine(12, 8, 15, 8);
    } else if (name == QLatin1String("treemarker")) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(3, 4, 7, 7);
        p.drawLine(10, 8, 15, 8);
    } else if (name == QLatin1String("treelink")) {
        p.setPen(QPen(QColor(128, 128, 128), 1.5));
        p.drawLine(2, 4, 8, 4);
        p.drawLine(8, 4, 8, 12);
        p.drawLine(8, 12, 14, 12);
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(1, 3, 2, 2);
        p.drawRect(13, 11, 2, 2);
    } else {
        return QPixmap();
    }
    return pix;
}
} // namespace

// Each call draws the picture again, as nothing is cached here; a caller that needs it often
// should keep the icon.
QIcon ActionIcon(const QString& name) {
    const QPixmap pix = Draw(name);
    return pix.isNull() ? QIcon() : QIcon(pix);
}
