// The host of a document built aside (never shown): another host's library and view options; no
// status bar, repaints, inspector, palette or messages.
#pragma once

#include "document/QuietHost.h"

class TScratchHost : public TQuietHost {
public:
    explicit TScratchHost(TDocHost& from) : FFrom(from) {}

    TLibrary& Library() override { return FFrom.Library(); }
    bool HighlightingLink() const override { return FFrom.HighlightingLink(); }
    bool IOLabel() const override { return FFrom.IOLabel(); }
    bool CompLabel() const override { return FFrom.CompLabel(); }

private:
    TDocHost& FFrom;
};
