#include "tableau/exact_tableau.h"

namespace tableau {

ExactTableau startingTableau(const lp::Program& p) {
  ExactTableau t;
  t.maximise = p.maximise;
  t.numR = p.numR;
  t.numS = p.numS;
  // Rows of fresh zeros rather than copies of one: a fresh GMP number holds
  // no memory until it is given a value.
  t.m.reserve(p.numR + 1u);
  for (int i = 0; i <= p.numR; ++i) t.m.emplace_back(p.numS + 2u);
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

void pivot(ExactTableau& t, int row, int col, int swapWith, const StopFlag* stop) {
  auto& m = t.m;
  const int last = t.rhs();
  const lp::Rational p = m[row][col];
  // Only the pivot row's non-zero entries change the other rows: the slack
  // columns of a tableau are mostly zero, so this skips much of the work.
  std::vector<int> nonZero;
  nonZero.reserve(static_cast<std::size_t>(last));
  for (int j = 1; j <= last; ++j) {
    if (sgn(m[row][j]) == 0) continue;
    mpq_div(m[row][j].get_mpq_t(), m[row][j].get_mpq_t(), p.get_mpq_t());
    if (j != col) nonZero.push_back(j);
  }
  lp::Rational product;
  if (!t.big.empty() && sgn(t.big[col]) != 0) {
    const lp::Rational f = t.big[col];
    for (const int j : nonZero) {
      mpq_mul(product.get_mpq_t(), f.get_mpq_t(), m[row][j].get_mpq_t());
      if (j == last && t.maximise) {
        t.big[j] += product;
      } else {
        t.big[j] -= product;
      }
    }
    t.big[col] = 0;
  }
  for (int i = 0; i <= t.numR; ++i) {
    if (i == row || sgn(m[i][col]) == 0) continue;
    checkStop(stop);
    const lp::Rational f = m[i][col];
    for (const int j : nonZero) {
      mpq_mul(product.get_mpq_t(), f.get_mpq_t(), m[row][j].get_mpq_t());
      // For "max" the shown row is negated but its value is not, so the value
      // moves by the negated amount.
      if (i == 0 && j == last && t.maximise) {
        mpq_add(m[i][j].get_mpq_t(), m[i][j].get_mpq_t(), product.get_mpq_t());
      } else {
        mpq_sub(m[i][j].get_mpq_t(), m[i][j].get_mpq_t(), product.get_mpq_t());
      }
    }
    m[i][col] = 0;
  }
  if (swapWith != 0) t.basis[swapWith] = t.basis[row];
  t.basis[row] = col;
}

}  // namespace tableau
