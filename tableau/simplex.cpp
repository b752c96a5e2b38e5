#include "tableau/simplex.h"

#include "tableau/display.h"
#include "tableau/exact_simplex.h"

namespace tableau {

void Button3Click(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator, const SolveHooks& hooks) {
  t.noSolution = false;
  initialMatrix(t, sheet, dialogs, separator);
  if (t.inputError) return;
  if (hooks.fractions) ShowTable(t, sheet, separator, true);
  if (hooks.record) {
    *hooks.record = WorkedSolution{};
    hooks.record->program = t.program;
    hooks.record->tableaux.push_back(t.exact);
  }
  const auto onStep = [&](const lp::Step& step, const ExactTableau& after) {
    matrixFromExact(t);
    ShowTable(t, sheet, separator, hooks.fractions);
    if (hooks.record) {
      hooks.record->steps.push_back(step);
      hooks.record->tableaux.push_back(after);
    }
    if (hooks.onStep) hooks.onStep(step, t);
    dialogs.showMessage("Steps");
  };
  // solve checks the basis (checkBasis) before its first step.
  t.outcome = solve(t.exact, onStep, t.pricing);
  t.noSolution = t.outcome.verdict != lp::Verdict::Optimal;
  if (hooks.record) hooks.record->outcome = t.outcome;
  if (hooks.onOutcome) hooks.onOutcome(t.outcome, t);
  showSolution(t, sheet, separator, hooks.fractions);
}

}  // namespace tableau
