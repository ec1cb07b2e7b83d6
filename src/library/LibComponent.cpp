// Component files (.ga): the full reader, the name-and-key reader, the icon reader and the
// writer. Every count read from a file is checked against the bytes that remain before anything
// is allocated, so a damaged file fails cleanly. Pin-names files (.pins) beside them.
#include "library/LibComponent.h"
#include "files/LittleEndian.h"
#include "files/WriteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr int64_t kInstructionSize = 22;
// A pin-names file holds a line per pin; anything larger is not one.
constexpr qint64 kPinNamesFileLimit = 1 << 20;
constexpr int64_t kRegOutputSize = 8;

// Fields 1 and 2 (or 3 and 4): a byte count and a whole BMP file.
bool ReadPicture(TLeReader& in, TBmpPicture& pic, const char* what, const char* sizeWhat) {
    const int32_t n = in.Count(1, sizeWhat);
    const QByteArray bmp = in.Bytes(n);
    if (!in.Ok()) return false;
    if (!pic.LoadFromBmp(bmp))
        return in.Fail(QStringLiteral("%1 is not a readable BMP file").arg(QLatin1String(what)));
    return true;
}

bool ReadWhole(const QByteArray& bytes, TLibComponent& comp, QString& fileKey, QString* error) {
    TLeReader in(bytes);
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

// Hands the bytes of the file at `path` to `read`: mapped where the system can (a large file
// costs no copy), else read whole. False, with the reason in `error`, when the file cannot be
// opened.
template <class F> bool ReadFileBytes(const QString& path, QString* error, F&& read) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    const qint64 size = f.size();
    if (size > 0)
        if (const uchar* mapped = f.map(0, size))
            return read(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size));
    return read(f.readAll());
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
void PutRanks(TLeWriter& w, const std::vector<int32_t>& ranks, size_t pins) {
    for (size_t k = 0; k < pins; ++k)
        w.I32(k < ranks.size() ? ranks[k] : int32_t(k));
}

} // namespace

bool ReadComponentFile(const QString& path, TLibComponent& comp, QString& fileKey, QString* error) {
    return ReadFileBytes(path, error, [&](const QByteArray& bytes) {
        return ReadWhole(bytes, comp, fileKey, error);
    });
}

bool ReadComponentBytes(const QByteArray& data, TLibComponent& comp, QString& fileKey,
                        QString* error) {
    return ReadWhole(data, comp, fileKey, error);
}

bool ReadComponentInfo(const QString& path, TCompInfo& info) {
    return ReadFileBytes(path, nullptr, [&](const QByteArray& bytes) {
        TLeReader in(bytes);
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
    });
}

bool ReadComponentIcon(const QString& path, TBmpPicture& icon) {
    return ReadFileBytes(path, nullptr, [&](const QByteArray& bytes) {
        TLeReader in(bytes);
        TBmpPicture pic;
        if (!ReadPicture(in, pic, "icon", "icon size")) return false;
        icon = std::move(pic);
        return true;
    });
}

QByteArray ComponentFileBytes(const TLibComponent& comp, const QString& key) {
    QByteArray b;
    TLeWriter w(b);
    for (const TBmpPicture* pic : {&comp.CompSmallIco, &comp.CompBodyBmp}) {
        const QByteArray bmp = PictureBytes(*pic);
        w.I32(int32_t(bmp.size()));
        w.Bytes(bmp);
    }
    w.I32(int32_t(comp.InputPosArray.size()));
    for (int32_t row : comp.InputPosArray)
        w.I32(row);
    w.I32(int32_t(comp.OutputPosArray.size()));
    for (int32_t row : comp.OutputPosArray)
        w.I32(row);
    w.I32(comp.MemoryLen);
    // The stored count is the number of instructions actually written.
    w.I32(int32_t(comp.Code.size()));
    for (const TCodeRec& c : comp.Code) {
        w.I32(int32_t(c.I1));
        w.I32(int32_t(c.I2));
        w.I32(int32_t(c.Op));
        w.I32(int32_t(c.R));
        w.I16(c.I1b);
        w.I16(c.I2b);
        w.I16(c.Rb);
    }
    w.String(comp.ClassName);
    w.String(key);
    PutRanks(w, comp.InputIndexArray, comp.InputPosArray.size());
    PutRanks(w, comp.OutputIndexArray, comp.OutputPosArray.size());
    w.I32(int32_t(comp.RegOutputArray.size()));
    for (const TRegOutRec& r : comp.RegOutputArray) {
        w.I32(r.R);
        w.I32(int32_t(r.Rb)); // sign-extended: -1 is four bytes 0xFF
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
