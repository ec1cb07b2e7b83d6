// Renders a document into an image, cropped to the area its circuit uses.
#pragma once

#include <QImage>

class TCircuitDoc;

// The circuit as the editor draws it, cropped to the area it uses plus `margin` pixels on every
// side (never beyond the drawing area), at `scale` times its size (with the editor's level of
// detail at that zoom). An empty document gives a blank image of 2 margin x 2 margin (at least
// 1 x 1). An area too large for one image gives a null image.
QImage RenderDocumentImage(const TCircuitDoc& doc, int margin, double scale = 1.0);
