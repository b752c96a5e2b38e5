// Which entry of the sheet a failed starting-tableau build could not convert.
//
// The build reads the sheet in a fixed order (each row's basis index, its
// right-hand side and its coefficients, then the value box, the objective
// coefficients, and the objective cells of the basic variables) and stops at
// the first text that does not convert. Every entry read before it converted,
// so the first entry in that order whose conversion fails, with the same
// message, is the one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sheet/sheet.h"

namespace window {

struct SheetEntry {
  enum class Control { StringGrid1, StringGrid2, StringGrid3, StringGrid4, Edit1 };
  Control control = Control::Edit1;
  int col = 0;  // grid coordinates, header row included
  int row = 0;
};

// The entry whose conversion fails with `message`, read as the build reads
// it; nothing when the failure was not a conversion of an entry (an empty
// basis cell, an index out of bounds, an overflow of a computed sum).
//   cell (2, 3) of StringGrid1 holding "two", message
//   "'two' is not a valid floating point value" -> StringGrid1, (2, 3)
[[nodiscard]] std::optional<SheetEntry> findFailingEntry(sheet::Sheet& sheet, const std::string& message,
                                                         std::string_view separator);

}  // namespace window
