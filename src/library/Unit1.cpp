// The base gate writer and the fixed records of the four base gates.
#include "library/Unit1.h"

#include "files/WriteFile.h"
#include "library/Lib.h"

#include <QDir>

namespace {

// The order must follow the values of TBaseGate, because Button1Click uses the gate itself as the
// index; the arrays in Icon and Body depend on the same order.
const char* const kGateNames[] = {"And", "Or", "Not", "Xor"};

// Builds the record shared by gates that need one operation: the inputs arrive in cells 0 and 1
// and the result lands in cell 2, hence three memory cells and an output entry naming cell 2.
TLibComponent TwoInputGate(const char* name, uint32_t op) {
    TLibComponent c;
    c.ClassName = QString::fromLatin1(name);
    c.InputPosArray = {1, 3};
    c.OutputPosArray = {2};
    c.InputIndexArray = {0, 1};
    c.OutputIndexArray = {0};
    c.MemoryLen = 3;
    // The fields are two operand cells, the operation, the result cell, two input pins and the
    // output pin; a pin field of -1 means that no pin belongs there.
    c.Code = {TCodeRec{0, 1, op, 2, 0, 1, 0}};
    c.RegOutputArray = {TRegOutRec{2, -1}};
    return c;
}

} // namespace

TLibComponent BaseGateRecord(TBaseGate gate) {
    TLibComponent c;
    switch (gate) {
    case bgAnd:
        c = TwoInputGate("And", opAnd);
        break;
    case bgOr:
        c = TwoInputGate("Or", opOr);
        break;
    case bgNot:
        c.ClassName = QStringLiteral("Not");
        c.InputPosArray = {2};
        c.OutputPosArray = {2};
        c.InputIndexArray = {0};
        c.OutputIndexArray = {0};
        c.MemoryLen = 2;
        // With a single operand the second pin field is -1 and the result goes straight to cell 1,
        // so two cells are enough.
        c.Code = {TCodeRec{0, 0, opNot, 1, 0, -1, 0}};
        c.RegOutputArray = {TRegOutRec{1, -1}};
        break;
    case bgXor:
        // Only the pin layout of this call survives: memory, code and output cell are replaced
        // below. Inputs 1 and 0 give cells 2 to 5 the values 0, 1, 1, 1; inputs 1 and 1 give 1, 1,
        // 0, 0.
        c = TwoInputGate("Xor", opAnd);
        c.MemoryLen = 6;
        c.Code = {
            TCodeRec{0, 1, opAnd, 2, 0, 1, -1},   // cell 2 := cell 0 And cell 1
            TCodeRec{0, 1, opOr, 3, 0, 1, -1},    // cell 3 := cell 0 Or cell 1
            TCodeRec{2, 0, opNot, 4, -1, -1, -1}, // cell 4 := Not cell 2
            TCodeRec{3, 4, opAnd, 5, -1, -1, 0},  // cell 5 := cell 3 And cell 4, output pin 0
        };
        c.RegOutputArray = {TRegOutRec{5, -1}};
        break;
    }
    c.CodeLen = int32_t(c.Code.size());
    return c;
}

TForm1::TForm1()
    : Image1(GateIcon(bgAnd)), Image2(GateIcon(bgOr)), Image3(GateIcon(bgNot)),
      Image4(GateBody(bgAnd)), Image5(GateBody(bgOr)), Image6(GateBody(bgNot)),
      Image7(GateIcon(bgXor)), Image8(GateBody(bgXor)) {}

const QImage& TForm1::Icon(TBaseGate gate) const {
    const QImage* icons[] = {&Image1, &Image2, &Image3, &Image7};
    return *icons[gate];
}

const QImage& TForm1::Body(TBaseGate gate) const {
    const QImage* bodies[] = {&Image4, &Image5, &Image6, &Image8};
    return *bodies[gate];
}

bool TForm1::Button1Click(TLibrary& lib, const QString& folder, const TNotice& notice,
                          QString* error) const {
    const QDir dir(folder);
    for (TBaseGate gate : {bgAnd, bgOr, bgNot, bgXor}) {
        const QString label = QString::fromLatin1(kGateNames[gate]);
        TLibComponent rec = BaseGateRecord(gate);
        rec.CompSmallIco.SetFromImage(Icon(gate));
        rec.CompBodyBmp.SetFromImage(Body(gate));

        // Create the file first: a file that cannot be created stops the writer before its
        // notice, and nothing of it is left behind.
        TOneStepFile file(dir.filePath(QStringLiteral("T") + label + QStringLiteral(".ga")));
        if (!file.Open()) {
            if (error) *error = WriteFailureText(file.Path(), file.Error());
            return false;
        }
        const auto& reg = lib.RegComponents();
        const bool registered = reg.size() >= 4;
        // The size test above covers index 3, the highest gate, so the registry is never read past
        // its end.
        const QString key = registered ? reg[size_t(gate)].CompKey : lib.GenerateKey();
        // The notice goes out before the bytes are written, so a gate that was announced can still
        // fail below.
        if (notice) notice(label + (registered ? reg[size_t(gate)].ClassName : QString()));

        const QByteArray bytes = ComponentFileBytes(rec, key);
        if (!file.Write(bytes) || !file.Commit()) {
            if (error) *error = WriteFailureText(file.Path(), file.Error());
            return false;
        }
    }
    return true;
}
