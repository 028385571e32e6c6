#pragma once
// The guide colours for uncoated paper, as the coated ones with " U"; greys 1 to 9 write two digits in
// their full names ("Cool Gray 01 U", looked up as "Cool Gray 1 U").

#include "pkg_colors/src/vo/color_table.h"

#include <memory>

// Built on its first read on a thread, kept for the thread's life.
const ColorTable& p_guide_uncoated();

namespace detail {
// The sorted entry list of p_guide_uncoated, the table's very colors.
const std::shared_ptr<ColorList>& aGUIDE_UNCOATED();
} // namespace detail
