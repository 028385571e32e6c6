/*
 * Builds the RAL table from its constant rows through the shared sorted-list and table builders.
 */
#include "pkg_colors/src/color/p_ral.h"

#include "pkg_colors/src/color/color_rows.h"

namespace {

// By ascending number.
constexpr ColorRow kRows[] = {
#include "pkg_colors/src/color/p_ral.inc"
};

} // namespace

const std::shared_ptr<ColorList>& detail::aRAL() { return sortedColorList<kRows>(); }

// The table shares the vector that aRAL hands out.
const ColorTable& p_ral() { return colorTableOver<detail::aRAL>(); }
