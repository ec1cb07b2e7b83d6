// The Warning dialog, the About box and the IO Results dialog.
#include "compiler/ui/IOResults.h"
#include "shell/About.h"
#include "shell/Warning.h"

#include "document/CrcDoc.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Drives three dialogs through the widgets they expose and compares the texts and states found
// there. The warning form is filled by a direct call, while the results form pulls its document
// through a callback each time it is shown. Showing and hiding matter in the other two tests as
// well: the About box runs its animation timer just while visible, and the results list is read
// only after the form has been shown.
TEST(WarningDialog, ShowsTheCallersCaptionAndOneLinePerFinding) {
    TWarningForm form;
    form.SetFindings("Error", {"No Inputs", "No Outputs"});
    EXPECT_EQ(form.windowTitle(), "Error");
    EXPECT_EQ(form.Memo()->toPlainText(), "No Inputs\nNo Outputs");
    EXPECT_EQ(form.Lines(), QStringList({"No Inputs", "No Outputs"}));
    EXPECT_TRUE(form.Memo()->isReadOnly());
    EXPECT_EQ(form.size(), QSize(482, 253));
    EXPECT_EQ(form.OkButton()->text(), "Ok");
    // A second call replaces the earlier findings, and an empty list gives no lines at all, not
    // one empty line.
    form.SetFindings("Warning", {});
    EXPECT_TRUE(form.Lines().isEmpty());
    // Shown first, since the check for a hidden form after the click would otherwise hold without
    // any click.
    form.show();
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(AboutBox, ShowsNameAndVersionAndAnimatesEveryTenthOfASecond) {
    TAboutBox box;
    EXPECT_EQ(box.ProductLabel()->text(), "Wirebook");
    EXPECT_TRUE(box.VersionLabel()->text().startsWith("Version "));
    EXPECT_EQ(box.Timer().interval(), 100);
    EXPECT_FALSE(box.Timer().isActive());
    box.show();
    EXPECT_TRUE(box.Timer().isActive());
    // Read before the event loop runs, so that the first tick is seen as a change.
    const int step = box.Picture()->Step();
    QSignalSpy ticks(&box.Timer(), &QTimer::timeout);
    // Runs the event loop until the first tick; 1000 ms leaves ten intervals for a slow machine.
    ASSERT_TRUE(ticks.wait(1000));
    EXPECT_NE(box.Picture()->Step(), step);
    // Four steps bring the inputs back where they started.
    box.Timer().stop();
    const int now = box.Picture()->Step();
    box.Picture()->Advance();
    EXPECT_NE(box.Picture()->Step(), now);
    // Three more steps after the one above complete the cycle of four.
    for (int i = 0; i < 3; ++i)
        box.Picture()->Advance();
    EXPECT_EQ(box.Picture()->Step(), now);
    box.hide();
    EXPECT_FALSE(box.Timer().isActive());
}

TEST(IOResultsDialog, ListsEveryMarkerWithItsBits) {
    TFakeHost host;
    TCircuitDoc doc(host);
    TCircuitBuilder b(doc);
    b.AddInput(ecInput1, 100, 100, "A")->SetValue(true);
    b.AddInput(ecInput8, 100, 200, "In")->SetIntVal(5);
    b.AddOutput(ecOutput1, 300, 100, "Y");
    TIOResultsForm form;
    EXPECT_EQ(form.windowTitle(), "IO Results");
    // The form gets a pointer to the live document, which therefore has to outlive its use;
    // declared earlier, it is destroyed after the form.
    form.SetDocumentProvider([&doc]() -> const TCircuitDoc* { return &doc; });
    form.show();
    QTreeWidget* in = form.InputView();
    ASSERT_EQ(in->topLevelItemCount(), 2);
    EXPECT_EQ(in->topLevelItem(0)->text(0), "A - 1");
    // A one-bit marker has its value in its own row and gets no rows for bits.
    EXPECT_EQ(in->topLevelItem(0)->childCount(), 0);
    QTreeWidgetItem* bus = in->topLevelItem(1);
    EXPECT_EQ(bus->text(0), "In - 5");
    // Bits are listed lowest first: 5 is 0000 0101, so #0 and #2 are 1.
    QStringList bits;
    for (int i = 0; i < bus->childCount(); ++i)
        bits << bus->child(i)->text(0);
    EXPECT_EQ(bits, QStringList({"#0 - 1", "#1 - 0", "#2 - 1", "#3 - 0", "#4 - 0", "#5 - 0",
                                 "#6 - 0", "#7 - 0"}));
    ASSERT_EQ(form.OutputView()->topLevelItemCount(), 1);
    EXPECT_EQ(form.OutputView()->topLevelItem(0)->text(0), "Y - 0");
    // Shown again, it lists the document as it is now.
    form.hide();
    b.AddOutput(ecOutput1, 300, 300, "Z");
    form.show();
    EXPECT_EQ(form.OutputView()->topLevelItemCount(), 2);
    // A null document empties the list instead of leaving the old rows.
    form.Fill(nullptr);
    EXPECT_EQ(form.InputView()->topLevelItemCount(), 0);
}

} // namespace
