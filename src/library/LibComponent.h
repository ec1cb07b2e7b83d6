// A library component class and its component file (.ga): full read, name-and-key read,
// icon read and the writer; and the pin names kept beside the component file (.pins).
#pragma once

#include "compiler/Code.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// A picture of a component: the BMP file bytes exactly as read (written back unchanged) and
// the decoded image with white made transparent, for drawing.
struct TBmpPicture {
    QByteArray Bytes;
    QImage Image;

    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }
    // Decodes a BMP byte stream; false when it is not a readable BMP file.
    bool LoadFromBmp(const QByteArray& bmp);
    // Renders an image as a 24-bit uncompressed BMP byte stream (pixels that are not opaque are
    // laid over white) and keeps both; a null image leaves both empty.
    void SetFromImage(const QImage& image);
};

// One registered component class.
struct TLibComponent {
    QString ClassName; // without the leading "T"
    TBmpPicture CompSmallIco;
    TBmpPicture CompBodyBmp;
    std::vector<int32_t> InputPosArray;
    std::vector<int32_t> OutputPosArray;
    std::vector<int32_t> InputIndexArray;
    std::vector<int32_t> OutputIndexArray;
    std::vector<TRegOutRec> RegOutputArray;
    QString CompKey;
    int32_t MemoryLen = 0;
    int32_t CodeLen = 0;
    TCodeList Code;
    // The names of the source circuit's markers, one per pin in pin order, from the pin-names
    // file beside the component file; both empty when there is none or it does not fit.
    QStringList InputNames;
    QStringList OutputNames;

    // The name of input or output pin `index`; empty when the component has no pin names.
    QString PinName(bool output, int index) const;
};

using TLibComponentCollection = std::vector<TLibComponent>;

// Class name and key of a component file, read without pictures or code.
struct TCompInfo {
    QString Name;
    QString Key;
};

// Reads a whole component file. On success fills `comp` and puts the key stored in the file into
// `fileKey` (comp.CompKey is left for the caller: the library gives it the index's key).
// On failure returns false with a short reason in `error` and leaves `comp` unspecified.
bool ReadComponentFile(const QString& path, TLibComponent& comp, QString& fileKey,
                       QString* error = nullptr);
// The same over bytes already in memory.
bool ReadComponentBytes(const QByteArray& data, TLibComponent& comp, QString& fileKey,
                        QString* error = nullptr);

// Reads only the class name and the key.
bool ReadComponentInfo(const QString& path, TCompInfo& info);

// Reads only the icon (fields 1 and 2).
bool ReadComponentIcon(const QString& path, TBmpPicture& icon);

// Serialises a component; `key` is the key to store in the file.
QByteArray ComponentFileBytes(const TLibComponent& comp, const QString& key);

// Writes a component file in one step, replacing any file of that name. False (with the file
// system's message in `error`) when the file cannot be written; nothing half-written is left.
bool WriteComponentFile(const QString& path, const TLibComponent& comp, const QString& key,
                        QString* error = nullptr);

// The pin-names file of a component file: "TAdder.ga" gives "TAdder.pins" beside it. It is plain
// UTF-8 text, one line per pin, inputs first, each in pin order:
//   in 0 Cin
//   out 1 Cout
// (the side, the pin index, one blank and the name up to the line's end). Empty lines and lines
// starting with "#" are ignored.
QString PinNamesPath(const QString& componentPath);
// The file's bytes for these names, with a comment line naming the class.
QByteArray PinNamesFileBytes(const QString& className, const QStringList& inputs,
                             const QStringList& outputs);
// Reads the names of `inputs` input and `outputs` output pins. False (lists left empty) when the
// text is not UTF-8, a line cannot be read, or a pin is missing or named twice.
bool ParsePinNames(const QByteArray& text, int inputs, int outputs, QStringList& inputNames,
                   QStringList& outputNames);
// Fills comp.InputNames and comp.OutputNames from the pin-names file beside `componentPath`, for
// the component's pin counts. A missing, unreadable or damaged file leaves both empty.
void LoadPinNames(const QString& componentPath, TLibComponent& comp);
