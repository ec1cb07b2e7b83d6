// The About box: product name, version and a small animated gate, closed with OK.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

// The gate picture: an And gate whose two inputs count through 00, 01, 10, 11, one step per
// redraw, with wires coloured by value (red 1, blue 0).
class TGateAnimation : public QWidget {
    Q_OBJECT
public:
    explicit TGateAnimation(QWidget* parent = nullptr);
    int Step() const { return FStep; }
    void Advance();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FStep = 0;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductLabel() const { return FProduct; }
    QLabel* VersionLabel() const { return FVersion; }
    TGateAnimation* Picture() const { return FPicture; }
    QTimer& Timer() { return FTimer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* FProduct;
    QLabel* FVersion;
    TGateAnimation* FPicture;
    QPushButton* FOk;
    QTimer FTimer; // 100 ms while the box is shown
};
