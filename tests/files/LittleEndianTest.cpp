// The binary layouts' reader and writer: the bytes written are the ones the layouts spell out,
// and the reader stops at the first field that does not fit, saying where.
#include "files/LittleEndian.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

TEST(LittleEndian, TheWriterLaysOutEveryFieldLowByteFirst) {
    QByteArray b;
    TLeWriter w(b);
    w.U8(0xAB);
    w.I16(-2);
    w.U16(0x1234);
    w.I32(-1);
    w.U32(0x89ABCDEF);
    w.String(QStringLiteral("A\u00e9"));         // a count of 2, then two UTF-16LE units
    w.String(QString::fromUtf16(u"\U0001F600")); // a surrogate pair: two units
    w.Bytes("xy");
    EXPECT_EQ(b, Hex("ab"
                     "feff"
                     "3412"
                     "ffffffff"
                     "efcdab89"
                     "02000000"
                     "4100e900"
                     "02000000"
                     "3dd800de"
                     "7879"));
}

TEST(LittleEndian, TheReaderReadsBackWhatTheWriterWrote) {
    QByteArray b;
    TLeWriter w(b);
    w.U8(7);
    w.I16(INT16_MIN);
    w.U16(UINT16_MAX);
    w.I32(INT32_MIN);
    w.U32(UINT32_MAX);
    w.String(QString());
    w.String(QStringLiteral("Link12"));
    for (int32_t v : {3, -4, 5})
        w.I32(v);

    TLeReader r(b);
    EXPECT_EQ(r.U8(), 7);
    EXPECT_EQ(r.I16(), INT16_MIN);
    EXPECT_EQ(r.U16(), UINT16_MAX);
    EXPECT_EQ(r.I32(), INT32_MIN);
    EXPECT_EQ(r.U32(), UINT32_MAX);
    EXPECT_EQ(r.String(), QString());
    EXPECT_EQ(TLeReader::FromUnits(r.StringUnits()), QStringLiteral("Link12"));
    EXPECT_EQ(r.Ints(3), (std::vector<int32_t>{3, -4, 5}));
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Left(), 0);
}

struct TBadInput {
    const char* Name;
    const char* Hex;                      // a first field of 1, then the field read by Read
    std::function<bool(TLeReader&)> Read; // true when it gave the empty value
    const char* Error;
};

TEST(LittleEndian, TheFirstFieldThatDoesNotFitStopsTheReader) {
    const TBadInput cases[] = {
        {"a short integer", "0100000002", [](TLeReader& r) { return r.I32() == 0; },
         "file ends early (at byte 4)"},
        {"a negative count", "01000000fdffffff",
         [](TLeReader& r) { return r.Count(4, "items") == 0; }, "negative items -3 (at byte 8)"},
        {"a count past the end", "0100000003000000aabbccdd",
         [](TLeReader& r) { return r.Count(4, "items") == 0; },
         "items 3 runs past the end of the file (at byte 8)"},
        {"a string longer than the bytes", "01000000ffffff7f4100",
         [](TLeReader& r) { return r.String().isEmpty(); },
         "string length 2147483647 runs past the end of the file (at byte 8)"},
    };
    for (const TBadInput& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = Hex(c.Hex);
        TLeReader r(bytes);
        EXPECT_EQ(r.I32(), 1);
        EXPECT_TRUE(c.Read(r));
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Error(), QString::fromLatin1(c.Error));
        // The failure sticks: nothing further is read, and the first reason stays.
        const qint64 at = r.Pos();
        EXPECT_EQ(r.U8(), 0);
        EXPECT_EQ(r.Bytes(1), QByteArray());
        EXPECT_EQ(r.Pos(), at);
        EXPECT_EQ(r.Error(), QString::fromLatin1(c.Error));
    }
}

} // namespace
