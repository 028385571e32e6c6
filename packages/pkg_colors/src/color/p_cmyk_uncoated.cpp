/*
 * Builds the uncoated process table from its constant rows; the table reads its colours from the
 * very list aCMYK_UNCOATED returns.
 */
#include "pkg_colors/src/color/p_cmyk_uncoated.h"

#include "pkg_colors/src/color/color_rows.h"

namespace {

// Page by page, position by position.
constexpr ColorRow kRows[] = {
#include "pkg_colors/src/color/p_cmyk_uncoated.inc"
};

} // namespace

const std::shared_ptr<ColorList>& detail::aCMYK_UNCOATED() { return sortedColorList<kRows>(); }

const ColorTable& p_cmyk_uncoated() { return colorTableOver<detail::aCMYK_UNCOATED>(); }
