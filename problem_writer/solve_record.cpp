/*
 * The solver's callback appends a step and the tableau it left together, so tableaux[0] is the
 * start and tableaux[i + 1] follows steps[i].
 */
#include "problem_writer/solve_record.h"

#include "tableau/exact_simplex.h"

namespace problem_writer {

tableau::WorkedSolution recordSolve(const lp::Program& p) {
  tableau::WorkedSolution ws;
  ws.program = p;
  tableau::ExactTableau t = tableau::startingTableau(p);
  ws.tableaux.push_back(t);
  ws.outcome = tableau::solve(t, [&ws](const lp::Step& step, const tableau::ExactTableau& after) {
    ws.steps.push_back(step);
    ws.tableaux.push_back(after);
  });
  return ws;
}

}  // namespace problem_writer
