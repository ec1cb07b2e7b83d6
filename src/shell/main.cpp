// Entry point of the editor.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wirebook"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Wirebook"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
