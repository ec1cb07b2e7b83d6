// The Configure Palette dialog's rules. Changes stay in the library's working copy until OK or a
// deletion commits them; Cancel commits nothing.
#include "authoring/PaletteConfig.h"

#include "authoring/LibraryFolders.h"
#include "document/DocHost.h"

#include <QFileInfo>
#include <utility>

// The two status buttons are not set up here because their picture and hint depend on the state of
// the selected tab or component.
TPaletteConfig::TPaletteConfig(TDocHost& host) : FHost(host) {
    TabDownBtn = {false, tiDown, QStringLiteral("Move Down")};
    TabUpBtn = {false, tiUp, QStringLiteral("Move Up")};
    DelTabBtn = {false, tiDelete, QStringLiteral("Delete Tab")};
    CompDownBtn = {false, tiDown, QString()};
    CompUpBtn = {false, tiUp, QString()};
    DelCompBtn = {false, tiDelete, QStringLiteral("Delete Component")};
}

TLibrary& TPaletteConfig::Lib() const {
    return FHost.Library();
}

void TPaletteConfig::Reset() {
    FDraft = Lib().Load();
    FTabIndex = -1;
    FCompIndex = -1;
    FEntries.clear();
    Activate();
}

// Clears only Enabled. The selected indexes, pictures and hints stay, so the buttons come back
// with the next TabClick or CompClick.
void TPaletteConfig::Activate() {
    for (TToolButton* b : {&TabStatusBtn, &TabDownBtn, &TabUpBtn, &DelTabBtn, &CompStatusBtn,
                           &CompDownBtn, &CompUpBtn, &DelCompBtn})
        b->Enabled = false;
}

// The picture and hint name what a click would do, not the present state: a shown tab offers "Hide
// Tab".
void TPaletteConfig::SetTabStatusLook(int32_t state) {
    if (state == tsShown) {
        TabStatusBtn.Image = tiHide;
        TabStatusBtn.Hint = QStringLiteral("Hide Tab");
    } else if (state == tsHidden) {
        TabStatusBtn.Image = tiShow;
        TabStatusBtn.Hint = QStringLiteral("Assign Tab");
    } else {
        TabStatusBtn.Image = tiDeleteEmpty;
        TabStatusBtn.Hint = QStringLiteral("Delete Empty Item");
    }
}

void TPaletteConfig::SetCompStatusLook(int32_t state) {
    if (state == tsShown) {
        CompStatusBtn.Image = tiHide;
        CompStatusBtn.Hint = QStringLiteral("Hide Component");
    } else if (state == tsHidden) {
        CompStatusBtn.Image = tiShow;
        CompStatusBtn.Hint = QStringLiteral("Assign Component");
    }
}

// Rebuilds FEntries from the draft's palette of this tab. From then on FEntries[j] and
// Palettes[FTabIndex][j] describe the same component, and the move and delete handlers must change
// both to keep that true.
void TPaletteConfig::TabClick(int index) {
    const std::vector<TBufTab>& tabs = Tabs();
    if (index < 0 || size_t(index) >= tabs.size()) return;
    FTabIndex = index;

    FEntries.clear();
    FCompIndex = -1;
    CompStatusBtn.Enabled = false;
    CompStatusBtn.Image = tiNone;
    CompDownBtn.Enabled = CompUpBtn.Enabled = DelCompBtn.Enabled = false;

    const TPaletteList& buf = FDraft.Palettes;
    // The palette list can be shorter than the tab list; such a tab simply shows no components.
    // Each entry starts as tsNoFolder until LoadIcons finds its file.
    if (size_t(index) < buf.size())
        for (const TPaletteItem& item : buf[size_t(index)])
            FEntries.push_back({item.Name, tsNoFolder, TBmpPicture()});

    const int32_t state = tabs[size_t(index)].State;
    if (state != tsNoFolder) LoadIcons();
    SetTabStatusLook(state);

    TabUpBtn.Enabled = index > 0;
    // With three tabs, index 2 gives 2 + 1 < 3, which is false, so the last tab cannot move down.
    TabDownBtn.Enabled = size_t(index) + 1 < tabs.size();
    TabStatusBtn.Enabled = DelTabBtn.Enabled = true;
}

