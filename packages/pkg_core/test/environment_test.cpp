#include "pkg_core/src/exceptions/settings_file_exception.h"
#include "pkg_core/src/utils/env_file.h"
#include "pkg_core/src/utils/environment.h"
#include "testing/broken_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

const QString kName = QStringLiteral("torvak_qv.env");

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(work())); }
    // root/a/b is the working folder.
    QString work() const { return root.filePath(QStringLiteral("a/b")); }
    QString rootPath() const { return root.path(); }
    QString file() const { return QDir(work()).absoluteFilePath(kName); }
    // Each way of reading the file fails with an error naming it and
    // `complaint`; returns the error's message.
    QString expectRefused(const QString& complaint) {
        QString message;
        for (const auto& read : std::initializer_list<std::function<void()>>{
                 [&] { stringFromEnvironment(kName, work()); },
                 [&] { valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), work()); }}) {
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const SettingsFileException& e) {
                EXPECT_EQ(e.path(), file());
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("The settings file ") + file() +
                                                   QStringLiteral(" cannot be read:\n")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(complaint)) << e.message().toStdString();
                message = e.message();
            }
        }
        return message;
    }
    void write(const QString& folder, const QByteArray& content) {
        QFile f(folder + QLatin1Char('/') + kName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir root;
};

// A file that is refused, and what the refusal says.
struct BadFile {
    const char* name;
    QByteArray content;
    const char* complaint;
};

// How often the settings file in a folder was opened, as the kernel reports
// it (closes are watched too: the kernel merges repeated events). With an
// empty name: how often the watched file itself was.
class Openings {
public:
    explicit Openings(const QString& watched, QString name = kName)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(std::move(name)) {
        EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(watched).constData(), IN_OPEN | IN_CLOSE), 0);
    }
    ~Openings() { ::close(m_fd); }
    int count() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if ((event->mask & IN_OPEN) && name == m_name) ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_count;
    }

private:
    int m_fd;
    QString m_name;
    int m_count = 0;
};

// Dates the file `seconds` from now (ahead of the clock when positive).
void dateFile(const QString& path, int seconds) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {now, {now.tv_sec + seconds, now.tv_nsec}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST_F(EnvironmentTest, DefaultWithoutFile) {
    EXPECT_EQ(stringFromEnvironment(kName, work()), defaultRegistryAddress());
    EXPECT_TRUE(defaultRegistryAddress().startsWith(QStringLiteral("https://")));
}

TEST_F(EnvironmentTest, KeyValueFileAboveTheWorkingFolder) {
    write(root.filePath(QStringLiteral("a")), "# registry\nPUBLISH_TO=http://127.0.0.1:8080\n");
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("http://127.0.0.1:8080"));
}

TEST_F(EnvironmentTest, NearestFileWins) {
    write(root.filePath(QStringLiteral("a")), "PUBLISH_TO=https://far.example\n");
    write(work(), "PUBLISH_TO=https://near.example\n");
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://near.example"));
}

TEST_F(EnvironmentTest, JsonForm) {
    write(work(), R"({ "OTHER": 1,   "PUBLISH_TO": "https://json.example" })");
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://json.example"));
}

TEST_F(EnvironmentTest, JsonValueIsReadAfterWhiteSpaceRunsCollapse) {
    write(work(), R"({"PUBLISH_TO": "https://x.example/a  b"})");
    // "a  b" comes back as "a b"; the address is still a valid http(s) address with a host.
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://x.example/a b"));
}

TEST_F(EnvironmentTest, WithoutAValueTheDefault) {
    const QByteArray contents[] = {
        R"({"OTHER": "x"})", // JSON without the key, and no key=value line either
        "PUBLISH_TO=\n",      // present but empty
    };
    for (const auto& content : contents) {
        write(work(), content);
        EXPECT_EQ(stringFromEnvironment(kName, work()), defaultRegistryAddress()) << content.toStdString();
    }
}

TEST_F(EnvironmentTest, AnInvalidAddressMeansNoRegistryNotTheDefault) {
    const QByteArray contents[] = {
        "PUBLISH_TO=file:///etc/passwd\n", // not a web address
        "PUBLISH_TO=https://\n",          // no host
        "PUBLISH_TO=registry.example\n",  // not absolute
        R"({"PUBLISH_TO": 8080})",        // not a text
    };
    for (const auto& content : contents) {
        write(work(), content);
        EXPECT_EQ(stringFromEnvironment(kName, work()), QString()) << content.toStdString();
    }
}

namespace {

QByteArray nested(const QByteArray& key, int levels) {
    return "{\"" + key + "\": " + QByteArray(levels - 1, '[') + "1" + QByteArray(levels - 1, ']') + "}";
}

} // namespace

// A file that does not decode, or nests too deep, is an error that names the
// file and the decoder's complaint; it never takes the stack with it.
TEST_F(EnvironmentTest, BrokenOrTooDeepJsonIsAnErrorNamingTheFile) {
    const BadFile cases[] = {
        {"unquoted key", "{ PUBLISH_TO: nope }", "parse error"},
        {"trailing comma", R"({ "MAIL_HOST": "x", })", "parse error"},
        {"65 levels", nested("FEEDBACK_SENDER", 65), "nested more than 64 levels"},
        {"300,000 levels", nested("FEEDBACK_SENDER", 300000), "nested more than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        expectRefused(QString::fromLatin1(c.complaint));
    }
    // 64 levels are still read.
    write(work(), nested("FEEDBACK_SENDER", 64).replace("{\"", "{\"PUBLISH_TO\": \"https://deep.example\", \""));
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://deep.example"));
}

TEST(EnvFile, ParsesCommentsQuotesAndExport) {
    const EnvFile env = EnvFile::parse(QStringLiteral(
        "# comment\n\nA=1\nexport B = \"two words\"\nC='x # y'\nD=plain # trailing\nA=3\nnot a pair\n"));
    EXPECT_EQ(env.value(QStringLiteral("A")), QStringLiteral("3"));
    EXPECT_EQ(env.value(QStringLiteral("B")), QStringLiteral("two words"));
    EXPECT_EQ(env.value(QStringLiteral("C")), QStringLiteral("x # y"));
    EXPECT_EQ(env.value(QStringLiteral("D")), QStringLiteral("plain"));
    EXPECT_FALSE(env.isDefined(QStringLiteral("E")));
    EXPECT_EQ(env.entries().size(), 4u);
}

// A lone CR (as old editors end lines) ends a line as LF and CR LF do: the
// setting after it is read, not taken into the value before it.
TEST_F(EnvironmentTest, EveryLineEndEndsALine) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"LF", "# deployment\n\nMAIL_HOST=127.0.0.1\nPUBLISH_TO=off\n"},
        {"CR LF", "# deployment\r\n\r\nMAIL_HOST=127.0.0.1\r\nPUBLISH_TO=off\r\n"},
        {"lone CR", "# deployment\r\rMAIL_HOST=127.0.0.1\rPUBLISH_TO=off\r"},
        {"lone CR, no end", "MAIL_HOST=127.0.0.1\rPUBLISH_TO=off"},
        {"mixed", "MAIL_HOST=127.0.0.1\r\n\rPUBLISH_TO=off\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        // "off" is no address: no registry is asked.
        EXPECT_EQ(stringFromEnvironment(kName, work()), QString());
        EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), work()), QStringLiteral("127.0.0.1"));
    }
}

