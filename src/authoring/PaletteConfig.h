// The Configure Palette dialog without widgets: its tab and component lists with their state
// codes, the eight tool buttons, hiding and showing, reordering, deleting, OK and Cancel. It
// works on its own working copy of the library's tabs and palettes, taken when the dialog opens
// and committed by OK and the deletions.
#pragma once

#include "library/Lib.h"

#include <QString>
#include <functional>
#include <vector>

class TDocHost;

// The pictures of the tool bars' shared image list.
enum TToolImage : int {
    tiNone = -1,
    tiShow = 0,
    tiHide = 1,
    tiDeleteEmpty = 2,
    tiDown = 3,
    tiUp = 4,
    tiDelete = 5,
};

struct TToolButton {
    bool Enabled = false;
    int Image = tiNone;
    QString Hint;
};

// An entry of the component list: the item's string ("TAnd"), its state code (tsShown,
// tsNoFolder for a missing file or folder, tsHidden) and its icon (empty: the picture of a
// component that is not there).
struct TPaletteEntry {
    QString Name;
    int32_t State = tsNoFolder;
    TBmpPicture Icon;
};

class TPaletteConfig {
public:
    // Messages go to `host`, which also holds the library.
    explicit TPaletteConfig(TDocHost& host);

    // Called after a commit: rebuild the palette pages.
    std::function<void()> OnPaletteChanged;

    // The dialog opens: a new working copy of the library's tabs and palettes (TLibrary::Load),
    // nothing selected, an empty component list, the buttons disabled.
    void Reset();
    // The dialog became the active window: every tool button is disabled.
    void Activate();

    // The working copy, and its tab list.
    const TPaletteDraft& Draft() const { return FDraft; }
    const std::vector<TBufTab>& Tabs() const { return FDraft.Tabs; }
    int TabIndex() const { return FTabIndex; }
    const std::vector<TPaletteEntry>& Components() const { return FEntries; }
    int CompIndex() const { return FCompIndex; }

    // A click on an entry of a list, or a change of its selection by the keyboard.
    void TabClick(int index);
    void CompClick(int index);

    void TabStatusClick();
    void CompStatusClick();
    void TabDownClick();
    void TabUpClick();
    void CompDownClick();
    void CompUpClick();
    // Both ask first; on Yes they delete on disk and commit everything at once.
    void DelCompClick();
    void DelTabClick();
    // Commits, rebuilds the palette and writes the index; true when the dialog may close.
    bool OkClick();

    TToolButton TabStatusBtn, TabDownBtn, TabUpBtn, DelTabBtn;
    TToolButton CompStatusBtn, CompDownBtn, CompUpBtn, DelCompBtn;

private:
    TLibrary& Lib() const;
    void LoadIcons();
    void SetTabStatusLook(int32_t state);
    void SetCompStatusLook(int32_t state);
    // Upload, palette rebuild and index write.
    bool Commit();

    TDocHost& FHost;
    TPaletteDraft FDraft;
    int FTabIndex = -1;
    int FCompIndex = -1;
    std::vector<TPaletteEntry> FEntries;
};
