// The base gate writer: the four files field by field, their code, their pictures, and the
// writer's keys, notices and failures.
#include "library/Lib.h"
#include "library/Unit1.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Runs the base gate writer into temporary folders and checks the files against the kGates table.
// RegisterGates fills a library with known keys, WriteGates calls the writer and collects its
// result, notices and error, and the tests read the files back through the library's own readers
// or as raw bytes. Loops use one number for the table row, the TBaseGate value and the library
// record, so these must stay in the same order: And, Or, Not, Xor. The last test compares the
// shipped library with fresh output.
struct TGateExpect {
    const char* file;
    const char* name;
    std::vector<int32_t> inputs, outputs;
    int32_t memory;
    TCodeList code;
    std::vector<int32_t> inRanks;
    TRegOutRec regOut;
    int sizeWithoutPictures;
    bool (*truth)(bool a, bool b);
};

// The result is in the last memory cell of each row: cell 2 of 3 for And and Or, 1 of 2 for Not, 5
// of 6 for Xor, which needs cells for intermediate results.
const TGateExpect kGates[] = {
    {"TAnd.ga",
     "And",
     {1, 3},
     {2},
     3,
     {TCodeRec{0, 1, 0, 2, 0, 1, 0}},
     {0, 1},
     {2, -1},
     224,
     [](bool a, bool b) { return a && b; }},
    {"TOr.ga",
     "Or",
     {1, 3},
     {2},
     3,
     {TCodeRec{0, 1, 1, 2, 0, 1, 0}},
     {0, 1},
     {2, -1},
     222,
     [](bool a, bool b) { return a || b; }},
    {"TNot.ga",
     "Not",
     {2},
     {2},
     2,
     {TCodeRec{0, 0, 2, 1, 0, -1, 0}},
     {0},
     {1, -1},
     216,
     [](bool a, bool) { return !a; }},
    {"TXor.ga",
     "Xor",
     {1, 3},
     {2},
     6,
     {TCodeRec{0, 1, 0, 2, 0, 1, -1}, TCodeRec{0, 1, 1, 3, 0, 1, -1},
      TCodeRec{2, 0, 2, 4, -1, -1, -1}, TCodeRec{3, 4, 0, 5, -1, -1, 0}},
     {0, 1},
     {5, -1},
     290,
     [](bool a, bool b) { return a != b; }},
};

// 64 characters, the key length that the patterns below require.
QString KeyOf(char c) {
    return QString(64, QChar(c));
}

// A library whose first four records are the base gates under fixed keys.
void RegisterGates(TLibrary& lib) {
    const char keys[] = {'A', 'B', 'C', 'D'};
    for (int g = 0; g < 4; ++g) {
        TLibComponent rec = BaseGateRecord(TBaseGate(g));
        // Replaces the key of the record, so the tests know which key each file must carry.
        rec.CompKey = KeyOf(keys[g]);
        lib.AddComponent(std::move(rec));
    }
}

// The outcome of one writer run; notices are kept in the order in which they arrive.
struct TWritten {
    bool ok = false;
    QString error;
    QStringList notices;
};

TWritten WriteGates(TLibrary& lib, const QString& folder) {
    TWritten w;
    TForm1 form;
    w.ok = form.Button1Click(
        lib, folder, [&w](const QString& n) { w.notices << n; }, &w.error);
    return w;
}

// The uchar casts stop a byte of 0x80 or more from being sign-extended, which would spoil the high
// bits. Bytes 34 12 give 0x1234.
uint16_t U16At(const QByteArray& b, int off) {
    return uint16_t(uchar(b.at(off)) | (uchar(b.at(off + 1)) << 8));
}
// The low word comes first: bytes 28 00 00 00 give 40.
uint32_t U32At(const QByteArray& b, int off) {
    return uint32_t(U16At(b, off)) | (uint32_t(U16At(b, off + 2)) << 16);
}

} // namespace

