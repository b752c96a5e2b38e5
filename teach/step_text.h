// The words of the window's boxes and labels: each step of a solve as one
// line and as its ratio test, the objective row's sign convention, and the
// line that says the sheet was read as a new problem.
//
// Numbers are exact: fractions in lowest terms (fractionViewText), with the
// user's decimal separator.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"

namespace teach {

// Step `number` of a solve in one line, from the tableau before it.
//   "Step 2, primal simplex: x1 enters, x5 leaves; pivot 3 in row 3, x1."
//   "Step 4, dual simplex: row 2 (x5) leaves, x3 enters; pivot -1 in row 2, x3;
//    degenerate step, by Bland's rule."
//   "Step 1, canonical form: x3 becomes the unit column of row 2; pivot 2 in row 2, x3."
// A canonical step on another row adds ", x4 moves to row 1"; a step that
// Bland's rule chose although its own ratio is not zero ends "by Bland's rule,
// the priced choice being degenerate".
// The name of the rule that chose a step: "primal simplex", "dual
// simplex", "canonical form", "chosen by the user" ...
[[nodiscard]] const char* stepKindText(lp::StepKind kind);

[[nodiscard]] std::string stepLine(int number, const lp::Step& step, const tableau::ExactTableau& before,
                                   std::string_view separator);

// The ratio test of the step on the tableau before it, one line per row
// (primal simplex, phase one) or per column (dual simplex) after a heading:
//   "Row 1 (x3): 4 / 1 = 4"
//   "Row 2 (x4): –"                    the entry does not qualify
//   "Row 3 (x5): 18 / 3 = 6  ← minimum" the row the step takes
// Other rows of the same ratio end "← tie". A canonical step, or one the user
// chose, has a line saying why there is no ratio test.
[[nodiscard]] std::string stepDetails(const lp::Step& step, const tableau::ExactTableau& before,
                                      std::string_view separator);

// The objective row's sign convention for the type.
//   max -> "Objective row: c_j − z_j (max) — a positive entry improves z; the
//           tableau is optimal when none is positive."
[[nodiscard]] std::string objectiveConvention(bool maximise);

// The first box after "Simplex method" or "Pivot here" read the sheet as a
// new problem although the window keeps one, `differing` of its cells being
// other than the kept problem's tableau in the basis typed.
//   3 -> "The sheet is read as a new problem: 3 cells differ from the tableau
//         of the loaded problem in this basis (Check tableau shows them)."
[[nodiscard]] std::string newProblemLine(int differing);

// The error box's hint for a number that did not convert with the user's
// decimal separator but reads with the other one ("," for ".", "." for any
// other); empty for any other text.
//   separatorHint("2.5", ",") -> "Type the number with ',' as the decimal separator."
//   separatorHint("abc", ",") -> ""
[[nodiscard]] std::string separatorHint(std::string_view text, std::string_view separator);

// `text` broken into lines no wider than `width`, at spaces only (the spaces
// where it breaks dropped); a word wider than `width` stands on a line of its
// own. `measure` gives the width of a piece of text.
//   wrapAtSpaces("a bb ccc", 4, size) -> {"a bb", "ccc"}
[[nodiscard]] std::vector<std::string> wrapAtSpaces(const std::string& text, int width,
                                                    const std::function<int(const std::string&)>& measure);

}  // namespace teach
