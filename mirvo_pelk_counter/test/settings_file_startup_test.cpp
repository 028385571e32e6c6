// A settings file of the deployment that cannot be decoded: the program
// starts anyway and shows the failure window naming the file and the error.

#include "pkg_widgets/src/application/qv_failed_application.h"
#include "program_fixture.h"

#include <QProcess>

namespace {

struct BadSettings {
    const char* name;
    QByteArray content;
    const char* complaint;
};

QByteArray deeplyNested(int levels) {
    return "{\"FEEDBACK_SENDER\": " + QByteArray(levels, '[') + QByteArray(levels, ']') + "}";
}

const BadSettings kCases[] = {
    {"trailing comma", R"({ "MAIL_HOST": "x", })", "parse error"},
    {"nested 300,000 deep", deeplyNested(300000), "nested more than 64 levels"},
};

// The working folder holds the settings file while the test runs.
struct WorkingFolder {
    explicit WorkingFolder(const QByteArray& settings) {
        QFile f(dir.filePath(QStringLiteral("torvak_qv.env")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings);
        f.close();
        QDir::setCurrent(dir.path());
    }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    QString file() const { return QDir(dir.path()).canonicalPath() + QStringLiteral("/torvak_qv.env"); }

    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

} // namespace

TEST(SettingsFileAtStartUp, TheFailureWindowNamesTheFileAndTheError) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    for (const BadSettings& c : kCases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder(c.content);
        Program program;
        EXPECT_EQ(program.app(), nullptr);
        auto* failed = qobject_cast<QVFailedApplication*>(program.window.centralWidget());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->title(), QStringLiteral("MIRVO - PELK Dozivuvur Counter"));
        EXPECT_TRUE(failed->message().contains(folder.file())) << failed->message().toStdString();
        EXPECT_TRUE(failed->message().contains(QString::fromLatin1(c.complaint))) << failed->message().toStdString();
    }
}

// The program itself: it keeps running (showing its window) instead of
// ending at start with an uncaught exception or an exhausted stack.
TEST(SettingsFileAtStartUp, TheProgramKeepsRunning) {
    for (const BadSettings& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("torvak_qv.env")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(MIRVO_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // Either fault ended the program within a few milliseconds of start.
        EXPECT_FALSE(program.waitForFinished(1500)) << "ended with " << program.exitCode() << ": "
                                                    << program.readAllStandardError().toStdString();
        program.kill();
        program.waitForFinished(10000);
        EXPECT_FALSE(program.readAllStandardError().contains("terminate called"));
    }
}
