// Writing the tableau into the sheet, and the solution list.
//
// Both write decimals by default: the number text of each entry of matrix.
// In the fractions view they write the exact entry instead ("p/q" in lowest
// terms or a whole number, decimals where that would pass 15 digits, with
// "…" after them where they are rounded: fractionViewText); a
// tableau known only as doubles (a loaded one) shows each double's own exact
// value there, so the decimals of a loaded "0.1" stay "0.1".
#pragma once

#include <string>
#include <string_view>

#include "sheet/sheet.h"
#include "tableau/tableau.h"

namespace tableau {

// The text of entry (i, j) as the grids show it.
//   exact 1/3, decimals -> "0.333333333333333"; fractions -> "1/3"
[[nodiscard]] std::string entryText(const Tableau& t, int i, int j, std::string_view separator,
                                    bool fractions);

// Writes the coefficients into StringGrid1, the objective row into
// StringGrid3, the objective value into Edit1, the right-hand sides into
// StringGrid4 and the basis into StringGrid2. Headers, column 0 and cell
// (0, 0) of StringGrid3 are never written; cells beyond the size keep theirs.
void ShowTable(const Tableau& t, sheet::Sheet& sheet, std::string_view separator,
               bool fractions = false);

// Replaces Memo1 with "No optimal solution" and the reason of the solve's
// outcome (outcomeReason) as a second line, or with one line
// "x[<basis i>]=<b_i>" for each constraint row in order.
//   basis 3, right-hand side 2.5, separator "," -> "x[3]=2,5"
//   basis 3, right-hand side 5/2, fractions     -> "x[3]=5/2"
void showSolution(const Tableau& t, sheet::Sheet& sheet, std::string_view separator,
                  bool fractions = false);

}  // namespace tableau
