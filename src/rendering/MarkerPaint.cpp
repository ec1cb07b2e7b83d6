// Drawing of one input or output marker: body, pin stubs, label and selection marks.
#include "model/IO.h"
#include "rendering/PaintStyle.h"

#include <QPainter>

using namespace wbpaint;

void TIOMarker::Paint(QPainter& p, int scrollX, int scrollY, int c, bool showLabel,
                      uint32_t fonColor) const {
    const int x = FX - scrollX;
    const int y = FY - scrollY;
    const int w = FW;
    const int h = FH;
    const QColor fon = QColor::fromRgb(fonColor);
    const int bits = Bits();

    if (bits == 1) {
        SetPenAndBrush(p, kBlack);
        p.setBrush(FValue ? kRed : kBlue);
        if (IsInput()) {
            p.drawLine(x + c, y + c / 2, x + c + c / 2, y + c / 2);
            BoxRect(p, x, y, x + c, y + c);
            if (showLabel)
                Label(p, x - kLabelCharWidth * int(FName.size()) - 5, y, FName, fon);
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
        Label(p, x + 3, y + 1, QString::number(bits), kWhite);
        for (int i = 1; i <= bits; ++i) {
            if (IsInput())
                p.drawLine(x + w, y + i * c, x + w + c, y + i * c);
            else
                p.drawLine(x - c, y + i * c, x, y + i * c);
        }
    }

    if (FSelected) {
        SetPenAndBrush(p, kBlack);
        SquareMark(p, x + w / 2, y);
        SquareMark(p, x + w / 2, y + h);
        SquareMark(p, x, y + h / 2);
        SquareMark(p, x + w, y + h / 2);
        if (bits > 1) {
            SquareMark(p, x, y);
            SquareMark(p, x + w, y);
            SquareMark(p, x, y + h);
            SquareMark(p, x + w, y + h);
        }
    }
}
