// Writes a document's picture to a file: PNG, SVG or PDF by the file's extension, all painted by
// the same drawing code as the screen.
#pragma once

#include <QRect>
#include <QString>

class TCircuitDoc;

// What a picture shows: the area the circuit uses (or, with `selection`, the selected elements)
// plus `margin` pixels on every side, never beyond the drawing area. An empty document or
// selection gives 2 margin x 2 margin (at least 1 x 1) at the origin.
QRect PictureArea(const TCircuitDoc& doc, int margin, bool selection = false);

// The file formats a picture can be written in, by extension ("png", "svg", "pdf").
bool IsPictureFormat(const QString& path);

// Writes the picture of `area` at `scale` times its size to `path`, in one step. The format comes
// from the extension; vector formats keep lines and text as shapes. False with a reason in
// `error` for an unknown extension, an area too large for an image, or a failed write.
bool RenderDocumentFile(const TCircuitDoc& doc, const QString& path, const QRect& area,
                        double scale, QString* error);
