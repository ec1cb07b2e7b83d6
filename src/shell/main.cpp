// Entry point of the editor: the main window (with its dialogs); once the library is built, the
// documents autosaved by editors that did not end normally are offered, then the files named on
// the command line are opened as the Open command opens them.
#include "shell/Main.h"
#include "shell/core/Version.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kProductName));
    QApplication::setApplicationVersion(QString::fromLatin1(kProductVersion));
    TMainForm form;
    form.show();
    const QStringList files = app.arguments().mid(1);
    QTimer::singleShot(0, &form, [&form, files] {
        form.FormActivate();
        if (!form.LibraryBuilt()) return;
        form.OfferRecoveredDocuments();
        form.OpenCommandLineFiles(files);
    });
    return app.exec();
}
