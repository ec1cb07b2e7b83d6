/*
 * Ticks a document's clock input, once on the spot or continuously through a TClockRunner. Start
 * gives the runner a prepared copy of the simulation, and a timer then calls Frame, which fetches
 * the newest snapshot, shows it in the document and updates the measured rate. Every reported stop
 * ends in Frame, whether Stop asked for it or a half tick did not settle: it drops the runner,
 * forgets the document and then calls the callbacks.
 */
#include "shell/ClockControl.h"

#include "compiler/Clock.h"
#include "document/CrcDoc.h"

TClockControl::TClockControl(std::function<void(TCircuitDoc&, const QString&, bool)> status,
                             std::function<void()> stopped, QObject* parent)
    : QObject(parent), FStatus(std::move(status)), FStopped(std::move(stopped)) {
    FTimer.setInterval(FrameMs);
    connect(&FTimer, &QTimer::timeout, this, &TClockControl::Frame);
}

TClockControl::~TClockControl() {
    // The thread ends before the document may go; nobody is told any more.
    FTimer.stop();
    FRunner.reset();
}

std::optional<size_t> TClockControl::ClockInput(const TCircuitDoc& doc, const TClockSetting& clock,
                                                QString* error) {
    const auto& inputs = doc.InputList();
    // The first input with the marker's name decides; if it is wider than one bit, later inputs of
    // that name are not tried. The index returned is the position in InputList, which also numbers
    // the simulation's inputs.
    for (size_t k = 0; k < inputs.size(); ++k)
        if (inputs[k]->Name() == clock.Marker) {
            if (inputs[k]->Bits() == 1) return k;
            if (error)
                *error =
                    QStringLiteral("The clock input %1 is not a 1-bit input").arg(clock.Marker);
            return std::nullopt;
        }
    if (error)
        *error = clock.Marker.isEmpty()
                     ? QStringLiteral("No clock chosen: choose one with Run > Clock...")
                     : QStringLiteral("No 1-bit input named %1 for the clock").arg(clock.Marker);
    return std::nullopt;
}

namespace {
// `doc`'s simulation with the values its input markers hold now, built first when the circuit
// changed since its last build.
TSimulation Prepared(TCircuitDoc& doc) {
    if (!doc.BuildCurrent()) doc.Build();
    TSimulation sim = doc.Simulation();
    for (size_t k = 0; k < doc.InputList().size(); ++k)
        sim.SetInput(k, doc.InputList()[k]->Word());
    return sim;
}
} // namespace

TSettleResult TClockControl::Tick(TCircuitDoc& doc, size_t clock) {
    TSimulation sim = Prepared(doc);
    // The leading :: is needed, since the plain name would find this member function instead.
    const TTicks t = ::Tick(sim, clock, 1, TSettleResult::DefaultMaxRuns);
    doc.ShowSimulation(sim);
    if (!t.Settled) return t.Stopped;
    // A settled tick reports only the flag; the other fields keep their defaults.
    TSettleResult done;
    done.Settled = true;
    return done;
}

void TClockControl::Start(TCircuitDoc& doc, size_t clock, double hz) {
    // Must come before the fields are overwritten, so that the old clock's last state and message
    // still go to its own document.
    Stop();
    FDoc = &doc;
    FClock = clock;
    FShown = {};
    FSamples.clear();
    FRate = 0;
    FClockTime.start();
    FRunner = std::make_unique<TClockRunner>(Prepared(doc), clock, hz);
    FTimer.start();
    FStatus(doc, StatusText(), true);
}

void TClockControl::Stop() {
    if (!FRunner) return;
    // Frame cleans up only when Running() is false, so it relies on the runner having stopped by
    // the time this returns.
    FRunner->Stop();
    Frame(); // the last state, and the stop is reported there
}

void TClockControl::InputsChanged(TCircuitDoc& doc) {
    if (!FRunner || &doc != FDoc) return;
    // The clock input is left out because the runner drives it itself.
    for (size_t k = 0; k < doc.InputList().size(); ++k)
        if (k != FClock) FRunner->SetInput(k, doc.InputList()[k]->Word());
}

QString TClockControl::StatusText() const {
    QString text = QStringLiteral("Ticking: %1 ticks").arg(FShown.Ticks);
    if (FRate > 0) text += QStringLiteral(", %1 ticks/s").arg(qRound64(FRate));
    return text;
}

void TClockControl::Frame() {
    if (!FRunner || !FDoc) return;
    // Read before the snapshot is fetched: if the runner ends in between, the next frame still
    // collects its final state. The other way round, a last state arriving between the two calls
    // would be lost.
    const bool running = FRunner->Running();
    if (FRunner->Latest(FShown)) {
        FDoc->ShowSimulation(FShown.Sim);
        const qint64 now = FClockTime.elapsed();
        FSamples.emplace_back(now, FShown.Ticks);
        // Samples older than a second are dropped, but two stay so that a slow clock still has a
        // span to measure.
        while (FSamples.size() > 2 && now - FSamples.front().first > 1000)
            FSamples.pop_front();
        const auto& [t0, n0] = FSamples.front();
        // Samples of (0 ms, 0 ticks) and (500 ms, 5000 ticks) give 10000 ticks/s. The 200 ms
        // minimum also rules out a division by zero on the first sample.
        if (now - t0 >= 200) FRate = double(FShown.Ticks - n0) * 1000.0 / double(now - t0);
    }
    if (running) {
        FStatus(*FDoc, StatusText(), true);
        return;
    }
    // Stopped: by Stop, or by a half tick that did not settle.
    FTimer.stop();
    // Runner and document are cleared before the callbacks run, so Ticking() already answers false
    // inside them.
    TCircuitDoc& doc = *FDoc;
    FRunner.reset();
    FDoc = nullptr;
    if (FShown.Settled) {
        QString text = QStringLiteral("Stopped after %1 ticks").arg(FShown.Ticks);
        if (FRate > 0) text += QStringLiteral(", %1 ticks/s").arg(qRound64(FRate));
        FStatus(doc, text, true);
    } else {
        FStatus(doc, FShown.Stopped.Text(doc.Circuit()), false);
    }
    if (FStopped) FStopped();
}