// Raises an entry from tsNoFolder to shown or hidden only when its file exists and its icon can be
// read. FTabIndex must already be a valid tab, as it indexes Tabs() unchecked.
void TPaletteConfig::LoadIcons() {
    const QString tab = Tabs()[size_t(FTabIndex)].Name;
    for (size_t j = 0; j < FEntries.size(); ++j) {
        TPaletteEntry& e = FEntries[j];
        const QString path = EntryFilePath(Lib().LibPath(), tab, e.Name);
        if (path.isEmpty() || !QFileInfo(path).isFile()) continue;
        TBmpPicture icon;
        if (!ReadComponentIcon(path, icon)) continue;
        e.Icon = std::move(icon);
        e.State = FDraft.GetShowHideValue(FTabIndex, int(j)) == 0 ? tsHidden : tsShown;
    }
}

void TPaletteConfig::CompClick(int index) {
    if (index < 0 || size_t(index) >= FEntries.size()) return;
    FCompIndex = index;
    SetCompStatusLook(FEntries[size_t(index)].State);
    CompUpBtn.Enabled = index > 0;
    CompDownBtn.Enabled = size_t(index) + 1 < FEntries.size();
    CompStatusBtn.Enabled = DelCompBtn.Enabled = true;
}

void TPaletteConfig::TabStatusClick() {
    std::vector<TBufTab>& tabs = FDraft.Tabs;
    if (FTabIndex < 0 || size_t(FTabIndex) >= tabs.size()) return;
    // A reference into the draft, so the assignments below change the working copy directly.
    int32_t& state = tabs[size_t(FTabIndex)].State;
    if (state == tsShown)
        state = tsHidden;
    else if (state == tsHidden)
        state = tsShown;
    else
        return; // a tab without folder: nothing to switch
    SetTabStatusLook(state);
}

// The state is kept twice: FEntries holds what the list displays, the draft holds what Commit
// uploads. Both change together here.
void TPaletteConfig::CompStatusClick() {
    if (FCompIndex < 0 || size_t(FCompIndex) >= FEntries.size()) return;
    TPaletteEntry& e = FEntries[size_t(FCompIndex)];
    if (e.State == tsShown) {
        e.State = tsHidden;
        FDraft.ShowHideComponent(FTabIndex, FCompIndex, 0);
    } else if (e.State == tsHidden) {
        e.State = tsShown;
        FDraft.ShowHideComponent(FTabIndex, FCompIndex, 1);
    } else {
        return;
    }
    SetCompStatusLook(e.State);
}

void TPaletteConfig::TabDownClick() {
    std::vector<TBufTab>& tabs = FDraft.Tabs;
    TPaletteList& buf = FDraft.Palettes;
    if (FTabIndex < 0 || size_t(FTabIndex) + 1 >= tabs.size()) return;
    const size_t i = size_t(FTabIndex);
    // Tabs and palettes are paired by index, so both lists are swapped.
    if (i + 1 < buf.size()) std::swap(buf[i], buf[i + 1]);
    std::swap(tabs[i], tabs[i + 1]);
    // The selection follows the moved tab, which also keeps FEntries valid. With tabs A, B, C and
    // A selected, one click gives B, A, C with index 1, and a second gives B, C, A with index 2
    // and disables Move Down.
    FTabIndex = int(i + 1);
    TabUpBtn.Enabled = true;
    if (size_t(FTabIndex) + 1 == tabs.size()) TabDownBtn.Enabled = false;
}

void TPaletteConfig::TabUpClick() {
    std::vector<TBufTab>& tabs = FDraft.Tabs;
    TPaletteList& buf = FDraft.Palettes;
    // Rejecting 0 as well as -1 keeps i - 1 below from wrapping around, since i is unsigned.
    if (FTabIndex <= 0 || size_t(FTabIndex) >= tabs.size()) return;
    const size_t i = size_t(FTabIndex);
    if (i < buf.size()) std::swap(buf[i], buf[i - 1]);
    std::swap(tabs[i], tabs[i - 1]);
    FTabIndex = int(i - 1);
    TabDownBtn.Enabled = true;
    if (FTabIndex == 0) TabUpBtn.Enabled = false;
}

