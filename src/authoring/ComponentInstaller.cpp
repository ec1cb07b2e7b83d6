// Installing a component file: every refusal leaves the library, the index and the files on disk
// as they were. The file is read whole before it is moved, so that a damaged file never enters
// the library; when the index cannot be written the file goes back where it came from. The
// pin-names file beside it moves with it. A move to another file system copies the file in one
// step before the original goes (MoveFileSafely), so a full disk never leaves half a component.
#include "authoring/ComponentInstaller.h"

#include "authoring/LibraryFolders.h"
#include "files/WriteFile.h"
#include "library/Lib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

const QString TComponentInstaller::SuccessMessage =
    QStringLiteral("Component successfully installed");

TComponentInstaller::TComponentInstaller(TLibrary& lib) : FLib(lib) {}

void TComponentInstaller::Show() {
    FTabNames.clear();
    for (const TTabs& tab : FLib.Tabs())
        FTabNames << tab.Name;
    FTabIndex = -1;
}

void TComponentInstaller::SetTabIndex(int index) {
    FTabIndex = index >= 0 && index < FTabNames.size() ? index : -1;
}

QString TComponentInstaller::SelectedTab() const {
    return FTabIndex >= 0 ? FTabNames.at(FTabIndex) : QString();
}

bool TComponentInstaller::IsValidTabName(const QString& name) {
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        const bool ok = ch.isLetter() || ch == QLatin1Char('_') || (i > 0 && digit);
        if (!ok) return false;
    }
    return true;
}

QString TComponentInstaller::NewTab(const std::optional<QString>& answer) {
    if (!answer) return {};
    const QString name = *answer;
    if (name.trimmed().isEmpty()) return {};
    for (const QString& existing : FTabNames)
        if (QString::compare(existing, name, Qt::CaseInsensitive) == 0) return {};
    if (!IsValidTabName(name)) return QStringLiteral("Invalid Tab name");
    FTabNames << name;
    FTabIndex = int(FTabNames.size()) - 1;
    return {};
}

TComponentInstaller::TOutcome TComponentInstaller::Install(const QString& path) {
    TLibrary& lib = FLib;
    const QString readError = QStringLiteral("Error reading component file");

    const QString tab = SelectedTab();
    if (tab.isEmpty()) return Refuse(QStringLiteral("Please select the desired tab "), false);

    const QString folder = TabFolderPath(lib.LibPath(), tab);
    if (folder.isEmpty()) return Refuse(readError, true); // a tab name that leads elsewhere
    const QString fileName = QFileInfo(path).fileName();
    const QString dest = folder + QLatin1Char('/') + fileName;
    const QFileInfo destInfo(dest);
    if (!fileName.isEmpty() && destInfo.exists() && !destInfo.isDir())
        return Refuse(QStringLiteral("A file with the same name already exists! "), false);

    TCompInfo info;
    TLibComponent whole;
    QString fileKey;
    if (fileName.isEmpty() || !QFileInfo(path).isFile() || !ReadComponentInfo(path, info) ||
        !ReadComponentFile(path, whole, fileKey))
        return Refuse(readError, true);
    if (QStringLiteral("T") + info.Name + QStringLiteral(".ga") != fileName)
        return Refuse(QStringLiteral("File name or file structure is broken"), true);
    const TLibComponentCollection& reg = lib.RegComponents();
    if (std::any_of(reg.begin(), reg.end(),
                    [&info](const TLibComponent& r) { return r.ClassName == info.Name; }))
        return Refuse(QStringLiteral("This class name is already in the library"), true);

    const bool folderExisted = QFileInfo(folder).isDir();
    if (!folderExisted && !QDir(lib.LibPath()).mkdir(tab)) return Refuse(readError, true);
    QString moveError;
    if (!MoveFileSafely(path, dest, &moveError)) {
        if (!folderExisted) QDir(lib.LibPath()).rmdir(tab);
        return Refuse(readError + QStringLiteral("\r\n") + WriteFailureText(dest, moveError), true);
    }
    // The pin names go along when there are any; names left in the tab by an earlier class of
    // this name never stay beside the new file.
    const QString names = PinNamesPath(path), destNames = PinNamesPath(dest);
    if (QFileInfo(destNames).isFile()) QFile::remove(destNames);
    const bool namesMoved = QFileInfo(names).isFile() && MoveFileSafely(names, destNames);
    // Everything moved goes back where it came from.
    const auto moveBack = [&] {
        MoveFileSafely(dest, path);
        if (namesMoved) MoveFileSafely(destNames, names);
        if (!folderExisted) QDir(lib.LibPath()).rmdir(tab);
    };
    if (!ReadComponentInfo(dest, info)) {
        moveBack();
        return Refuse(readError, true);
    }

    // Enter the item; the registry record only carries the key to the index writer, the new
    // Init below appends the complete record.
    const TTabList oldTabs = lib.Tabs();
    const TPaletteList oldPalettes = lib.Palettes();
    const size_t oldRegistered = lib.RegComponents().size();
    auto found = std::find_if(lib.Tabs().begin(), lib.Tabs().end(),
                              [&tab](const TTabs& t) { return t.Name == tab; });
    size_t index = size_t(found - lib.Tabs().begin());
    if (found == lib.Tabs().end()) {
        lib.AddTab();
        lib.Tabs().back().Name = tab;
        lib.Tabs().back().Id = 1;
        lib.AddPalette();
        index = lib.Tabs().size() - 1;
        if (lib.Palettes().size() < lib.Tabs().size()) lib.Palettes().resize(lib.Tabs().size());
    }
    TCompRec rec;
    rec.LibId = int32_t(lib.RegComponents().size());
    rec.Show = 1;
    lib.AddReg();
    lib.RegComponents().back().CompKey = info.Key;
    lib.Palettes()[index].push_back({QStringLiteral("T") + info.Name, rec});

    QString writeError;
    if (!lib.SaveToFile(&writeError)) {
        lib.Tabs() = oldTabs;
        lib.Palettes() = oldPalettes;
        lib.RegComponents().resize(oldRegistered);
        moveBack();
        return Refuse(QStringLiteral("Cannot write the library index. ") + writeError, true);
    }
    const QString libPath = lib.LibPath();
    const bool loaded = lib.Init(libPath);
    if (OnLibraryChanged) OnLibraryChanged();
    if (!loaded) return {TResult::LibraryDamaged, TLibrary::DamagedMessage, true};
    return {TResult::Installed, {}, false};
}
