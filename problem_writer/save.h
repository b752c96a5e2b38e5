// Saving: the problem in the format its file name picks, the worked solution
// in the format its file name picks, and the window's two save commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "sheet/sheet.h"
#include "tableau/solve_record.h"

namespace problem_writer {

enum class ProblemFormat {
  LoadFormat,  // what "Load problem" reads
  CplexLp,     // ".lp"
  FreeMps,     // ".mps"
};

// ".lp" and ".mps" (in any case) pick the solver formats; any other name the
// load format.
[[nodiscard]] ProblemFormat problemFormatFor(std::string_view fileName);

// Writes `p` to `path` in the format its name picks (writeFileAtomically).
void saveProblem(const std::string& path, const lp::Program& p);

// Writes the worked solution to `path` in the format its name picks.
void saveSolution(const std::string& path, const tableau::WorkedSolution& ws, bool fractions);

// "Save input": reads the sheet (refusing a bad cell before anything else),
// asks for a file name, starting in the working folder, and saves the problem.
// On cancel nothing is written.
void Button2Click(sheet::Sheet& sheet, core::UserDialogs& dialogs, std::string_view separator);

// "Save input" for a program kept beside the sheet: asks for a file name,
// starting in the working folder, and saves `p`. On cancel nothing is written.
void saveProblemAs(const lp::Program& p, core::UserDialogs& dialogs);

// "Save solution": asks for a file name and writes `ws`, the worked solution
// of the last solve. On cancel nothing is written.
void Button5Click(const tableau::WorkedSolution& ws, core::UserDialogs& dialogs,
                  bool fractions = false);

}  // namespace problem_writer
