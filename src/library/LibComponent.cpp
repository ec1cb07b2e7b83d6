// Component files (.ga): the full reader, the name-and-key reader, the icon reader and the
// writer. Every count read from a file is checked against the bytes that remain before anything
// is allocated, so a damaged file fails cleanly. Pin-names files (.pins) beside them.
#include "library/LibComponent.h"
#include "files/WriteFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

namespace {

constexpr int64_t kInstructionSize = 22;
// A pin-names file holds a line per pin; anything larger is not one.
constexpr qint64 kPinNamesFileLimit = 1 << 20;
constexpr int64_t kRegOutputSize = 8;

// Little-endian reads from a device of known size. The first failure sticks: later reads do
// nothing and `Error` says what went wrong first.
class TGaReader {
public:
    explicit TGaReader(QIODevice& dev) : FDev(dev), FSize(dev.size()) {}

    bool Ok() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }
    int64_t Pos() const { return FDev.pos(); }
    int64_t Remaining() const { return FSize - FDev.pos(); }

    bool Fail(const QString& why) {
        if (FError.isEmpty()) FError = why + QStringLiteral(" (at byte %1)").arg(Pos());
        return false;
    }

    int32_t I32() {
        char b[4] = {};
        Raw(b, 4);
        return qFromLittleEndian<int32_t>(b);
    }
    int16_t I16() {
        char b[2] = {};
        Raw(b, 2);
        return qFromLittleEndian<int16_t>(b);
    }

    // A count of items of `itemSize` bytes each that must all still be in the file.
    int32_t Count(int64_t itemSize, const char* what) {
        const int32_t n = I32();
        if (!Ok()) return 0;
        if (n < 0) {
            Fail(QStringLiteral("negative %1 %2").arg(QLatin1String(what)).arg(n));
            return 0;
        }
        if (int64_t(n) * itemSize > Remaining()) {
            Fail(QStringLiteral("%1 %2 runs past the end of the file")
                     .arg(QLatin1String(what))
                     .arg(n));
            return 0;
        }
        return n;
    }

    QByteArray Bytes(int64_t n) {
        if (!Ok() || n <= 0) return {};
        if (n > Remaining()) {
            Fail(QStringLiteral("file ends early"));
            return {};
        }
        QByteArray b = FDev.read(n);
        if (b.size() != n) {
            Fail(QStringLiteral("file ends early"));
            return {};
        }
        return b;
    }

    void Skip(int64_t n) {
        if (!Ok() || n <= 0) return;
        if (n > Remaining() || !FDev.seek(FDev.pos() + n)) Fail(QStringLiteral("file ends early"));
    }

    std::vector<int32_t> Ints(int32_t n) {
        std::vector<int32_t> v;
        if (!Ok()) return v;
        if (int64_t(n) * 4 > Remaining()) {
            Fail(QStringLiteral("file ends early"));
            return v;
        }
        v.resize(size_t(n));
        for (int32_t& x : v)
            x = I32();
        return v;
    }

    // A 32-bit count of UTF-16 code units followed by the UTF-16LE units.
    QString String(const char* what) {
        const int32_t n = Count(2, what);
        const QByteArray b = Bytes(int64_t(n) * 2);
        if (!Ok()) return {};
        QString s(n, Qt::Uninitialized);
        for (int32_t i = 0; i < n; ++i)
            s[i] = QChar(qFromLittleEndian<char16_t>(b.constData() + 2 * i));
        return s;
    }

private:
    void Raw(char* dst, qint64 n) {
        if (!Ok()) return;
        if (FDev.read(dst, n) != n) Fail(QStringLiteral("file ends early"));
    }

    QIODevice& FDev;
    int64_t FSize;
    QString FError;
};

// Fields 1 and 2 (or 3 and 4): a byte count and a whole BMP file.
bool ReadPicture(TGaReader& in, TBmpPicture& pic, const char* what, const char* sizeWhat) {
    const int32_t n = in.Count(1, sizeWhat);
    const QByteArray bmp = in.Bytes(n);
    if (!in.Ok()) return false;
    if (!pic.LoadFromBmp(bmp))
        return in.Fail(QStringLiteral("%1 is not a readable BMP file").arg(QLatin1String(what)));
    return true;
}

