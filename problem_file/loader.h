// Loading a problem file into the sheet.
//
// The format, in order:
//   line 1      exactly "max" for maximisation; anything else is minimisation
//   numR numS   two whole numbers (2 ... 20 each); the rest of their line is ignored
//   numR + 1 rows of numS + 1 reals: the objective row (coefficients, then
//               the value v), then each constraint (coefficients, then its
//               right-hand side); a row may spread over several lines and the
//               rest of its last line is ignored
//   numR whole numbers, the basis indices of the constraint rows
// Example (the lines separated by ";"):  max; 2 4; 3 2 0 0 0; 1 1 1 0 4; 2 1 0 1 6; 3 4
#pragma once

#include <string>
#include <string_view>

#include "core/user_dialogs.h"
#include "problem_file/text_reader.h"
#include "sheet/sheet.h"
#include "tableau/tableau.h"

namespace problem_file {

// Reads a problem into the sheet's type and size and into the tableau
// arrays, in the file's order: the type is set, then the size, then entries as
// they are read, so a failure leaves what came before it. Sizes outside
// 2 ... 20 throw core::Error "Problem size out of range (<numR> x <numS>)"
// once the type is set. Does not display the tableau.
void readProblem(TextReader& reader, tableau::Tableau& t, sheet::Sheet& sheet);

// Opens `path` for reading: a regular file only, shared with other readers.
// Throws core::Error with the file error's text. Returns the descriptor.
[[nodiscard]] int openProblemFile(const std::string& path);

// The "Load problem" command: asks for a file, starting in the working
// folder; on cancel nothing changes. Reads it (readProblem), closes it and
// shows the tableau (ShowTable).
void Button1Click(tableau::Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator);

}  // namespace problem_file
