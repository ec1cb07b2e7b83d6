// The host of a document built aside (never shown): another host's library and view options; no
// status bar, repaints, inspector, palette or messages.
#pragma once

#include "model/DocHost.h"

class TScratchHost : public TDocHost {
public:
    explicit TScratchHost(TDocHost& from) : FFrom(from) {}

    TLibrary& Library() override { return FFrom.Library(); }
    bool HighlightingLink() const override { return FFrom.HighlightingLink(); }
    bool IOLabel() const override { return FFrom.IOLabel(); }
    bool CompLabel() const override { return FFrom.CompLabel(); }
    void SetStatusText(int, const QString&) override {}
    void RepaintDocument(TCircuitDoc*) override {}
    void RefreshInspector(TCircuitDoc*) override {}
    void ResetOperation() override {}
    void CloseActiveDocument() override {}
    TMsgResult MessageBox(const QString&, TMsgIcon, int) override { return TMsgResult::Ok; }
    void ShowWarning(const QString&, const QStringList&) override {}

private:
    TDocHost& FFrom;
};
