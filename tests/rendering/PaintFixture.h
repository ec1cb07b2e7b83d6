// A document with the test gates registered, painted into an image for pixel checks.
#pragma once

#include "document/CrcDoc.h"
#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <gtest/gtest.h>

class PaintTest : public ::testing::Test {
protected:
    TFakeHost Host;
    TGateIds Gates = RegisterTestGates(Host.Lib);
    TCircuitDoc Doc{Host};
    TCircuitBuilder B{Doc};

    // Paints the content rectangle `area` into a fresh image of its size.
    QImage Render(const QRect& area = QRect(0, 0, 400, 300)) {
        QImage img(area.size(), QImage::Format_RGB32);
        img.fill(Qt::black); // the paint must cover it all with the background
        QPainter p(&img);
        Doc.PaintArea(p, area);
        return img;
    }
    static QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFFu; }
    // The box holding every pixel of `img` inside `region` that is not white (null when none).
    static QRect InkBox(const QImage& img, const QRect& region) {
        QRect box;
        const QRect r = region & img.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (Px(img, x, y) != 0xFFFFFFu) box |= QRect(x, y, 1, 1);
        return box;
    }
};

constexpr QRgb kGray = 0x808080, kBlackPx = 0x000000, kWhitePx = 0xFFFFFF, kLightRedPx = 0xF05A5A,
               kSkyBluePx = 0xA6CAF0, kRedPx = 0xFF0000, kBluePx = 0x0000FF;
