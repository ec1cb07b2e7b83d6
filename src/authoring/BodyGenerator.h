// Body pictures drawn from a component's pins: a light box with a dark outline, each pin's name
// beside its pin and the class name where it touches no pin name. Needs a GUI application (fonts).
#pragma once

#include "library/LibComponent.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

class TDesignSurface;

class TBodyGenerator {
public:
    // Room left between the outline and a name, at least between the names of one line, and
    // at least between the class name and a name beside it.
    static constexpr int Pad = 2;
    static constexpr int Gap = 4;
    static constexpr int TitleGap = 8;
    // The widest default body: as wide as the New Component dialog lets a frame be dragged.
    static constexpr int MaxCells = 40;

    // One pin: left side (input) or right side (output), its row in cells from the body's top
    // (the pin's row on the placed component) and its name.
    struct TPin {
        bool Output = false;
        int Row = 0;
        QString Name;
    };

    // Where the texts go in a body of a given size: the class name's box (null when it fits
    // nowhere) and one box per pin name, in pin order.
    struct TLayout {
        QRect Title;
        std::vector<QRect> Names;
    };

    explicit TBodyGenerator(int cellSize = 10) : FCellSize(cellSize > 0 ? cellSize : 10) {}
    // The pins and class name of the surface's current layout: pins in list order, each on the
    // row the compile checks give it.
    static TBodyGenerator FromSurface(const TDesignSurface& surface);

    // The class name as the class name edit holds it; the body shows it without its leading "T".
    void SetClassName(const QString& className);
    const QString& Title() const { return FTitle; }
    void AddPin(bool output, int row, const QString& name);
    const std::vector<TPin>& Pins() const { return FPins; }

    // The fonts: DejaVu Sans, 8 pixels, for the pin names; the same in bold for the class name.
    static QFont NameFont();
    static QFont TitleFont();

    // Names go left-aligned Pad from the left edge (inputs) or right-aligned Pad from the right
    // edge (outputs), each centred on its pin's row. The class name takes the band (on a row or
    // between two rows) nearest the body's middle where it leaves Gap to the names beside it,
    // centred across the body as far as they let it.
    TLayout Layout(int width, int height) const;

    // The width of a default body `height` high: the smallest cell multiple plus 1, at least
    // `minWidth`, that holds the longest input name, Gap and the longest output name side by side
    // (with Pad at both edges) and that leaves the class name a band. When the class name finds
    // no band up to MaxCells cells, the width for the names alone.
    int FitWidth(int minWidth, int height) const;

    // The picture, `width` x `height`, as a 24-bit BMP (null for an empty size). The fill is a
    // light tint and no pixel is white, so nothing of the body turns transparent.
    TBmpPicture Draw(int width, int height) const;

private:
    bool NamesFit(int width) const;
    // The class name's box at the best band, or a null rect.
    QRect TitleBox(int width, int height, const std::vector<QRect>& names) const;
    std::vector<QRect> NameBoxes(int width) const;

    int FCellSize;
    QString FTitle;
    std::vector<TPin> FPins;
};
