#pragma once

#include "pkg_pubspec/src/vo/key_value.h"

// A command a package provides: the key is its name, the value its script.
class Executable : public KeyValue<QString> {
public:
    explicit Executable(QString name) : KeyValue(std::move(name), false) {}
};
