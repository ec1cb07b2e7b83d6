// Probes: the tool tip of a wire or a component pin tells the value its net had after the last
// run, that no source drives it, or that the circuit changed since the run.
#include "ViewFixture.h"

namespace {
using Probe = ViewTest;

TEST_F(Probe, WiresAndPinsTellTheValuesOfTheLastRun) {
    Choose(ecInput1);
    ClickAt({104, 97}); // pin (110, 100)
    Choose(GateId(QStringLiteral("Not")));
    ClickAt({200, 90}); // input (190, 100), output (240, 100)
    Choose(ecOutput1);
    ClickAt({400, 100});
    TIOMarker& in = *Doc().InputList()[0];
    TBaseComponent& gate = *Doc().ComponentList()[0];
    TIOMarker& out = *Doc().OutputList()[0];
    for (auto [from, to] : {std::pair{Aim(in, true), Aim(gate, false)},
                            std::pair{Aim(gate, true), Aim(out, false)}}) {
        Choose(ecLink);
        ClickAt(from);
        ClickAt(to);
    }
    ASSERT_EQ(Doc().LinkList().size(), 2u);
    const QString gateIn = QStringLiteral("Input pin 0 of ") + gate.Name();
    const QString gateOut = QStringLiteral("Output pin 0 of ") + gate.Name();

    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1: not run since the last change");
    EXPECT_EQ(View->ToolTipAt({190, 100}), gateIn + ": not run since the last change");

    in.SetValue(true);
    Doc().Compile();
    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1 = 1");
    EXPECT_EQ(View->ToolTipAt({150, 101}), "Link1 = 1") << "a pixel off the wire";
    EXPECT_EQ(View->ToolTipAt({315, 100}), "Link2 = 0");
    EXPECT_EQ(View->ToolTipAt({190, 100}), gateIn + " = 1");
    EXPECT_EQ(View->ToolTipAt({240, 100}), gateOut + " = 0");
    EXPECT_EQ(View->ToolTipAt({150, 140}), "") << "nothing there";

    // Setting an input is no change of the circuit: the probes keep the last run's values until
    // the next run.
    in.SetValue(false);
    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1 = 1");
    Doc().Compile();
    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1 = 0");
    EXPECT_EQ(View->ToolTipAt({315, 100}), "Link2 = 1");

    // A wire no source drives, after a run.
    Choose(ecLink);
    ClickAt({600, 300});
    ClickAt({700, 300});
    Send(QEvent::MouseButtonPress, ToSurface({700, 300}), Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, ToSurface({700, 300}), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(Doc().LinkList().size(), 3u);
    EXPECT_EQ(View->ToolTipAt({650, 300}), "Link3: not run since the last change");
    Doc().Compile();
    EXPECT_EQ(View->ToolTipAt({650, 300}), "Link3: no source");
    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1 = 0");

    // An edit makes every value stale until the next run, and so does taking it back.
    Choose(ecInput1);
    ClickAt({104, 297});
    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1: not run since the last change");
    Doc().Compile();
    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1 = 0");
    ASSERT_TRUE(Doc().Undo());
    EXPECT_EQ(View->ToolTipAt({150, 100}), "Link1: not run since the last change");
}
} // namespace
