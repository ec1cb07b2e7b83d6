// The editor's clock: one tick of a document's clock input on the spot, or ticking at a rate on a
// thread of its own (TClockRunner) while the document shows the latest settled state at most 60
// times a second. The document's own simulation is left alone while the clock ticks a copy;
// each frame shows the copy's state (ShowSimulation), and Stop shows the last.
#pragma once

#include "compiler/ClockRunner.h"
#include "shell/core/Settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class TCircuitDoc;

class TClockControl : public QObject {
    Q_OBJECT
public:
    static constexpr int FrameMs = 16;

    // `status` hears what to show while ticking and when the clock stops ("... did not settle"
    // with `ok` false); `stopped` hears that the clock stopped, by Stop or by itself.
    TClockControl(std::function<void(TCircuitDoc&, const QString& text, bool ok)> status,
                  std::function<void()> stopped, QObject* parent = nullptr);
    ~TClockControl() override;

    // The input marker of `doc` that `clock` names when it is a 1-bit input; an error sentence
    // otherwise.
    static std::optional<size_t> ClockInput(const TCircuitDoc& doc, const TClockSetting& clock,
                                            QString* error);

    // One tick of `clock` in `doc` (built first when it changed): the clock input to 0 and run
    // until stable, then to 1 and run until stable. The result of the half that did not settle,
    // or of the last half.
    TSettleResult Tick(TCircuitDoc& doc, size_t clock);
    // Starts ticking `doc` at `hz` (0: as fast as possible). A clock ticking already stops first.
    void Start(TCircuitDoc& doc, size_t clock, double hz);
    // Stops ticking; the document shows the last state. Nothing when not ticking.
    void Stop();
    bool Ticking() const { return FRunner != nullptr; }
    TCircuitDoc* Doc() const { return FDoc; }
    uint64_t Ticks() const { return FShown.Ticks; }
    // Ticks a second over about the last second, 0 before it is known.
    double Rate() const { return FRate; }

    // The input values of `doc` changed: a ticking clock takes them at once.
    void InputsChanged(TCircuitDoc& doc);

private:
    void Frame();
    QString StatusText() const;

    std::function<void(TCircuitDoc&, const QString&, bool)> FStatus;
    std::function<void()> FStopped;
    TCircuitDoc* FDoc = nullptr;
    size_t FClock = 0;
    std::unique_ptr<TClockRunner> FRunner;
    TClockRunner::TSnapshot FShown;
    QTimer FTimer;
    QElapsedTimer FClockTime;
    std::deque<std::pair<qint64, uint64_t>> FSamples; // (ms since start, ticks) over ~1 s
    double FRate = 0;
};
