/*
 * Draws lines and boxes by writing pixels into an RGB32 image and hands the finished image to a
 * painter. Suits has to hold before For is called, since For takes the device, scale and offset
 * from the painter unchecked. Line and Box map content points to pixel numbers, which Whole keeps
 * in a small range, and the writes are then cut to the image. The painter shows nothing of this
 * until DrawOn.
 */
#include "rendering/PlainCanvas.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// A pixel coordinate as a whole number, kept a little beyond [0, limit) so that far-away
// points cannot overflow and lines across the canvas still reach both edges.
int64_t Whole(double v, int64_t limit) {
    if (!(v > -2)) return -2; // also NaN
    if (v > double(limit + 1)) return limit + 1;
    return int64_t(std::floor(v));
}

} // namespace

TPlainCanvas::TPlainCanvas(QSize size, double scale, QPointF offset, QColor background, double dpr)
    : FImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32), FScale(scale), FOffset(offset) {
    FImage.setDevicePixelRatio(dpr);
    FImage.fill(background);
    // Calling bits() once detaches the image here instead of at each write. Moving the canvas
    // hands over the same pixel buffer, so the pointer stays valid.
    FBits = FImage.bits();
    FStride = FImage.bytesPerLine();
}

bool TPlainCanvas::Suits(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.device()) return false;
    // For reads only the world transform, so a window-to-viewport mapping would be lost.
    if (painter.viewTransformEnabled() && (painter.window() != painter.viewport())) return false;
    const QTransform& t = painter.worldTransform();
    // The canvas has a single positive scale: rotation, shear, mirroring and unequal factors are
    // refused.
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m11() == t.m22();
}

TPlainCanvas TPlainCanvas::For(const QPainter& painter, QPoint origin, int width, int height,
                               QColor background) {
    const QPaintDevice* device = painter.device();
    const double dpr = device->devicePixelRatio();
    const QTransform& t = painter.worldTransform();
    const double scale = t.m11() * dpr;
    // The content's drawn rectangle in device pixels, cut to the device.
    const double left = t.m31() * dpr, top = t.m32() * dpr;
    const double right = left + scale * width, bottom = top + scale * height;
    const double devW = device->width() * dpr, devH = device->height() * dpr;
    // Clamping comes before the conversion to int, so a huge zoom cannot overflow it. Rounding
    // outwards keeps partly covered edge pixels.
    const int x0 = int(std::floor(std::clamp(left, 0.0, devW)));
    const int y0 = int(std::floor(std::clamp(top, 0.0, devH)));
    const int x1 = int(std::ceil(std::clamp(right, 0.0, devW)));
    const int y1 = int(std::ceil(std::clamp(bottom, 0.0, devH)));
    // Maps `origin` to the drawn rectangle's corner, relative to the image. With scale 0.5, left =
    // x0 = 20 and origin.x = 100 the offset is -50, so content x = 100 lands on pixel 0. If left
    // is negative, x0 is 0 and the part off the device gets negative pixels.
    const QPointF offset(left - x0 - double(origin.x()) * scale,
                         top - y0 - double(origin.y()) * scale);
    TPlainCanvas canvas(QSize(x1 - x0, y1 - y0), scale, offset, background, dpr);
    canvas.FDeviceAt = QPointF(x0, y0);
    return canvas;
}

void TPlainCanvas::DrawOn(QPainter& painter) const {
    painter.save();
    painter.resetTransform();
    const double dpr = FImage.devicePixelRatio();
    // With the transform reset, positions are logical pixels, hence the division by dpr. The image
    // carries the same ratio, so one image pixel covers one device pixel.
    painter.drawImage(QPointF(FDeviceAt.x() / dpr, FDeviceAt.y() / dpr), FImage);
    painter.restore();
}

