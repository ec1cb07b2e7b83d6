// File > Export Verilog and File > Export Picture: the active document written through the core's
// writers (TVerilogWriter, RenderDocumentFile) to a file the user picks.
#include "document/CrcDoc.h"
#include "export/VerilogWriter.h"
#include "files/WriteFile.h"
#include "rendering/RenderFile.h"
#include "shell/Main.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Exports the active document as Verilog or as a picture. Both commands propose a path beside the
// document, ask for the file name, add a default suffix if none was typed, and report a failed
// write in a message box. The Verilog export builds the document first; the picture export checks
// the format and picks the area.
constexpr int kPictureMargin = 20;

// A document at /work/adder.wbk named "adder" gives /work/adder.v. One without a path, named "New
// 1", gives Projects/New 1.v under the application's folder.
QString ProposedPath(const TCircuitDoc& doc, const QString& suffix) {
    const QString folder = doc.DocPath().isEmpty() ? QCoreApplication::applicationDirPath() +
                                                         QStringLiteral("/Projects")
                                                   : QFileInfo(doc.DocPath()).absolutePath();
    return folder + QLatin1Char('/') + doc.DocName() + suffix;
}

} // namespace

// The result is empty when the user cancels, which both commands take as a stop.
QString TMainForm::AskExportFileName(const QString& caption, const QString& path,
                                     const QString& filter) {
    return QFileDialog::getSaveFileName(this, caption, path, filter);
}

void TMainForm::ActExportVerilogExecute() {
    if (!ActivDoc) return;
    QString path = AskExportFileName(QStringLiteral("Export Verilog"),
                                     ProposedPath(*ActivDoc, QStringLiteral(".v")),
                                     QStringLiteral("Verilog files (*.v)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".v");
    QString error;
    // The build comes before the writer is made, because the writer is given the dereferenced
    // Program().
    ActivDoc->Build();
    const TVerilogWriter writer(ActivDoc->Circuit(), ActivDoc->Lib(), *ActivDoc->Program());
    if (!writer.Write(path, TVerilogWriter::ModuleNameFor(ActivDoc->DocName()), &error))
        MessageBox(WriteFailureText(path, error), TMsgIcon::Error, mbOK);
}

void TMainForm::ActExportPictureExecute() {
    if (!ActivDoc) return;
    QString path = AskExportFileName(
        QStringLiteral("Export Picture"), ProposedPath(*ActivDoc, QStringLiteral(".svg")),
        QStringLiteral("Pictures (*.svg *.pdf *.png);;SVG (*.svg);;PDF (*.pdf);;PNG (*.png)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".svg");
    QString error;
    // The dialog's filter does not stop a user from typing another suffix: "adder.bmp" ends here,
    // before anything is drawn.
    if (!IsPictureFormat(path)) {
        MessageBox(WriteFailureText(
                       path, QStringLiteral("unknown picture format: use .png, .svg or .pdf")),
                   TMsgIcon::Error, mbOK);
        return;
    }
    // An empty selection area means there is no selection for PictureArea to go by.
    const bool selection = !ActivDoc->SelectionArea().isEmpty();
    const QRect area = PictureArea(*ActivDoc, kPictureMargin, selection);
    if (!RenderDocumentFile(*ActivDoc, path, area, 1.0, &error))
        MessageBox(WriteFailureText(path, error), TMsgIcon::Error, mbOK);
}
