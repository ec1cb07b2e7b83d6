// The Install Component dialog without widgets: its tab list, new tab names, the refusals with
// their messages, the move of the file into the library, the index rewrite and the reload.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDocHost;

class TComponentInstaller {
public:
    // Messages go to `host`, which also holds the library.
    explicit TComponentInstaller(TDocHost& host);

    // Called after the library was reloaded from the rewritten index: rebuild the palette pages.
    std::function<void()> OnLibraryChanged;

    // The dialog opens: the tab list gets the names of all tabs of the library, in tab order,
    // hidden tabs included; nothing is selected.
    void Show();
    const QStringList& TabNames() const { return FTabNames; }
    int TabIndex() const { return FTabIndex; }
    // Selects an entry of the tab list (-1: none).
    void SetTabIndex(int index);
    // The list's text: the selected name, or empty.
    QString SelectedTab() const;

    // The New Tab button with the input box's answer (no value: the user cancelled). An empty or
    // blank answer and a name already in the list (letter case ignored) are ignored; a valid
    // name is appended and selected; an invalid one gives "Invalid Tab name".
    void NewTab(const std::optional<QString>& answer);
    // A tab name: a letter (of any script) or "_" first, then letters, digits "0" to "9" or "_".
    static bool IsValidTabName(const QString& name);

    enum class TResult {
        Refused,        // a message was shown; nothing changed; the dialog stays open
        Installed,      // the dialog closes with OK and the success message follows
        LibraryDamaged, // installed, but the reloaded library reported damage (message shown)
    };
    // The Install button for the file at `path` (the path edit's text). Its pin-names file
    // (PinNamesPath), when there is one, moves into the tab folder with it and back when the
    // installation is undone; it is never a reason to refuse.
    TResult Install(const QString& path);
    // The success message, shown after the dialog has closed.
    void InstallOk();

private:
    TResult Refuse(const QString& text, bool errorIcon);

    TDocHost& FHost;
    QStringList FTabNames;
    int FTabIndex = -1;
};
