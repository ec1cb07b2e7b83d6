// A new user's first session, end to end on the real main window: everything goes through the
// widgets with synthesized mouse and key events (palette buttons, the document view, the document
// tree, the object inspector's editors, tool buttons and the shortcuts), and every modal dialog
// is shown for real and answered the way a user answers it. Click positions come from element
// positions, pin connection points and the view's scroll offsets; the circuit's invariants are
// checked after every click.
#include "authoring/ui/AuthoringDialogs.h"
#include "authoring/ui/NewComponentForm.h"
#include "compiler/ui/IOResults.h"
#include "files/DocTree.h"
#include "library/Lib.h"
#include "library/ui/InstallComponentForm.h"
#include "library/ui/PalettePages.h"
#include "library/ui/SpeedButton.h"
#include "model/BaseCmp.h"
#include "model/Connection.h"
#include "model/IO.h"
#include "shell/DocView.h"
#include "shell/Main.h"
#include "shell/ObjectInspector.h"
#include "shell/Warning.h"

#include "document/Invariants.h"
#include "support/AuthoringSupport.h"
#include "support_ui/ScriptedMainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Answers the modal dialogs that open, in the order the session expects them. It looks at the
// active modal widget whenever the event loop (any nested one included) is idle, and hands a new
// dialog to the next step from a fresh timer, so that a step may open further modal dialogs.
// A dialog nobody expected is recorded and rejected, so the session cannot hang on it.
class TModalScript : public QObject {
public:
    using TAct = std::function<void(QWidget*)>;

    TModalScript() {
        connect(&FTimer, &QTimer::timeout, this, &TModalScript::Tick);
        FTimer.start(0);
    }
    // A dialog captioned `title`.
    void Expect(const QString& title, TAct act) {
        FSteps.push_back(
            {title, [title](QWidget* w) { return w->windowTitle() == title; }, std::move(act)});
    }
    // A dialog of class T (file and input dialogs of the toolkit).
    template <class T> void ExpectA(const QString& what, TAct act) {
        FSteps.push_back(
            {what, [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }, std::move(act)});
    }
    bool Done() const { return FSteps.empty(); }
    QStringList Pending() const {
        QStringList s;
        for (const TStep& step : FSteps)
            s << step.What;
        return s;
    }
    QStringList Handled;
    QStringList Unexpected;

private:
    struct TStep {
        QString What;
        std::function<bool(QWidget*)> Match;
        TAct Act;
    };

    void Tick() {
        std::erase_if(FBusy, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
        QWidget* top = QApplication::activeModalWidget();
        if (!top || !top->isVisible()) return;
        for (const QPointer<QWidget>& w : FBusy)
            if (w == top) return;
        FBusy.push_back(top);
        QPointer<QWidget> target = top;
        // A dialog is reused: once it has closed, its next showing is a new step.
        if (auto* dialog = qobject_cast<QDialog*>(top))
            connect(
                dialog, &QDialog::finished, this, [this, target] { std::erase(FBusy, target); },
                Qt::SingleShotConnection);
        if (FSteps.empty() || !FSteps.front().Match(top)) {
            Unexpected << top->windowTitle() + QStringLiteral(" (") +
                              QString::fromLatin1(top->metaObject()->className()) +
                              QLatin1Char(')');
            QTimer::singleShot(0, top, [target] {
                if (auto* d = qobject_cast<QDialog*>(target.data()))
                    d->reject();
                else if (target)
                    target->close();
            });
            return;
        }
        TStep step = std::move(FSteps.front());
        FSteps.pop_front();
        Handled << step.What;
        QTimer::singleShot(0, top, [target, act = std::move(step.Act)] {
            if (target) act(target);
        });
    }

    QTimer FTimer;
    std::deque<TStep> FSteps;
    std::vector<QPointer<QWidget>> FBusy;
};

// The main window with the user's answers to message boxes and file dialogs scripted. Modal
// dialogs of the window itself are shown for real.
using TSessionForm = TScriptedMainForm;

// What the IO Results dialog listed: "name - value" per marker.
struct TListed {
    QStringList Inputs;
    QStringList Outputs;
};

QStringList TopTexts(const QTreeWidget* view) {
    QStringList s;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        s << view->topLevelItem(i)->text(0);
    return s;
}

// Lists compare as text, so that a failure shows them readably.
std::string Text(const QStringList& l) {
    return ('[' + l.join(QStringLiteral(" | ")) + ']').toStdString();
}
#define EXPECT_LIST_EQ(a, b) EXPECT_EQ(Text(a), Text(b))
#define ASSERT_LIST_EQ(a, b) ASSERT_EQ(Text(a), Text(b))

QString Listed(const TElement& e, bool value) {
    return e.Name() + QStringLiteral(" - ") + (value ? QLatin1Char('1') : QLatin1Char('0'));
}

class FirstSession : public ::testing::Test {
protected:
    TAuthoringSandbox Box;
    QTemporaryDir Work;
    std::unique_ptr<TSessionForm> Form;
    std::unique_ptr<TModalScript> Script;

