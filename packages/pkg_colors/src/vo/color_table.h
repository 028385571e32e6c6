#pragma once
// A colour table: its entries and a map from lookup name to hex code.

#include "pkg_colors/src/vo/color_entry.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Text-to-text map that keeps its keys in insertion order. Open addressing
// over one array of indices: one allocation per table, not one per key.
class Name2HexMap {
public:
    void reserve(qsizetype n);
    // A key met again keeps its place and takes the new value.
    void insertOrAssign(const QString& key, const QString& value);
    // The value of key, or nullptr.
    const QString* find(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }
    // The value of key, or the empty text.
    QString value(QStringView key) const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    // The slot that holds key, or the empty slot where it would go.
    size_t slotOf(QStringView key) const;
    void rehash(size_t slotCount);

    std::vector<std::pair<QString, QString>> m_entries;
    std::vector<std::int32_t> m_slots; // index into m_entries, -1 for empty; a power of two long
};

struct ColorTable {
    // Keeps that very list (shared, not copied) and maps every lookup name to
    // its hex in list order; a later entry of the same name wins. The map holds
    // the codes as they are now, later changes to the entries do not reach it.
    explicit ColorTable(std::shared_ptr<ColorList> colors);

    const std::shared_ptr<ColorList> colors;
    const Name2HexMap name2hex;
};
