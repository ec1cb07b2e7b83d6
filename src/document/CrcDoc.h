// The circuit document: the owner of one open circuit's parts (the circuit, its last build and the
// simulation that runs it, the values its wires and output markers show, the editing session and
// the editor that works on it, the edit history, the viewport, the tree binding, the file state
// and the spatial index) and the entry point the editor's windows and the command-line tool call.
// Its methods delegate to the parts; their bodies are in this folder.
#pragma once

#include "compiler/Checks.h"
#include "compiler/Code.h"
#include "compiler/Compile.h"
#include "compiler/ExecCode.h"
#include "compiler/ShownOutputs.h"
#include "compiler/Simulation.h"
#include "document/DocHost.h"
#include "editing/CircuitEditor.h"
#include "editing/EditSession.h"
#include "files/FileState.h"
#include "files/LoadStatus.h"
#include "files/TreeBinding.h"
#include "model/BaseCmp.h"
#include "model/Circuit.h"
#include "model/IO.h"
#include "model/LinkNode.h"
#include "model/SpatialIndex.h"
#include "rendering/CircuitPaint.h"
#include "rendering/Viewport.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TLibrary;
class THistory;
class TDocTree;
class QPainter;
class QRect;
struct TSettleResult;

// What a document is for. An editing document keeps an edit history and colours its wires after
// every run. A batch document is read, run and written by a program (the command-line tool, the
// clipboard's scratch copy): nobody undoes its edits, so it keeps no history, and it colours its
// wires only when its host draws them coloured (link highlighting on).
enum class TDocUse : uint8_t { Editing, Batch };

class TCircuitDoc : private TEditorSite {
public:
    static constexpr int ContentWidth = TViewport::ContentWidth;
    static constexpr int ContentHeight = TViewport::ContentHeight;

    explicit TCircuitDoc(TDocHost& host, TDocUse use = TDocUse::Editing);
    TDocUse Use() const { return FUse; }
    ~TCircuitDoc();
    TCircuitDoc(const TCircuitDoc&) = delete;
    TCircuitDoc& operator=(const TCircuitDoc&) = delete;

    // ---- container and selection ------------------------------------------------------------
    // Empties the circuit: links with their nodes, components, markers, and with them the sorted
    // component list (it points at the components) and the values the wires show. The program,
    // the simulation and the tree are not touched.
    void Clear();
    // Marks the document changed: Modified, no longer new, "Modified" in status panel 2.
    void SetModified();
    // Empties the selection: the selected links' nodes get no move direction, their selected tree
    // items and every selected element are unselected, the four selected lists are emptied; the
    // drawing surface is repainted.
    void ResetSelection() { FEditor.ResetSelection(); }
    // Asks the host to repaint the drawing surface.
    void DocRepaint();
    // The drawing surface covers the visible client area, now of this size. Offsets stay.
    void Resize(int32_t clientWidth, int32_t clientHeight);
    int32_t ClientWidth() const { return FViewport.ClientWidth; }
    int32_t ClientHeight() const { return FViewport.ClientHeight; }
    // Scrolls one axis: `position` is kept within the scroll range (0 to content size minus client
    // size) and rounded down to a multiple of the cell size; the result becomes the axis's scroll
    // offset and is returned so that the scroll bar can show it.
    int32_t ScrollTo(Qt::Orientation orientation, int32_t position) {
        return FEditor.ScrollTo(orientation, position);
    }
    // Marks an element selected and, when its tree item is not selected, adds the item to the
    // tree's selection as a Ctrl+click does. The caller keeps the selected lists.
    void SelectElement(TElement& element) { FEditor.SelectElement(element); }
    // Adds a link's tree item to the tree's selection as a Ctrl+click does. The caller keeps the
    // selected lists.
    void SelectLinkItem(const TLink& link) { FEditor.SelectLinkItem(link); }
    // Clears the element's selected mark and toggles its tree item off when it is selected.
    void UnSelectElement(TElement& element) { FEditor.UnSelectElement(element); }
    // Gives every node of every selected link its move direction for the next drag.
    void CalcMoveDir() { FEditor.CalcMoveDir(); }

