// Reading a model as a textbook writes it:
//
//   max z = 3x1 + 5x2 + 2
//   subject to
//     x1 <= 4
//     2x2 <= 12
//     c3: 3x1 + 2x2 >= 18
//     x1, x2 >= 0
//
// - The first line: "max" or "min" (also "maximise", "maximize", "minimise",
//   "minimize", any case), an optional objective name with "=" ("z ="), and
//   the objective: terms and an optional constant.
// - A term is a coefficient and a variable ("3x1", "2/3 x1", "1.5*y"), or a
//   variable alone (coefficient 1), or a constant. A variable is a letter,
//   then letters, digits or "_". Coefficients are decimals ("0.25") or
//   fractions ("2/3"), read exactly.
// - "subject to" (also "s.t.", "st", "such that") may stand on a line of its
//   own or before the first constraint.
// - One constraint per line: an optional label "name:", then two sides joined
//   by "<=", ">=" or "=" (also "≤", "≥", "<", ">", "=<", "=>"); variables and
//   constants may stand on either side. A sign line "x1, x2 >= 0" says what
//   every variable is anyway and is skipped. Blank lines are skipped.
#pragma once

#include <string_view>

#include "model/model.h"

namespace model {

// Throws ParseError naming the line, the column and what was expected:
//   "max z = 3x1 +\n"  -> "Line 1, column 14: expected a number or a variable"
//   "min x\nx >> 2\n" -> "Line 2, column 4: expected a number or a variable"
[[nodiscard]] Model parseTextbook(std::string_view text);

// Does `text` look like a textbook model: its first word "max" or "min" (or
// a long form) followed, on the same line, by the objective?
//   "max z = 3x1" -> true;  "max\n2 4\n..." -> false (the problem file format)
[[nodiscard]] bool looksLikeTextbook(std::string_view text);

}  // namespace model
