// The editor's clock on the shipped counter: Tick counts one per tick and clears with Clr, a clock
// ticking on its own thread counts exactly the ticks it reports, Live Mode and pokes keep up with
// it, and a clock that stops for a tick that does not settle says so.
#include "ExampleForm.h"

#include "shell/ClockControl.h"
#include "shell/LiveRun.h"

#include <QElapsedTimer>
#include <QLabel>

namespace {

class ClockExamples : public ExampleForm {
protected:
    // Lets the event loop run (the clock's frames) until `done` or 20 s.
    static bool WaitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    // The counter, cleared by a tick with Clr high, Clr low again.
    TCircuitDoc& OpenCleared() {
        TCircuitDoc& doc = Open("Counter4");
        Set(doc, "Clr", 1);
        Form->ActTick->trigger();
        Set(doc, "Clr", 0);
        EXPECT_EQ(Get(doc, "Q"), 0u);
        return doc;
    }
};

TEST_F(ClockExamples, TickCountsOnePerTickAndClearsWithClr) {
    TCircuitDoc& doc = Open("Counter4");
    // The counter's clock input is named Clk: it is the clock without being chosen.
    EXPECT_EQ(Form->ClockOf(&doc).Marker, QStringLiteral("Clk"));
    Set(doc, "Clr", 1);
    Form->ActTick->trigger();
    EXPECT_EQ(Get(doc, "Q"), 0u);
    EXPECT_EQ(Form->StatusText(4), QStringLiteral("Tick: stable"));
    Set(doc, "Clr", 0);
    for (uint32_t n = 1; n <= 20; ++n) {
        Form->ActTick->trigger();
        ASSERT_EQ(Get(doc, "Q"), n % 16) << "tick " << n;
        ASSERT_EQ(Marker(doc.InputList(), "Clk")->Word(), 1u) << "a tick ends with the clock high";
    }
    Set(doc, "Clr", 1);
    Form->ActTick->trigger();
    EXPECT_EQ(Get(doc, "Q"), 0u);
    // A choice naming no 1-bit input is refused with a message and ticks nothing.
    Form->SetClockOf(&doc, {QStringLiteral("Q"), 0});
    Form->ActTick->trigger();
    EXPECT_EQ(Form->StatusText(4), QStringLiteral("No 1-bit input named Q for the clock"));
    Form->ActTicking->trigger();
    EXPECT_FALSE(Form->Clock().Ticking());
    EXPECT_FALSE(Form->ActTicking->isChecked());
}

TEST_F(ClockExamples, TickingCountsTheTicksItReportsAndStops) {
    TCircuitDoc& doc = OpenCleared();
    Form->ActLive->setChecked(true);
    Form->ActLiveExecute();
    Form->SetClockOf(&doc, {QStringLiteral("Clk"), 0}); // as fast as possible
    Form->ActTicking->trigger();
    ASSERT_TRUE(Form->Clock().Ticking());
    EXPECT_TRUE(Form->ActTicking->isChecked());
    EXPECT_EQ(Form->ActTicking->text(), QStringLiteral("Stop Ticking"));
    // The drawing follows: the shown count moves while the clock ticks.
    ASSERT_TRUE(WaitFor([&] { return Form->Clock().Ticks() >= 300 && Get(doc, "Q") != 0; }));
    EXPECT_TRUE(Form->StatusText(4).startsWith(QStringLiteral("Ticking: ")));
    // A poke while ticking goes to the clock: Clr high clears and holds the count at 0.
    Marker(doc.InputList(), "Clr")->SetValue(true);
    Form->InputChanged(&doc);
    ASSERT_TRUE(WaitFor([&] { return Get(doc, "Q") == 0; }));
    Marker(doc.InputList(), "Clr")->SetValue(false);
    Form->InputChanged(&doc);
    const uint64_t afterClear = Form->Clock().Ticks();
    ASSERT_TRUE(WaitFor([&] { return Form->Clock().Ticks() > afterClear + 100; }));

    Form->ActTicking->trigger(); // stop
    EXPECT_FALSE(Form->Clock().Ticking());
    EXPECT_FALSE(Form->ActTicking->isChecked());
    const QString status = Form->StatusText(4);
    ASSERT_TRUE(status.startsWith(QStringLiteral("Stopped after "))) << status.toStdString();
    // The status bar's count is the clock's.
    const uint64_t ticks = status.mid(14).section(QLatin1Char(' '), 0, 0).toULongLong();
    EXPECT_EQ(ticks, Form->Clock().Ticks());
    // Ticked again by hand from here, the counter goes on from what it shows.
    const uint32_t shown = Get(doc, "Q");
    Form->ActTick->trigger();
    EXPECT_EQ(Get(doc, "Q"), (shown + 1) % 16);
}

// From a clear, N ticks on the clock thread leave Q = N mod 16, with N the count the status bar
// shows when the clock stops.
TEST_F(ClockExamples, TheCountEqualsTheTicksDoneModuloSixteen) {
    TCircuitDoc& doc = OpenCleared();
    for (double hz : {0.0, 500.0}) {
        const uint32_t before = Get(doc, "Q");
        Form->SetClockOf(&doc, {QStringLiteral("Clk"), hz});
        Form->ActTicking->trigger();
        ASSERT_TRUE(WaitFor([&] { return Form->Clock().Ticks() >= 37; }));
        Form->ActTicking->trigger();
        const QString status = Form->StatusText(4);
        ASSERT_TRUE(status.startsWith(QStringLiteral("Stopped after "))) << status.toStdString();
        const uint64_t ticks = status.mid(14).section(QLatin1Char(' '), 0, 0).toULongLong();
        EXPECT_GE(ticks, 37u);
        EXPECT_EQ(Get(doc, "Q"), uint32_t((before + ticks) % 16)) << hz << " Hz, " << ticks;
    }
    // An edit stops the clock first.
    Form->ActTicking->trigger();
    ASSERT_TRUE(Form->Clock().Ticking());
    Form->EditBegins(&doc);
    EXPECT_FALSE(Form->Clock().Ticking());
}
} // namespace
