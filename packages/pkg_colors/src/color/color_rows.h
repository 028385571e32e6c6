#pragma once
// The constant rows the colour tables are built from (the p_*.inc files,
// written by tools/generate_tables.py). The texts are program data: entries
// refer to them without copying.

#include "pkg_colors/src/vo/color_table.h"

#include <memory>
#include <span>
#include <string_view>

struct ColorRow {
    std::u16string_view hex;
    std::u16string_view fullName;
    std::u16string_view name = {}; // empty: the lookup name is the full name itself
};

// One entry per row, in row order, then sorted by full name ignoring case.
std::shared_ptr<ColorList> buildColorList(std::span<const ColorRow> rows);

namespace detail {
// A list just built on this thread: its codes upper-cased if colorsInit ran here.
std::shared_ptr<ColorList> madeOnThisThread(std::shared_ptr<ColorList> list);
} // namespace detail

// The sorted list of one table's rows, built on its first use on a thread.
template <const auto& Rows>
const std::shared_ptr<ColorList>& sortedColorList() {
    thread_local const std::shared_ptr<ColorList> list = detail::madeOnThisThread(buildColorList(Rows));
    return list;
}

// The table over one such list, made on its first use on a thread.
template <const std::shared_ptr<ColorList>& (*List)()>
const ColorTable& colorTableOver() {
    thread_local const ColorTable table(List());
    return table;
}
