// Component files: exact layout, round trips, the partial readers, and damaged input.
#include "library/LibComponent.h"
#include "support/TestUtil.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Ten digits, 26 capitals, 26 small letters and "01" make 64 characters. The layout checks depend
// on that length: at 2 bytes a character the key takes 128 bytes, so a key of another length would
// break the literal 64 and 128 used further down.
const QString kKey =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01");

// Format_RGB32 has no transparency, so the size of the encoded picture follows from w and h alone.
QImage Picture(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// A small component with two inputs, one output, two instructions and tiny pictures.
TLibComponent SmallComponent() {
    TLibComponent c;
    c.ClassName = QStringLiteral("Abc");
    c.CompSmallIco.SetFromImage(Picture(1, 1, qRgb(10, 20, 30)));
    c.CompBodyBmp.SetFromImage(Picture(2, 1, qRgb(200, 0, 0)));
    c.InputPosArray = {1, 3};
    c.OutputPosArray = {2};
    c.InputIndexArray = {0, 1};
    c.OutputIndexArray = {0};
    // The code and the register output refer to positions up to 3, so 4 is just large enough.
    // DamagedContentFails lowers it to 3 and expects a refusal.
    c.MemoryLen = 4;
    // The first four values of a record are stored in 4 bytes and the last three in 2, so the -1
    // entries must come out as ffff.
    c.Code = {TCodeRec{0, 1, opAnd, 2, 0, 1, -1}, TCodeRec{2, 2, opNot, 3, -1, -1, 0}};
    c.CodeLen = 2;
    // Tests count on this being the only register output: its Rb then fills the last 4 bytes of
    // the file, which they overwrite or leave out as size() - 4.
    c.RegOutputArray = {TRegOutRec{3, -1}};
    return c;
}

// Assembles the value from the highest byte down, so the result does not depend on the byte order
// of the machine. The uchar cast keeps a byte such as 0xFF from being sign-extended over the
// others. FD FF FF FF becomes 0xFFFFFFFD, which is -3.
int32_t I32At(const QByteArray& b, qsizetype off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uchar(b.at(off + i));
    return int32_t(v);
}
// Overwrites four bytes in place, so the length stays the same and off + 4 must not pass the end.
// The call to data() detaches a shared array first, which is why tests can damage a copy and keep
// the base intact.
void PutI32At(QByteArray& b, qsizetype off, int32_t v) {
    qToLittleEndian(v, b.data() + off);
}

// Offsets of the count fields of a file, found by walking its layout.
struct TLayout {
    // Only N1 has a fixed place. The other offsets depend on the counts before them and hold
    // nothing usable until LayoutOf has set them.
    qsizetype N1 = 0, N2, NI, NO, Mem, NC, Name, Key, NR, End;
};
// Each offset needs the ones before it, so the order of the steps matters. Nothing is
// bounds-checked: pass only complete files from the writer. For SmallComponent the pictures take
// 58 and 62 bytes, which gives N2 62, NI 128, NO 140, Mem 148, NC 152, Name 200, Key 210, NR 354
// and End 366.
TLayout LayoutOf(const QByteArray& b) {
    TLayout l;
    l.N2 = 4 + I32At(b, 0);
    l.NI = l.N2 + 4 + I32At(b, l.N2);
    l.NO = l.NI + 4 + 4 * I32At(b, l.NI);
    const int32_t no = I32At(b, l.NO);
    l.Mem = l.NO + 4 + 4 * no;
    l.NC = l.Mem + 4;
    // An instruction takes 4 * 4 + 3 * 2 = 22 bytes.
    l.Name = l.NC + 4 + 22 * I32At(b, l.NC);
    l.Key = l.Name + 4 + 2 * I32At(b, l.Name);
    // The ranks have no counts of their own: there is one per input and one per output, so their
    // length comes from the counts at NI and NO. Here that is 210 + 4 + 128 + 8 + 4 = 354.
    l.NR = l.Key + 4 + 2 * I32At(b, l.Key) + 4 * I32At(b, l.NI) + 4 * no;
    l.End = l.NR + 4 + 8 * I32At(b, l.NR);
    return l;
}

// Uses a fresh record and key on each call and drops both, so only the verdict and, if asked for,
// the reason reach the caller.
bool ReadsBack(const QByteArray& bytes, QString* why = nullptr) {
    TLibComponent c;
    QString key;
    return ReadComponentBytes(bytes, c, key, why);
}

// Pictures are compared by their stored bytes, not by their decoded images, so a picture that was
// re-encoded to the same pixels would still show up. A field added to the record needs a line
// here, or the round-trip tests will not notice its loss.
void ExpectSameRecord(const TLibComponent& a, const TLibComponent& b) {
    EXPECT_EQ(a.ClassName, b.ClassName);
    EXPECT_EQ(a.CompSmallIco.Bytes, b.CompSmallIco.Bytes);
    EXPECT_EQ(a.CompBodyBmp.Bytes, b.CompBodyBmp.Bytes);
    EXPECT_EQ(a.InputPosArray, b.InputPosArray);
    EXPECT_EQ(a.OutputPosArray, b.OutputPosArray);
    EXPECT_EQ(a.InputIndexArray, b.InputIndexArray);
    EXPECT_EQ(a.OutputIndexArray, b.OutputIndexArray);
    EXPECT_EQ(a.RegOutputArray, b.RegOutputArray);
    EXPECT_EQ(a.MemoryLen, b.MemoryLen);
    EXPECT_EQ(a.CodeLen, b.CodeLen);
    EXPECT_EQ(a.Code, b.Code);
}

} // namespace

