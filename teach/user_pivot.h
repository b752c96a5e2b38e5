// "Pivot here": one exact pivot on an entry the user chose, and what kind of
// step it was.
//
// The kind is judged in this order, comparing the tableau before and after:
//  1. NotFeasible: a right-hand side that was not negative now is;
//     `negativeRow` is the first such row;
//  2. Worse: the objective value moves away from the optimum's direction: up
//     for "min", down for "max" (the value entry is z = c.x - v of the basic
//     solution for both types; only the objective row's other entries carry
//     the "max" sign);
//  3. MethodsChoice: the pivot is the step "Simplex method" would make next
//     from the tableau before it (tableau::nextStep with the pricing the
//     solve uses, Tableau::pricing);
//  4. otherwise a valid step: ValidMethodElsewhere, naming the method's own
//     choice; ValidAlreadyOptimal, when the tableau was already optimal; or
//     ValidMethodStops, when the method would stop there with no optimum.
//
// The message the box shows names the pivot, then the kind, and ends with a
// period:
//   "Pivot on row 2, x3: the method's own choice."
//   "Pivot on row 1, x2: the right-hand side of row 3 is now negative: this tableau is not feasible."
//   "Pivot on row 1, x1: the objective gets worse."
//   "Pivot on row 1, x1: a valid step, though the method would pivot on row 2, x4."
//   "Pivot on row 1, x1: a valid step, though the tableau was already optimal."
//   "Pivot on row 1, x1: a valid step, though the method would stop here: the problem has no optimal solution."
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "sheet/sheet.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"
#include "tableau/tableau.h"
#include "teach/sheet_problem.h"
#include "teach/sheet_state.h"

namespace teach {

enum class PivotKind {
  NotFeasible,
  Worse,
  MethodsChoice,
  ValidMethodElsewhere,
  ValidAlreadyOptimal,
  ValidMethodStops,
};

struct PivotVerdict {
  PivotKind kind = PivotKind::MethodsChoice;
  lp::Step step;                          // the pivot made, kind User
  int negativeRow = 0;                    // NotFeasible: the first newly negative row
  std::optional<lp::Step> methodStep;     // the method's next step from the tableau before
  std::string message;                    // the whole text of the message box
};

// Pivots `current` exactly on entry (row, col), row 1 ... numR, col 1 ...
// numS, and judges the step (see above). When x(col) is basic in another row
// s (possible only before the tableau is in canonical form), the variable
// basic in `row` moves to row s, as the method's own canonical steps do.
// Throws core::Error("The pivot entry is zero.") for a zero entry, and
// core::Error("There is no entry at row <row>, column <col>.") outside the
// tableau, and checkBasis's error when the basis of `current` cannot be one;
// `current` is then unchanged.
// With `stop`, the pivot may end in tableau::Cancelled, `current` then part
// pivoted: pivot a copy.
[[nodiscard]] PivotVerdict userPivot(tableau::ExactTableau& current, int row, int col,
                                     tableau::Pricing pricing = tableau::Pricing::SteepestEdge,
                                     const tableau::StopFlag* stop = nullptr);

// The "Pivot here" command on entry (row, col) of the coefficient grid, with
// what the window keeps: pivots the tableau the sheet holds (readSheet) or,
// for a new problem, its starting tableau built from the sheet on a copy
// (which makes it the kept problem), with t.pricing (userPivot). The
// pivoted tableau becomes t.exact and t.matrix, is shown in the grids and
// the value box (ShowTable) and ends problem.path; the solution list, which
// belonged to the tableau before, is emptied; the verdict's message is shown
// through `dialogs`. A refusal throws before anything changes; an abandoned
// build (an empty basis cell, its message shown) gives nothing and changes
// nothing. The pivot runs through `work`; cancelled, it changes nothing and
// throws tableau::Cancelled.
std::optional<PivotVerdict> pivotHere(SheetProblem& problem, tableau::Tableau& t,
                                      sheet::Sheet& sheet, core::UserDialogs& dialogs, int row,
                                      int col, std::string_view separator, bool fractions = false,
                                      TableauCache* cache = nullptr,
                                      const tableau::LongWork& work = {});

}  // namespace teach
