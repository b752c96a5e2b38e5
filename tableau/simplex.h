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
#include "tableau/tableau.h"
#include "tableau/worked_solution.h"

namespace tableau {

// What a caller of the solve command may ask for besides the sheet.
struct SolveHooks {
  bool fractions = false;             // show the tableaux and the list as fractions
  WorkedSolution* record = nullptr;   // filled with the program, each tableau, each step, the outcome
  // After each step, once the sheet shows its tableau and before "Steps".
  std::function<void(const lp::Step&, const Tableau&)> onStep;
  // After the last step, before the solution list is written.
  std::function<void(const lp::Outcome&, const Tableau&)> onOutcome;
};

// The "Simplex method" command: builds the starting tableau (initialMatrix),
// checks its basis (checkBasis: an error names the row and the index, before
// any step), then steps until optimal or no solution, showing the tableau and
// the message "Steps" after every step, and lists the solution in Memo1.
// noSolution and t.outcome are set from the outcome.
void Button3Click(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator, const SolveHooks& hooks = {});

}  // namespace tableau
