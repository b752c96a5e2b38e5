/*
 * Works on the last tableau without changing it. Rows with a negative right-hand side are gathered
 * first, and while there are any the function returns from that branch, so the column test further
 * down sees only a feasible tableau.
 */
#include "window/proof.h"

namespace window {

lp::Outcome proofOfNoSolution(const tableau::Tableau& t) {
  const int last = t.numS + 1;
  lp::Outcome outcome;
  std::vector<int> negative;
  for (int i = 1; i <= t.numR; ++i) {
    if (t.matrix[i][last] < 0) negative.push_back(i);
  }
  if (!negative.empty()) {
    std::vector<double> sum(t.numS + 1u, 0.0);
    for (const int i : negative) {
      bool anyNegative = false;
      for (int j = 1; j <= t.numS; ++j) {
        anyNegative = anyNegative || t.matrix[i][j] < 0;
        sum[j] += t.matrix[i][j];
      }
      if (!anyNegative) {
        outcome.verdict = lp::Verdict::Infeasible;
        outcome.rows = {i};
        return outcome;
      }
    }
    // Rows (1, -1 | -1) and (-1, 1 | -1) each have a negative entry, but their sum (0, 0 | -2) has
    // none, so both are reported.
    for (int j = 1; j <= t.numS; ++j) {
      if (sum[j] < 0) return outcome;
    }
    outcome.verdict = lp::Verdict::Infeasible;
    outcome.rows = negative;
    return outcome;
  }
  for (int j = 1; j <= t.numS; ++j) {
    if (t.matrix[0][j] <= 0) continue;
    bool anyPositive = false;
    for (int i = 1; i <= t.numR; ++i) anyPositive = anyPositive || t.matrix[i][j] > 0;
    if (!anyPositive) {
      outcome.verdict = lp::Verdict::Unbounded;
      outcome.column = j;
      return outcome;
    }
  }
  return outcome;
}

}  // namespace window
