// Writing the tableau into the sheet, and the solution list.
#pragma once

#include <string_view>

#include "sheet/sheet.h"
#include "tableau/tableau.h"

namespace tableau {

// Writes the coefficients into StringGrid1, the objective row into
// StringGrid3, the objective value into Edit1, the right-hand sides into
// StringGrid4 and the basis into StringGrid2. Headers, column 0 and cell
// (0, 0) of StringGrid3 are never written; cells beyond the size keep theirs.
void ShowTable(const Tableau& t, sheet::Sheet& sheet, std::string_view separator);

// Replaces Memo1 with "No optimal solution", or with one line
// "x[<basis i>]=<b_i>" for each constraint row in order.
//   basis 3, right-hand side 2.5, separator "," -> "x[3]=2,5"
void showSolution(const Tableau& t, sheet::Sheet& sheet, std::string_view separator);

}  // namespace tableau
