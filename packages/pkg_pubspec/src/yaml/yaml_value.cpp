/*
 * YamlMap keeps its entries in a vector in insertion order. A hash maps text keys to their
 * positions, and keys of other kinds are found by a linear scan. set replaces a value in place or
 * appends a new entry and indexes it. remove rebuilds the whole index because erasing shifts later
 * positions. The YamlValue accessors throw YamlTypeError through mismatch. textForm and realToText
 * give the readable text used in messages and by the writer.
 */
#include "pkg_pubspec/src/yaml/yaml_value.h"

#include "pkg_pubspec/src/yaml/yaml_exception.h"

#include <charconv>
#include <cmath>

// These are defined here, where YamlValue is complete, because the entries hold YamlValue pairs by
// value.
YamlMap::YamlMap() = default;
YamlMap::YamlMap(const YamlMap&) = default;
YamlMap::YamlMap(YamlMap&&) noexcept = default;
YamlMap& YamlMap::operator=(const YamlMap&) = default;
YamlMap& YamlMap::operator=(YamlMap&&) noexcept = default;
YamlMap::~YamlMap() = default;

// A text key takes one hash lookup. Any other key is compared entry by entry with ==, so the
// integer 1 never matches the text "1".
qsizetype YamlMap::indexOf(const YamlValue& key) const {
    if (key.isText()) return m_textIndex.value(key.asText(), -1);
    for (qsizetype i = 0; i < size(); ++i)
        if (m_entries[size_t(i)].first == key) return i;
    return -1;
}

const YamlValue* YamlMap::find(const QString& key) const { return find(YamlValue(key)); }

const YamlValue* YamlMap::find(const YamlValue& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : &m_entries[size_t(i)].second;
}

YamlValue YamlMap::value(const QString& key) const {
    const YamlValue* v = find(key);
    return v ? *v : YamlValue();
}

void YamlMap::set(const QString& key, YamlValue value) { set(YamlValue(key), std::move(value)); }

// A new text key is indexed at size(), which is its position once the entry is appended.
void YamlMap::set(YamlValue key, YamlValue value) {
    if (const qsizetype i = indexOf(key); i >= 0) {
        m_entries[size_t(i)].second = std::move(value);
        return;
    }
    if (key.isText()) m_textIndex.insert(key.asText(), size());
    m_entries.emplace_back(std::move(key), std::move(value));
}

// Only text keys can be removed, and an absent key does nothing. Erasing moves later entries down
// one place, for example from positions 1 and 2 to 0 and 1, so the index is rebuilt.
void YamlMap::remove(const QString& key) {
    const auto it = m_textIndex.constFind(key);
    if (it == m_textIndex.cend()) return;
    m_entries.erase(m_entries.begin() + *it);
    reindex();
}

void YamlMap::clear() {
    m_entries.clear();
    m_textIndex.clear();
}

void YamlMap::reindex() {
    m_textIndex.clear();
    for (qsizetype i = 0; i < size(); ++i)
        if (m_entries[size_t(i)].first.isText()) m_textIndex.insert(m_entries[size_t(i)].first.asText(), i);
}

// Entries are compared in order, so the same pairs in another order are unequal; the index is
// derived and not compared.
bool operator==(const YamlMap& a, const YamlMap& b) { return a.m_entries == b.m_entries; }

namespace {

// Produces messages such as "expected int, found text 'abc'", with the text cut to 80 characters.
[[noreturn]] void mismatch(const YamlValue& value, const char* wanted) {
    throw YamlTypeError(QStringLiteral("expected %1, found %2 '%3'")
                            .arg(QLatin1String(wanted), value.kindName(), value.textForm().left(80)));
}

} // namespace

bool YamlValue::asBool() const {
    if (!isBool()) mismatch(*this, "bool");
    return std::get<bool>(m_value);
}

std::int64_t YamlValue::asInt() const {
    if (!isInt()) mismatch(*this, "int");
    return std::get<std::int64_t>(m_value);
}

double YamlValue::asReal() const {
    if (!isReal()) mismatch(*this, "double");
    return std::get<double>(m_value);
}

const QString& YamlValue::asText() const {
    if (!isText()) mismatch(*this, "text");
    return std::get<QString>(m_value);
}

const YamlList& YamlValue::asList() const {
    if (!isList()) mismatch(*this, "list");
    return std::get<YamlList>(m_value);
}

const YamlMap& YamlValue::asMap() const {
    if (!isMap()) mismatch(*this, "map");
    return std::get<YamlMap>(m_value);
}

// The map case breaks to the final return, so every kind returns a name.
QString YamlValue::kindName() const {
    switch (kind()) {
    case Kind::null: return QStringLiteral("null");
    case Kind::boolean: return QStringLiteral("bool");
    case Kind::integer: return QStringLiteral("int");
    case Kind::real: return QStringLiteral("double");
    case Kind::text: return QStringLiteral("text");
    case Kind::list: return QStringLiteral("list");
    case Kind::map: break;
    }
    return QStringLiteral("map");
}

// Lists and maps recurse into their items and show keys of any kind; texts inside them are not
// quoted.
QString YamlValue::textForm() const {
    switch (kind()) {
    case Kind::null: return QStringLiteral("null");
    case Kind::boolean: return asBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::integer: return QString::number(asInt());
    case Kind::real: return realToText(asReal());
    case Kind::text: return asText();
    case Kind::list: {
        QString out = QStringLiteral("[");
        bool first = true;
        for (const YamlValue& item : asList()) {
            if (!first) out += QStringLiteral(", ");
            first = false;
            out += item.textForm();
        }
        return out + u']';
    }
    case Kind::map: break;
    }
    QString out = QStringLiteral("{");
    bool first = true;
    for (const auto& [key, value] : asMap()) {
        if (!first) out += QStringLiteral(", ");
        first = false;
        out += key.textForm() + QStringLiteral(": ") + value.textForm();
    }
    return out + u'}';
}

// std::to_chars gives the shortest text that reads back as the same double. ".0" is added only
// when that text has neither a point nor an 'e', so 3.0 gives "3.0" and 1e20 gives "1e+20".
QString realToText(double value) {
    if (std::isnan(value)) return QStringLiteral(".nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral(".inf") : QStringLiteral("-.inf");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}
