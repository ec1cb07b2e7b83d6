// Component pictures: BMP bytes kept as read, decoded with white as the transparent colour.
#include "files/LittleEndian.h"
#include "library/LibComponent.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Largest decoded picture accepted, in bytes of image memory: far above any palette icon or
// component body, far below what a damaged header could ask for.
constexpr int kAllocationLimitMb = 64;

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;

// Checks what the header of an uncompressed BMP promises against the bytes present, so that a
// truncated or inflated picture is refused before anything is decoded.
bool HeaderFitsData(const QByteArray& bmp) {
    if (bmp.size() < kFileHeaderSize + 4 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    TLeReader h(bmp);
    h.Skip(10); // "BM", file size, reserved
    const uint32_t dataOffset = h.U32();
    const uint32_t infoSize = h.U32();
    if (infoSize < kInfoHeaderSize || bmp.size() < kFileHeaderSize + kInfoHeaderSize)
        return true; // an old OS/2 header: left to the decoder
    const int64_t width = h.I32();
    const int64_t height = h.I32();
    h.U16(); // planes
    const uint16_t bpp = h.U16();
    const uint32_t compression = h.U32();
    if (width <= 0 || height == 0) return false;
    const bool uncompressed = compression == 0 || compression == 3; // BI_RGB, BI_BITFIELDS
    if (!uncompressed) return true;
    // Every quantity below stays far inside 64 bits: the width and the height are below 2^31 and
    // the depth below 2^16, so a row needs less than 2^45 bytes; the product of row size and row
    // count could still overflow, so the rows are compared with what the data can hold instead.
    if (int64_t(dataOffset) > int64_t(bmp.size())) return false;
    const int64_t rowBytes = ((width * bpp + 31) / 32) * 4;
    const int64_t rows = height < 0 ? -height : height;
    const int64_t dataBytes = int64_t(bmp.size()) - int64_t(dataOffset);
    return rowBytes == 0 || rows <= dataBytes / rowBytes;
}

// White (red, green and blue 255) becomes fully transparent; everything else stays as drawn.
QImage WithWhiteTransparent(const QImage& decoded) {
    QImage img = decoded.convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == (white & 0x00FFFFFFu)) line[x] = 0;
    }
    return img;
}

// A 24-bit uncompressed BMP file, bottom-up rows padded to four bytes. Pixels that are not
// fully opaque are laid over white, the transparent colour of component pictures.
QByteArray EncodeBmp24(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    const uint32_t rowBytes = ((uint32_t(w) * 24 + 31) / 32) * 4;
    const uint32_t dataSize = rowBytes * uint32_t(h);
    const uint32_t offset = uint32_t(kFileHeaderSize + kInfoHeaderSize);
    QByteArray b;
    b.reserve(qsizetype(offset + dataSize));
    TLeWriter out(b);
    b.append("BM", 2);
    out.U32(offset + dataSize);
    out.U32(0); // reserved
    out.U32(offset);
    out.U32(uint32_t(kInfoHeaderSize));
    out.U32(uint32_t(w));
    out.U32(uint32_t(h));
    out.U16(1);  // planes
    out.U16(24); // bits per pixel
    out.U32(0);  // BI_RGB
    out.U32(dataSize);
    out.U32(2835); // 72 dpi
    out.U32(2835);
    out.U32(0); // colours used
    out.U32(0); // important colours
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            auto over = [a](int c) { return char((c * a + 255 * (255 - a)) / 255); };
            const char px[3] = {over(qBlue(p)), over(qGreen(p)), over(qRed(p))};
            b.append(px, 3);
        }
        for (uint32_t pad = uint32_t(w) * 3; pad < rowBytes; ++pad)
            b.append('\0');
    }
    return b;
}

} // namespace

bool TBmpPicture::LoadFromBmp(const QByteArray& bmp) {
    if (!HeaderFitsData(bmp)) return false;
    QByteArray copy = bmp;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(kAllocationLimitMb);
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) return false;
    Bytes = bmp;
    Image = WithWhiteTransparent(decoded);
    return true;
}

void TBmpPicture::SetFromImage(const QImage& image) {
    if (image.isNull()) {
        Bytes.clear();
        Image = QImage();
        return;
    }
    // Decode what was encoded, so that the image is exactly what a reader of the bytes sees.
    const QByteArray bmp = EncodeBmp24(image);
    LoadFromBmp(bmp);
}
