#pragma once
// The "environment" section: the SDK and toolkit versions a package needs.

#include "pkg_pubspec/src/semver/version_constraint.h"
#include "pkg_pubspec/src/vo/key_value.h"

class Environment {
public:
    // Adds "environment" only when it holds a constraint.
    void toJson(YamlMap& map) const {
        YamlMap section;
        sdk.toJson(section);
        toolkit.toJson(section);
        if (!section.isEmpty()) map.set(key, YamlValue(std::move(section)));
    }

    QString key = QStringLiteral("environment");
    KeyValue<VersionConstraint> sdk{QStringLiteral("sdk"), true};
    KeyValue<VersionConstraint> toolkit{QStringLiteral("flutter"), true};
};
