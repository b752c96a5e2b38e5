// Reading the problem the sheet states into an lp::Program, for saving.
#pragma once

#include <string_view>

#include "lp/program.h"
#include "sheet/sheet.h"

namespace problem_file {

// The sheet's problem: the type, the size from the spinners, the objective
// coefficients from StringGrid3, v from Edit1, the constraint rows from
// StringGrid1 and StringGrid4, the basis from StringGrid2. An empty number
// cell (or an empty Edit1) is 0; nothing is written into the sheet. Numbers
// are read exactly ("0.1" is 1/10, "1/3" a third) with `separator`.
// Throws core::Error naming the cell, before anything is saved:
//   "Cell x3 of constraint 2 is not a number: 'abc'"
//   "Cell x1 of the objective is not a number: 'abc'"
//   "The right-hand side of constraint 2 is not a number: 'abc'"
//   "The value box is not a number: 'abc'"
//   "The basis index of constraint 2 is missing"
//   "The basis index of constraint 2 is not a whole number: 'abc'"
[[nodiscard]] lp::Program readSheet(sheet::Sheet& sheet, std::string_view separator);

}  // namespace problem_file
