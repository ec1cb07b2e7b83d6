// The checks of the compile button and the component file they let through. Below, c is the cell
// size and c/2 is c divided by 2 rounded toward zero.
#include "authoring/ComponentCompiler.h"

#include "authoring/ClassName.h"
#include "document/CrcDoc.h"
#include "files/WriteFile.h"
#include "library/Lib.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QString Quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The checks of one side's pins. `reaches` tells whether a pin touches the body.
template <typename TReaches>
void CheckPins(std::vector<TIORec>& pins, const TDesignSurface& s, TReaches reaches,
               const QString& notConnect, QStringList& lines) {
    const int c = s.CellSize;
    const int frameTop = s.FrameTop() + s.ScrollPos(); // constant: the frame's surface top
    for (size_t i = 0; i < pins.size(); ++i) {
        TIORec& pin = pins[i];
        if (reaches(pin)) {
            // The rank is the number of pins on this side with a smaller Y: pins at Y 30, 10 and
            // 20 get ranks 2, 0 and 1.
            pin.OrderIndex = 0;
            for (size_t j = 0; j < pins.size(); ++j) {
                if (pins[j].Y < pin.Y) ++pin.OrderIndex;
                if (j > i && pins[j].Y == pin.Y) {
                    lines << QStringLiteral("Error, ") + Quoted(pin.Name) +
                                 QStringLiteral(" Top = ") + Quoted(pins[j].Name) +
                                 QStringLiteral(" Top");
                    // One line per pin is enough: three pins on one row give two lines. Leaving
                    // here also cuts the rank count short, but the line just added already keeps
                    // the component from being written.
                    break;
                }
            }
            // The row is counted in whole cells from the frame's top, rounded down: with c = 10 a
            // pin 35 below that top is on row 3.
            pin.PosNo = (pin.Y - frameTop) / c;
        } else {
            lines << notConnect + Quoted(pin.Name);
        }
        const QString range =
            QStringLiteral("Error, ") + Quoted(pin.Name) + QStringLiteral(" Top out of range");
        // Pin Y does not move with scrolling but the image's top does, so the scroll position is
        // added back. With c = 10 and an image 41 high, a pin may lie 5 to 36 below the image's
        // top, both ends included. Pins that do not reach the body are tested too.
        if (pin.Y < s.ImageTop() + c / 2 + s.ScrollPos()) lines << range;
        if (pin.Y > s.ImageTop() + s.ImageHeight() - c / 2 + s.ScrollPos()) lines << range;
    }
}

// The cells an instruction touches when it runs.
void ExtendByInstruction(const TCodeRec& code, int64_t& top) {
    if (code.Op > opCopy) return; // an unknown operation touches nothing
    // The highest cell index plus one is the length needed: writing cell 12 takes 13 cells. The
    // sum is made in 64 bits so that a very large index cannot wrap to a small length.
    top = std::max<int64_t>(top, int64_t(code.I1) + 1);
    top = std::max<int64_t>(top, int64_t(code.R) + 1);
    // I2 counts only for the two-operand operations; for the others its value must not enlarge the
    // memory.
    if (code.Op == opAnd || code.Op == opOr) top = std::max<int64_t>(top, int64_t(code.I2) + 1);
}

} // namespace

// Class name, picture and picture size form one chain, so an invalid name hides the findings about
// the body picture. The icon and pin checks run in every case, which also gives the pins their
// rows and ranks.
QStringList CheckNewComponent(TDesignSurface& s) {
    QStringList lines;
    const int c = s.CellSize;
    if (!CheckClassName(s.ClassNameText)) {
        lines << QStringLiteral("Error, Invalid class name");
    } else if (s.Body.Image.isNull()) {
        lines << QStringLiteral("Error, Component image not found");
    } else {
        const int w = s.Body.Width(), h = s.Body.Height();
        // The picture may be up to c/2 smaller than the frame but never larger: with c = 10 and a
        // frame 33 wide, widths 28 to 33 pass.
        if (w > s.FrameWidth() || w < s.FrameWidth() - c / 2 || h > s.FrameHeight() ||
            h < s.FrameHeight() - c / 2)
            lines << QStringLiteral("Error, Image size does not match");
    }
    if (s.Icon.Image.isNull()) lines << QStringLiteral("Error, Icon image not found");

    // X is the left end of a pin's stroke, so an input is judged by its right end, X + c. With c =
    // 10 it reaches the body when X is greater than the image's left edge minus 15.
    CheckPins(
        s.InputAr, s, [&s, c](const TIORec& p) { return p.X + c > s.ImageLeft() - c / 2; },
        QStringLiteral("Error, not connect: "), lines);
    // An output is judged by its left end, which must be less than c/2 beyond the image's right
    // edge. Its line does not begin with "Error", yet it stops the compile like the others, since
    // WriteNewComponent goes on only with an empty list.
    CheckPins(
        s.OutputAr, s,
        [&s, c](const TIORec& p) { return p.X < s.ImageLeft() + s.ImageWidth() + c / 2; },
        QStringLiteral("Not connect: "), lines);
    return lines;
}

