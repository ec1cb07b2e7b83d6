/*
 * Turns SVG and PDF files into images by running external tools, then measures how far two images
 * differ. Each rasteriser writes a PNG into its own temporary folder and loads it before the
 * folder is deleted on return.
 */
#include "PictureCheck.h"

#include "VerilogSim.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

QImage RasteriseSvg(const QString& svgPath, QString* error) {
    QTemporaryDir dir;
    const QString png = dir.filePath("svg.png");
    QString out, err;
    // The white background fills transparent areas, since RGB32 keeps no alpha.
    if (RunTool("rsvg-convert", {"-b", "white", "-o", png, svgPath}, &out, &err) != 0) {
        *error = "rsvg-convert: " + out + err;
        return {};
    }
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

QImage RasterisePdf(const QString& pdfPath, QString* error) {
    QTemporaryDir dir;
    const QString stem = dir.filePath("pdf");
    QString out, err;
    // At 72 dpi one PDF point becomes one pixel; -singlefile keeps the page number out of the
    // name, so the output is the stem plus .png.
    if (RunTool("pdftoppm", {"-png", "-r", "72", "-singlefile", pdfPath, stem}, &out, &err) != 0) {
        *error = "pdftoppm: " + out + err;
        return {};
    }
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

double DifferingShare(const QImage& reference, const QImage& picture) {
    if (reference.size() != picture.size() || reference.isNull()) return 1.0;
    const QImage a = reference.convertToFormat(QImage::Format_RGB32);
    const QImage b = picture.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])),
                                    std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                    std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
            // The largest channel difference decides: red 200 against 130 gives 70 and counts,
            // while exactly 64 does not.
            if (d > 64) ++differing;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}
