/*
 * Runs every Google Test inside a Qt application, MicrotaskApplication when
 * MIRVO_MICROTASK_APPLICATION is defined, on the offscreen platform unless QT_QPA_PLATFORM is
 * already set.
 */
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef MIRVO_MICROTASK_APPLICATION
#include "pkg_state_management/src/microtask_application.h"
using TestApplication = MicrotaskApplication;
#else
using TestApplication = QApplication;
#endif

int main(int argc, char** argv) {
    // Set before the application is constructed, since it picks its platform then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    // Settings written by tests go to a folder of this run, never the user's.
    QTemporaryDir settings;
    // Both formats and both scopes are redirected.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settings.path() + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, settings.path() + QStringLiteral("/system"));
    }
    return RUN_ALL_TESTS();
}