bool ReadWhole(QIODevice& dev, TLibComponent& comp, QString& fileKey, QString* error) {
    TGaReader in(dev);
    auto done = [&]() {
        if (!in.Ok() && error) *error = in.Error();
        return in.Ok();
    };
    if (!ReadPicture(in, comp.CompSmallIco, "icon", "icon size")) return done();
    if (!ReadPicture(in, comp.CompBodyBmp, "body picture", "body size")) return done();

    const int32_t ni = in.Count(4, "input count");
    comp.InputPosArray = in.Ints(ni);
    const int32_t no = in.Count(4, "output count");
    comp.OutputPosArray = in.Ints(no);

    comp.MemoryLen = in.I32();
    const int32_t nc = in.Count(kInstructionSize, "code length");
    if (in.Ok() && comp.MemoryLen < 0)
        in.Fail(QStringLiteral("negative memory length %1").arg(comp.MemoryLen));
    if (!in.Ok()) return done();
    comp.CodeLen = nc;
    comp.Code.assign(size_t(nc), TCodeRec{});
    for (TCodeRec& c : comp.Code) {
        c.I1 = uint32_t(in.I32());
        c.I2 = uint32_t(in.I32());
        c.Op = uint32_t(in.I32());
        c.R = uint32_t(in.I32());
        c.I1b = in.I16();
        c.I2b = in.I16();
        c.Rb = in.I16();
    }
    // Library code addresses its own cells only; anything else would reach outside the block
    // that linking gives the component.
    if (in.Ok() && !CodeFitsMemory(comp.Code, size_t(comp.MemoryLen)))
        in.Fail(QStringLiteral("code addresses a cell outside its %1 memory cells")
                    .arg(comp.MemoryLen));

    comp.ClassName = in.String("class name length");
    fileKey = in.String("key length");

    comp.InputIndexArray = in.Ints(ni);
    comp.OutputIndexArray = in.Ints(no);

    const int32_t nr = in.Count(kRegOutputSize, "register-output count");
    if (!in.Ok()) return done();
    comp.RegOutputArray.assign(size_t(nr), TRegOutRec{});
    for (TRegOutRec& r : comp.RegOutputArray) {
        r.R = in.I32();
        r.Rb = int16_t(uint16_t(uint32_t(in.I32()) & 0xFFFFu)); // only the low 16 bits count
    }
    return done();
}

bool OpenForRead(QFile& f, QString* error) {
    if (f.open(QIODevice::ReadOnly)) return true;
    if (error) *error = f.errorString();
    return false;
}

void PutI32(QByteArray& b, int32_t v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}
void PutI16(QByteArray& b, int16_t v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void PutString(QByteArray& b, const QString& s) {
    PutI32(b, int32_t(s.size()));
    for (QChar ch : s)
        PutI16(b, int16_t(ch.unicode()));
}

// The picture's bytes as read; a picture made in memory without bytes is rendered first.
QByteArray PictureBytes(const TBmpPicture& pic) {
    if (!pic.Bytes.isEmpty() || pic.Image.isNull()) return pic.Bytes;
    TBmpPicture rendered;
    rendered.SetFromImage(pic.Image);
    return rendered.Bytes;
}

// A rank array must hold one entry per pin, since the file stores no count of its own; a
// shorter array is completed with the pins' own positions so that the file stays readable.
void PutRanks(QByteArray& b, const std::vector<int32_t>& ranks, size_t pins) {
    for (size_t k = 0; k < pins; ++k)
        PutI32(b, k < ranks.size() ? ranks[k] : int32_t(k));
}

} // namespace

bool ReadComponentFile(const QString& path, TLibComponent& comp, QString& fileKey, QString* error) {
    QFile f(path);
    if (!OpenForRead(f, error)) return false;
    return ReadWhole(f, comp, fileKey, error);
}

bool ReadComponentBytes(const QByteArray& data, TLibComponent& comp, QString& fileKey,
                        QString* error) {
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadWhole(buffer, comp, fileKey, error);
}

bool ReadComponentInfo(const QString& path, TCompInfo& info) {
    QFile f(path);
    if (!OpenForRead(f, nullptr)) return false;
    TGaReader in(f);
    in.Skip(in.Count(1, "icon size"));
    in.Skip(in.Count(1, "body size"));
    in.Skip(int64_t(in.Count(4, "input count")) * 4);
    in.Skip(int64_t(in.Count(4, "output count")) * 4);
    in.I32(); // memory length
    in.Skip(int64_t(in.Count(kInstructionSize, "code length")) * kInstructionSize);
    const QString name = in.String("class name length");
    const QString key = in.String("key length");
    if (!in.Ok()) return false;
    info.Name = name;
    info.Key = key;
    return true;
}

bool ReadComponentIcon(const QString& path, TBmpPicture& icon) {
    QFile f(path);
    if (!OpenForRead(f, nullptr)) return false;
    TGaReader in(f);
    TBmpPicture pic;
    if (!ReadPicture(in, pic, "icon", "icon size")) return false;
    icon = std::move(pic);
    return true;
}