    // ---- circuit files ----------------------------------------------------------------------
    using TLoadStatus = TCircuitLoadStatus;
    // "The file cannot be opened, the file probably damaged."
    static const QString DamagedFileMessage;
    // The message for a component whose key the library does not know.
    static QString UnknownKeyMessage(const QString& componentName);
    // The whole circuit in the circuit file format. Numbers the nodes (SIndex) and fills the
    // inserted flags on the way.
    QByteArray SaveToBytes();
    // Writes SaveToBytes to `fileName` in one step, replacing the file. On failure returns false
    // with the file system's message in `error`; an existing file is then left as it was.
    bool SaveToFile(const QString& fileName, QString* error = nullptr);
    // Reads a circuit into the document, replacing its contents; no message. On failure the
    // document is empty; for UnknownKey `componentName` gets the name of the component whose key
    // the library does not know. Clears IsNew; repaints on success.
    TLoadStatus LoadFromBytes(const QByteArray& data, QString* componentName = nullptr);
    // Reads a circuit file into the document, replacing its contents; no message. On failure the
    // document is empty and the result holds the message the editor shows ("The file cannot be
    // opened ..." for a file that cannot be read or is damaged, the unknown-key message).
    struct TReadResult {
        TLoadStatus Status = TLoadStatus::Ok;
        QString Message;
    };
    TReadResult ReadFile(const QString& fileName);
    // The Open command's reading step: on success true. On failure the document is emptied, the
    // host shows the message (error icon, OK) and closes the active document, in the order the
    // failure needs; the document may be destroyed by then, so the caller must not touch it.
    bool LoadFromFile(const QString& fileName);
    // Per node entry of the last file written or read: true for a junction's reference entry.
    const std::vector<bool>& InsertedFlags() const { return FFile.InsertedFlags; }

    // ---- document tree ----------------------------------------------------------------------
    // Binds the document to `tree` (nullptr unbinds): the tree shows the root "Circuit" with the
    // groups "Inputs", "Outputs", "Components" and "Links", all expanded, and under them the
    // circuit's lists, which it follows from then on. A document that was bound to the tree
    // before is off it.
    void SetTreeView(TDocTree* tree);
    TDocTree* TreeView() const { return FTree.View; }
    // Reads the circuit's lists into the tree anew (one item per input marker, output marker,
    // component and link under its group, each list in its order).
    void LoadDocToTree();
    // The tree item of an element the editor has just added to the circuit (`ptr` is the
    // TIOMarker for ccInput and ccOutput, the TBaseComponent for ccComponent, the TLink for
    // ccLink): a marker's or component's item is selected. Returns the item (invalid off a tree).
    QModelIndex AddElementToTree(TComponentType type, const void* ptr);
    // Turns a picked tree item into the document's selection: the element with the links on its
    // pins, or the link; a root or group item, or an item of another tree, selects nothing. Then
    // prepares the move directions.
    void SelectTreeNodeComponents(const QModelIndex& item);
    // Replaces the name of link `index`; the tree shows the new name.
    void UpdateLinkName(int index, const QString& name);
    // Renames an element of the document; the tree shows the new name, and painting reaches out
    // as far as its new label. The caller repaints.
    void RenameElement(TElement& element, const QString& name);
    // `prefix` followed by the smallest positive number that makes a name no input marker,
    // output marker, component or link carries (exact, case-sensitive).
    QString GenerateElementName(const QString& prefix) const { return FCircuit.FreeName(prefix); }
    // The group items of the tree the document is on (invalid off a tree).
    QModelIndex TreeGroup(TComponentType group) const;
    QModelIndex InputsRoot() const { return TreeGroup(ccInput); }
    QModelIndex OutputsRoot() const { return TreeGroup(ccOutput); }
    QModelIndex ComponentsRoot() const { return TreeGroup(ccComponent); }
    QModelIndex LinksRoot() const { return TreeGroup(ccLink); }

    // ---- edit history -----------------------------------------------------------------------
    // Ends an editing step: a change of the circuit since the last step becomes one step of the
    // history, named `label` or after what changed, and marks the document modified. The
    // handlers call it when an edit is complete (a wire when it ends, a drag when the button is
    // released); commands that change the circuit call it when they are done.
    void CommitEdit(const QString& label = QString());
    // Takes back the last step, or does the next one again. A wire being drawn ends first and
    // counts as a step. The tree, the selection and the object inspector follow; the document is
    // modified unless it is back at the state last saved. False when there was nothing to do.
    bool Undo();
    bool Redo();
    // The edit history of an editing document (a batch document has none).
    const THistory& History() const { return *FHistory; }
    // Debug and sanitizer builds: stops the program with the broken rules when the circuit graph
    // is inconsistent; `after` says what was just done. Other builds: nothing.
    void AssertConsistent(const char* after) const;

