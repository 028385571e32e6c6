/*
 * Checks QVPubspec end to end. Text goes through readManifest, which captures standard error while
 * QVPubspec::fromString parses. The resulting fields, the toString output and the toJson map are
 * then compared with expected values or with data files. Several tests build a QVPubspec directly
 * from a directory and set its fields, so the writer is exercised without the reader. An empty
 * report means the read wrote nothing to standard error.
 */
#include "pkg_pubspec/src/qv_pubspec.h"
#include "pkg_pubspec/src/yaml/yaml_exception.h"
#include "pkg_pubspec/src/yaml/yaml_reader.h"
#include "pubspec_test_util.h"
#include "test_printers.h"

#include <gtest/gtest.h>

namespace {

// The written text must match the expected file exactly, so any change to key order, quoting or
// indentation in the writer means changing that file too.
TEST(QVPubspecTest, FullManifestIsWrittenInWriteOrder) {
    const ReadResult r = readManifest(testData("full_pubspec.yaml"));
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.document.toString(), testData("full_pubspec.expected.yaml"));
}

TEST(QVPubspecTest, FullManifestFields) {
    const ReadResult r = readManifest(testData("full_pubspec.yaml"));
    const QVPubspec& d = r.document;
    // The document read from text with no directory given gets "." as its directory.
    EXPECT_EQ(d.directory, ".");
    EXPECT_EQ(*d.name.value, "my_tool");
    EXPECT_EQ(d.version.value->toString(), "2.0.0-beta.1+5");
    EXPECT_EQ(d.environment.sdk.value->toString(), ">=3.0.0 <4.0.0");
    EXPECT_EQ(d.dependencies.value->size(), 11u);
    EXPECT_FALSE(d.dependency_overrides.isPresent());
    EXPECT_FALSE(d.qv_dev_dependencies.isPresent());
    EXPECT_EQ(*d.toolkit.generate.value, false);
    EXPECT_EQ(d.toolkit.fonts.value->size(), 2u);
    EXPECT_EQ(*d.msix_config.install_certificate.value, false);
    EXPECT_FALSE(d.msix_config.logo_path.value.has_value());
    QStringList unparsed;
    // Keys the reader does not map to a field stay in unparsed in their source order; the data
    // file is expected to hold exactly these two.
    for (const auto& [key, value] : d.unparsed) unparsed << key.textForm();
    EXPECT_EQ(unparsed, QStringList({"extra_key", "extra_text"}));
}

// The second read parses the first written text, so the writer's output must be stable: reading
// and writing it again gives the same text and no report.
TEST(QVPubspecTest, ManifestWithoutSpecialCasesReadsBackTheSame) {
    const QString first = readManifest(testData("round_trip.yaml")).document.toString();
    const ReadResult again = readManifest(first);
    EXPECT_EQ(again.report, "");
    EXPECT_EQ(again.document.toString(), first);
}

// Unlike the cases below, a document with nothing set gets no zero version; it writes the
// empty-map form, as an empty YamlMap does in YamlWriter.
TEST(QVPubspecTest, EmptyTextGivesAnEmptyDocument) {
    const ReadResult r = readManifest("");
    EXPECT_EQ(r.report, "");
    EXPECT_FALSE(r.document.name.value.has_value());
    EXPECT_FALSE(r.document.version.value.has_value());
    EXPECT_TRUE(r.document.unparsed.isEmpty());
    EXPECT_TRUE(r.document.toJson().isEmpty());
    EXPECT_EQ(r.document.toString(), "{}\n");
}

// Known keys come out first in the writer's fixed order, and unknown root keys such as extra
// follow them, even when they came first in the source.
TEST(QVPubspecTest, UnhandledRootKeysFollowInSourceOrder) {
    const ReadResult r = readManifest("extra: {a: [1, x]}\nname: n\nversion: 1.0.0\ndescription: d\n");
    EXPECT_EQ(r.document.toString(), "name: n\nversion: 1.0.0\ndescription: d\nextra:\n  a:\n    - 1\n    - x\n");
}

// An absent key and a key with an empty value are both written as version 0.0.0.
TEST(QVPubspecTest, MissingVersionIsWrittenAsZero) {
    EXPECT_EQ(readManifest("name: n\n").document.toString(), "name: n\nversion: 0.0.0\n");
    EXPECT_EQ(readManifest("name: n\nversion:\n").document.toString(), "name: n\nversion: 0.0.0\n");
}

