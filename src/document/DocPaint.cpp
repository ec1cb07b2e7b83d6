// The document's drawing: the circuit with the values its wires show and the editing overlay,
// found near the visible area through the document's spatial index.
#include "document/CrcDoc.h"
#include "rendering/CircuitPaint.h"

#include <QPainter>
#include <QRect>
#include <numeric>

void TCircuitDoc::Paint(QPainter& painter) const {
    PaintArea(painter, QRect(FViewport.ScrollX, FViewport.ScrollY, FViewport.ClientWidth,
                             FViewport.ClientHeight));
}

TPaintScene TCircuitDoc::Scene() const {
    TPaintScene scene;
    scene.Circuit = &FCircuit;
    scene.Library = &FHost.Library();
    if (FWires.Program) {
        scene.Program = FWires.Program.get();
        scene.Memory = &FWires.Memory;
    }
    scene.Outputs = &FOutputs;
    scene.Options.Highlighting = FHost.HighlightingLink();
    scene.Options.IOLabel = FHost.IOLabel();
    scene.Options.CompLabel = FHost.CompLabel();
    scene.Options.MarkerValues = FHost.MarkerValues();
    TEditOverlay& overlay = scene.Overlay;
    overlay.SelectedLinks = &FEdit.SelectedLinkList;
    overlay.Connector = FEdit.SelectedConnector;
    if (FEdit.LinkMode == lmBuild && CurLinkID() >= 0 && !FEdit.CurLink->Nodes.empty())
        overlay.WireEnd = FEdit.CurLink->Nodes.back();
    overlay.Pointer = QPoint(FEdit.MovX, FEdit.MovY);
    overlay.RubberBand = FEdit.Move && !FEdit.MovSelect;
    overlay.RectFrom = FEdit.RectFrom;
    overlay.RectTo = FEdit.RectTo;
    return scene;
}

void TCircuitDoc::PaintArea(QPainter& painter, const QRect& area) const {
    const TPaintLookup lookup{
        [this](TIndexKind kind, const TBox& box, size_t count, std::vector<uint32_t>& ids) {
            // A view over the whole drawing area (zoomed out to fit) may show anything: every
            // object is looked at, without a search.
            if (box.X1 <= 0 && box.Y1 <= 0 && box.X2 >= ContentWidth - 1 &&
                box.Y2 >= ContentHeight - 1) {
                ids.resize(count);
                std::iota(ids.begin(), ids.end(), 0u);
                return;
            }
            FEditor.Spatial(kind).In(box, count, ids);
        },
        [this](TIndexKind kind) { return FEditor.LongestName(kind); }};
    TPaintScene scene = Scene();
    scene.Lookup = &lookup;
    PaintCircuit(painter, area, scene);
}

QRect TCircuitDoc::UsedArea() const {
    return CircuitArea(Scene(), false);
}

QRect TCircuitDoc::SelectionArea() const {
    return CircuitArea(Scene(), true);
}
