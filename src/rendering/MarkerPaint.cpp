// Drawing of one input or output marker: body, pin stubs, label and selection marks.
#include "model/IO.h"
#include "rendering/PaintStyle.h"

#include <QFontMetrics>
#include <QPainter>

using namespace wbpaint;

// The result is in document coordinates, so a caller painting relative to a scroll position has to
// shift it. Half a cell separates value and body: with FX = 100, c = 10 and a text 30 pixels wide,
// an input's value covers x from 65 to 94.
QRect TIOMarker::ValueRect(const QString& text, int c) const {
    const QFontMetrics fm(LabelFont());
    const int w = fm.horizontalAdvance(text), h = fm.height();
    const int y = FY + FH / 2 - h / 2;
    // Inputs have their pins on the right, outputs on the left: the value takes the free side.
    return IsInput() ? QRect(FX - w - c / 2, y, w, h) : QRect(FX + FW + c / 2, y, w, h);
}

void TIOMarker::Paint(QPainter& p, int scrollX, int scrollY, int c, const TPaintOptions& options,
                      uint32_t fonColor, uint32_t word) const {
    const bool showLabel = options.Label && options.Text;
    const int x = FX - scrollX;
    const int y = FY - scrollY;
    const int w = FW;
    const int h = FH;
    const QColor fon = QColor::fromRgb(fonColor);
    const int bits = Bits();

    if (bits == 1) {
        SetPenAndBrush(p, kBlack);
        // The value colours the whole body of a 1-bit marker, whatever options.PinColors says.
        p.setBrush(word != 0 ? kRed : kBlue);
        if (IsInput()) {
            p.drawLine(x + c, y + c / 2, x + c + c / 2, y + c / 2);
            // BoxRect leaves out column x + c, where the stub above starts, so the two meet
            // without overlapping.
            BoxRect(p, x, y, x + c, y + c);
            if (showLabel) Label(p, x - kLabelCharWidth * int(FName.size()) - 5, y, FName, fon);
        } else {
            p.drawLine(x - c / 2, y + c / 2, x, y + c / 2);
            BoxRect(p, x, y, x + c, y + c);
            if (showLabel) Label(p, x + c + c / 2, y, FName, fon);
        }
    } else if (bits > 1) {
        if (showLabel) Label(p, x, y - c - 5, FName, fon);
        p.setPen(QPen(kWireGray, 0));
        p.setBrush(kWhite);
        BoxRect(p, x, y, x + w, y + h);
        // Label puts the previous pen back, so the pin lines below stay gray unless PinColors
        // replaces the pen.
        if (options.Text) Label(p, x + 3, y + 1, QString::number(bits), kWhite);
        for (int i = 1; i <= bits; ++i) {
            // Pin i shows bit i - 1, the lowest bit on the topmost pin: word 5 (binary 101) gives
            // red, blue, red for pins 1 to 3.
            if (options.PinColors) p.setPen(QPen((word >> (i - 1)) & 1u ? kRed : kBlue, 0));
            if (IsInput())
                p.drawLine(x + w, y + i * c, x + w + c, y + i * c);
            else
                p.drawLine(x - c, y + i * c, x, y + i * c);
        }
        if (options.Value && options.Text) {
            const QString text = QString::number(word);
            const QRect r = ValueRect(text, c).translated(-scrollX, -scrollY);
            Label(p, r.x(), r.y(), text, fon);
        }
    }

    if (FSelected) {
        // The pin loop may have left a gray, red or blue pen, and the marks need black.
        SetPenAndBrush(p, kBlack);
        SquareMark(p, x + w / 2, y);
        SquareMark(p, x + w / 2, y + h);
        SquareMark(p, x, y + h / 2);
        SquareMark(p, x + w, y + h / 2);
        // A 1-bit marker gets the four edge midpoints only; a wider one gets its corners too,
        // eight marks in all.
        if (bits > 1) {
            SquareMark(p, x, y);
            SquareMark(p, x + w, y);
            SquareMark(p, x, y + h);
            SquareMark(p, x + w, y + h);
        }
    }
}
