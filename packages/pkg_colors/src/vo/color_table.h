#pragma once
// A colour table: its entries and a map from lookup name to hex code.

#include "pkg_colors/src/vo/color_entry.h"

#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

// Text-to-text map that keeps its keys in insertion order.
class Name2HexMap {
public:
    void reserve(qsizetype n);
    // A key met again keeps its place and takes the new value.
    void insertOrAssign(const QString& key, const QString& value);
    // The value of key, or nullptr.
    const QString* find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    // The value of key, or the empty text.
    QString value(const QString& key) const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    std::vector<std::pair<QString, QString>> m_entries;
    QHash<QString, qsizetype> m_index;
};

struct ColorTable {
    // Keeps that very list (shared, not copied) and maps every lookup name to
    // its hex in list order; a later entry of the same name wins. The map holds
    // the codes as they are now, later changes to the entries do not reach it.
    explicit ColorTable(std::shared_ptr<ColorList> colors);

    const std::shared_ptr<ColorList> colors;
    const Name2HexMap name2hex;
};
