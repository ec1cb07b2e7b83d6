/*
 * Fills the tab widget with palette pages: a fixed page of markers, then one page for each library
 * tab that is shown and has a folder. Each page holds an arrow button for the selection tool and a
 * scrolled panel of component buttons, of which at most one should be down. Clicks end in Choose,
 * which records the button's tag as the current tool and reports it to the callback. FRebuilding
 * silences TabChange while pages are removed and added.
 */
#include "library/ui/PalettePages.h"

#include "library/Lib.h"
#include "library/ui/PageScroller.h"
#include "library/ui/SpeedButton.h"
#include "model/LinkNode.h"

#include <QDir>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <iterator>

namespace {
// The arrow button stands to the left of this offset, outside the scroller, so it stays in place
// while the row moves.
constexpr int kScrollerLeft = 36;

struct TMarkerButton {
    int32_t Code;
    const char* Hint;
    const char* Picture;
};
// The IOMarker page, in button order.
constexpr TMarkerButton kMarkerButtons[] = {
    {ecLink, "Link", "LINK"},
    {ecInput1, "Input (1)", "INPUT"},
    {ecOutput1, "Output (1)", "OUTPUT"},
    {ecInput8, "Input (8)", "INPUT8"},
    {ecOutput8, "Output (8)", "OUTPUT8"},
    {ecInput16, "Input (16)", "INPUT16"},
    {ecOutput16, "Output (16)", "OUTPUT16"},
    {ecInput32, "Input (32)", "INPUT32"},
    {ecOutput32, "Output (32)", "OUTPUT32"},
    {ecPoke, "Poke: click an input to change its value", "POKE"},
};
} // namespace

TPalettePage::TPalettePage(int buttonSize, int groupIndex, QWidget* parent)
    : QWidget(parent), FButtonSize(buttonSize), FGroupIndex(groupIndex) {
    FArrow = new TSpeedButton(ecSelect, groupIndex, this);
    FArrow->setGeometry(2, 2, buttonSize, buttonSize);
    FArrow->setIcon(ResourceBitmap(QStringLiteral("ARROW")));
    FArrow->setIconSize(QSize(24, 24));
    FArrow->SetDown(true);
    FScroller = new TPageScroller(buttonSize, this);
    FPanel = new QWidget;
    FPanel->resize(0, buttonSize);
    // The panel is created without a parent; the scroller becomes its parent here and so its
    // owner.
    FScroller->SetControl(FPanel);
    FScroller->move(kScrollerLeft, 2);
    FitScroller();
}

TSpeedButton* TPalettePage::AddButton(int tag, const QPixmap& glyph, const QString& hint) {
    const int n = int(FButtons.size());
    auto* b = new TSpeedButton(tag, FGroupIndex, FPanel);
    // The row starts half a button in, because the scroller's arrows are that wide and would cover
    // the first button. With size 32, buttons start at 16, 48 and 80.
    b->setGeometry(n * FButtonSize + FButtonSize / 2, 0, FButtonSize, FButtonSize);
    b->setIcon(glyph);
    // Large glyphs are limited to the button less 4 pixels, and small ones keep their size: at 32,
    // a 40 pixel glyph gets 28 and a 24 pixel one stays 24.
    b->setIconSize(glyph.size().boundedTo(QSize(FButtonSize - 4, FButtonSize - 4)));
    b->setToolTip(hint);
    b->show();
    FButtons.append(b);
    return b;
}

void TPalettePage::FitScroller() {
    // Only whole buttons are shown. A page 200 wide with buttons of 32 leaves 164, room for 5, so
    // the scroller is 160 wide; a page narrower than the left offset gives 0.
    const int whole = std::max(0, (width() - kScrollerLeft) / FButtonSize);
    FScroller->resize(FButtonSize * whole, FButtonSize);
}

void TPalettePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitScroller();
}

TPalettePages::TPalettePages(TLibrary& lib, QTabWidget& pageControl,
                             std::function<void(int32_t)> toolChosen, QObject* parent)
    : QObject(parent), FLib(lib), FPageControl(pageControl), FToolChosen(std::move(toolChosen)) {
    connect(&FPageControl, &QTabWidget::currentChanged, this, &TPalettePages::TabChange);
}

int TPalettePages::PageCount() const {
    return FPageControl.count();
}

TPalettePage* TPalettePages::Page(int index) const {
    // Null for an index out of range or a widget of another type, so callers test the result.
    return qobject_cast<TPalettePage*>(FPageControl.widget(index));
}

TPalettePage* TPalettePages::NewPage(const QString& caption, int groupIndex) {
    auto* page = new TPalettePage(FLib.ButtonSize(), groupIndex);
    FPageControl.addTab(page, caption);
    // A page that has not been shown is not laid out yet, so it gets the tab widget's width here.
    page->resize(FPageControl.width(), page->height());
    connect(page->Arrow(), &TSpeedButton::clicked, this,
            [this, b = page->Arrow()] { ArrowBtnClick(b); });
    return page;
}

