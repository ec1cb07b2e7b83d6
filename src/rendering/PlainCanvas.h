// The plain drawing of a zoomed-out view, written straight into the pixels of an image: wires
// one device pixel wide, bodies as outlined boxes. At fit zoom a large circuit has hundreds of
// thousands of segments a few pixels long each, where a painter's per-call cost would dominate;
// here each costs the pixels it covers. Content coordinates are mapped to pixels by a scale and
// an offset, computed in 64 bits so that coordinates anywhere in the 32-bit range are safe.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <cstdint>

class QPainter;

class TPlainCanvas {
public:
    // A canvas of `size` pixels filled with `background`, where content point (x, y) lands on
    // pixel (x * scale + offset.x, y * scale + offset.y); `dpr` device pixels make one logical
    // pixel of the target.
    TPlainCanvas(QSize size, double scale, QPointF offset, QColor background, double dpr = 1);
    // Writes go straight to the pixels, so a canvas is moved, never shared.
    TPlainCanvas(TPlainCanvas&&) = default;
    TPlainCanvas(const TPlainCanvas&) = delete;
    TPlainCanvas& operator=(const TPlainCanvas&) = delete;

    // Whether `painter` draws into pixels with a plain scale and offset, the only case where the
    // canvas stands in for it (vector devices keep their vector drawing).
    static bool Suits(const QPainter& painter);
    // A canvas covering `painter`'s target for content drawn from `origin` on (the content point
    // drawn at the painter's logical (0, 0)), `width` x `height` content pixels.
    static TPlainCanvas For(const QPainter& painter, QPoint origin, int width, int height,
                            QColor background);

    // A wire segment between two content points; any direction, clipped to the canvas.
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb colour);
    // A box of content pixels [x, x + w] x [y, y + h], `outline` on its edge and `fill` inside.
    void Box(int32_t x, int32_t y, int32_t w, int32_t h, QRgb fill, QRgb outline);

    // Puts the pixels where they belong on `painter`'s target.
    void DrawOn(QPainter& painter) const;
    const QImage& Image() const { return FImage; }

private:
    double PixelX(int64_t x) const { return double(x) * FScale + FOffset.x(); }
    double PixelY(int64_t y) const { return double(y) * FScale + FOffset.y(); }
    void Span(int64_t x1, int64_t x2, int64_t y, QRgb colour);   // one row, x1 <= x2
    void Column(int64_t x, int64_t y1, int64_t y2, QRgb colour); // one column, y1 <= y2

    QRgb* Row(int64_t y) { return reinterpret_cast<QRgb*>(FBits + y * FStride); }

    QImage FImage;
    uchar* FBits = nullptr; // the image's pixels, detached once
    qsizetype FStride = 0;
    double FScale = 1;
    QPointF FOffset;
    // Where the image's top-left pixel is drawn, in the painter's device pixels.
    QPointF FDeviceAt;
};
