// libFuzzer harness of the pin-names reader (.pins), for a component with as many input and output
// pins as the text has "in " and "out " lines. Read from bytes and from the file beside a
// component file, the names are the same; written again they read back as written (a name on one
// line: control characters become blanks), and that writes the same bytes.
#include "FuzzSupport.h"

#include "library/LibComponent.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QTemporaryDir* Folder = nullptr;

// What the writer makes of a name: one line, control characters as blanks.
QStringList OnOneLine(QStringList names) {
    for (QString& n : names)
        for (QChar& ch : n)
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) ch = QLatin1Char(' ');
    return names;
}

// The pins a text names: its lines starting with "in " and with "out ".
void CountPins(const QByteArray& text, int& inputs, int& outputs) {
    inputs = outputs = 0;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype eol = text.indexOf('\n', from);
        if (eol < 0) eol = text.size();
        const QByteArrayView line(text.constData() + from, eol - from);
        if (line.startsWith("in ")) ++inputs;
        if (line.startsWith("out ")) ++outputs;
        from = eol + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Folder = &FuzzTempFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    int inputs = 0, outputs = 0;
    CountPins(bytes, inputs, outputs);
    QStringList in, out;
    const bool read = ParsePinNames(bytes, inputs, outputs, in, out);
    FuzzCheck(read ? in.size() == inputs && out.size() == outputs : in.isEmpty() && out.isEmpty(),
              "a name per pin, or none");

    // 1. From the file beside a component file, as the library reads it.
    const QString component = Folder->filePath(QStringLiteral("TFuzz.ga"));
    QFile file(PinNamesPath(component));
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(bytes) == bytes.size(),
              "the pin-names file can be written");
    file.close();
    TLibComponent comp;
    comp.InputPosArray.resize(size_t(inputs));
    comp.OutputPosArray.resize(size_t(outputs));
    comp.InputNames << QStringLiteral("stale");
    LoadPinNames(component, comp);
    FuzzCheck(comp.InputNames == in && comp.OutputNames == out,
              "the file gives the names the bytes give");
    if (!read) return 0;
    FuzzNoteRead();

    // 2. Written and read back.
    const QByteArray written = PinNamesFileBytes(QStringLiteral("Fuzz"), in, out);
    int backInputs = 0, backOutputs = 0;
    CountPins(written, backInputs, backOutputs);
    FuzzCheck(backInputs == inputs && backOutputs == outputs, "a written file has a line per pin");
    QStringList backIn, backOut;
    FuzzCheck(ParsePinNames(written, inputs, outputs, backIn, backOut),
              "a written pin-names file reads back");
    FuzzCheck(backIn == OnOneLine(in) && backOut == OnOneLine(out),
              "written names read back as written");
    FuzzCheck(PinNamesFileBytes(QStringLiteral("Fuzz"), backIn, backOut) == written,
              "names read back write the same bytes");
    return 0;
}
