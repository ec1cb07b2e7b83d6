// Colours, label font and the small shapes shared by the circuit drawing.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace wbpaint {

inline const QColor kWireGray{128, 128, 128};
inline const QColor kBlack{0, 0, 0};
inline const QColor kLightRed{240, 90, 90};
inline const QColor kRed{255, 0, 0};
inline const QColor kSkyBlue{166, 202, 240};
inline const QColor kBlue{0, 0, 255};
inline const QColor kWhite{255, 255, 255};

// Width of one label character that label positions count with (a name of n characters drawn
// to the left of a 1-bit input marker starts 6 n + 5 pixels left of it).
constexpr int kLabelCharWidth = 6;

// The label font: "Consolas" at 8 points (11 pixels on a 96 dpi screen). Where Consolas is not
// installed a monospaced fallback is taken at the largest pixel size whose characters are no
// wider than kLabelCharWidth, so that labels keep to the room their positions give them.
const QFont& LabelFont();
// Line height of the label font in pixels.
int LabelHeight();

// Sets a solid cosmetic pen and a solid brush of one colour.
void SetPenAndBrush(QPainter& p, const QColor& c);

// The square mark around (x, y): the filled square with corners (x-2, y-2) and (x+2, y+2).
void SquareMark(QPainter& p, int x, int y);

// A filled, outlined rectangle covering x1 .. x2-1 by y1 .. y2-1 (right and bottom edges
// excluded, so a box of width W drawn from x covers exactly W pixels).
void BoxRect(QPainter& p, int x1, int y1, int x2, int y2);

// Text with its top-left corner at (x, y), black, on a solid background of `background`.
void Label(QPainter& p, int x, int y, const QString& text, const QColor& background);

} // namespace wbpaint
