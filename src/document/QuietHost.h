// A host for a document nobody looks at (built aside, measured or fuzzed): status texts, repaints,
// the inspector, the palette and Close are ignored, every message box answers OK, every view option
// is on. Subclasses give the library.
#pragma once

#include "document/DocHost.h"

class TQuietHost : public TDocHost {
public:
    bool HighlightingLink() const override { return true; }
    bool IOLabel() const override { return true; }
    bool CompLabel() const override { return true; }
    void ShowPointer(TCircuitDoc*, int32_t, int32_t) override {}
    void ShowModified(TCircuitDoc*, bool) override {}
    void RepaintDocument(TCircuitDoc*) override {}
    void RefreshInspector(TCircuitDoc*) override {}
    void ResetOperation() override {}
    void CloseActiveDocument() override {}
    TMsgResult MessageBox(const QString&, TMsgIcon, int) override { return TMsgResult::Ok; }
    void ShowWarning(const QString&, const QStringList&) override {}
};