TEST_F(EnvironmentTest, OtherKeysFromTheSameFile) {
    write(root.filePath(QStringLiteral("a")), "PUBLISH_TO=https://far.example\nMAIL_HOST=smtp.far.example\n");
    write(work(), "PUBLISH_TO=https://near.example\nMAIL_PORT=2525\nMAIL_HOST=\n");
    // The nearest file answers alone; an empty value counts as unset.
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_PORT"), work()), QStringLiteral("2525"));
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), work()), std::nullopt);
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), root.filePath(QStringLiteral("a"))),
              QStringLiteral("smtp.far.example"));
    EXPECT_EQ(valueFromEnvironment(QStringLiteral("absent.env"), QStringLiteral("MAIL_HOST"), work()), std::nullopt);
}

TEST_F(EnvironmentTest, OtherKeysInJsonForm) {
    write(work(), R"({"FEEDBACK_CC": "a@x.invalid,b@x.invalid", "MAIL_PORT": 587})");
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("FEEDBACK_CC"), work()), QStringLiteral("a@x.invalid,b@x.invalid"));
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_PORT"), work()), QStringLiteral("587"));
}

// The failure window shows the message: it names the file, the place and the
// kind of fault, never the text around it (a password in an address).
TEST_F(EnvironmentTest, AJsonFaultIsPlacedWithoutQuotingTheFile) {
    const struct {
        const char* name;
        QByteArray content;
        const char* place;
        const char* kind;
    } cases[] = {
        {"unclosed text",
         "{\n  \"MAIL_HOST\": \"smtp.example\",\n  \"PUBLISH_TO\": \"https://deploy:S3cret@registry.example/\n}\n",
         "line 3, column 57", "invalid string: control character U+000A (LF) must be escaped"},
        {"unknown word", "{\"MAIL_PORT\": S3cret}", "line 1, column 15", "invalid literal"},
        {"500,000 digits", "{\n\"MAIL_PORT\": " + QByteArray(500000, '7') + "\n}", "line 2, column 500013",
         "number out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        const QString message = expectRefused(QStringLiteral("parse error at ") + QLatin1String(c.place));
        EXPECT_TRUE(message.contains(QLatin1String(c.kind))) << message.toStdString();
        for (const char* content : {"S3cret", "registry.example", "777777", "last read"})
            EXPECT_FALSE(message.contains(QLatin1String(content))) << message.toStdString();
        EXPECT_LT(message.size(), 300 + file().size()) << message.toStdString();
    }
}

// A settings file is a few hundred bytes: a larger one is refused before it is read.
TEST_F(EnvironmentTest, AFileOverOneMebibyteIsRefused) {
    const QByteArray line = "PUBLISH_TO=https://big.example\n";
    const auto padded = [&](qint64 size) { return line + QByteArray(size - line.size(), '#'); };
    write(work(), padded(1024 * 1024));
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://big.example"));

    const struct {
        const char* name;
        qint64 size;
    } cases[] = {{"one byte over", 1024 * 1024 + 1}, {"100 MB", 100'000'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), line);
        {
            QFile f(file());
            ASSERT_TRUE(f.resize(c.size)); // sparse: reading it whole would still cost its size
        }
        expectRefused(QStringLiteral("larger than the limit of 1 MiB"));
    }
}

// A file that is there but may not be read is no missing file: the
// deployment's registry and mail settings must not give way to the built-in ones.
TEST_F(EnvironmentTest, AFileThatMayNotBeReadIsRefused) {
    write(work(), "PUBLISH_TO=https://locked.example\n");
    ASSERT_TRUE(QFile::setPermissions(file(), {}));
    const bool root = ::geteuid() == 0;
    if (root) {
        // Run as root, the reads use the file-system identity of "nobody", on this thread only.
        for (QString folder = work(); folder.startsWith(rootPath()); folder = QFileInfo(folder).path())
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        constexpr uid_t nobody = 65534;
        ::setfsuid(nobody);
        if (::setfsuid(nobody) != int(nobody)) GTEST_SKIP() << "running as root and cannot take another identity";
    }
    const std::shared_ptr<void> back(nullptr, [root](void*) {
        if (root) ::setfsuid(0);
    });
    expectRefused(QStringLiteral("Permission denied"));
}

// Read once, the file is still read again when it changes.
TEST_F(EnvironmentTest, AChangedFileIsReadAgain) {
    Openings openings(work());
    // Written a moment ago, it may change again with the same dates: each
    // look-up reads it, also when its modification time was set back (as
    // cp -p and rsync -t do), since its change time is still now.
    for (const int modified : {0, -3600}) {
        SCOPED_TRACE(modified ? "its modification time set an hour back" : "as written");
        write(work(), "PUBLISH_TO=https://first.example\n");
        if (modified) dateFile(file(), modified);
        for (int lookUp = 0; lookUp < 2; ++lookUp) {
            const int before = openings.count();
            EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://first.example"));
            EXPECT_EQ(openings.count(), before + 1) << "a file changed within the clock step was kept";
        }
    }
    // Past the window in which a change may leave the file's dates as they were.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://first.example"));
    const int reads = openings.count();
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://first.example"));
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("PUBLISH_TO"), work()), QStringLiteral("https://first.example"));
    EXPECT_EQ(openings.count(), reads) << "an unchanged file was read again";
    write(work(), "PUBLISH_TO=https://other.example\n"); // the same size
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://other.example"));
    write(work(), "PUBLISH_TO=https://first.example\n");
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://first.example"));
    write(work(), "PUBLISH_TO=https://second.example/longer\n");
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://second.example/longer"));
    write(work(), "{ \"PUBLISH_TO\": }");
    EXPECT_THROW(stringFromEnvironment(kName, work()), SettingsFileException);
}