// Even without a name, a nonempty document gets version 0.0.0 first, and environment moves ahead
// of dependencies whatever the source order.
TEST(QVPubspecTest, EnvironmentIsWrittenBeforeDependencies) {
    const ReadResult r = readManifest("dependencies:\n  a: ^1.0.0\nenvironment:\n  sdk: ^3.0.0\n");
    EXPECT_EQ(r.document.toString(), "version: 0.0.0\nenvironment:\n  sdk: ^3.0.0\ndependencies:\n  a: ^1.0.0\n");
}

// Quotes the writer adds come off again unless the value starts with ">",
// holds a quote, or would not read back without them.
TEST(QVPubspecTest, UnquotingOfWrittenLines) {
    // Each case pairs a description value with the single line the writer must produce for a
    // document holding only that value.
    struct Case {
        const char* description;
        const char* line;
    };
    // Here "700", "true" and the empty value come out bare, while YamlWriter::needsQuotes quotes
    // all three; a leading dash or an inner apostrophe also stays bare.
    const Case cases[] = {
        {"700", "description: 700"},
        {"true", "description: true"},
        {"", "description: "},
        {"-dash", "description: -dash"},
        {">=1.0.0", "description: \">=1.0.0\""},
        {"> a", "description: \"> a\""},
        {"it's", "description: it's"},
        {"'quoted' start", "description: \"'quoted' start\""},
        {"\"quoted\" start", "description: \"\\\"quoted\\\" start\""},
        {"He said \"hi\"", "description: He said \"hi\""},
        {"ends with '", "description: ends with '"},
        {"say 'hi'", "description: say 'hi'"},
        {"a: b", "description: \"a: b\""},
        {"#hash", "description: \"#hash\""},
        {" padded", "description: \" padded\""},
        {"tab\there", "description: \"tab\\there\""},
    };
    // A fresh document per case keeps earlier values out of the output, and the streamed
    // description names the failing case.
    for (const Case& c : cases) {
        QVPubspec document(QStringLiteral("."));
        document.description.value = QString::fromUtf8(c.description);
        EXPECT_EQ(document.toString(), QString::fromUtf8(c.line) + u'\n') << c.description;
    }
}

// A multi-line description is written as a literal block whose lines keep their inner quotes and
// are indented two spaces; reading it back must give the exact text, with no final newline added.
TEST(QVPubspecTest, LiteralBlockBodiesAreWrittenAsTheyAre) {
    const QString text = QStringLiteral("first line\nnote: \"quoted\"\n'single'\n  - \"item\"\nlast");
    QVPubspec document(QStringLiteral("."));
    document.description.value = text;
    document.version.value = Version::parse(QStringLiteral("1.0.0"));
    const QString written = document.toString();
    EXPECT_TRUE(written.contains(QStringLiteral("\n  note: \"quoted\"\n"))) << written.toStdString();
    EXPECT_EQ(QVPubspec::fromString(written).description.value, text);
}

// The sdk constraint keeps its quotes because it starts with ">", while the font weight, read as
// the quoted text "700", is written bare.
TEST(QVPubspecTest, FontWeightLosesItsQuotesAndSdkKeepsThem) {
    const ReadResult r = readManifest(
        "environment:\n  sdk: \">=3.0.0 <4.0.0\"\n"
        "flutter:\n  fonts:\n    - family: F\n      fonts:\n        - asset: f.ttf\n          weight: \"700\"\n");
    const QString text = r.document.toString();
    EXPECT_TRUE(text.contains("  sdk: \">=3.0.0 <4.0.0\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("          weight: 700\n")) << text.toStdString();
}

// The reader accepts an integer key nested under an unknown key, and toJson keeps it, but toString
// throws YamlException, as YamlWriter does for any non-text key.
TEST(QVPubspecTest, ToStringFailsOnANonTextKeyInsideAnUnparsedValue) {
    const ReadResult r = readManifest("name: n\nextra:\n  1: one\n");
    EXPECT_EQ(r.report, "");
    EXPECT_NO_THROW(r.document.toJson());
    EXPECT_THROW(r.document.toString(), YamlException);
}

// toJson turns typed fields into plain values: the version and homepage become their text, and
// environment becomes a map with the toolkit constraint under the key flutter.
TEST(QVPubspecTest, ToJsonGivesPlainValues) {
    const ReadResult r = readManifest("name: n\nversion: 1.2.3+4\nhomepage: https://x.example\nenvironment:\n  flutter: ^3.0.0\n");
    const YamlMap json = r.document.toJson();
    EXPECT_EQ(json.value("version"), YamlValue("1.2.3+4"));
    EXPECT_EQ(json.value("homepage"), YamlValue("https://x.example"));
    EXPECT_EQ(json.value("environment").textForm(), "{flutter: ^3.0.0}");
}

} // namespace
