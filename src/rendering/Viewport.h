// The part of a circuit's drawing area a drawing surface shows: the content point at the
// surface's top-left corner (the scroll offsets, whole cells after every key) and the surface's
// size. Content coordinates are client coordinates plus the offsets.
#pragma once

#include <algorithm>
#include <cstdint>

struct TViewport {
    // The drawing area, in content pixels.
    static constexpr int ContentWidth = 10000;
    static constexpr int ContentHeight = 5000;

    int32_t ScrollX = 0;
    int32_t ScrollY = 0;
    int32_t ClientWidth = 0; // the drawing surface covers the visible client area
    int32_t ClientHeight = 0;

    // Scrolls one axis: `position` is kept within the scroll range (0 to content size minus
    // client size) and rounded down to a multiple of `cell`; the result becomes the axis's offset
    // and is returned.
    int32_t ScrollTo(bool horizontal, int32_t position, int32_t cell) {
        const int32_t range = horizontal ? ContentWidth : ContentHeight;
        const int32_t client = horizontal ? ClientWidth : ClientHeight;
        position = std::clamp(position, 0, std::max(0, range - client));
        position = cell * (position / cell);
        (horizontal ? ScrollX : ScrollY) = position;
        return position;
    }
};
