// `wirebook-cli lib`: loads the library as the editor does at start-up and lists its warnings,
// then every tab in index order with the palette items it holds.
#include "cli/Cli.h"

#include "library/Lib.h"

namespace {

int RunLib(TCliArgs& args) {
    const QString folder = LibFolder(args);
    if (!args.Positional().isEmpty())
        throw TCliError{exUsage, QStringLiteral("lib takes no arguments")};
    TLibrary lib;
    LoadLibrary(lib, folder);
    for (const QString& warning : lib.WarningList())
        PrintOut(warning);
    const TTabList& tabs = lib.Tabs();
    const TPaletteList& palettes = lib.Palettes();
    const QString hidden = QStringLiteral(" (hidden)");
    for (size_t i = 0; i < tabs.size(); ++i) {
        PrintOut(QStringLiteral("Tab ") + tabs[i].Name + (tabs[i].Id == 0 ? hidden : QString()));
        if (i >= palettes.size()) continue;
        for (const TPaletteItem& item : palettes[i])
            PrintOut(QStringLiteral("  ") + item.Name + (item.Rec.Show != 1 ? hidden : QString()));
    }
    return exOk;
}

const TCliCommand registrar("lib", "lib [--lib DIR]",
                            "Lists the library's warnings, tabs and components.", {kLibOption},
                            RunLib);

} // namespace