    void SetUp() override {
        ASSERT_TRUE(Box.IsValid());
        ASSERT_TRUE(Work.isValid());
        Script = std::make_unique<TModalScript>();
        Form = std::make_unique<TSessionForm>(Work.filePath(QStringLiteral("Params.ini")),
                                              Box.LibPath());
        // Compiled components go to the sandbox, not to the build's shared Temp/.
        Form->AuthoringDialogs().NewComponentForm().SetTempDir(Box.TempPath());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Activate();
        Form->FormActivate();
        ASSERT_TRUE(Form->LibraryBuilt());
    }
    void TearDown() override {
        EXPECT_TRUE(Script->Unexpected.isEmpty()) << Script->Unexpected.join(u',').toStdString();
        EXPECT_TRUE(Script->Done())
            << "never shown: " << Script->Pending().join(u',').toStdString();
        Form.reset();
        Script.reset();
    }

    // ---- the window -------------------------------------------------------------------------

    void Activate() {
        if (QApplication::activeWindow() == Form.get()) return;
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    // A shortcut as the user presses it: to whatever has the keyboard focus in the window.
    void Press(int key, Qt::KeyboardModifiers mods = {}) {
        Activate();
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != Form.get()) target = Form.get();
        QTest::keyClick(target, Qt::Key(key), mods);
        Check();
    }
    void ClickToolButton(QAction* action) {
        QWidget* button = Form->ToolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->text().toStdString();
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        Check();
    }
    // Lets the event loop run until `done` holds (queued work: tree selection, installation).
    void WaitFor(const std::function<bool()>& done, const char* what) {
        ASSERT_TRUE(QTest::qWaitFor(done, 20000)) << what;
    }

    TCircuitDoc& Doc() { return *Form->ActivDoc; }
    TDocView* View() { return Form->ViewOf(Form->ActivDoc); }
    QWidget* Surface() { return View()->viewport(); }
    const TLibrary& Lib() { return Form->Lib(); }
    // The tool the palette shows chosen, which the active document must use too.
    int32_t Tool() {
        EXPECT_EQ(Doc().Tool(), Form->Palette()->Current());
        return Doc().Tool();
    }
    void Check() {
        if (!Form->ActivDoc) return;
        const QStringList broken = CheckInvariants(Doc());
        EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
    }

    // ---- the palette ------------------------------------------------------------------------

