/*
 * Builds the flat, checkable palette buttons and loads their pictures from the compiled-in
 * resources, with white made transparent.
 */
#include "library/ui/SpeedButton.h"

#include <QBitmap>
#include <QPixmap>

TSpeedButton::TSpeedButton(int tag, int groupIndex, QWidget* parent)
    : QToolButton(parent), FTag(tag), FGroupIndex(groupIndex) {
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// The pictures are compiled into a static library: their registration must be pulled in.
static void InitPictureResources() {
    // The function-local static runs the registration once, when the first picture is asked for,
    // before any resource path is opened.
    static const bool done = [] {
        Q_INIT_RESOURCE(wirebook);
        return true;
    }();
    (void)done;
}

QPixmap ResourceBitmap(const QString& name) {
    InitPictureResources();
    QPixmap pix(QStringLiteral(":/bitmaps/") + name);
    if (pix.isNull()) return pix;
    pix.setMask(pix.createMaskFromColor(QColor(255, 255, 255), Qt::MaskInColor));
    return pix;
}
