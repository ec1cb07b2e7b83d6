// A document driven by pointer events in content coordinates, with a host that resets the palette
// the way the main window does, and the invariant checker run after every event.
#pragma once

#include "document/Invariants.h"
#include "files/DocTree.h"
#include "library/Lib.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// The main window's part in a palette reset: the active document's link drawing ends. (The window
// also hands the selection tool to its documents; here the document must have taken it itself.)
class TEditHost : public TFakeHost {
public:
    TCircuitDoc* Doc = nullptr;
    void ResetOperation() override {
        TFakeHost::ResetOperation();
        if (Doc) Doc->ResetLinkMode();
    }
};

class EditTest : public ::testing::Test {
protected:
    TEditHost host;
    TGateIds gates = RegisterTestGates(host.Lib);
    TDocTree tree;
    std::unique_ptr<TCircuitDoc> doc;
    TCircuitBuilder build{*(doc = MakeDoc())};

    // A fresh document on the tree (the fixture's own is made this way).
    std::unique_ptr<TCircuitDoc> MakeDoc();

    // After building directly: the tree shows the document again, as after loading a file.
    void Sync();
    // Choosing a palette tool: its code becomes current and link drawing ends.
    void Tool(int32_t code);
    // Pointer events at content position (x, y): the scroll offsets are taken off first.
    void Move(int x, int y, Qt::KeyboardModifiers mods = {});
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {});
    void Release(Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    // Move there, press, release.
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {});
    void Click(QPoint p, Qt::KeyboardModifiers mods = {}) {
        Click(p.x(), p.y(), Qt::LeftButton, mods);
    }
    // Press at `from`, move through `path`, release.
    void DragPath(QPoint from, std::initializer_list<QPoint> path);
    void Key(int key, Qt::KeyboardModifiers mods = {});

    // Places an element with the mouse at grid point p; returns it.
    TIOMarker* PlaceInput(QPoint p, int32_t code = ecInput1);
    TIOMarker* PlaceOutput(QPoint p, int32_t code = ecOutput1);
    TBaseComponent* PlaceComponent(QPoint p, int32_t libID);
    // The link tool, one click per point; a point may be a pin's aim point.
    TLink* Wire(std::initializer_list<QPoint> points);

    // A pointer position inside pin p's zone that snaps to its connection point.
    QPoint Aim(TPin p) const;
    QPoint At(TPin p) const { return build.PinPoint(p); }
    PLinkNode Slot(TPin p) const { return build.PinSlot(p); }

    // The consistency rules of the circuit; a failure names every broken rule.
    void Check() const;
    static std::vector<QPoint> Points(const TLink* link);
    int LinkIndex(const TLink* link) const;
    bool LinkSelected(const TLink* link) const;
    bool TreeSelected(const TLink* link) const;
    // The texts of a tree group's rows (a group item of `tree`).
    QStringList Texts(const QModelIndex& group) const;
};