    // Shows the palette page at `index` by clicking its tab, as the user does.
    void ShowPalettePage(int index) {
        QTabWidget* pages = Form->PalettePageControl();
        if (pages->currentIndex() == index) return;
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(pages->currentIndex(), index);
        EXPECT_EQ(Tool(), ecSelect); // a page change chooses its arrow
    }
    // Clicks the palette button for element code `code` (-1 the arrow of the page shown).
    void Choose(int32_t code) {
        TPalettePages* palette = Form->Palette();
        for (int i = 0; i < palette->PageCount(); ++i) {
            TPalettePage* page = palette->Page(i);
            for (TSpeedButton* b : page->Buttons()) {
                if (b->Tag() != code) continue;
                ShowPalettePage(i);
                ASSERT_TRUE(b->isVisible());
                QTest::mouseClick(b, Qt::LeftButton);
                ASSERT_EQ(Tool(), code);
                return;
            }
        }
        if (code == ecSelect) {
            QTest::mouseClick(palette->Page(Form->PalettePageControl()->currentIndex())->Arrow(),
                              Qt::LeftButton);
            ASSERT_EQ(Tool(), ecSelect);
            return;
        }
        FAIL() << "no palette button for code " << code;
    }
    // The palette button whose hint is `className`.
    int32_t ComponentCode(const QString& className) {
        TPalettePages* palette = Form->Palette();
        for (int i = 0; i < palette->PageCount(); ++i)
            for (TSpeedButton* b : palette->Page(i)->Buttons())
                if (b->toolTip() == className) return b->Tag();
        return -100;
    }

    // ---- the document view ------------------------------------------------------------------

    // Content position to the drawing surface's own coordinates (the scroll offsets come off).
    QPoint ToSurface(QPoint content) { return content - QPoint(Doc().ScrollX(), Doc().ScrollY()); }
    // The pointer glides to `content` with no button held. (QTest::mouseMove without a button
    // only moves the cursor, which the offscreen platform does not turn into a move event.)
    void Hover(QPoint content) {
        const QPoint at = ToSurface(content);
        ASSERT_TRUE(Surface()->rect().contains(at))
            << "(" << content.x() << ", " << content.y() << ") is outside the visible part";
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Surface()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Surface(), &move);
        // The status bar shows the snapped pointer.
        EXPECT_EQ(Form->StatusText(0),
                  QStringLiteral("X=") +
                      QString::number(std::max(10, (content.x() + 5) / 10 * 10)));
        Check();
    }
    void ClickAt(QPoint content) {
        Hover(content);
        QTest::mouseClick(Surface(), Qt::LeftButton, {}, ToSurface(content));
        Check();
    }
    // Places the element chosen by `code` with a click at grid point `at`.
    template <class T>
    T* Place(int32_t code, QPoint at, const std::vector<std::unique_ptr<T>>& list) {
        const size_t before = list.size();
        Choose(code);
        ClickAt(at);
        EXPECT_EQ(list.size(), before + 1);
        EXPECT_EQ(Tool(), ecSelect); // placing goes back to the arrow
        return list.size() == before + 1 ? list.back().get() : nullptr;
    }
    TIOMarker* PlaceInput(QPoint at) { return Place(ecInput1, at, Doc().InputList()); }
    TIOMarker* PlaceOutput(QPoint at) { return Place(ecOutput1, at, Doc().OutputList()); }
    TBaseComponent* PlaceComponent(int32_t code, QPoint at) {
        return Place(code, at, Doc().ComponentList());
    }

    QPoint Pin(const TElement& e, bool output, int index) {
        return ConnectionPoint(e, output, index, Lib(), Doc().CellSize());
    }
    // A pointer position inside the pin's zone that snaps onto its connection point: a
    // component's input and an input marker's pin reach out to the left of the point, the rest
    // to the right.
    QPoint Aim(const TElement& e, bool output, int index) {
        const bool zoneRight = e.IsMarker() ? !IsInputMarkerCode(e.LibID()) : !output;
        return Pin(e, output, index) + QPoint(zoneRight ? 3 : -3, 0);
    }
    static PLinkNode PinNode(const TElement& e, bool output, int index) {
        if (auto* m = dynamic_cast<const TIOMarker*>(&e); m && m->Bits() == 1) return m->MainNode();
        return output ? e.Output()[size_t(index)] : e.Input()[size_t(index)];
    }

