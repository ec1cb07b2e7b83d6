#include "rendering/RenderImage.h"

#include "document/CrcDoc.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

QImage RenderDocumentImage(const TCircuitDoc& doc, int margin, double scale) {
    margin = std::max(margin, 0);
    QRect area = doc.UsedArea();
    if (area.isEmpty())
        area = QRect(0, 0, std::max(2 * margin, 1), std::max(2 * margin, 1));
    else
        area.adjust(-margin, -margin, margin, margin);
    // The editor shows nothing beyond its drawing area, and neither does the image.
    area &= QRect(0, 0, TCircuitDoc::ContentWidth, TCircuitDoc::ContentHeight);
    if (area.isEmpty()) area = QRect(0, 0, 1, 1);
    const QSize size(std::max(1, int(std::ceil(area.width() * scale))),
                     std::max(1, int(std::ceil(area.height() * scale))));
    QImage image(size, QImage::Format_RGB32);
    // An area too large for one image gives a null image; there is nothing to paint into.
    if (image.isNull()) return image;
    image.fill(QColor::fromRgb(doc.FonColor()));
    QPainter painter(&image);
    painter.scale(scale, scale);
    doc.PaintArea(painter, area);
    painter.end();
    return image;
}
