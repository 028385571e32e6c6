/*
 * Tests the field holders that make up a manifest. Each has a key and a value, and its toJson(map)
 * adds an entry only when the holder has something to write. The helper written runs toJson on an
 * empty map and returns its text form, so "{}" means nothing was added. The tests cover presence
 * rules, list sorting, nested sections, and a section whose presence hangs on one field.
 */
#include "pkg_pubspec/src/vo/environment.h"
#include "pkg_pubspec/src/vo/executables.h"
#include "pkg_pubspec/src/vo/key_list.h"
#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/msix_config.h"
#include "pkg_pubspec/src/vo/platforms.h"
#include "pkg_pubspec/src/vo/screenshots.h"
#include "pkg_pubspec/src/vo/toolkit_section.h"
#include "test_printers.h"

#include <gtest/gtest.h>

namespace {

// Accepts any holder with a const toJson(YamlMap&).
QString written(const auto& holder) {
    YamlMap map;
    holder.toJson(map);
    return YamlValue(map).textForm();
}

TEST(KeyValueTest, PresenceFollowsTheOptionalFlag) {
    // A required holder counts as present with no value, yet toJson adds nothing, while toString
    // still shows the key with null.
    KeyValue<QString> required(QStringLiteral("name"), false);
    EXPECT_TRUE(required.isPresent());
    EXPECT_EQ(written(required), "{}"); // present but nothing to write
    EXPECT_EQ(required.toString(), "name: null");

    // An optional text is present only when it holds nonempty text; a null QString counts as
    // absent.
    KeyValue<QString> optional(QStringLiteral("qv_status"), true);
    EXPECT_FALSE(optional.isPresent());
    optional.value = QString();
    EXPECT_FALSE(optional.isPresent());
    EXPECT_EQ(written(optional), "{}");
    optional.value = QStringLiteral("beta");
    EXPECT_TRUE(optional.isPresent());
    EXPECT_EQ(written(optional), "{qv_status: beta}");
    EXPECT_EQ(optional.toString(), "qv_status: beta");

    // A false value still makes an optional flag present, and it is written as the boolean false,
    // not dropped.
    KeyValue<bool> flag(QStringLiteral("generate"), true);
    flag.value = false;
    EXPECT_TRUE(flag.isPresent());
    YamlMap map;
    flag.toJson(map);
    EXPECT_EQ(map.value("generate"), YamlValue(false));

    // An empty address parse counts as absent; a space in a set address is written
    // percent-encoded.
    KeyValue<UriReference> address(QStringLiteral("homepage"), true);
    address.value = UriReference::tryParse(QString());
    EXPECT_FALSE(address.isPresent());
    address.value = UriReference::tryParse(QStringLiteral("https://example.com/a b"));
    EXPECT_EQ(written(address), "{homepage: https://example.com/a%20b}");

    KeyValue<Version> version(QStringLiteral("version"), false);
    version.value = Version::parse(QStringLiteral("1.0.0-rc.1+7"));
    EXPECT_EQ(written(version), "{version: 1.0.0-rc.1+7}");
}

TEST(KeyListTest, ListRuleSortsByCodeUnitExceptBuildSteps) {
    // A list is absent while its optional is empty, present once it holds a vector even if that
    // vector is empty, and then written as [].
    KeyList<QString> topics(QStringLiteral("topics"));
    EXPECT_FALSE(topics.isPresent());
    EXPECT_TRUE(topics.isEmpty());
    EXPECT_EQ(written(topics), "{}");
    topics.value = std::vector<QString>();
    EXPECT_TRUE(topics.isPresent());
    EXPECT_TRUE(topics.isEmpty());
    EXPECT_EQ(written(topics), "{topics: []}");
    // U+FFFF sorts after a surrogate pair by code unit, though its code point is lower.
    topics.value = std::vector<QString>{"b", "B", "a", "b", QStringLiteral("\uFFFF"), QStringLiteral("\U0001F600")};
    EXPECT_FALSE(topics.isEmpty());
    YamlMap map;
    topics.toJson(map);
    // Sorting keeps duplicates and puts upper case first, as code units do.
    YamlList expected{"B", "a", "b", "b", QStringLiteral("\U0001F600"), QStringLiteral("\uFFFF")};
    EXPECT_EQ(map.value("topics"), YamlValue(expected));

    // These step lists keep their given order instead of being sorted.
    for (const char* key : {"qv_before_make", "qv_after_analyze"}) {
        KeyList<QString> steps{QString::fromUtf8(key)};
        steps.value = std::vector<QString>{"b", "a"};
        YamlMap m;
        steps.toJson(m);
        EXPECT_EQ(m.value(steps.key), YamlValue(YamlList{"b", "a"})) << key;
    }
}

// Only set constraints are written, nested under environment, with sdk ahead of the toolkit
// constraint (key flutter) whatever order they were set in.
TEST(EnvironmentTest, WritesOnlyTheConstraintsItHolds) {
    Environment env;
    EXPECT_EQ(written(env), "{}");
    env.toolkit.value = VersionConstraint::parse(QStringLiteral(">=3.10.0"));
    EXPECT_EQ(written(env), "{environment: {flutter: >=3.10.0}}");
    env.sdk.value = VersionConstraint::parse(QStringLiteral("^3.0.0"));
    EXPECT_EQ(written(env), "{environment: {sdk: ^3.0.0, flutter: >=3.10.0}}");
}

TEST(ToolkitSectionTest, WritesWhatIsSet) {
    ToolkitSection toolkit;
    EXPECT_EQ(written(toolkit), "{}");
    // Setting generate, even to false, is enough to write the flutter section.
    toolkit.generate.value = false;
    EXPECT_EQ(written(toolkit), "{flutter: {generate: false}}");

    // A family with no fonts list writes {} even with a name, and a font with no asset writes {}
    // even with a style; both keep their list places. Assets keep their given order, unlike
    // topics, and the weight text 700 shows bare in text form.
    ToolkitSection fonts;
    FontFamily withoutList;
    withoutList.family.value = QStringLiteral("NoList");
    FontFamily full;
    full.family.value = QStringLiteral("Mono");
    full.fonts.value.emplace(2);
    full.fonts.value->at(0).asset.value = UriReference::tryParse(QStringLiteral("m.ttf"));
    full.fonts.value->at(0).weight.value = QStringLiteral("700");
    full.fonts.value->at(1).style.value = QStringLiteral("italic"); // no asset: written empty
    fonts.fonts.value = std::vector<FontFamily>{withoutList, full};
    fonts.assets.value = std::vector<UriReference>{*UriReference::tryParse("z.png"), *UriReference::tryParse("a.png")};
    EXPECT_EQ(written(fonts),
              "{flutter: {assets: [z.png, a.png], fonts: [{}, {family: Mono, fonts: [{asset: m.ttf, weight: 700}, {}]}]}}");
}

// The section is absent while display_name is unset, whatever else is set; once display_name is
// set, install_certificate false is still written.
TEST(MsixConfigTest, NeedsADisplayName) {
    MsixConfig config;
    config.identity_name.value = QStringLiteral("com.example");
    config.install_certificate.value = true;
    EXPECT_FALSE(config.isPresent());
    EXPECT_EQ(written(config), "{}");
    config.display_name.value = QStringLiteral("Tool");
    config.install_certificate.value = false;
    EXPECT_EQ(written(config), "{msix_config: {display_name: Tool, identity_name: com.example, install_certificate: false}}");
}

TEST(NamedListsTest, ScreenshotsPlatformsExecutables) {
    // A screenshot with only a description is written; one whose path parse is empty is absent but
    // still writes {} in its list place.
    Screenshots shots;
    Screenshot described;
    described.description.value = QStringLiteral("Main");
    Screenshot empty;
    empty.path.value = UriReference::tryParse(QString());
    shots.value = std::vector<Screenshot>{described, empty};
    EXPECT_FALSE(empty.isPresent());
    EXPECT_EQ(written(shots), "{screenshots: [{description: Main}, {}]}");

    // Platforms become a map keyed by name, linux before macos, each with an empty text value
    // rather than null.
    Platforms platforms;
    platforms.value = std::vector<TargetPlatform>{TargetPlatform("macos"), TargetPlatform("linux")};
    YamlMap map;
    platforms.toJson(map);
    EXPECT_EQ(map.value("platforms").textForm(), "{linux: , macos: }");
    EXPECT_EQ(map.value("platforms").asMap().value("linux"), YamlValue(QString()));

    // Executables with the same name collapse into one key that keeps the first one's place and
    // the last one's value, so tool comes first with value later.
    Executables executables;
    Executable first("tool");
    Executable other("other");
    other.value = QStringLiteral("run");
    Executable again("tool");
    again.value = QStringLiteral("later");
    executables.value = std::vector<Executable>{first, other, again};
    EXPECT_EQ(written(executables), "{executables: {tool: later, other: run}}");
}

} // namespace
