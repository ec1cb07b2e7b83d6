/*
 * Paints the stock icon and a plain body box into memory images and hands them over as pictures.
 */
#include "authoring/DefaultPictures.h"

#include <QImage>
#include <QPainter>

TBmpPicture DefaultIcon() {
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before the finished image is passed on.
        QPainter p(&img);
        p.setPen(QColor(64, 64, 64));
        p.setBrush(QColor(255, 236, 160));
        p.drawRect(6, 3, 11, 17);
        p.drawLine(1, 7, 6, 7);
        p.drawLine(1, 16, 6, 16);
        p.drawLine(17, 11, 22, 11);
        p.setPen(QColor(40, 90, 200));
        p.drawLine(9, 8, 14, 8);
        p.drawLine(9, 11, 14, 11);
        p.drawLine(9, 14, 12, 14);
    }
    TBmpPicture pic;
    pic.SetFromImage(img);
    return pic;
}

TBmpPicture DefaultBody(int width, int height) {
    TBmpPicture pic;
    // An empty size returns the picture still without an image.
    if (width <= 0 || height <= 0) return pic;
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(QColor(64, 64, 64));
        p.setBrush(QColor(236, 244, 255));
        // A one-pixel outline reaches one pixel past the given size, so minus 1 keeps the right
        // and bottom edges inside the image.
        p.drawRect(0, 0, width - 1, height - 1);
    }
    pic.SetFromImage(img);
    return pic;
}
