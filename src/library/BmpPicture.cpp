// Component pictures: BMP bytes kept as read, decoded with white as the transparent colour.
#include "library/LibComponent.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Largest decoded picture accepted, in bytes of image memory: far above any palette icon or
// component body, far below what a damaged header could ask for.
constexpr int kAllocationLimitMb = 64;

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;

// The file header and the info header of a BMP, copied out so that short input reads as zeros.
struct TBmpHeader {
    uchar Raw[kFileHeaderSize + kInfoHeaderSize] = {};

    explicit TBmpHeader(const QByteArray& bmp) {
        const qsizetype n = std::min<qsizetype>(bmp.size(), sizeof Raw);
        std::memcpy(Raw, bmp.constData(), size_t(n));
    }
    uint32_t U32(int off) const { return qFromLittleEndian<uint32_t>(Raw + off); }
    int32_t I32(int off) const { return qFromLittleEndian<int32_t>(Raw + off); }
    uint16_t U16(int off) const { return qFromLittleEndian<uint16_t>(Raw + off); }
};

// Checks what the header of an uncompressed BMP promises against the bytes present, so that a
// truncated or inflated picture is refused before anything is decoded.
bool HeaderFitsData(const QByteArray& bmp) {
    if (bmp.size() < kFileHeaderSize + 4 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    const TBmpHeader h(bmp);
    const uint32_t infoSize = h.U32(kFileHeaderSize);
    if (infoSize < kInfoHeaderSize || bmp.size() < kFileHeaderSize + kInfoHeaderSize)
        return true; // an old OS/2 header: left to the decoder
    const int64_t width = h.I32(18);
    const int64_t height = h.I32(22);
    const uint16_t bpp = h.U16(28);
    const uint32_t compression = h.U32(30);
    const uint32_t dataOffset = h.U32(10);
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

void PutU16(QByteArray& b, uint16_t v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void PutU32(QByteArray& b, uint32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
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
    b.append("BM", 2);
    PutU32(b, offset + dataSize);
    PutU32(b, 0); // reserved
    PutU32(b, offset);
    PutU32(b, uint32_t(kInfoHeaderSize));
    PutU32(b, uint32_t(w));
    PutU32(b, uint32_t(h));
    PutU16(b, 1);  // planes
    PutU16(b, 24); // bits per pixel
    PutU32(b, 0);  // BI_RGB
    PutU32(b, dataSize);
    PutU32(b, 2835); // 72 dpi
    PutU32(b, 2835);
    PutU32(b, 0); // colours used
    PutU32(b, 0); // important colours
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
