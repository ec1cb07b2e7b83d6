// `wirebook-cli render`: draws a circuit as the editor does into a PNG file, cropped to the area
// the circuit uses plus a margin. With --run the circuit runs first (with the input values given)
// and the wires are drawn with link highlighting on.
#include "cli/CliCircuit.h"
#include "rendering/RenderImage.h"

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
        throw TCliError{exUsage, QStringLiteral("--scale needs a number from 0.1 to 4, not ") + scaleText};
    QStringList pos = args.Positional();
    if (pos.isEmpty()) throw TCliError{exUsage, QStringLiteral("render needs a circuit file")};
    if (out.isEmpty()) throw TCliError{exUsage, QStringLiteral("render needs -o OUT.png")};
    const QString file = pos.takeFirst();

    struct TAssign {
        QString Name, Value;
    };
    std::vector<TAssign> assigns;
    for (const QString& a : pos) {
        const int eq = a.lastIndexOf(QLatin1Char('='));
        if (eq <= 0) throw TCliError{exUsage, QStringLiteral("expected NAME=VALUE, not ") + a};
        assigns.push_back({a.left(eq), a.mid(eq + 1)});
    }

    TRenderHost host;
    LoadLibrary(host.Lib, folder);
    TCircuitDoc doc(host);
    if (!doc.LoadFromFile(file))
        throw TCliError{exNoInput, host.Messages.isEmpty() ? TCircuitDoc::DamagedFileMessage
                                                           : host.Messages.last()};
    for (const TAssign& a : assigns) {
        bool found = false;
        for (const auto& m : doc.InputList()) {
            if (m->Name() != a.Name) continue;
            found = true;
            uint32_t v = 0;
            if (!ParseInputValue(a.Value, m->Bits(), &v))
                throw TCliError{exUsage, QStringLiteral("bad value %1 for the %2-bit input %3")
                                             .arg(a.Value)
                                             .arg(m->Bits())
                                             .arg(a.Name)};
            if (m->Bits() == 1)
                m->SetValue(v != 0);
            else
                m->SetIntVal(v);
        }
        if (!found) throw TCliError{exUsage, QStringLiteral("no input named ") + a.Name};
    }
    if (run) {
        doc.Compile();
        if (doc.LinkTooLarge())
            throw TCliError{exNoInput,
                            QStringLiteral("The circuit needs more than %1 memory cells.")
                                .arg(TCircuitDoc::MaxMemoryCells)};
        host.Highlighting = true;
    }
    const QImage image = RenderDocumentImage(doc, kMargin, scale);
    if (image.isNull())
        throw TCliError{exNoInput,
                        QStringLiteral("the circuit is too large to draw into one image")};
    if (!image.save(out, "PNG")) throw TCliError{exNoInput, QStringLiteral("cannot write ") + out};
    return exOk;
}

const TCliCommand registrar("render",
                            "render [--lib DIR] FILE.wbk -o OUT.png [--scale S] [--run] [NAME=VALUE ...]",
                            RunRender);

} // namespace
