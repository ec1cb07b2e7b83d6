// The base gate writer: writes the component files of And, Or, Not and Xor with their
// hand-written code, keyed like the library's first four registry records.
#pragma once

#include "library/GatePictures.h"
#include "library/LibComponent.h"

#include <QImage>
#include <QString>
#include <functional>

class TLibrary;

// The record of a base gate as its file stores it (CompKey left empty; the writer adds the key).
TLibComponent BaseGateRecord(TBaseGate gate);

// The writer's pictures and its one command. It has no window: the notice that follows each
// key goes to a callback.
class TForm1 {
public:
    // Receives the notice written after each key: the gate's name followed by the class name of
    // the registry record whose key it got.
    using TNotice = std::function<void(const QString&)>;

    TForm1();

    // Icons and body pictures: And Image1/Image4, Or Image2/Image5, Not Image3/Image6,
    // Xor Image7/Image8.
    QImage Image1, Image2, Image3, Image4, Image5, Image6, Image7, Image8;

    // Writes "TAnd.ga", "TOr.ga", "TNot.ga" and "TXor.ga", in that order, into `folder`, each
    // replacing any file of that name. Gate i gets the key of registry record i; a registry of
    // fewer than four records gives every gate a fresh key from the library instead (and each
    // notice is the gate's name alone). A file that cannot be written stops the writer: false,
    // with a message naming the file and the reason in `error`; the files written before it stay.
    bool Button1Click(TLibrary& lib, const QString& folder, const TNotice& notice,
                      QString* error = nullptr) const;

    // The icon and body picture of a gate.
    const QImage& Icon(TBaseGate gate) const;
    const QImage& Body(TBaseGate gate) const;
};