TEST(ComponentFile, WritesEveryFieldAtItsOffset) {
    const TLibComponent c = SmallComponent();
    const QByteArray b = ComponentFileBytes(c, kKey);
    const int32_t n1 = I32At(b, 0);
    // This must be an ASSERT: the offsets below are built on n1, so a wrong value would make the
    // later checks read at meaningless places.
    ASSERT_EQ(n1, c.CompSmallIco.Bytes.size());
    EXPECT_EQ(b.mid(4, n1), c.CompSmallIco.Bytes);
    EXPECT_EQ(b.mid(4, 2), QByteArray("BM"));
    const int32_t n2 = I32At(b, 4 + n1);
    EXPECT_EQ(b.mid(8 + n1, n2), c.CompBodyBmp.Bytes);
    // From here p moves along by the size of the field just checked, so a new field in the layout
    // has to be added at its exact place in this sequence.
    qsizetype p = 8 + n1 + n2;
    // input count and rows, output count and rows, memory length, code length
    for (int32_t v : {2, 1, 3, 1, 2, 4, 2}) {
        EXPECT_EQ(I32At(b, p), v) << "at " << p;
        p += 4;
    }
    // two instructions of 22 bytes: four 4-byte fields and three signed 2-byte fields each
    const QByteArray code = b.mid(p, 44);
    // The first record reads 0, 1, 0, 2 in 4-byte fields, lowest byte first, then 0, 1, -1 in
    // 2-byte fields. The second reads 2, 2, 2, 3 and -1, -1, 0, so this also pins the stored
    // numbers of opAnd (0) and opNot (2).
    EXPECT_EQ(code.toHex(), QByteArray("00000000010000000000000002000000"
                                       "00000100ffff"
                                       "02000000020000000200000003000000"
                                       "ffffffff0000"));
    p += 44;
    EXPECT_EQ(I32At(b, p), 3); // class name of 3 units: 4 + 6 bytes
    EXPECT_EQ(b.mid(p + 4, 6), QByteArray("A\0b\0c\0", 6));
    p += 10;
    EXPECT_EQ(I32At(b, p), 64);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + p + 4), 64),
              kKey);
    p += 4 + 128;
    for (int32_t v : {0, 1, 0, 1, 3}) { // input ranks, output rank, register-output count, R
        EXPECT_EQ(I32At(b, p), v) << "at " << p;
        p += 4;
    }
    // mid(p) runs to the end of the file, so this also shows that nothing follows the last
    // register output.
    EXPECT_EQ(b.mid(p), QByteArray(4, '\xFF')); // Rb -1 as a full 32-bit value
    // The other tests find their offsets with LayoutOf; this checks its walk against a file whose
    // fields were just verified one by one.
    EXPECT_EQ(LayoutOf(b).End, b.size());
}

