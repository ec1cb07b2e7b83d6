// libFuzzer harness of the circuit file reader (.wbk), over the shipped library. A circuit that
// reads is built, checked, run, saved and read back.
#include "FuzzSupport.h"

namespace {
TFuzzHost* Host = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Host = NewLibraryHost(); // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TCircuitDoc doc(*Host);
    QString unknown;
    if (doc.LoadFromBytes(bytes, &unknown) != TCircuitDoc::TLoadStatus::Ok) return 0;
    FuzzNoteRead();
    ExerciseCircuit(doc, *Host);
    return 0;
}
