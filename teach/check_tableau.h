// "Check tableau": compares a tableau the user typed into the sheet with the
// exact tableau, in the basis the user typed, of the last problem shown.
//
// The cells compared, N in all: the coefficients (j, i) of StringGrid1, the
// objective row (j, 0) of StringGrid3 and the right-hand sides (0, i) of
// StringGrid4 for i = 1 ... numR, j = 1 ... numS of the shown tableau, and
// the value box Edit1. The basis is read from StringGrid2 (0, i) and not
// compared.
//
// A typed cell is right when it reads (textToRational) as exactly the entry,
// or when it is a decimal with at least two decimals that equals the entry
// rounded half away from zero to that many decimals. The decimals of a text
// are the digits after its separator, less its exponent: "0.333" has 3,
// "3.33E-1" has 3, "1.5E-7" has 8, "12.5E1" has 0. For an entry of 1/3:
// "1/3", "0.33", "0.333", "0.333333333333333" are right; "0.34", "0.3", "0"
// and "0.330" are not. The grids' own text of the entry (its nearest double
// to 15 digits) is right as well, also where that differs in the last digit
// from the entry rounded: "0.705882352941177" for 12/17, and so is the
// fractions view's text of it ("3…", fractionViewText). An empty cell reads
// as 0, as in the build; a text that is not a number is a wrong cell. In
// the objective row and the value box of a Big-M tableau (ExactTableau::big)
// a cell reads as a + bM ("3 - 2M", "-M"; number_text::splitBigMText), right
// when both parts are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lp/program.h"
#include "sheet/sheet.h"
#include "tableau/exact_tableau.h"

namespace teach {

enum class CheckedGrid { Coefficients, Objective, RightHandSides, ValueBox };

// One compared cell, addressed as in its grid: Coefficients (j, i),
// Objective (j, 0), RightHandSides (0, i); the value box (0, 0).
struct CellAt {
  CheckedGrid grid = CheckedGrid::Coefficients;
  int col = 0;
  int row = 0;
  friend bool operator==(const CellAt&, const CellAt&) = default;
};

struct CheckResult {
  std::vector<CellAt> differing;  // in the order Coefficients (row by row),
                                  // Objective, RightHandSides, ValueBox
  int compared = 0;               // N
  std::string message;            // "All N cells are right." or
                                  // "K of N cells differ from the tableau in this basis."
};

// True when `typed` counts as the value `entry` (see above).
//   typedCellIsRight("0.33", 1/3, ".") -> true;  typedCellIsRight("0.34", 1/3, ".") -> false
[[nodiscard]] bool typedCellIsRight(std::string_view typed, const lp::Rational& entry,
                                    std::string_view separator);

// `entry` rounded half away from zero to `decimals` decimals.
//   roundHalfAway(5/2000, 3) -> 3/1000;  roundHalfAway(-5/2000, 3) -> -3/1000
[[nodiscard]] lp::Rational roundHalfAway(const lp::Rational& entry, int decimals);

// `shown` taken in `basis` (basis[i] the variable basic in row i, 1 ... numR;
// basis[0] ignored) by pivots on the basic columns: the exact tableau whose
// basic columns are unit columns, with the objective row and value as the
// method forms them. Throws checkBasis's error for a basis that cannot be one.
// With `stop`, ends in tableau::Cancelled once it is set.
[[nodiscard]] tableau::ExactTableau tableauInBasis(const tableau::ExactTableau& shown,
                                                   const std::vector<int>& basis,
                                                   const tableau::StopFlag* stop = nullptr);

// Checks the sheet against `lastShown` in the basis typed in StringGrid2.
// Changes no cell. An empty basis cell throws core::Error("Doplň indexy do
// bázy!"), a basis text that is not a whole number the conversion's error,
// and a basis that cannot be one checkBasis's error, as "Simplex method" does.
[[nodiscard]] CheckResult checkTableau(const tableau::ExactTableau& lastShown,
                                       const sheet::Sheet& sheet, std::string_view separator,
                                       const tableau::StopFlag* stop = nullptr);

}  // namespace teach
