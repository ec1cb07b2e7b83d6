/*
 * Turns a rectangle of a circuit into PNG, SVG or PDF bytes and writes them to disk.
 * RenderDocumentFile chooses an encoder by the path's suffix; each encoder opens a painter on its
 * own device and passes it to PaintPicture, so the three formats share one drawing routine. The
 * whole file is built in memory first, and WriteFileInOneStep runs only once the bytes are
 * complete, so an unknown suffix or an image that can't be created leaves the target path
 * untouched. PictureArea computes a rectangle that is never empty.
 */
#include "rendering/RenderFile.h"
#include "files/WriteFile.h"

#include "document/CrcDoc.h"
#include "rendering/RenderImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace {

// Lower-cased, so "a.PNG" and "a.png" choose the same format. A name without a dot gives an empty
// suffix, which matches no format.
QString Suffix(const QString& path) {
    return QFileInfo(path).suffix().toLower();
}

// The background, then the circuit: the painter's origin is the area's top left corner.
void PaintPicture(const TCircuitDoc& doc, QPainter& painter, const QRect& area, double scale) {
    // Scaling comes first, so the fill and the circuit are both given in unscaled content pixels.
    painter.scale(scale, scale);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), QColor::fromRgb(doc.FonColor()));
    doc.PaintArea(painter, area);
}

QByteArray SvgBytes(const TCircuitDoc& doc, const QRect& area, double scale, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Part pixels round up and each side is at least 1: a width of 101 at scale 0.5 is 50.5 and
    // becomes 51.
    const QSize size(std::max(1, int(std::ceil(area.width() * scale))),
                     std::max(1, int(std::ceil(area.height() * scale))));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    svg.setTitle(title);
    QPainter painter(&svg);
    PaintPicture(doc, painter, area, scale);
    // The generator writes the document out when painting ends, so the bytes must not be read
    // before this.
    painter.end();
    // The generator states the size in millimetres, which readers round up to a pixel more than
    // the picture has; the size in pixels is exact.
    static const QRegularExpression mm(
        QStringLiteral("<svg width=\"[0-9.]+mm\" height=\"[0-9.]+mm\""));
    QString text = QString::fromUtf8(bytes);
    text.replace(
        mm, QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()));
    return text.toUtf8();
}

QByteArray PdfBytes(const TCircuitDoc& doc, const QRect& area, double scale, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One page the size of the picture, one pixel to a point.
        QPdfWriter pdf(&buffer);
        // At 72 dots per inch a device unit is one point, the unit of the page size below.
        pdf.setResolution(72);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Wirebook"));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Size and margins have to be set before the painter opens, since that starts the page.
        // ExactMatch keeps the size from being swapped for a similar standard one.
        pdf.setPageSize(QPageSize(QSizeF(area.width() * scale, area.height() * scale),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&pdf);
        PaintPicture(doc, painter, area, scale);
        painter.end();
    }
    return bytes;
}

QByteArray PngBytes(const TCircuitDoc& doc, const QRect& area, double scale) {
    const QSize size(std::max(1, int(std::ceil(area.width() * scale))),
                     std::max(1, int(std::ceil(area.height() * scale))));
    QImage image(size, QImage::Format_RGB32);
    // An empty result is how RenderDocumentFile learns that the image could not be created.
    if (image.isNull()) return {};
    QPainter painter(&image);
    PaintPicture(doc, painter, area, scale);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QRect PictureArea(const TCircuitDoc& doc, int margin, bool selection) {
    margin = std::max(margin, 0);
    QRect area = selection ? doc.SelectionArea() : doc.UsedArea();
    if (area.isEmpty())
        area = QRect(0, 0, std::max(2 * margin, 1), std::max(2 * margin, 1));
    else
        area.adjust(-margin, -margin, margin, margin);
    // Clipping can eat into the margin: a circuit starting at x = 5 with a margin of 10 would
    // begin at -5, and is cut to begin at 0.
    area &= QRect(0, 0, TCircuitDoc::ContentWidth, TCircuitDoc::ContentHeight);
    return area.isEmpty() ? QRect(0, 0, 1, 1) : area;
}

// The list must agree with the branches in RenderDocumentFile; a new format has to be added to
// both.
bool IsPictureFormat(const QString& path) {
    const QString s = Suffix(path);
    return s == QLatin1String("png") || s == QLatin1String("svg") || s == QLatin1String("pdf");
}

bool RenderDocumentFile(const TCircuitDoc& doc, const QString& path, const QRect& area,
                        double scale, QString* error) {
    const QString suffix = Suffix(path);
    const QString title = doc.DocName();
    QByteArray bytes;
    if (suffix == QLatin1String("svg")) {
        bytes = SvgBytes(doc, area, scale, title);
    } else if (suffix == QLatin1String("pdf")) {
        bytes = PdfBytes(doc, area, scale, title);
    } else if (suffix == QLatin1String("png")) {
        bytes = PngBytes(doc, area, scale);
        if (bytes.isEmpty()) {
            if (error) *error = QStringLiteral("the circuit is too large to draw into one image");
            return false;
        }
    } else {
        if (error) *error = QStringLiteral("unknown picture format: use .png, .svg or .pdf");
        return false;
    }
    return WriteFileInOneStep(path, bytes, error);
}
