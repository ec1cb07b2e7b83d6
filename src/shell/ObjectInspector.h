// The object inspector: a small property grid showing one element of the active document, with
// in-place editing of names and input values.
#pragma once

#include "model/LinkNode.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class TCircuitDoc;

enum TRecType { rtText, rtReadOnly, rtBool };

// What the inspector needs from the main window.
class TInspectorContext {
public:
    virtual ~TInspectorContext() = default;
    // The document whose element is shown (the active document).
    virtual TCircuitDoc* InspectedDocument() = 0;
};

class TObjectInspector : public QWidget {
    Q_OBJECT
public:
    TObjectInspector(TInspectorContext& context, QWidget* parent);

    // Shows an element: a TIOMarker (ccInput, ccOutput), a TBaseComponent (ccComponent) or a
    // TLink (ccLink). An open editor is left alone; it goes when it loses the focus.
    void SetObject(TComponentType type, void* element);
    // Shows the same element again, so that changed positions and values appear. An element that
    // is no longer in the active document is not shown any more.
    void RefreshWindow();
    // Shows nothing: no element, no rows, no editor.
    void HideInspector();
    // Moves an open editor to the split line.
    void RealignControls();
    // Puts the split line in the middle.
    void SetSplitPos();
    int GetSplitPos() const { return FSplitPos; }
    int GetRecNo() const { return FRecNo; }
    int GetRecHeight() const { return FRecordHeight; }

    int RecordCount() const { return FRecordCount; }
    TComponentType ObjType() const { return FObjType; }
    void* Object() const { return FObject; }
    const QStringList& Keys() const { return FKey; }
    const QStringList& Values() const { return FValue; }
    TRecType RowType(int row) const { return FRType.at(size_t(row)); }
    QLineEdit* Edit() const { return FEdit; }
    QComboBox* Combo() const { return FCombo; }
    QFrame* Bevel() const { return FBevel; }
    bool SplitDragging() const { return FSplitFlag; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FillRows();
    void RemoveEditors();
    void EditExit();
    void EditChange(const QString& text);
    QRect EditorRect(int row) const;
    bool ObjectAlive() const;
    void FocusChanged(QWidget* old, QWidget* now);

    TInspectorContext& FContext;
    int FSplitPos = 90;
    bool FSplitFlag = false;
    int FRecordCount = 0;
    TComponentType FObjType = ccInput;
    void* FObject = nullptr;
    QStringList FKey;
    QStringList FValue;
    std::vector<TRecType> FRType;
    QLineEdit* FEdit = nullptr;
    QComboBox* FCombo = nullptr;
    QFrame* FBevel = nullptr;
    int FRecNo = -1;
    int FRecordHeight = 20;
};
