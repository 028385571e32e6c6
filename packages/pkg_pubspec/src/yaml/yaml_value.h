#pragma once
// The values a YAML document holds: null, bool, whole number, real number,
// text, list, and map with keys of any kind in document order.

#include <QHash>
#include <QString>
#include <concepts>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

class YamlValue;

using YamlList = std::vector<YamlValue>;

class YamlMap {
public:
    using Entry = std::pair<YamlValue, YamlValue>;

    YamlMap();
    YamlMap(const YamlMap&);
    YamlMap(YamlMap&&) noexcept;
    YamlMap& operator=(const YamlMap&);
    YamlMap& operator=(YamlMap&&) noexcept;
    ~YamlMap();

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    bool contains(const QString& key) const { return find(key) != nullptr; }
    bool contains(const YamlValue& key) const { return find(key) != nullptr; }
    const YamlValue* find(const QString& key) const;
    const YamlValue* find(const YamlValue& key) const;
    // The value under key, or null when the key is absent.
    YamlValue value(const QString& key) const;

    // Replaces the value of an existing key in its place, else appends.
    void set(const QString& key, YamlValue value);
    void set(YamlValue key, YamlValue value);
    void remove(const QString& key);
    void clear();

    friend bool operator==(const YamlMap& a, const YamlMap& b);

private:
    // Position of key, or -1.
    qsizetype indexOf(const YamlValue& key) const;
    void reindex();

    std::vector<Entry> m_entries;
    QHash<QString, qsizetype> m_textIndex; // text keys -> position
};

class YamlValue {
public:
    enum class Kind { null, boolean, integer, real, text, list, map };

    YamlValue() = default;
    YamlValue(std::nullptr_t) {}
    YamlValue(bool b) : m_value(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    YamlValue(T n) : m_value(std::int64_t(n)) {}
    YamlValue(double d) : m_value(d) {}
    YamlValue(QString s) : m_value(std::move(s)) {}
    YamlValue(const char* s) : m_value(QString::fromUtf8(s)) {}
    YamlValue(YamlList list) : m_value(std::move(list)) {}
    YamlValue(YamlMap map) : m_value(std::move(map)) {}

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::null; }
    bool isBool() const { return kind() == Kind::boolean; }
    bool isInt() const { return kind() == Kind::integer; }
    bool isReal() const { return kind() == Kind::real; }
    bool isText() const { return kind() == Kind::text; }
    bool isList() const { return kind() == Kind::list; }
    bool isMap() const { return kind() == Kind::map; }

    // Each throws YamlTypeError when the value is of another kind.
    bool asBool() const;
    std::int64_t asInt() const;
    double asReal() const;
    const QString& asText() const;
    const YamlList& asList() const;
    const YamlMap& asMap() const;

    // The value's text: a text as it is, "null", "true", "42", "1.5",
    // ".inf", and lists and maps in flow form ("[a, 1]", "{k: v}").
    QString textForm() const;
    // "null", "bool", "int", "double", "text", "list" or "map".
    QString kindName() const;

    friend bool operator==(const YamlValue& a, const YamlValue& b) { return a.m_value == b.m_value; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, QString, YamlList, YamlMap> m_value;
};

// A real number in the shortest text that reads back as the same number,
// always with a point or an exponent; ".inf", "-.inf" and ".nan".
QString realToText(double value);
