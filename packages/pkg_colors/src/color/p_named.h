#pragma once
// The X11 colour names: one entry per code, name and full name alike.

#include "pkg_colors/src/vo/color_table.h"

#include <memory>

// Built on its first read on a thread, kept for the thread's life.
const ColorTable& p_named();

namespace detail {
// The sorted entry list of p_named, the table's very colors.
const std::shared_ptr<ColorList>& aNAMED();
} // namespace detail