TEST(EnvFile, TheLastDefinitionOfManyKeysWins) {
    QString text;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1000; ++i) text += QStringLiteral("K%1=%2\n").arg(i).arg(round * 1000 + i);
    text += QStringLiteral("K0=last\n");
    const EnvFile env = EnvFile::parse(text);
    ASSERT_EQ(env.entries().size(), 1000u);
    EXPECT_EQ(env.entries().front().first, u"K1");
    EXPECT_EQ(env.entries().front().second, u"1001");
    EXPECT_EQ(env.entries().back().first, u"K0");
    EXPECT_EQ(env.entries().back().second, u"last");
    EXPECT_EQ(env.value(QStringLiteral("K999")), QStringLiteral("1999"));
    EXPECT_TRUE(env.isDefined(QStringLiteral("K500")));
    EXPECT_FALSE(env.isDefined(QStringLiteral("K1000")));
}

// A file dated ahead of the clock (copied from a machine whose clock runs
// ahead) is no file that keeps changing: it is read once.
TEST_F(EnvironmentTest, AFileDatedInTheFutureIsReadOnce) {
    Openings openings(work());
    write(work(), "PUBLISH_TO=https://future.example\nMAIL_HOST=smtp.future.example\n");
    dateFile(file(), 24 * 3600);
    const int written = openings.count();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://future.example"));
        EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), work()),
                  QStringLiteral("smtp.future.example"));
    }
    EXPECT_EQ(openings.count(), written + 1);
    // A write dates it from the clock again: that change counts.
    write(work(), "PUBLISH_TO=https://future.example\nMAIL_HOST=smtp.chang3d.example\n");
    const int rewritten = openings.count();
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), work()), QStringLiteral("smtp.chang3d.example"));
    EXPECT_EQ(openings.count(), rewritten + 1);
}

// Bytes that are no text, or a control character a value would carry on (a
// NUL cuts an address short), are refused with their place and kind, never
// the text around them. Tabs, line ends and a leading byte-order mark are text.
TEST_F(EnvironmentTest, BytesThatAreNoTextAreRefused) {
    const BadFile cases[] = {
        {"Latin-1 byte", "PUBLISH_TO=https://x.example\nFEEDBACK_RECIPIENT=d\xE9v@example.test\n",
         "not UTF-8 text at line 2, column 21"},
        {"truncated sequence", "MAIL_HOST=smtp.example\xC3", "not UTF-8 text at line 1, column 23"},
        {"overlong slash", "MAIL_HOST=a\xC0\xAF", "not UTF-8 text at line 1, column 12"},
        {"encoded surrogate", "MAIL_HOST=\xED\xA0\x80", "not UTF-8 text at line 1, column 11"},
        {"UTF-16 with its mark", QByteArrayLiteral("\xFF\xFEP\0U\0=\0x\0"), "not UTF-8 text at line 1, column 1"},
        {"UTF-16 without a mark", QByteArrayLiteral("P\0=\0x\0"), "control character U+0000 at line 1, column 2"},
        {"NUL byte", QByteArrayLiteral("MAIL_PORT=2525\nMAIL_HOST=127.0.0.1\0S3cret\n"),
         "control character U+0000 at line 2, column 20"},
        {"escape", "MAIL_HOST=\x1B[2Jsmtp.example\n", "control character U+001B at line 1, column 11"},
        {"C1 control", "\xC3\xA9=\xC2\x85\n", "control character U+0085 at line 1, column 3"},
        {"NUL in JSON", R"({"MAIL_PORT": "2525", "MAIL_HOST": "127.0.0.1\u0000S3cret"})",
         "escaped control character U+0000 at line 1, column 46"},
        {"bell in JSON", "{\n  \"\u00e9\": \"\u00e9\",\n  \"MAIL_HOST\": \"x\\u0007S3cret\"\n}",
         "escaped control character U+0007 at line 3, column 18"},
        {"backspace in JSON", R"({"FEEDBACK_SENDER": "a\bS3cret@x.example"})",
         "escaped control character U+0008 at line 1, column 23"},
        {"raw NUL in JSON", QByteArrayLiteral("{\"MAIL_HOST\": \"x\0S3cret\"}"),
         "control character U+0000 at line 1, column 17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        const QString message = expectRefused(QString::fromLatin1(c.complaint));
        for (const char* content : {"S3cret", "example", "127.0.0.1", "2525"})
            EXPECT_FALSE(message.contains(QLatin1String(content))) << message.toStdString();
    }

    const QByteArray readable[] = {
        "\xEF\xBB\xBFPUBLISH_TO=https://text.example\r\n# caf\xC3\xA9\tbar\r\n",
        "\xEF\xBB\xBF{\"PUBLISH_TO\":\t\"https://text.example\",\r\n \"A\": \"\\t\\n\\u00e9\\\\u0000\"}\r\n",
    };
    for (const QByteArray& content : readable) {
        write(work(), content);
        EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://text.example")) << content.toStdString();
    }
}

// In JSON a value is the text as written, empty too: an empty registry is
// no registry and empty copies are none, never the built-in ones. In
// key=value lines an empty value counts as missing.
TEST_F(EnvironmentTest, AnEmptyJsonTextIsEmptyAnEmptyLineValueIsMissing) {
    write(work(), R"({"PUBLISH_TO": "", "FEEDBACK_CC": "", "MAIL_HOST": " "})");
    EXPECT_EQ(stringFromEnvironment(kName, work()), QString());
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("FEEDBACK_CC"), work()), std::optional(QString()));
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), work()), QStringLiteral(" "));
    EXPECT_EQ(valueFromEnvironment(kName, QStringLiteral("MAIL_PORT"), work()), std::nullopt);

    write(work(), "PUBLISH_TO=\nFEEDBACK_CC=\nMAIL_HOST= \n");
    EXPECT_EQ(stringFromEnvironment(kName, work()), defaultRegistryAddress());
    for (const char* key : {"FEEDBACK_CC", "MAIL_HOST"})
        EXPECT_EQ(valueFromEnvironment(kName, QString::fromLatin1(key), work()), std::nullopt) << key;
}

