// The simplex steps on the tableau, and the solve command that drives them.
//
// The problem. With the tableau as built from the sheet, the constraint rows
// are equations over x1 ... x(numS) >= 0, and row 0 is the objective equation
//   x0 + sum_j d_j x_j = r     (shown as d_j for "min", -d_j for "max"),
// so that at the basic solution (non-basic variables 0) the objective
// z = c.x - v equals r. "min" minimises z, "max" maximises it. In both cases an
// objective-row entry as shown that is positive means that raising its
// variable improves z: a tableau is optimal when it is in canonical form for
// its basis, every right-hand side is >= 0 and no shown entry is positive.
//
// The rules, in the order RowRule tries them:
//  1. Canonical form. The user's basic columns need not be unit columns; each
//     is made one by a pivot on its row (or, where that entry is zero, on the
//     unfinished row with the largest entry, the two rows swapping their basic
//     variables). A column that is already a unit column takes no step.
//  2. Dual simplex (Lemke 1954), when a right-hand side is negative but no
//     objective entry is positive: the most negative row leaves, the entering
//     column keeps the objective row non-positive. A row with no negative
//     entry proves that no feasible point exists.
//  3. Phase one without artificial variables (the composite rule, Maros,
//     "Computational Techniques of the Simplex Method", 2003, ch. 9), when
//     neither holds: the entering column lowers the sum of the infeasible
//     right-hand sides; the ratio test keeps feasible rows feasible and may
//     stop at an infeasible row reaching zero, so the infeasible set only
//     shrinks. When no column lowers that sum, the sum of the infeasible rows
//     proves infeasibility.
//  4. Primal simplex with steepest-edge pricing (Goldfarb and Reid 1977,
//     computed exactly from the tableau at each step), the ratio test breaking
//     ties by the largest pivot. A column with no positive entry is an
//     unbounded direction.
// Every step whose ratio is zero (a degenerate step) uses Bland's rule instead
// (Bland 1977: smallest index entering, ties leaving by smallest basic index;
// in rule 2 the dual form). A degenerate run is then a run of Bland steps,
// which never repeats a basis, and every other step strictly improves the
// objective (phase one: the infeasibility), so the solve always ends.
//
// Round-off: every update goes through sumWithoutRoundOff (tableau.h), and the
// pivot column is set to exact 0 and 1, so the grids show 0 where exact
// arithmetic gives 0.
#pragma once

#include <string_view>

#include "core/user_dialogs.h"
#include "sheet/sheet.h"
#include "tableau/tableau.h"

namespace tableau {

// The one place where the zero tests are set. Decisions compare with
// kRelativeTolerance times the largest magnitude of the kind of entry involved
// in the starting tableau (coefficients, right-hand sides, objective row):
// 1e-9 lies far above the round-off a few hundred pivots leave on ordinary data
// (about 1e-14 relative) and far below any difference a user types.
inline constexpr double kRelativeTolerance = 1e-9;

// Checks that the basis can be one: every index of a constraint row names a
// variable 1 ... numS, none twice, and their columns are independent. Throws
// core::Error naming the row and the index otherwise. Sets the tolerances
// from the tableau as it stands.
void checkBasis(Tableau& t);

// True when the tableau is optimal (see above).
[[nodiscard]] bool optimal(Tableau& t);

// Chooses the next pivot (steps.pivotRow, steps.pivotCol), or sets noSolution
// when the problem is unbounded or has no feasible point.
void RowRule(Tableau& t);

// Pivots on (steps.pivotRow, steps.pivotCol): matrix and basis become the
// tableau and basis after the step.
void Transformation(Tableau& t);

// The "Simplex method" command: builds the starting tableau, then steps until
// optimal or no solution, showing the tableau and the message "Steps" after
// every step, and lists the solution in Memo1.
void Button3Click(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator);

}  // namespace tableau
