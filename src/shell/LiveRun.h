// Live simulation: while it is on, the active document runs until stable after every change that
// can change a value (an input value, an edit step, undo, redo, a library change, another tab
// becoming active). Changes are gathered and run once the event loop is free again, so that one
// user action gives one run however many notices it sends. A run builds only when the circuit
// changed since the document's last build (or the library did); an input change only settles.
#pragma once

#include "compiler/Settle.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>

class TCircuitDoc;

class TLiveRun : public QObject {
    Q_OBJECT
public:
    // `active` gives the document a run is for (the active one; nullptr: none); `shown` hears how
    // each run went, after the drawing shows its values.
    TLiveRun(std::function<TCircuitDoc*()> active,
             std::function<void(TCircuitDoc&, const TSettleResult&)> shown,
             QObject* parent = nullptr);

    bool On() const { return FOn; }
    // Turning it on runs the active document.
    void SetOn(bool on);

    // `doc` changed; an input value only when `inputs`. A document that is not the active one
    // runs when it becomes active (ActiveChanged).
    void Changed(TCircuitDoc* doc, bool inputs = false);
    // The library changed: every document builds at its next run.
    void LibraryChanged();
    // Another document became the active one.
    void ActiveChanged();
    // A document goes: whatever was kept of it is forgotten.
    void Forget(const TCircuitDoc* doc);

    // Runs what is pending now instead of waiting for the event loop (tests, and commands that
    // need the values at once). Nothing pending: nothing happens.
    void Flush();

    // Builds `doc` when its circuit or the library changed since its last build, then runs it
    // until stable: what a live run does.
    TSettleResult Run(TCircuitDoc& doc);

private:
    struct TSeen {
        uint64_t Edits = ~uint64_t(0); // the document's edit count at its last live run
        uint64_t Library = 0;          // the library generation it was built with
    };
    std::function<TCircuitDoc*()> FActive;
    std::function<void(TCircuitDoc&, const TSettleResult&)> FShown;
    bool FOn = false;
    bool FInputsPending = false;
    uint64_t FLibrary = 1;
    QHash<const TCircuitDoc*, TSeen> FSeen;
    QTimer FTimer;
};
