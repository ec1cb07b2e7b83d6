// The Run menu's live half: Live Mode, the clock (Clock..., Tick, Start/Stop Ticking), and what
// the documents report of input values changed by hand and of edits about to begin.
#include "compiler/ui/IOResults.h"
#include "document/CrcDoc.h"
#include "shell/ClockControl.h"
#include "shell/ClockForm.h"
#include "shell/DocView.h"
#include "shell/LiveRun.h"
#include "shell/Main.h"

#include <QAction>
#include <QLabel>

void TMainForm::CreateLiveActions() {
    AddActions({
        {&ActLive, "Live Mode", {QKeySequence(Qt::CTRL | Qt::Key_L)}, "live", nullptr},
        {&ActClock,
         "Clock...",
         {QKeySequence(Qt::CTRL | Qt::Key_F6)},
         "",
         &TMainForm::ActClockExecute},
        {&ActTick, "Tick", {QKeySequence(Qt::Key_F6)}, "tick", &TMainForm::ActTickExecute},
        {&ActTicking, "Start Ticking", {QKeySequence(Qt::SHIFT | Qt::Key_F6)}, "ticking", nullptr},
    });
    ActLive->setCheckable(true);
    connect(ActLive, &QAction::triggered, this, &TMainForm::ActLiveExecute);
    ActTicking->setCheckable(true);
    connect(ActTicking, &QAction::triggered, this, &TMainForm::ActTickingExecute);

    // A document the clock ticks shows the clock's state; live runs wait until it stops.
    FLive =
        new TLiveRun([this] { return FClock && FClock->Doc() == ActivDoc ? nullptr : ActivDoc; },
                     [this](TCircuitDoc& doc, const TSettleResult& result) {
                         ShowLiveResult(doc, result.Text(doc.Circuit()), result.Settled);
                     },
                     this);
    FClock = new TClockControl(
        [this](TCircuitDoc& doc, const QString& text, bool ok) { ShowLiveResult(doc, text, ok); },
        [this] {
            ActTicking->setChecked(false);
            ActTicking->setText(QStringLiteral("Start Ticking"));
        },
        this);
    FClockForm = new TClockForm(this);
}

void TMainForm::ShowLiveResult(TCircuitDoc& doc, const QString& text, bool ok) {
    if (&doc != ActivDoc) return;
    ShowRunResult(text, ok);
    if (FIOResults->isVisible()) FIOResults->Fill(&doc);
    // Not every frame of a ticking clock: its last state is shown when it stops.
    if (!FClock->Ticking()) ObjectInspector->RefreshWindow();
}

void TMainForm::ActLiveExecute() {
    FLive->SetOn(ActLive->isChecked());
}

TClockSetting TMainForm::ClockOf(TCircuitDoc* doc) {
    if (!doc) return {};
    if (auto it = FClocks.constFind(doc); it != FClocks.constEnd()) return *it;
    // Read from the settings file once; from then on the session's choice stands.
    if (!doc->DocPath().isEmpty())
        if (const auto kept = ReadClockSetting(FSettingsPath, doc->DocPath()))
            return FClocks[doc] = *kept;
    // A circuit with one input named like a clock needs no choosing.
    for (const auto& m : doc->InputList())
        if (m->Bits() == 1 && m->Name().compare(QStringLiteral("Clk"), Qt::CaseInsensitive) == 0)
            return {m->Name(), 0};
    return {};
}

void TMainForm::SetClockOf(TCircuitDoc* doc, const TClockSetting& clock) {
    if (!doc) return;
    FClocks[doc] = clock;
    // Beside the other settings, keyed by the file: the circuit file stays as it is.
    if (!doc->DocPath().isEmpty()) WriteClockSetting(FSettingsPath, doc->DocPath(), clock);
}

void TMainForm::ActClockExecute() {
    if (!ActivDoc) return;
    QStringList inputs;
    for (const auto& m : ActivDoc->InputList())
        if (m->Bits() == 1) inputs << m->Name();
    FClockForm->SetChoice(inputs, ClockOf(ActivDoc));
    if (ExecDialog(*FClockForm) != QDialog::Accepted || inputs.isEmpty()) return;
    const bool ticking = FClock->Doc() == ActivDoc;
    SetClockOf(ActivDoc, FClockForm->Choice());
    // A new rate takes effect at once.
    if (ticking) {
        FClock->Stop();
        ActTicking->setChecked(true);
        ActTickingExecute();
    }
}

void TMainForm::ActTickExecute() {
    if (!ActivDoc) return;
    if (FClock->Ticking()) FClock->Stop();
    QString error;
    const std::optional<size_t> clock =
        TClockControl::ClockInput(*ActivDoc, ClockOf(ActivDoc), &error);
    if (!clock) {
        ShowRunResult(error, false);
        return;
    }
    const TSettleResult result = FClock->Tick(*ActivDoc, *clock);
    ShowLiveResult(*ActivDoc,
                   result.Settled ? QStringLiteral("Tick: stable")
                                  : result.Text(ActivDoc->Circuit()),
                   result.Settled);
}

void TMainForm::ActTickingExecute() {
    if (!ActivDoc || FClock->Ticking()) {
        FClock->Stop(); // unchecks the action
        return;
    }
    QString error;
    const TClockSetting setting = ClockOf(ActivDoc);
    const std::optional<size_t> clock = TClockControl::ClockInput(*ActivDoc, setting, &error);
    if (!clock) {
        ActTicking->setChecked(false);
        ShowRunResult(error, false);
        return;
    }
    if (TDocView* view = ViewOf(ActivDoc)) view->CloseValueEditor();
    ActTicking->setChecked(true);
    ActTicking->setText(QStringLiteral("Stop Ticking"));
    FClock->Start(*ActivDoc, *clock, setting.Hz);
}

void TMainForm::EditBegins(TCircuitDoc* doc) {
    if (doc == FClock->Doc()) FClock->Stop();
    if (TDocView* view = ViewOf(doc)) view->CloseValueEditor();
}

void TMainForm::InputChanged(TCircuitDoc* doc) {
    if (!doc) return;
    if (doc == ActivDoc) ObjectInspector->RefreshWindow();
    if (doc == FClock->Doc()) {
        FClock->InputsChanged(*doc);
        return;
    }
    FLive->Changed(doc, true);
}

void TMainForm::EditInputValue(TCircuitDoc* doc, TIOMarker& marker) {
    if (TDocView* view = ViewOf(doc)) view->EditInputValue(marker);
}
