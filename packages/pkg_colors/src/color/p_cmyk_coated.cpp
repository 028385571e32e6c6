/*
 * Builds the coated process table from its constant rows through the shared sorted-list and table
 * builders.
 */
#include "pkg_colors/src/color/p_cmyk_coated.h"

#include "pkg_colors/src/color/color_rows.h"

namespace {

// Page by page, position by position.
constexpr ColorRow kRows[] = {
#include "pkg_colors/src/color/p_cmyk_coated.inc"
};

} // namespace

const std::shared_ptr<ColorList>& detail::aCMYK_COATED() { return sortedColorList<kRows>(); }

// The table reads its colours from the very list aCMYK_COATED returns.
const ColorTable& p_cmyk_coated() { return colorTableOver<detail::aCMYK_COATED>(); }