TEST(BaseGates, FilesHoldEveryValueOfTheTable) {
    QTemporaryDir dir;
    TLibrary lib(7u);
    RegisterGates(lib);
    const TWritten w = WriteGates(lib, dir.path());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // With four records registered, each notice holds the name twice; with fewer records it is
    // there once, as FewerThanFourRecordsGiveFreshKeys expects.
    EXPECT_EQ(w.notices, (QStringList{"AndAnd", "OrOr", "NotNot", "XorXor"}));

    for (int g = 0; g < 4; ++g) {
        const TGateExpect& e = kGates[g];
        SCOPED_TRACE(e.file);
        const QString path = dir.filePath(QString::fromLatin1(e.file));
        TLibComponent c;
        QString key, why;
        ASSERT_TRUE(ReadComponentFile(path, c, key, &why)) << why.toStdString();
        EXPECT_EQ(QStringLiteral("T") + c.ClassName + QStringLiteral(".ga"),
                  QFileInfo(path).fileName());
        EXPECT_EQ(c.ClassName, QString::fromLatin1(e.name));
        // The key in the file comes from the library record at the same position.
        EXPECT_EQ(key, lib.RegComponents()[size_t(g)].CompKey);
        EXPECT_EQ(c.InputPosArray, e.inputs);
        EXPECT_EQ(c.OutputPosArray, e.outputs);
        EXPECT_EQ(c.MemoryLen, e.memory);
        EXPECT_EQ(c.CodeLen, int32_t(e.code.size()));
        EXPECT_EQ(c.Code, e.code);
        EXPECT_EQ(c.InputIndexArray, e.inRanks);
        EXPECT_EQ(c.OutputIndexArray, std::vector<int32_t>{0});
        ASSERT_EQ(c.RegOutputArray.size(), 1u);
        EXPECT_EQ(c.RegOutputArray[0], e.regOut);

        const QByteArray bytes = ReadAll(path);
        // The picture bytes are taken off, so the expected size covers just the other fields and
        // does not change when a drawing does.
        EXPECT_EQ(bytes.size() - c.CompSmallIco.Bytes.size() - c.CompBodyBmp.Bytes.size(),
                  e.sizeWithoutPictures);
        EXPECT_EQ(bytes.right(4), QByteArray(4, '\xFF')); // register-output Rb -1
    }
}

TEST(BaseGates, CodeComputesTheGateOverAllInputs) {
    QTemporaryDir dir;
    TLibrary lib(7u);
    RegisterGates(lib);
    ASSERT_TRUE(WriteGates(lib, dir.path()).ok);
    for (const TGateExpect& e : kGates) {
        TLibComponent c;
        QString key;
        ASSERT_TRUE(ReadComponentFile(dir.filePath(QString::fromLatin1(e.file)), c, key));
        const int inputs = int(c.InputPosArray.size());
        // The bits of v are the inputs: v = 2 means a = 0 and b = 1. Not has one input, so v stops
        // at 1 and b stays false.
        for (int v = 0; v < (1 << inputs); ++v) {
            const bool a = v & 1, b = (v >> 1) & 1;
            // Fresh zeroed memory for each combination, so no result carries over from the one
            // before.
            TMemory m(size_t(c.MemoryLen), 0);
            m[0] = a;
            // For Not, cell 1 is the result cell and not an input.
            if (inputs > 1) m[1] = b;
            RunCode(c.Code, m);
            // The cell must hold exactly 0 or 1; another non-zero value fails.
            EXPECT_EQ(m[size_t(c.RegOutputArray[0].R)], uint8_t(e.truth(a, b)))
                << e.name << " over a=" << a << " b=" << b;
        }
    }
}

