// One QGuiApplication for the whole test program: fonts and painting on images need it (the
// drawing tests, generated bodies). Linked into the test programs that paint without widgets.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
class TGuiAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wb_test_gui";
        static char* argv[] = {name, nullptr};
        FApp = new QGuiApplication(argc, argv);
    }
    void TearDown() override {
        delete FApp;
        FApp = nullptr;
    }

private:
    QGuiApplication* FApp = nullptr;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new TGuiAppEnvironment);
} // namespace
