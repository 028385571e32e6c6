#pragma once
// Writes a YamlValue as block-style YAML: indentation of two blanks, map
// entries as "key: value" (nested maps and lists on the following lines, two
// blanks further in), list items after "- ", "{}" and "[]" for empty
// collections, texts with line breaks as literal blocks, and texts that a
// reader would not take back as the same text plain in double quotes.

#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <QString>

namespace YamlWriter {

// The document's text, ending with a line break. Throws YamlException when a
// map key is not a text.
QString write(const YamlValue& root);

// Whether a text written plain reads back as a scalar with that text (which
// may then be a number, bool or null rather than a text).
bool isPlainSafe(const QString& text);
// Whether a text must be quoted to read back as the same text.
bool needsQuotes(const QString& text);
// The text in double quotes: backslash and double quote escaped, control
// characters as escapes.
QString doubleQuoted(const QString& text);

} // namespace YamlWriter