TEST(BaseGates, PicturesAre24BitUncompressedOfTheirSizes) {
    QTemporaryDir dir;
    TLibrary lib(7u);
    RegisterGates(lib);
    ASSERT_TRUE(WriteGates(lib, dir.path()).ok);
    QList<QByteArray> icons, bodies;
    for (const TGateExpect& e : kGates) {
        SCOPED_TRACE(e.name);
        TLibComponent c;
        QString key;
        ASSERT_TRUE(ReadComponentFile(dir.filePath(QString::fromLatin1(e.file)), c, key));
        // Holds references into c, so it must not outlive this pass of the loop.
        struct Pic {
            const TBmpPicture& pic;
            int w, h;
        } pics[] = {{c.CompSmallIco, 24, 23}, {c.CompBodyBmp, 31, 41}};
        for (const Pic& p : pics) {
            const QByteArray& b = p.pic.Bytes;
            // 54 is the 14-byte file header plus the 40-byte info header. Stopping here keeps the
            // fixed offsets below inside the array.
            ASSERT_GE(b.size(), 54);
            EXPECT_EQ(b.left(2), QByteArray("BM"));
            EXPECT_EQ(U32At(b, 2), uint32_t(b.size()));
            EXPECT_EQ(U32At(b, 14), 40u); // info header
            EXPECT_EQ(U32At(b, 18), uint32_t(p.w));
            // A positive height, which in a BMP means that the rows are stored bottom-up.
            EXPECT_EQ(U32At(b, 22), uint32_t(p.h));
            EXPECT_EQ(U16At(b, 28), 24); // bits per pixel
            EXPECT_EQ(U32At(b, 30), 0u); // no compression
            EXPECT_EQ(p.pic.Width(), p.w);
            EXPECT_EQ(p.pic.Height(), p.h);
        }
        // Body: grey frame, white (transparent) inside, the sign in the upper left corner.
        const QImage& body = c.CompBodyBmp.Image;
        for (QPoint corner : {QPoint(0, 0), QPoint(30, 0), QPoint(0, 40), QPoint(30, 40)})
            EXPECT_EQ(body.pixel(corner), qRgb(128, 128, 128));
        EXPECT_EQ(qAlpha(body.pixel(15, 30)), 0);
        // Counts the non-transparent pixels in columns 1 to 15 and rows 1 to 11, just inside the
        // frame, so the frame itself cannot make the check pass.
        int signPixels = 0;
        for (int y = 1; y < 12; ++y)
            for (int x = 1; x < 16; ++x)
                signPixels += qAlpha(body.pixel(x, y)) != 0;
        EXPECT_GT(signPixels, 0);
        // Icon: wire stubs at the edges, two on the left except for Not.
        const QImage& icon = c.CompSmallIco.Image;
        int leftStubs = 0;
        for (int y = 0; y < 23; ++y)
            leftStubs += qAlpha(icon.pixel(0, y)) != 0;
        // One stub for each input. QByteArray compares the text, where a bare == would compare
        // pointers.
        EXPECT_EQ(leftStubs, QByteArray(e.name) == "Not" ? 1 : 2);
        // The output stub: row 11 is the middle of the 23 rows, column 23 the last of 24.
        EXPECT_NE(qAlpha(icon.pixel(23, 11)), 0);
        icons << c.CompSmallIco.Bytes;
        bodies << c.CompBodyBmp.Bytes;
    }
    // Each gate carries its own sign.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            // j starts after i, so each of the six pairs is compared once.
            EXPECT_NE(icons[i], icons[j]) << i << " " << j;
            EXPECT_NE(bodies[i], bodies[j]) << i << " " << j;
        }
}

TEST(BaseGates, FewerThanFourRecordsGiveFreshKeys) {
    QTemporaryDir dir;
    TLibrary lib(99u);
    TLibComponent only = BaseGateRecord(bgAnd);
    only.CompKey = KeyOf('A');
    // One record is too few for the writer to take keys from the library, so even And must not get
    // the key registered here.
    lib.AddComponent(only);
    const TWritten w = WriteGates(lib, dir.path());
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_EQ(w.notices, (QStringList{"And", "Or", "Not", "Xor"}));
    QStringList keys;
    for (const TGateExpect& e : kGates) {
        TCompInfo info;
        ASSERT_TRUE(ReadComponentInfo(dir.filePath(QString::fromLatin1(e.file)), info));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[0-9A-Za-z]{64}$")).match(info.Key).hasMatch())
            << info.Key.toStdString();
        EXPECT_NE(info.Key, KeyOf('A'));
        // The four fresh keys must also differ from each other.
        EXPECT_FALSE(keys.contains(info.Key));
        keys << info.Key;
    }
}