// A file whose first character (past blanks and a byte-order mark) is "{" is
// JSON: one that is not a whole object is refused with the place of the
// fault, not read as key=value lines that hold no setting.
TEST_F(EnvironmentTest, AJsonFileThatIsNoWholeObjectIsRefused) {
    const BadFile cases[] = {
        {"no closing brace", "{\n  \"PUBLISH_TO\": \"https://x.example\",\n  \"MAIL_HOST\": \"smtp.example\"\n",
         "parse error at line 4, column 1: syntax error while parsing object - unexpected end of input; expected '}'"},
        {"text after it", "{\"PUBLISH_TO\": \"https://x.example\"} // test server\n",
         "parse error at line 1, column 37: syntax error while parsing value - invalid literal; expected end of input"},
        {"a second object", "{\"PUBLISH_TO\": \"https://x.example\"}\n{}\n",
         "parse error at line 2, column 1: syntax error while parsing value - unexpected '{'; expected end of input"},
        {"mark and blanks first", "\xEF\xBB\xBF \r\n\t{\"PUBLISH_TO\": \"https://x.example\"",
         "parse error at line 2, column 36: syntax error while parsing object - unexpected end of input; expected '}'"},
        // U+180E is no white space, before a blank as anywhere else.
        {"U+180E after it", "{\"PUBLISH_TO\": \"https://x.example\"}\xE1\xA0\x8E",
         "parse error at line 1, column 36: syntax error while parsing value - invalid literal; expected end of input"},
        {"a blank and U+180E after it", "{\"PUBLISH_TO\": \"https://x.example\"} \xE1\xA0\x8E",
         "parse error at line 1, column 37: syntax error while parsing value - invalid literal; expected end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        const QString message = expectRefused(QString::fromLatin1(c.complaint));
        EXPECT_FALSE(message.contains(QStringLiteral("x.example"))) << message.toStdString();
    }
}

namespace {

// A terminal of the test's own: no other process opens it, so a watch on it
// sees every opening, which a watch on the folder of a link to it cannot.
class Terminal {
public:
    Terminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        const char* name = m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0
                               ? ::ptsname(m_master)
                               : nullptr;
        if (name) m_path = name;
    }
    ~Terminal() {
        if (m_master >= 0) ::close(m_master);
    }
    // Empty when the system gave none.
    const QByteArray& path() const { return m_path; }

private:
    int m_master;
    QByteArray m_path;
};

} // namespace