void TPaletteConfig::CompDownClick() {
    if (FCompIndex < 0 || size_t(FCompIndex) + 1 >= FEntries.size()) return;
    const size_t j = size_t(FCompIndex);
    TPaletteList& buf = FDraft.Palettes;
    if (size_t(FTabIndex) < buf.size() && j + 1 < buf[size_t(FTabIndex)].size())
        std::swap(buf[size_t(FTabIndex)][j], buf[size_t(FTabIndex)][j + 1]);
    // The whole entry moves, so its state and icon travel with the name and need not be loaded
    // again.
    std::swap(FEntries[j], FEntries[j + 1]);
    FCompIndex = int(j + 1);
    CompUpBtn.Enabled = true;
    if (size_t(FCompIndex) + 1 == FEntries.size()) CompDownBtn.Enabled = false;
}

void TPaletteConfig::CompUpClick() {
    if (FCompIndex <= 0 || size_t(FCompIndex) >= FEntries.size()) return;
    const size_t j = size_t(FCompIndex);
    TPaletteList& buf = FDraft.Palettes;
    if (size_t(FTabIndex) < buf.size() && j < buf[size_t(FTabIndex)].size())
        std::swap(buf[size_t(FTabIndex)][j], buf[size_t(FTabIndex)][j - 1]);
    std::swap(FEntries[j], FEntries[j - 1]);
    FCompIndex = int(j - 1);
    CompDownBtn.Enabled = true;
    DelCompBtn.Enabled = true;
    if (FCompIndex == 0) CompUpBtn.Enabled = DelCompBtn.Enabled = false;
}

// The draft goes into the library before the callback, so the palette pages are rebuilt from the
// new content. A failed write does not undo the upload; it shows a message and returns false.
bool TPaletteConfig::Commit() {
    Lib().Upload(FDraft);
    if (OnPaletteChanged) OnPaletteChanged();
    QString error;
    if (Lib().SaveToFile(&error)) return true;
    FHost.MessageBox(QStringLiteral("Cannot write the library index. ") + error, TMsgIcon::Error,
                     mbOK);
    return false;
}

void TPaletteConfig::DelCompClick() {
    if (FTabIndex < 0 || size_t(FTabIndex) >= Tabs().size()) return;
    if (FCompIndex < 0 || size_t(FCompIndex) >= FEntries.size()) return;
    const TMsgResult answer = FHost.MessageBox(QStringLiteral("Delete this component?"),
                                               TMsgIcon::Warning, mbYes | mbCancel);
    if (answer == TMsgResult::Yes) {
        const size_t j = size_t(FCompIndex);
        // Must run before the erasures below, because the file's path is built from the entry's
        // name.
        RemoveEntryFile(Lib().LibPath(), Tabs()[size_t(FTabIndex)].Name, FEntries[j].Name);
        TPaletteList& buf = FDraft.Palettes;
        if (size_t(FTabIndex) < buf.size() && j < buf[size_t(FTabIndex)].size())
            buf[size_t(FTabIndex)].erase(buf[size_t(FTabIndex)].begin() + ptrdiff_t(j));
        FEntries.erase(FEntries.begin() + ptrdiff_t(j));
        FCompIndex = -1;
        // Commits the whole draft, so earlier moves and hidden or shown states are kept too, even
        // if the dialog is cancelled afterwards.
        Commit();
    }
    Activate(); // the dialog is active again once the box has closed
}

void TPaletteConfig::DelTabClick() {
    if (FTabIndex < 0 || size_t(FTabIndex) >= Tabs().size()) return;
    const TMsgResult answer = FHost.MessageBox(
        QStringLiteral("Delete this Tab and all Components?"), TMsgIcon::Warning, mbYes | mbCancel);
    if (answer == TMsgResult::Yes) {
        const size_t i = size_t(FTabIndex);
        // The folder goes first, while the tab's name can still be read from the draft.
        RemoveTabFolder(Lib().LibPath(), Tabs()[i].Name);
        FEntries.clear();
        FCompIndex = -1;
        // Needs the old FTabIndex, so the index is reset only after the palette and its tab are
        // both removed; removing both at one position keeps the remaining pairs aligned.
        FDraft.DeletePalette(FTabIndex);
        FDraft.Tabs.erase(FDraft.Tabs.begin() + ptrdiff_t(i));
        FTabIndex = -1;
        Commit();
    }
    // Runs after Cancel too: the selection stays, but the tab must be clicked again to enable its
    // buttons.
    Activate();
}

bool TPaletteConfig::OkClick() {
    // A failed index write gives false, which keeps the dialog open.
    return Commit();
}
