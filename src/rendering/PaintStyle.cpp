/*
 * Picks the label font once and draws the small shapes of the circuit with it. Measuring and
 * drawing share that one font, so label boxes fit their text. SquareMark and BoxRect use whatever
 * pen and brush the painter holds, so callers set these first; Label brings its own pen and
 * restores the old one, but leaves the label font set.
 */
#include "rendering/PaintStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace wbpaint {

namespace {
QFont MakeLabelFont() {
    QFont f(QStringLiteral("Consolas"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(11);
    // QFontInfo names the font really matched, not the one asked for, so a substitute is noticed
    // here.
    if (QFontInfo(f).family().compare(QLatin1String("Consolas"), Qt::CaseInsensitive) == 0)
        return f;
    f.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"),
                   QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono")});
    // Tries 11, 10, 9 and 8 pixels; if none is narrow enough, 8 stays.
    for (int px = 11; px > 7; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(QLatin1Char('W')) <= kLabelCharWidth) break;
    }
    return f;
}
} // namespace

const QFont& LabelFont() {
    static const QFont font = MakeLabelFont();
    return font;
}

int LabelHeight() {
    static const int h = QFontMetrics(LabelFont()).height();
    return h;
}

void SetPenAndBrush(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 0));
    p.setBrush(c);
}

void SquareMark(QPainter& p, int x, int y) {
    // The 1-pixel outline adds a column and a row, so a 4 x 4 rectangle covers 5 x 5 pixels.
    p.drawRect(QRect(x - 2, y - 2, 4, 4));
}

void BoxRect(QPainter& p, int x1, int y1, int x2, int y2) {
    // A 1-pixel outline of a rect w x h covers w + 1 columns: shrink by one to exclude the edge.
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Label(QPainter& p, int x, int y, const QString& text, const QColor& background) {
    if (text.isEmpty()) return;
    const QPen pen = p.pen();
    p.setPen(QPen(kBlack, 0));
    p.setFont(LabelFont());
    const QFontMetrics fm(LabelFont());
    const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    p.fillRect(box, background);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.setPen(pen);
}

} // namespace wbpaint
