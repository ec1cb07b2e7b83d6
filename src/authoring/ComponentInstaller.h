// The Install Component dialog without widgets: its tab list, new tab names, the refusals with
// their messages, the move of the file into the library, the index rewrite and the reload.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TLibrary;

class TComponentInstaller {
public:
    // Installs into `lib`. Nothing is shown: every message comes back to the caller as a value.
    explicit TComponentInstaller(TLibrary& lib);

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
    // name is appended and selected. Returns the message to show: "Invalid Tab name" for an
    // invalid name, otherwise empty.
    QString NewTab(const std::optional<QString>& answer);
    // A tab name: a letter (of any script) or "_" first, then letters, digits "0" to "9" or "_".
    static bool IsValidTabName(const QString& name);

    enum class TResult {
        Refused,        // nothing changed; the message says why; the dialog stays open
        Installed,      // the dialog closes with OK and SuccessMessage follows
        LibraryDamaged, // installed, but the reloaded library reported damage (the message)
    };
    struct TOutcome {
        TResult Result = TResult::Refused;
        QString Message;        // what the user is told (empty when installed)
        bool ErrorIcon = false; // shown with the error icon
    };
    // The Install button for the file at `path` (the path edit's text). Its pin-names file
    // (PinNamesPath), when there is one, moves into the tab folder with it and back when the
    // installation is undone; it is never a reason to refuse.
    TOutcome Install(const QString& path);
    // What the user is told once the dialog has closed after an installation.
    static const QString SuccessMessage;

private:
    static TOutcome Refuse(const QString& text, bool errorIcon) {
        return {TResult::Refused, text, errorIcon};
    }

    TLibrary& FLib;
    QStringList FTabNames;
    int FTabIndex = -1;
};
