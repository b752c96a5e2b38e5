// Solving a program and keeping the record of every step, for the worked
// solution.
#pragma once

#include "lp/program.h"
#include "tableau/worked_solution.h"

namespace problem_writer {

// Solves `p` from its starting tableau (tableau::startingTableau) by the
// exact method (tableau::solve) and records the starting tableau, every step
// with the tableau it left, and the outcome. Throws core::Error when the
// basis cannot be one (tableau::checkBasis).
[[nodiscard]] tableau::WorkedSolution recordSolve(const lp::Program& p);

}  // namespace problem_writer
