// The circuit document: the circuit, its selection and scrolling, and every operation on it.
// Its methods are spread over the subsystem folders; this header is their one declaration.
#pragma once

#include "compiler/Code.h"
#include "model/BaseCmp.h"
#include "model/DocHost.h"
#include "model/IO.h"
#include "model/LinkNode.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TLibrary;
class QStandardItem;
class QPainter;
class QRect;

// The pin under the pointer.
struct TSelectedConnector {
    int32_t CompIndex = -1;
    TConnectorType SelConnector = ctNone;
    int32_t SelIndex = 0;
    QPoint ConnPoint;
};

class TCircuitDoc {
public:
    static constexpr int ContentWidth = 10000;
    static constexpr int ContentHeight = 5000;

    explicit TCircuitDoc(TDocHost& host);
    ~TCircuitDoc();
    TCircuitDoc(const TCircuitDoc&) = delete;
    TCircuitDoc& operator=(const TCircuitDoc&) = delete;

    // ---- container and selection ------------------------------------------------------------
    // Empties the circuit: links with their nodes, components, markers. The sorted component
    // list, the compiled state and the tree are not touched.
    void Clear();

    // ---- circuit files ----------------------------------------------------------------------

    // ---- document tree ----------------------------------------------------------------------

    // ---- compiler, checks and run -----------------------------------------------------------

    // ---- editing ----------------------------------------------------------------------------

    // ---- drawing ----------------------------------------------------------------------------
    // Draws the visible part of the document (scroll offsets, size of the drawing surface) onto
    // `painter`, whose origin is the surface's top-left corner. While a wire is being drawn it
    // also projects the pointer onto the axis of the wire's last node (FMovX or FMovY changes).
    void Paint(QPainter& painter);
    // The same for any content rectangle: `area`'s top-left corner lands on the painter's origin.
    // Only what overlaps `area` is drawn.
    void PaintArea(QPainter& painter, const QRect& area);
    // The content rectangle covered by the wires, markers, components and their labels; an empty
    // rectangle for an empty document.
    QRect UsedArea() const;
    // Background colour of the drawing surface and of labels (RGB), white.
    uint32_t FonColor() const { return FFonColor; }

    // ---- properties -------------------------------------------------------------------------
    TDocHost& Host() const { return FHost; }
    TLibrary& Lib() const { return FHost.Library(); }
    int32_t CellSize() const { return FCellSize; }
    const TCodeList& Code() const { return FCode; }
    bool Modified() const { return FModified; }
    void SetModifiedFlag(bool m) { FModified = m; }
    bool IsNew() const { return FNew; }
    void SetIsNew(bool n) { FNew = n; }
    const QString& DocName() const { return FDocName; }
    void SetDocName(const QString& n) { FDocName = n; }
    const QString& DocPath() const { return FDocPath; }
    void SetDocPath(const QString& p) { FDocPath = p; }
    TDocState DocState() const { return FDocState; }
    void SetDocState(TDocState s) { FDocState = s; }
    int32_t ScrollX() const { return FScrollX; }
    int32_t ScrollY() const { return FScrollY; }

    const std::vector<std::unique_ptr<TLink>>& LinkList() const { return FLinkList; }
    const QStringList& LinkListNames() const { return FLinkListNames; }
    const std::vector<std::unique_ptr<TIOMarker>>& InputList() const { return FInputList; }
    const std::vector<std::unique_ptr<TIOMarker>>& OutputList() const { return FOutputList; }
    const std::vector<std::unique_ptr<TBaseComponent>>& ComponentList() const { return FComponentList; }
    const std::vector<TBaseComponent*>& ComponentListSort() const { return FComponentListSort; }
    const std::vector<TBaseComponent*>& SelectedCompList() const { return FSelectedCompList; }
    const std::vector<TIOMarker*>& SelectedInputList() const { return FSelectedInputList; }
    const std::vector<TIOMarker*>& SelectedOutputList() const { return FSelectedOutputList; }
    const std::vector<TLink*>& SelectedLinkList() const { return FSelectedLinkList; }

private:
    friend class TCircuitBuilder; // test support: builds circuits without the editor

    TDocHost& FHost;

    // circuit
    std::vector<std::unique_ptr<TBaseComponent>> FComponentList;
    std::vector<std::unique_ptr<TIOMarker>> FInputList;
    std::vector<std::unique_ptr<TIOMarker>> FOutputList;
    std::vector<std::unique_ptr<TLink>> FLinkList;
    QStringList FLinkListNames;

    // compiled state
    std::vector<TBaseComponent*> FComponentListSort;
    TMemory FMemory;
    TCodeList FCode;
    int32_t FMemLen = 0;
    int32_t FInputCount = 0;

    // file support
    std::vector<bool> FInsertedFlags;

    // selection
    std::vector<TBaseComponent*> FSelectedCompList;
    std::vector<TIOMarker*> FSelectedInputList;
    std::vector<TIOMarker*> FSelectedOutputList;
    std::vector<TLink*> FSelectedLinkList;

    // grid and view
    int32_t FCellSize = 10;
    int32_t FScrollX = 0;
    int32_t FScrollY = 0;
    int32_t FClientWidth = 0; // the drawing surface covers the visible client area
    int32_t FClientHeight = 0;

    // pointer
    int32_t FMovX = 0, FMovY = 0;
    int32_t FNewX = 0, FNewY = 0;
    int32_t FCorX = 0, FCorY = 0;

    // moving
    int32_t FOldX = 0, FOldY = 0;
    bool FMove = false;
    std::vector<QPoint> FMoveQueue;
    bool FMovSelect = false;

    // rectangle
    QPoint FRectFrom, FRectTo;

    // pins
    TSelectedConnector FSelectedConnector;

    // link tool
    TLink* FCurLink = nullptr;
    TLinkMode FLinkMode = lmCreate;
    uint8_t FLinkDirect = 0;
    int32_t FCurLinkID = -1;

    // tree
    class TDocTree* FTreeView = nullptr;
    QStandardItem* FInputsRoot = nullptr;
    QStandardItem* FOutputsRoot = nullptr;
    QStandardItem* FComponentsRoot = nullptr;
    QStandardItem* FLinksRoot = nullptr;

    // shell
    bool FModified = false;
    bool FNew = true;
    QString FDocName;
    QString FDocPath;
    TDocState FDocState = dsNew;

    // drawing
    uint32_t FFonColor = 0xFFFFFF; // background colour, RGB
};