TEST(BaseGates, ReplacesOldFilesAndStopsAtOneThatCannotBeCreated) {
    QTemporaryDir dir;
    TLibrary lib(7u);
    RegisterGates(lib);
    // Ten bytes of junk under the name of the first gate; reading key A back below shows that they
    // were replaced.
    ASSERT_TRUE(WriteAll(dir.filePath("TAnd.ga"), QByteArray(10, 'x')));
    ASSERT_TRUE(WriteGates(lib, dir.path()).ok);
    TCompInfo info;
    ASSERT_TRUE(ReadComponentInfo(dir.filePath("TAnd.ga"), info));
    EXPECT_EQ(info.Key, KeyOf('A'));

    // A folder in the place of TNot.ga: And and Or are written, Not fails, Xor is not reached.
    QTemporaryDir second;
    // A file cannot be created where a folder has the same name.
    ASSERT_TRUE(QDir(second.path()).mkdir("TNot.ga"));
    const TWritten w = WriteGates(lib, second.path());
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.isEmpty());
    EXPECT_TRUE(ReadComponentInfo(second.filePath("TAnd.ga"), info));
    EXPECT_TRUE(ReadComponentInfo(second.filePath("TOr.ga"), info));
    EXPECT_FALSE(QFile::exists(second.filePath("TXor.ga")));

    // The parent folder does not exist, so the first gate already fails and no notice is given.
    const TWritten nowhere = WriteGates(lib, dir.filePath("no/such/folder"));
    EXPECT_FALSE(nowhere.ok);
    EXPECT_FALSE(nowhere.error.isEmpty());
    EXPECT_TRUE(nowhere.notices.isEmpty());
}

TEST(BaseGates, ShippedLibraryHoldsTheWriterOutputOnItsFirstShownTab) {
    TLibrary lib(7u);
    ASSERT_TRUE(lib.Init(DefaultLibDir())) << lib.LastError().toStdString();
    EXPECT_TRUE(lib.WarningList().isEmpty()) << lib.WarningList().join('\n').toStdString();
    // Gates first; the Examples tab (tested with the examples) follows.
    ASSERT_EQ(lib.Tabs().size(), 2u);
    EXPECT_EQ(lib.Tabs()[0].Name, QStringLiteral("Gates"));
    EXPECT_EQ(lib.Tabs()[0].Id, 1);
    EXPECT_EQ(lib.Tabs()[1].Name, QStringLiteral("Examples"));
    ASSERT_EQ(lib.Palettes().size(), 2u);
    ASSERT_EQ(lib.Palettes()[0].size(), 4u);
    // The gates and the second palette together account for all registered records.
    ASSERT_EQ(lib.RegComponents().size(), 4u + lib.Palettes()[1].size());
    const QRegularExpression keyForm(QStringLiteral("^[0-9A-Za-z]{64}$"));
    for (int g = 0; g < 4; ++g) {
        const TPaletteItem& item = lib.Palettes()[0][size_t(g)];
        EXPECT_EQ(item.Name, QStringLiteral("T") + QString::fromLatin1(kGates[g].name));
        EXPECT_EQ(item.Rec.Show, 1);
        // LibId is the position of the record in RegComponents(), so the first four are the gates.
        EXPECT_EQ(item.Rec.LibId, g);
        EXPECT_EQ(lib.RegComponents()[size_t(g)].ClassName, QString::fromLatin1(kGates[g].name));
        EXPECT_TRUE(keyForm.match(lib.RegComponents()[size_t(g)].CompKey).hasMatch());
    }
    // The index is byte for byte what the index writer makes of it.
    EXPECT_EQ(lib.IndexBytes(), ReadAll(DefaultLibDir() + QStringLiteral("Lib.xml")));

    // Regenerating the gates with this library reproduces the shipped files exactly.
    QTemporaryDir dir;
    // The loaded library has at least four records, so the writer reuses the shipped keys. Fresh
    // keys would make the files differ.
    ASSERT_TRUE(WriteGates(lib, dir.path()).ok);
    for (const TGateExpect& e : kGates)
        EXPECT_EQ(ReadAll(dir.filePath(QString::fromLatin1(e.file))),
                  ReadAll(DefaultLibDir() + QStringLiteral("Gates/") + QString::fromLatin1(e.file)))
            << e.file;
}