// Whatever stands by the file's name and is no regular file is refused
// without being opened (a named pipe would hold the read up, a device would
// be read as settings); nor is a link that leads nowhere passed over: a file
// higher up does not stand in for either.
TEST_F(EnvironmentTest, SomethingByTheNameThatIsNoRegularFileIsRefused) {
    const QString above = root.filePath(QStringLiteral("a"));
    write(above, "PUBLISH_TO=https://file.example\n");
    const QByteArray path = QFile::encodeName(file());
    const Terminal terminal;
    ASSERT_FALSE(terminal.path().isEmpty()) << "no terminal to link to";
    const struct {
        const char* name;
        std::function<bool()> make;
        const char* complaint;
        // What must not be opened, besides the file by its name.
        QString watched = {};
    } cases[] = {
        {"named pipe", [&] { return ::mkfifo(path.constData(), 0600) == 0; }, "It is a named pipe, not a regular file"},
        {"link to a device", [&] { return ::symlink(terminal.path().constData(), path.constData()) == 0; },
         "It is a link to a device, not a regular file", QFile::decodeName(terminal.path())},
        {"folder", [&] { return QDir().mkdir(file()); }, "It is a folder, not a regular file"},
        {"link to a share that is not mounted", [&] { return BrokenLinks::toUnmountedShare(path); },
         "It is a broken link (No such file or directory)"},
        {"loop of links", [&] { return BrokenLinks::loop(path); },
         "It is a broken link (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        Openings openings(work());
        Openings higherUp(above);
        std::optional<Openings> target;
        if (!c.watched.isEmpty()) target.emplace(c.watched, QString());
        expectRefused(QString::fromLatin1(c.complaint));
        EXPECT_EQ(openings.count(), 0);
        EXPECT_EQ(higherUp.count(), 0) << "the file higher up was read";
        if (target) {
            EXPECT_EQ(target->count(), 0) << "the device was opened";
        }
        ASSERT_EQ(::remove(path.constData()), 0);
        BrokenLinks::remove(path);
    }
}

namespace {

// Runs body in a child process, whose working folder and user are its own:
// the test's stay as they were. What body returned.
QString inChildProcess(const std::function<QString()>& body) {
    int out[2];
    if (::pipe(out) != 0) return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return QStringLiteral("no child process");
    }
    if (child == 0) {
        ::close(out[0]);
        QByteArray said;
        try {
            said = body().toUtf8();
        } catch (const std::exception& e) {
            said = QByteArray("exception: ") + e.what();
        } catch (...) {
            said = "exception";
        }
        for (qsizetype at = 0; at < said.size();) {
            const ssize_t n = ::write(out[1], said.constData() + at, size_t(said.size() - at));
            if (n <= 0) break;
            at += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(said);
}

// The address from the working folder's file or one above it, or why it was refused.
QString searchedFromHere() {
    try {
        return stringFromEnvironment(kName);
    } catch (const SettingsFileException& e) {
        return e.message();
    }
}

// Writes the settings file in the working folder without naming its path.
bool writeHere(const QByteArray& content) {
    const int fd = ::open(QFile::encodeName(kName).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
    if (fd >= 0) ::close(fd);
    return written;
}

} // namespace

// A working folder deeper than a path may be long has no path to look the
// file up by: its own file is read all the same, and a message names it by
// its whole path.
TEST_F(EnvironmentTest, AWorkingFolderDeeperThanAPathMayBeLongReadsItsOwnFile) {
    write(rootPath(), "PUBLISH_TO=https://above.example\n");
    const QString found = inChildProcess([&] {
        // Made and entered one folder at a time: no path that long can be used.
        const QByteArray part(100, 'd');
        int depth = 0;
        const auto cleanUp = [&] {
            ::unlink(QFile::encodeName(kName).constData());
            for (; depth > 0; --depth)
                if (::chdir("..") != 0 || ::rmdir(part.constData()) != 0) break;
        };
        if (::chdir(QFile::encodeName(rootPath()).constData()) != 0) return QStringLiteral("cannot enter the test's folder");
        for (; depth * (part.size() + 1) <= PATH_MAX; ++depth) {
            if (::mkdir(part.constData(), 0755) != 0 || ::chdir(part.constData()) != 0) {
                cleanUp();
                return QStringLiteral("cannot make the folders");
            }
        }
        QString said = writeHere("PUBLISH_TO=https://own.example\n") ? searchedFromHere() : QStringLiteral("not written");
        char* here = ::getcwd(nullptr, 0);
        const QString path = here ? QFile::decodeName(here) + QLatin1Char('/') + kName : QString();
        std::free(here);
        if (writeHere("{ \"PUBLISH_TO\": ")) {
            const QString refused = searchedFromHere();
            said += refused.startsWith(QStringLiteral("The settings file ") + path + QStringLiteral(" cannot be read"))
                        ? QStringLiteral(", named by its path")
                        : QStringLiteral(", refused as: ") + refused.left(300);
        }
        cleanUp();
        return said;
    });
    EXPECT_EQ(found, QStringLiteral("https://own.example, named by its path"));
}

// A folder above the working folder that may not be searched (a share below
// another user's folder) hides nothing below it: the working folder's own file
// is read, and no file above. Without one, the name that cannot be looked up
// there is refused, never passed over for a file further up.
TEST_F(EnvironmentTest, AFolderAboveThatMayNotBeSearched) {
    const QString above = root.filePath(QStringLiteral("a"));
    write(above, "PUBLISH_TO=https://above.example\n");
    ASSERT_TRUE(QDir().mkpath(above + QStringLiteral("/closed/work")));
    const QString closed = QFileInfo(above + QStringLiteral("/closed")).canonicalFilePath();
    const QString work = closed + QStringLiteral("/work");
    const QString skip = QStringLiteral("skip");
    const struct {
        const char* name;
        QByteArray own;
        QString found;
    } cases[] = {
        {"a file of its own", "PUBLISH_TO=https://own.example\n", QStringLiteral("https://own.example")},
        {"none of its own", {},
         QStringLiteral("The settings file ") + closed +
             QStringLiteral("/torvak_qv.env cannot be read:\nCannot check existence of file: Permission denied")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(work + QLatin1Char('/') + kName);
        if (!c.own.isEmpty()) write(work, c.own);
        const QString found = inChildProcess([&] {
            if (::chdir(QFile::encodeName(work).constData()) != 0 ||
                ::chmod(QFile::encodeName(closed).constData(), 0600) != 0)
                return QStringLiteral("cannot close the folder");
            // Root may search any folder: the search runs as "nobody".
            constexpr uid_t nobody = 65534;
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
                return skip;
            return searchedFromHere();
        });
        ::chmod(QFile::encodeName(closed).constData(), 0755);
        if (found == skip) GTEST_SKIP() << "running as root and cannot become another user";
        EXPECT_EQ(found, c.found);
    }
}

// A fault is placed on the line the reader ends: a lone CR, CR LF and LF each
// end one, in key=value lines and in JSON.
TEST_F(EnvironmentTest, AFaultIsPlacedOnItsLineWhateverEndsTheLines) {
    const BadFile cases[] = {
        {"lone CR", QByteArrayLiteral("PUBLISH_TO=off\rMAIL_HOST=127.0.0.1\rFEEDBACK_CC=a\0b\r"),
         "control character U+0000 at line 3, column 14"},
        {"CR LF", QByteArrayLiteral("PUBLISH_TO=off\r\nMAIL_HOST=127.0.0.1\r\nFEEDBACK_CC=a\0b\r\n"),
         "control character U+0000 at line 3, column 14"},
        {"mixed, an empty line", "PUBLISH_TO=off\r\n\rMAIL_HOST=127.0.0.1\nFEEDBACK_CC=a\xE9\r",
         "not UTF-8 text at line 4, column 14"},
        {"JSON, lone CR", "{\r  \"PUBLISH_TO\": \"off\",\r  \"MAIL_HOST\": 127.0.0.1\r}\r",
         "parse error at line 3, column 21"},
        {"JSON, mixed", "{\r\n  \"PUBLISH_TO\": \"off\",\r\r  \"MAIL_HOST\": \"x\\u0000y\"\n}",
         "escaped control character U+0000 at line 4, column 18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        expectRefused(QString::fromLatin1(c.complaint));
    }
}

namespace {

// Runs make in a child process as the user "nobody"; false when it cannot
// become that user (not run as root) or make fails.
bool asAnotherUser(const std::function<bool()>& make) {
    return inChildProcess([&] {
        constexpr uid_t nobody = 65534;
        if (::geteuid() != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return QStringLiteral("cannot become another user");
        return make() ? QStringLiteral("made") : QStringLiteral("not made");
    }) == QStringLiteral("made");
}

bool writeFile(const QByteArray& path, const QByteArray& content, mode_t mode) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    const bool written = fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size();
    if (fd >= 0) ::close(fd);
    return written && ::chmod(path.constData(), mode) == 0; // past the umask
}

// A shared folder above the working folder: every user may add files there,
// none remove another's; the folder above holds a good file that must never
// stand in for a refused one.
void shareWorkingFolder(const QString& work, const QString& root) {
    for (QString folder = work; folder.startsWith(root); folder = QFileInfo(folder).path())
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(work).constData(), 01777), 0);
}

// Who made the settings file, and whether it is read.
struct OwnerCase {
    const char* name;
    std::function<bool()> make;
    const char* complaint; // nullptr: read
};

class OwnersTest : public EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        write(root.filePath(QStringLiteral("a")), "PUBLISH_TO=https://above.example\n");
        shareWorkingFolder(work(), rootPath());
    }
    bool own(mode_t mode) const { return writeFile(path(), kContent, mode); }
    bool linkTo(mode_t mode) const {
        return writeFile(target(), kContent, mode) && ::symlink(target().constData(), path().constData()) == 0;
    }
    // readAs: the file-system identity the reads take, on this thread only.
    void expectReadOrRefused(const std::vector<OwnerCase>& cases, std::optional<uid_t> readAs = std::nullopt) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ::unlink(path().constData());
            ::unlink(target().constData());
            ASSERT_TRUE(c.make());
            const uid_t self = ::geteuid();
            const std::shared_ptr<void> back(nullptr, [&](void*) {
                if (readAs) ::setfsuid(self);
            });
            if (readAs) {
                ::setfsuid(*readAs);
                ASSERT_EQ(::setfsuid(*readAs), int(*readAs)) << "cannot take another identity";
            }
            if (!c.complaint) {
                EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://own.example"));
                continue;
            }
            const QString message = expectRefused(QString::fromLatin1(c.complaint));
            EXPECT_FALSE(message.contains(QLatin1String("own.example"))) << "the content is shown";
        }
    }
    QByteArray path() const { return QFile::encodeName(file()); }
    QByteArray target() const { return path() + ".target"; }
    static constexpr const char* kContent = "PUBLISH_TO=https://own.example\n";
};

} // namespace

