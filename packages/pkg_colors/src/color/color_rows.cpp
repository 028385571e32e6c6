#include "pkg_colors/src/color/color_rows.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace {

// A text over constant data: no allocation, no copy.
QString constantText(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// Rows come mostly in order, so this merges the ordered runs they hold rather
// than sorting from scratch. Full names are unique ignoring case, so any
// correct sort gives this same order.
void sortByFullName(ColorList& list) {
    const auto before = [](const ColorEntry& a, const ColorEntry& b) { return compareFullNamesIgnoringCase(a, b) < 0; };
    std::vector<size_t> bounds{0};
    for (size_t i = 1; i < list.size(); ++i) {
        if (before(list[i], list[i - 1])) bounds.push_back(i);
    }
    bounds.push_back(list.size());
    while (bounds.size() > 2) {
        std::vector<size_t> merged{0};
        size_t r = 0;
        for (; r + 2 < bounds.size(); r += 2) {
            const auto at = [&](size_t k) { return list.begin() + std::ptrdiff_t(bounds[k]); };
            std::inplace_merge(at(r), at(r + 1), at(r + 2), before);
            merged.push_back(bounds[r + 2]);
        }
        if (r + 1 < bounds.size()) merged.push_back(bounds.back()); // an odd run waits for the next round
        bounds = std::move(merged);
    }
}

} // namespace

std::shared_ptr<ColorList> buildColorList(std::span<const ColorRow> rows) {
    auto list = std::make_shared<ColorList>();
    list->reserve(rows.size());
    for (const ColorRow& row : rows) {
        const QString fullName = constantText(row.fullName);
        list->emplace_back(constantText(row.hex), fullName, row.name.empty() ? fullName : constantText(row.name));
    }
    sortByFullName(*list);
    return list;
}
