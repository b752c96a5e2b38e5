// The simplex steps on the exact tableau, and the solve that reports each one.
//
// The problem. The constraint rows are equations over x1 ... x(numS) >= 0,
// and row 0 is the objective equation
//   x0 + sum_j d_j x_j = r     (shown as d_j for "min", -d_j for "max"),
// so that at the basic solution (non-basic variables 0) the objective
// z = c.x - v equals r. "min" minimises z, "max" maximises it. In both cases
// an objective-row entry as shown that is positive means that raising its
// variable improves z: a tableau is optimal when it is in canonical form for
// its basis, every right-hand side is >= 0 and no shown entry is positive.
//
// The rules, in the order nextStep tries them:
//  1. Canonical form. The user's basic columns need not be unit columns; each
//     is made one by a pivot on its own row, or, where that entry is zero, on
//     the unfinished row with the largest entry, the two rows swapping their
//     basic variables. A column that is already a unit column takes no step.
//  2. Dual simplex (Lemke 1954), when a right-hand side is negative but no
//     objective entry is positive: the most negative row leaves, the entering
//     column keeps the objective row non-positive (ties: the larger entry). A
//     row with no negative entry proves that no feasible point exists.
//  3. Phase one without artificial variables (the composite rule, Maros,
//     "Computational Techniques of the Simplex Method", 2003, ch. 9), when
//     neither holds: the entering column lowers the sum of the infeasible
//     right-hand sides; the ratio test keeps feasible rows feasible and may
//     stop at an infeasible row reaching zero, so the infeasible set only
//     shrinks. When no column lowers that sum, the sum of the infeasible rows
//     proves infeasibility.
//  4. Primal simplex with steepest-edge pricing (Goldfarb and Reid 1977,
//     computed exactly from the tableau at each step), the ratio test breaking
//     ties by the largest pivot, then the smallest basic index. A column with
//     no positive entry is an unbounded direction.
// Every step whose ratio is zero (a degenerate step) uses Bland's rule instead
// (Bland 1977: smallest index entering, ties leaving by smallest basic index;
// in rule 2 the dual form: the infeasible row of smallest basic index leaves).
// A degenerate run is then a run of Bland steps, which never repeats a basis,
// and every other step strictly improves the objective (phase one: the
// infeasibility), so the solve always ends.
//
// Every decision (the basis check, optimality, pricing, the ratio test and
// its ties, Bland's rule, the dual and phase-one rules) is exact, with no
// tolerance: a zero is a zero. The steps work on a fraction-free integer form
// of the tableau (each row integers over one common denominator, Bareiss's
// exact-division pivot), each comparison cross-multiplied so that it gives
// the answer it gives on the rationals. Where a step changes the tableau,
// the callback's tableau gets those rows as integers over their
// denominator, put in lowest terms only where they are read (Row, in
// exact_tableau.h); the last tableau, and the tableau of a solve without a
// callback, are in lowest terms.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"
#include "tableau/long_work.h"

namespace tableau {

// How the primal simplex (and phase one) picks the entering column among the
// improving ones.
enum class Pricing {
  LargestCoefficient,  // Dantzig: the largest objective-row entry
  LargestImprovement,  // the largest gain of the objective in one step
  SteepestEdge,        // the largest entry per unit length of its edge
};

// Throws core::Error when the basis cannot be one: an index outside
// 1 ... numS, a variable basic twice, or dependent basic columns. Checks only.
// The error names the row and the index:
//   "Basis index 4 in row 2 is not a variable: use 1 to 3"
//   "Basis index 3 in row 2: x3 is already basic in row 1"
//   "Basis index 2 in row 2: the column of x2 depends on the other basic columns"
void checkBasis(const ExactTableau& t);

// The step the method makes next from `t`, or nothing when `t` is optimal or
// proves that there is no optimum; `outcome` then says which.
struct NextStep {
  std::optional<lp::Step> step;
  lp::Outcome outcome;  // meaningful when `step` is empty
};
// Optimal: no step. Unbounded: outcome.column. Infeasible: outcome.rows.
[[nodiscard]] NextStep nextStep(const ExactTableau& t, Pricing pricing = Pricing::SteepestEdge);

// Called after every pivot with the step and the tableau it left.
using StepCallback = std::function<void(const lp::Step&, const ExactTableau& after)>;

// Steps from `t` (checked with checkBasis first) until optimal or no optimum;
// `t` is left as the final tableau. Always ends. With a callback, `t` holds
// the tableau after each step when the callback is called (`after` is `t`);
// without one, `t` is written once, at the end.
// With `stop`, checks it before each step and between the rows of each
// pivot, and throws Cancelled once it is set, `t` holding the tableau after
// the last step reported (without a callback, `t` as it was given).
lp::Outcome solve(ExactTableau& t, const StepCallback& onStep,
                  Pricing pricing = Pricing::SteepestEdge, const StopFlag* stop = nullptr);

}  // namespace tableau
