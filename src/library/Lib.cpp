// The library: loading the index and the component files into the registry, the key list,
// key generation, writing the index and the Configure Palette dialog's working copy.
#include "library/Lib.h"
#include "files/WriteFile.h"

#include "library/LibIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <chrono>

// Reads the component library from disk into one registry and writes its index back. The position
// of a record in FRegComponents is its id: palette items and key entries refer to records by that
// number, so records may be appended but not moved or removed. Init reads the index, then each
// component file it names, and sorts the key list that FindKey searches. Editing goes through a
// detached draft: Load copies the tabs and palettes out, Upload copies them back, and only
// SaveToFile changes the index on disk. FTabs and FPalettes run in parallel, the same position
// meaning the same tab.
const QString TLibrary::DamagedMessage =
    QStringLiteral("The Lib file cannot be opened, the file probably damaged.");

namespace {

// Folds the high half of the tick count into the low half, so that both take part in the 32-bit
// seed.
uint32_t ClockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    const auto bits = static_cast<uint64_t>(ticks);
    return static_cast<uint32_t>(bits ^ (bits >> 32));
}

// Order of the key list: letter case ignored.
bool KeyLess(const QString& a, const QString& b) {
    // Sorting, inserting and searching must all use this one order, otherwise the binary searches
    // miss entries.
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// A tab or class name from the index that can safely name a folder or file inside its parent.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool IsKeyChar(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

TLibrary::TLibrary() : FRandom(ClockSeed()) {}

TLibrary::TLibrary(uint32_t seed) : FRandom(seed) {}

TLibrary::~TLibrary() = default;

bool TLibrary::Init(const QString& libPath) {
    FWarningList.clear();
    FLastError.clear();
    FLibPath = libPath;
    // Paths are built by plain concatenation, so the slash must be there. An empty path stays
    // empty, since adding a slash would turn it into the root folder.
    if (!FLibPath.isEmpty() && !FLibPath.endsWith(QLatin1Char('/'))) FLibPath += QLatin1Char('/');
    FTabs.clear();
    FPalettes.clear();
    const bool ok = LoadIndex();
    FButtonSize = 32;
    return ok;
}

bool TLibrary::LoadIndex() {
    const QString indexPath = FLibPath + QStringLiteral("Lib.xml");
    QFile file(indexPath);
    if (!QFileInfo(indexPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        FLastError = indexPath + QStringLiteral(": cannot be opened");
        // When the path is not a file, open() was not tried and there is no system error to add.
        if (file.error() != QFileDevice::NoError) FLastError += ": " + file.errorString();
        return false;
    }
    std::vector<TIndexTab> index;
    QString error;
    if (!ReadLibIndex(file, index, &error)) {
        FLastError = indexPath + QStringLiteral(": ") + error;
        return false;
    }
    // Both lists get their full size first, because LoadComponent appends to the palette at the
    // tab's position. After a failure the tabs not yet reached stay as default entries with empty
    // palettes.
    FTabs.resize(index.size());
    FPalettes.resize(index.size());
    bool ok = true;
    for (size_t i = 0; i < index.size() && ok; ++i) {
        FTabs[i].Name = index[i].Name;
        FTabs[i].Id = index[i].Id;
        for (const TIndexComponent& comp : index[i].Components) {
            if (!LoadComponent(i, comp)) {
                ok = false;
                break;
            }
        }
    }
    // Sorted even after a failure: lookups of what was loaded keep working.
    SortKeys();
    return ok;
}

// A missing file costs a warning and loading goes on; a file that exists but cannot be read
// returns false, which stops the whole load.
bool TLibrary::LoadComponent(size_t tab, const TIndexComponent& comp) {
    const QString fileName = comp.ClassName + QStringLiteral(".ga");
    const QString path = FLibPath + comp.TabName + QLatin1Char('/') + fileName;
    if (!IsPlainName(comp.TabName) || !IsPlainName(comp.ClassName) || !QFileInfo(path).isFile()) {
        FWarningList << QStringLiteral("Warning: File \"") + fileName +
                            QStringLiteral("\" not exists!");
        return true; // the item is dropped: the next index write leaves it out
    }
    TLibComponent rec;
    QString fileKey;
    QString error;
    if (!ReadComponentFile(path, rec, fileKey, &error)) {
        FLastError = path + QStringLiteral(": ") + error;
        return false;
    }
    // The record carries the key from the index, not the one in its file, so writing the index
    // gives back the same key even when the two differ.
    rec.CompKey = comp.Key;
    LoadPinNames(path, rec); // never a reason to refuse the component
    FRegComponents.push_back(std::move(rec));
    const auto pos = static_cast<int32_t>(FRegComponents.size() - 1);
    // This comparison is exact, unlike the key list's order: "abc" against "ABC" counts as a
    // mismatch. A mismatched component is still registered and put in its palette, but gets no key
    // entry here.
    if (fileKey != comp.Key)
        FWarningList << QStringLiteral("Warning: Component \"") + fileName +
                            QStringLiteral("\" keys do not match!");
    else
        FSortKeyList.push_back({comp.Key, pos});
    FPalettes[tab].push_back({comp.ClassName, TCompRec{pos, comp.Show, true}});
    return true;
}

void TLibrary::SortKeys() {
    // Stable: among equal keys the earliest registered comes first and is the one found.
    std::stable_sort(FSortKeyList.begin(), FSortKeyList.end(),
                     [](const TKeyEntry& a, const TKeyEntry& b) { return KeyLess(a.Key, b.Key); });
}

int32_t TLibrary::AddComponent(TLibComponent rec) {
    // Copied before the record is moved away, as the key is needed for the insertion below.
    const QString key = rec.CompKey;
    FRegComponents.push_back(std::move(rec));
    const auto pos = static_cast<int32_t>(FRegComponents.size() - 1);
    // The upper bound places a new key after its equals, so the earliest registered still wins, as
    // in SortKeys. The list must already be sorted.
    const auto at =
        std::upper_bound(FSortKeyList.begin(), FSortKeyList.end(), key,
                         [](const QString& k, const TKeyEntry& e) { return KeyLess(k, e.Key); });
    FSortKeyList.insert(at, TKeyEntry{key, pos});
    return pos;
}

// Returns the registry position, or -1. The lower bound may stop at a different key: with "b" and
// "d" in the list, a search for "c" stops at "d", hence the second comparison.
int32_t TLibrary::FindKey(const QString& key) const {
    const auto it =
        std::lower_bound(FSortKeyList.begin(), FSortKeyList.end(), key,
                         [](const TKeyEntry& e, const QString& k) { return KeyLess(e.Key, k); });
    if (it == FSortKeyList.end() || QString::compare(it->Key, key, Qt::CaseInsensitive) != 0)
        return -1;
    return it->LibID;
}

// Draws numbers from 0 to 254 and throws away all but the 62 letters and digits, which keeps these
// equally likely. A key takes about 263 draws on average (64 * 255 / 62).
QString TLibrary::GenerateKey() {
    std::uniform_int_distribution<int> draw(0, 254);
    for (;;) {
        QString key;
        key.reserve(64);
        while (key.size() < 64) {
            const int c = draw(FRandom);
            if (IsKeyChar(c)) key += QChar(c);
        }
        // Searches the registry rather than the key list, which lacks the components whose keys
        // did not match.
        const bool taken = std::any_of(FRegComponents.begin(), FRegComponents.end(),
                                       [&key](const TLibComponent& r) { return r.CompKey == key; });
        if (!taken) return key;
    }
}

QByteArray TLibrary::IndexBytes() const {
    return LibIndexBytes(IndexTabs());
}

std::vector<TIndexTab> TLibrary::IndexTabs() const {
    std::vector<TIndexTab> index(FTabs.size());
    for (size_t i = 0; i < FTabs.size(); ++i) {
        index[i].Name = FTabs[i].Name;
        index[i].Id = FTabs[i].Id;
        // AddTab and AddPalette grow the lists separately; a tab without a palette yet is listed
        // with no components.
        if (i >= FPalettes.size()) continue;
        for (const TPaletteItem& item : FPalettes[i]) {
            TIndexComponent comp;
            comp.ClassName = item.Name;
            comp.Show = item.Rec.Show;
            if (item.Rec.LibId >= 0 && size_t(item.Rec.LibId) < FRegComponents.size())
                comp.Key = FRegComponents[size_t(item.Rec.LibId)].CompKey;
            index[i].Components.push_back(std::move(comp));
        }
    }
    return index;
}

bool TLibrary::SaveToFile(QString* error) const {
    // A key or name the index cannot hold (from a component file) would leave an index that no
    // longer reads: the old index stays instead.
    const QString unwritable = UnwritableIndexText(IndexTabs());
    if (!unwritable.isEmpty()) {
        if (error) *error = unwritable;
        return false;
    }
    const QString path = FLibPath + QStringLiteral("Lib.xml");
    QString why;
    if (WriteFileInOneStep(path, IndexBytes(), &why)) return true;
    if (error) *error = WriteFailureText(path, why);
    return false;
}

TPaletteDraft TLibrary::Load() const {
    TPaletteDraft draft;
    QSet<QString> folders;
    const QDir dir(FLibPath);
    // Hidden and system folders are included, so that a tab whose folder is hidden is not taken
    // for one without a folder.
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        folders.insert(name.toCaseFolded());
    for (const TTabs& tab : FTabs) {
        int32_t state = tab.Id != 0 ? tsShown : tsHidden;
        // A missing folder overrides both shown and hidden. Names are compared case-folded, so the
        // tab "GATES" matches the folder "Gates".
        if (!folders.contains(tab.Name.toCaseFolded())) state = tsNoFolder;
        draft.Tabs.push_back({tab.Name, state});
    }
    draft.Palettes = FPalettes; // own copies of every list and item
    return draft;
}

void TLibrary::Upload(const TPaletteDraft& draft) {
    FPalettes = draft.Palettes;
    FTabs.resize(draft.Tabs.size());
    for (size_t i = 0; i < draft.Tabs.size(); ++i) {
        FTabs[i].Name = draft.Tabs[i].Name;
        // Ids are reduced to 0 or 1: an Id of 5 loads as tsShown and comes back as 1.
        FTabs[i].Id = draft.Tabs[i].State == tsHidden ? 0 : 1;
    }
    // Restores the pairing by position: three tabs with two palettes gain an empty third, and
    // surplus palettes are cut off.
    FPalettes.resize(FTabs.size());
}

// Later palettes move down by one while Tabs stays as it is, so the caller must remove the tab at
// the same index to keep the pairs together.
void TPaletteDraft::DeletePalette(int index) {
    if (index < 0 || size_t(index) >= Palettes.size()) return;
    Palettes.erase(Palettes.begin() + index);
}

void TPaletteDraft::ShowHideComponent(int tabIndex, int compIndex, int value) {
    if (tabIndex < 0 || size_t(tabIndex) >= Palettes.size()) return;
    TPalette& list = Palettes[size_t(tabIndex)];
    if (compIndex < 0 || size_t(compIndex) >= list.size()) return;
    list[size_t(compIndex)].Rec.Show = value;
}

// An index out of range gives 0, which the caller cannot tell from a stored 0.
int TPaletteDraft::GetShowHideValue(int tabIndex, int compIndex) const {
    if (tabIndex < 0 || size_t(tabIndex) >= Palettes.size()) return 0;
    const TPalette& list = Palettes[size_t(tabIndex)];
    if (compIndex < 0 || size_t(compIndex) >= list.size()) return 0;
    return list[size_t(compIndex)].Rec.Show;
}

void TLibrary::AddTab() {
    FTabs.emplace_back();
}

void TLibrary::AddPalette() {
    FPalettes.emplace_back();
}

// The blank record takes the next registry position but gets no key entry, so FindKey does not
// find it.
void TLibrary::AddReg() {
    FRegComponents.emplace_back();
}
