/*
 * Checks how QVPubspec reads a manifest: which shapes of each field are refused, what a refusal
 * leaves behind, and which loose inputs are accepted quietly. readManifest gives the document and
 * the report written to standard error. A refusal is reported, not thrown, as two lines: the
 * document's folder, then the failure's type and text. Fields read before the failure stay set,
 * and a failing section keeps the entries it read first but loses its list. Later fields, and
 * unparsed, stay empty. Values of unexpected kinds inside lists and maps are often skipped rather
 * than refused.
 */
#include "pkg_pubspec/src/vo/executable.h"
#include "pubspec_test_util.h"
#include "test_printers.h"

#include <gtest/gtest.h>

namespace {

// The whole report for a refused shape that has no message: the folder "." and the failure line,
// each ended by a line break.
const QString kRefused = QStringLiteral(".\nNotImplementedException: message=null\n");

// The second line of a report, the failure's text.
QString failureOf(const ReadResult& r) { return r.report.section(u'\n', 1, 1); }

// One manifest that must be refused, with the start of the failure line it must give.
struct RefusalCase {
    const char* manifest;
    const char* failureStart; // the failure text begins with this
};

TEST(PubspecParseTest, RefusedAndMismatchedShapesAreReportedNotThrown) {
    // In these cases a shape the reader does not handle at all gives NotImplementedException. A
    // handled shape with a value of the wrong kind, or without a needed value such as a hosted
    // entry's version, gives TypeError. A text that does not parse gives FormatException. The YAML
    // reader's own failures (an unclosed bracket or quote, a second document, a duplicate key)
    // come through as YamlException; an unclosed quote names the line where the quote opened.
    const RefusalCase cases[] = {
        {"environment:\n", "NotImplementedException: message=null"},
        {"environment: [a]\n", "NotImplementedException: message=null"},
        {"environment:\n  sdk: 3\n", "TypeError: expected text for \"sdk\", found int '3'"},
        {"environment:\n  sdk: nonsense\n", "FormatException:"},
        {"version: 1.0\n", "TypeError: expected text or null for \"version\", found double '1.0'"},
        {"version: v1\n", "FormatException: Could not parse \"v1\""},
        {"name: [a]\n", "TypeError:"},
        {"description: {a: 1}\n", "TypeError:"},
        {"homepage: 5\n", "TypeError:"},
        {"qv_status: true\n", "TypeError:"},
        {"funding: text\n", "NotImplementedException"},
        {"funding:\n", "NotImplementedException"},
        {"false_secrets: {a: 1}\n", "NotImplementedException"},
        {"topics: a\n", "NotImplementedException"},
        {"qv_after_make:\n", "NotImplementedException"},
        {"executables: 5\n", "NotImplementedException"},
        {"executables:\n  - {}\n", "Bad state:"},
        {"executables:\n  - {1: x}\n", "TypeError:"},
        {"executables:\n  a: [x]\n", "TypeError:"},
        {"platforms: linux\n", "NotImplementedException"},
        {"platforms:\n", "NotImplementedException"},
        {"screenshots: {}\n", "NotImplementedException"},
        {"screenshots:\n  - description: d\n", "TypeError: expected text for \"screenshots\", found null"},
        {"screenshots:\n  - path: 5\n", "TypeError:"},
        {"flutter: 5\n", "NotImplementedException"},
        {"flutter:\n  assets: a\n", "NotImplementedException"},
        {"flutter:\n  fonts: a\n", "NotImplementedException"},
        {"flutter:\n  fonts: [a]\n", "NotImplementedException"},
        {"flutter:\n  fonts:\n    - family: F\n      fonts: x\n", "NotImplementedException"},
        {"flutter:\n  fonts:\n    - family: 5\n", "TypeError:"},
        {"flutter:\n  fonts:\n    - family: F\n      fonts:\n        - asset: 5\n", "TypeError:"},
        {"msix_config:\n", "NotImplementedException"},
        {"msix_config:\n  display_name: 5\n", "TypeError:"},
        {"dependencies: [a]\n", "NotImplementedException"},
        {"dependencies:\n  1: ^1.0.0\n", "TypeError:"},
        {"dependencies:\n  a: 5\n", "NotImplementedException"},
        {"dependencies:\n  a: [x]\n", "NotImplementedException"},
        {"dependencies:\n  a: true\n", "NotImplementedException"},
        {"dependencies:\n  a: {version: ^1.0.0}\n", "NotImplementedException"},
        {"dependencies:\n  a: {hosted: https://h.example}\n", "TypeError:"},
        {"dependencies:\n  a: {hosted: 5, version: ^1.0.0}\n", "NotImplementedException"},
        {"dependencies:\n  a: {hosted: {url: 5}, version: ^1.0.0}\n", "TypeError:"},
        {"dependencies:\n  a: {hosted: {url: https://h.example}}\n", "TypeError:"},
        {"dependencies:\n  a: ~1.0.0\n", "FormatException:"},
        {"dependencies:\n  a: {path: null}\n", "TypeError:"},
        {"dependencies:\n  a: {sdk: 5}\n", "TypeError:"},
        {"dependencies:\n  a: {git: 5}\n", "NotImplementedException"},
        {"dependencies:\n  a: {git: {ref: main}}\n", "TypeError:"},
        {"dependencies:\n  a: {git: https://g.example, ref: 5}\n", "TypeError:"},
        {"dev_dependencies:\n  a: {other: x}\n", "NotImplementedException"},
        {"qv_dependency_overrides: x\n", "NotImplementedException"},
        {"a: [1, 2\n", "YamlException:"},
        {"a: 1\n---\nb: 2\n", "YamlException: expected one document"},
        {"a: 1\na: 2\n", "YamlException: duplicate mapping key 'a'"},
        // The release check's manifest when the registry's description lacks its closing quote.
        {"name: mirvo_pelk_counter\ndescription: \"MIRVO - PELK Counter.\nversion: 0.0.2\n",
         "YamlException: unterminated quoted value at line 2"},
        {"description: 'it''s open\nversion: 0.0.2\n", "YamlException: unterminated quoted value at line 1"},
    };
    for (const RefusalCase& c : cases) {
        const ReadResult r = readManifest(QString::fromUtf8(c.manifest));
        // Every report starts with the folder "." and has exactly two line breaks, so it holds
        // only the folder line and one failure line.
        EXPECT_TRUE(r.report.startsWith(QStringLiteral(".\n"))) << c.manifest << r.report.toStdString();
        EXPECT_EQ(r.report.count(u'\n'), 2) << c.manifest << r.report.toStdString();
        EXPECT_TRUE(failureOf(r).startsWith(QString::fromUtf8(c.failureStart)))
            << c.manifest << " reported " << failureOf(r).toStdString();
        // No refused case leaves anything in unparsed.
        EXPECT_TRUE(r.document.unparsed.isEmpty()) << c.manifest;
    }
}

TEST(PubspecParseTest, AFailureKeepsWhatWasReadBefore) {
    const ReadResult r = readManifest(
        "name: kept\nversion: 1.2.3\ndescription: also kept\nenvironment:\ndependencies:\n  a: ^1.0.0\nextra: x\n");
    // environment with no value is refused with a null message, which gives exactly kRefused.
    EXPECT_EQ(r.report, kRefused);
    EXPECT_EQ(*r.document.name.value, "kept");
    EXPECT_EQ(r.document.version.value->toString(), "1.2.3");
    EXPECT_EQ(*r.document.description.value, "also kept");
    EXPECT_FALSE(r.document.dependencies.isPresent()); // read after the failure
    EXPECT_TRUE(r.document.unparsed.isEmpty());
}

TEST(PubspecParseTest, AFailingSectionKeepsItsEarlierEntriesButNotItsList) {
    const ReadResult msix = readManifest("msix_config:\n  display_name: Shown\n  identity_name: 7\n");
    // display_name is read before identity_name fails on the number 7, so it stays set while
    // identity_name stays unset.
    EXPECT_EQ(*msix.document.msix_config.display_name.value, "Shown");
    EXPECT_FALSE(msix.document.msix_config.identity_name.value.has_value());

    const ReadResult deps = readManifest("dependencies:\n  a: ^1.0.0\n  b: {version: ^1.0.0}\n");
    // Entry a was read, yet the whole dependencies list is dropped when b, which has no kind key,
    // fails.
    EXPECT_EQ(deps.report, kRefused);
    EXPECT_FALSE(deps.document.dependencies.isPresent());

    const ReadResult flutter = readManifest("flutter:\n  generate: true\n  assets: [a.png]\n  fonts: 1\n");
    // generate and assets are read before fonts fails, so they keep their values and fonts stays
    // unset.
    EXPECT_EQ(*flutter.document.toolkit.generate.value, true);
    EXPECT_EQ(flutter.document.toolkit.assets.value->size(), 1u);
    EXPECT_FALSE(flutter.document.toolkit.fonts.isPresent());
}

TEST(PubspecParseTest, ARootThatIsNoMapReadsNothingSilently) {
    // An empty text, a list, a plain scalar, a lone comment and an empty document all give a root
    // that is no map, which is read without a report.
    for (const char* text : {"", "- a\n- b\n", "just text", "42", "# comment\n", "---\n"}) {
        const ReadResult r = readManifest(QString::fromUtf8(text));
        EXPECT_EQ(r.report, "") << text;
        EXPECT_FALSE(r.document.version.value.has_value()) << text;
        // toJson of such a document is an empty map, so nothing would be written back.
        EXPECT_TRUE(r.document.toJson().isEmpty()) << text;
    }
}

TEST(PubspecParseTest, EmptyDependencyEntriesAreSkipped) {
    // An entry with no value, or with ~, is null and skipped. dependencies then has no entries and
    // is not present at all, while dev_dependencies keeps only d.
    const ReadResult r = readManifest("dependencies:\n  a:\n  b: ~\ndev_dependencies:\n  c:\n  d: ^1.0.0\n");
    EXPECT_EQ(r.report, "");
    EXPECT_FALSE(r.document.dependencies.isPresent());
    ASSERT_TRUE(r.document.dev_dependencies.isPresent());
    EXPECT_EQ(r.document.dev_dependencies.value->size(), 1u);
    EXPECT_FALSE(r.document.toJson().contains(QStringLiteral("dependencies")));
    EXPECT_TRUE(r.document.unparsed.isEmpty()); // handled although empty
}

TEST(PubspecParseTest, FlagsAreTrueOnlyForTheTextTrue) {
    const ReadResult r = readManifest(
        "flutter:\n  uses-material-design: yes\n  generate:\nmsix_config:\n  display_name: X\n  install_certificate: true\n");
    EXPECT_EQ(r.report, "");
    // yes is a plain text here, not true, and reads as false; a missing value also reads as false
    // rather than leaving the flag unset.
    EXPECT_EQ(*r.document.toolkit.uses_material_design.value, false);
    EXPECT_EQ(*r.document.toolkit.generate.value, false);
    EXPECT_EQ(*r.document.msix_config.install_certificate.value, true);
    // The quoted text "true" counts as true, while the number 1 does not.
    EXPECT_EQ(*readManifest("flutter:\n  generate: \"true\"\n").document.toolkit.generate.value, true);
    EXPECT_EQ(*readManifest("flutter:\n  generate: 1\n").document.toolkit.generate.value, false);
}

TEST(PubspecParseTest, PlatformsAndExecutablesReadNames) {
    // In map form the keys name the platforms and executables. The non-text key 7 is dropped, a
    // platform's value is not kept, and an executable's text value is kept.
    const ReadResult r = readManifest("platforms:\n  ios: {x: 1}\n  web: y\n  7: z\nexecutables:\n  tool:\n  other: run\n");
    EXPECT_EQ(r.report, "");
    ASSERT_EQ(r.document.platforms.value->size(), 2u);
    EXPECT_EQ(r.document.platforms.value->at(0).key, "ios");
    EXPECT_FALSE(r.document.platforms.value->at(0).value.has_value());
    ASSERT_EQ(r.document.executables.value->size(), 2u);
    EXPECT_FALSE(r.document.executables.value->at(0).value.has_value());
    EXPECT_EQ(*r.document.executables.value->at(1).value, "run");

    // In list form, text items name platforms and the number 3 is dropped. An executables item
    // that is a one-entry map gives a name and value, and a plain text gives a name with no value.
    // The entry b with a null value is dropped.
    const ReadResult list = readManifest("platforms: [linux, 3, macos]\nexecutables:\n  - a: main\n  - plain\n  - b:\n");
    EXPECT_EQ(list.report, "");
    EXPECT_EQ(list.document.platforms.value->size(), 2u);
    ASSERT_EQ(list.document.executables.value->size(), 2u);
    EXPECT_EQ(list.document.executables.value->at(0).key, "a");
    EXPECT_FALSE(list.document.executables.value->at(1).value.has_value());
}

TEST(PubspecParseTest, ListsKeepOnlyTextItems) {
    // Only text items are kept, in order: topics keeps a and b, and funding also drops a text that
    // does not parse as an address.
    const ReadResult r = readManifest("topics: [3, a, null, [x], b]\nfunding: [5, https://f.example, 'http://[bad']\n");
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.document.topics.value->size(), 2u);
    EXPECT_EQ(r.document.topics.value->front(), "a");
    ASSERT_EQ(r.document.funding.value->size(), 1u); // the unparsable address is dropped
    EXPECT_EQ(r.document.funding.value->front().toString(), "https://f.example");
}

