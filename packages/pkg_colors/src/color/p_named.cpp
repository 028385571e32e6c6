#include "pkg_colors/src/color/p_named.h"

#include "pkg_colors/src/color/color_rows.h"

namespace {

// The X11 names in their own order, which is already sorted.
constexpr ColorRow kRows[] = {
#include "pkg_colors/src/color/p_named.inc"
};

} // namespace

const std::shared_ptr<ColorList>& detail::aNAMED() { return sortedColorList<kRows>(); }

const ColorTable& p_named() { return colorTableOver<detail::aNAMED>(); }
