#pragma once
// Reads one YAML document into a YamlValue. Scalars are typed by the YAML 1.2
// core schema: quoted scalars and "!!str" are texts; plain scalars are null,
// bool, int or real when they match those forms exactly, otherwise texts (so
// "yes" is a text and 1.0 a real number).

#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <QString>

namespace YamlReader {

// The document's root value; null for a text without a document. Throws
// YamlException for a syntax error, more than one document, a duplicate map
// key, or a document nested or expanded by aliases beyond reason.
YamlValue load(const QString& text);

// The value a plain (untagged, unquoted) scalar stands for.
YamlValue resolvePlain(const QString& scalar);

} // namespace YamlReader
