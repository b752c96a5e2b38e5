// Loading a problem file.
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
// A real is a decimal with "." (2.5, -3, 1e-3, .5) or a fraction "p/q" (an
// optional sign, digits, "/", digits: 1/3, -2/7), read exactly; a zero
// denominator is "Invalid numeric input" (text_reader.h has the token rules).
//
// A UTF-8 byte-order mark before the first line is skipped; a file in UTF-16
// is "Invalid numeric input".
//
// Loading is all or nothing: the whole problem is read into an lp::Program
// first, and only a program read to its end reaches the sheet. Reading stops
// at the problem's last basis index or at the first error, never reading on
// through whatever follows; a file that holds no problem within its first
// megabyte (kMaxProblemBytes) is "Invalid numeric input".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "problem_file/text_reader.h"
#include "sheet/sheet.h"
#include "tableau/tableau.h"

namespace problem_file {

// Reads a whole problem. The numbers are the exact decimals of their tokens;
// each basis index keeps its low 8 bits, signed (300 -> 44). Sizes outside
// 2 ... 20 throw core::Error "Problem size out of range (<numR> x <numS>)";
// a bad token throws the reader's text. Touches nothing else.
//   "max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n"
//     -> maximise, c = 3 2 0 0, v = 0, b = 4 6, basis 3 4
[[nodiscard]] lp::Program readProgram(TextReader& reader);

// The one load function: opens `path` (a regular file only, shared with other
// readers), reads it with readProgram and closes it on every path. Throws
// core::Error with the file error's text ("File not found", ...).
[[nodiscard]] lp::Program loadProgram(const std::string& path);

// Writes a program into the sheet as a load does: the type, the size
// (ChangeMatrix), the tableau arrays (the objective row as c and v, the
// constraint rows, the basis) and then the sheet, in the order ShowTable
// writes a tableau. Each cell states its value exactly (programCellText), so
// that the sheet states the loaded program: 1/3 shows "1/3" (not
// "0.333333333333333"), while 0.1 shows "0.1". A value beyond the 64-bit
// range throws "Floating point overflow" before anything changes.
void showProgram(const lp::Program& p, tableau::Tableau& t, sheet::Sheet& sheet,
                 std::string_view separator, bool fractions = false);

// The text of a value of a program in its cell: the grids' own text of it
// (decimals, or in the fractions view its fraction) where that reads back as
// the value itself, else number_text::exactText.
//   programCellText(1/3, ".", false) -> "1/3"; programCellText(1/3, ".", true) -> "1/3"
//   programCellText(1/10, ".", true) -> "1/10"; programCellText(1/10, ".", false) -> "0.1"
[[nodiscard]] std::string programCellText(const lp::Rational& x, std::string_view separator,
                                          bool fractions);

// Loads `path` into the sheet: loadProgram, then showProgram; returns the
// program loaded. On a failure the sheet, the spinners, the type and the
// tableau stay as they were.
lp::Program loadIntoSheet(const std::string& path, tableau::Tableau& t, sheet::Sheet& sheet,
                   std::string_view separator);

// The "Load problem" command: asks for a file, starting in the working
// folder; on cancel nothing changes and nothing is returned. Otherwise
// loadIntoSheet.
std::optional<lp::Program> Button1Click(tableau::Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator);

// Opens `path` for reading: a regular file only (a FIFO does not wait for a
// writer, it is refused), shared with other readers. Throws core::Error with
// the file error's text ("File not found", "Not a regular file"). Returns
// the descriptor, which the caller closes.
[[nodiscard]] int openProblemFile(const std::string& path);

// The process's working folder, "" when it cannot be had.
[[nodiscard]] std::string workingFolder();

}  // namespace problem_file
