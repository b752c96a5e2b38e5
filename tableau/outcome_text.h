// The reason a solve found no optimal solution, in words, for the solution
// list's second line and the worked solution.
#pragma once

#include <string>
#include <vector>

#include "lp/program.h"

namespace tableau {

// One sentence for the proof the outcome carries; empty for an optimum.
//   infeasible, rows {2}    -> "Row 2 has a negative right-hand side and no
//                               negative entry: no feasible point exists."
//   infeasible, rows {1, 3} -> "The sum of rows 1 and 3 has a negative
//                               right-hand side and no negative entry: no
//                               feasible point exists."
//   unbounded, column 1     -> "Column x1 has no positive entry: z is unbounded."
[[nodiscard]] std::string outcomeReason(const lp::Outcome& outcome);

// "1", "1 and 3", "1, 2 and 4".
[[nodiscard]] std::string listOfNumbers(const std::vector<int>& numbers);

}  // namespace tableau
