// The Edit menu in the running main window: undo and redo with their shortcuts and names, one
// history per document, and cut, copy, paste, duplicate and select all through the system
// clipboard.
#include "ShellFixture.h"

#include "clipboard/ClipboardCodec.h"
#include "document/Invariants.h"
#include "files/DocTree.h"
#include "history/History.h"
#include "library/Lib.h"
#include "shell/DocView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

namespace {
class EditMenu : public ShellTest {
protected:
    void SetUp() override {
        MakeLibrary();
        StartForm();
    }
    void Check() {
        const QStringList broken = CheckInvariants(Doc());
        EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
    }
    // A click with the element `code` chosen, at content position p of the active document.
    void PlaceAt(int32_t code, QPoint p) {
        Doc().SetTool(code);
        QWidget* surface = Form->ViewOf(&Doc())->viewport();
        const QPoint s = p - QPoint(Doc().ScrollX(), Doc().ScrollY());
        for (auto [type, button, held] :
             {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::NoButton},
              std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton},
              std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton}}) {
            QMouseEvent e(type, QPointF(s), surface->mapToGlobal(QPointF(s)), button, held, {});
            QApplication::sendEvent(surface, &e);
        }
        Check();
    }
    void Keys(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QTest::keyClick(Form->ViewOf(&Doc())->viewport(), Qt::Key(key), mods);
        Check();
    }
    QStringList MenuTexts() const {
        for (QAction* a : Form->menuBar()->actions())
            if (a->text() == QLatin1String("Edit")) {
                QStringList t;
                for (QAction* item : a->menu()->actions())
                    t << (item->isSeparator() ? QStringLiteral("-") : item->text());
                return t;
            }
        return {};
    }
};

TEST_F(EditMenu, UndoAndRedoNameTheirStepsAndAreOffWhenThereIsNone) {
    EXPECT_EQ(MenuTexts(), QStringList({"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Duplicate",
                                        "-", "Select All"}));
    EXPECT_FALSE(Form->ActUndo->isEnabled());
    EXPECT_FALSE(Form->ActRedo->isEnabled());

    PlaceAt(ecInput1, {100, 100});
    PlaceAt(GateId(QStringLiteral("Not")), {200, 90});
    EXPECT_TRUE(Form->ActUndo->isEnabled());
    EXPECT_EQ(Form->ActUndo->text(), "Undo Place");

    Keys(Qt::Key_Z);
    EXPECT_TRUE(Doc().ComponentList().empty());
    EXPECT_EQ(Form->DocTree()->rowCount(Doc().ComponentsRoot()), 0);
    EXPECT_EQ(Form->ActRedo->text(), "Redo Place");
    Keys(Qt::Key_Y);
    EXPECT_EQ(Doc().ComponentList().size(), 1u);
    EXPECT_EQ(Form->DocTree()->rowCount(Doc().ComponentsRoot()), 1);
    Keys(Qt::Key_Z);
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // the other redo key
    EXPECT_EQ(Doc().ComponentList().size(), 1u);
    Keys(Qt::Key_Z);
    Keys(Qt::Key_Z);
    EXPECT_TRUE(Doc().InputList().empty());
    EXPECT_FALSE(Form->ActUndo->isEnabled());
    EXPECT_EQ(Form->ActUndo->text(), "Undo");
}

TEST_F(EditMenu, EveryDocumentHasItsOwnHistory) {
    PlaceAt(ecInput1, {100, 100});
    TCircuitDoc* first = &Doc();
    Form->ActNewExecute();
    ASSERT_NE(&Doc(), first);
    EXPECT_FALSE(Form->ActUndo->isEnabled()); // the new document has done nothing yet
    Keys(Qt::Key_Z);
    EXPECT_EQ(first->InputList().size(), 1u);
    Form->DocPageControl()->setCurrentIndex(0);
    ASSERT_EQ(&Doc(), first);
    EXPECT_EQ(Form->ActUndo->text(), "Undo Place");
}

TEST_F(EditMenu, CutAndPasteCarryACircuitToAnotherDocumentThroughTheClipboard) {
    const QString path = TempFile(QStringLiteral("sample.wbk"));
    WriteSampleCircuit(path);
    Form->OpenPath(path);
    TCircuitDoc* source = &Doc();
    const QByteArray original = source->SaveToBytes();

    Keys(Qt::Key_A);
    Keys(Qt::Key_X);
    EXPECT_TRUE(source->LinkList().empty());
    EXPECT_EQ(Form->ActUndo->text(), "Undo Cut");
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(TClipboardCodec::MimeType));
    EXPECT_TRUE(mime->hasImage()); // a picture for other programs

    Form->ActNewExecute();
    TCircuitDoc* target = &Doc();
    ASSERT_NE(target, source);
    Form->ActPasteExecute(); // the pointer is not over the document: two cells off the originals
    EXPECT_EQ(Form->ActUndo->text(), "Undo Paste");
    // Back by two cells with Shift+arrows: the very circuit that was cut.
    for (int key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up})
        Keys(key, Qt::ShiftModifier);
    EXPECT_EQ(target->SaveToBytes(), original);

    // Undo in the source brings it back; a duplicate there is a second copy beside the first.
    Form->DocPageControl()->setCurrentIndex(Form->DocPageControl()->indexOf(Form->SheetOf(source)));
    ASSERT_EQ(&Doc(), source);
    Keys(Qt::Key_Z);
    EXPECT_EQ(source->SaveToBytes(), original);
    Keys(Qt::Key_A);
    Keys(Qt::Key_D);
    EXPECT_EQ(source->ComponentList().size(), 2u);
    EXPECT_EQ(source->InputList().size(), 2u);
    EXPECT_EQ(Form->ActUndo->text(), "Undo Duplicate");
}

TEST_F(EditMenu, APasteOfAnUnknownComponentIsRefusedAndChangesNothing) {
    const QString path = TempFile(QStringLiteral("sample.wbk"));
    WriteSampleCircuit(path);
    Form->OpenPath(path);
    Keys(Qt::Key_A);
    Keys(Qt::Key_C);
    QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(TClipboardCodec::MimeType);
    // The same circuit with its component's key changed to one no library holds.
    const QByteArray key = Form->Lib().RegComponents()[size_t(GateId("Not"))].CompKey.toUtf8();
    QByteArray wide;
    for (char ch : key)
        wide.append(ch).append('\0');
    const qsizetype at = bytes.indexOf(wide);
    ASSERT_GE(at, 0);
    bytes[at] = bytes[at] == 'Z' ? 'Y' : 'Z';
    auto* mime = new QMimeData;
    mime->setData(TClipboardCodec::MimeType, bytes);
    QGuiApplication::clipboard()->setMimeData(mime);

    Form->ActNewExecute();
    const QByteArray empty = Doc().SaveToBytes();
    Form->Asked.clear();
    Keys(Qt::Key_V);
    ASSERT_EQ(Form->Asked.size(), 1u);
    EXPECT_TRUE(
        Form->Asked[0].Text.endsWith("assigned class not found in Library! Invalid component KEY"));
    EXPECT_EQ(Doc().SaveToBytes(), empty);
    EXPECT_FALSE(Form->ActUndo->isEnabled());
}
} // namespace
