// Drawing generated bodies. Every box is measured with the fonts' metrics, so the layout is the
// same wherever the same fonts are installed; a missing DejaVu Sans falls back to another sans
// serif font and the boxes follow its sizes.
#include "authoring/BodyGenerator.h"

#include "authoring/DesignSurface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {

const QColor kFill(236, 244, 255);
const QColor kOutline(64, 64, 64);
const QColor kNameInk(0, 0, 0);
const QColor kTitleInk(24, 56, 140);

QFont BodyFont(bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Sized in pixels, not points, so the measured boxes don't depend on the screen's resolution.
    f.setPixelSize(9);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// A text box of `metrics`' full height whose middle lies on `y`.
QRect CentredBox(const QFontMetrics& metrics, int x, int y, int width) {
    // Ascent plus descent leaves out line spacing. With h = 11 and y = 20 the box covers pixel
    // rows 15 to 25.
    const int h = metrics.ascent() + metrics.descent();
    return QRect(x, y - h / 2, width, h);
}

// QRect::bottom() is the last row inside the box, so boxes sharing a single pixel row already
// overlap.
bool OverlapVertically(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

TBodyGenerator TBodyGenerator::FromSurface(const TDesignSurface& s) {
    TBodyGenerator gen(s.CellSize);
    gen.SetClassName(s.ClassNameText);
    const int frameTop = s.FrameTop() + s.ScrollPos(); // the frame's surface top
    for (const std::vector<TIORec>* side : {&s.InputAr, &s.OutputAr})
        for (const TIORec& pin : *side)
            gen.AddPin(pin.Tp != 0, (pin.Y - frameTop) / gen.FCellSize, pin.Name);
    return gen;
}

void TBodyGenerator::SetClassName(const QString& className) {
    FTitle = className.trimmed();
    // At most one leading T goes, in either case: "TAdder" gives "Adder". A title left empty gets
    // no box and isn't drawn.
    if (FTitle.startsWith(QLatin1Char('T'), Qt::CaseInsensitive)) FTitle.remove(0, 1);
}

void TBodyGenerator::AddPin(bool output, int row, const QString& name) {
    FPins.push_back({output, row, name});
}

QFont TBodyGenerator::NameFont() {
    return BodyFont(false);
}

QFont TBodyGenerator::TitleFont() {
    return BodyFont(true);
}

// Boxes come in the order of FPins; TitleBox and Draw pair the two by index.
std::vector<QRect> TBodyGenerator::NameBoxes(int width) const {
    const QFontMetrics fm(NameFont());
    std::vector<QRect> boxes;
    for (const TPin& pin : FPins) {
        const int w = fm.horizontalAdvance(pin.Name);
        const int x = pin.Output ? width - Pad - w : Pad;
        boxes.push_back(CentredBox(fm, x, pin.Row * FCellSize, w));
    }
    return boxes;
}

// Compares the longest input name (index 0) with the longest output name (index 1) even when they
// are on different rows, so a width that passes suits every pairing.
bool TBodyGenerator::NamesFit(int width) const {
    const QFontMetrics fm(NameFont());
    int longest[2] = {0, 0};
    for (const TPin& pin : FPins)
        longest[pin.Output] = std::max(longest[pin.Output], fm.horizontalAdvance(pin.Name));
    const int gap = longest[0] > 0 && longest[1] > 0 ? Gap : 0;
    return Pad + longest[0] + gap + longest[1] + Pad <= width;
}

// Returns a null box when there is no title or no band has room for it.
QRect TBodyGenerator::TitleBox(int width, int height, const std::vector<QRect>& names) const {
    if (FTitle.isEmpty()) return {};
    const QFontMetrics fm(TitleFont());
    const int tw = fm.horizontalAdvance(FTitle);
    // At least 1, or the loop over y would not advance.
    const int half = std::max(FCellSize / 2, 1);
    QRect best;
    int bestDistance = 0;
    // Bands every half cell, inside the outline.
    for (int y = half; y < height; y += half) {
        const QRect band = CentredBox(fm, 0, y, tw);
        if (band.top() < 1 || band.bottom() > height - 2) continue;
        int lo = Pad, hi = width - Pad;
        for (size_t i = 0; i < names.size(); ++i) {
            if (!OverlapVertically(band, names[i])) continue;
            if (FPins[i].Output)
                hi = std::min(hi, names[i].left() - TitleGap);
            else
                lo = std::max(lo, names[i].right() + 1 + TitleGap);
        }
        // Also ensures lo <= hi - tw, which std::clamp below requires.
        if (hi - lo < tw) continue;
        const int distance = std::abs(2 * y - height); // to the middle, in half pixels
        // On a tie the upper band stays: with height 40, y = 15 and y = 25 both give 10.
        if (!best.isNull() && distance >= bestDistance) continue;
        best = band.translated(std::clamp((width - tw) / 2, lo, hi - tw), 0);
        bestDistance = distance;
    }
    return best;
}

TBodyGenerator::TLayout TBodyGenerator::Layout(int width, int height) const {
    TLayout layout;
    layout.Names = NameBoxes(width);
    layout.Title = TitleBox(width, height, layout.Names);
    return layout;
}

// Widens first until the names fit, then until the title does too. If no width up to MaxCells
// cells holds the title, the width found for the names is returned.
int TBodyGenerator::FitWidth(int minWidth, int height) const {
    const int c = FCellSize;
    const int widest = MaxCells * c + 1;
    int width = std::max(minWidth, 1);
    // With cells of 10, 31 stays 31 and 33 becomes (32 + 9) / 10 * 10 + 1 = 41.
    width = ((width - 1 + c - 1) / c) * c + 1; // up to a cell multiple plus 1
    while (!NamesFit(width) && width < widest)
        width += c;
    const int forNames = width;
    for (; width <= widest; width += c)
        if (FTitle.isEmpty() || !TitleBox(width, height, NameBoxes(width)).isNull()) return width;
    return forNames;
}

TBmpPicture TBodyGenerator::Draw(int width, int height) const {
    TBmpPicture pic;
    if (width <= 0 || height <= 0) return pic;
    const TLayout layout = Layout(width, height);
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kFill);
    {
        // The block ends the painter before the image is handed on.
        QPainter p(&img);
        p.setPen(kOutline);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges at x + width and y + height, hence the
        // minus 1.
        p.drawRect(0, 0, width - 1, height - 1);
        // Keeps text that is too wide for the body from painting over the outline.
        p.setClipRect(1, 1, width - 2, height - 2);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(NameFont());
        p.setPen(kNameInk);
        // drawText takes the baseline, which lies one ascent below the box's top.
        const int ascent = QFontMetrics(NameFont()).ascent();
        for (size_t i = 0; i < FPins.size(); ++i)
            p.drawText(layout.Names[i].left(), layout.Names[i].top() + ascent, FPins[i].Name);
        if (!layout.Title.isNull()) {
            p.setFont(TitleFont());
            p.setPen(kTitleInk);
            p.drawText(layout.Title.left(), layout.Title.top() + QFontMetrics(TitleFont()).ascent(),
                       FTitle);
        }
    }
    pic.SetFromImage(img);
    return pic;
}
