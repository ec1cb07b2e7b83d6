// Draws the base gate pictures. The signs come from a tiny pixel font of their own, so the
// pictures need no font files and come out the same on every machine (and without a GUI
// application object, as in the command-line tool).
#include "library/GatePictures.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kLightBlue = qRgb(80, 160, 230);
const QRgb kSignBlue = qRgb(0, 70, 160);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);

// Seven rows per glyph; '#' is a set pixel.
std::vector<const char*> Glyph(char c) {
    switch (c) {
    case '&':
        return {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"};
    case '|':
        return {"#", "#", "#", "#", "#", "#", "#"};
    case '~':
        return {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."};
    case 'x':
        return {"...", "...", "#.#", "#.#", ".#.", "#.#", "#.#"};
    case 'o':
        return {"...", "...", ".#.", "#.#", "#.#", "#.#", ".#."};
    case 'r':
        return {"...", "...", "#.#", "##.", "#..", "#..", "#.."};
    case 'X':
        return {"#.#", "#.#", "#.#", ".#.", "#.#", "#.#", "#.#"};
    case 'O':
        return {".#.", "#.#", "#.#", "#.#", "#.#", "#.#", ".#."};
    case 'R':
        return {"##.", "#.#", "#.#", "##.", "#.#", "#.#", "#.#"};
    default:
        return {};
    }
}

// Writes `text` with its top left corner at (x, y), one blank column between glyphs.
void DrawText(QImage& img, int x, int y, const char* text, QRgb colour) {
    for (const char* p = text; *p; ++p) {
        const std::vector<const char*> rows = Glyph(*p);
        int width = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; rows[r][c]; ++c) {
                if (rows[r][c] == '#') img.setPixel(x + c, y + int(r), colour);
                width = std::max(width, c + 1);
            }
        }
        x += width + 1;
    }
}

int TextWidth(const char* text) {
    int w = 0;
    for (const char* p = text; *p; ++p) {
        const std::vector<const char*> rows = Glyph(*p);
        w += (rows.empty() ? 0 : int(std::strlen(rows[0]))) + 1;
    }
    return w > 0 ? w - 1 : 0;
}

const char* IconSign(TBaseGate gate) {
    switch (gate) {
    case bgAnd:
        return "&";
    case bgOr:
        return "||";
    case bgNot:
        return "~";
    case bgXor:
        return "xor";
    }
    return "";
}

const char* BodySign(TBaseGate gate) {
    switch (gate) {
    case bgAnd:
        return "&";
    case bgOr:
        return "||";
    case bgNot:
        return "~";
    case bgXor:
        return "XOR";
    }
    return "";
}

QImage WhiteImage(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

} // namespace

QImage GateIcon(TBaseGate gate) {
    QImage img = WhiteImage(kGateIconWidth, kGateIconHeight);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(kLightBlue), 1));
        p.setBrush(Qt::NoBrush);
        // the gate box from (5, 2) to (18, 20)
        p.drawRect(5, 2, 13, 18);
        if (gate == bgNot) {
            p.drawLine(0, 11, 4, 11);
        } else {
            p.drawLine(0, 6, 4, 6);
            p.drawLine(0, 16, 4, 16);
        }
        p.drawLine(19, 11, 23, 11);
    }
    const char* sign = IconSign(gate);
    DrawText(img, 5 + (14 - TextWidth(sign)) / 2, 8, sign, kSignBlue);
    return img;
}

QImage GateBody(TBaseGate gate) {
    QImage img = WhiteImage(kGateBodyWidth, kGateBodyHeight);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(kGrey), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, kGateBodyWidth - 1, kGateBodyHeight - 1);
    }
    DrawText(img, 3, 3, BodySign(gate), kBlack);
    return img;
}
