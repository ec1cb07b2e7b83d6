// One QApplication for the whole test program: the widget tests drive real widgets offscreen.
// Linked into every test program of widgets.
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class TWidgetAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wb_test_widgets";
        static char* argv[] = {name, nullptr};
        FApp = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete FApp;
        FApp = nullptr;
    }

private:
    QApplication* FApp = nullptr;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new TWidgetAppEnvironment);
} // namespace
