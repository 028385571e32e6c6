/*
 * A dependency fetched from a git repository. It is written under its name as a plain git URL, or
 * as a map when a ref or sub-folder path is set.
 */
#pragma once

#include "pkg_pubspec/src/interfaces/dependency.h"
#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/uri_reference.h"

// A package in a git repository, optionally at a ref and in a sub-folder.
class GitDependency : public KeyValue<UriReference>, public Dependency {
public:
    explicit GitDependency(QString name) : KeyValue(std::move(name), false) {}

    // "4", not "3": git entries come last.
    QString sortKey() const override { return QStringLiteral("4: ") + key; }

    void toJson(YamlMap& section) const override {
        const YamlValue url = value ? YamlValue(value->toString()) : YamlValue();
        YamlMap entry;
        // Without a ref or path: "name: {git: url}". Otherwise: "name: {git: {url, ref, path}}",
        // holding only the present keys. An unset URL becomes a default YamlValue.
        if (!ref.isPresent() && !path.isPresent()) {
            entry.set(QStringLiteral("git"), url);
        } else {
            YamlMap git;
            git.set(QStringLiteral("url"), url);
            ref.toJson(git);
            path.toJson(git);
            entry.set(QStringLiteral("git"), YamlValue(std::move(git)));
        }
        section.set(key, YamlValue(std::move(entry)));
    }

    KeyValue<QString> ref{QStringLiteral("ref"), true};
    KeyValue<QString> path{QStringLiteral("path"), true};
};