    // ---- compiler, checks and run -----------------------------------------------------------
    // Traces the nets, orders the components and links the code; no message.
    void Build();
    // The Run command: clears the outputs, builds, writes the input values into their cells, runs
    // the code once, reads the output values back and colours the wires.
    void Compile();
    // Runs the code of the last Build or Compile `runs` more times, each run from the memory the
    // previous one left, with the input values the markers hold now: exactly what as many Run
    // presses on the unchanged circuit give. The wires are coloured after the last run unless
    // `colorWires` is false (they then keep the colours they had).
    void Rerun(int runs = 1, bool colorWires = true);
    // The Run Until Stable command: Compile, then Settle.
    TSettleResult RunUntilStable(int maxRuns);
    // Runs the code of the last Build or Compile again and again, each run from the memory the
    // one before left, with the input values the markers hold now, until a run changes no cell or
    // `maxRuns` runs are done; `eachRun` is called after every run. The wires are coloured after
    // the last run.
    TSettleResult Settle(int maxRuns, const std::function<void()>& eachRun = {});
    // True when the last Build was made from the circuit as it is now (no edit, undo, redo or
    // read since). A library that changed since is not seen here.
    bool BuildCurrent() const { return FSim.Program() && FBuiltEdits == FEdit.Edits; }
    // Changes of the circuit so far (edit steps, undo, redo, reading, clearing).
    uint64_t EditCount() const { return FEdit.Edits; }
    // Sets the value of input marker `marker` (bit i on pin i) as the inspector and a poke do:
    // no step of the history, no modified mark; the drawing and the host hear of it.
    void SetInputValue(TIOMarker& marker, uint32_t word);
    // A poke at client position (x, y) or on the selected input marker (see TCircuitEditor).
    bool PokeAt(int x, int y) { return FEditor.Poke(x, y); }
    bool PokeSelected() { return FEditor.PokeSelected(); }
    // Every memory cell back to 0, as a circuit just opened has them after its first link.
    void ResetMemory();
    // Colours the wires by the cells as they are now (as the last step of a run does).
    void ColorWires();
    // The design checks over the state of the last Build on the unchanged circuit, as a value:
    // Result 0 no finding, 1 errors, 2 warnings only; with findings the caption ("Error" or
    // "Warning") and one line per finding.
    using TFindings = TDesignFindings;
    TFindings DesignChecks();
    // The same, for the Compile command: with findings the host's Warning dialog gets the caption
    // and the lines. Returns the result.
    uint8_t Analize();
    // The cells as the last run left them, and the code's execution form from the last link.
    const TMemory& Memory() const { return FSim.Memory(); }
    const TExecCode& ExecCode() const;
    // The program of the last link (nullptr before the first) and the simulation that runs it
    // for the document: its memory, and the input values the markers held at the last run.
    // Truth tables, vector tests and waveforms run copies of it; the document itself never runs
    // a copy.
    const std::shared_ptr<const TProgram>& Program() const { return FSim.SharedProgram(); }
    const TSimulation& Simulation() const { return FSim; }
    // Shows the state of `sim`, a simulation of the document's program: its memory becomes the
    // document's, the input markers take its input values, the output markers the values it
    // reads, and the wires are coloured by it. A simulation of another program changes nothing.
    void ShowSimulation(const TSimulation& sim);
    // The values the output markers show: what the last run stored, by list position (0 while a
    // Run is under way, and for markers added since); and the value of one output marker.
    const TShownOutputs& ShownOutputs() const { return FOutputs; }
    uint32_t OutputWord(const TIOMarker& marker) const { return FOutputs.WordOf(marker); }
    bool OutputValue(const TIOMarker& marker) const { return OutputWord(marker) != 0; }
    // Number of input cells of the last build.
    int32_t InputCount() const { return FBuild.InputCount; }
    // True when the last link left every component out because the circuit would need more
    // memory cells than a document may hold (MaxMemoryCells).
    bool LinkTooLarge() const { return FBuild.TooLarge; }
    static constexpr int64_t MaxMemoryCells = ::MaxMemoryCells;

