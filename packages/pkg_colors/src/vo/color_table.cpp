/*
 * Implements the open-addressed name map and builds each table's map from its list. Pairs are kept
 * in one vector in insertion order; the slot array holds indexes into that vector and is probed
 * linearly from the key's hash. reserve rebuilds the slots whenever they would pass half full.
 */
#include "pkg_colors/src/vo/color_table.h"

#include <QHashFunctions>

namespace {

constexpr std::int32_t kEmpty = -1;

} // namespace

void Name2HexMap::reserve(qsizetype n) {
    m_entries.reserve(size_t(n));
    // At most half full, so probes stay short.
    size_t count = 16;
    while (count < size_t(n) * 2) count *= 2;
    // The slot array never shrinks; a smaller request keeps the current slots.
    if (count > m_slots.size()) rehash(count);
}

void Name2HexMap::rehash(size_t slotCount) {
    m_slots.assign(slotCount, kEmpty);
    // Entry positions stay as they are; only the slots are placed again, each key landing on the
    // first empty slot it probes.
    for (size_t i = 0; i < m_entries.size(); ++i) m_slots[slotOf(m_entries[i].first)] = std::int32_t(i);
}

size_t Name2HexMap::slotOf(QStringView key) const {
    const size_t mask = m_slots.size() - 1;
    // The mask works because the slot count is a power of two; on a collision, probing moves on
    // one slot at a time and wraps around.
    size_t slot = qHash(key, 0) & mask;
    while (m_slots[slot] != kEmpty && m_entries[size_t(m_slots[slot])].first != key) slot = (slot + 1) & mask;
    return slot;
}

void Name2HexMap::insertOrAssign(const QString& key, const QString& value) {
    // Grows before searching, so the probe always finds an empty slot and the array stays at most
    // half full.
    if ((m_entries.size() + 1) * 2 > m_slots.size()) reserve(qsizetype(m_entries.size() + 1) * 2);
    const size_t slot = slotOf(key);
    if (m_slots[slot] != kEmpty) {
        m_entries[size_t(m_slots[slot])].second = value;
        return;
    }
    m_slots[slot] = std::int32_t(m_entries.size());
    m_entries.emplace_back(key, value);
}

const QString* Name2HexMap::find(QStringView key) const {
    // A map that was never reserved has no slots, and without this check slotOf would index an
    // empty vector.
    if (m_slots.empty()) return nullptr;
    const std::int32_t index = m_slots[slotOf(key)];
    return index == kEmpty ? nullptr : &m_entries[size_t(index)].second;
}

QString Name2HexMap::value(QStringView key) const {
    const QString* v = find(key);
    return v ? *v : QString();
}

namespace {

Name2HexMap mapNames(const ColorList& colors) {
    Name2HexMap map;
    map.reserve(qsizetype(colors.size()));
    // The loop follows list order, so a duplicate name keeps its first place and takes the later
    // hex.
    for (const ColorEntry& e : colors) map.insertOrAssign(e.name, e.hex);
    return map;
}

} // namespace

ColorTable::ColorTable(std::shared_ptr<ColorList> list) : colors(std::move(list)), name2hex(mapNames(*colors)) {}
