// The Examples components carry generated bodies and pin names: each has its pin-names file with
// the names of its source circuit's markers, and a body of the default height whose width holds
// the names, with ink beside every pin. The bodies are judged by such properties only, never
// against freshly drawn pixels, since other fonts draw other pixels.
#include "ExampleModels.h"

#include "authoring/BodyGenerator.h"
#include "authoring/PinLists.h"
#include "document/CrcDoc.h"
#include "library/Lib.h"
#include "support/FakeHost.h"
#include "support/TestUtil.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

const char* const kComponents[] = {"FullAdder", "Mux2", "ALU1", "DFlipFlop"};

QStringList Names(const std::vector<TMarkerPin>& pins) {
    QStringList n;
    for (const TMarkerPin& p : pins)
        n << p.Name;
    return n;
}

// Dark pixels inside the outline in columns [x0, x1) around body row `row`.
int InkNearRow(const QImage& img, int x0, int x1, int row) {
    int n = 0;
    for (int y = std::max(row * 10 - 4, 1); y < std::min(row * 10 + 5, img.height() - 1); ++y)
        for (int x = std::max(x0, 1); x < std::min(x1, img.width() - 1); ++x)
            n += qGray(img.pixel(x, y)) < 170;
    return n;
}

TEST(ShippedBodies, EachComponentHasItsSourcesPinNamesAndABodyThatShowsThem) {
    TFakeHost host;
    ASSERT_TRUE(host.Lib.Init(DefaultLibDir())) << host.Lib.LastError().toStdString();
    const QFontMetrics fm(TBodyGenerator::NameFont());
    for (const char* name : kComponents) {
        SCOPED_TRACE(name);
        const QString cls = QString::fromLatin1(name);
        EXPECT_TRUE(QFileInfo(DefaultLibDir() + "Examples/T" + cls + ".pins").isFile());
        const TLibComponent* rec = nullptr;
        for (const TLibComponent& r : host.Lib.RegComponents())
            if (r.ClassName == cls) rec = &r;
        ASSERT_NE(rec, nullptr);

        TCircuitDoc doc(host);
        ASSERT_TRUE(doc.LoadFromFile(ExamplePath(cls)));
        doc.Build();
        EXPECT_EQ(rec->InputNames, Names(InputPins(doc)));
        EXPECT_EQ(rec->OutputNames, Names(OutputPins(doc)));

        // The default layout: pins on consecutive rows from row 1, the height one row more.
        const int rows = int(std::max(rec->InputPosArray.size(), rec->OutputPosArray.size()));
        const QImage& body = rec->CompBodyBmp.Image;
        EXPECT_EQ(body.height(), (rows + 1) * 10 + 1);
        EXPECT_EQ(body.width() % 10, 1);
        EXPECT_GE(body.width(), 31);
        int longest[2] = {0, 0};
        for (const QString& n : rec->InputNames)
            longest[0] = std::max(longest[0], fm.horizontalAdvance(n));
        for (const QString& n : rec->OutputNames)
            longest[1] = std::max(longest[1], fm.horizontalAdvance(n));
        EXPECT_LE(2 * TBodyGenerator::Pad + longest[0] + TBodyGenerator::Gap + longest[1],
                  body.width());
        int transparent = 0;
        for (int y = 0; y < body.height(); ++y)
            for (int x = 0; x < body.width(); ++x)
                transparent += qAlpha(body.pixel(x, y)) != 255;
        EXPECT_EQ(transparent, 0);
        // Every pin's name inks the body beside it.
        for (size_t i = 0; i < rec->InputPosArray.size(); ++i)
            EXPECT_GT(InkNearRow(body, 0, 2 + longest[0], rec->InputPosArray[i]), 0) << i;
        for (size_t i = 0; i < rec->OutputPosArray.size(); ++i)
            EXPECT_GT(InkNearRow(body, body.width() - 2 - longest[1], body.width(),
                                 rec->OutputPosArray[i]),
                      0)
                << i;
    }
}

} // namespace
