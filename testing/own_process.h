#pragma once
// A test about what a process keeps from its first use (the registry address
// is read once per thread) meets its case only where nothing used it before:
// run whole or shuffled, an earlier test may have. Such a test runs again in a
// process of its own:
//
//     TEST(Suite, Case) {
//         if (!inProcessOfItsOwn()) return;
//         ...
//     }

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// True in the process of its own, where the test runs. Elsewhere starts that
// process, fails the test with its output when it fails, and returns false.
inline bool inProcessOfItsOwn() {
    const QString mark = QStringLiteral("MIRVO_TEST_OWN_PROCESS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QLatin1String(test->name());
    if (qEnvironmentVariable(mark.toLatin1().constData()) == name) return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(mark, name);
    QProcess own;
    own.setProcessEnvironment(environment);
    own.setProcessChannelMode(QProcess::MergedChannels);
    own.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool ended = own.waitForFinished(-1);
    EXPECT_TRUE(ended && own.exitStatus() == QProcess::NormalExit && own.exitCode() == 0)
        << "in a process of its own:\n" << own.readAll().toStdString();
    return false;
}