TEST(PubspecParseTest, UnparsedKeepsOnlyUnhandledTextKeys) {
    // The keys 42 and true are not texts and are not kept, and name is handled, so only extra
    // stays, with its value kept as read.
    const ReadResult r = readManifest("42: number\nextra: {a: [1, true]}\nname: n\ntrue: bool key\n");
    EXPECT_EQ(r.report, "");
    ASSERT_EQ(r.document.unparsed.size(), 1);
    EXPECT_EQ(r.document.unparsed.value("extra").textForm(), "{a: [1, true]}");
}

TEST(PubspecParseTest, ToolkitWithoutValueIsHandledAndFontsWithoutFamilyDropped) {
    // flutter with no value counts as handled and is not written back.
    const ReadResult empty = readManifest("flutter:\n");
    EXPECT_EQ(empty.report, "");
    EXPECT_TRUE(empty.document.unparsed.isEmpty());
    EXPECT_FALSE(empty.document.toJson().contains(QStringLiteral("flutter")));

    // The first family has no family key and is dropped. In the second, a null asset still gives a
    // font, weight 700 is kept as the text "700", and the plain text item is dropped.
    const ReadResult fonts = readManifest(
        "flutter:\n  fonts:\n    - fonts: [{asset: a.ttf}]\n    - family: F\n      fonts:\n        - asset:\n"
        "          weight: 700\n          style: italic\n        - plain\n");
    EXPECT_EQ(fonts.report, "");
    ASSERT_EQ(fonts.document.toolkit.fonts.value->size(), 1u);
    const FontFamily& family = fonts.document.toolkit.fonts.value->front();
    ASSERT_EQ(family.fonts.value->size(), 1u);
    const FontAsset& asset = family.fonts.value->front();
    EXPECT_EQ(asset.asset.value->toString(), ""); // null counts as the empty text
    EXPECT_EQ(*asset.weight.value, "700");
    EXPECT_EQ(*asset.style.value, "italic");
    // toString lists the family, then the font's fields in the order asset, style, weight, not the
    // order in which they were read.
    EXPECT_EQ(family.toString(), "family: F, [asset: , style: italic, weight: 700]");
}

TEST(PubspecParseTest, AddressesAreLenient) {
    // Addresses need not be absolute: the relative path rel/path is kept as given.
    const ReadResult r = readManifest("homepage:\nrepository: http://[::1\nissue_tracker: rel/path\n");
    EXPECT_EQ(r.report, "");
    EXPECT_EQ(r.document.homepage.value->toString(), ""); // null counts as the empty text
    // homepage holds a value that reads as the empty text, yet isPresent is false for it.
    EXPECT_FALSE(r.document.homepage.isPresent());
    // An address that does not parse leaves the field unset, with no report.
    EXPECT_FALSE(r.document.repository.value.has_value());
    EXPECT_EQ(r.document.issue_tracker.value->toString(), "rel/path");
}

TEST(PubspecParseTest, ReportNamesTheDocumentsFolder) {
    // fromString is called directly, and its report to standard error is captured here. A document
    // read from a text gets "." as its folder, which is the report's first line.
    testing::internal::CaptureStderr();
    const QVPubspec d = QVPubspec::fromString("version: x\n");
    const QString report = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(d.directory, ".");
    EXPECT_TRUE(report.startsWith(".\nFormatException: ")) << report.toStdString();
}

} // namespace
