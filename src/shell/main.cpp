// Entry point of the editor: the main window (with its dialogs); once the library is built, the
// documents autosaved by editors that did not end normally are offered, then the files named on
// the command line are opened as the Open command opens them. --help and --version answer on
// stdout without opening a window (and without a display).
#include "shell/Main.h"
#include "shell/core/Version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void Describe(QCoreApplication& app) {
    app.setApplicationName(QString::fromLatin1(kProductName));
    app.setApplicationVersion(QString::fromLatin1(kProductVersion));
}

void SetUpParser(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Wirebook: an editor, compiler and simulator for digital logic circuits."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Circuit files (.wbk) to open."),
                                 QStringLiteral("[FILE.wbk ...]"));
}

// True when the command line asks only for help or the version.
bool AsksForInformation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* opt : {"-h", "--help", "-?", "-v", "--version"})
            if (std::strcmp(argv[i], opt) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (AsksForInformation(argc, argv)) {
        QCoreApplication app(argc, argv);
        Describe(app);
        QCommandLineParser parser;
        SetUpParser(parser);
        parser.parse(app.arguments());
        const QString text = parser.isSet(QStringLiteral("version"))
                                 ? app.applicationName() + QLatin1Char(' ') +
                                       app.applicationVersion() + QLatin1Char('\n')
                                 : parser.helpText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    Describe(app);
    QCommandLineParser parser;
    SetUpParser(parser);
    parser.process(app);
    TMainForm form;
    form.show();
    const QStringList files = parser.positionalArguments();
    QTimer::singleShot(0, &form, [&form, files] {
        form.FormActivate();
        if (!form.LibraryBuilt()) return;
        form.OfferRecoveredDocuments();
        form.OpenCommandLineFiles(files);
    });
    return app.exec();
}