void TPlainCanvas::Span(int64_t x1, int64_t x2, int64_t y, QRgb colour) {
    if (y < 0 || y >= FImage.height()) return;
    x1 = std::max<int64_t>(x1, 0);
    x2 = std::min<int64_t>(x2, FImage.width() - 1);
    // Also met by Box when a body is too narrow to have an inside, as left + 1 then exceeds right
    // - 1.
    if (x1 > x2) return;
    QRgb* row = Row(y);
    std::fill(row + x1, row + x2 + 1, colour);
}

void TPlainCanvas::Column(int64_t x, int64_t y1, int64_t y2, QRgb colour) {
    if (x < 0 || x >= FImage.width()) return;
    y1 = std::max<int64_t>(y1, 0);
    y2 = std::min<int64_t>(y2, FImage.height() - 1);
    for (int64_t y = y1; y <= y2; ++y)
        Row(y)[x] = colour;
}

void TPlainCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QRgb colour) {
    const int64_t w = FImage.width(), h = FImage.height();
    if (y1 == y2) {
        // Both end pixels are included, so a segment shorter than a pixel still leaves one.
        const int64_t a = Whole(PixelX(x1), w), b = Whole(PixelX(x2), w);
        Span(std::min(a, b), std::max(a, b), Whole(PixelY(y1), h), colour);
        return;
    }
    if (x1 == x2) {
        const int64_t a = Whole(PixelY(y1), h), b = Whole(PixelY(y2), h);
        Column(Whole(PixelX(x1), w), std::min(a, b), std::max(a, b), colour);
        return;
    }
    // Any other direction (only damaged files hold such wires): the part inside the canvas, a
    // pixel per step along the longer axis.
    double ax = PixelX(x1), ay = PixelY(y1), bx = PixelX(x2), by = PixelY(y2);
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    // Narrows [t0, t1], the part of the segment inside the canvas, by one edge: p is the movement
    // towards that edge and q the distance to it. For w = 100, ax = -50 and bx = 150, the left
    // edge raises t0 to 0.25 and the right one lowers t1 to 0.75.
    auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-dx, ax) || !clip(dx, double(w) - ax) || !clip(-dy, ay) || !clip(dy, double(h) - ay))
        return;
    const double sx = ax + t0 * dx, sy = ay + t0 * dy;
    const double len = (t1 - t0) * std::max(std::abs(dx), std::abs(dy));
    // Counting along the longer axis moves at most one pixel per step, so the line has no gaps.
    // Zero steps still draw one pixel, without dividing by zero.
    const int64_t steps = int64_t(std::ceil(len));
    const double stepX = steps ? (t1 - t0) * dx / double(steps) : 0;
    const double stepY = steps ? (t1 - t0) * dy / double(steps) : 0;
    for (int64_t i = 0; i <= steps; ++i) {
        const int64_t px = Whole(sx + stepX * double(i), w), py = Whole(sy + stepY * double(i), h);
        // Clipping lets a point lie exactly on the right or bottom edge, which is pixel w or h and
        // outside the image.
        if (px >= 0 && px < w && py >= 0 && py < h) Row(py)[px] = colour;
    }
}

void TPlainCanvas::Box(int32_t x, int32_t y, int32_t bw, int32_t bh, QRgb fill, QRgb outline) {
    const int64_t w = FImage.width(), h = FImage.height();
    // The sum is taken in 64 bits because x + bw may exceed the 32-bit range.
    const int64_t left = Whole(PixelX(x), w), right = Whole(PixelX(int64_t(x) + bw), w);
    const int64_t top = Whole(PixelY(y), h), bottom = Whole(PixelY(int64_t(y) + bh), h);
    if (right < 0 || left >= w || bottom < 0 || top >= h) return;
    for (int64_t row = std::max<int64_t>(top + 1, 0); row < std::min(bottom, h); ++row)
        Span(left + 1, right - 1, row, fill);
    // The outline goes last and includes all four corners. A box shrunk to one pixel has no fill
    // rows and shows as a single outline pixel.
    Span(left, right, top, outline);
    Span(left, right, bottom, outline);
    Column(left, top, bottom, outline);
    Column(right, top, bottom, outline);
}
