// What the window does so that every number can be read and every control
// explained: the text of a sheet entry for the error box's hint. The rest
// (column widths, the grids growing with the window, tooltips, the objective
// row's convention) are TForm1's own, in reading.cpp.
#pragma once

#include <string>

#include "sheet/sheet.h"

namespace window {

// The text of `entry` on `sheet` (a grid cell in grid coordinates, or the
// value box).
[[nodiscard]] std::string entryTextOf(const sheet::Sheet& sheet, const sheet::Entry& entry);

}  // namespace window
