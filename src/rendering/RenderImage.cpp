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
    area.setLeft(std::max(area.left(), 0));
    area.setTop(std::max(area.top(), 0));
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(QColor::fromRgb(doc.FonColor()));
    QPainter painter(&image);
    doc.PaintArea(painter, area);
    painter.end();
    return image;
}