void TPalettePages::LoadToPalettePages() {
    // Removing and adding tabs changes the current one, and TabChange would choose a tool for
    // pages that are half built.
    FRebuilding = true;
    // Going backwards keeps the remaining indexes valid. removeTab does not delete the page, so
    // that is done here.
    for (int i = FPageControl.count() - 1; i >= 0; --i) {
        QWidget* page = FPageControl.widget(i);
        FPageControl.removeTab(i);
        delete page;
    }
    FPageControl.setFixedHeight(64);
    FPageControl.setFocusPolicy(Qt::NoFocus);
    FPageControl.tabBar()->setFocusPolicy(Qt::NoFocus);
    const int size = FLib.ButtonSize();

    TPalettePage* io = NewPage(QStringLiteral("IOMarker"), 1);
    for (const TMarkerButton& m : kMarkerButtons) {
        TSpeedButton* b = io->AddButton(m.Code, ResourceBitmap(QString::fromLatin1(m.Picture)),
                                        QString::fromLatin1(m.Hint));
        connect(b, &TSpeedButton::clicked, this, [this, b] { CompBtnClick(b); });
    }
    // Room for every button and a half button on either side.
    io->Panel()->resize(int(std::size(kMarkerButtons) + 1) * size, size);

    const TTabList& tabs = FLib.Tabs();
    const TPaletteList& palettes = FLib.Palettes();
    const auto& reg = FLib.RegComponents();
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].Id != 1 || !QDir(FLib.LibPath() + tabs[i].Name).exists()) continue;
        // Group 1 belongs to the marker page, so tab i gets group i + 2. Skipped tabs leave gaps,
        // but no two pages share a group.
        TPalettePage* page = NewPage(tabs[i].Name, int(i) + 2);
        page->Panel()->resize(0, size);
        // A tab without a palette list keeps its page, with only the arrow on it.
        if (i >= palettes.size()) continue;
        for (const TPaletteItem& item : palettes[i]) {
            if (item.Rec.Show != 1 || !item.Rec.FileExists) continue;
            // LibId indexes the registry below, so an item whose number lies outside it gets no
            // button.
            if (item.Rec.LibId < 0 || size_t(item.Rec.LibId) >= reg.size()) continue;
            const TLibComponent& rec = reg[size_t(item.Rec.LibId)];
            const int n = int(page->Buttons().size());
            // Here n is the count before this button, so the panel holds n + 1 buttons and half a
            // button at each end: for the third, at size 32, 16 + 96 + 16 = 128.
            page->Panel()->resize(size * (n + 2), size);
            TSpeedButton* b = page->AddButton(
                item.Rec.LibId, QPixmap::fromImage(rec.CompSmallIco.Image), rec.ClassName);
            connect(b, &TSpeedButton::clicked, this, [this, b] { CompBtnClick(b); });
        }
    }
    FRebuilding = false;
}

void TPalettePages::PaletteResize() {
    for (int i = 0; i < PageCount(); ++i)
        if (TPalettePage* page = Page(i)) page->FitScroller();
}

void TPalettePages::ResetOperation() {
    // Every page is reset, not just the visible one, so no hidden page keeps a component button
    // down. The callback runs once for each page.
    for (int i = 0; i < PageCount(); ++i)
        if (TPalettePage* page = Page(i)) ArrowBtnClick(page->Arrow());
}

void TPalettePages::TabChange(int index) {
    if (FRebuilding) return;
    // Turning to another page always goes back to that page's selection tool.
    if (TPalettePage* page = Page(index)) ArrowBtnClick(page->Arrow());
}

void TPalettePages::ArrowBtnClick(TSpeedButton* button) {
    if (!button->Down()) button->SetDown(true);
    // The arrow is a direct child of the page, so one cast finds it, while component buttons need
    // the climb in CompBtnClick.
    if (auto* page = qobject_cast<TPalettePage*>(button->parentWidget()))
        for (TSpeedButton* b : page->Buttons())
            if (b->Down()) b->SetDown(false);
    Choose(button->Tag());
}

void TPalettePages::Choose(int32_t code) {
    // Stored before the callback runs, so the callback already finds the new tool in FCurrent.
    FCurrent = code;
    if (FToolChosen) FToolChosen(code);
}

void TPalettePages::CompBtnClick(TSpeedButton* button) {
    if (!button->Down()) button->SetDown(true);
    // The button stands on the page's panel inside the scroller; the page holds the arrow.
    for (QWidget* w = button->parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<TPalettePage*>(w)) {
            // The arrow and the component buttons have different parents, so the page's single
            // pressed button is kept by hand here, as in ArrowBtnClick.
            page->Arrow()->SetDown(false);
            for (TSpeedButton* b : page->Buttons())
                if (b != button && b->Down()) b->SetDown(false);
            break;
        }
    }
    // Comes last, so the callback sees the buttons in their final state.
    Choose(button->Tag());
}
