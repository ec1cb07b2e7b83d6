// libFuzzer harness of the clipboard decoder: the bytes are pasted into a document that holds the
// shipped half adder, over the shipped library, and drawn as the clipboard's picture. A paste that
// fails leaves the document as it was; any paste leaves it consistent (CheckInvariants). A paste
// that succeeds selects exactly what it added; the selection, copied and pasted at a fixed point
// into a fresh document and copied again, gives the same bytes a second round gives; the document
// then goes on as the program would (built, checked, run, saved and read back).
#include "FuzzSupport.h"

#include "clipboard/ClipboardCodec.h"
#include "document/Invariants.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

using TPasteStatus = TClipboardCodec::TPasteStatus;

TFuzzHost* Host = nullptr;
QByteArray* HalfAdder = nullptr;

void CheckConsistent(const TCircuitDoc& doc, const char* what) {
    const QStringList broken = CheckInvariants(doc);
    if (!broken.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(broken.join(u'\n')));
    FuzzCheck(broken.isEmpty(), what);
}

struct TCounts {
    size_t Components, Inputs, Outputs, Links;
};
TCounts CountsOf(const TCircuitDoc& doc) {
    return {doc.ComponentList().size(), doc.InputList().size(), doc.OutputList().size(),
            doc.LinkList().size()};
}

// Pastes `bytes` into an empty document at a fixed grid point and copies what it pasted.
QByteArray PasteAndCopy(const QByteArray& bytes, const TCounts& expected) {
    TCircuitDoc doc(*Host);
    const QPoint at(4 * doc.CellSize(), 4 * doc.CellSize());
    FuzzCheck(TClipboardCodec::Paste(doc, bytes, at) == TPasteStatus::Ok,
              "a copied selection pastes into an empty document");
    CheckConsistent(doc, "a document is consistent after a paste of a copied selection");
    const TCounts got = CountsOf(doc);
    FuzzCheck(got.Components == expected.Components && got.Inputs == expected.Inputs &&
                  got.Outputs == expected.Outputs && got.Links == expected.Links,
              "a copied selection pastes as many elements and links as were copied");
    return TClipboardCodec::Encode(doc);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Drawing the picture needs fonts, and so an application object.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv); // lives as long as the process, as the host
    Host = NewLibraryHost();
    QFile f(FuzzLibraryDir() + QStringLiteral("../Projects/HalfAdder.wbk"));
    HalfAdder = new QByteArray;
    if (f.open(QIODevice::ReadOnly)) *HalfAdder = f.readAll();
    TCircuitDoc doc(*Host);
    if (doc.LoadFromBytes(*HalfAdder) != TCircuitDoc::TLoadStatus::Ok) {
        std::fprintf(stderr, "cannot load the example %s\n", qPrintable(f.fileName()));
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TCircuitDoc doc(*Host);
    doc.LoadFromBytes(*HalfAdder);
    const QByteArray before = doc.SaveToBytes();
    const TCounts had = CountsOf(doc);

    // 1. The paste, two cells off where the elements were.
    const TPasteStatus status = TClipboardCodec::Paste(doc, bytes, std::nullopt);
    CheckConsistent(doc, "a document is consistent after a paste");
    const QImage picture = TClipboardCodec::Picture(bytes, *Host);
    if (status == TPasteStatus::Damaged || status == TPasteStatus::UnknownKey)
        FuzzCheck(picture.isNull(), "bytes that do not paste give no picture");
    if (status != TPasteStatus::Ok) {
        FuzzCheck(doc.SaveToBytes() == before, "a paste that fails leaves the document as it was");
        return 0;
    }
    FuzzNoteRead();
    FuzzCheck(!picture.isNull(), "bytes that paste give a picture");

    // 2. What was added is the selection, and only that.
    const TCounts now = CountsOf(doc);
    const TCounts added{now.Components - had.Components, now.Inputs - had.Inputs,
                        now.Outputs - had.Outputs, now.Links - had.Links};
    FuzzCheck(doc.SelectedCompList().size() == added.Components &&
                  doc.SelectedInputList().size() == added.Inputs &&
                  doc.SelectedOutputList().size() == added.Outputs &&
                  doc.SelectedLinkList().size() == added.Links,
              "a paste selects what it added");

    // 3. Copy, paste at a fixed point, copy: a second round gives the same bytes.
    const QByteArray copied = TClipboardCodec::Encode(doc);
    if (!copied.isEmpty()) {
        const QByteArray first = PasteAndCopy(copied, added);
        const QByteArray second = PasteAndCopy(first, added);
        FuzzCheck(first == second, "a pasted selection copies to the same bytes again");
    }

    // 4. The document with the pasted group goes on as the program would.
    ExerciseCircuit(doc, *Host);
    return 0;
}
