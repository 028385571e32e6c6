#pragma once
// The guide colours for coated paper: "100 C" (full name "0100 C") to "7771 C", and 46 named ones.

#include "pkg_colors/src/vo/color_table.h"

#include <memory>

// Built on its first read on a thread, kept for the thread's life.
const ColorTable& p_guide_coated();

namespace detail {
// The sorted entry list of p_guide_coated, the table's very colors.
const std::shared_ptr<ColorList>& aGUIDE_COATED();
} // namespace detail