TEST(ComponentFile, EmptySectionsFollowEachOtherDirectly) {
    struct Case {
        const char* name;
        std::vector<int32_t> inputs;
        TCodeList code;
        int32_t memory;
    } cases[] = {
        {"no inputs", {}, {TCodeRec{0, 0, opNot, 1, -1, -1, 0}}, 2},
        {"no code", {1, 2}, {}, 2},
        {"neither", {}, {}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TLibComponent c = SmallComponent();
        c.InputPosArray = k.inputs;
        // One rank per input keeps the counts equal. With fewer ranks the writer would complete
        // them, and the record read back would differ from c.
        c.InputIndexArray.assign(k.inputs.size(), 0);
        c.Code = k.code;
        c.CodeLen = int32_t(k.code.size());
        c.MemoryLen = k.memory;
        // The R of 3 set by SmallComponent would lie outside the smaller memories of these cases,
        // so the register output is made to refer to nothing with -1.
        c.RegOutputArray = {TRegOutRec{-1, -1}};
        const QByteArray b = ComponentFileBytes(c, kKey);
        const TLayout l = LayoutOf(b);
        // An empty section leaves just its 4-byte count: without inputs NO is NI + 4, and without
        // code Name is NC + 4.
        EXPECT_EQ(l.NO, l.NI + 4 + 4 * qsizetype(k.inputs.size()));
        EXPECT_EQ(l.Name, l.NC + 4 + 22 * qsizetype(k.code.size()));
        EXPECT_EQ(l.End, b.size());
        TLibComponent back;
        QString key, why;
        ASSERT_TRUE(ReadComponentBytes(b, back, key, &why)) << why.toStdString();
        ExpectSameRecord(back, c);
        EXPECT_EQ(key, kKey);
    }
}

TEST(ComponentFile, ReadThenWriteIsByteIdentical) {
    // Pictures from another writer (indexed and 32-bit BMPs) are kept exactly as read.
    QImage indexed = Picture(5, 3, qRgb(0, 0, 255)).convertToFormat(QImage::Format_Indexed8);
    QImage argb(7, 4, QImage::Format_ARGB32);
    argb.fill(qRgba(0, 128, 0, 200));
    TLibComponent c = SmallComponent();
    // img is a copy, but pic points into c, so loading fills the component itself. The BMP bytes
    // come from Qt's image writer instead of SetFromImage.
    for (auto [img, pic] : {std::pair{indexed, &c.CompSmallIco}, std::pair{argb, &c.CompBodyBmp}}) {
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buf, "BMP"));
        ASSERT_TRUE(pic->LoadFromBmp(bmp));
    }
    c.RegOutputArray = {TRegOutRec{3, 7}}; // an Rb beyond the input pins
    c.Code[0].Op = 9;                      // an unknown operation is kept as it is
    const QByteArray first = ComponentFileBytes(c, kKey);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TAbc.ga"));
    ASSERT_TRUE(WriteAll(path, first));
    TLibComponent back;
    QString key;
    ASSERT_TRUE(ReadComponentFile(path, back, key));
    ExpectSameRecord(back, c);
    // Writes with the key that was read, not with kKey, so a key changed by the reader would show
    // as a byte difference too.
    EXPECT_EQ(ComponentFileBytes(back, key), first);
}

TEST(ComponentFile, RegisterOutputKeepsOnlyTheLow16Bits) {
    struct Case {
        uint32_t stored;
        int16_t expect;
    } cases[] = {{0xFFFFFFFFu, -1},
                 {0x0000FFFFu, -1},
                 {0x00010002u, 2},
                 {0xFFFF0000u, 0},
                 {0x00007FFFu, 32767}};
    const QByteArray base = ComponentFileBytes(SmallComponent(), kKey);
    for (const Case& k : cases) {
        QByteArray b = base;
        // These are the 4 bytes of Rb. For 0x00010002 the upper half is dropped and 2 remains;
        // 0x0000FFFF gives -1 because the low half is taken as a signed 16-bit value.
        PutI32At(b, b.size() - 4, int32_t(k.stored));
        TLibComponent c;
        QString key;
        ASSERT_TRUE(ReadComponentBytes(b, c, key));
        ASSERT_EQ(c.RegOutputArray.size(), 1u);
        EXPECT_EQ(c.RegOutputArray[0].Rb, k.expect) << std::hex << k.stored;
        EXPECT_EQ(c.RegOutputArray[0].R, 3);
    }
}

