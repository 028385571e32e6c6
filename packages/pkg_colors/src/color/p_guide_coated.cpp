#include "pkg_colors/src/color/p_guide_coated.h"

#include "pkg_colors/src/color/color_rows.h"

namespace {

// Five named colours first, then the numbers, then the other named colours.
constexpr ColorRow kRows[] = {
#include "pkg_colors/src/color/p_guide_coated.inc"
};

} // namespace

const std::shared_ptr<ColorList>& detail::aGUIDE_COATED() { return sortedColorList<kRows>(); }

const ColorTable& p_guide_coated() { return colorTableOver<detail::aGUIDE_COATED>(); }
