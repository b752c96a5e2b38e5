// The step rules on normalised rationals, as a reference for the solve: the
// same rules as tableau/exact_simplex.h, each comparison made on the
// rationals themselves with no cross-multiplication, and each pivot by
// tableau::pivot. The solve works on a fraction-free integer form instead;
// the tests check that both take the same steps to the same tableaux.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "lp/program.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"

namespace rational_reference {


using lp::Rational;

// A candidate pivot of a ratio test: a row (or, in the dual test, a column).
struct Candidate {
  int index = 0;  // 0: none
  Rational ratio;
};

inline bool isUnitColumn(const tableau::ExactTableau& t, int row, int col) {
  for (int i = 0; i <= t.numR; ++i) {
    if (t.m[i][col] != (i == row ? 1 : 0)) return false;
  }
  return true;
}

// The first row whose basic column is not yet the unit column of that row.
inline int firstUnfinishedRow(const tableau::ExactTableau& t) {
  for (int i = 1; i <= t.numR; ++i) {
    if (!isUnitColumn(t, i, t.basis[i])) return i;
  }
  return 0;
}

inline bool primalFeasible(const tableau::ExactTableau& t) {
  for (int i = 1; i <= t.numR; ++i) {
    if (sgn(t.m[i][t.rhs()]) < 0) return false;
  }
  return true;
}

inline bool dualFeasible(const tableau::ExactTableau& t) {
  for (int j = 1; j <= t.numS; ++j) {
    if (sgn(t.m[0][j]) > 0) return false;
  }
  return true;
}

inline Rational columnNormSquared(const tableau::ExactTableau& t, int col) {
  Rational sum = 1;
  for (int i = 1; i <= t.numR; ++i) {
    if (sgn(t.m[i][col]) != 0) sum += t.m[i][col] * t.m[i][col];
  }
  return sum;
}

inline lp::Step makeStep(const tableau::ExactTableau& t, lp::StepKind kind, int row, int col, int swapWith = 0) {
  lp::Step s;
  s.kind = kind;
  s.row = row;
  s.col = col;
  s.entering = col;
  s.leaving = t.basis[row];
  s.swapWith = swapWith;
  return s;
}

inline tableau::NextStep stop(lp::Verdict verdict, int column = 0, std::vector<int> rows = {}) {
  tableau::NextStep next;
  next.outcome.verdict = verdict;
  next.outcome.column = column;
  next.outcome.rows = std::move(rows);
  return next;
}

inline tableau::NextStep go(const lp::Step& step) {
  tableau::NextStep next;
  next.step = step;
  return next;
}

// Is `a` a better ratio row than `best` in column `col`? Smaller ratio first;
// on a tie the larger pivot (a step that moves the basis further from
// degeneracy), or with Bland's rule the smaller basic index.
inline bool betterRatio(const tableau::ExactTableau& t, int col, const Candidate& a, const Candidate& best, bool bland) {
  if (best.index == 0) return true;
  const int order = cmp(a.ratio, best.ratio);
  if (order != 0) return order < 0;
  if (!bland) {
    const int larger = cmp(abs(t.m[a.index][col]), abs(t.m[best.index][col]));
    if (larger != 0) return larger > 0;
  }
  return t.basis[a.index] < t.basis[best.index];
}

// The primal ratio test: the row that first reaches zero as x_col rises.
inline Candidate primalRatio(const tableau::ExactTableau& t, int col, bool bland) {
  Candidate best;
  for (int i = 1; i <= t.numR; ++i) {
    const Rational& a = t.m[i][col];
    if (sgn(a) <= 0) continue;
    const Candidate candidate{i, t.m[i][t.rhs()] / a};
    if (betterRatio(t, col, candidate, best, bland)) best = candidate;
  }
  return best;
}

// --- 1. canonical form ---------------------------------------------------

// The pivot that makes the basic column of `row` a unit column: on that row
// where its entry is not zero, else on the unfinished row with the largest
// entry (the two rows swapping basic variables). Nothing when the column
// depends on the finished ones.
inline std::optional<lp::Step> canonicalStep(const tableau::ExactTableau& t, int row) {
  const int col = t.basis[row];
  if (sgn(t.m[row][col]) != 0) return makeStep(t, lp::StepKind::Canonical, row, col);
  int best = 0;
  for (int i = 1; i <= t.numR; ++i) {
    if (sgn(t.m[i][col]) == 0 || isUnitColumn(t, i, t.basis[i])) continue;
    if (best == 0 || abs(t.m[i][col]) > abs(t.m[best][col])) best = i;
  }
  if (best == 0) return std::nullopt;
  return makeStep(t, lp::StepKind::Canonical, best, col, row);
}

// --- 2. dual simplex -----------------------------------------------------

// The entering column for leaving row `row`: of the negative entries, the one
// whose objective entry reaches zero first; ties by the larger entry, or with
// Bland's rule by the smaller index.
inline Candidate dualEntering(const tableau::ExactTableau& t, int row, bool bland) {
  Candidate best;
  for (int j = 1; j <= t.numS; ++j) {
    const Rational& a = t.m[row][j];
    if (sgn(a) >= 0) continue;
    const Candidate candidate{j, t.m[0][j] / a};  // >= 0: the row is dual feasible
    bool better = best.index == 0 || candidate.ratio < best.ratio;
    if (!better && !bland && candidate.ratio == best.ratio) better = abs(a) > abs(t.m[row][best.index]);
    if (better) best = candidate;
  }
  return best;
}

inline tableau::NextStep dualStep(const tableau::ExactTableau& t) {
  const int last = t.rhs();
  int leaving = 0;
  for (int i = 1; i <= t.numR; ++i) {
    if (sgn(t.m[i][last]) < 0 && (leaving == 0 || t.m[i][last] < t.m[leaving][last])) leaving = i;
  }
  Candidate entering = dualEntering(t, leaving, false);
  if (entering.index != 0 && sgn(entering.ratio) == 0) {
    // Dual degenerate: Bland's rule in its dual form.
    for (int i = 1; i <= t.numR; ++i) {
      if (sgn(t.m[i][last]) < 0 && t.basis[i] < t.basis[leaving]) leaving = i;
    }
    entering = dualEntering(t, leaving, true);
  }
  // A negative row with no negative entry: no feasible point.
  if (entering.index == 0) return stop(lp::Verdict::Infeasible, 0, {leaving});
  return go(makeStep(t, lp::StepKind::Dual, leaving, entering.index));
}

// --- 3. phase one --------------------------------------------------------

inline tableau::NextStep phaseOneStep(const tableau::ExactTableau& t, tableau::Pricing pricing) {
  const int last = t.rhs();
  std::vector<bool> infeasible(t.numR + 1u, false);
  std::vector<int> infeasibleRows;
  for (int i = 1; i <= t.numR; ++i) {
    infeasible[i] = sgn(t.m[i][last]) < 0;
    if (infeasible[i]) infeasibleRows.push_back(i);
  }
  // g_j: how the sum of the infeasible basic variables falls as x_j rises.
  std::vector<Rational> g(t.numS + 1u);
  for (int j = 1; j <= t.numS; ++j) {
    for (int i : infeasibleRows) g[j] += t.m[i][j];
  }
  auto ratioFor = [&](int col, bool bland) {
    Candidate best;
    for (int i = 1; i <= t.numR; ++i) {
      const int a = sgn(t.m[i][col]);
      if (infeasible[i] ? a >= 0 : a <= 0) continue;
      const Candidate candidate{i, t.m[i][last] / t.m[i][col]};
      bool better = betterRatio(t, col, candidate, best, bland);
      // Of equal ratios, the one that makes an infeasible row feasible.
      if (!bland && best.index != 0 && candidate.ratio == best.ratio &&
          infeasible[i] != infeasible[best.index]) {
        better = infeasible[i];
      }
      if (better) best = candidate;
    }
    return best;
  };
  int entering = 0;
  Rational bestScore;
  for (int j = 1; j <= t.numS; ++j) {
    if (sgn(g[j]) >= 0) continue;
    const Rational score = pricing == tableau::Pricing::LargestCoefficient
                               ? Rational(-g[j])
                               : Rational(g[j] * g[j] / columnNormSquared(t, j));
    if (entering == 0 || score > bestScore) {
      entering = j;
      bestScore = score;
    }
  }
  // The sum of the infeasible rows has no negative entry: no feasible point.
  if (entering == 0) return stop(lp::Verdict::Infeasible, 0, infeasibleRows);
  Candidate leaving = ratioFor(entering, false);
  if (sgn(leaving.ratio) == 0) {
    for (int j = 1; j <= t.numS; ++j) {
      if (sgn(g[j]) < 0) {
        entering = j;
        break;
      }
    }
    leaving = ratioFor(entering, true);
  }
  return go(makeStep(t, lp::StepKind::PhaseOne, leaving.index, entering));
}

// --- 4. primal simplex ---------------------------------------------------

inline tableau::NextStep primalStep(const tableau::ExactTableau& t, tableau::Pricing pricing) {
  int entering = 0;
  Rational bestScore;
  for (int j = 1; j <= t.numS; ++j) {
    const Rational& d = t.m[0][j];
    if (sgn(d) <= 0) continue;
    Rational score = d;
    if (pricing == tableau::Pricing::SteepestEdge) {
      score = d * d / columnNormSquared(t, j);
    } else if (pricing == tableau::Pricing::LargestImprovement) {
      const Candidate r = primalRatio(t, j, false);
      if (r.index == 0) {  // unbounded: nothing improves more
        entering = j;
        break;
      }
      score = d * r.ratio;
    }
    if (entering == 0 || score > bestScore) {
      entering = j;
      bestScore = score;
    }
  }
  if (entering == 0) return stop(lp::Verdict::Optimal);
  Candidate leaving = primalRatio(t, entering, false);
  if (leaving.index != 0 && sgn(leaving.ratio) == 0) {
    for (int j = 1; j <= t.numS; ++j) {
      if (sgn(t.m[0][j]) > 0) {
        entering = j;
        break;
      }
    }
    leaving = primalRatio(t, entering, true);
  }
  // Column `entering` has no positive entry: an unbounded direction.
  if (leaving.index == 0) return stop(lp::Verdict::Unbounded, entering);
  return go(makeStep(t, lp::StepKind::Primal, leaving.index, entering));
}

inline std::string rowAndIndex(int row, int index) {
  return "Basis index " + std::to_string(index) + " in row " + std::to_string(row);
}


inline void checkBasis(const tableau::ExactTableau& t) {
  for (int i = 1; i <= t.numR; ++i) {
    const int k = t.basis[i];
    if (k < 1 || k > t.numS) {
      throw core::Error(rowAndIndex(i, k) + " is not a variable: use 1 to " + std::to_string(t.numS));
    }
    for (int earlier = 1; earlier < i; ++earlier) {
      if (t.basis[earlier] == k) {
        throw core::Error(rowAndIndex(i, k) + ": x" + std::to_string(k) + " is already basic in row " +
                          std::to_string(earlier));
      }
    }
  }
  // Bring a copy to canonical form: the real steps make the same choices, so
  // a basis that passes here never fails later.
  if (firstUnfinishedRow(t) == 0) return;
  tableau::ExactTableau trial = t;
  while (const int row = firstUnfinishedRow(trial)) {
    const auto step = canonicalStep(trial, row);
    if (!step) {
      const int k = trial.basis[row];
      const int userRow =
          static_cast<int>(std::find(t.basis.begin() + 1, t.basis.end(), k) - t.basis.begin());
      throw core::Error(rowAndIndex(userRow, k) + ": the column of x" + std::to_string(k) +
                        " depends on the other basic columns");
    }
    tableau::pivot(trial, step->row, step->col, step->swapWith);
  }
}

inline tableau::NextStep nextStep(const tableau::ExactTableau& t, tableau::Pricing pricing) {
  if (const int row = firstUnfinishedRow(t)) {
    const auto step = canonicalStep(t, row);
    if (!step) throw core::Error(rowAndIndex(row, t.basis[row]) + ": the basic columns are dependent");
    return go(*step);
  }
  if (!primalFeasible(t)) return dualFeasible(t) ? dualStep(t) : phaseOneStep(t, pricing);
  return primalStep(t, pricing);
}

inline lp::Outcome solve(tableau::ExactTableau& t, const tableau::StepCallback& onStep, tableau::Pricing pricing) {
  rational_reference::checkBasis(t);
  for (;;) {
    const tableau::NextStep next = rational_reference::nextStep(t, pricing);
    if (!next.step) return next.outcome;
    const lp::Step& s = *next.step;
    tableau::pivot(t, s.row, s.col, s.swapWith);
    if (onStep) onStep(s, t);
  }
}

}  // namespace rational_reference
