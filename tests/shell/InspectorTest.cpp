// The object inspector: rows per element kind, in-place editing of names and input values, the
// split line, read-only rows and hiding.
#include "shell/ObjectInspector.h"

#include "document/CrcDoc.h"
#include "files/DocTree.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Hands the inspector its document through a plain pointer that is not owned. It is null until
// SetUp fills it in, which happens before the inspector is constructed.
class TDocContext : public TInspectorContext {
public:
    TCircuitDoc* Doc = nullptr;
    TCircuitDoc* InspectedDocument() override { return Doc; }
};

// The member order matters: the gates are registered in the host's library, the document is built
// on the host and the builder on the document. Panel is declared after them, so it is destroyed
// before the objects its inspector refers to.
class InspectorTest : public ::testing::Test {
protected:
    TFakeHost Host;
    TGateIds Gates = RegisterTestGates(Host.Lib);
    TCircuitDoc Doc{Host};
    TCircuitBuilder B{Doc};
    TDocTree Tree;
    TDocContext Context;
    QWidget Panel;
    TObjectInspector* Inspector = nullptr;

    void SetUp() override {
        Context.Doc = &Doc;
        Panel.resize(220, 300);
        Inspector = new TObjectInspector(Context, &Panel);
        // 80 pixels hold exactly the four 20-pixel rows of a marker; the height and row tests
        // count on this size.
        Inspector->resize(220, 80);
        Panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
    }
    // Binds the document to a tree and lists its elements, as the main window does.
    void FillTree() {
        Doc.SetTreeView(&Tree);
        Doc.LoadDocToTree();
    }
    // Clicks the middle of a row: row 3 gives y = 3 * 20 + 10 = 70. The default x of 150 lies
    // right of the split line, which starts at 90, so the click lands in the value part.
    void ClickRow(int row, int x = 150) {
        QTest::mouseClick(Inspector, Qt::LeftButton, {}, QPoint(x, row * 20 + 10));
    }
    // Replaces the editor's text as typing would, one change at a time.
    static void Type(QLineEdit* edit, const QString& text) {
        // Clearing first means the inspector sees an empty text and then every prefix of the new
        // one, so only the final state is worth checking after this call.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

// Keys, Values and Types are parallel lists with one entry per row, in display order. Types is
// indexed by row number in the test, so it must be as long as Keys.
struct RowsCase {
    const char* Name;
    int Kind; // 0 1-bit input, 1 8-bit input, 2 1-bit output, 3 32-bit output, 4 component, 5 link
    QStringList Keys;
    QStringList Values;
    std::vector<TRecType> Types;
};

class InspectorRowsTest : public InspectorTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(InspectorRowsTest, ShowsTheRowsOfTheElementKind) {
    const RowsCase& tc = GetParam();
    // Kinds 0 and 1 keep this default; the other cases set their own type next to the element.
    TComponentType type = ccInput;
    void* element = nullptr;
    switch (tc.Kind) {
    case 0: {
        TIOMarker* m = B.AddInput(ecInput1, 100, 100, "A");
        m->SetValue(true);
        element = m;
        break;
    }
    case 1: {
        TIOMarker* m = B.AddInput(ecInput8, 100, 100, "Bus");
        m->SetIntVal(200);
        element = m;
        break;
    }
    case 2:
        element = B.AddOutput(ecOutput1, 100, 100, "Y");
        type = ccOutput;
        break;
    case 3: {
        TIOMarker* m = B.AddOutput(ecOutput32, 100, 100, "W");
        // All 32 bits set: the row must read 4294967295, the unsigned form, and not -1.
        B.ShowOutput(*m, 4294967295u);
        element = m;
        type = ccOutput;
        break;
    }
    case 4:
        element = B.AddComponent(Gates.Xor, 200, 100, "X1");
        type = ccComponent;
        break;
    case 5:
        // Consecutive entries: 40 across, then 30 down: length 70.
        element = B.FreeLink({{100, 100}, {140, 100}, {140, 130}}, "Wire");
        type = ccLink;
        break;
    }
    // The element travels as a void pointer, so the type beside it is the only hint to what it
    // points at. The two must match.
    Inspector->SetObject(type, element);
    EXPECT_EQ(Inspector->RecordCount(), int(tc.Keys.size()));
    EXPECT_EQ(Inspector->Keys(), tc.Keys);
    EXPECT_EQ(Inspector->Values(), tc.Values);
    for (int i = 0; i < Inspector->RecordCount(); ++i)
        EXPECT_EQ(Inspector->RowType(i), tc.Types[size_t(i)]) << i;
}

// A 1-bit marker added at (100, 100) lists 95 for Left and Top, while the wider ones list 100.
// Only input values can be edited, as a Boolean for one bit and as text for more; output values
// are read-only. The names become test name suffixes, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, InspectorRowsTest,
                         ::testing::Values(RowsCase{"OneBitInput",
                                                    0,
                                                    {"Name", "Left", "Top", "Value"},
                                                    {"A", "95", "95", "True"},
                                                    {rtText, rtReadOnly, rtReadOnly, rtBool}},
                                           RowsCase{"ByteInput",
                                                    1,
                                                    {"Name", "Left", "Top", "Value"},
                                                    {"Bus", "100", "100", "200"},
                                                    {rtText, rtReadOnly, rtReadOnly, rtText}},
                                           RowsCase{"OneBitOutput",
                                                    2,
                                                    {"Name", "Left", "Top", "Value"},
                                                    {"Y", "95", "95", "False"},
                                                    {rtText, rtReadOnly, rtReadOnly, rtReadOnly}},
                                           RowsCase{"WordOutput",
                                                    3,
                                                    {"Name", "Left", "Top", "Value"},
                                                    {"W", "100", "100", "4294967295"},
                                                    {rtText, rtReadOnly, rtReadOnly, rtReadOnly}},
                                           RowsCase{"Component",
                                                    4,
                                                    {"Name", "Left", "Top", "Input count",
                                                     "Output count", "Weight"},
                                                    {"X1", "200", "100", "2", "1", "4"},
                                                    {rtText, rtReadOnly, rtReadOnly, rtReadOnly,
                                                     rtReadOnly, rtReadOnly}},
                                           RowsCase{"Link",
                                                    5,
                                                    {"Name", "Length", "Node Count"},
                                                    {"Wire", "70", "3"},
                                                    {rtText, rtReadOnly, rtReadOnly}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A component needs 6 * 20 = 120 pixels. Markers do not set the height: the first leaves the
// initial 80, and the last leaves the 120 that the component caused.
TEST_F(InspectorTest, AComponentMakesItSixRowsHighAndAMarkerLeavesThat) {
    Inspector->SetObject(ccInput, B.AddInput(ecInput1, 100, 100, "A"));
    EXPECT_EQ(Inspector->height(), 80);
    Inspector->SetObject(ccComponent, B.AddComponent(Gates.And, 200, 100));
    EXPECT_EQ(Inspector->height(), 120);
    Inspector->SetObject(ccOutput, B.AddOutput(ecOutput1, 300, 100, "Y"));
    EXPECT_EQ(Inspector->height(), 120);
}

TEST_F(InspectorTest, RenamingAComponentRenamesItsTreeItemAtEachKeystroke) {
    TBaseComponent* c = B.AddComponent(Gates.And, 200, 100, "And1");
    FillTree();
    Inspector->SetObject(ccComponent, c);
    // Taken after SetObject, so that only redraws caused by the typing are counted.
    const int repaints = Host.Repaints;
    ClickRow(0);
    QLineEdit* edit = Inspector->Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "And1");
    // The editor starts 2 pixels right of the split line at 90 and is 220 - 90 = 130 wide. Its
    // position is offset by the inspector's own, so it is measured in the panel's coordinates.
    EXPECT_EQ(edit->geometry(), QRect(Inspector->x() + 92, Inspector->y(), 220 - 90, 20));
    // Puts the cursor behind "And1", so the keys append to the name whatever the editor had
    // selected on opening.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(c->Name(), "And1ab");
    EXPECT_EQ(TDocTree::Text(Tree.ItemOf(c)), "And1ab");
    EXPECT_EQ(Inspector->Values()[0], "And1ab");
    EXPECT_EQ(Host.Repaints - repaints, 2); // one redraw per keystroke
}

// The renamed link is the last of three, so a change written to the wrong index would show up in
// L1 or L2.
TEST_F(InspectorTest, RenamingALinkChangesItsEntryInTheNameList) {
    B.FreeLink({{10, 10}, {50, 10}}, "L1");
    B.FreeLink({{10, 30}, {50, 30}}, "L2");
    TLink* third = B.FreeLink({{10, 50}, {50, 50}}, "L3");
    FillTree();
    Inspector->SetObject(ccLink, third);
    ClickRow(0);
    ASSERT_NE(Inspector->Edit(), nullptr);
    Type(Inspector->Edit(), "Clock");
    EXPECT_EQ(Doc.LinkListNames(), QStringList({"L1", "L2", "Clock"}));
    EXPECT_EQ(TDocTree::Text(Tree.Item(ccLink, 2)), "Clock");
}

TEST_F(InspectorTest, BooleanValueIsTrueOnlyForTheWholeWord) {
    TIOMarker* m = B.AddInput(ecInput1, 100, 100, "A");
    Inspector->SetObject(ccInput, m);
    ClickRow(3);
    QComboBox* combo = Inspector->Combo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "True");
    EXPECT_EQ(combo->itemText(1), "False");
    // The marker starts at False, and neither the empty text nor "Tru" may change that. The fourth
    // letter completes the word and sets the value.
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "Tru");
    EXPECT_FALSE(m->Value());
    EXPECT_EQ(Inspector->Values()[3], "False");
    QTest::keyClicks(combo->lineEdit(), "e");
    EXPECT_TRUE(m->Value());
    EXPECT_EQ(Inspector->Values()[3], "True");
    // Picking from the list must work like typing: index 1 is "False", and the value was True just
    // before.
    combo->setCurrentIndex(1);
    EXPECT_FALSE(m->Value());
}

// For a text that is not valid, Expected is 7, the value the marker holds before the edit.
struct IntValueCase {
    const char* Typed;
    bool Valid;
    uint32_t Expected;
};

class InspectorIntValueTest : public InspectorTest,
                              public ::testing::WithParamInterface<IntValueCase> {};

// The whole text has to arrive as one change. Typed key by key, "1x" would pass through the valid
// "1" and the old 7 would be lost.
TEST_P(InspectorIntValueTest, MultiBitValueTakesASignedNumberOrTurnsRed) {
    const IntValueCase& tc = GetParam();
    TIOMarker* m = B.AddInput(ecInput16, 100, 100, "W");
    m->SetIntVal(7);
    Inspector->SetObject(ccInput, m);
    ClickRow(3);
    QLineEdit* edit = Inspector->Edit();
    ASSERT_NE(edit, nullptr);
    // Read before the edit, as the reference for the colour a valid text must leave in place.
    const QColor normal = edit->palette().color(QPalette::Base);
    edit->setText(tc.Typed); // one change, as a paste does
    EXPECT_EQ(m->IntVal(), tc.Expected);
    // Compares two Booleans, so it fails both when a bad text is not red and when a good one is.
    EXPECT_EQ(edit->palette().color(QPalette::Base) == QColor(Qt::red), !tc.Valid);
    if (tc.Valid) {
        EXPECT_EQ(edit->palette().color(QPalette::Base), normal);
        // The row keeps the number as typed: "-1" stays "-1" although the marker then holds
        // 0xFFFFFFFF.
        EXPECT_EQ(Inspector->Values()[3], tc.Typed);
    }
}

// The input has 16 bits, yet 70000 is stored whole although it exceeds 65535. 4294967296 is 2 to
// the power of 32, one more than a uint32_t can hold, and is refused.
INSTANTIATE_TEST_SUITE_P(Cases, InspectorIntValueTest,
                         ::testing::Values(IntValueCase{"12", true, 12},
                                           IntValueCase{"-1", true, 0xFFFFFFFFu},
                                           IntValueCase{"70000", true, 70000}, // not limited
                                           IntValueCase{"1x", false, 7},
                                           IntValueCase{"4294967296", false, 7}));

TEST_F(InspectorTest, ReadOnlyRowsAreOnlyFramed) {
    TIOMarker* y = B.AddOutput(ecOutput1, 100, 100, "Y");
    Inspector->SetObject(ccOutput, y);
    ClickRow(3);
    EXPECT_EQ(Inspector->Edit(), nullptr);
    EXPECT_EQ(Inspector->Combo(), nullptr);
    ASSERT_NE(Inspector->Bevel(), nullptr);
    // Row 3 starts at 3 * 20 = 60. The frame is 2 pixels wider than the 220 of the inspector.
    EXPECT_EQ(Inspector->Bevel()->geometry(), QRect(Inspector->x(), Inspector->y() + 60, 222, 20));
    EXPECT_FALSE(Inspector->Bevel()->isEnabled());
    // A read-only row still becomes the current one, even though no editor opens.
    EXPECT_EQ(Inspector->GetRecNo(), 3);
}

TEST_F(InspectorTest, AClickBelowTheLastRowClosesTheEditorAndPicksNothing) {
    Inspector->SetObject(ccInput, B.AddInput(ecInput1, 100, 100, "A"));
    // Makes room below the four rows, which end at y = 80: the click on row 5 lands at y = 110,
    // still inside the widget. The height is set after SetObject, which leaves it alone for a
    // marker.
    Inspector->resize(220, 200);
    ClickRow(0);
    ASSERT_NE(Inspector->Edit(), nullptr);
    ClickRow(5);
    EXPECT_EQ(Inspector->Edit(), nullptr);
    EXPECT_EQ(Inspector->GetRecNo(), -1);
}

TEST_F(InspectorTest, TheSplitLineDragsWithinItsLimits) {
    Inspector->SetObject(ccInput, B.AddInput(ecInput1, 100, 100, "A"));
    // One pixel either side of the line, or on it, grabs it instead of picking a row.
    for (int x : {89, 90, 91}) {
        ClickRow(0, x);
        EXPECT_EQ(Inspector->Edit(), nullptr) << x;
    }
    ClickRow(0, 88); // two pixels away: the key part of the row
    EXPECT_NE(Inspector->Edit(), nullptr);

    // Presses on the line wherever it is now, so the calls can follow one another. The move event
    // names no changed button but carries the left one as held, which is how Qt describes a drag.
    auto drag = [this](int to) {
        QTest::mousePress(Inspector, Qt::LeftButton, {}, QPoint(Inspector->GetSplitPos(), 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(to, 5), Inspector->mapToGlobal(QPointF(to, 5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Inspector, &move);
        QTest::mouseRelease(Inspector, Qt::LeftButton, {}, QPoint(to, 5));
    };
    drag(120);
    EXPECT_EQ(Inspector->GetSplitPos(), 120);
    // The line stops at 75 on the left and at 200 on the right, so 10 and 215 are both cut back to
    // the nearest limit.
    drag(10);
    EXPECT_EQ(Inspector->GetSplitPos(), 75);
    drag(215);
    EXPECT_EQ(Inspector->GetSplitPos(), 200);
    // Without an argument the line goes to 110, half of the 220 pixel width, and not back to the
    // 90 it started from.
    Inspector->SetSplitPos();
    EXPECT_EQ(Inspector->GetSplitPos(), 110);
}

TEST_F(InspectorTest, HideAndRefresh) {
    TIOMarker* m = B.AddInput(ecInput1, 100, 100, "A");
    Inspector->SetObject(ccInput, m);
    // The marker moves without the inspector being told, so the rows are read again by
    // RefreshWindow. SetPosition takes the listed corner itself: 300 shows as 300, unlike the 5
    // pixel shift after AddInput.
    m->SetPosition(300, 40);
    Inspector->RefreshWindow();
    EXPECT_EQ(Inspector->Values()[1], "300");
    EXPECT_EQ(Inspector->Values()[2], "40");
    Inspector->HideInspector();
    EXPECT_EQ(Inspector->RecordCount(), 0);
    EXPECT_EQ(Inspector->Object(), nullptr);
    Inspector->RefreshWindow(); // nothing shown: stays empty
    EXPECT_EQ(Inspector->RecordCount(), 0);
}

// Clear takes the marker out of the document while the inspector was last given a pointer to it.
// The refresh must end with no rows instead of showing the old element.
TEST_F(InspectorTest, AnElementThatLeftTheDocumentIsNotShownAgain) {
    B.AddInput(ecInput1, 100, 100, "A");
    Inspector->SetObject(ccInput, Doc.InputList()[0].get());
    Doc.Clear();
    Inspector->RefreshWindow();
    EXPECT_EQ(Inspector->RecordCount(), 0);
}

} // namespace
