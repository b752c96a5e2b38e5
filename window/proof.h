// What shows that a solve found no optimal solution, read off its last
// tableau.
#pragma once

#include "lp/program.h"
#include "tableau/tableau.h"

namespace window {

// The proof in the last tableau of a solve that ended with noSolution, with
// exact signs (matrix holds the nearest double of each exact entry, which
// keeps its sign):
//  - Infeasible, rows {i}: a row with a negative right-hand side and no
//    negative entry (the first such row), or, when there is none, all rows
//    with a negative right-hand side, whose sum has no negative entry;
//  - Unbounded, column j: in a feasible tableau, an improving column with no
//    positive entry (the first such column);
//  - Optimal when the tableau proves neither (nothing to show).
//   rows (1, 2 | -3): Infeasible {1};  feasible, column 2 = (+5 | -1, 0): Unbounded 2
[[nodiscard]] lp::Outcome proofOfNoSolution(const tableau::Tableau& t);

}  // namespace window