    // Draws a wire from output pin `outPin` of `from` to input pin `inPin` of `to`: one click on
    // each pin and, when their rows differ, two bends at x = `bendX`.
    TLink* Wire(const TElement& from, int outPin, const TElement& to, int inPin, int bendX) {
        const size_t before = Doc().LinkList().size();
        Choose(ecLink);
        const QPoint p = Pin(from, true, outPin);
        const QPoint q = Pin(to, false, inPin);
        ClickAt(Aim(from, true, outPin));
        if (p.y() != q.y()) {
            ClickAt({bendX, p.y()});
            ClickAt({bendX, q.y()});
        }
        ClickAt(Aim(to, false, inPin));
        EXPECT_EQ(Tool(), ecSelect) << "the wire did not end on the pin";
        EXPECT_EQ(Doc().LinkList().size(), before + 1);
        const PLinkNode a = PinNode(from, true, outPin);
        const PLinkNode b = PinNode(to, false, inPin);
        EXPECT_NE(a, nullptr);
        EXPECT_NE(b, nullptr);
        if (!a || !b || a->OwnerLink != b->OwnerLink) {
            ADD_FAILURE() << "pins not joined by one wire";
            return nullptr;
        }
        return a->OwnerLink;
    }
    // Draws a wire from input pin `inPin` of `to`, left to x = `jx`, then up or down onto the
    // horizontal wire at row `wireY`, where it ends in a junction.
    void JunctionWire(const TElement& to, int inPin, int jx, int wireY, const TLink* onto) {
        const size_t before = Doc().LinkList().size();
        Choose(ecLink);
        const QPoint q = Pin(to, false, inPin);
        ClickAt(Aim(to, false, inPin));
        ClickAt({jx, q.y()});
        ClickAt({jx, wireY});
        EXPECT_EQ(Tool(), ecSelect) << "the wire did not end on the other wire";
        ASSERT_EQ(Doc().LinkList().size(), before + 1);
        const TLink& link = *Doc().LinkList().back();
        ASSERT_FALSE(link.Nodes.empty());
        const PLinkNode end = link.Nodes.back();
        EXPECT_EQ(end->NodeType, ntRect);
        EXPECT_EQ(end->ParentLink, onto);
        EXPECT_EQ(QPoint(end->X, end->Y), QPoint(jx, wireY));
        EXPECT_EQ(PinNode(to, false, inPin), link.Nodes.front());
    }

    // ---- the tree and the object inspector --------------------------------------------------

    // Picks `e` in the document tree; the inspector then shows it.
    void PickInTree(const TElement& e) {
        QTreeView* tree = Form->TreeView();
        const QModelIndex index = Form->DocTree()->ItemOf(&e);
        ASSERT_TRUE(index.isValid());
        tree->scrollTo(index);
        const QRect r = tree->visualRect(index);
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        WaitFor([&] { return Form->ObjectInspector->Object() == &e; }, "the inspector shows it");
        Check();
    }
    // Clicks the value part of inspector row `row`.
    void ClickInspectorRow(int row) {
        TObjectInspector* oi = Form->ObjectInspector;
        ASSERT_LT(row, oi->RecordCount());
        const int h = oi->GetRecHeight();
        QTest::mouseClick(oi, Qt::LeftButton, {},
                          QPoint((oi->GetSplitPos() + oi->width()) / 2, row * h + h / 2));
    }
    // Types `text` over the whole text of `edit`.
    static void TypeOver(QLineEdit* edit, const QString& text) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    void Rename(TElement& e, const QString& name) {
        PickInTree(e);
        ClickInspectorRow(0);
        QLineEdit* edit = Form->ObjectInspector->Edit();
        ASSERT_NE(edit, nullptr);
        TypeOver(edit, name);
        EXPECT_EQ(e.Name(), name);
        EXPECT_EQ(TDocTree::Text(Form->DocTree()->ItemOf(&e)), name);
    }
    // Sets a 1-bit input through the inspector's "Value" row.
    void SetInput(TIOMarker& m, bool value) {
        PickInTree(m);
        ASSERT_EQ(Form->ObjectInspector->Keys().value(3), QStringLiteral("Value"));
        ClickInspectorRow(3);
        QComboBox* combo = Form->ObjectInspector->Combo();
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->lineEdit(), nullptr);
        TypeOver(combo->lineEdit(), value ? QStringLiteral("True") : QStringLiteral("False"));
        EXPECT_EQ(m.Value(), value);
    }

    // ---- running ----------------------------------------------------------------------------

    // Opens the IO Results dialog (F12) and reads its lists; Escape closes it.
    TListed ReadIOResults() {
        TListed listed;
        Script->Expect(QStringLiteral("IO Results"), [&listed](QWidget* w) {
            auto* form = static_cast<TIOResultsForm*>(w);
            listed.Inputs = TopTexts(form->InputView());
            listed.Outputs = TopTexts(form->OutputView());
            QTest::keyClick(form, Qt::Key_Escape);
        });
        Press(Qt::Key_F12);
        EXPECT_TRUE(Script->Done());
        return listed;
    }
};

