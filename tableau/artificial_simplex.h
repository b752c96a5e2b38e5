// The simplex method with artificial variables, as textbooks teach it: the
// two-phase method and the Big-M method, on the standard form of a model
// (model/standard_form.h), whose starting basis is the slacks and the
// artificials p.artificials.
//
// Two-phase (Dantzig 1963, ch. 5; Taha, "Operations Research", 3.4.2):
//   Phase 1 minimises w, the sum of the artificials; its own objective row
//   is row 0 (t.phase == 1, shown as for "min"). At its optimum:
//     - w > 0: there is no feasible point (outcome Infeasible with no rows:
//       the proof is the artificials still positive, positiveArtificials);
//     - an artificial still basic (at zero) leaves on the first non-zero
//       entry of its row outside the artificial columns (StepKind::
//       ArtificialOut), or, when the row has none, the row is redundant and
//       dropped (StepKind::Redundant: the tableau loses that row);
//     - then row 0 becomes the problem's own objective row, priced in the
//       current basis (StepKind::PhaseTwo, no pivot; t.phase == 2).
//   Phase 2 is the primal simplex on the problem's own objective.
// Big M (Charnes 1952): each artificial costs M in a minimisation (-M in a
//   maximisation), M a symbol larger than any number: row 0 holds a + bM,
//   the plain parts in t.m[0] and the M parts in t.big, compared as M grows
//   without bound (the M parts first). An artificial positive at the optimum
//   means there is no feasible point (Infeasible with no rows, as above). An
//   unbounded column while an artificial is positive is checked by a phase 1
//   on a copy: the problem is unbounded only if a feasible point exists.
// A program with no artificials starts from its slack basis and takes plain
// primal steps (t.phase == 0, no M parts).
//
// The steps: an artificial that has left the basis never enters again. The
// entering column is chosen by `pricing`:
//   LargestCoefficient: the largest objective-row entry, ties by the smallest
//     index (Dantzig's rule, as textbooks state it);
//   SteepestEdge: the largest entry per unit length of its edge,
//     d_j^2 / (1 + sum_i t_ij^2), ties by the smallest index;
// the leaving row by the smallest ratio, ties by the smallest basic index.
// Every degenerate step (the smallest ratio zero) uses Bland's rule instead:
// the smallest improving index enters, the smallest basic index of the tied
// rows leaves. Every step is exact (GMP rationals) and the solve always ends.
#pragma once

#include "lp/program.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"

namespace tableau {

enum class ArtificialMethod { TwoPhase, BigM };

// The starting tableau of a standard form for `method`: the problem's
// tableau in its slack-and-artificial basis, with row 0 the phase-1 row
// (two-phase) or the M parts set (Big M). With no artificials, the plain
// starting tableau (phase 0).
[[nodiscard]] ExactTableau artificialStart(const lp::Program& p, ArtificialMethod method);

// The step the method makes next from `t`, or nothing with the outcome.
[[nodiscard]] NextStep nextArtificialStep(const ExactTableau& t, const lp::Program& p,
                                          Pricing pricing = Pricing::LargestCoefficient);

// Makes step `s` (as nextArtificialStep gives it) on `t`: a pivot, the drop
// of a redundant row, or the change to the phase-2 objective row.
void applyArtificialStep(ExactTableau& t, const lp::Program& p, const lp::Step& s);

// Steps from `t` until optimal or no optimum, calling `onStep` (if any)
// after every step with the tableau it left. Always ends. With `stop`,
// checks it before each step and throws Cancelled once it is set, `t`
// holding the tableau after the last step reported.
lp::Outcome solveArtificial(ExactTableau& t, const lp::Program& p, const StepCallback& onStep,
                            Pricing pricing = Pricing::LargestCoefficient, const StopFlag* stop = nullptr);

// The artificials basic at a positive value in `t`, ascending: after an
// Infeasible outcome, its proof.
[[nodiscard]] std::vector<int> positiveArtificials(const ExactTableau& t, const lp::Program& p);

// The value of row 0's entry j (1 ... numS + 1) as a + bM: b is 0 unless
// `t` is a Big-M tableau.
[[nodiscard]] std::pair<lp::Rational, lp::Rational> objectiveEntry(const ExactTableau& t, int j);

}  // namespace tableau
