// The clipboard's circuit codec: the selection to bytes in the circuit file layout, a picture of
// such bytes, and pasting them into a document as a new selection.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

class TCircuitDoc;
class TDocHost;

class TClipboardCodec {
public:
    // The clipboard format of copied circuits.
    static const QString MimeType; // "application/x-wirebook-circuit"

    // The document's selection as a circuit in the circuit file layout (component keys, not
    // library positions): the selected components and markers, and the selected links that lie
    // wholly among them (every pin node on a copied element, every junction it ends in on a
    // copied link). Junctions of links left out are cut out of the copied links; pins whose wire
    // is left out are unconnected. Empty when nothing is copied.
    static QByteArray Encode(const TCircuitDoc& doc);

    // A picture of the circuit `bytes` hold, drawn as the document draws it (its used area and
    // one cell around it, white background; library and view options from `host`); a null image
    // when the bytes do not read.
    static QImage Picture(const QByteArray& bytes, TDocHost& host);

    enum class TPasteStatus {
        Ok,         // pasted; the pasted elements and links are the selection
        Nothing,    // the bytes hold no element and no link (or are empty): nothing changed
        Damaged,    // the bytes do not read as a circuit: nothing changed
        UnknownKey, // a component's key is missing from the library: nothing changed
    };

    // Pastes a circuit into `doc`: its links and elements are appended to the document's lists,
    // named (a name already in use, or used earlier in the same paste, is replaced by what
    // GenerateElementName gives for the name less its trailing digits), added to the tree as the
    // editor adds new elements, and become the selection with its move directions ready, as after
    // a rectangle selection. Marks the document modified.
    // `at`: the grid point (snapped) where the pasted group's top-left grid point goes; nullopt:
    // two cells right of and below where the elements were. Either way the offset is a multiple
    // of the cell size and is reduced as far as needed to keep the group inside the drawing area.
    // On failure the document is unchanged; for UnknownKey `componentName` gets the component's
    // name (the caller shows TCircuitDoc::UnknownKeyMessage).
    static TPasteStatus Paste(TCircuitDoc& doc, const QByteArray& bytes, std::optional<QPoint> at,
                              QString* componentName = nullptr);
};
