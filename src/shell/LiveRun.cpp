/*
 * Decides when the active document is due for a live run and performs it. Notices only leave a
 * mark (FInputsPending, FLibrary, or an entry in FSeen) and start the zero-delay timer. Flush
 * compares the marks with the document's state, and Run records the edit count and library
 * generation it ran with.
 */
#include "shell/LiveRun.h"

#include "document/CrcDoc.h"

TLiveRun::TLiveRun(std::function<TCircuitDoc*()> active,
                   std::function<void(TCircuitDoc&, const TSettleResult&)> shown, QObject* parent)
    : QObject(parent), FActive(std::move(active)), FShown(std::move(shown)) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(0);
    connect(&FTimer, &QTimer::timeout, this, &TLiveRun::Flush);
}

void TLiveRun::SetOn(bool on) {
    if (on == FOn) return;
    FOn = on;
    if (!on) {
        FTimer.stop();
        return;
    }
    // Whatever the document shows now may be from before anything that happened while off.
    if (TCircuitDoc* doc = FActive ? FActive() : nullptr) FSeen[doc].Edits = ~uint64_t(0);
    FTimer.start();
}

void TLiveRun::Changed(TCircuitDoc* doc, bool inputs) {
    if (!FOn || !doc) return;
    if (doc != (FActive ? FActive() : nullptr)) {
        // Runs when it is shown again.
        FSeen[doc].Edits = ~uint64_t(0);
        return;
    }
    if (inputs) FInputsPending = true;
    FTimer.start();
}

void TLiveRun::LibraryChanged() {
    ++FLibrary;
    if (FOn) FTimer.start();
}

void TLiveRun::ActiveChanged() {
    FInputsPending = false;
    if (FOn) FTimer.start();
}

void TLiveRun::Forget(const TCircuitDoc* doc) {
    FSeen.remove(doc);
}

void TLiveRun::Flush() {
    // A direct call also cancels the queued one.
    FTimer.stop();
    TCircuitDoc* doc = FOn && FActive ? FActive() : nullptr;
    if (!doc) return;
    // The lookup adds an entry for a new document; its all-ones edit count makes the first run
    // due.
    const TSeen& seen = FSeen[doc];
    // An edit step, undo, redo or read moves the edit count; a save or a selection does not.
    const bool due = FInputsPending || seen.Edits != doc->EditCount() || seen.Library != FLibrary;
    // Cleared before the run, so an input change reported during it stays pending.
    FInputsPending = false;
    if (!due) return;
    const TSettleResult result = Run(*doc);
    FShown(*doc, result);
}

TSettleResult TLiveRun::Run(TCircuitDoc& doc) {
    TSeen& seen = FSeen[&doc];
    TSettleResult result;
    if (!doc.BuildCurrent() || seen.Library != FLibrary)
        result = doc.RunUntilStable(TSettleResult::DefaultMaxRuns);
    else
        result = doc.Settle(TSettleResult::DefaultMaxRuns);
    // Read after the run, so the recorded count includes any change the run made.
    seen.Edits = doc.EditCount();
    seen.Library = FLibrary;
    return result;
}
