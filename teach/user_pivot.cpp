/*
 * Carries out a pivot the user picked, judges it against the method's own next step and shows the
 * result on the sheet. The command first settles which tableau the sheet stands for, the kept
 * problem's or one newly built, and has a copy of it pivoted and judged. The copies replace the
 * caller's tableau and problem only after the pivot and the conversion to doubles have succeeded,
 * so an error or a cancelled pivot leaves both as they were.
 */
#include "teach/user_pivot.h"

#include "core/error.h"
#include "tableau/display.h"
#include "tableau/exact_simplex.h"

namespace teach {
namespace {

std::string pivotName(int row, int col) {
  return "row " + std::to_string(row) + ", x" + std::to_string(col);
}

std::string kindText(const PivotVerdict& v) {
  switch (v.kind) {
    case PivotKind::NotFeasible:
      return "the right-hand side of row " + std::to_string(v.negativeRow) +
             " is now negative: this tableau is not feasible";
    case PivotKind::Worse:
      return "the objective gets worse";
    case PivotKind::MethodsChoice:
      return "the method's own choice";
    case PivotKind::ValidMethodElsewhere:
      // Dereferencing is allowed here because userPivot gives this kind only when the method has a
      // next step.
      return "a valid step, though the method would pivot on " +
             pivotName(v.methodStep->row, v.methodStep->col);
    case PivotKind::ValidAlreadyOptimal:
      return "a valid step, though the tableau was already optimal";
    case PivotKind::ValidMethodStops:
      return "a valid step, though the method would stop here: the problem has no optimal "
             "solution";
  }
  return {};
}

}  // namespace

PivotVerdict userPivot(tableau::ExactTableau& current, int row, int col,
                       tableau::Pricing pricing, const tableau::StopFlag* stop) {
  // This has to come before the first access to m[row][col]. It also rules out row 0, the
  // objective row, as a pivot row.
  if (row < 1 || row > current.numR || col < 1 || col > current.numS) {
    throw core::Error("There is no entry at row " + std::to_string(row) + ", column " +
                      std::to_string(col) + ".");
  }
  if (current.m[row][col] == 0) throw core::Error("The pivot entry is zero.");

  // The method's choice is judged on the tableau before the pivot, whose
  // basis must be one for that (the same error as "Simplex method" gives).
  tableau::checkBasis(current);
  const tableau::NextStep next = tableau::nextStep(current, pricing);
  // The verdict compares both tableaus, and the pivot overwrites `current`.
  const tableau::ExactTableau before = current;

  // Stays 0 when x(col) is not basic in another row. With x3 basic in row 1 and x4 in row 2, a
  // pivot on row 1, column 4 gives 2, and x3 moves to row 2.
  int swapWith = 0;
  for (int s = 1; s <= current.numR; ++s) {
    if (s != row && current.basis[s] == col) swapWith = s;
  }
  PivotVerdict v;
  // Filled in before the pivot, while basis[row] still names the leaving variable.
  v.step = {lp::StepKind::User, row, col, col, current.basis[row], swapWith};
  v.methodStep = next.step;
  tableau::pivot(current, row, col, swapWith, stop);

  const int last = current.rhs();
  for (int i = 1; i <= current.numR; ++i) {
    // A row that was negative already does not count: going from -2 to -5 passes, going from 0 to
    // -1 does not.
    if (before.m[i][last] >= 0 && current.m[i][last] < 0) {
      v.kind = PivotKind::NotFeasible;
      v.negativeRow = i;
      break;
    }
  }
  if (v.negativeRow == 0) {
    const lp::Rational& was = before.m[0][last];
    const lp::Rational& now = current.m[0][last];
    // The comparison is strict, so a degenerate step that leaves the value unchanged is not called
    // worse.
    if (current.maximise ? now < was : now > was) {
      v.kind = PivotKind::Worse;
    } else if (next.step && next.step->row == row && next.step->col == col) {
      v.kind = PivotKind::MethodsChoice;
    } else if (next.step) {
      v.kind = PivotKind::ValidMethodElsewhere;
    } else if (next.outcome.verdict == lp::Verdict::Optimal) {
      v.kind = PivotKind::ValidAlreadyOptimal;
    } else {
      v.kind = PivotKind::ValidMethodStops;
    }
  }
  v.message = "Pivot on " + pivotName(row, col) + ": " + kindText(v) + ".";
  return v;
}

std::optional<PivotVerdict> pivotHere(SheetProblem& problem, tableau::Tableau& t,
                                      sheet::Sheet& sheet, core::UserDialogs& dialogs, int row,
                                      int col, std::string_view separator, bool fractions,
                                      TableauCache* cache, const tableau::LongWork& work) {
  const Reading reading = readSheet(problem, sheet, separator, cache);
  SheetProblem next = problem;
  tableau::Tableau shown = t;
  if (reading.holds == SheetHolds::Tableau) {
    shown.exact = reading.path->tableau;
    shown.program = *problem.kept;
    next.path = reading.path;
  } else {
    // A new problem: its starting tableau, built as "Simplex method" builds it.
    std::optional<tableau::Tableau> built = buildOnCopy(sheet, dialogs, separator, t.pricing);
    if (!built) return std::nullopt;
    shown.exact = built->exact;
    shown.program = built->program;
    next.built(built->program, built->exact);
  }
  PivotVerdict verdict;
  // If the pivot is cancelled halfway, only the local `shown` is left part pivoted.
  work([&] { verdict = userPivot(shown.exact, row, col, t.pricing, work.stop); });
  // Every entry must fit a double before anything is shown.
  tableau::matrixFromExact(shown);
  shown.noSolution = false;
  shown.inputError = false;
  t = std::move(shown);
  tableau::ShowTable(t, sheet, separator, fractions);
  // The list belonged to the tableau before the pivot.
  sheet.Memo1.clear();
  // `shown` has been moved from by now, so the pivoted tableau is read from `t`.
  next.stepped(verdict.step, t.exact);
  problem = std::move(next);
  dialogs.showMessage(verdict.message);
  return verdict;
}

}  // namespace teach
