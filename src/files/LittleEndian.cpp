/*
 * Reads and writes little-endian integers and counted UTF-16 strings in byte buffers. Every read
 * goes through Take, which checks the size and moves the position, or records a failure and
 * returns nullptr, which callers turn into 0 or an empty value. The reader keeps only pointers, so
 * the buffer must outlive it and also any view it hands out.
 */
#include "files/LittleEndian.h"

#include <QtEndian>

bool TLeReader::Fail(const QString& why) {
    if (FError.isEmpty()) FError = why + QStringLiteral(" (at byte %1)").arg(Pos());
    return false;
}

// A failed read leaves the position where it was, so the offset in the error is that of the field
// that didn't fit.
const char* TLeReader::Take(qint64 n) {
    if (!Ok()) return nullptr;
    if (n < 0) {
        Fail(QStringLiteral("negative size %1").arg(n));
        return nullptr;
    }
    if (n > Left()) {
        Fail(QStringLiteral("file ends early"));
        return nullptr;
    }
    const char* at = FPos;
    FPos += n;
    return at;
}

uint8_t TLeReader::U8() {
    const char* p = Take(1);
    return p ? uint8_t(*p) : 0;
}

int16_t TLeReader::I16() {
    const char* p = Take(2);
    return p ? qFromLittleEndian<int16_t>(p) : 0;
}

uint16_t TLeReader::U16() {
    const char* p = Take(2);
    return p ? qFromLittleEndian<uint16_t>(p) : 0;
}

int32_t TLeReader::I32() {
    const char* p = Take(4);
    return p ? qFromLittleEndian<int32_t>(p) : 0;
}

uint32_t TLeReader::U32() {
    const char* p = Take(4);
    return p ? qFromLittleEndian<uint32_t>(p) : 0;
}

int32_t TLeReader::Count(qint64 itemSize, const char* what) {
    const int32_t n = I32();
    if (!Ok()) return 0;
    if (n < 0) {
        Fail(QStringLiteral("negative %1 %2").arg(QLatin1String(what)).arg(n));
        return 0;
    }
    // Dividing the bytes left avoids a product that might overflow. With 10 bytes left and 4-byte
    // items, a count of 2 passes and 3 fails.
    if (itemSize > 0 && n > Left() / itemSize) {
        Fail(QStringLiteral("%1 %2 runs past the end of the file").arg(QLatin1String(what)).arg(n));
        return 0;
    }
    return n;
}

std::vector<int32_t> TLeReader::Ints(int32_t n) {
    std::vector<int32_t> v;
    // Widened before multiplying, so a large count can't overflow 32 bits; the vector grows only
    // once Take has found the bytes.
    const char* p = Take(qint64(n) * 4);
    if (!p) return v;
    v.resize(size_t(n));
    for (int32_t& x : v) {
        x = qFromLittleEndian<int32_t>(p);
        p += 4;
    }
    return v;
}

QByteArray TLeReader::Bytes(qint64 n) {
    const char* p = Take(n);
    return p ? QByteArray(p, qsizetype(n)) : QByteArray();
}

std::string_view TLeReader::View(qint64 n) {
    const char* p = Take(n);
    return p ? std::string_view(p, size_t(n)) : std::string_view();
}

void TLeReader::Skip(qint64 n) {
    Take(n);
}

QString TLeReader::String(const char* what) {
    return FromUnits(StringUnits(what));
}

QString TLeReader::FromUnits(std::string_view units) {
    if (units.empty()) return {};
    const qsizetype n = qsizetype(units.size() / 2);
    QString s(n, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(units.data(), n, s.data());
    return s;
}

std::string_view TLeReader::StringUnits(const char* what) {
    // After a failed count n is 0, and Take still returns nullptr because the error sticks.
    const int32_t n = Count(2, what);
    return View(qint64(n) * 2);
}

void TLeWriter::String(const QString& s) {
    I32(int32_t(s.size()));
    const qsizetype at = FOut.size();
    FOut.resize(at + 2 * s.size());
    qToLittleEndian<char16_t>(s.utf16(), s.size(), FOut.data() + at);
}
