// Wires laid out by hand for the example circuits: a wire from pin to pin through given bends, a
// branch that joins a wire at a chosen point, and a check that the drawing stays readable.
#pragma once

#include "support/CircuitBuilder.h"

#include <QPoint>
#include <QStringList>
#include <vector>

class TDrawing {
public:
    explicit TDrawing(TCircuitDoc& doc) : B(doc), FDoc(doc) {}

    // A wire from pin `a` through `bends` to pin `b`; every step must be horizontal or vertical.
    TLink* Wire(TPin a, const std::vector<QPoint>& bends, TPin b);
    // The same with one vertical run at column `x` (straight when the pins share a row).
    TLink* Route(TPin a, int x, TPin b);
    // A branch from pin `sink` through `bends` ending in a junction at `junction`, which must lie
    // inside a segment of `parent` (not on one of its nodes) across the branch's last step.
    TLink* Tap(TPin sink, const std::vector<QPoint>& bends, TLink* parent, QPoint junction);

    // Lines that name what would make the drawing hard to read: wires of different nets that
    // overlap or touch, a wire through an element's body, a point off the grid.
    QStringList Findings() const;

    TCircuitBuilder B;

private:
    TCircuitDoc& FDoc;
};