    // ---- editing ----------------------------------------------------------------------------
    // Mouse and key handlers of the drawing surface (TCircuitEditor). Coordinates are client
    // coordinates of the surface (content = client + scroll offsets); `shift` holds the modifier
    // keys; keys are Qt::Key codes. The view widget forwards its events here and, after a key
    // press, takes the scroll offsets back into its scroll bars.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        FEditor.MouseDown(button, shift, x, y);
    }
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y) { FEditor.MouseMove(shift, x, y); }
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        FEditor.MouseUp(button, shift, x, y);
    }
    void DblClick(Qt::KeyboardModifiers shift) { FEditor.DblClick(shift); }
    void KeyDown(int key, Qt::KeyboardModifiers shift) { FEditor.KeyDown(key, shift); }
    void KeyUp(int key, Qt::KeyboardModifiers shift) { FEditor.KeyUp(key, shift); }
    // The drawing surface lost the keyboard focus: ends the link being drawn.
    void UnFocus() { FEditor.ResetLinkMode(); }
    // The tool a press on the drawing surface uses (the palette's choice; see TEditSession::Tool).
    // Setting it leaves a wire being drawn alone: the palette ends that with ResetLinkMode.
    int32_t Tool() const { return FEdit.Tool; }
    void SetTool(int32_t code) { FEdit.Tool = code; }
    // Ends link drawing (called by the palette when a tool is chosen or the operation reset).
    void ResetLinkMode() { FEditor.ResetLinkMode(); }
    // Wire colours back to the default.
    void ResetLinkColors();
    // The colour the wires through `node` show: by the values of the last run that coloured them
    // (red 1, blue 0), the default colour off every traced net and when none did.
    TNodeColor NodeColor(const TLinkNode& node) const {
        return FWires.Program ? FWires.Program->ColorOf(node, FWires.Memory) : cDefault;
    }
    // What a probe on a wire or pin through `node` shows: the value of its net after the last
    // run, no value (no source drives the net), or none known (no run since the circuit last
    // changed).
    enum class TProbe : uint8_t { Zero, One, NoSource, NotRun };
    TProbe ProbeOf(const TLinkNode& node) const {
        if (!FWires.Program || FWires.Edits != FEdit.Edits) return TProbe::NotRun;
        switch (NodeColor(node)) {
        case cRed:
            return TProbe::One;
        case cBlue:
            return TProbe::Zero;
        default:
            return TProbe::NoSource;
        }
    }
    // The link tool's joins and searches (see TCircuitEditor).
    bool LinkIntersect(PLinkNode& nFrom, PLinkNode& linkNode, TLink* curLink) {
        return FEditor.LinkIntersect(nFrom, linkNode, curLink);
    }
    bool PointIntersect(int32_t x, int32_t y, const TLink* curLink) const {
        return FEditor.PointIntersect(x, y, curLink);
    }
    TSelectedConnector ConnectorAt(int64_t px, int64_t py) { return FEditor.ConnectorAt(px, py); }
    TSegmentHit SegmentAt(int32_t x, int32_t y, const TLinkNode* skip = nullptr) {
        return FEditor.SegmentAt(x, y, skip);
    }
    // Whoever changes the circuit's geometry or lists outside the editing handlers (reading a
    // file, undo and redo, pasting, building directly) calls this afterwards: the spatial index
    // behind the searches is built anew on its next use.
    void GeometryChanged() { FEditor.GeometryChanged(); }
    // Removes a link from the document (see TCircuitEditor::DeleteEmptyLink).
    void DeleteEmptyLink(TLink* link) { FEditor.DeleteEmptyLink(link); }
    // Rectangle selection, and whether a rectangle touches the selection.
    void SelectInRect(QPoint from, QPoint to) { FEditor.SelectInRect(from, to); }
    bool SelectionIntersect(QPoint from, QPoint to) { return FEditor.SelectionIntersect(from, to); }
    // Removes every selected link, component and marker (with the links on their pins).
    void DeleteComponents() { FEditor.DeleteComponents(); }
    // What the Delete key does: the palette back on the selection tool, the selection removed,
    // the tree's selection back on its root and the inspector empty.
    void DeleteSelection() { FEditor.DeleteSelection(); }

    // ---- edit commands ------------------------------------------------------------------------
    // Each ends a wire being drawn first and is one step of the history (Select All none).
    // Cut: the selection is removed as Delete removes it; the caller copied it before.
    void CutSelection();
    // Pastes a circuit in the circuit file layout (the clipboard's, or a copy of the selection
    // for Duplicate): `at` is the grid point for the group's top-left grid point, nullopt puts it
    // two cells right of and below the originals. The pasted part becomes the selection. A
    // component whose key the library lacks refuses the paste: `refusal` gets the unknown-key
    // message, for the caller to show; bytes that do not read change nothing either (no message).
    // True when something was pasted.
    bool PasteCircuit(const QByteArray& bytes, std::optional<QPoint> at, const QString& label,
                      QString* refusal = nullptr);
    // Selects every element and link (with move directions, as after a rectangle selection).
    void SelectAll();
    // The grid point the pointer at client position (x, y) snaps to, as pointer tracking snaps.
    QPoint GridPointAt(int x, int y) const { return FEditor.GridPointAt(x, y); }
    // Moves the selection by (dx, dy) cells as one drag step does, held back where a drag would
    // be (the drawing area, segments of at least one cell, wires that stay attached).
    void NudgeSelection(int dx, int dy) { FEditor.NudgeSelection(dx, dy); }
    // Moves the selection by `delta` on one axis: the elements, and the selected links' nodes whose
    // move direction allows that axis.
    void ShiftSelection(int32_t delta, Qt::Orientation axis) {
        FEditor.ShiftSelection(delta, axis);
    }
    // Editing state, as the handlers leave it.
    int32_t MovX() const { return FEdit.MovX; }
    int32_t MovY() const { return FEdit.MovY; }
    const TSelectedConnector& SelectedConnector() const { return FEdit.SelectedConnector; }
    TLinkMode LinkMode() const { return FEdit.LinkMode; }
    // The link being drawn (kept while the link tool is on it), and its position in the link
    // list: -1 without one or when it is no longer in the list.
    TLink* CurLink() const { return FEdit.CurLink; }
    int32_t CurLinkID() const { return FEditor.CurLinkID(); }
    uint8_t LinkDirect() const { return FEdit.LinkDirect; }
    bool Moving() const { return FEdit.Move; }
    bool MovSelect() const { return FEdit.MovSelect; }
    QPoint RectFrom() const { return FEdit.RectFrom; }
    QPoint RectTo() const { return FEdit.RectTo; }

    // ---- drawing ----------------------------------------------------------------------------
    // Draws the visible part of the document (scroll offsets, size of the drawing surface) onto
    // `painter`, whose origin is the surface's top-left corner. Drawing changes nothing.
    void Paint(QPainter& painter) const;
    // The same for any content rectangle: `area`'s top-left corner lands on the painter's origin.
    // Only what overlaps `area` is drawn. The painter's scale sets the level of detail: below
    // half size no text, below 0.3 plain boxes and lines.
    void PaintArea(QPainter& painter, const QRect& area) const;
    // The content rectangle covered by the wires, markers, components and their labels; an empty
    // rectangle for an empty document.
    QRect UsedArea() const;
    // The same for the selected elements and wires only.
    QRect SelectionArea() const;
    // What painting shows of this document: its circuit, the values of its last coloured run, the
    // editing overlay and the host's paint options (PaintCircuit; without the spatial index, so
    // every object is looked at). It points into the document.
    TPaintScene Scene() const;
    // Background colour of the drawing surface and of labels (RGB), white.
    static constexpr uint32_t FonColor() { return PaintBackground; }

    // ---- component authoring ----------------------------------------------------------------
    // Turns the linked code of the last Build into library code, in place: every operand that
    // reads an input cell names the input pin of the same index (I1b, I2b), and every instruction
    // whose result is the cell an output pin carries names that pin (Rb).
    void ReIndexIO();
    // Memory cells a component compiled from this circuit needs: its input cells plus, per placed
    // component, the component's MemoryLen less its inputs whose net has a source.
    int32_t CalcMemoryLen() const;
    // Number of instructions of the linked code.
    int32_t GetCodeLen() const;
    // Length of the document's memory.
    int32_t GetMemoryLen() const;

    // ---- properties -------------------------------------------------------------------------
    TDocHost& Host() const { return FHost; }
    TLibrary& Lib() const { return FHost.Library(); }
    int32_t CellSize() const { return FCircuit.CellSize; }
    const TCodeList& Code() const { return FBuild.Code; }
    bool Modified() const { return FFile.Modified; }
    // Sets the modified mark; clearing it (after a save) marks the current step as the saved one,
    // setting it (a document restored after a crash) leaves no step marked saved.
    void SetModifiedFlag(bool m);
    bool IsNew() const { return FFile.New; }
    void SetIsNew(bool n) { FFile.New = n; }
    const QString& DocName() const { return FFile.Name; }
    void SetDocName(const QString& n) { FFile.Name = n; }
    const QString& DocPath() const { return FFile.Path; }
    void SetDocPath(const QString& p) { FFile.Path = p; }
    TDocState DocState() const { return FFile.State; }
    void SetDocState(TDocState s) { FFile.State = s; }
    int32_t ScrollX() const { return FViewport.ScrollX; }
    int32_t ScrollY() const { return FViewport.ScrollY; }

    const std::vector<std::unique_ptr<TLink>>& LinkList() const { return FCircuit.LinkList; }
    const QStringList& LinkListNames() const { return FCircuit.LinkListNames; }
    const std::vector<std::unique_ptr<TIOMarker>>& InputList() const { return FCircuit.InputList; }
    const std::vector<std::unique_ptr<TIOMarker>>& OutputList() const {
        return FCircuit.OutputList;
    }
    const std::vector<std::unique_ptr<TBaseComponent>>& ComponentList() const {
        return FCircuit.ComponentList;
    }
    // The circuit itself, and the components in the evaluation order of the last build.
    const TCircuit& Circuit() const { return FCircuit; }
    const std::vector<const TBaseComponent*>& ComponentListSort() const { return FBuild.Order; }
    const std::vector<TBaseComponent*>& SelectedCompList() const { return FEdit.SelectedCompList; }
    const std::vector<TIOMarker*>& SelectedInputList() const { return FEdit.SelectedInputList; }
    const std::vector<TIOMarker*>& SelectedOutputList() const { return FEdit.SelectedOutputList; }
    const std::vector<TLink*>& SelectedLinkList() const { return FEdit.SelectedLinkList; }

