#include "pkg_core/src/exceptions/settings_file_exception.h"
#include "pkg_core/src/utils/env_file.h"
#include "pkg_core/src/utils/environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kName = QStringLiteral("torvak_qv.env");

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(work())); }
    // root/a/b is the working folder.
    QString work() const { return root.filePath(QStringLiteral("a/b")); }
    void write(const QString& folder, const QByteArray& content) {
        QFile f(folder + QLatin1Char('/') + kName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir root;
};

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

TEST_F(EnvironmentTest, AFolderNamedLikeTheFileIsPassedOver) {
    write(root.filePath(QStringLiteral("a")), "PUBLISH_TO=https://file.example\n");
    ASSERT_TRUE(QDir().mkpath(work() + QLatin1Char('/') + kName));
    EXPECT_EQ(stringFromEnvironment(kName, work()), QStringLiteral("https://file.example"));
}

namespace {

QByteArray nested(const QByteArray& key, int levels) {
    return "{\"" + key + "\": " + QByteArray(levels - 1, '[') + "1" + QByteArray(levels - 1, ']') + "}";
}

} // namespace

// A file that does not decode, or nests too deep, is an error that names the
// file and the decoder's complaint; it never takes the stack with it.
TEST_F(EnvironmentTest, BrokenOrTooDeepJsonIsAnErrorNamingTheFile) {
    const struct {
        const char* name;
        QByteArray content;
        const char* complaint;
    } cases[] = {
        {"unquoted key", "{ PUBLISH_TO: nope }", "parse error"},
        {"trailing comma", R"({ "MAIL_HOST": "x", })", "parse error"},
        {"65 levels", nested("FEEDBACK_SENDER", 65), "nested more than 64 levels"},
        {"300,000 levels", nested("FEEDBACK_SENDER", 300000), "nested more than 64 levels"},
    };
    const QString path = QDir(work()).absoluteFilePath(kName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(work(), c.content);
        for (const auto& read : std::initializer_list<std::function<void()>>{
                 [&] { stringFromEnvironment(kName, work()); },
                 [&] { valueFromEnvironment(kName, QStringLiteral("MAIL_HOST"), work()); }}) {
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const SettingsFileException& e) {
                EXPECT_EQ(e.path(), path);
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("The settings file ") + path + QStringLiteral(" cannot be read:\n")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.complaint))) << e.message().toStdString();
            }
        }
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
