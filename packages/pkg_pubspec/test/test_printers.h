/*
 * PrintTo overloads that gtest uses to show these values in failure messages; a YamlValue prints
 * as its kind name and text form, and a map prints by wrapping it in a YamlValue.
 */
#pragma once
// Readable values of this package in test failure messages.

#include "pkg_pubspec/src/semver/version.h"
#include "pkg_pubspec/src/semver/version_constraint.h"
#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <ostream>

inline void PrintTo(const Version& v, std::ostream* os) { *os << v.toString().toStdString(); }
inline void PrintTo(const VersionConstraint& c, std::ostream* os) { *os << c.toString().toStdString(); }
inline void PrintTo(const YamlValue& v, std::ostream* os) {
    *os << v.kindName().toStdString() << ' ' << v.textForm().toStdString();
}
inline void PrintTo(const YamlMap& m, std::ostream* os) { PrintTo(YamlValue(m), os); }
