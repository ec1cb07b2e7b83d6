// The authoring and palette dialogs as widgets: the surface receives the mouse through Qt's event
// helpers, the Generate button draws a body for the frame, the compile button leads to the
// Install Component dialog with the new file's path, and the Configure Palette dialog's buttons
// follow its lists.
#include "authoring/ComponentCompiler.h"
#include "authoring/DefaultPictures.h"
#include "authoring/ui/AuthoringDialogs.h"
#include "authoring/ui/DesignSurfaceView.h"
#include "authoring/ui/NewComponentForm.h"
#include "library/ui/ConfigurePaletteForm.h"
#include "library/ui/InstallComponentForm.h"

#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Gives the widget tests a sandbox library with one tab of four components and a built full adder
// document. The document is made from the gate ids of the loaded library, so Init has to come
// before BuildFullAdder.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.IsValid());
        ASSERT_TRUE(host.Lib.Init(box.LibPath()));
        BuildFullAdder(doc, GateIdsOf(host.Lib));
        // The class name proposed by the form comes from this: "Full Adder" loses its space and
        // gains a T, giving TFullAdder, which is also the name of the compiled file.
        doc.SetDocName(QStringLiteral("Full Adder"));
        doc.Build();
    }

    // The order matters, as doc is constructed with host and must be destroyed before it.
    TAuthoringSandbox box;
    TFakeHost host;
    TCircuitDoc doc{host};
    int rebuilds = 0;
};

TEST_F(DialogsTest, TheSurfaceFollowsTheMouse) {
    TNewComponentForm form(host);
    form.SetDocument(&doc);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("New Component"));
    EXPECT_EQ(form.ClassNameEdit()->text(), QStringLiteral("TFullAdder"));
    EXPECT_EQ(form.StatusText(1), QStringLiteral(" Body image must be 31x41"));

    TDesignSurface& s = form.Surface();
    TDesignSurfaceView* view = form.SurfaceView();
    // One pixel beyond the frame's right side, where a press takes hold of the edge for resizing.
    const QPoint grip(s.FrameRight() + 1, 60);
    QTest::mouseMove(view, grip);
    QTest::mousePress(view, Qt::LeftButton, {}, grip);
    QTest::mouseMove(view, QPoint(s.FrameLeft() + 111, 60));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(s.FrameLeft() + 111, 60));
    // The frame is two pixels wider than the picture it encloses: releasing at 111 pixels from the
    // left gives a picture width of 111 and a frame width of 113. The status text names the
    // picture size, not the frame size.
    EXPECT_EQ(s.FrameWidth(), 113);
    EXPECT_EQ(form.StatusText(1), QStringLiteral(" Body image must be 111x41"));

    // The bottom edge dragged far down lengthens the scroll bar's range.
    const QPoint bottom(s.FrameLeft() + 10, 40 + s.FrameHeight() + 1);
    QTest::mouseMove(view, bottom);
    QTest::mousePress(view, Qt::LeftButton, {}, bottom);
    QTest::mouseMove(view, QPoint(bottom.x(), 600));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(bottom.x(), 600));
    EXPECT_GT(form.ScrollBar()->maximum(), 0);
    // The bar's range is taken from the surface; if the two differed, the end of the drawing could
    // be out of reach or the bar could run past it.
    EXPECT_EQ(form.ScrollBar()->maximum(), s.ScrollMax());
    form.ScrollBar()->setValue(30);
    // Unscrolled, the frame's top lies at 40, the value used for the bottom edge above; scrolling
    // by 30 moves it up to 10.
    EXPECT_EQ(s.FrameTop(), 10);
}

