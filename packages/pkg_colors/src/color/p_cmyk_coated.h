#pragma once
// The process colours for coated stock: 179 pages of 16, "P 1-1 C" (full name "P 001-01 C").

#include "pkg_colors/src/vo/color_table.h"

#include <memory>

// Built on its first read on a thread, kept for the thread's life.
const ColorTable& p_cmyk_coated();

namespace detail {
// The sorted entry list of p_cmyk_coated, the table's very colors.
const std::shared_ptr<ColorList>& aCMYK_COATED();
} // namespace detail
