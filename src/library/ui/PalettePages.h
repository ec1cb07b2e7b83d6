// The component palette: the pages the library builds in the main window's palette page control,
// their buttons, and the current choice (the tool a press on a drawing surface uses).
#pragma once

#include <QList>
#include <QObject>
#include <QWidget>
#include <functional>

class QTabWidget;
class TLibrary;
class TPageScroller;
class TSpeedButton;

// One palette page: the arrow, the scroller and the panel of element buttons.
class TPalettePage : public QWidget {
    Q_OBJECT
public:
    TPalettePage(int buttonSize, int groupIndex, QWidget* parent = nullptr);

    TSpeedButton* Arrow() const { return FArrow; }
    TPageScroller* Scroller() const { return FScroller; }
    QWidget* Panel() const { return FPanel; }
    const QList<TSpeedButton*>& Buttons() const { return FButtons; }
    int GroupIndex() const { return FGroupIndex; }

    // Adds an element button at position Buttons().size() of the panel.
    TSpeedButton* AddButton(int tag, const QPixmap& glyph, const QString& hint);
    // Width of the scroller: a whole number of buttons within the page's width.
    void FitScroller();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int FButtonSize;
    int FGroupIndex;
    TSpeedButton* FArrow;
    TPageScroller* FScroller;
    QWidget* FPanel;
    QList<TSpeedButton*> FButtons;
};

class TPalettePages : public QObject {
    Q_OBJECT
public:
    // `toolChosen` gets the code of every button clicked (ecSelect for an arrow): the owner hands
    // it to its documents and ends the link being drawn in the active one.
    TPalettePages(TLibrary& lib, QTabWidget& pageControl, std::function<void(int32_t)> toolChosen,
                  QObject* parent = nullptr);

    // Rebuilds every page from the library's tabs, palettes and registry. The choice stays.
    void LoadToPalettePages();
    // Refits the scrollers after the page control changed size.
    void PaletteResize();
    // The code of the button clicked last: a marker code, a registry index, ecLink or ecSelect.
    int32_t Current() const { return FCurrent; }
    // Every page back on its arrow; the choice becomes ecSelect.
    void ResetOperation();

    // Handlers of the page control and the buttons.
    void TabChange(int index);
    void ArrowBtnClick(TSpeedButton* button);
    void CompBtnClick(TSpeedButton* button);

    int PageCount() const;
    TPalettePage* Page(int index) const;

private:
    TPalettePage* NewPage(const QString& caption, int groupIndex);

    TLibrary& FLib;
    QTabWidget& FPageControl;
    std::function<void(int32_t)> FToolChosen;
    int32_t FCurrent = -1; // ecSelect
    void Choose(int32_t code);
    bool FRebuilding = false;
};
