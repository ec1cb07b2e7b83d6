// The binary layouts' one reader and one writer: little-endian integers, and strings as a 32-bit
// count of UTF-16 code units followed by the units (UTF-16LE). Circuit files, component files,
// BMP headers and every tool that makes such bytes by hand go through these two.
//
// The reader is checked: it never reads past its end, a count is weighed against the bytes left
// before anything is allocated for it, and the first failure sticks (later reads give 0 or empty
// and do nothing), so a caller may read a run of fields and test Ok() once.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

class TLeReader {
public:
    TLeReader(const char* begin, const char* end) : FBegin(begin), FPos(begin), FEnd(end) {}
    explicit TLeReader(const QByteArray& bytes)
        : TLeReader(bytes.constData(), bytes.constData() + bytes.size()) {}

    bool Ok() const { return FError.isEmpty(); }
    // The first failure, with the offset where it happened: "file ends early (at byte 12)".
    const QString& Error() const { return FError; }
    qint64 Pos() const { return FPos - FBegin; }
    qint64 Left() const { return FEnd - FPos; }
    // Records a failure (the first one sticks); false.
    bool Fail(const QString& why);

    uint8_t U8();
    int16_t I16();
    uint16_t U16();
    int32_t I32();
    uint32_t U32();
    // A count of items of `itemSize` bytes that must all still be there; 0 after a failure
    // ("negative <what> -3", "<what> 7 runs past the end of the file").
    int32_t Count(qint64 itemSize, const char* what);
    // `n` 32-bit integers.
    std::vector<int32_t> Ints(int32_t n);
    // The next `n` bytes, copied.
    QByteArray Bytes(qint64 n);
    // The next `n` bytes where they are, without a copy.
    std::string_view View(qint64 n);
    void Skip(qint64 n);
    // A counted UTF-16LE string; `what` names its count in a failure.
    QString String(const char* what = "string length");
    // The same string's UTF-16LE bytes where they are.
    std::string_view StringUnits(const char* what = "string length");
    // Such bytes as text.
    static QString FromUnits(std::string_view units);

private:
    // The next `n` bytes, or nullptr (and a failure) when they are not all there.
    const char* Take(qint64 n);

    const char* FBegin;
    const char* FPos;
    const char* FEnd;
    QString FError;
};

class TLeWriter {
public:
    explicit TLeWriter(QByteArray& out) : FOut(out) {}

    void U8(uint8_t v) { FOut.append(char(v)); }
    void I16(int16_t v) { Put(uint16_t(v), 2); }
    void U16(uint16_t v) { Put(v, 2); }
    void I32(int32_t v) { Put(uint32_t(v), 4); }
    void U32(uint32_t v) { Put(v, 4); }
    void Bytes(const QByteArray& b) { FOut.append(b); }
    // The count of UTF-16 code units, then the units.
    void String(const QString& s);

private:
    void Put(uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i, v >>= 8)
            FOut.append(char(v & 0xFFu));
    }

    QByteArray& FOut;
};