TEST(ComponentFile, EveryTruncationFails) {
    const QByteArray full = ComponentFileBytes(SmallComponent(), kKey);
    // The whole file must be readable first, or the failures below would prove nothing about the
    // cut.
    ASSERT_TRUE(ReadsBack(full));
    for (qsizetype n = 0; n < full.size(); ++n)
        EXPECT_FALSE(ReadsBack(full.left(n))) << "prefix of " << n << " bytes";
}

TEST(ComponentFile, BadCountsFailWithoutHugeAllocations) {
    const QByteArray base = ComponentFileBytes(SmallComponent(), kKey);
    const TLayout l = LayoutOf(base);
    // The memory length is left out because it is no count of stored items; DamagedContentFails
    // covers it.
    const std::pair<const char*, qsizetype> fields[] = {
        {"icon size", l.N1},    {"body size", l.N2},       {"input count", l.NI},
        {"output count", l.NO}, {"code length", l.NC},     {"class name", l.Name},
        {"key", l.Key},         {"register outputs", l.NR}};
    for (auto [name, off] : fields) {
        // Besides the signed extremes, 0x40000000 * 4 is 2^32, which would wrap to 0 in 32-bit
        // arithmetic and make a huge section look empty. 0x10000 overflows nothing but still asks
        // for far more than the file holds.
        for (int32_t v : {-1, INT32_MIN, INT32_MAX, 0x40000000, 0x10000}) {
            QByteArray b = base;
            PutI32At(b, off, v);
            QString why;
            EXPECT_FALSE(ReadsBack(b, &why)) << name << " = " << v;
            EXPECT_FALSE(why.isEmpty()) << name;
        }
    }
}

TEST(ComponentFile, DamagedContentFails) {
    const QByteArray base = ComponentFileBytes(SmallComponent(), kKey);
    const TLayout l = LayoutOf(base);
    // Offsets inside the icon start at 4, after its size field. In a BMP the width is at 18 and
    // the height at 22, hence 4 + 18 and 4 + 22. The lambdas hold l by reference, so it has to
    // outlive the table.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"icon not a BMP", [](QByteArray& b) { b[4] = 'X'; }},
        {"body not a BMP", [&](QByteArray& b) { b.replace(l.N2 + 4, 2, "PK"); }},
        {"icon claims more rows than it holds", [](QByteArray& b) { PutI32At(b, 4 + 22, 5000); }},
        {"icon claims a huge width", [](QByteArray& b) { PutI32At(b, 4 + 18, 0x7FFFFFFF); }},
        {"negative memory length", [&](QByteArray& b) { PutI32At(b, l.Mem, -3); }},
        {"code outside its memory", [&](QByteArray& b) { PutI32At(b, l.Mem, 3); }},
    };
    for (const Case& k : cases) {
        QByteArray b = base;
        k.damage(b);
        EXPECT_FALSE(ReadsBack(b)) << k.name;
    }
}

TEST(ComponentFile, PicturesKeepTheirBytesAndTurnWhiteTransparent) {
    QImage img = Picture(3, 2, qRgb(255, 255, 255));
    // One step away from white in a single channel: this pixel must stay opaque, so the match has
    // to be exact.
    img.setPixel(1, 0, qRgb(255, 255, 254));
    img.setPixel(2, 1, qRgb(0, 0, 0));
    TBmpPicture pic;
    pic.SetFromImage(img);
    // a 24-bit uncompressed BMP: "BM", 40-byte info header, 24 bits, no compression
    ASSERT_GE(pic.Bytes.size(), 54);
    EXPECT_EQ(pic.Bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(I32At(pic.Bytes, 14), 40);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(pic.Bytes.constData() + 28), 24);
    EXPECT_EQ(I32At(pic.Bytes, 30), 0);
    EXPECT_EQ(pic.Bytes.size(), 54 + 2 * 12); // rows of 9 bytes padded to 12

    TBmpPicture back;
    ASSERT_TRUE(back.LoadFromBmp(pic.Bytes));
    // The transparency goes into Image only; Bytes stays as loaded, and those are the bytes a
    // component file stores.
    EXPECT_EQ(back.Bytes, pic.Bytes);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(qAlpha(back.Image.pixel(0, 0)), 0);
    EXPECT_EQ(back.Image.pixel(1, 0), qRgba(255, 255, 254, 255));
    EXPECT_EQ(back.Image.pixel(2, 1), qRgba(0, 0, 0, 255));
}