private:
    friend class TCircuitBuilder; // test support: builds circuits without the editor
    friend class TClipboardCodec; // copies the selection out and pastes circuits in

    TDocHost& FHost;
    TDocUse FUse = TDocUse::Editing;

    TCircuit FCircuit;

    // compiled state: the last build (its program is the simulation's), and the program and
    // memory the wires show the values of (no program: no colours)
    TBuild FBuild;
    uint64_t FBuiltEdits = 0; // FEdit.Edits at the last Build
    TSimulation FSim;
    TShownOutputs FOutputs{FCircuit};
    struct TWireValues {
        std::shared_ptr<const TProgram> Program;
        TMemory Memory;
        uint64_t Edits = 0; // FEdit.Edits when they were taken
    } FWires;

    // editing: selection, pointer, drag, rubber band, the wire being drawn
    TEditSession FEdit;

    // what the drawing surface shows, the tree the document is shown in, and its file
    TViewport FViewport;
    TTreeBinding FTree;
    TFileState FFile;

    // compiler, checks and run: the private steps of Build and Compile
    void ColorNets();
    void ResetOutputs();
    void LoadInputs();
    void RunCode();
    void StoreOutputs();

    // document tree: a tree taken over by another document, or destroyed, takes itself off this
    // document
    friend class TDocTree;

    // edit history: when the outermost edit scope of a handler closes and no wire or drag is under
    // way, the edit is committed
    std::unique_ptr<THistory> FHistory;
    void EndEdit();
    bool HistoryStep(bool undo);

    // spatial index of the searches and of painting: a cache of the geometry, kept by the editor
    TSpatialIndex FSpatial;

    // the editor works on the circuit, the edit session, the viewport, the tree binding and the
    // spatial index, and reaches the rest through the document as its site
    TCircuitEditor FEditor{FCircuit, FEdit, FViewport, FTree, FSpatial, *this};

    // TEditorSite
    TLibrary& Library() const override { return FHost.Library(); }
    void Repaint() override { FHost.RepaintDocument(this); }
    void PointerMoved(int32_t x, int32_t y) override { FHost.ShowPointer(this, x, y); }
    void MarkModified() override { SetModified(); }
    void ToolReset() override { FHost.ResetOperation(); }
    void Inspect(TComponentType type, void* object) override {
        FHost.InspectElement(this, type, object);
    }
    void HideInspector() override { FHost.HideInspector(this); }
    void RefreshInspector() override { FHost.RefreshInspector(this); }
    bool HighlightingLinks() const override { return FHost.HighlightingLink(); }
    void ForgetWireValues() override { ResetLinkColors(); }
    void EditBegins() override { FHost.EditBegins(this); }
    void EditEnded() override { EndEdit(); }
    void InputChanged(TIOMarker&) override { FHost.InputChanged(this); }
    void EditInputValue(TIOMarker& marker) override { FHost.EditInputValue(this, marker); }
};
