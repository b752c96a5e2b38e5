// Writing the worked solution of a solve, a handout: the problem as solved,
// written as a textbook writes it ("x1 + x3", "−x2", "3/2 x4", no zero
// terms), a sentence on what the z row holds, every tableau in order with
// the pivot of its step marked, the entering and leaving variables named and
// a degenerate step called one, the outcome (every variable's value, 0 for a
// non-basic one, and z; or the proof that there is no optimum), and after an
// optimum a last section "Sensitivity" with the tables "Constraints" and
// "Variables" of teach/sensitivity.h (open ends "-∞" and "+∞", in LaTeX
// $-\infty$ and $+\infty$).
//
// Numbers are the grids' own number text with "." (15 significant digits,
// floatToText of the nearest double), or with `fractions` the fractions view
// ("1/3"; \frac in LaTeX).
#pragma once

#include <string>
#include <string_view>

#include "tableau/solve_record.h"

namespace problem_writer {

enum class SolutionFormat {
  Text,  // plain text, columns aligned, the pivot in brackets: [2]
  Tex,   // a standalone LaTeX document, the pivot boxed (\fbox); wide tableaux on landscape pages
  Html,  // one self-contained, well-formed page, the pivot highlighted
  Csv,   // each tableau a block of comma-separated rows, its pivot on a line above
};

// The format a file name picks: ".tex", ".html" (or ".htm"), ".csv", else Text.
// The ending is compared without regard to case.
[[nodiscard]] SolutionFormat solutionFormatFor(std::string_view fileName);

[[nodiscard]] std::string workedSolutionText(const tableau::WorkedSolution& ws,
                                             SolutionFormat format, bool fractions = false);

}  // namespace problem_writer
