// Editing a circuit by pointer and keys: the mouse and key handlers of a drawing surface and the
// steps behind them (placing, drawing wires, selecting, dragging, deleting), the selection kept in
// step with the document tree, and the searches over the spatial index that pointer tracking, the
// link tool, rectangle selection and painting use.
//
// The editor works on parts it is given and does not own: the circuit, the editing session (its
// tool, selection, pointer, drag and the wire being drawn), the part of the drawing area shown,
// the tree the circuit is shown in and the spatial index. Whatever lies beyond those (the window's
// status bar, the object inspector, the palette, the values the wires show, the edit history) it
// reaches through its site, which the document implements.
#pragma once

#include "editing/EditSession.h"
#include "files/TreeBinding.h"
#include "model/Circuit.h"
#include "model/SpatialIndex.h"
#include "rendering/Viewport.h"

#include <QPoint>
#include <QString>
#include <qnamespace.h>
#include <vector>

class TLibrary;

// A segment of a link: nodes Segment and Segment + 1 of link Link (list positions); -1 for none.
struct TSegmentHit {
    int32_t Link = -1;
    int32_t Segment = -1;
};

// What the editor needs from whoever owns the circuit and shows it.
class TEditorSite {
public:
    // The component library the circuit's components come from.
    virtual TLibrary& Library() const = 0;
    // The drawing surface needs repainting.
    virtual void Repaint() = 0;
    // The grid point under the pointer is now (x, y).
    virtual void PointerMoved(int32_t x, int32_t y) = 0;
    // A press changed (or may have changed) the circuit: the modified mark is set.
    virtual void MarkModified() = 0;
    // The palette goes back to the selection tool.
    virtual void ToolReset() = 0;
    // The object inspector shows `object` of kind `type` (a TLink for ccLink), shows nothing, or
    // shows its element anew (a drag moved it).
    virtual void Inspect(TComponentType type, void* object) = 0;
    virtual void HideInspector() = 0;
    virtual void RefreshInspector() = 0;
    // Link highlighting is on: a wire that changes makes the values its wires show void.
    virtual bool HighlightingLinks() const = 0;
    virtual void ForgetWireValues() = 0;
    // The outermost edit scope opened: an edit may begin (a clock ticking the circuit stops).
    virtual void EditBegins() = 0;
    // The outermost edit scope closed: an edit may be complete.
    virtual void EditEnded() = 0;
    // An input marker's value changed by a poke (not an edit: no step of the history).
    virtual void InputChanged(TIOMarker& marker) = 0;
    // A poke asks for a new value of a multi-bit input marker: the window edits it in place.
    virtual void EditInputValue(TIOMarker& marker) = 0;

protected:
    ~TEditorSite() = default;
};

class TCircuitEditor {
public:
    TCircuitEditor(TCircuit& circuit, TEditSession& session, TViewport& viewport,
                   TTreeBinding& tree, TSpatialIndex& spatial, TEditorSite& site)
        : FCircuit(circuit), FEdit(session), FViewport(viewport), FTree(tree), FSpatial(spatial),
          FSite(site) {}
    TCircuitEditor(const TCircuitEditor&) = delete;
    TCircuitEditor& operator=(const TCircuitEditor&) = delete;

    // Handlers open a scope; the site hears when the outermost one opens, and when it closes,
    // that an edit may be complete (the document then commits it unless a wire or a drag is
    // under way).
    class TEditScope {
    public:
        explicit TEditScope(TCircuitEditor& editor) : FEditor(editor) {
            if (FEditor.FEdit.ScopeDepth++ == 0) FEditor.FSite.EditBegins();
        }
        ~TEditScope() {
            if (--FEditor.FEdit.ScopeDepth == 0) FEditor.FSite.EditEnded();
        }
        TEditScope(const TEditScope&) = delete;
        TEditScope& operator=(const TEditScope&) = delete;

    private:
        TCircuitEditor& FEditor;
    };

    // ---- handlers ---------------------------------------------------------------------------
    // Coordinates are client coordinates of the drawing surface (content = client + scroll
    // offsets); `shift` holds the modifier keys; keys are Qt::Key codes.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DblClick(Qt::KeyboardModifiers shift);
    void KeyDown(int key, Qt::KeyboardModifiers shift);
    void KeyUp(int key, Qt::KeyboardModifiers shift);
    // Ends link drawing: a wire of one node goes.
    void ResetLinkMode();
    // The selection tool again, on the palette too (after placing, a finished wire, Escape ...).
    void BackToSelectTool();

    // ---- pokes: input values changed by hand (Poke.cpp) -----------------------------------------
    // What a poke at content point (px, py) reaches: an input marker's body (Bit -1) or one of a
    // multi-bit input marker's pin stubs (Bit its bit); no marker when there is none.
    struct TPokeTarget {
        TIOMarker* Marker = nullptr;
        int Bit = -1;
    };
    TPokeTarget PokeTargetAt(int64_t px, int64_t py);
    // A poke at client position (x, y) (the Poke tool's press, the arrow's double click): a 1-bit
    // input marker toggles, a multi-bit one's pin stub toggles its bit, its body asks the site for
    // a value editor. True when it reached an input marker.
    bool Poke(int x, int y);
    // The same for the one selected element when it is an input marker (its body).
    bool PokeSelected();

