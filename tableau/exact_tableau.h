// The tableau with exact entries, and the exact operations on it.
//
// ExactTableau has the layout of Tableau::matrix (tableau.h): row 0 is the
// objective row as the grids show it (z_j - c_j for "min", c_j - z_j for
// "max") with the objective value in entry numS + 1; row i is constraint i
// with its right-hand side in entry numS + 1; column 0 is x0. The doubles of
// Tableau::matrix are the nearest doubles of these entries.
#pragma once

#include <vector>

#include "lp/program.h"
#include "tableau/long_work.h"

namespace tableau {

struct ExactTableau {
  bool maximise = false;
  int numR = 0;
  int numS = 0;
  std::vector<std::vector<lp::Rational>> m;  // numR + 1 rows of numS + 2 entries
  std::vector<int> basis;                    // numR + 1 entries, basis[0] = 0
  // Big M (artificial_simplex.h): the M parts of row 0 as shown, numS + 2
  // entries (entry 0 unused), row 0 of `m` holding the plain parts; entry j
  // is m[0][j] + big[j] M. Empty for every other tableau.
  std::vector<lp::Rational> big;
  // Two-phase: 1 while row 0 is the phase-1 row (minimise the sum of the
  // artificials), 2 once it is the problem's own; 0 for every other tableau.
  int phase = 0;

  [[nodiscard]] int rhs() const { return numS + 1; }
  friend bool operator==(const ExactTableau&, const ExactTableau&) = default;
};

// The starting tableau of `p` in its basis, before any canonical step: row 0
// is -c (negated for "max") plus c(basis[i]) times each row i, its value
// -v + sum c(basis[i]) b_i, exactly as the build from the sheet forms it.
// The basis indices are taken as given (1 ... numS).
[[nodiscard]] ExactTableau startingTableau(const lp::Program& p);

// One pivot on entry (row, col), row 1 ... numR, col 1 ... numS, whose entry
// must not be zero: the row is divided by the pivot, the other rows (the
// objective row included, with the "max" sign of its value) lose their
// multiple of it, and x(col) becomes basic in `row`. The M parts of a Big-M
// tableau (`big`) lose their multiple of it too. With swapWith != 0 the
// basic variable of `row` moves to row swapWith first (a canonical step).
// With `stop`, checks it between rows and throws Cancelled once it is set,
// leaving `t` part pivoted: pivot a copy when the pivot may be cancelled.
void pivot(ExactTableau& t, int row, int col, int swapWith = 0, const StopFlag* stop = nullptr);

}  // namespace tableau