// The file sets where the usage record and mail go: one that every user may
// write is refused, never passed over for a file further up.
TEST_F(OwnersTest, AFileEveryUserMayWriteIsRefused) {
    expectReadOrRefused({
        {"the user's own", [&] { return own(0644); }, nullptr},
        {"the user's own, its group may write it", [&] { return own(0664); }, nullptr},
        {"the user's own link to a file of the user's", [&] { return linkTo(0600); }, nullptr},
        {"the user's own, every user may write it", [&] { return own(0666); }, "Every user may write it (it belongs to "},
        {"the user's own link to a file every user may write", [&] { return linkTo(0646); }, "Every user may write it"},
    });
}

// One that another user made (put in a shared folder above the working
// folder) is refused too, whether it may be read or not: the owner is named.
TEST_F(OwnersTest, AFileOrLinkOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root, so no file of another user can be made";
    const auto anothers = [&](mode_t mode) {
        return asAnotherUser([&] { return writeFile(path(), kContent, mode); });
    };
    const auto linkToAnothers = [&](mode_t mode) {
        return asAnotherUser([&] { return writeFile(target(), kContent, mode); }) &&
               ::symlink(target().constData(), path().constData()) == 0;
    };
    expectReadOrRefused({
        {"another user's", [&] { return anothers(0644); },
         "It belongs to nobody (uid 65534), not to the user the program runs as or root"},
        {"another user's link to a file of the user's",
         [&] {
             return writeFile(target(), kContent, 0644) &&
                    asAnotherUser([&] { return ::symlink(target().constData(), path().constData()) == 0; });
         },
         "It is a link that belongs to nobody (uid 65534)"},
        {"the user's link to another user's file", [&] { return linkToAnothers(0644); },
         "It belongs to nobody (uid 65534)"},
    });
    // Read by a user who may not read it (a third one), it is still named as another user's.
    expectReadOrRefused({
        {"another user's, only its owner may read it", [&] { return anothers(0600); },
         "It belongs to nobody (uid 65534), not to the user the program runs as or root"},
        {"the user's link to another user's file only its owner may read", [&] { return linkToAnothers(0600); },
         "It belongs to nobody (uid 65534)"},
    }, 65533);
}

// Read once and later opened to every user, the file is refused from then
// on: also when its dates are settled, so that only the change of its rights
// tells (a file dated ahead of the clock is read once and kept). Reached
// through the user's own link, only the file's own change time tells.
TEST_F(OwnersTest, ASettledFileOpenedToEveryUserIsRefusedFromThenOn) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "the target of the user's link" : "the user's own file");
        ::unlink(path().constData());
        ::unlink(target().constData());
        ASSERT_TRUE(link ? linkTo(0644) : own(0644));
        const QByteArray file = link ? target() : path();
        dateFile(QFile::decodeName(file), 24 * 3600);
        EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://own.example"));
        ASSERT_EQ(::chmod(file.constData(), 0666), 0);
        expectRefused(QStringLiteral("Every user may write it"));
        ASSERT_EQ(::chmod(file.constData(), 0644), 0);
        EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://own.example"));
    }
}

