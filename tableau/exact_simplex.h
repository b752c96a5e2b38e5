// The simplex steps on the exact tableau, and the solve that reports each one.
//
// Every decision (the basis check, optimality, pricing, the ratio test and
// its ties, Bland's rule, the dual and phase-one rules) is made on exact
// rationals, with no tolerance. The rules are those described in simplex.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"

namespace tableau {

// Throws core::Error when the basis cannot be one: an index outside
// 1 ... numS, a variable basic twice, or dependent basic columns. Checks only.
void checkBasis(const ExactTableau& t);

// The step the method makes next from `t`, or nothing when `t` is optimal or
// proves that there is no optimum; `outcome` then says which.
struct NextStep {
  std::optional<lp::Step> step;
  lp::Outcome outcome;  // meaningful when `step` is empty
};
[[nodiscard]] NextStep nextStep(const ExactTableau& t);

// Called after every pivot with the step and the tableau it left.
using StepCallback = std::function<void(const lp::Step&, const ExactTableau& after)>;

// Steps from `t` (checked with checkBasis first) until optimal or no optimum;
// `t` is left as the final tableau. Always ends.
lp::Outcome solve(ExactTableau& t, const StepCallback& onStep);

}  // namespace tableau
