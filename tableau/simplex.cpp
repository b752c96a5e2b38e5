#include "tableau/simplex.h"

#include "tableau/display.h"
#include "tableau/exact_simplex.h"

namespace tableau {

namespace {

// The steps from t.exact, shown as they go, and the solution list.
void stepAndList(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                 std::string_view separator, const SolveHooks& hooks) {
  if (hooks.record) {
    *hooks.record = WorkedSolution{};
    hooks.record->program = t.program;
    hooks.record->tableaux.push_back(t.exact);
  }
  const auto onStep = [&](const lp::Step& step, const ExactTableau& after) {
    hooks.work.back([&] {
      // The list belongs to the tableau it was written for: through the steps
      // of this solve it would tell another tableau's answer.
      sheet.Memo1.clear();
      matrixFromExact(t);
      ShowTable(t, sheet, separator, hooks.fractions);
      if (hooks.record) {
        hooks.record->steps.push_back(step);
        hooks.record->tableaux.push_back(after);
      }
      if (hooks.onStep) hooks.onStep(step, t);
      dialogs.showMessage("Steps");
    });
  };
  // solve checks the basis (checkBasis) before its first step.
  lp::Outcome outcome;
  hooks.work([&] { outcome = solve(t.exact, onStep, t.pricing, hooks.work.stop); });
  t.outcome = outcome;
  t.noSolution = t.outcome.verdict != lp::Verdict::Optimal;
  if (hooks.record) hooks.record->outcome = t.outcome;
  if (hooks.onOutcome) hooks.onOutcome(t.outcome, t);
  showSolution(t, sheet, separator, hooks.fractions);
}

}  // namespace

void Button3Click(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator, const SolveHooks& hooks) {
  t.noSolution = false;
  initialMatrix(t, sheet, dialogs, separator);
  if (t.inputError) return;
  if (hooks.fractions) ShowTable(t, sheet, separator, true);
  stepAndList(t, sheet, dialogs, separator, hooks);
}

void Button3ClickFrom(Tableau& t, const ExactTableau& from, sheet::Sheet& sheet,
                      core::UserDialogs& dialogs, std::string_view separator,
                      const SolveHooks& hooks) {
  t.noSolution = false;
  t.inputError = false;
  t.exact = from;
  t.maximise = from.maximise;
  matrixFromExact(t);
  ShowTable(t, sheet, separator, hooks.fractions);
  stepAndList(t, sheet, dialogs, separator, hooks);
}

}  // namespace tableau
