// A linear program and the outcome of its solve, as values.
//
// The program, in the form the sheet states it:
//   minimise (or maximise)  z = c.x - v
//   subject to              A x = b,  x >= 0
// together with a starting basis: the variable basic in each constraint row.
// The loader, a reader of the sheet and the command line produce it; the
// writers, the solve and the teaching operations take it. Numbers are exact
// rationals (GMP): "0.1" typed in a cell is 1/10, not the double nearest it.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

namespace lp {

using Rational = mpq_class;

struct Program {
  bool maximise = false;
  int numR = 0;                          // constraints
  int numS = 0;                          // variables x1 ... x(numS)
  std::vector<Rational> c;               // numS entries: c[j - 1] is the cost of xj
  std::vector<std::vector<Rational>> A;  // numR rows of numS: A[i - 1][j - 1] is a_ij
  std::vector<Rational> b;               // numR right-hand sides
  Rational v;                            // the constant of the value box
  std::vector<int> basis;                // numR entries: basis[i - 1] is k of the xk basic in row i
  // The variables' names where a model gave them ("x1", "s1", "e1", "a1"):
  // empty, or numS entries. Empty means x1 ... x(numS).
  std::vector<std::string> names;
  // The artificial variables of a standard form (1 ... numS, ascending): the
  // columns that the two-phase and Big-M methods price apart. Empty for a
  // program stated on the sheet.
  std::vector<int> artificials;
};

// The name of variable k (1 ... numS): its given name, else "x<k>".
//   variableName(p, 3) -> "x3" (no names);  -> "s1" (names x1 x2 s1)
[[nodiscard]] inline std::string variableName(const Program& p, int k) {
  if (k >= 1 && static_cast<std::size_t>(k) <= p.names.size()) return p.names[k - 1];
  return "x" + std::to_string(k);
}

enum class Verdict {
  Optimal,
  Unbounded,   // `column` has no positive entry in a feasible tableau
  Infeasible,  // `rows`: a row with a negative right-hand side and no negative
               // entry, or the rows whose sum has that property
};

struct Outcome {
  Verdict verdict = Verdict::Optimal;
  int column = 0;         // Unbounded: the proving column (1 ... numS)
  std::vector<int> rows;  // Infeasible: the proving rows (1 ... numR); empty after
                          // artificial variables, where the proof is the artificials
                          // still positive in the final tableau
};

// Which rule chose a step.
enum class StepKind {
  Canonical,  // brings a basic column of the user's basis to a unit column
  Dual,       // dual simplex
  PhaseOne,   // restores feasibility
  Primal,     // primal simplex
  User,       // a pivot the user chose
  // The artificial-variable methods (two-phase, Big M):
  ArtificialOut,  // end of phase 1: an artificial basic at zero leaves on a non-zero entry
  Redundant,      // end of phase 1: a row that is zero outside the artificials is dropped;
                  // `row` is the row dropped, no pivot is made
  PhaseTwo,       // the problem's own objective row replaces the phase-1 row; no pivot
};

// One pivot, as the solve reports it.
struct Step {
  StepKind kind = StepKind::Primal;
  int row = 0;       // the pivot row, 1 ... numR
  int col = 0;       // the pivot column, 1 ... numS
  int entering = 0;  // the variable that becomes basic in `row` (= col)
  int leaving = 0;   // the variable that was basic in `row` before the step
  int swapWith = 0;  // a canonical pivot outside its own row: the row whose
                     // basic variable moves to `row`, 0 otherwise
  bool bland = false;  // chosen by Bland's rule: the rule's own choice had a
                       // ratio of zero (a degenerate step)
  int phase = 0;     // two-phase method: 1 or 2; 0 for every other method
};

}  // namespace lp
