#pragma once
// A list of manifest values under one key; unset until the parser reads one.

#include "pkg_pubspec/src/vo/value_text.h"
#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

template <typename T>
class KeyList {
public:
    explicit KeyList(QString key) : key(std::move(key)) {}

    // An empty list counts as present.
    bool isPresent() const { return value.has_value(); }
    bool isEmpty() const { return !value || value->empty(); }

    // The build-step lists ("qv_before...", "qv_after...") keep their order;
    // every other list is written as its items' texts sorted by code unit.
    void toJson(YamlMap& map) const {
        if (!value) return;
        QStringList texts;
        for (const T& item : *value) texts << ValueText::of(item);
        if (!key.startsWith(QLatin1String("qv_before")) && !key.startsWith(QLatin1String("qv_after")))
            std::stable_sort(texts.begin(), texts.end(), ValueText::codeUnitLess);
        YamlList list;
        for (const QString& text : texts) list.emplace_back(text);
        map.set(key, YamlValue(std::move(list)));
    }

    QString key;
    std::optional<std::vector<T>> value;
};