// The same for a settled file given to another user, also when reached
// through the user's link, and for a link of another user's put in place of
// the user's own, or a link given away, that leads to the same unchanged file.
TEST_F(OwnersTest, ASettledFileGivenAwayOrReachedThroughAnotherUsersLinkIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root, so nothing can be given to another user";
    constexpr uid_t nobody = 65534;
    const QByteArray swap = path() + ".new";
    const struct {
        const char* name;
        bool link;
        std::function<bool()> change;
        const char* complaint;
    } cases[] = {
        {"the file given away", false, [&] { return ::chown(path().constData(), nobody, nobody) == 0; },
         "It belongs to nobody (uid 65534)"},
        {"the target of the user's link given away", true,
         [&] { return ::chown(target().constData(), nobody, nobody) == 0; }, "It belongs to nobody (uid 65534)"},
        {"another user's link put in place of the user's own", true,
         [&] {
             return ::symlink(target().constData(), swap.constData()) == 0 &&
                    ::lchown(swap.constData(), nobody, nobody) == 0 &&
                    ::rename(swap.constData(), path().constData()) == 0;
         },
         "It is a link that belongs to nobody (uid 65534)"},
        {"the user's link given away", true, [&] { return ::lchown(path().constData(), nobody, nobody) == 0; },
         "It is a link that belongs to nobody (uid 65534)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path().constData());
        ::unlink(target().constData());
        ASSERT_TRUE(c.link ? linkTo(0644) : own(0644));
        dateFile(QFile::decodeName(c.link ? target() : path()), 24 * 3600);
        EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://own.example"));
        ASSERT_TRUE(c.change());
        expectRefused(QString::fromLatin1(c.complaint));
    }
}

namespace {

using Hook = void (*)(std::function<void()>);

// Swaps two names in the working folder each time the settings file is about
// to be opened (or only the first `times` times), as another user who may
// write the folder can, between the search's look and the opening; or at
// another moment of the read that `at` names.
class Swapper {
public:
    Swapper(QByteArray a, QByteArray b, int times = -1, Hook at = &detail::setBeforeSettingsFileOpens)
        : m_a(std::move(a)), m_b(std::move(b)), m_left(times), m_at(at) {
        m_at([this] {
            if (m_left == 0) return;
            if (m_left > 0) --m_left;
            ++swaps;
            EXPECT_EQ(::renameat2(AT_FDCWD, m_a.constData(), AT_FDCWD, m_b.constData(), RENAME_EXCHANGE), 0);
        });
    }
    ~Swapper() { m_at({}); }
    int swaps = 0;

private:
    QByteArray m_a, m_b;
    int m_left;
    Hook m_at;
};

// Makes the next read of the settings file fail as a failing disk does: it
// reads the process's own memory at address 0. Given bytes, it reads those
// first and then fails, as a share that stalls mid-file does: they end a
// page that a page past the end of its memory file follows, and no read of
// that one succeeds.
class FailingRead {
public:
    explicit FailingRead(const QByteArray& first = {})
        : m_failing(::open("/proc/self/mem", O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(m_failing, 0);
        if (!first.isEmpty()) {
            const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
            const int memory = ::memfd_create("cut-short", MFD_CLOEXEC);
            EXPECT_GE(memory, 0);
            EXPECT_EQ(::ftruncate(memory, off_t(page)), 0);
            void* pages = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
            ::close(memory);
            EXPECT_NE(pages, MAP_FAILED);
            if (pages != MAP_FAILED) {
                m_pages = {pages, 2 * page};
                char* const at = static_cast<char*>(pages) + page - first.size();
                std::memcpy(at, first.constData(), std::size_t(first.size()));
                const auto offset = off_t(reinterpret_cast<std::uintptr_t>(at));
                EXPECT_EQ(::lseek(m_failing, offset, SEEK_SET), offset);
            }
        }
        detail::setBeforeSettingsFileRead([this](int descriptor) {
            if (std::exchange(m_done, true)) return;
            EXPECT_GE(::dup3(m_failing, descriptor, O_CLOEXEC), 0);
        });
    }
    ~FailingRead() {
        detail::setBeforeSettingsFileRead({});
        ::close(m_failing);
        if (m_pages.first) ::munmap(m_pages.first, m_pages.second);
    }

private:
    int m_failing;
    std::pair<void*, std::size_t> m_pages {nullptr, 0};
    bool m_done = false;
};

} // namespace

// What is opened is what the search looked at: a file swapped for a link
// (or a link for a file) between the look and the opening is never read.
// The search is made again; a name that keeps changing is refused.
TEST_F(OwnersTest, ANameSwappedBeforeItIsOpenedIsNeverRead) {
    const QByteArray other = path() + ".other";
    const QByteArray swapped = path() + ".swapped";
    const QByteArray elsewhere = "PUBLISH_TO=https://elsewhere.example\n";
    const struct {
        const char* name;
        std::function<bool()> make; // the settings name and its swap
    } cases[] = {
        {"a file, swapped for a link to another file",
         [&] {
             return own(0644) && writeFile(other, elsewhere, 0644) &&
                    ::symlink(other.constData(), swapped.constData()) == 0;
         }},
        {"a link, swapped for another file",
         [&] { return linkTo(0644) && writeFile(swapped, elsewhere, 0644); }},
        {"a file, swapped for another file",
         [&] { return own(0644) && writeFile(swapped, elsewhere, 0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QByteArray& name : {path(), target(), other, swapped}) ::unlink(name.constData());
        ASSERT_TRUE(c.make());
        Swapper swapper(path(), swapped);
        const QString message = expectRefused(QStringLiteral("It changed while it was read, each of the 3 times"));
        EXPECT_FALSE(message.contains(QLatin1String("example"))) << message.toStdString();
        EXPECT_EQ(swapper.swaps, 2 * 3); // two ways of reading, three look-ups each
    }
}

// Swapped once, the name is looked up again and what stands there now is
// judged as any file is: another user's link is refused, also one that leads
// to the very file the user's own link led to.
TEST_F(OwnersTest, ANameSwappedOnceIsJudgedAsItStandsNow) {
    if (::geteuid() != 0) GTEST_SKIP() << "not run as root, so no link of another user can be made";
    const QByteArray swapped = path() + ".swapped";
    const struct {
        const char* name;
        std::function<bool()> make; // the settings name; the swapped link leads to target()
    } cases[] = {
        {"the user's file, swapped for another user's link to a file of root's",
         [&] { return own(0644) && writeFile(target(), "PUBLISH_TO=https://root.example\n", 0644); }},
        {"the user's link, swapped for another user's link to the same file", [&] { return linkTo(0644); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QByteArray& name : {path(), target(), swapped}) ::unlink(name.constData());
        ASSERT_TRUE(c.make());
        ASSERT_TRUE(asAnotherUser([&] { return ::symlink(target().constData(), swapped.constData()) == 0; }));
        Swapper swapper(path(), swapped, 1);
        try {
            stringFromEnvironment(kName, work());
            ADD_FAILURE() << "no error";
        } catch (const SettingsFileException& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("It is a link that belongs to nobody (uid 65534)")))
                << e.message().toStdString();
        }
        EXPECT_EQ(swapper.swaps, 1);
    }
}

// What was read, or refused, is kept only for the file it came from, and a
// failure of a moment for none: once the name leads to the settled file
// again, that file is read as it is. A link on the way is switched as
// `ln -sfn` switches a "current" link, so the name's own stamp stays.
TEST_F(OwnersTest, AReadIsKeptOnlyForTheFileItCameFrom) {
    // The links sit in a folder that the reading user may change.
    const QString links = root.filePath(QStringLiteral("links"));
    ASSERT_TRUE(QDir(rootPath()).mkpath(QStringLiteral("links")));
    ASSERT_EQ(::chmod(QFile::encodeName(links).constData(), 0777), 0);
    const QByteArray current = QFile::encodeName(links + QStringLiteral("/current"));
    const QByteArray other = QFile::encodeName(links + QStringLiteral("/other"));
    for (const char* version : {"v1", "v2"}) ASSERT_TRUE(QDir(rootPath()).mkpath(QString::fromLatin1(version)));
    const QByteArray good = QFile::encodeName(root.filePath(QStringLiteral("v1/") + kName));
    const QByteArray second = QFile::encodeName(root.filePath(QStringLiteral("v2/") + kName));
    ASSERT_EQ(::symlink("../v1", current.constData()), 0);
    ASSERT_EQ(::symlink("../v2", other.constData()), 0);
    ASSERT_EQ(::symlink((current + '/' + QFile::encodeName(kName)).constData(), path().constData()), 0);
    // Run as root, the reads use the file-system identity of a user who may not read a locked file.
    const bool asRoot = ::geteuid() == 0;
    const auto readAs = [asRoot](uid_t uid) {
        if (!asRoot) return true;
        ::setfsuid(uid);
        return ::setfsuid(uid) == int(uid);
    };
    const std::shared_ptr<void> back(nullptr, [&](void*) { readAs(0); });
    const auto switchOnce = [&](Hook at) { return std::make_shared<Swapper>(current, other, 1, at); };
    const QByteArray json = R"({ "PUBLISH_TO": "https://own.example" })";
    // The first 25 bytes of the file, then an input/output error.
    const auto cutShort = [](const QByteArray& content) {
        return [first = content.first(25)] { return std::make_shared<FailingRead>(first); };
    };
    const struct {
        const char* name;
        QByteArray content; // of the settled file
        mode_t second; // the rights of the file `other` leads to
        std::function<std::shared_ptr<void>()> disturb; // the first read
        const char* first; // what it gives: a complaint, or nullptr for the second file's address
        bool switched;
    } cases[] = {
        {"switched, between the look and the opening, to a file that may not be read", kContent, 0,
         [&] { return switchOnce(&detail::setBeforeSettingsFileOpens); }, "Permission denied", true},
        {"switched, before the look, to another file", kContent, 0644,
         [&] { return switchOnce(&detail::setBeforeSettingsFileLookedAt); }, nullptr, true},
        {"read while the disk fails for a moment", kContent, 0644, [] { return std::make_shared<FailingRead>(); },
         "Cannot read file: Input/output error", false},
        {"read cut short by the disk", kContent, 0644, cutShort(kContent), "Cannot read file: Input/output error",
         false},
        {"read cut short by the disk, in JSON form", json, 0644, cutShort(json),
         "Cannot read file: Input/output error", false},
    };
    // The address, or the refusal: a look-up that throws fails its own row, and the rows after it run.
    const auto lookUp = [&] {
        try {
            return stringFromEnvironment(kName, work());
        } catch (const SettingsFileException& e) {
            return QStringLiteral("refused: ") + e.message();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of their own for each case, settled: nothing is kept of them yet.
        ASSERT_TRUE(readAs(0));
        for (const QByteArray& name : {good, second}) ::unlink(name.constData());
        ASSERT_TRUE(writeFile(good, c.content, 0644));
        ASSERT_TRUE(writeFile(second, "PUBLISH_TO=https://second.example\n", c.second));
        for (const QByteArray& name : {good, second}) dateFile(QFile::decodeName(name), 24 * 3600);
        {
            const std::shared_ptr<void> disturbed = c.disturb();
            ASSERT_TRUE(readAs(65533)) << "cannot take another identity";
            const QString first = lookUp();
            if (c.first) {
                EXPECT_TRUE(first.startsWith(QStringLiteral("refused: ")) && first.contains(QString::fromLatin1(c.first)))
                    << first.toStdString();
            } else {
                EXPECT_EQ(first, QStringLiteral("https://second.example"));
            }
        }
        if (c.switched) {
            ASSERT_EQ(::renameat2(AT_FDCWD, current.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE), 0);
        }
        EXPECT_EQ(lookUp(), QStringLiteral("https://own.example"));
    }
}

// The decoder reads JSON with runs of white space made one blank: a fault is
// found in that text and placed in the file as written, lines and columns
// counted as the reader counts them. Key=value faults are placed in the
// bytes as written.
TEST_F(EnvironmentTest, AFaultAfterRunsOfWhiteSpaceIsPlacedInTheFileAsWritten) {
    const BadFile cases[] = {
        {"two tabs in a value, then a missing colon",
         "{\"MAIL_HOST\": \"a\t\tb\",\n\"PUBLISH_TO\" \"off\"}", "parse error at line 2, column 18: "},
        {"a blank, a byte-order mark, then the fault", " \xEF\xBB\xBF{\"PUBLISH_TO\": \"off\",  \"MAIL_HOST\" 1}",
         "parse error at line 1, column 38: "},
        {"a byte-order mark opening the file", "\xEF\xBB\xBF{\"PUBLISH_TO\": \"off\",  \"MAIL_HOST\" 1}",
         "parse error at line 1, column 36: "},
        {"blank lines and runs before", "\r\n\r\n  {\r\n\r\n\t\t\"PUBLISH_TO\":    \"off\"   \"MAIL_HOST\": 1}",
         "parse error at line 5, column 38: "},
        {"a fault on a run", "{\"PUBLISH_TO\": tru  \n e}", "parse error at line 1, column 19: "},
        {"runs and characters beyond one unit", "{\"A\": \"\xC3\xA9\xF0\x9F\x98\x80  x\"   \"B\": 1}",
         "parse error at line 1, column 19: "},
        {"escaped control after runs", "{\"A\":   \"x\",\r\n\t\t\"B\": \"\\u0001\"}",
         "escaped control character U+0001 at line 2, column 9"},
        {"key=value, runs of blanks and tabs", QByteArrayLiteral("PUBLISH_TO=off\t\t\n  MAIL_HOST=  a\0"),
         "control character U+0000 at line 2, column 16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        expectRefused(QString::fromLatin1(c.complaint));
    }
}