TEST_F(DialogsTest, GenerateDrawsABodyOfTheFrameSizeAgainEachTime) {
    TNewComponentForm form(host);
    form.SetDocument(&doc);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TDesignSurface& s = form.Surface();
    // No body exists until the button is pressed, so the sizes checked next can only come from the
    // click.
    ASSERT_TRUE(s.Body.Image.isNull());
    EXPECT_EQ(form.GenerateBtn()->text(), QStringLiteral("Generate"));

    QTest::mouseClick(form.GenerateBtn(), Qt::LeftButton);
    EXPECT_EQ(s.Body.Width(), 31);
    EXPECT_EQ(s.Body.Height(), 41);
    // Generate must draw something of its own for the document and not just hand out the stock
    // picture of the same size.
    EXPECT_NE(s.Body.Bytes, DefaultBody(31, 41).Bytes);
    // An empty list means the check has no complaints; otherwise its lines are printed with the
    // failure.
    EXPECT_TRUE(CheckNewComponent(s).isEmpty()) << CheckNewComponent(s).join('\n').toStdString();
    const QByteArray narrow = s.Body.Bytes;

    // A wider frame and another class name: the next press draws for them.
    const QPoint grip(s.FrameRight() + 1, 60);
    QTest::mouseMove(form.SurfaceView(), grip);
    QTest::mousePress(form.SurfaceView(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(form.SurfaceView(), QPoint(s.FrameLeft() + 81, 60));
    QTest::mouseRelease(form.SurfaceView(), Qt::LeftButton, {}, QPoint(s.FrameLeft() + 81, 60));
    // Asserted before the next click, since a drag that missed the edge would leave 31 and make
    // the later size checks misleading.
    ASSERT_EQ(s.ImageWidth(), 81);
    QTest::mouseClick(form.GenerateBtn(), Qt::LeftButton);
    EXPECT_EQ(s.Body.Width(), 81);
    EXPECT_EQ(s.Body.Height(), 41);
    const QByteArray wide = s.Body.Bytes;
    EXPECT_NE(wide, narrow);
    form.ClassNameEdit()->setText(QStringLiteral("TAdder"));
    QTest::mouseClick(form.GenerateBtn(), Qt::LeftButton);
    EXPECT_EQ(s.Body.Width(), 81);
    // The size is the same as before and only the class name differs, so a change in the bytes
    // shows that the name takes part in the drawing.
    EXPECT_NE(s.Body.Bytes, wide);
    EXPECT_TRUE(CheckNewComponent(s).isEmpty());
}

TEST_F(DialogsTest, CompilingOpensTheInstallationWithTheNewFile) {
    TAuthoringDialogs dialogs(host, nullptr, [this] { ++rebuilds; });
    TNewComponentForm& form = dialogs.NewComponentForm();
    // Sends the compiled file into the sandbox; it has to be set before the first compile click,
    // and the path checked below is built from the same folder.
    form.SetTempDir(box.TempPath());
    form.SetDocument(&doc);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A body of exactly the required size lets the check pass, so the click gets as far as writing
    // the file and asking the question.
    form.Surface().Body = DefaultBody(form.Surface().ImageWidth(), form.Surface().ImageHeight());
    host.Answers = {TMsgResult::Cancel};
    QTest::mouseClick(form.CompileBtn(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible()); // closed with Cancel, the file stays
    EXPECT_EQ(form.result(), QDialog::Rejected);
    const QString path =
        QFileInfo(box.TempPath() + QStringLiteral("TFullAdder.ga")).absoluteFilePath();
    EXPECT_TRUE(QFileInfo(path).isFile());

    form.show();
    // Set again after reopening so that the class name is the only fault; the warning list is
    // compared as a whole and must hold just that one line.
    form.Surface().Body = DefaultBody(form.Surface().ImageWidth(), form.Surface().ImageHeight());
    // The T prefix alone isn't a class name, as nothing follows it.
    form.ClassNameEdit()->setText(QStringLiteral("T"));
    QTest::mouseClick(form.CompileBtn(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible()); // a failed check keeps it open
    EXPECT_EQ(host.WarningLines, QStringList{QStringLiteral("Error, Invalid class name")});

    form.ClassNameEdit()->setText(QStringLiteral("TFullAdder"));
    host.Answers = {TMsgResult::Yes};
    QTest::mouseClick(form.CompileBtn(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Yes hands the path of the new file to the installation dialog, as an absolute path, which is
    // why the expected one was built with absoluteFilePath.
    EXPECT_EQ(dialogs.InstallComponentForm().Path(), path);

    // Installing reads the library again, which may number its components anew: the palette goes
    // back to the selection tool before it is rebuilt.
    // The installation opens once the event loop runs; the user picks the tab and installs.
    TInstallComponentForm& install = dialogs.InstallComponentForm();
    // -1 can't be a real count, so it would show that the rebuild callback never ran.
    int resetsAtRebuild = -1;
    // Notes the reset count at the moment of the rebuild. Reading it after the installation would
    // only show that a reset took place, not that it came first.
    install.SetPaletteRebuild([&] { resetsAtRebuild = host.OperationResets; });
    const int resets = host.OperationResets;
    // Queued instead of run at once, because the dialog isn't open yet; the clicks happen while
    // qWait below runs the event loop. With install as its context, the timer wouldn't fire if the
    // dialog were gone.
    QTimer::singleShot(0, &install, [&install] {
        install.TabBox()->setCurrentIndex(0);
        QTest::mouseClick(install.InstallBtn(), Qt::LeftButton);
    });
    QTest::qWait(50);
    QApplication::processEvents();
    EXPECT_FALSE(install.isVisible());
    // Stops the test here if no message came, since back() on an empty vector is undefined.
    ASSERT_FALSE(host.Messages.empty());
    EXPECT_EQ(host.Messages.back().Text, QStringLiteral("Component successfully installed"));
    EXPECT_EQ(resetsAtRebuild, resets + 1);
}

TEST_F(DialogsTest, InstallingThroughTheDialog) {
    TInstallComponentForm form(host);
    form.SetPaletteRebuild([this] { ++rebuilds; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.TabBox()->count(), 1);
    // No tab is chosen in advance, even though there is just one, so pressing Install straight
    // away leads to the request to select one. That is a plain notice without an icon, and the
    // dialog stays open.
    EXPECT_EQ(form.TabBox()->currentIndex(), -1);
    QTest::mouseClick(form.InstallBtn(), Qt::LeftButton);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0].Text, QStringLiteral("Please select the desired tab "));
    EXPECT_EQ(host.Messages[0].Icon, TMsgIcon::None);
    EXPECT_EQ(host.Messages[0].Buttons, int(mbOK));
    EXPECT_TRUE(form.isVisible());
    // A refusal the installer marks as an error comes with the error icon.
    form.TabBox()->setCurrentIndex(0);
    // The tab is chosen now, so the installer gets past the first refusal and fails on the file
    // that doesn't exist. Again the dialog stays open and no rebuild is asked for.
    form.SetPath(QStringLiteral("/nonexistent/TNothing.ga"));
    QTest::mouseClick(form.InstallBtn(), Qt::LeftButton);
    ASSERT_EQ(host.Messages.size(), 2u);
    EXPECT_EQ(host.Messages[1].Text, QStringLiteral("Error reading component file"));
    EXPECT_EQ(host.Messages[1].Icon, TMsgIcon::Error);
    EXPECT_EQ(host.Messages[1].Buttons, int(mbOK));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(DialogsTest, ConfigurePaletteButtonsFollowTheLists) {
    TConfigurePaletteForm form(host);
    form.SetPaletteRebuild([this] { ++rebuilds; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Waits for activation before clicking, because one arriving later would disable the buttons
    // the click had just enabled. The result of the wait is dropped, so the test goes on even
    // where the window never becomes active.
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form, 1000); // activation disables the buttons again
    ASSERT_EQ(form.TabListBox()->count(), 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(form.ToolButton(i)->isEnabled());
    const QRect first = form.TabListBox()->visualItemRect(form.TabListBox()->item(0));
    // The click goes to the viewport, since visualItemRect gives its rectangle in viewport
    // coordinates and the list widget itself doesn't receive the item clicks.
    QTest::mouseClick(form.TabListBox()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(form.CompListBox()->count(), 4);
    EXPECT_TRUE(form.ToolButton(0)->isEnabled());
    EXPECT_EQ(form.ToolButton(0)->toolTip(), QStringLiteral("Hide Tab"));
    QTest::mouseClick(form.ToolButton(0), Qt::LeftButton);
    // The hint turns from hiding to assigning at once, without the tab being selected again, and
    // the state in Config changes with it.
    EXPECT_EQ(form.ToolButton(0)->toolTip(), QStringLiteral("Assign Tab"));
    EXPECT_EQ(form.Config().Tabs()[0].State, tsHidden);
    EXPECT_FALSE(form.ACTIVTABBmp.isNull());
    EXPECT_FALSE(form.NOACTIVCOMPONENTBBmp.isNull());
}

} // namespace
