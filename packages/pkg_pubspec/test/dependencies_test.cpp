/*
 * Checks how dependency sections are read and written back. Manifests go through readManifest, and
 * the document's toJson map is checked either by key order or by each entry's textForm. A
 * section's entries come out grouped by kind and then by name, following each entry's sortKey.
 * Each kind reduces the map it read to one written form. The last test drives a section object
 * directly: it fills the section's optional list and calls toJson on a map it is given.
 */
#include "pkg_pubspec/src/vo/dependencies.h"
#include "pkg_pubspec/src/vo/git_dependency.h"
#include "pkg_pubspec/src/vo/hosted_dependency.h"
#include "pkg_pubspec/src/vo/path_dependency.h"
#include "pkg_pubspec/src/vo/qv_dev_dependencies.h"
#include "pkg_pubspec/src/vo/sdk_dependency.h"
#include "pubspec_test_util.h"
#include "test_printers.h"

#include <gtest/gtest.h>

namespace {

// Lists the section's keys in the map's own order, which is the order toJson wrote them in.
QStringList sectionNames(const YamlValue& section) {
    QStringList names;
    for (const auto& [key, value] : section.asMap()) names << key.asText();
    return names;
}

TEST(DependenciesTest, WrittenKindByKindThenByName) {
    const ReadResult r = readManifest(
        "dependencies:\n  a: {git: https://g.example/a.git}\n  z: ^1.0.0\n  m: {path: ../m}\n  b: {sdk: flutter}\n"
        "  alpha: any\n  Beta: any\n");
    EXPECT_EQ(r.report, "");
    // Hosted entries (sort key digit 0) come first, then sdk (1), path (2) and git (4). Within the
    // hosted entries, "0: Beta" sorts before "0: alpha" because the comparison is by character
    // code, and 'B' is 66 while 'a' is 97.
    EXPECT_EQ(sectionNames(r.document.toJson().value("dependencies")), QStringList({"Beta", "alpha", "z", "b", "m", "a"}));
}

TEST(DependenciesTest, SortKeysAndTexts) {
    HostedDependency hosted("h");
    hosted.value = VersionConstraint::parse("^1.0.0");
    // The sort key is the kind's digit, a colon and a blank, then the name; toString joins the
    // name and the constraint in the same way.
    EXPECT_EQ(hosted.sortKey(), "0: h");
    EXPECT_EQ(hosted.toString(), "h: ^1.0.0");
    EXPECT_TRUE(hosted.isPresent());
    EXPECT_EQ(SdkDependency("s").sortKey(), "1: s");
    EXPECT_EQ(PathDependency("p").sortKey(), "2: p");
    EXPECT_EQ(GitDependency("g").sortKey(), "4: g");
}

TEST(DependenciesTest, EachKindsWrittenForm) {
    const ReadResult r = readManifest(
        "dependencies:\n"
        "  hosted_map: {hosted: {url: https://h.example}, version: ^1.0.0}\n"
        "  hosted_empty: {hosted: '', version: ^1.0.0}\n"
        "  hosted_inner: {hosted: {url: https://h.example, version: 2.0.0}, version: 9.0.0}\n"
        "  git_plain: {git: https://g.example/x.git}\n"
        "  git_ref: {git: https://g.example/y.git, ref: main}\n"
        "  git_url: {url: https://g.example/z.git, path: sub}\n"
        "  path_and_url: {path: sub, url: https://g.example/w.git}\n"
        "  sdk_null: {sdk: null}\n"
        "  sdk_over_git: {sdk: flutter, git: https://g.example}\n"
        "  hosted_wins: {hosted: https://h.example, version: any, path: p}\n");
    ASSERT_EQ(r.report, "");
    const YamlMap section = r.document.toJson().value("dependencies").asMap();
    // A hosted map holding only url is written with the url as a plain text.
    EXPECT_EQ(section.value("hosted_map").textForm(), "{hosted: https://h.example, version: ^1.0.0}");
    // An empty hosted text leaves only the version, so the entry is written in its short form, as
    // the bare constraint text.
    EXPECT_EQ(section.value("hosted_empty"), YamlValue("^1.0.0"));
    // The version inside the hosted map replaces the outer 9.0.0.
    EXPECT_EQ(section.value("hosted_inner").textForm(), "{hosted: https://h.example, version: 2.0.0}");
    EXPECT_EQ(section.value("git_plain").textForm(), "{git: https://g.example/x.git}");
    // A ref moves the git address into a nested map under url; path_and_url shows that a path next
    // to a url also reads as a git entry.
    EXPECT_EQ(section.value("git_ref").textForm(), "{git: {url: https://g.example/y.git, ref: main}}");
    EXPECT_EQ(section.value("git_url").textForm(), "{git: {url: https://g.example/z.git, path: sub}}");
    EXPECT_EQ(section.value("path_and_url").textForm(), "{git: {url: https://g.example/w.git, path: sub}}");
    // sdk: null is kept as a present key with a null value; contains tells this apart from a
    // missing key.
    EXPECT_EQ(section.value("sdk_null").asMap().value("sdk"), YamlValue());
    EXPECT_TRUE(section.value("sdk_null").asMap().contains(QStringLiteral("sdk")));
    // sdk wins over git, and hosted wins over path; the losing keys are not written.
    EXPECT_EQ(section.value("sdk_over_git").textForm(), "{sdk: flutter}");
    EXPECT_EQ(section.value("hosted_wins").textForm(), "{hosted: https://h.example, version: any}");
}

TEST(DependenciesTest, SectionsDifferOnlyInKey) {
    QVDevDependencies list;
    EXPECT_EQ(list.key, "qv_dev_dependencies");
    YamlMap map;
    list.toJson(map);
    EXPECT_TRUE(map.isEmpty()); // unset: not written
    auto entry = std::make_unique<SdkDependency>("flutter");
    // The list is optional, so emplace creates it empty before the entry can be pushed, and the
    // entry is moved in so the list owns it.
    list.value.emplace();
    list.value->push_back(std::move(entry));
    list.toJson(map);
    // An sdk entry built from a name alone writes its sdk value as null, under the section's own
    // key.
    EXPECT_EQ(YamlValue(map).textForm(), "{qv_dev_dependencies: {flutter: {sdk: null}}}");
}

} // namespace
