#include "rendering/RenderImage.h"

#include "model/CrcDoc.h"

#include <QPainter>
#include <algorithm>

QImage RenderDocumentImage(TCircuitDoc& doc, int margin) {
    margin = std::max(margin, 0);
    QRect area = doc.UsedArea();
    if (area.isEmpty())
        area = QRect(0, 0, std::max(2 * margin, 1), std::max(2 * margin, 1));
    else
        area.adjust(-margin, -margin, margin, margin);
    // The editor shows nothing beyond its drawing area, and neither does the image.
    area &= QRect(0, 0, TCircuitDoc::ContentWidth, TCircuitDoc::ContentHeight);
    if (area.isEmpty()) area = QRect(0, 0, 1, 1);
    QImage image(area.size(), QImage::Format_RGB32);
    // An area too large for one image gives a null image; there is nothing to paint into.
    if (image.isNull()) return image;
    image.fill(QColor::fromRgb(doc.FonColor()));
    QPainter painter(&image);
    doc.PaintArea(painter, area);
    painter.end();
    return image;
}
