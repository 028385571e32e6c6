/*
 * Holds one screenshot's description and path, which are written as two keys of a map only when
 * either one holds non-empty text.
 */
#pragma once
// One entry of "screenshots": a description and the image's address.

#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/uri_reference.h"

class Screenshot {
public:
    bool isPresent() const {
        return (description.value && !description.value->isEmpty()) || (path.value && !path.value->toString().isEmpty());
    }

    void toJson(YamlMap& map) const {
        // An entry with neither writes nothing, so the caller's map stays empty.
        if (!isPresent()) return;
        description.toJson(map);
        path.toJson(map);
    }

    KeyValue<QString> description{QStringLiteral("description"), true};
    KeyValue<UriReference> path{QStringLiteral("path"), true};
};
