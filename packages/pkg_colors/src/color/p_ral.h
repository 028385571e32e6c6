#pragma once
// The RAL colours, "RAL 1000" to "RAL 9023".

#include "pkg_colors/src/vo/color_table.h"

#include <memory>

// Built on its first read on a thread, kept for the thread's life.
const ColorTable& p_ral();

namespace detail {
// The sorted entry list of p_ral, the table's very colors.
const std::shared_ptr<ColorList>& aRAL();
} // namespace detail
