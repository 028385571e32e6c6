// A settings file of the deployment that cannot be read or decoded: the
// program starts anyway and shows the failure window naming the file and the
// error, never the file's content.

#include "pkg_widgets/src/application/qv_failed_application.h"
#include "program_fixture.h"
#include "testing/broken_links.h"

#include <QProcess>
#include <QTextBrowser>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

struct BadSettings {
    const char* name;
    QByteArray content;
    const char* complaint;
    qint64 size = 0; // when set, the file grows to it (sparse)
};

QByteArray deeplyNested(int levels) {
    return "{\"FEEDBACK_SENDER\": " + QByteArray(levels, '[') + QByteArray(levels, ']') + "}";
}

// As an editor saves the text in UTF-16, with its byte-order mark.
QByteArray utf16(const QString& text) {
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

const BadSettings kCases[] = {
    {"trailing comma", R"({ "MAIL_HOST": "x", })", "parse error"},
    {"nested 300,000 deep", deeplyNested(300000), "nested more than 64 levels"},
    {"password in a broken address",
     "{\n  \"PUBLISH_TO\": \"https://deploy:S3cret@registry.example/\n}\n",
     "parse error at line 2, column 57: syntax error while parsing value - invalid string"},
    {"500,000 digits", "{\"MAIL_PORT\": " + QByteArray(500000, '9') + "}", "number out of range"},
    {"100 MB", "PUBLISH_TO=https://big.example\n", "larger than the limit of 1 MiB", 100'000'000},
    {"Latin-1 byte", "FEEDBACK_RECIPIENT=d\xE9v@registry.example\n", "not UTF-8 text at line 1, column 21"},
    {"NUL byte", QByteArrayLiteral("MAIL_PORT=2525\nMAIL_HOST=127.0.0.1\0S3cret\n"),
     "control character U+0000 at line 2, column 20"},
    {"escaped NUL", R"({"MAIL_HOST": "127.0.0.1\u0000S3cret", "MAIL_PORT": "2525"})",
     "escaped control character U+0000 at line 1, column 25"},
    {"UTF-16", utf16(QStringLiteral("PUBLISH_TO=https://registry.example\n")), "not UTF-8 text at line 1, column 1"},
    {"JSON without its closing brace", "{\n  \"MAIL_HOST\": \"127.0.0.1\"\n",
     "parse error at line 3, column 1: syntax error while parsing object - unexpected end of input; expected '}'"},
    {"text after the JSON object", "{\"MAIL_HOST\": \"127.0.0.1\"} // test server\n",
     "parse error at line 1, column 28: syntax error while parsing value - invalid literal; expected end of input"},
};

void writeSettings(const QString& path, const BadSettings& c) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    if (c.size) {
        ASSERT_TRUE(f.resize(c.size));
    }
}

// Nothing of the file's text reaches the window: only the place of a fault.
void expectNoContentShown(const QVFailedApplication& failed) {
    for (const QString& shown : {failed.message(), failed.messageText()->toPlainText()}) {
        for (const char* content : {"S3cret", "registry.example", "99999", "big.example", "2525", "127.0.0.1"})
            EXPECT_FALSE(shown.contains(QLatin1String(content))) << shown.toStdString();
        EXPECT_LT(shown.size(), 1000) << shown.toStdString();
    }
}

// The working folder holds the settings file while the test runs; the
// folder above it, a good one.
struct WorkingFolder {
    WorkingFolder() {
        writeSettings(dir.filePath(QStringLiteral("torvak_qv.env")),
                      {"good", "PUBLISH_TO=https://above.example\n", ""});
        QDir(dir.path()).mkdir(QStringLiteral("work"));
        QDir::setCurrent(dir.filePath(QStringLiteral("work")));
    }
    explicit WorkingFolder(const BadSettings& settings) : WorkingFolder() { writeSettings(file(), settings); }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    QString file() const { return QDir::currentPath() + QStringLiteral("/torvak_qv.env"); }

    QString previous = QDir::currentPath();
    QTemporaryDir dir;
};

} // namespace

TEST(SettingsFileAtStartUp, TheFailureWindowNamesTheFileAndTheError) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    for (const BadSettings& c : kCases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder(c);
        Program program;
        EXPECT_EQ(program.app(), nullptr);
        auto* failed = qobject_cast<QVFailedApplication*>(program.window.centralWidget());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->title(), QStringLiteral("MIRVO - PELK Dozivuvur Counter"));
        EXPECT_TRUE(failed->message().contains(folder.file())) << failed->message().toStdString();
        EXPECT_TRUE(failed->message().contains(QString::fromLatin1(c.complaint))) << failed->message().toStdString();
        expectNoContentShown(*failed);
    }
}