TEST(ComponentFile, InfoAndIconReadersReadOnlyTheirFields) {
    QTemporaryDir dir;
    const TLibComponent c = SmallComponent();
    const QByteArray full = ComponentFileBytes(c, kKey);
    const TLayout l = LayoutOf(full);
    const QString path = dir.filePath(QStringLiteral("TAbc.ga"));

    // The name-and-key reader needs nothing after the key; the icon reader nothing after field 2.
    ASSERT_TRUE(WriteAll(path, full.left(l.Key + 4 + 128)));
    TCompInfo info;
    ASSERT_TRUE(ReadComponentInfo(path, info));
    EXPECT_EQ(info.Name, QStringLiteral("Abc"));
    EXPECT_EQ(info.Key, kKey);
    // The full reader refuses the same prefix, so the success above really comes from reading
    // less.
    EXPECT_FALSE(ReadsBack(full.left(l.Key + 4 + 128)));

    // N2 is the offset of the body size, so this file holds the icon and not one byte more.
    ASSERT_TRUE(WriteAll(path, full.left(l.N2)));
    TBmpPicture icon;
    ASSERT_TRUE(ReadComponentIcon(path, icon));
    EXPECT_EQ(icon.Bytes, c.CompSmallIco.Bytes);
    EXPECT_EQ(icon.Width(), 1);
    EXPECT_FALSE(ReadComponentInfo(path, info));

    // An empty file, a size field cut after 3 of its 4 bytes, and a picture that lacks its last
    // byte.
    for (qsizetype n : {qsizetype(0), qsizetype(3), l.N2 - 1}) {
        ASSERT_TRUE(WriteAll(path, full.left(n)));
        EXPECT_FALSE(ReadComponentIcon(path, icon)) << n;
    }
    for (qsizetype n = 0; n < l.Key + 4 + 128; n += 7) {
        ASSERT_TRUE(WriteAll(path, full.left(n)));
        EXPECT_FALSE(ReadComponentInfo(path, info)) << n;
    }
    const QString missing = dir.filePath(QStringLiteral("TNone.ga"));
    EXPECT_FALSE(ReadComponentInfo(missing, info));
    EXPECT_FALSE(ReadComponentIcon(missing, icon));
    TLibComponent rec;
    QString key, why;
    EXPECT_FALSE(ReadComponentFile(missing, rec, key, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(ComponentFile, WriterReplacesTheFileOrReportsTheFileSystemError) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TAbc.ga"));
    // The old content is longer than the component file, so a writer that did not shorten the file
    // would leave a tail of x, and the comparison below would fail.
    ASSERT_TRUE(WriteAll(path, QByteArray(5000, 'x')));
    const TLibComponent c = SmallComponent();
    QString error;
    ASSERT_TRUE(WriteComponentFile(path, c, kKey, &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(path), ComponentFileBytes(c, kKey));

    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/TAbc.ga"));
    EXPECT_FALSE(WriteComponentFile(nowhere, c, kKey, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(ComponentFile, MissingRanksAreCompletedSoTheFileStaysReadable) {
    TLibComponent c = SmallComponent();
    // Two inputs remain but no ranks. The file has no count for the ranks, so if they were simply
    // left out, a reader would take the words after them as ranks.
    c.InputIndexArray.clear();
    TLibComponent back;
    QString key;
    ASSERT_TRUE(ReadComponentBytes(ComponentFileBytes(c, kKey), back, key));
    EXPECT_EQ(back.InputIndexArray, (std::vector<int32_t>{0, 1}));
    // The register outputs follow the ranks, so they match only if the completed section has the
    // right length.
    EXPECT_EQ(back.RegOutputArray, c.RegOutputArray);
}

TEST(ComponentFile, AnySingleByteDamageFailsOrReadsBackExactly) {
    // Whatever a damaged byte does, the reader either refuses the file or keeps every byte it
    // read: writing the record back gives the same bytes. The last register-output Rb is left
    // out: only its low 16 bits are kept, and they are written back sign-extended.
    const QByteArray base = ComponentFileBytes(SmallComponent(), kKey);
    const qsizetype lastRb = base.size() - 4;
    int refused = 0;
    for (qsizetype off = 0; off < lastRb; ++off) {
        for (uchar v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            QByteArray b = base;
            // Where the byte already has the value v, the file is undamaged and simply has to read
            // back.
            b[off] = char(v);
            TLibComponent c;
            QString key;
            if (!ReadComponentBytes(b, c, key)) {
                ++refused;
                continue;
            }
            // The reader stops after the last register output and ignores anything after it.
            const QByteArray again = ComponentFileBytes(c, key);
            // A damaged count can make the record shorter, for instance when the register-output
            // count becomes 0, so only as many bytes as were written again are compared.
            EXPECT_EQ(again, b.left(again.size())) << "byte " << off << " = " << int(v);
        }
    }
    // Guards against an empty success: a reader that accepted everything would otherwise need only
    // to echo the bytes.
    EXPECT_GT(refused, 0);
}

// Picture headers that promise more than any file holds: the size check must refuse them without
// overflowing its own arithmetic (the sanitizer builds stop at a signed overflow), and top-down
// pictures (negative height) that do fit must still load.
TEST(ComponentFile, PictureHeadersAtTheLimitsOfTheirFields) {
    TBmpPicture small;
    small.SetFromImage(Picture(2, 2, qRgb(1, 2, 3)));
    const QByteArray base = small.Bytes;
    // Two pixels of 3 bytes make 6, padded to 8 per row, so the file has 70 bytes. The table
    // relies on this: three rows would need 78.
    ASSERT_EQ(base.size(), 14 + 40 + 2 * 8);
    struct Case {
        const char* What;
        int32_t Width, Height;
        uint16_t Bpp;
        bool Loads;
    } cases[] = {
        {"as written", 2, 2, 24, true},
        {"top-down rows", 2, -2, 24, true},
        {"largest width, smallest height, largest depth", INT32_MAX, INT32_MIN, 0xFFFF, false},
        {"largest width and height", INT32_MAX, INT32_MAX, 32, false},
        {"smallest height", 2, INT32_MIN, 24, false},
        {"smallest width", INT32_MIN, 2, 24, false},
        {"no width", 0, 2, 24, false},
        {"no height", 2, 0, 24, false},
        {"largest depth", 2, 2, 0xFFFF, false},
        {"no depth", 2, 2, 0, false},
        {"more rows than present", 2, 3, 24, false},
        {"more rows than present, top-down", 2, -3, 24, false},
    };
    for (const Case& c : cases) {
        QByteArray b = base;
        PutI32At(b, 18, c.Width);
        PutI32At(b, 22, c.Height);
        // Bpp is a 16-bit value, so only bytes 28 and 29 change and the compression field at 30
        // keeps its value.
        qToLittleEndian(c.Bpp, b.data() + 28);
        TBmpPicture pic;
        EXPECT_EQ(pic.LoadFromBmp(b), c.Loads) << c.What;
        // The height of the loaded image is positive even when the header says -2.
        if (c.Loads) EXPECT_EQ(pic.Image.size(), QSize(2, 2)) << c.What;
    }

    // The file the fuzzer found: an icon whose header is nothing but extremes.
    TLibComponent comp;
    QString key, why;
    // The expected start of the message matters: it shows that the picture check refused the file,
    // not a later one.
    EXPECT_FALSE(ReadComponentFile(SourceDir() +
                                       QStringLiteral("/tests/data/fuzz/ga-bmp-header-overflow.ga"),
                                   comp, key, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("icon is not a readable BMP file")))
        << why.toStdString();
}
