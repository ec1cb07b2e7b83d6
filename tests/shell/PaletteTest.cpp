// The palette pages: layout of the pages and buttons, the operation code set by clicks, group
// behaviour, page changes, reset and the scroller.
#include "library/ui/PalettePages.h"

#include "library/Lib.h"
#include "library/LibIndex.h"
#include "library/ui/PageScroller.h"
#include "library/ui/SpeedButton.h"
#include "support/TestLibrary.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a small library on disk, loads it and lays out a palette in a real tab widget. Palette is
// declared after Lib and Pages, so it is destroyed first, while the objects it was given still
// exist.
class PaletteTest : public ::testing::Test {
protected:
    TTestLibrary Dir;
    TLibrary Lib{99u};
    QTabWidget Pages;
    std::unique_ptr<TPalettePages> Palette;
    int LinkModeResets = 0; // choices handed to the owner
    // The start value is no button's tag: the arrow and the marker page use -1 to -11, components
    // 0 and up. A choice that was never handed on is therefore noticed.
    int32_t Handed = -100;  // the last one
    // The palette's choice, which must be the one it handed on last.
    int32_t Chosen() {
        EXPECT_EQ(Palette->Current(), Handed);
        return Palette->Current();
    }

    // Tabs: Gates (shown: And, Or, Not; Xor hidden), Hidden (hidden tab), Missing (no folder),
    // Empty (no shown item).
    void SetUp() override {
        ASSERT_TRUE(Dir.IsValid());
        std::vector<TIndexComponent> gates;
        for (const char* n : {"And", "Or", "Not", "Xor"}) {
            const QString cls = QString::fromLatin1(n);
            ASSERT_TRUE(Dir.AddComponentFile("Gates", cls, TestKey(cls)));
            // The second field is the shown flag, so Xor has a file and an index entry but must
            // get no button.
            gates.push_back({"T" + cls, cls == "Xor" ? 0 : 1, TestKey(cls), {}});
        }
        ASSERT_TRUE(Dir.AddComponentFile("Hidden", "Mux", TestKey("Mux")));
        ASSERT_TRUE(Dir.AddComponentFile("Empty", "Lone", TestKey("Lone")));
        ASSERT_TRUE(
            Dir.WriteIndex(LibIndexBytes({{"Gates", 1, gates},
                                          {"Hidden", 0, {{"TMux", 1, TestKey("Mux"), {}}}},
                                          {"Missing", 1, {}},
                                          {"Empty", 1, {{"TLone", 0, TestKey("Lone"), {}}}}})));
        ASSERT_TRUE(Lib.Init(Dir.Path()));
        Pages.resize(600, 64);
        // Stands in for the owner of the palette: it counts the calls and keeps the code, which
        // Chosen() later compares with the palette's own.
        Palette = std::make_unique<TPalettePages>(Lib, Pages, [this](int32_t tool) {
            ++LinkModeResets;
            Handed = tool;
        });
        Palette->LoadToPalettePages();
        Pages.show();
        // The clicks in the tests are real mouse events at button positions, so the window has to
        // be on screen and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Pages));
    }