QByteArray ComponentFileBytes(const TLibComponent& comp, const QString& key) {
    QByteArray b;
    for (const TBmpPicture* pic : {&comp.CompSmallIco, &comp.CompBodyBmp}) {
        const QByteArray bmp = PictureBytes(*pic);
        PutI32(b, int32_t(bmp.size()));
        b.append(bmp);
    }
    PutI32(b, int32_t(comp.InputPosArray.size()));
    for (int32_t row : comp.InputPosArray)
        PutI32(b, row);
    PutI32(b, int32_t(comp.OutputPosArray.size()));
    for (int32_t row : comp.OutputPosArray)
        PutI32(b, row);
    PutI32(b, comp.MemoryLen);
    // The stored count is the number of instructions actually written.
    PutI32(b, int32_t(comp.Code.size()));
    for (const TCodeRec& c : comp.Code) {
        PutI32(b, int32_t(c.I1));
        PutI32(b, int32_t(c.I2));
        PutI32(b, int32_t(c.Op));
        PutI32(b, int32_t(c.R));
        PutI16(b, c.I1b);
        PutI16(b, c.I2b);
        PutI16(b, c.Rb);
    }
    PutString(b, comp.ClassName);
    PutString(b, key);
    PutRanks(b, comp.InputIndexArray, comp.InputPosArray.size());
    PutRanks(b, comp.OutputIndexArray, comp.OutputPosArray.size());
    PutI32(b, int32_t(comp.RegOutputArray.size()));
    for (const TRegOutRec& r : comp.RegOutputArray) {
        PutI32(b, r.R);
        PutI32(b, int32_t(r.Rb)); // sign-extended: -1 is four bytes 0xFF
    }
    return b;
}

bool WriteComponentFile(const QString& path, const TLibComponent& comp, const QString& key,
                        QString* error) {
    return WriteFileInOneStep(path, ComponentFileBytes(comp, key), error);
}

QString TLibComponent::PinName(bool output, int index) const {
    return (output ? OutputNames : InputNames).value(index);
}

QString PinNamesPath(const QString& componentPath) {
    QString path = componentPath;
    if (path.endsWith(QStringLiteral(".ga"), Qt::CaseInsensitive)) path.chop(3);
    return path + QStringLiteral(".pins");
}

namespace {

// A name on one line: line breaks and other control characters become blanks.
QString OneLine(const QString& name) {
    QString s = name;
    for (QChar& ch : s)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) ch = QLatin1Char(' ');
    return s;
}

// One side's lines: "in 0 A" and so on.
void PutNames(QString& text, const char* side, const QStringList& names) {
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QLatin1String(side) + QLatin1Char(' ') + QString::number(i) + QLatin1Char(' ') +
                OneLine(names.at(i)) + QLatin1Char('\n');
}

} // namespace

QByteArray PinNamesFileBytes(const QString& className, const QStringList& inputs,
                             const QStringList& outputs) {
    QString text = QStringLiteral("# Pin names of T") + OneLine(className) + QLatin1Char('\n');
    PutNames(text, "in", inputs);
    PutNames(text, "out", outputs);
    return text.toUtf8();
}

bool ParsePinNames(const QByteArray& bytes, int inputs, int outputs, QStringList& inputNames,
                   QStringList& outputNames) {
    inputNames.clear();
    outputNames.clear();
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(bytes);
    if (decode.hasError() || inputs < 0 || outputs < 0) return false;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    std::vector<QString> names[2] = {std::vector<QString>(size_t(inputs)),
                                     std::vector<QString>(size_t(outputs))};
    std::vector<bool> seen[2] = {std::vector<bool>(size_t(inputs)),
                                 std::vector<bool>(size_t(outputs))};
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        int side;
        if (line.startsWith(QLatin1String("in ")))
            side = 0;
        else if (line.startsWith(QLatin1String("out ")))
            side = 1;
        else
            return false;
        line = line.mid(side == 0 ? 3 : 4);
        qsizetype digits = 0;
        while (digits < line.size() && line.at(digits).isDigit() &&
               line.at(digits).unicode() < 0x80)
            ++digits;
        if (digits == 0 || digits > 9) return false;
        const int index = line.left(digits).toInt();
        if (digits < line.size() && line.at(digits) != QLatin1Char(' ')) return false;
        const size_t k = size_t(index);
        if (k >= seen[side].size() || seen[side][k]) return false;
        seen[side][k] = true;
        names[side][k] = line.mid(std::min(digits + 1, line.size())).toString();
    }
    for (const std::vector<bool>& side : seen)
        for (bool s : side)
            if (!s) return false;
    for (QString& n : names[0])
        inputNames << std::move(n);
    for (QString& n : names[1])
        outputNames << std::move(n);
    return true;
}

void LoadPinNames(const QString& componentPath, TLibComponent& comp) {
    comp.InputNames.clear();
    comp.OutputNames.clear();
    const QString path = PinNamesPath(componentPath);
    if (!QFileInfo(path).isFile()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kPinNamesFileLimit) return;
    ParsePinNames(f.readAll(), int(comp.InputPosArray.size()), int(comp.OutputPosArray.size()),
                  comp.InputNames, comp.OutputNames);
}
