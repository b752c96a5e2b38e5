#include "tableau/simplex.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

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

namespace {

// The build through `work`: on a detached copy of the sheet, its texts
// written into the sheet and its message shown once it is done, as the build
// in place writes and shows them.
void buildThrough(const LongWork& work, Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator) {
  struct Kept final : core::UserDialogs {
    std::vector<std::string> messages;
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
  } said;
  sheet::Sheet copy = sheet::detachedCopy(sheet);
  std::exception_ptr failure;
  work([&] {
    try {
      initialMatrix(t, copy, said, separator);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  sheet::copyCellTexts(copy, sheet);
  for (const auto& text : said.messages) dialogs.showMessage(text);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void Button3Click(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator, const SolveHooks& hooks) {
  t.noSolution = false;
  if (hooks.work.run) {
    buildThrough(hooks.work, t, sheet, dialogs, separator);
  } else {
    initialMatrix(t, sheet, dialogs, separator);
  }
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
