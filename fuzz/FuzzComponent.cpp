// libFuzzer harness of the component file reader (.ga). A component that reads is written and
// read back (the second write must equal the first), registered in a library of its own, placed
// in a circuit with its pins open, and built, checked and run there.
#include "FuzzSupport.h"

#include "library/LibComponent.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TLibComponent comp;
    QString key;
    if (!ReadComponentBytes(bytes, comp, key)) return 0;
    FuzzNoteRead();

    // 1. Write, read back, write again.
    const QByteArray written = ComponentFileBytes(comp, key);
    TLibComponent back;
    QString backKey;
    FuzzCheck(ReadComponentBytes(written, back, backKey), "a written component reads back");
    FuzzCheck(backKey == key && back.ClassName == comp.ClassName, "name and key read back");
    FuzzCheck(ComponentFileBytes(back, backKey) == written,
              "a component read back writes the same bytes");

    // 2. The component in a circuit: linking places its code and memory; running executes it.
    TFuzzHost host;
    comp.CompKey = key;
    const int inputs = int(comp.InputPosArray.size()), outputs = int(comp.OutputPosArray.size());
    host.Lib.AddComponent(std::move(comp));
    TCircuitDoc doc(host);
    if (doc.LoadFromBytes(OneComponentCircuit(key, inputs, outputs)) !=
        TCircuitDoc::TLoadStatus::Ok)
        return 0; // pin rows the document refuses
    ExerciseCircuit(doc, host);
    return 0;
}
