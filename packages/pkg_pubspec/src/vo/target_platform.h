#pragma once

#include "pkg_pubspec/src/vo/key_value.h"

// A platform a package supports; the key is its name, the value never set.
class TargetPlatform : public KeyValue<QString> {
public:
    explicit TargetPlatform(QString name) : KeyValue(std::move(name), false) {}
};
