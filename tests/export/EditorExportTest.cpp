// File > Export Verilog and File > Export Picture in the editor: every shipped example opened in
// the main window and exported through the menu; the netlist is the one `wirebook-cli verilog`
// writes (and so is checked by the simulator tests), the SVG and PDF read back by rsvg-convert
// and pdftoppm match the PNG the same menu writes.
#include "PictureCheck.h"

#include "document/CrcDoc.h"
#include "support/TestUtil.h"
#include "support_ui/ScriptedMainForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the user at the export dialogs: file names come from a queue filled beforehand and
// modal dialogs are accepted at once, so a triggered menu action runs to its end inside the test.
class TExportForm : public TScriptedMainForm {
public:
    using TScriptedMainForm::TScriptedMainForm;
    std::deque<QString> ExportNames; // export dialog results; cancelled when empty
    QStringList ExportCaptions;

protected:
    // Takes one name per call from the front of the queue; the caption is recorded even when the
    // empty result cancels the export.
    QString AskExportFileName(const QString& caption, const QString&, const QString&) override {
        ExportCaptions << caption;
        if (ExportNames.empty()) return {};
        const QString s = ExportNames.front();
        ExportNames.pop_front();
        return s;
    }
    int ExecDialog(QDialog&) override { return QDialog::Accepted; }
};

class EditorExport : public ::testing::Test {
protected:
    QTemporaryDir Temp;
    // Declared after Temp and reset in TearDown, so the form is gone before the folder that holds
    // its Params.ini path is removed.
    std::unique_ptr<TExportForm> Form;

    void SetUp() override {
        Form = std::make_unique<TExportForm>(Temp.filePath("Params.ini"), DefaultLibDir());
        Form->show();
        Form->FormActivate();
        QApplication::processEvents();
    }
    void TearDown() override { Form.reset(); }

    // Asked must still be empty here, so a message left by an earlier step fails the next Open.
    void Open(const QString& name) {
        Form->OpenNames = {BinDir() + "/Projects/" + name + ".wbk"};
        Form->ActOpenExecute();
        ASSERT_TRUE(Form->Asked.empty()) << Form->Asked.front().Text.toStdString();
        ASSERT_EQ(Form->ActivDoc->DocName(), name);
    }
    // The emptied queue proves that the action did ask for a name. It does not prove that a file
    // was written: a refused export passes here too, so callers check the file themselves.
    void Export(QAction* action, const QString& path) {
        Form->ExportNames = {path};
        action->trigger();
        ASSERT_TRUE(Form->ExportNames.empty());
    }
};

const char* const kExamples[] = {"HalfAdder", "FullAdder", "Adder4",    "SRLatch", "Mux2",
                                 "ALU1",      "ALU4",      "DFlipFlop", "Counter4"};

TEST_F(EditorExport, VerilogOfEveryExampleIsTheCommandLinesNetlist) {
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        Open(name);
        const QString path = Temp.filePath(QString::fromLatin1(name) + ".v");
        Export(Form->ActExportVerilog, path);
        QString cli, err;
        ASSERT_EQ(
            RunCli({"verilog", "--lib", DefaultLibDir(), BinDir() + "/Projects/" + name + ".wbk"},
                   &cli, &err),
            0)
            << err.toStdString();
        // The command line's text is turned back into UTF-8, so the comparison is byte for byte.
        EXPECT_EQ(ReadAll(path), cli.toUtf8());
    }
    EXPECT_EQ(Form->ExportCaptions.first(), "Export Verilog");
    EXPECT_TRUE(Form->Asked.empty());
}

TEST_F(EditorExport, PicturesOfEveryExampleReadBackAsItsPng) {
    for (const char* name : kExamples) {
        SCOPED_TRACE(name);
        Open(name);
        // Run before the first export, so all three formats show the circuit in the same state
        // after a run.
        Form->ActRun->trigger();
        const QString base = Temp.filePath(name);
        for (const char* ext : {".png", ".svg", ".pdf"})
            Export(Form->ActExportPicture, base + ext);
        const QImage png(base + ".png");
        ASSERT_FALSE(png.isNull());
        QString err;
        const QImage svg = RasteriseSvg(base + ".svg", &err);
        ASSERT_FALSE(svg.isNull()) << err.toStdString();
        const QImage pdf = RasterisePdf(base + ".pdf", &err);
        ASSERT_FALSE(pdf.isNull()) << err.toStdString();
        // A size mismatch gives a share of 1, so this bound checks the dimensions as well; the 2%
        // leaves room for renderers that smooth edges differently.
        EXPECT_LT(DifferingShare(png, svg), 0.02);
        EXPECT_LT(DifferingShare(png, pdf), 0.02);
    }
    EXPECT_TRUE(Form->Asked.empty());
}

TEST_F(EditorExport, PictureOfTheSelectionShowsOnlyThatPart) {
    Open("ALU4");
    const QString whole = Temp.filePath("whole.png"), part = Temp.filePath("part.png");
    Export(Form->ActExportPicture, whole);
    TCircuitDoc& doc = *Form->ActivDoc;
    doc.SelectElement(*doc.ComponentList().front());
    Export(Form->ActExportPicture, part);
    const QImage a(whole), b(part);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    // Compares areas: the picture of one component must cover less than half the pixels of the
    // whole drawing.
    EXPECT_LT(b.width() * b.height(), a.width() * a.height() / 2);
    const QRect sel = doc.SelectionArea();
    // The picture keeps a margin of 20 on each side, so a selection of 100 by 60 gives 140 by 100
    // pixels.
    EXPECT_EQ(b.size(), sel.adjusted(-20, -20, 20, 20).size());
}

TEST_F(EditorExport, CancelledOrRefusedExportWritesNothing) {
    Open("HalfAdder");
    // Triggered directly because Export would queue a name; with the queue empty the dialog
    // returns an empty string.
    Form->ActExportVerilog->trigger(); // the dialog cancelled
    const QString bad = Temp.filePath("picture.gif");
    Export(Form->ActExportPicture, bad);
    EXPECT_FALSE(QFileInfo::exists(bad));
    // Exactly one message for the two attempts: the refused .gif is reported, while cancelling
    // stays silent.
    ASSERT_EQ(Form->Asked.size(), 1u);
    EXPECT_TRUE(Form->Asked.front().Text.contains("use .png, .svg or .pdf"));
    EXPECT_EQ(QDir(Temp.path()).entryList({"*.v"}, QDir::Files).size(), 0);
}

} // namespace