    // ---- the wire being drawn -----------------------------------------------------------------
    // Its position in the link list: -1 without one or when it is no longer in the list.
    int32_t CurLinkID() const;
    // Joins `linkNode`, the newest node of `curLink`, to the pin under the pointer or to a
    // segment it falls strictly inside; `nFrom` is the node before it along the wire (nullptr for
    // a link's first node). A node inside its own link or running along another link's segment
    // is released (and `linkNode` set to nullptr); true only for the first of these.
    bool LinkIntersect(PLinkNode& nFrom, PLinkNode& linkNode, TLink* curLink);
    // True when a node of `curLink` lies exactly on (x, y).
    bool PointIntersect(int32_t x, int32_t y, const TLink* curLink) const;
    // Removes a link: junctions of other links on it become plain end nodes, its own junctions
    // are cut out of the links they split, pin slots holding its nodes are cleared; its name and
    // list entry go, and it leaves the selection.
    void DeleteEmptyLink(TLink* link);

    // ---- selection ----------------------------------------------------------------------------
    // Empties the selection: the selected links' nodes get no move direction, their selected tree
    // items and every selected element are unselected, the four selected lists are emptied.
    void ResetSelection();
    // Marks an element selected and adds its tree item to the tree's selection. The caller keeps
    // the selected lists.
    void SelectElement(TElement& element);
    // Adds a link's tree item to the tree's selection. The caller keeps the selected lists.
    void SelectLinkItem(const TLink& link);
    // Clears the element's selected mark and toggles its tree item off when it is selected.
    void UnSelectElement(TElement& element);
    // Gives every node of every selected link its move direction for the next drag.
    void CalcMoveDir();
    // Adds every element touching the rectangle (corners in content coordinates, ends included)
    // to the selection; an element comes with the links on its pins.
    void SelectInRect(QPoint from, QPoint to);
    // True when the rectangle touches a selected element; repaints when it does not.
    bool SelectionIntersect(QPoint from, QPoint to);
    // Selects every element and link (with move directions, as after a rectangle selection).
    void SelectAll();
    // True when nothing is selected.
    bool SelectionEmpty() const;
    // Removes every selected link, component and marker (with the links on their pins).
    void DeleteComponents();
    // What the Delete key does: the palette back on the selection tool, the selection removed,
    // the tree's selection back on its root and the inspector empty.
    void DeleteSelection();
    // Moves the selection by (dx, dy) cells as one drag step does, held back where a drag would
    // be (the drawing area, segments of at least one cell, wires that stay attached).
    void NudgeSelection(int dx, int dy);
    // Moves the selection by `delta` on one axis: the elements, and the selected links' nodes
    // whose move direction allows that axis.
    void ShiftSelection(int32_t delta, Qt::Orientation axis);

    // ---- the pointer and the view -----------------------------------------------------------
    // The grid point the pointer at client position (x, y) snaps to, as pointer tracking snaps.
    QPoint GridPointAt(int x, int y) const;
    // Scrolls one axis (see TViewport::ScrollTo) and returns the offset now shown.
    int32_t ScrollTo(Qt::Orientation orientation, int32_t position);

    // ---- searches -----------------------------------------------------------------------------
    // The pin whose pointer zone holds content point (px, py): the first component pin in list
    // order, replaced by an input marker's pin, then by an output marker's (within each marker
    // list a later hit wins, and a 1-bit marker's hit ends that list).
    TSelectedConnector ConnectorAt(int64_t px, int64_t py);
    // The first segment, in link order and then node order, that holds (x, y) strictly between
    // its ends and runs horizontally or vertically through it; segments ending in `skip` are left
    // out.
    TSegmentHit SegmentAt(int32_t x, int32_t y, const TLinkNode* skip = nullptr);
    // The grid of one kind of object, built anew when the geometry changed since its build. A
    // cache of the geometry, so const searches build it.
    const TBoxGrid& Spatial(TIndexKind kind) const;
    // The longest name, in characters, among the objects of `kind` (valid with its grid).
    int LongestName(TIndexKind kind) const;
    // An element was renamed: labels may reach further now.
    void NameGrew(const TElement& element);
    // The circuit's geometry or lists changed outside the handlers: the index is built anew on
    // its next use.
    void GeometryChanged() { ++FSpatial.Changes; }

private:
    TCircuit& FCircuit;
    TEditSession& FEdit;
    TViewport& FViewport;
    TTreeBinding& FTree;
    TSpatialIndex& FSpatial;
    TEditorSite& FSite;

    const TLibrary& Lib() const { return FSite.Library(); }

    void TrackPointer(int x, int y);
    void FindConnector(int64_t px, int64_t py);
    void UpdateLinkDirection(int x, int y);
    void ProjectPointer();
    void PlaceElement(int32_t code, Qt::KeyboardModifiers shift);
    void LinkPress();
    void StartLink();
    void ExtendLink();
    TLink* ActiveCurLink();
    PLinkNode* PinSlot(TConnectorType kind, int32_t compIndex, int32_t pinIndex, TElement** owner,
                       QPoint* point);
    void EraseLink(size_t index);
    void SelectPress();
    void AddLinkToSelection(TLink* link);
    void Drag(int x, int y);
    // One drag step of FEdit.OldX, FEdit.OldY (previous minus new position), kept within the
    // limits.
    void StepSelection();
    bool PinPointOf(const TLinkNode& node, QPoint* point) const;
    void EndLinkDrawing();

    // The position of `object` (a TBaseComponent, TIOMarker or TLink) in the list of `kind`, -1
    // when it is in none; `hint` is tried first.
    int64_t IndexOf(TIndexKind kind, const void* object, int64_t hint = -1);
    void MakeLive(TIndexKind kind, const void* object, int64_t hint = -1);
    void MakeSelectionLive();
    void CandidatesIn(TIndexKind kind, QPoint from, QPoint to, std::vector<uint32_t>& ids) const;
};
