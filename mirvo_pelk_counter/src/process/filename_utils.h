#pragma once
// Print format keys taken from file names, and the small ordered maps keyed
// by them (TSV totals, sheet counts): formats stay in the order first met.

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// "WxH" in millimetres from the first "<digits>x<digits>" in the name (either
// case of the x, digits as written), else "unknown".
QString printFormatOf(const QString& fileName);

template <typename V>
class FormatMap {
public:
    using Entry = std::pair<QString, V>;

    FormatMap() = default;
    FormatMap(std::initializer_list<Entry> entries) : m_entries(entries) {}

    // The value under key; a new key is appended with a default value.
    V& operator[](const QString& key) {
        for (Entry& e : m_entries) {
            if (e.first == key) return e.second;
        }
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }

    const V* find(const QString& key) const {
        for (const Entry& e : m_entries) {
            if (e.first == key) return &e.second;
        }
        return nullptr;
    }

    bool contains(const QString& key) const { return find(key) != nullptr; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    friend bool operator==(const FormatMap&, const FormatMap&) = default;

private:
    // A production folder has a handful of formats: a linear search beats hashing.
    std::vector<Entry> m_entries;
};