TEST_F(FirstSession, BuildsRunsFixesCompilesInstallsAndReusesAHalfAdder) {
    ASSERT_LIST_EQ(Form->TabCaptions(), QStringList{QStringLiteral("New 1")});
    const int32_t xorCode = ComponentCode(QStringLiteral("Xor"));
    const int32_t andCode = ComponentCode(QStringLiteral("And"));
    ASSERT_GE(xorCode, 0);
    ASSERT_GE(andCode, 0);

    // ---- place two inputs, an Xor, an And and two outputs ------------------------------------
    TIOMarker* a = PlaceInput({100, 100});
    TIOMarker* b = PlaceInput({100, 200});
    TBaseComponent* xorGate = PlaceComponent(xorCode, {300, 80});
    TBaseComponent* andGate = PlaceComponent(andCode, {300, 280});
    TIOMarker* s = PlaceOutput({520, 100});
    TIOMarker* c = PlaceOutput({520, 300});
    ASSERT_TRUE(a && b && xorGate && andGate && s && c);
    EXPECT_EQ(QPoint(a->X(), a->Y()), QPoint(95, 95)); // a 1-bit marker is centred on the point
    EXPECT_EQ(QPoint(xorGate->X(), xorGate->Y()), QPoint(300, 80));
    Rename(*a, QStringLiteral("A"));
    Rename(*b, QStringLiteral("B"));
    Rename(*s, QStringLiteral("S"));
    Rename(*c, QStringLiteral("C"));

    // ---- wire the half adder, with a junction on each input wire -----------------------------
    TLink* wireA = Wire(*a, 0, *xorGate, 0, 200);
    TLink* wireB = Wire(*b, 0, *xorGate, 1, 220);
    ASSERT_TRUE(wireA && wireB);
    JunctionWire(*andGate, 0, 150, Pin(*a, true, 0).y(), wireA);
    JunctionWire(*andGate, 1, 170, Pin(*b, true, 0).y(), wireB);
    TLink* wireS = Wire(*xorGate, 0, *s, 0, 420);
    ASSERT_NE(wireS, nullptr);
    ASSERT_NE(Wire(*andGate, 0, *c, 0, 440), nullptr);
    EXPECT_EQ(Doc().LinkList().size(), 6u);

    // ---- run all four input combinations -----------------------------------------------------
    for (const auto& [va, vb] :
         {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        SCOPED_TRACE(testing::Message() << "A=" << va << " B=" << vb);
        SetInput(*a, va);
        SetInput(*b, vb);
        Press(Qt::Key_F9);
        const TListed listed = ReadIOResults();
        EXPECT_LIST_EQ(listed.Inputs, (QStringList{Listed(*a, va), Listed(*b, vb)}));
        EXPECT_LIST_EQ(listed.Outputs, (QStringList{Listed(*s, va != vb), Listed(*c, va && vb)}));
    }

    // ---- delete a wire, meet the design check, redraw the wire -------------------------------
    Choose(ecSelect);
    const PLinkNode s0 = wireS->Nodes[0];
    const PLinkNode s1 = wireS->Nodes[1];
    ClickAt({(s0->X + s1->X) / 2, (s0->Y + s1->Y) / 2});
    ASSERT_EQ(Doc().SelectedLinkList(), std::vector<TLink*>{wireS});
    QTest::keyClick(View(), Qt::Key_Delete);
    Check();
    EXPECT_EQ(Doc().LinkList().size(), 5u);
    EXPECT_EQ(s->MainNode(), nullptr);
    EXPECT_EQ(xorGate->Output()[0], nullptr);

    QStringList findings;
    Script->Expect(QStringLiteral("Error"), [&findings](QWidget* w) {
        auto* warning = static_cast<TWarningForm*>(w);
        findings = warning->Lines();
        QTest::mouseClick(warning->OkButton(), Qt::LeftButton);
    });
    Press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(Script->Done());
    EXPECT_LIST_EQ(findings, (QStringList{QStringLiteral("Output: \"S\" not assign"),
                                          QStringLiteral("Component output: \"") + xorGate->Name() +
                                              QStringLiteral("#0\" not assign")}));

    ASSERT_NE(Wire(*xorGate, 0, *s, 0, 420), nullptr);
    SetInput(*a, true);
    SetInput(*b, false);
    ClickToolButton(Form->ActRun);
    EXPECT_LIST_EQ(ReadIOResults().Outputs, (QStringList{Listed(*s, true), Listed(*c, false)}));

    // ---- compile the half adder and install it into a new palette tab ------------------------
    // The first compile has no body picture yet and is refused; the body picture's dialog starts
    // in Bodies/, which holds a plain body of the size the dialog asks for.
    const QString bodies = QCoreApplication::applicationDirPath() + QStringLiteral("/Bodies");
    QString bodyAsked;
    QStringList compileErrors;
    TNewComponentForm* newForm = &Form->AuthoringDialogs().NewComponentForm();
    Script->Expect(QStringLiteral("New Component"), [&](QWidget* w) {
        EXPECT_EQ(w, newForm);
        EXPECT_EQ(newForm->ClassNameEdit()->text(), QStringLiteral("TNew1"));
        const TDesignSurface& surface = newForm->Surface();
        EXPECT_EQ(surface.InputAr.size(), 2u);
        EXPECT_EQ(surface.OutputAr.size(), 2u);
        bodyAsked =
            QStringLiteral("Body%1x%2.bmp").arg(surface.ImageWidth()).arg(surface.ImageHeight());
        EXPECT_EQ(newForm->StatusText(1), QStringLiteral(" Body image must be %1x%2")
                                              .arg(surface.ImageWidth())
                                              .arg(surface.ImageHeight()));
        TypeOver(newForm->ClassNameEdit(), QStringLiteral("THalfAdder"));
        QTest::mouseClick(newForm->CompileBtn(), Qt::LeftButton); // refused: no body yet
        EXPECT_TRUE(newForm->isVisible());
        QTest::mouseClick(newForm->BodyBtn(), Qt::LeftButton);
        EXPECT_FALSE(newForm->Surface().Body.Image.isNull());
        QTest::mouseClick(newForm->CompileBtn(), Qt::LeftButton);
    });
    Script->Expect(QStringLiteral("Error"), [&compileErrors](QWidget* w) {
        auto* warning = static_cast<TWarningForm*>(w);
        compileErrors = warning->Lines();
        QTest::mouseClick(warning->OkButton(), Qt::LeftButton);
    });
    Script->ExpectA<QFileDialog>(QStringLiteral("body picture"), [&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(bodies).canonicalPath());
        EXPECT_TRUE(QFileInfo::exists(bodies + QLatin1Char('/') + bodyAsked))
            << bodyAsked.toStdString();
        // The user types the file name and presses Return (the Open button).
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, bodyAsked);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    });
    Script->Expect(QStringLiteral("Install Component"), [&](QWidget* w) {
        auto* install = static_cast<TInstallComponentForm*>(w);
        EXPECT_EQ(install->Path(),
                  QFileInfo(Box.TempPath() + QStringLiteral("THalfAdder.ga")).absoluteFilePath());
        QTest::mouseClick(install->NewTabBtn(), Qt::LeftButton);
        EXPECT_EQ(install->TabBox()->currentText(), QStringLiteral("MyParts"));
        QTest::mouseClick(install->InstallBtn(), Qt::LeftButton);
    });
    Script->ExpectA<QInputDialog>(QStringLiteral("New tab name"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("New tab name"));
        auto* edit = w->findChild<QLineEdit*>();
        auto* buttons = w->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(edit && buttons);
        QTest::keyClicks(edit, QStringLiteral("MyParts"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    const int pagesBefore = Form->Palette()->PageCount();
    Form->Answers = {TMsgResult::Yes}; // "Component successfully compiled, install it?"
    Press(Qt::Key_F9, Qt::ControlModifier);
    WaitFor(
        [&] {
            return Form->AskedTexts().contains(QStringLiteral("Component successfully installed"));
        },
        "the installation ends with its message");
    EXPECT_LIST_EQ(compileErrors, QStringList{QStringLiteral("Error, Component image not found")});
    EXPECT_TRUE(
        Form->AskedTexts().filter(QStringLiteral("Component successfully compiled")).size() == 1);
    EXPECT_FALSE(QFileInfo::exists(Box.TempPath() + QStringLiteral("THalfAdder.ga")));
    EXPECT_TRUE(QFileInfo::exists(Box.LibPath() + QStringLiteral("MyParts/THalfAdder.ga")));

    // ---- it appears on the palette ------------------------------------------------------------
    ASSERT_EQ(Form->Palette()->PageCount(), pagesBefore + 1);
    EXPECT_EQ(Form->PalettePageControl()->tabText(pagesBefore), QStringLiteral("MyParts"));
    const int32_t halfAdder = ComponentCode(QStringLiteral("HalfAdder"));
    ASSERT_GE(halfAdder, 0);
    ASSERT_EQ(Form->Palette()->Page(pagesBefore)->Buttons().size(), 1);
    EXPECT_EQ(Form->Palette()->Page(pagesBefore)->Buttons()[0]->Tag(), halfAdder);

    // ---- use it twice in a new circuit, scrolled away from the origin --------------------------
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_LIST_EQ(Form->TabCaptions(),
                   (QStringList{QStringLiteral("New 1"), QStringLiteral("New 2")}));
    QTest::keyClick(View(), Qt::Key_Right);
    QTest::keyClick(View(), Qt::Key_Down);
    ASSERT_EQ(QPoint(Doc().ScrollX(), Doc().ScrollY()), QPoint(50, 50));

    TIOMarker* x = PlaceInput({120, 100});
    TIOMarker* y = PlaceInput({120, 140});
    TIOMarker* z = PlaceInput({120, 220});
    TBaseComponent* ha1 = PlaceComponent(halfAdder, {250, 90});
    TBaseComponent* ha2 = PlaceComponent(halfAdder, {400, 170});
    TIOMarker* c1 = PlaceOutput({560, 110});
    TIOMarker* sum = PlaceOutput({560, 180});
    TIOMarker* c2 = PlaceOutput({560, 250});
    ASSERT_TRUE(x && y && z && ha1 && ha2 && c1 && sum && c2);
    EXPECT_EQ(ha1->Name(), QStringLiteral("HalfAdder1"));
    EXPECT_EQ(ha2->Name(), QStringLiteral("HalfAdder2"));
    ASSERT_NE(Wire(*x, 0, *ha1, 0, 200), nullptr);
    ASSERT_NE(Wire(*y, 0, *ha1, 1, 210), nullptr);
    ASSERT_NE(Wire(*ha1, 0, *ha2, 0, 330), nullptr);
    ASSERT_NE(Wire(*z, 0, *ha2, 1, 350), nullptr);
    ASSERT_NE(Wire(*ha1, 1, *c1, 0, 470), nullptr);
    ASSERT_NE(Wire(*ha2, 0, *sum, 0, 480), nullptr);
    ASSERT_NE(Wire(*ha2, 1, *c2, 0, 490), nullptr);
    EXPECT_EQ(Doc().LinkList().size(), 7u);

    const auto expectRun = [&](bool vx, bool vy, bool vz) {
        SCOPED_TRACE(testing::Message() << "X=" << vx << " Y=" << vy << " Z=" << vz);
        const TListed listed = ReadIOResults();
        EXPECT_LIST_EQ(listed.Inputs,
                       (QStringList{Listed(*x, vx), Listed(*y, vy), Listed(*z, vz)}));
        EXPECT_LIST_EQ(listed.Outputs,
                       (QStringList{Listed(*c1, vx && vy), Listed(*sum, (vx != vy) != vz),
                                    Listed(*c2, (vx != vy) && vz)}));
    };
    for (int bits = 0; bits < 8; ++bits) {
        const bool vx = bits & 1, vy = bits & 2, vz = bits & 4;
        SetInput(*x, vx);
        SetInput(*y, vy);
        SetInput(*z, vz);
        Press(Qt::Key_F9);
        expectRun(vx, vy, vz);
    }

    // ---- save, close, reopen and run again ---------------------------------------------------
    const QString path = Work.filePath(QStringLiteral("Adder.wbk"));
    Form->SaveNames = {path};
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Form->SaveOffers.size(), 1u);
    EXPECT_EQ(Form->SaveOffers[0],
              QCoreApplication::applicationDirPath() + QStringLiteral("/Projects/New 2.wbk"));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_LIST_EQ(Form->TabCaptions(),
                   (QStringList{QStringLiteral("New 1"), QStringLiteral("Adder")}));
    EXPECT_FALSE(Doc().Modified());

    const size_t askedBefore = Form->Asked.size();
    ClickToolButton(Form->ActClose);
    EXPECT_EQ(Form->Asked.size(), askedBefore); // saved: closed without a question
    ASSERT_LIST_EQ(Form->TabCaptions(), QStringList{QStringLiteral("New 1")});

    Form->OpenNames = {path};
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_LIST_EQ(Form->TabCaptions(),
                   (QStringList{QStringLiteral("New 1"), QStringLiteral("Adder")}));
    ASSERT_EQ(Doc().DocName(), QStringLiteral("Adder"));
    ASSERT_EQ(Doc().InputList().size(), 3u);
    ASSERT_EQ(Doc().ComponentList().size(), 2u);
    ASSERT_EQ(Doc().OutputList().size(), 3u);
    EXPECT_EQ(Doc().LinkList().size(), 7u);
    for (const auto& comp : Doc().ComponentList())
        EXPECT_EQ(comp->LibID(), halfAdder);
    x = Doc().InputList()[0].get();
    y = Doc().InputList()[1].get();
    z = Doc().InputList()[2].get();
    c1 = Doc().OutputList()[0].get();
    sum = Doc().OutputList()[1].get();
    c2 = Doc().OutputList()[2].get();
    SetInput(*x, true);
    SetInput(*y, false);
    SetInput(*z, true);
    ClickToolButton(Form->ActRun);
    expectRun(true, false, true);
    SetInput(*y, true);
    Press(Qt::Key_F9);
    expectRun(true, true, true);
}

} // namespace
