#pragma once
// Text forms of the kinds of value a manifest holder keeps, and the plain
// value each is written as.

#include "pkg_pubspec/src/semver/version.h"
#include "pkg_pubspec/src/semver/version_constraint.h"
#include "pkg_pubspec/src/vo/uri_reference.h"
#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <QString>
#include <algorithm>

namespace ValueText {

inline QString of(const QString& text) { return text; }
inline QString of(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString of(const UriReference& address) { return address.toString(); }
inline QString of(const Version& version) { return version.toString(); }
inline QString of(const VersionConstraint& constraint) { return constraint.toString(); }

// Texts and bools stay as they are; the other kinds become their text.
inline YamlValue toYaml(const QString& text) { return YamlValue(text); }
inline YamlValue toYaml(bool flag) { return YamlValue(flag); }
template <typename T>
YamlValue toYaml(const T& value) {
    return YamlValue(of(value));
}

// A list holding, for each item, a new map filled by the item's toJson.
template <typename Items>
YamlList mapsOf(const Items& items) {
    YamlList list;
    for (const auto& item : items) {
        YamlMap entry;
        item.toJson(entry);
        list.emplace_back(std::move(entry));
    }
    return list;
}

// Plain comparison of UTF-16 code units: upper case before lower case, no locale.
inline bool codeUnitLess(const QString& a, const QString& b) {
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
}

} // namespace ValueText
