#include "pkg_colors/src/color/p_guide_uncoated.h"

#include "pkg_colors/src/color/color_rows.h"

namespace {

// In the order of the coated guide's rows.
constexpr ColorRow kRows[] = {
#include "pkg_colors/src/color/p_guide_uncoated.inc"
};

} // namespace

const std::shared_ptr<ColorList>& detail::aGUIDE_UNCOATED() { return sortedColorList<kRows>(); }

const ColorTable& p_guide_uncoated() { return colorTableOver<detail::aGUIDE_UNCOATED>(); }
