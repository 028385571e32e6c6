#include <QApplication>
#include <gtest/gtest.h>

#ifdef MIRVO_MICROTASK_APPLICATION
#include "pkg_state_management/src/microtask_application.h"
using TestApplication = MicrotaskApplication;
#else
using TestApplication = QApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
