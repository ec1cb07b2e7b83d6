// Vector pictures read back by their real consumers: SVG through rsvg-convert, PDF through
// pdftoppm, each into a PNG compared with the PNG render of the same circuit.
#pragma once

#include <QImage>
#include <QString>

// The picture rasterised at one pixel per unit; a null image (and `error`) when the tool fails.
QImage RasteriseSvg(const QString& svgPath, QString* error);
QImage RasterisePdf(const QString& pdfPath, QString* error);

// The share of pixels (0 to 1) whose colour differs from the reference by more than a quarter of
// the range in some channel; 1 when the sizes differ.
double DifferingShare(const QImage& reference, const QImage& picture);
