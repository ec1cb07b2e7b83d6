#include "authoring/CompileCommand.h"

#include "model/CrcDoc.h"

bool PrepareCompileComponent(TCircuitDoc& doc) {
    doc.Build();
    return doc.Analize() != 1;
}
