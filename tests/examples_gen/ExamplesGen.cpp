// Regenerates the example circuits in resources/Projects/ and the components they use in
// resources/Lib/Examples/ with the Examples tab of resources/Lib/Lib.xml.
//
// The components go through the same steps as Compile Component in the editor and
// `wirebook-cli compile`: the design checks, the New Component dialog's default layout widened for
// a generated body, the default icon, the compiler and the installer, which also ships each
// component's pin-names file. The library's keys come from a fixed seed, so a second run on the
// same machine writes the same bytes; the bodies' text depends on the fonts installed.
//
// Usage: wb_examples_gen [RESOURCES_DIR]
#include "Circuits.h"

#include "authoring/CompileCommand.h"
#include "authoring/ComponentCompiler.h"
#include "authoring/ComponentInstaller.h"
#include "authoring/DesignSurface.h"
#include "document/Invariants.h"
#include "library/Lib.h"
#include "support/AuthoringSupport.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

const QString kTab = QStringLiteral("Examples");

[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

void CopyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) Fail(QStringLiteral("cannot copy %1 to %2").arg(from, to));
}

// The shipped library without its Examples tab, laid out in `work`/Lib/.
QString StageLibrary(const QString& shipped, const QString& work) {
    const QString lib = work + QStringLiteral("/Lib/");
    QDir().mkpath(lib);
    for (const QFileInfo& tab : QDir(shipped).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (tab.fileName() == kTab) continue;
        QDir().mkpath(lib + tab.fileName());
        for (const QFileInfo& f : QDir(tab.filePath()).entryInfoList(QDir::Files))
            CopyFile(f.filePath(), lib + tab.fileName() + QLatin1Char('/') + f.fileName());
    }
    CopyFile(shipped + QStringLiteral("Lib.xml"), lib + QStringLiteral("Lib.xml"));
    TLibrary staged(1u);
    if (!staged.Init(lib))
        Fail(QStringLiteral("the shipped library is damaged: ") + staged.LastError());
    for (size_t i = staged.Tabs().size(); i-- > 0;)
        if (staged.Tabs()[i].Name == kTab) {
            staged.Tabs().erase(staged.Tabs().begin() + std::ptrdiff_t(i));
            staged.Palettes().erase(staged.Palettes().begin() + std::ptrdiff_t(i));
        }
    QString error;
    if (!staged.SaveToFile(&error)) Fail(error);
    return lib;
}

class TGenerator {
public:
    TGenerator(const QString& resources, const QString& work)
        : FProjects(resources + QStringLiteral("/Projects/")),
          FShippedLib(resources + QStringLiteral("/Lib/")), FTemp(work + QStringLiteral("/Temp/")) {
        QDir().mkpath(FProjects);
        QDir().mkpath(FTemp);
        if (!FHost.Lib.Init(StageLibrary(FShippedLib, work)))
            Fail(QStringLiteral("staged library: ") + FHost.Lib.LastError());
        FClasses.Gates = GateIdsOf(FHost.Lib);
    }

    // Builds one circuit, checks its drawing and its invariants, saves it as `name`.wbk.
    void Save(TCircuitDoc& doc, const QString& name,
              const std::function<QStringList(TCircuitDoc&, const TExampleClasses&)>& build) {
        doc.SetDocName(name);
        QStringList findings = build(doc, FClasses);
        findings += CheckInvariants(doc);
        if (!findings.isEmpty()) Fail(name + QStringLiteral(":\n") + findings.join('\n'));
        QString error;
        if (!doc.SaveToFile(FProjects + name + QStringLiteral(".wbk"), &error)) Fail(error);
        std::printf("wrote %s.wbk\n", qPrintable(name));
    }

    // Compile Component on a saved circuit, as the dialog leaves it, then Install into Examples.
    int32_t Compile(TCircuitDoc& doc, const QString& className) {
        if (!PrepareCompileComponent(doc) || FHost.WarningCalls != 0)
            Fail(className + QStringLiteral(": ") + FHost.WarningLines.join('\n'));
        TDesignSurface surface;
        surface.CellSize = doc.CellSize();
        surface.Show(doc);
        surface.ClassNameText = className;
        surface.FitFrameToNames();
        surface.GenerateBody();
        FHost.Answers = {TMsgResult::Yes};
        QString path;
        if (CompileBtnClick(doc, surface, FHost, FTemp, &path) != TCompileOutcome::Install)
            Fail(className + QStringLiteral(": not compiled"));
        TComponentInstaller installer(FHost.Lib);
        installer.Show();
        const int existing = int(installer.TabNames().indexOf(kTab));
        if (existing >= 0)
            installer.SetTabIndex(existing);
        else
            installer.NewTab(kTab);
        if (installer.Install(path).Result != TComponentInstaller::TResult::Installed)
            Fail(className + QStringLiteral(": not installed"));
        const int32_t id = FindClass(FHost.Lib, className.mid(1));
        if (id < 0) Fail(className + QStringLiteral(": not in the library"));
        FClasses.Gates = GateIdsOf(FHost.Lib);
        std::printf("compiled %s\n", qPrintable(className));
        return id;
    }

    void Run() {
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("HalfAdder"), DrawHalfAdder);
        }
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("FullAdder"), DrawFullAdder);
            FClasses.FullAdder = Compile(doc, QStringLiteral("TFullAdder"));
        }
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("Mux2"), DrawMux2);
            FClasses.Mux2 = Compile(doc, QStringLiteral("TMux2"));
        }
        // Installing reloads the library: earlier classes get new registry positions.
        FClasses.FullAdder = FindClass(FHost.Lib, QStringLiteral("FullAdder"));
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("ALU1"), DrawAlu1);
            FClasses.Alu1 = Compile(doc, QStringLiteral("TALU1"));
        }
        FClasses.FullAdder = FindClass(FHost.Lib, QStringLiteral("FullAdder"));
        FClasses.Mux2 = FindClass(FHost.Lib, QStringLiteral("Mux2"));
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("Adder4"), DrawAdder4);
        }
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("SRLatch"), DrawSRLatch);
        }
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("ALU4"), DrawAlu4);
        }
        // The sequential examples come last, so that the keys and files of the ones above stay
        // what they were.
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("DFlipFlop"), DrawDFlipFlop);
            FClasses.DFlipFlop = Compile(doc, QStringLiteral("TDFlipFlop"));
        }
        {
            TCircuitDoc doc(FHost);
            Save(doc, QStringLiteral("Counter4"), DrawCounter4);
        }
        Ship();
    }

private:
    // The new tab's files and the rewritten index go into the shipped library.
    void Ship() {
        const QString staged = FHost.Lib.LibPath();
        const QString to = FShippedLib + kTab + QLatin1Char('/');
        QDir(to).removeRecursively();
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(staged + kTab).entryInfoList(QDir::Files))
            CopyFile(f.filePath(), to + f.fileName());
        CopyFile(staged + QStringLiteral("Lib.xml"), FShippedLib + QStringLiteral("Lib.xml"));
        std::printf("wrote %sLib.xml and %s\n", qPrintable(FShippedLib), qPrintable(to));
    }

    TFakeHost FHost;
    TExampleClasses FClasses;
    QString FProjects, FShippedLib, FTemp;
};

} // namespace

int main(int argc, char** argv) {
    // The bodies' text needs a GUI application; the offscreen platform needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString resources =
        args.size() > 1 ? args.at(1) : SourceDir() + QStringLiteral("/resources");
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    try {
        TGenerator(QDir(resources).absolutePath(), work.path()).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wb_examples_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
