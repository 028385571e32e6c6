#include "pkg_colors/src/vo/color_table.h"

void Name2HexMap::reserve(qsizetype n) {
    m_entries.reserve(size_t(n));
    m_index.reserve(n);
}

void Name2HexMap::insertOrAssign(const QString& key, const QString& value) {
    const auto it = m_index.constFind(key);
    if (it != m_index.cend()) {
        m_entries[size_t(*it)].second = value;
        return;
    }
    m_index.insert(key, size());
    m_entries.emplace_back(key, value);
}

const QString* Name2HexMap::find(const QString& key) const {
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_entries[size_t(*it)].second;
}

QString Name2HexMap::value(const QString& key) const {
    const QString* v = find(key);
    return v ? *v : QString();
}

namespace {

Name2HexMap mapNames(const ColorList& colors) {
    Name2HexMap map;
    map.reserve(qsizetype(colors.size()));
    for (const ColorEntry& e : colors) map.insertOrAssign(e.name, e.hex);
    return map;
}

} // namespace

ColorTable::ColorTable(std::shared_ptr<ColorList> list) : colors(std::move(list)), name2hex(mapNames(*colors)) {}
