#pragma once
// One manifest value under one key.

#include "pkg_pubspec/src/vo/value_text.h"
#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <QString>
#include <optional>

template <typename T>
class KeyValue {
public:
    KeyValue(QString key, bool optional) : key(std::move(key)), optional(optional) {}

    // Not optional: always present. Optional: present while it holds a value
    // whose text is not empty (a bool false is present).
    bool isPresent() const { return !optional || (value && !ValueText::of(*value).isEmpty()); }

    void toJson(YamlMap& map) const {
        if (isPresent() && value) map.set(key, ValueText::toYaml(*value));
    }

    QString toString() const { return key + QStringLiteral(": ") + (value ? ValueText::of(*value) : QStringLiteral("null")); }

    QString key;
    std::optional<T> value;
    bool optional;
};
