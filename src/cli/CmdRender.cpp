// `wirebook-cli render`: draws a circuit as the editor does into a PNG, SVG or PDF file (by the
// extension of -o), cropped to the area the circuit uses plus a margin. With --run the circuit
// runs first (with the input values given) and the wires are drawn with link highlighting on.
#include "cli/CliCircuit.h"
#include "files/WriteFile.h"
#include "rendering/RenderFile.h"
#include "rendering/RenderImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

namespace {

constexpr int kMargin = 20;

// The editor's view options at their defaults: IO labels on, component labels off; link
// highlighting when the circuit was run.
class TRenderHost : public TCliHost {
public:
    bool Highlighting = false;
    bool HighlightingLink() const override { return Highlighting; }
    bool IOLabel() const override { return true; }
    bool CompLabel() const override { return false; }
};

int RunRender(TCliArgs& args) {
    const QString folder = LibFolder(args);
    const QString out = args.TakeOption(QStringLiteral("-o"));
    const bool run = args.TakeFlag(QStringLiteral("--run"));
    const QString scaleText = args.TakeOption(QStringLiteral("--scale"), QStringLiteral("1"));
    bool scaleOk = false;
    const double scale = scaleText.toDouble(&scaleOk);
    if (!scaleOk || scale < 0.1 || scale > 4)
        throw TCliError{exUsage,
                        QStringLiteral("--scale needs a number from 0.1 to 4, not ") + scaleText};
    QStringList pos = args.Positional();
    if (pos.isEmpty()) throw TCliError{exUsage, QStringLiteral("render needs a circuit file")};
    if (out.isEmpty()) throw TCliError{exUsage, QStringLiteral("render needs -o OUT.png")};
    const QString file = pos.takeFirst();

    const std::vector<TInputAssign> assigns = ParseAssignments(pos);

    TRenderHost host;
    LoadLibrary(host.Lib, folder);
    TCircuitDoc doc(host, TDocUse::Batch);
    const TCircuitDoc::TReadResult read = doc.ReadFile(file);
    if (read.Status != TCircuitDoc::TLoadStatus::Ok) throw TCliError{exNoInput, read.Message};
    ApplyAssignments(doc, assigns);
    if (run) {
        // The picture shows the run's values: the wires coloured by them.
        host.Highlighting = true;
        doc.Compile();
        if (doc.LinkTooLarge())
            throw TCliError{exNoInput,
                            QStringLiteral("The circuit needs more than %1 memory cells.")
                                .arg(TCircuitDoc::MaxMemoryCells)};
    }
    // SVG and PDF keep lines and text as shapes; PNG is the image the editor would show.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("pdf")) {
        QString error;
        if (!RenderDocumentFile(doc, out, PictureArea(doc, kMargin), scale, &error))
            throw TCliError{exNoInput, QStringLiteral("cannot write %1: %2").arg(out, error)};
        return exOk;
    }
    const QImage image = RenderDocumentImage(doc, kMargin, scale);
    if (image.isNull())
        throw TCliError{exNoInput,
                        QStringLiteral("the circuit is too large to draw into one image")};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!image.save(&buffer, "PNG") || !WriteFileInOneStep(out, png, &error))
        throw TCliError{exNoInput, QStringLiteral("cannot write %1: %2").arg(out, error)};
    return exOk;
}

const TCliCommand registrar(
    "render",
    "render [--lib DIR] FILE.wbk -o OUT.png|OUT.svg|OUT.pdf [--scale S] [--run] [NAME=VALUE ...]",
    "Draws the circuit as the editor does into a PNG, SVG or PDF file.",
    {kLibOption,
     {"-o", "OUT", "The picture to write: .png, .svg or .pdf."},
     {"--scale", "S", "Draw at S times the size, from 0.1 to 4 (default 1)."},
     {"--run", nullptr, "Run the circuit first and colour the wires."}},
    RunRender);

} // namespace
