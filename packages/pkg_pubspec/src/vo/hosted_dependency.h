/*
 * A registry dependency. It is written as the bare constraint text, or, when a registry is given,
 * as a map of "hosted" and "version".
 */
#pragma once

#include "pkg_pubspec/src/interfaces/dependency.h"
#include "pkg_pubspec/src/semver/version_constraint.h"
#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/uri_reference.h"

// A package from a registry: the versions accepted and, optionally, the registry.
class HostedDependency : public KeyValue<VersionConstraint>, public Dependency {
public:
    explicit HostedDependency(QString name) : KeyValue(std::move(name), false) {}

    // The "0: " prefix sorts hosted entries before path ("2: ") and git ("4: ") ones.
    QString sortKey() const override { return QStringLiteral("0: ") + key; }

    void toJson(YamlMap& section) const override {
        const YamlValue constraint = value ? YamlValue(value->toString()) : YamlValue();
        // hosted counts only with a non-empty URL text; otherwise the short form is written.
        if (!hosted.isPresent()) {
            section.set(key, constraint);
            return;
        }
        YamlMap entry;
        hosted.toJson(entry);
        entry.set(QStringLiteral("version"), constraint);
        section.set(key, YamlValue(std::move(entry)));
    }

    KeyValue<UriReference> hosted{QStringLiteral("hosted"), true};
};
