// The component library: the index Lib/Lib.xml, the registry of loaded component classes, the
// sorted key list, key generation, and the working copy edited by the Configure Palette dialog.
#pragma once

#include "library/LibComponent.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <random>
#include <vector>

// One palette tab: its name (also its folder under the library folder) and visibility.
struct TTabs {
    QString Name;
    int32_t Id = 0; // 1 shown, 0 hidden
};
using TTabList = std::vector<TTabs>;

// One palette item.
struct TCompRec {
    int32_t LibId = -1;      // registry position of the item's component
    int32_t Show = 0;        // 1 shown on the palette, 0 hidden
    bool FileExists = false; // the component file was loaded
};

// An item of a tab's component list: the class name as the index writes it ("TAnd") and its record.
struct TPaletteItem {
    QString Name;
    TCompRec Rec;
};
using TPalette = std::vector<TPaletteItem>;
using TPaletteList = std::vector<TPalette>;

// State codes of the Configure Palette dialog's tab list.
enum TTabState : int32_t { tsShown = 1001, tsNoFolder = 1002, tsHidden = 1003 };

// An entry of the Configure Palette dialog's tab list.
struct TBufTab {
    QString Name;
    int32_t State = tsShown;
};

// The Configure Palette dialog's working copy of the tab list and the palettes (TLibrary::Load
// makes one, TLibrary::Upload commits one); the library's own lists stay as they are until then.
struct TPaletteDraft {
    std::vector<TBufTab> Tabs;
    TPaletteList Palettes;

    // Removes list `index` from Palettes only; the caller removes the Tabs entry.
    void DeletePalette(int index);
    // Set and read Show of item `compIndex` of list `tabIndex`. Positions out of range are
    // ignored (the read then gives 0).
    void ShowHideComponent(int tabIndex, int compIndex, int value);
    int GetShowHideValue(int tabIndex, int compIndex) const;
};

struct TIndexComponent;
struct TIndexTab;

// An entry of the key list: a component key and the registry position it belongs to.
struct TKeyEntry {
    QString Key;
    int32_t LibID = -1;
};

class TLibrary {
public:
    // The message of a library that cannot be loaded:
    // "The Lib file cannot be opened, the file probably damaged."
    static const QString DamagedMessage;

    TLibrary();
    explicit TLibrary(uint32_t seed); // a fixed seed for reproducible keys in tests
    ~TLibrary();
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;

    // Loads the index `libPath` + "Lib.xml" and every component file it names. `libPath` is the
    // library folder with a trailing "/". Returns false when the index or a component file is
    // damaged; the caller then shows DamagedMessage and ends the application. Registry records
    // loaded before the failure stay; ButtonSize is set whatever the outcome.
    // A second Init appends to the registry and the key list. A tab or class name that is empty,
    // "." or "..", or holds a "/" or "\\", is never used as a path: its file counts as missing.
    // Each component takes its pin names from the pin-names file beside it where there is a
    // readable one (LoadPinNames); without one it loads all the same, without names.
    bool Init(const QString& libPath);

    // Writes the index from Tabs, Palettes and the registry keys. False (with a message naming
    // the file and the reason in `error`) when it cannot be written, and when a name or key holds a
    // character the index cannot hold (IsIndexText): the file is then left as it was.
    bool SaveToFile(QString* error = nullptr) const;
    // The exact bytes SaveToFile writes.
    QByteArray IndexBytes() const;

    // Working copy for the Configure Palette dialog.
    // Load gives the tab list from Tabs (state tsNoFolder when the library folder has no
    // subfolder of the tab's name, letter case ignored; else tsShown or tsHidden) and a copy of
    // Palettes.
    TPaletteDraft Load() const;
    // Commits the draft's palettes into Palettes and its tabs into Tabs (tsHidden gives Id 0, the
    // others 1). Palettes is then sized to Tabs so that the two stay parallel.
    void Upload(const TPaletteDraft& draft);

    // Each lengthens its table by one empty entry at the end.
    void AddTab();
    void AddPalette();
    void AddReg();

    // A fresh 64-character key equal to no registered key.
    QString GenerateKey();

    // Appends a record to the registry and enters `rec.CompKey` in the key list (kept sorted).
    // Returns the new record's position. Used to register classes without an index on disk.
    int32_t AddComponent(TLibComponent rec);

    // Key lookup (letter case ignored): the registry position, or -1 when the key is unknown.
    int32_t FindKey(const QString& key) const;

    const QString& LibPath() const { return FLibPath; }
    const TLibComponentCollection& RegComponents() const { return FRegComponents; }
    TLibComponentCollection& RegComponents() { return FRegComponents; }
    const TTabList& Tabs() const { return FTabs; }
    TTabList& Tabs() { return FTabs; }
    const TPaletteList& Palettes() const { return FPalettes; }
    TPaletteList& Palettes() { return FPalettes; }
    const std::vector<TKeyEntry>& SortKeyList() const { return FSortKeyList; }
    const QStringList& WarningList() const { return FWarningList; }
    int32_t ButtonSize() const { return FButtonSize; }
    // Why the last Init failed (for logs and the command-line tool), empty after success.
    const QString& LastError() const { return FLastError; }

private:
    std::vector<TIndexTab> IndexTabs() const; // what the index holds, from Tabs and Palettes
    bool LoadIndex();
    bool LoadComponent(size_t tab, const TIndexComponent& comp);
    void SortKeys();

    TLibComponentCollection FRegComponents;
    TTabList FTabs;
    TPaletteList FPalettes;
    QString FLibPath;
    int32_t FButtonSize = 32;
    std::vector<TKeyEntry> FSortKeyList;
    QStringList FWarningList;
    QString FLastError;
    std::mt19937 FRandom;
};
