#pragma once

#include "pkg_pubspec/src/interfaces/dependency.h"
#include "pkg_pubspec/src/vo/key_value.h"

// A package that comes with a named SDK; the value is the SDK's name.
class SdkDependency : public KeyValue<QString>, public Dependency {
public:
    explicit SdkDependency(QString name) : KeyValue(std::move(name), false) {}

    QString sortKey() const override { return QStringLiteral("1: ") + key; }

    void toJson(YamlMap& section) const override {
        YamlMap entry;
        entry.set(QStringLiteral("sdk"), value ? YamlValue(*value) : YamlValue());
        section.set(key, YamlValue(std::move(entry)));
    }
};