// A file that is there but may not be read, or whose name may not be looked
// up (a working folder that may not be searched): the program must not start
// with the file above, or the built-in registry and mail settings, in place of
// the deployment's.
TEST(SettingsFileAtStartUp, AFileThatMayNotBeReadOrLookedUpIsRefused) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    const struct {
        const char* name;
        bool closeTheFolder; // else the file
    } cases[] = {{"file may not be read", false}, {"working folder may not be searched", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder({"locked", "PUBLISH_TO=https://locked.example\n", ""});
        const QString closed = c.closeTheFolder ? QDir::currentPath() : folder.file();
        ASSERT_TRUE(QFile::setPermissions(closed, {}));
        const std::shared_ptr<void> reopen(nullptr, [closed](void*) {
            QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const bool root = ::geteuid() == 0;
        if (root) {
            // Run as root, the program reads with the file-system identity of
            // "nobody", on this thread only; the tools and the file above are its to use.
            for (const QString& shared : {folder.dir.path(), tools.dir.path()})
                ::chmod(QFile::encodeName(shared).constData(), 0755);
            constexpr uid_t nobody = 65534;
            ::setfsuid(nobody);
            if (::setfsuid(nobody) != int(nobody)) GTEST_SKIP() << "running as root and cannot take another identity";
        }
        std::unique_ptr<Program> program;
        {
            const std::shared_ptr<void> back(nullptr, [root](void*) {
                if (root) ::setfsuid(0);
            });
            program = std::make_unique<Program>();
        }
        EXPECT_EQ(program->app(), nullptr);
        auto* failed = qobject_cast<QVFailedApplication*>(program->window.centralWidget());
        ASSERT_NE(failed, nullptr);
        EXPECT_TRUE(failed->message().contains(folder.file())) << failed->message().toStdString();
        EXPECT_TRUE(failed->message().contains(QStringLiteral("Permission denied"))) << failed->message().toStdString();
    }
}

// A file that another user may have written would choose the registry that
// gets the usage record and the server that carries mail: start-up stops
// naming the file and its owner, and the file above does not stand in.
namespace {
void expectRefusedAtStartUp(const std::function<bool(const QByteArray& path)>& make, const char* complaint) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    WorkingFolder folder({"good", "MAIL_HOST=127.0.0.1\nMAIL_PORT=2525\n", ""});
    ASSERT_TRUE(make(QFile::encodeName(folder.file())));
    Program program;
    EXPECT_EQ(program.app(), nullptr);
    auto* failed = qobject_cast<QVFailedApplication*>(program.window.centralWidget());
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->message().contains(folder.file())) << failed->message().toStdString();
    EXPECT_TRUE(failed->message().contains(QLatin1String(complaint))) << failed->message().toStdString();
    expectNoContentShown(*failed);
}
} // namespace

TEST(SettingsFileAtStartUp, AFileEveryUserMayWriteIsRefused) {
    expectRefusedAtStartUp([](const QByteArray& path) { return ::chmod(path.constData(), 0666) == 0; },
                           "Every user may write it (it belongs to ");
}

TEST(SettingsFileAtStartUp, AFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root, so no file can be given to another user";
    expectRefusedAtStartUp([](const QByteArray& path) { return ::chown(path.constData(), 65534, 65534) == 0; },
                           "It belongs to nobody (uid 65534), not to the user the program runs as or root");
}

// Whatever stands by the file's name and is no regular file, or a link that
// leads nowhere, stops start-up without being opened: the program neither
// waits on a named pipe nor starts with the file above, or the built-in
// settings, in place of the deployment's.
TEST(SettingsFileAtStartUp, SomethingThatIsNoRegularFileIsRefused) {
    ToolFolder tools({QStringLiteral("pdfinfo"), QStringLiteral("soffice")});
    const struct {
        const char* name;
        std::function<bool(const QByteArray& path)> make;
        const char* kind;
    } cases[] = {
        {"named pipe", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; },
         "a named pipe, not a regular file"},
        {"link to a device", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()) == 0; },
         "a link to a device, not a regular file"},
        {"folder", [](const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0; },
         "a folder, not a regular file"},
        {"link to a share that is not mounted", BrokenLinks::toUnmountedShare, "a broken link (No such file or directory)"},
        {"loop of links", BrokenLinks::loop, "a broken link (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkingFolder folder;
        ASSERT_TRUE(c.make(QFile::encodeName(folder.file())));
        Program program;
        EXPECT_EQ(program.app(), nullptr);
        auto* failed = qobject_cast<QVFailedApplication*>(program.window.centralWidget());
        ASSERT_NE(failed, nullptr);
        EXPECT_TRUE(failed->message().contains(folder.file())) << failed->message().toStdString();
        EXPECT_TRUE(failed->message().contains(QStringLiteral("It is ") + QLatin1String(c.kind)))
            << failed->message().toStdString();
    }
}

// The program itself: it keeps running (showing its window) instead of
// ending at start with an uncaught exception or an exhausted stack.
TEST(SettingsFileAtStartUp, TheProgramKeepsRunning) {
    for (const BadSettings& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeSettings(dir.filePath(QStringLiteral("torvak_qv.env")), c);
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
