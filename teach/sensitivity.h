// The sensitivity of an optimum: shadow prices, reduced costs and the ranges
// over which the final basis stays feasible and optimal.
//
// The program is  min (or max)  z = c.x - v  subject to  A x = b, x >= 0
// (lp/program.h), and B is the matrix of the basic columns of the final
// tableau, column i being the variable basic in row i. Then, exactly:
//   x_B = B^-1 b,  y = c_B B^-1  (the shadow prices),  d_j = c_j - y.A_j.
// y_i is the rate of change of the optimum z per unit of b_i, for "min" and
// "max" alike, that is the rate at which the value box moves.
//   b range of row i: the b_i for which B^-1 b stays >= 0, the other b fixed.
//   c range of x_j:   the c_j for which every reduced cost keeps the sign of
//                     optimality (d >= 0 for "min", d <= 0 for "max"), the
//                     other c fixed. For a non-basic x_j that is one-sided:
//                     c_j - d_j up to +inf ("min"), -inf up to c_j - d_j ("max").
// An open end is nullopt (-inf for `from`, +inf for `to`).
//
// Worked example (max 3 x1 + 5 x2; x1 + x3 = 4, 2 x2 + x4 = 12,
// 3 x1 + 2 x2 + x5 = 18; final basis x3, x2, x1):
//   y = (0, 3/2, 1); b1 from 2 to +inf, b2 from 6 to 18, b3 from 12 to 24;
//   x1 = 2, d1 = 0, c1 from 0 to 15/2; x4 = 0, d4 = -3/2, c4 from -inf to 3/2.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"
#include "tableau/long_work.h"

namespace teach {

struct ConstraintSensitivity {
  lp::Rational shadowPrice;
  std::optional<lp::Rational> bFrom;  // nullopt: -inf
  std::optional<lp::Rational> bTo;    // nullopt: +inf
  friend bool operator==(const ConstraintSensitivity&, const ConstraintSensitivity&) = default;
};

struct VariableSensitivity {
  lp::Rational value;
  lp::Rational reducedCost;
  std::optional<lp::Rational> cFrom;  // nullopt: -inf
  std::optional<lp::Rational> cTo;    // nullopt: +inf
  friend bool operator==(const VariableSensitivity&, const VariableSensitivity&) = default;
};

struct Sensitivity {
  std::vector<ConstraintSensitivity> rows;       // rows[i - 1]: constraint i
  std::vector<VariableSensitivity> variables;    // variables[j - 1]: xj
  friend bool operator==(const Sensitivity&, const Sensitivity&) = default;
};

// The sensitivity of `p` at the basis of `finalOptimal`, the optimal tableau
// its solve ended with (only its basis is read; the numbers are recomputed
// from `p`). Throws core::Error("The basis of the final tableau is singular.")
// when the basic columns of A are dependent (never for a tableau the solve
// left). With `stop`, ends in tableau::Cancelled once it is set.
[[nodiscard]] Sensitivity sensitivity(const lp::Program& p,
                                      const tableau::ExactTableau& finalOptimal,
                                      const tableau::StopFlag* stop = nullptr);

// How numbers are written: the grids' number text (the nearest double, as
// floatToText writes it) or the fractions view (rationalToText).
struct NumberStyle {
  bool fractions = false;
  std::string separator = ".";
};

// A value as the grids write it in `style`.
//   (1/2, decimal ",") -> "0,5";  (1/3, fractions) -> "1/3"
[[nodiscard]] std::string numberText(const lp::Rational& value, const NumberStyle& style);

// An end of a range: the number text, or "-∞" / "+∞" for an open end.
//   lowerEndText(nullopt, style) -> "-∞";  upperEndText(nullopt, style) -> "+∞"
[[nodiscard]] std::string lowerEndText(const std::optional<lp::Rational>& end,
                                       const NumberStyle& style);
[[nodiscard]] std::string upperEndText(const std::optional<lp::Rational>& end,
                                       const NumberStyle& style);

// The two tables of the sensitivity dialog, as header and rows of cell texts.
//   "Constraints": "Row", "Shadow price", "b from", "b to";  rows "1", "2", ...
//   "Variables":   "Variable", "Value", "Reduced cost", "c from", "c to";
//                  rows "x1", "x2", ...
struct TextTable {
  std::string name;  // the table's accessible name
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  friend bool operator==(const TextTable&, const TextTable&) = default;
};
[[nodiscard]] TextTable constraintsTable(const Sensitivity& s, const NumberStyle& style);
[[nodiscard]] TextTable variablesTable(const Sensitivity& s, const NumberStyle& style);

// The section of a worked solution: the line "Sensitivity", then each table
// under its name, columns padded to a common width and two spaces apart:
//   Sensitivity
//   Constraints
//   Row  Shadow price  b from  b to
//   1    0             2       +∞
//   ...
//   Variables
//   Variable  Value  Reduced cost  c from  c to
//   x1        2      0             0       7.5
//   ...
// No line ends in spaces.
[[nodiscard]] std::vector<std::string> sensitivityLines(const Sensitivity& s,
                                                        const NumberStyle& style);

}  // namespace teach
