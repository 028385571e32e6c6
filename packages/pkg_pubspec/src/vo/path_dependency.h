/*
 * A dependency in a local folder, always written as "name: {path: address}".
 */
#pragma once

#include "pkg_pubspec/src/interfaces/dependency.h"
#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/uri_reference.h"

// A package in a local folder; the value is the folder's address.
class PathDependency : public KeyValue<UriReference>, public Dependency {
public:
    explicit PathDependency(QString name) : KeyValue(std::move(name), false) {}

    // "2: " sorts path entries after hosted ("0: ") and before git ("4: ") ones.
    QString sortKey() const override { return QStringLiteral("2: ") + key; }

    void toJson(YamlMap& section) const override {
        YamlMap entry;
        // An unset address still keeps the name, with a default YamlValue under "path".
        entry.set(QStringLiteral("path"), value ? YamlValue(value->toString()) : YamlValue());
        section.set(key, YamlValue(std::move(entry)));
    }
};
