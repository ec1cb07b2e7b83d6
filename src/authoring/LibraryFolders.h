// Paths inside the library folder for the installation and palette dialogs: a tab's folder, a
// component's file, and removing them without ever reaching outside the library folder.
#pragma once

#include <QString>

// A tab or class name that names an entry directly inside its parent folder: not empty, not "."
// or "..", without "/" or "\\".
bool IsPlainName(const QString& name);

// The folder of tab `tabName` in the library folder `libPath` (with a trailing "/"), or an empty
// string when the name could lead elsewhere.
QString TabFolderPath(const QString& libPath, const QString& tabName);

// The file of palette entry `entry` ("TAnd") of tab `tabName`: the tab's folder + entry + ".ga";
// empty when either name could lead outside the tab's folder.
QString EntryFilePath(const QString& libPath, const QString& tabName, const QString& entry);

// Deletes a component file of the library and its pin-names file; failures are ignored.
void RemoveEntryFile(const QString& libPath, const QString& tabName, const QString& entry);

// Deletes a tab's folder: every file in it, every subfolder whose name holds no "." the same way,
// then the folder itself; failures are ignored. Symbolic links are removed as links and never
// followed, and nothing happens unless the folder lies directly inside the library folder.
void RemoveTabFolder(const QString& libPath, const QString& tabName);
