// The part of a circuit's drawing area a drawing surface shows: the content point at the
// surface's top-left corner (the scroll offsets, whole cells after every key) and the surface's
// size. Content coordinates are client coordinates plus the offsets.
#pragma once

#include <cstdint>

struct TViewport {
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;
    int32_t ClientWidth = 0; // the drawing surface covers the visible client area
    int32_t ClientHeight = 0;
};
