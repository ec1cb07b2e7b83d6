/*
 * Shows the product name and version beside a picture of an And gate that runs through its truth
 * table. The box's timer calls Advance, which moves the step on and queues a repaint, and
 * paintEvent works out both inputs, the output, the colours and the digits from that step alone.
 * The timer runs only between showEvent and hideEvent, so a hidden box causes no repaints.
 */
#include "shell/About.h"

#include "shell/core/Version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kOne(255, 0, 0);
const QColor kZero(0, 0, 255);
} // namespace

TGateAnimation::TGateAnimation(QWidget* parent) : QWidget(parent) {
    setFixedSize(120, 70);
}

void TGateAnimation::Advance() {
    // Wraps from 3 back to 0, so the two low bits always form a valid pair of inputs.
    FStep = (FStep + 1) % 4;
    update();
}

void TGateAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The step's bits are the inputs: step 2 is binary 10, so a = 1, b = 0 and the output is 0.
    const bool a = (FStep & 2) != 0, b = (FStep & 1) != 0, y = a && b;
    auto wire = [&p](bool v, int x1, int y1, int x2, int y2) {
        p.setPen(QPen(v ? kOne : kZero, 2));
        p.drawLine(x1, y1, x2, y2);
    };
    // Wires go down before the body: the output wire starts at x = 80, inside the body's right
    // edge at 83, and the body's fill hides that end.
    wire(a, 10, 22, 40, 22);
    wire(b, 10, 48, 40, 48);
    wire(y, 80, 35, 110, 35);
    // The body of an And gate: a flat back and a round front.
    QPainterPath body;
    body.moveTo(40, 12);
    body.lineTo(60, 12);
    // The arc's box has its centre at (60, 35) and a radius of 23, so the half turn starts at (60,
    // 12), where the top line ended, and finishes at (60, 58).
    body.arcTo(QRectF(37, 12, 46, 46), 90, -180);
    body.lineTo(40, 58);
    body.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 230));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.drawText(QRect(40, 12, 34, 46), Qt::AlignCenter, QStringLiteral("&"));
    p.setPen(Qt::black);
    p.drawText(0, 18, a ? QStringLiteral("1") : QStringLiteral("0"));
    p.drawText(0, 44, b ? QStringLiteral("1") : QStringLiteral("0"));
    p.drawText(112, 31, y ? QStringLiteral("1") : QStringLiteral("0"));
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    FProduct = new QLabel(QString::fromLatin1(kProductName), this);
    QFont big = FProduct->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    FProduct->setFont(big);
    FVersion = new QLabel(QStringLiteral("Version ") + QString::fromLatin1(kProductVersion), this);
    FPicture = new TGateAnimation(this);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FOk->setDefault(true);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(FProduct);
    text->addWidget(FVersion);
    text->addWidget(
        new QLabel(QStringLiteral("Logic circuit editor, compiler and simulator"), this));
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(FPicture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOk);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Taken after the layouts are filled, because the size hint is computed from their contents.
    setFixedSize(sizeHint());

    FTimer.setInterval(100);
    connect(&FTimer, &QTimer::timeout, FPicture, &TGateAnimation::Advance);
}

void TAboutBox::showEvent(QShowEvent* event) {
    FTimer.start();
    QDialog::showEvent(event);
}

void TAboutBox::hideEvent(QHideEvent* event) {
    FTimer.stop();
    QDialog::hideEvent(event);
}
