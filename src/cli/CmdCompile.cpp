// `wirebook-cli compile`: the Compile Component command followed by the New Component dialog's
// compile with its default layout (pins on consecutive rows from row 1, the body frame 33 wide)
// and the default icon unless pictures are given. Without --body the body is generated: the pin
// names and the class name on a light box, the frame widened until they fit (see
// TBodyGenerator::FitWidth). Prints the design checks' findings and the compiler's check lines,
// then the written file's path (the pin-names file lies beside it); `--install TAB` then installs
// the file as the Install Component dialog does.
// Exit status 1: a check found errors or the installation was refused (nothing more is done).
#include "authoring/ComponentCompiler.h"
#include "authoring/ComponentInstaller.h"
#include "authoring/DefaultPictures.h"
#include "authoring/DesignSurface.h"
#include "cli/CliCircuit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

// Reads a BMP picture given on the command line; TCliError 65 when it cannot be read.
TBmpPicture ReadPicture(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TCliError{exNoInput, path + QStringLiteral(": ") + f.errorString()};
    TBmpPicture pic;
    if (!pic.LoadFromBmp(f.readAll()))
        throw TCliError{exNoInput, path + QStringLiteral(": not a readable BMP picture")};
    return pic;
}

QString FolderArg(const QString& dir) {
    QString d = QDir::fromNativeSeparators(dir);
    if (!d.endsWith(QLatin1Char('/'))) d += QLatin1Char('/');
    return d;
}

void PrintFindings(const QString& caption, const QStringList& lines) {
    PrintOut(caption);
    for (const QString& line : lines)
        PrintOut(line);
}

// Installs `path` into tab `tab` as the Install Component dialog does: an existing tab is chosen
// by its exact name, any other name goes through the New Tab button's rules.
int Install(TCliCircuit& circuit, const QString& path, const QString& tab) {
    TComponentInstaller installer(circuit.Host().Library());
    installer.Show();
    const int existing = int(installer.TabNames().indexOf(tab));
    if (existing >= 0) {
        installer.SetTabIndex(existing);
    } else if (const QString refusal = installer.NewTab(tab); !refusal.isEmpty()) {
        PrintErr(refusal);
        return 1;
    }
    const TComponentInstaller::TOutcome outcome = installer.Install(path);
    if (!outcome.Message.isEmpty()) PrintErr(outcome.Message);
    if (outcome.Result == TComponentInstaller::TResult::LibraryDamaged) return exNoInput;
    if (outcome.Result != TComponentInstaller::TResult::Installed) return 1;
    PrintOut(TComponentInstaller::SuccessMessage);
    return exOk;
}

int RunCompile(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QString className = args.TakeOption(QStringLiteral("--class"));
    const QString outDir = args.TakeOption(QStringLiteral("--out"));
    const QString iconPath = args.TakeOption(QStringLiteral("--icon"));
    const QString bodyPath = args.TakeOption(QStringLiteral("--body"));
    const QString tab = args.TakeOption(QStringLiteral("--install"));
    const QStringList pos = args.Positional();
    if (pos.size() != 1) throw TCliError{exUsage, QStringLiteral("compile needs one circuit file")};
    if (className.isEmpty())
        throw TCliError{exUsage, QStringLiteral("compile needs --class TName")};
    const bool install = !tab.isNull();
    if (install && tab.isEmpty())
        throw TCliError{exUsage, QStringLiteral("--install needs a tab name")};
    const TBmpPicture icon = iconPath.isEmpty() ? TBmpPicture() : ReadPicture(iconPath);
    const TBmpPicture body = bodyPath.isEmpty() ? TBmpPicture() : ReadPicture(bodyPath);

    // Compile Component: build and check; errors end the command.
    TCliCircuit circuit(folder, pos.first());
    circuit.Build();
    TCircuitDoc& doc = circuit.Doc();
    const TCircuitDoc::TFindings found = doc.DesignChecks();
    if (found.Result != 0) PrintFindings(found.Caption, found.Lines);
    if (found.Result == 1) return 1;

    // The New Component dialog as it opens, with the given class name and pictures.
    TDesignSurface surface;
    surface.CellSize = doc.CellSize();
    surface.Show(doc);
    surface.ClassNameText = className;
    if (!bodyPath.isEmpty()) {
        surface.Body = body;
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        surface.FitFrameToNames();
        surface.GenerateBody();
    } else {
        // Text needs a GUI application; without one the body stays plain.
        surface.Body = DefaultBody(surface.ImageWidth(), surface.ImageHeight());
    }
    if (!iconPath.isEmpty()) surface.Icon = icon;

    const QString tempDir = outDir.isEmpty()
                                ? QCoreApplication::applicationDirPath() + QStringLiteral("/Temp/")
                                : FolderArg(outDir);
    if (!outDir.isEmpty() && !QDir().mkpath(tempDir))
        throw TCliError{exNoInput, QStringLiteral("cannot make the folder ") + tempDir};
    QStringList lines;
    QString path, error;
    if (!WriteNewComponent(doc, surface, tempDir, &lines, &path, &error)) {
        if (!lines.isEmpty()) {
            PrintFindings(QStringLiteral("Error"), lines);
            return 1;
        }
        throw TCliError{exNoInput, error};
    }
    PrintOut(path);
    return install ? Install(circuit, path, tab) : exOk;
}

const TCliCommand registrar(
    "compile",
    "compile [--lib DIR] FILE.wbk --class TName [--out DIR] [--icon F.bmp] [--body F.bmp] "
    "[--install TAB]",
    "Compiles the circuit into a component file, optionally installing it.",
    {kLibOption,
     {"--class", "TName", "The class name of the new component."},
     {"--out", "DIR",
      "Where the component goes (default: Temp/ beside the tool; made if missing)."},
     {"--icon", "F.bmp", "The palette icon (default: the standard one)."},
     {"--body", "F.bmp", "The body picture (default: generated with the pin names)."},
     {"--install", "TAB", "Install the component on this palette tab."}},
    RunCompile);

} // namespace
