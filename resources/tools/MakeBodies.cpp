// Writes the plain body pictures of the New Component dialog's default frames into a folder:
// one per number of pin rows (1 to 16), each of the size the dialog asks for at that row count
// ("Body image must be WxH"): the frame is 33 wide and (rows + 1) x 10 + 3 high, its image 2
// pixels smaller. Files are named "Body" + W + "x" + H + ".bmp". The build runs it to fill
// Bodies/ beside the executables, where the dialog's body picture browser starts.
#include "authoring/DefaultPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Drawing needs a GUI application, but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    constexpr int kCell = 10;
    constexpr int kFrameWidth = 3 * kCell + 3;
    for (int rows = 1; rows <= 16; ++rows) {
        const int width = kFrameWidth - 2;
        const int height = (rows + 1) * kCell + 3 - 2;
        const TBmpPicture body = DefaultBody(width, height);
        const QString name = QStringLiteral("%1/Body%2x%3.bmp").arg(folder).arg(width).arg(height);
        QFile file(name);
        if (body.Bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(body.Bytes) != body.Bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
