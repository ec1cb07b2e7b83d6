// The plain body pictures the build puts into Bodies/ beside the executables: for every number of
// pin rows the New Component dialog can open with (1 to 16), the picture it asks for is there and
// passes the compile checks as loaded.
#include "authoring/ComponentCompiler.h"
#include "authoring/DesignSurface.h"
#include "document/CrcDoc.h"

#include "support/CircuitBuilder.h"
#include "support/FakeHost.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString BodiesDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Bodies/");
}

TEST(Bodies, EveryDefaultFrameHasAPlainBodyThatPassesTheChecks) {
    TFakeHost host;
    for (int rows = 1; rows <= 16; ++rows) {
        SCOPED_TRACE(testing::Message() << rows << " pin rows");
        // `rows` inputs and one output: the frame gets `rows` rows.
        TCircuitDoc doc(host);
        doc.SetDocName(QStringLiteral("Rows"));
        TCircuitBuilder b(doc);
        for (int i = 0; i < rows; ++i)
            b.AddInput(ecInput1, 100, 100 + 20 * i);
        b.AddOutput(ecOutput1, 300, 100);
        TDesignSurface surface;
        surface.SetPanelSize(TDesignSurface::DefaultPanelWidth, TDesignSurface::DefaultPanelHeight);
        surface.Create();
        surface.Show(doc);
        ASSERT_EQ(surface.FrameWidth(), 33);
        ASSERT_EQ(surface.FrameHeight(), (rows + 1) * 10 + 3);

        const QString name =
            QStringLiteral("Body%1x%2.bmp").arg(surface.ImageWidth()).arg(surface.ImageHeight());
        EXPECT_EQ(surface.StatusText(1), QStringLiteral(" Body image must be %1x%2")
                                             .arg(surface.ImageWidth())
                                             .arg(surface.ImageHeight()));
        QFile file(BodiesDir() + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(surface.Body.LoadFromBmp(file.readAll()));
        EXPECT_EQ(surface.Body.Width(), surface.ImageWidth());
        EXPECT_EQ(surface.Body.Height(), surface.ImageHeight());
        EXPECT_EQ(CheckNewComponent(surface), QStringList());
    }
}

} // namespace
