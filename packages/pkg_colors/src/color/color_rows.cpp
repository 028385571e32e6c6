#include "pkg_colors/src/color/color_rows.h"

#include <QString>
#include <algorithm>

namespace {

// A text over constant data: no allocation, no copy.
QString constantText(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

} // namespace

std::shared_ptr<ColorList> buildColorList(std::span<const ColorRow> rows) {
    auto list = std::make_shared<ColorList>();
    list->reserve(rows.size());
    for (const ColorRow& row : rows) {
        const QString fullName = constantText(row.fullName);
        list->emplace_back(constantText(row.hex), fullName, row.name.empty() ? fullName : constantText(row.name));
    }
    // Full names are unique ignoring case, so the order needs no stable sort.
    // Most tables list their rows in order already; checking is cheaper than sorting.
    const auto before = [](const ColorEntry& a, const ColorEntry& b) { return compareFullNamesIgnoringCase(a, b) < 0; };
    if (!std::is_sorted(list->begin(), list->end(), before)) std::sort(list->begin(), list->end(), before);
    return list;
}
