#include "tableau/exact_tableau.h"

namespace tableau {

ExactTableau startingTableau(const lp::Program& p) {
  ExactTableau t;
  t.maximise = p.maximise;
  t.numR = p.numR;
  t.numS = p.numS;
  t.m.assign(p.numR + 1, std::vector<lp::Rational>(p.numS + 2));
  t.basis.assign(p.numR + 1, 0);
  const int last = t.rhs();
  t.m[0][0] = 1;
  for (int i = 1; i <= p.numR; ++i) {
    t.basis[i] = p.basis[i - 1];
    for (int j = 1; j <= p.numS; ++j) t.m[i][j] = p.A[i - 1][j - 1];
    t.m[i][last] = p.b[i - 1];
  }
  for (int j = 1; j <= p.numS; ++j) t.m[0][j] = -p.c[j - 1];
  t.m[0][last] = -p.v;
  for (int i = 1; i <= p.numR; ++i) {
    const int k = t.basis[i];
    if (k < 1 || k > p.numS) continue;
    const lp::Rational& ck = p.c[k - 1];
    if (ck == 0) continue;
    for (int j = 1; j <= last; ++j) t.m[0][j] += ck * t.m[i][j];
  }
  if (t.maximise) {
    for (int j = 1; j <= p.numS; ++j) t.m[0][j] = -t.m[0][j];
  }
  return t;
}

void pivot(ExactTableau& t, int row, int col, int swapWith) {
  auto& m = t.m;
  const int last = t.rhs();
  const lp::Rational p = m[row][col];
  for (int j = 1; j <= last; ++j) m[row][j] /= p;
  for (int i = 0; i <= t.numR; ++i) {
    if (i == row || m[i][col] == 0) continue;
    const lp::Rational f = m[i][col];
    for (int j = 1; j <= last; ++j) {
      if (j == col) continue;
      // For "max" the shown row is negated but its value is not, so the value
      // moves by the negated amount.
      if (i == 0 && j == last && t.maximise) {
        m[i][j] += f * m[row][j];
      } else {
        m[i][j] -= f * m[row][j];
      }
    }
    m[i][col] = 0;
  }
  if (swapWith != 0) t.basis[swapWith] = t.basis[row];
  t.basis[row] = col;
}

}  // namespace tableau
