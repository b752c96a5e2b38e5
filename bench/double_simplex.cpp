#include "double_simplex.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/error.h"

namespace double_simplex {
namespace {

// A candidate pivot row of a ratio test.
struct RatioRow {
  int row = 0;  // 0: none
  double ratio = 0;
};

int rhs(const Tableau& t) { return t.numS + 1; }

const Tolerances& tol(const Tableau& t) { return t.steps.tolerances; }

// A right-hand side within the tolerance of zero counts as zero, so a step
// from it is degenerate.
double effectiveRhs(const Tableau& t, int row) {
  const double b = t.matrix[row][rhs(t)];
  return b > tol(t).rhs ? b : 0.0;
}

bool isUnitColumn(const Tableau& t, int row, int col) {
  for (int i = 0; i <= t.numR; ++i) {
    if (t.matrix[i][col] != (i == row ? 1.0 : 0.0)) return false;
  }
  return true;
}

// The first row whose basic column is not yet the unit column of that row.
int firstUnfinishedRow(const Tableau& t) {
  for (int i = 1; i <= t.numR; ++i) {
    if (!isUnitColumn(t, i, t.basis[i])) return i;
  }
  return 0;
}

bool primalFeasible(const Tableau& t) {
  for (int i = 1; i <= t.numR; ++i) {
    if (t.matrix[i][rhs(t)] < -tol(t).rhs) return false;
  }
  return true;
}

bool dualFeasible(const Tableau& t) {
  for (int j = 1; j <= t.numS; ++j) {
    if (t.matrix[0][j] > tol(t).objective) return false;
  }
  return true;
}

double columnNormSquared(const Tableau& t, int col) {
  double sum = 1;
  for (int i = 1; i <= t.numR; ++i) sum += t.matrix[i][col] * t.matrix[i][col];
  return sum;
}

void choose(Tableau& t, int row, int col) {
  t.steps.pivotRow = row;
  t.steps.pivotCol = col;
}

// Is `a` a better ratio row than `best`? Smaller ratio first; on a tie the
// larger pivot (for stability), or with Bland the smaller basic index.
bool betterRatio(const Tableau& t, int col, const RatioRow& a, const RatioRow& best, bool bland) {
  if (best.row == 0 || a.ratio < best.ratio) return true;
  if (a.ratio > best.ratio) return false;
  if (!bland) {
    const double pa = std::fabs(t.matrix[a.row][col]);
    const double pb = std::fabs(t.matrix[best.row][col]);
    if (pa != pb) return pa > pb;
  }
  return t.basis[a.row] < t.basis[best.row];
}

// The primal ratio test: the row that first reaches zero as x_col rises.
RatioRow primalRatio(const Tableau& t, int col, bool bland) {
  RatioRow best;
  for (int i = 1; i <= t.numR; ++i) {
    const double a = t.matrix[i][col];
    if (a <= tol(t).pivot) continue;
    const RatioRow candidate{i, effectiveRhs(t, i) / a};
    if (betterRatio(t, col, candidate, best, bland)) best = candidate;
  }
  return best;
}

// --- 1. canonical form ---------------------------------------------------

// The pivot that makes the basic column of `row` a unit column: on that row
// where its entry is usable, else on the unfinished row with the largest one.
// Returns false when the column depends on the finished ones.
bool chooseCanonicalPivot(Tableau& t, int row) {
  const int col = t.basis[row];
  int best = 0;
  for (int i = 1; i <= t.numR; ++i) {
    if (isUnitColumn(t, i, t.basis[i])) continue;
    if (best == 0 || std::fabs(t.matrix[i][col]) > std::fabs(t.matrix[best][col])) best = i;
  }
  const double largest = best ? std::fabs(t.matrix[best][col]) : 0.0;
  if (largest <= tol(t).pivot) return false;
  const double own = std::fabs(t.matrix[row][col]);
  const int pivotRow = own > tol(t).pivot && own >= 0.01 * largest ? row : best;
  choose(t, pivotRow, col);
  t.steps.swapWith = pivotRow == row ? 0 : row;
  return true;
}

// --- 2. dual simplex -----------------------------------------------------

void dualStep(Tableau& t) {
  auto enteringFor = [&](int row, bool bland) {
    RatioRow best;  // here: row = column, ratio = |d_j / a_rj|
    for (int j = 1; j <= t.numS; ++j) {
      const double a = t.matrix[row][j];
      if (a >= -tol(t).pivot) continue;
      const RatioRow candidate{j, std::min(t.matrix[0][j], 0.0) / a};
      bool better = best.row == 0 || candidate.ratio < best.ratio;
      if (!better && candidate.ratio == best.ratio && !bland) {
        better = std::fabs(a) > std::fabs(t.matrix[row][best.row]);
      }
      if (better) best = candidate;
    }
    return best;
  };
  int leaving = 0;
  for (int i = 1; i <= t.numR; ++i) {
    if (t.matrix[i][rhs(t)] < -tol(t).rhs &&
        (leaving == 0 || t.matrix[i][rhs(t)] < t.matrix[leaving][rhs(t)])) {
      leaving = i;
    }
  }
  RatioRow entering = enteringFor(leaving, false);
  if (entering.row != 0 && entering.ratio <= 0) {
    // Dual degenerate: Bland's rule in its dual form.
    for (int i = 1; i <= t.numR; ++i) {
      if (t.matrix[i][rhs(t)] < -tol(t).rhs && t.basis[i] < t.basis[leaving]) leaving = i;
    }
    entering = enteringFor(leaving, true);
  }
  if (entering.row == 0) {
    t.noSolution = true;  // row `leaving` has no negative entry: no feasible point
    return;
  }
  choose(t, leaving, entering.row);
}

// --- 3. phase one --------------------------------------------------------

void phaseOneStep(Tableau& t) {
  std::vector<bool> infeasible(t.numR + 1u, false);
  for (int i = 1; i <= t.numR; ++i) infeasible[i] = t.matrix[i][rhs(t)] < -tol(t).rhs;
  // g_j: how the sum of the infeasible basic variables falls as x_j rises.
  std::vector<double> g(t.numS + 1u, 0.0);
  for (int j = 1; j <= t.numS; ++j) {
    for (int i = 1; i <= t.numR; ++i) {
      if (infeasible[i]) g[j] += t.matrix[i][j];
    }
  }
  auto ratioFor = [&](int col, bool bland) {
    RatioRow best;
    for (int i = 1; i <= t.numR; ++i) {
      const double a = t.matrix[i][col];
      RatioRow candidate{i, 0};
      if (infeasible[i] && a < -tol(t).pivot) {
        candidate.ratio = t.matrix[i][rhs(t)] / a;
      } else if (!infeasible[i] && a > tol(t).pivot) {
        candidate.ratio = effectiveRhs(t, i) / a;
      } else {
        continue;
      }
      bool better = betterRatio(t, col, candidate, best, bland);
      // Of equal ratios, the one that makes an infeasible row feasible.
      if (!bland && candidate.ratio == best.ratio && infeasible[i] != infeasible[best.row]) {
        better = infeasible[i];
      }
      if (better) best = candidate;
    }
    return best;
  };
  int entering = 0;
  double bestScore = 0;
  for (int j = 1; j <= t.numS; ++j) {
    if (g[j] >= -tol(t).pivot) continue;
    const double score = t.steps.pricing == Pricing::LargestCoefficient
                             ? -g[j]
                             : g[j] * g[j] / columnNormSquared(t, j);
    if (entering == 0 || score > bestScore) {
      entering = j;
      bestScore = score;
    }
  }
  if (entering == 0) {
    t.noSolution = true;  // the sum of the infeasible rows has no negative entry
    return;
  }
  RatioRow leaving = ratioFor(entering, false);
  if (leaving.ratio <= 0) {
    for (int j = 1; j <= t.numS; ++j) {
      if (g[j] < -tol(t).pivot) {
        entering = j;
        break;
      }
    }
    leaving = ratioFor(entering, true);
  }
  choose(t, leaving.row, entering);
}

// --- 4. primal simplex ---------------------------------------------------

void primalStep(Tableau& t) {
  int entering = 0;
  double bestScore = 0;
  for (int j = 1; j <= t.numS; ++j) {
    const double d = t.matrix[0][j];
    if (d <= tol(t).objective) continue;
    double score = d;
    if (t.steps.pricing == Pricing::SteepestEdge) {
      score = d * d / columnNormSquared(t, j);
    } else if (t.steps.pricing == Pricing::LargestImprovement) {
      const RatioRow r = primalRatio(t, j, false);
      if (r.row == 0) {  // unbounded: nothing improves more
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
  if (entering == 0) return;  // optimal: nothing to choose
  RatioRow leaving = primalRatio(t, entering, false);
  if (leaving.row != 0 && leaving.ratio <= 0) {
    for (int j = 1; j <= t.numS; ++j) {
      if (t.matrix[0][j] > tol(t).objective) {
        entering = j;
        break;
      }
    }
    leaving = primalRatio(t, entering, true);
  }
  if (leaving.row == 0) {
    t.noSolution = true;  // column `entering` is an unbounded direction
    return;
  }
  choose(t, leaving.row, entering);
}

double largestMagnitude(const Tableau& t, int firstRow, int lastRow, int firstCol, int lastCol) {
  double largest = 0;
  for (int i = firstRow; i <= lastRow; ++i) {
    for (int j = firstCol; j <= lastCol; ++j) largest = std::max(largest, std::fabs(t.matrix[i][j]));
  }
  return largest;
}

std::string rowAndIndex(int row, int index) {
  return "Basis index " + std::to_string(index) + " in row " + std::to_string(row);
}

}  // namespace

void checkBasis(Tableau& t) {
  auto& limits = t.steps.tolerances;
  limits.pivot = kRelativeTolerance * largestMagnitude(t, 1, t.numR, 1, t.numS);
  limits.rhs = kRelativeTolerance * largestMagnitude(t, 1, t.numR, rhs(t), rhs(t));
  limits.objective = kRelativeTolerance * largestMagnitude(t, 0, 0, 1, t.numS);

  for (int i = 1; i <= t.numR; ++i) {
    const int k = t.basis[i];
    if (k < 1 || k > t.numS) {
      throw core::Error(rowAndIndex(i, k) + " is not a variable: use 1 to " +
                        std::to_string(t.numS));
    }
    for (int earlier = 1; earlier < i; ++earlier) {
      if (t.basis[earlier] == k) {
        throw core::Error(rowAndIndex(i, k) + ": x" + std::to_string(k) +
                          " is already basic in row " + std::to_string(earlier));
      }
    }
  }
  // Bring a copy to canonical form: the real steps make the same choices, so
  // a basis that passes here never fails later.
  Tableau trial = t;
  while (const int row = firstUnfinishedRow(trial)) {
    if (!chooseCanonicalPivot(trial, row)) {
      const int k = trial.basis[row];
      const int userRow = static_cast<int>(std::find(t.basis.begin() + 1, t.basis.end(), k) -
                                           t.basis.begin());
      throw core::Error(rowAndIndex(userRow, k) + ": the column of x" + std::to_string(k) +
                        " depends on the other basic columns");
    }
    Transformation(trial);
  }
}

bool optimal(Tableau& t) {
  return firstUnfinishedRow(t) == 0 && primalFeasible(t) && dualFeasible(t);
}

void RowRule(Tableau& t) {
  t.steps.pivotRow = 0;
  t.steps.swapWith = 0;
  if (const int row = firstUnfinishedRow(t)) {
    if (!chooseCanonicalPivot(t, row)) {
      throw core::Error(rowAndIndex(row, t.basis[row]) + ": the basic columns are dependent");
    }
  } else if (!primalFeasible(t)) {
    if (dualFeasible(t)) {
      dualStep(t);
    } else {
      phaseOneStep(t);
    }
  } else {
    primalStep(t);
  }
}

void Transformation(Tableau& t) {
  const int r = t.steps.pivotRow;
  const int k = t.steps.pivotCol;
  if (r == 0) return;
  auto& m = t.matrix;
  const int last = rhs(t);
  const double pivot = m[r][k];
  for (int j = 1; j <= last; ++j) m[r][j] /= pivot;
  m[r][k] = 1;
  for (int i = 0; i <= t.numR; ++i) {
    const double f = m[i][k];
    if (i == r || f == 0) continue;
    for (int j = 1; j <= last; ++j) {
      if (j == k) continue;
      double fb = f * m[r][j];
      // For "max" the shown row is negated but its value is not, so the value
      // moves by the negated amount.
      if (i == 0 && j == last && t.maximise) fb = -fb;
      m[i][j] = static_cast<double>(sumWithoutRoundOff(m[i][j], -fb));
    }
    m[i][k] = 0;
  }
  if (t.steps.swapWith != 0) t.basis[t.steps.swapWith] = t.basis[r];
  t.basis[r] = static_cast<std::int8_t>(k);
}


long double sumWithoutRoundOff(long double a, long double b) {
  const long double sum = a + b;
  const long double larger = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(sum) <= kRoundOff * larger ? 0.0L : sum;
}

int solve(Tableau& t) {
  checkBasis(t);
  int steps = 0;
  while (!optimal(t)) {
    RowRule(t);
    if (t.noSolution) break;
    Transformation(t);
    ++steps;
  }
  return steps;
}

}  // namespace double_simplex
