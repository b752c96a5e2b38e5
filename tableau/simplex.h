// The solve command: the "Simplex method" button.
//
// The steps themselves are exact and live in exact_simplex.h (the rules, with
// their sources, are described there). This command builds the starting
// tableau from the sheet, lets the exact solve step it, shows every tableau
// as it goes and lists the solution.
#pragma once

#include <functional>
#include <string_view>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "sheet/sheet.h"
#include "tableau/long_work.h"
#include "tableau/tableau.h"
#include "tableau/solve_record.h"

namespace tableau {

// What a caller of the solve command may ask for besides the sheet.
struct SolveHooks {
  bool fractions = false;             // show the tableaux and the list as fractions
  WorkedSolution* record = nullptr;   // filled with the program, each tableau, each step, the outcome
  // After each step, once the sheet shows its tableau and before "Steps".
  std::function<void(const lp::Step&, const Tableau&)> onStep;
  // After the last step, before the solution list is written.
  std::function<void(const lp::Outcome&, const Tableau&)> onOutcome;
  // How the steps run: in place by default. Each step's display, message and
  // callbacks come back through work.back; a stop request ends the solve
  // with Cancelled, the sheet showing the last step made.
  LongWork work;
};

// The "Simplex method" command: builds the starting tableau (initialMatrix),
// checks its basis (checkBasis: an error names the row and the index, before
// any step), then steps until optimal or no solution, showing the tableau and
// the message "Steps" after every step, and lists the solution in Memo1.
// noSolution and t.outcome are set from the outcome.
void Button3Click(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator, const SolveHooks& hooks = {});

// "Simplex method" going on from a tableau the tool showed (one the user
// pivoted) instead of rebuilding it from the sheet: `from` becomes t.exact and
// is shown, then the solve steps and lists as Button3Click does. t.program is
// kept as the program the tableau belongs to (and recorded as such).
void Button3ClickFrom(Tableau& t, const ExactTableau& from, sheet::Sheet& sheet,
                      core::UserDialogs& dialogs, std::string_view separator,
                      const SolveHooks& hooks = {});

}  // namespace tableau
