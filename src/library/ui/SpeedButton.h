// A flat palette button that stays down once chosen, carrying an element code as its tag.
#pragma once

#include <QPixmap>
#include <QToolButton>

class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(int tag, int groupIndex, QWidget* parent);

    int Tag() const { return FTag; }
    int GroupIndex() const { return FGroupIndex; }
    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }

private:
    int FTag;
    int FGroupIndex;
};

// A bitmap resource of the executable by name ("ARROW", "LINK", "INPUT", ...), with white as its
// transparent colour. A null pixmap when there is no such resource.
QPixmap ResourceBitmap(const QString& name);