TRegOutRec RegisterOutputEntry(int32_t cell, int inputPins) {
    if (cell < 0) return TRegOutRec{-1, -1};
    TRegOutRec e{cell, int16_t(cell)}; // readers keep the low 16 bits
    // With 4 input pins, cell 65537 has the low 16 bits 1 and would read as input 1, so Rb becomes
    // -1 while the cell number stays. Cell 2 really is an input and keeps Rb 2.
    if (cell >= inputPins && e.Rb >= 0 && e.Rb < inputPins) e.Rb = -1;
    return e;
}

std::vector<TRegOutRec> RegisterOutputs(const TCircuitDoc& doc, int inputPins) {
    std::vector<TRegOutRec> table;
    const TProgram* program = doc.Program().get();
    for (const TMarkerPin& pin : OutputPins(doc)) {
        const int32_t cell = pin.Node && program ? program->NetCellOf(*pin.Node) : -1;
        // A pin without a source still gets its entry, so that the index in the table stays the
        // index of the pin.
        table.push_back(RegisterOutputEntry(cell, inputPins));
    }
    return table;
}

int32_t ComponentMemoryLen(const TCircuitDoc& doc) {
    // CalcMemoryLen is the starting value; the instructions can only raise it.
    int64_t top = doc.CalcMemoryLen();
    for (const TCodeRec& code : doc.Code())
        ExtendByInstruction(code, top);
    return int32_t(std::min<int64_t>(top, INT32_MAX));
}

// Copies PosNo and OrderIndex as they stand, so CheckNewComponent must have run on this surface:
// until then OrderIndex holds the marker number set by Show, not the rank.
TLibComponent MakeNewComponent(const TCircuitDoc& doc, const TDesignSurface& s) {
    TLibComponent r;
    r.ClassName = ComponentNameOf(s.ClassNameText);
    r.CompSmallIco = s.Icon;
    r.CompBodyBmp = s.Body;
    // The three lists are filled together, so entry i of each belongs to input i.
    for (const TIORec& pin : s.InputAr) {
        r.InputPosArray.push_back(pin.PosNo);
        r.InputIndexArray.push_back(pin.OrderIndex);
        r.InputNames << pin.Name;
    }
    for (const TIORec& pin : s.OutputAr) {
        r.OutputPosArray.push_back(pin.PosNo);
        r.OutputIndexArray.push_back(pin.OrderIndex);
        r.OutputNames << pin.Name;
    }
    r.MemoryLen = ComponentMemoryLen(doc);
    r.Code = doc.Code();
    r.CodeLen = doc.GetCodeLen();
    r.RegOutputArray = RegisterOutputs(doc, int(s.InputAr.size()));
    return r;
}

// The first letter stays in the file name although the record's name drops it: TAdder is stored as
// Adder in TAdder.ga, the name the installer puts together again to compare.
QString NewComponentPath(const QString& tempDir, const QString& classNameText) {
    return tempDir + classNameText.trimmed() + QStringLiteral(".ga");
}

bool WriteNewComponent(TCircuitDoc& doc, TDesignSurface& surface, const QString& tempDir,
                       QStringList* lines, QString* path, QString* error) {
    const QStringList found = CheckNewComponent(surface);
    if (lines) *lines = found;
    if (!found.isEmpty()) return false;
    // Must come before MakeNewComponent, which copies the code together with the pin marks set
    // here.
    doc.ReIndexIO();
    const QString file =
        QFileInfo(NewComponentPath(tempDir, surface.ClassNameText)).absoluteFilePath();
    if (path) *path = file;
    const TLibComponent rec = MakeNewComponent(doc, surface);
    // The component and its pin names are written together: when either cannot be written,
    // neither replaces what an earlier compile of this class left.
    QString failed, why;
    if (!WriteFilesInOneStep({{file, ComponentFileBytes(rec, doc.Lib().GenerateKey())},
                              {PinNamesPath(file),
                               PinNamesFileBytes(rec.ClassName, rec.InputNames, rec.OutputNames)}},
                             &failed, &why)) {
        if (error)
            *error = QStringLiteral("Cannot create file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(failed), why);
        return false;
    }
    return true;
}

TCompileOutcome CompileBtnClick(TCircuitDoc& doc, TDesignSurface& surface, TDocHost& host,
                                const QString& tempDir, QString* path) {
    QStringList lines;
    QString file, error;
    if (!WriteNewComponent(doc, surface, tempDir, &lines, &file, &error)) {
        // An empty list means that the checks passed and the writing failed, so the reason is in
        // the error text.
        if (!lines.isEmpty())
            host.ShowWarning(QStringLiteral("Error"), lines);
        else
            host.MessageBox(error, TMsgIcon::Error, mbOK);
        return TCompileOutcome::StayOpen;
    }
    if (path) *path = file;
    const QString question =
        QStringLiteral("Component successfully compiled, install it? \r\nPath: ") +
        QDir::toNativeSeparators(file);
    return host.MessageBox(question, TMsgIcon::None, mbYes | mbCancel) == TMsgResult::Yes
               ? TCompileOutcome::Install
               : TCompileOutcome::Cancel;
}