    void Click(TSpeedButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

TEST_F(PaletteTest, PagesFollowTheShownTabsWithFoldersAndCountHiddenOnesInTheirGroup) {
    ASSERT_EQ(Palette->PageCount(), 3);
    EXPECT_EQ(Pages.tabText(0), "IOMarker");
    EXPECT_EQ(Pages.tabText(1), "Gates");
    EXPECT_EQ(Pages.tabText(2), "Empty");
    // The marker page has group 1, and a library tab has its position in the index plus 2: Gates
    // at 0 gives 2, Empty at 3 gives 5. Skipped tabs use up their number.
    EXPECT_EQ(Palette->Page(0)->GroupIndex(), 1);
    EXPECT_EQ(Palette->Page(1)->GroupIndex(), 2);
    EXPECT_EQ(Palette->Page(2)->GroupIndex(), 5); // tab 3: Hidden and Missing still count
    EXPECT_EQ(Pages.height(), 64);
}

TEST_F(PaletteTest, TheIOMarkerPageHoldsTheLinkTheMarkersAndThePoke) {
    TPalettePage* io = Palette->Page(0);
    EXPECT_EQ(io->Arrow()->geometry(), QRect(2, 2, 32, 32));
    EXPECT_EQ(io->Arrow()->Tag(), -1);
    EXPECT_TRUE(io->Arrow()->Down());
    // Ten buttons of 32 pixels plus a margin of 16 on both sides: 320 + 32 = 352.
    EXPECT_EQ(io->Panel()->width(), 352);
    const QStringList hints = {"Link",        "Input (1)",
                               "Output (1)",  "Input (8)",
                               "Output (8)",  "Input (16)",
                               "Output (16)", "Input (32)",
                               "Output (32)", "Poke: click an input to change its value"};
    ASSERT_EQ(io->Buttons().size(), 10);
    for (int k = 0; k < 10; ++k) {
        TSpeedButton* b = io->Buttons()[k];
        // The tags run down from -2 for Link to -11 for Poke, below the arrow's -1. Input (8) at k
        // = 3 has -5.
        EXPECT_EQ(b->Tag(), -2 - k);
        EXPECT_EQ(b->geometry(), QRect(16 + 32 * k, 0, 32, 32));
        EXPECT_EQ(b->toolTip(), hints[k]);
        EXPECT_FALSE(b->icon().isNull()) << k;
        EXPECT_FALSE(b->Down());
    }
}

TEST_F(PaletteTest, AComponentPageShowsItsShownItemsOnly) {
    TPalettePage* gates = Palette->Page(1);
    ASSERT_EQ(gates->Buttons().size(), 3);
    // Three buttons and the two margins make 96 + 32 = 128. A page without buttons drops the
    // margins as well and has width 0.
    EXPECT_EQ(gates->Panel()->width(), 128);
    QStringList hints;
    for (TSpeedButton* b : gates->Buttons()) {
        hints << b->toolTip();
        // A component button's tag is its index in the registered components, so it is never
        // negative and cannot be confused with the built-in codes.
        EXPECT_EQ(Lib.RegComponents()[size_t(b->Tag())].ClassName, b->toolTip());
    }
    EXPECT_EQ(hints, QStringList({"And", "Or", "Not"}));
    TPalettePage* empty = Palette->Page(2);
    EXPECT_TRUE(empty->Buttons().isEmpty());
    EXPECT_EQ(empty->Panel()->width(), 0);
}

TEST_F(PaletteTest, ClicksSetTheOperationCodeAndKeepOneButtonDownPerPage) {
    TPalettePage* io = Palette->Page(0);
    Click(io->Buttons()[3]); // Input (8)
    EXPECT_EQ(Chosen(), -5);
    EXPECT_TRUE(io->Buttons()[3]->Down());
    EXPECT_FALSE(io->Arrow()->Down());
    EXPECT_EQ(LinkModeResets, 1);
    Click(io->Buttons()[0]); // Link
    EXPECT_EQ(Chosen(), -2);
    EXPECT_FALSE(io->Buttons()[3]->Down());
    Click(io->Buttons()[0]); // again: stays chosen
    EXPECT_EQ(Chosen(), -2);
    EXPECT_TRUE(io->Buttons()[0]->Down());
    Click(io->Arrow());
    EXPECT_EQ(Chosen(), -1);
    EXPECT_TRUE(io->Arrow()->Down());
    for (TSpeedButton* b : io->Buttons())
        EXPECT_FALSE(b->Down());
    Click(io->Arrow()); // the arrow stays down too
    EXPECT_TRUE(io->Arrow()->Down());
    // Five clicks, five calls: clicking a button that is already down is also handed on, although
    // the choice does not change.
    EXPECT_EQ(LinkModeResets, 5);
}

TEST_F(PaletteTest, SwitchingPagesChoosesTheArrowOfTheNewPage) {
    Pages.setCurrentIndex(1);
    TPalettePage* gates = Palette->Page(1);
    Click(gates->Buttons()[1]);
    EXPECT_EQ(Chosen(), gates->Buttons()[1]->Tag());
    EXPECT_GE(Chosen(), 0);
    QTest::mouseClick(Pages.tabBar(), Qt::LeftButton, {}, Pages.tabBar()->tabRect(0).center());
    EXPECT_EQ(Pages.currentIndex(), 0);
    EXPECT_EQ(Chosen(), -1);
    EXPECT_TRUE(Palette->Page(0)->Arrow()->Down());
    // The page left keeps its look.
    EXPECT_TRUE(gates->Buttons()[1]->Down());
}

TEST_F(PaletteTest, ResetOperationPutsEveryPageOnItsArrow) {
    Click(Palette->Page(0)->Buttons()[5]);
    // Sets the look of a second page by hand, so that the reset has a page to repair that is
    // neither visible nor the source of the current choice.
    Palette->Page(1)->Buttons()[0]->SetDown(true);
    Palette->Page(1)->Arrow()->SetDown(false);
    Palette->ResetOperation();
    EXPECT_EQ(Chosen(), -1);
    for (int i = 0; i < Palette->PageCount(); ++i) {
        EXPECT_TRUE(Palette->Page(i)->Arrow()->Down()) << i;
        for (TSpeedButton* b : Palette->Page(i)->Buttons())
            EXPECT_FALSE(b->Down());
    }
}

TEST_F(PaletteTest, RebuildingKeepsTheOperationButPutsTheArrowsDown) {
    Click(Palette->Page(0)->Buttons()[2]);
    Palette->LoadToPalettePages();
    // The code of Output (1) outlives the rebuild although no button shows it any more; the look
    // and the choice are separate here.
    EXPECT_EQ(Chosen(), -4);
    EXPECT_EQ(Palette->PageCount(), 3);
    EXPECT_TRUE(Palette->Page(0)->Arrow()->Down());
    for (TSpeedButton* b : Palette->Page(0)->Buttons())
        EXPECT_FALSE(b->Down());
}

TEST_F(PaletteTest, TheScrollerHoldsWholeButtonsAndScrollsOneButtonAStep) {
    TPalettePage* io = Palette->Page(0);
    io->resize(300, io->height());
    // The scroller starts at x = 36, which leaves 264 of the 300 pixels. Eight whole buttons fit,
    // 8 * 32 = 256, and the remaining 8 pixels stay unused.
    EXPECT_EQ(io->Scroller()->width(), 256);
    EXPECT_EQ(io->Scroller()->geometry().topLeft(), QPoint(36, 2));
    // Sizing again must not change a width that is already a whole number of buttons.
    Palette->PaletteResize();
    EXPECT_EQ(io->Scroller()->width(), 256);
    // The panel (352) is wider than the scroller: it scrolls one button per step, within range.
    EXPECT_EQ(io->Scroller()->MaxPosition(), 96);
    io->Scroller()->PageScroll(5);
    // Only the sign of the argument counts: 5 moves one button of 32 pixels, and the panel shifts
    // left by the same amount.
    EXPECT_EQ(io->Scroller()->Position(), 32);
    EXPECT_EQ(io->Panel()->x(), -32);
    for (int i = 0; i < 3; ++i)
        io->Scroller()->PageScroll(1);
    // Three more steps would reach 32 + 96 = 128, so the position stops at the maximum of 96.
    EXPECT_EQ(io->Scroller()->Position(), 96);
    io->Scroller()->PageScroll(-4);
    // One step back from 96, although the argument was -4.
    EXPECT_EQ(io->Scroller()->Position(), 64);
}

} // namespace
