// `wirebook-cli gates [--lib DIR] [DIR]`: writes the four base gate files into DIR (default: the
// current folder), keyed like the first four records of the library, and prints the writer's
// notice after each key.
#include "cli/Cli.h"

#include "library/Lib.h"
#include "library/Unit1.h"

#include <QDir>
#include <QFileInfo>

namespace {

int RunGates(TCliArgs& args) {
    const QString libFolder = LibFolder(args);
    const QStringList rest = args.Positional();
    if (rest.size() > 1)
        throw TCliError{exUsage, QStringLiteral("gates takes at most one output folder")};
    // The writer gets an explicit absolute folder; it never depends on the current one.
    const QString folder =
        QFileInfo(rest.isEmpty() ? QDir::currentPath() : rest.first()).absoluteFilePath();

    TLibrary lib;
    LoadLibrary(lib, libFolder);
    QString error;
    const TForm1 form;
    if (!form.Button1Click(lib, folder, PrintOut, &error)) throw TCliError{exNoInput, error};
    return exOk;
}

const TCliCommand registrar("gates", "gates [--lib DIR] [DIR]",
                            "Writes the four base gate files into DIR (default: here).",
                            {kLibOption}, RunGates);

} // namespace
