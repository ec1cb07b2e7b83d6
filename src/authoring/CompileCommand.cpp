/*
 * Builds the document first, then refuses only check result 1.
 */
#include "authoring/CompileCommand.h"

#include "document/CrcDoc.h"

bool PrepareCompileComponent(TCircuitDoc& doc) {
    doc.Build();
    return doc.Analize() != 1;
}
