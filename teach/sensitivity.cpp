#include "teach/sensitivity.h"

#include <utility>

#include "core/error.h"

namespace teach {
namespace {

using lp::Rational;
using Matrix = std::vector<std::vector<Rational>>;

// B^-1 by Gauss-Jordan elimination on [B | I], exactly.
Matrix inverse(Matrix b, const tableau::StopFlag* stop) {
  const int n = static_cast<int>(b.size());
  Matrix inv(n, std::vector<Rational>(n));
  for (int i = 0; i < n; ++i) inv[i][i] = 1;
  for (int col = 0; col < n; ++col) {
    int r = col;
    while (r < n && b[r][col] == 0) ++r;
    if (r == n) throw core::Error("The basis of the final tableau is singular.");
    std::swap(b[r], b[col]);
    std::swap(inv[r], inv[col]);
    const Rational p = b[col][col];
    for (int j = 0; j < n; ++j) {
      b[col][j] /= p;
      inv[col][j] /= p;
    }
    for (int i = 0; i < n; ++i) {
      if (i == col || b[i][col] == 0) continue;
      tableau::checkStop(stop);
      const Rational f = b[i][col];
      for (int j = 0; j < n; ++j) {
        b[i][j] -= f * b[col][j];
        inv[i][j] -= f * inv[col][j];
      }
    }
  }
  return inv;
}

// Narrows [lo, hi] (nullopt: open) to the values t with base + t * slope on
// the right side of zero: >= 0 when `atLeastZero`, else <= 0.
void narrow(std::optional<Rational>& lo, std::optional<Rational>& hi, const Rational& base,
            const Rational& slope, bool atLeastZero) {
  if (slope == 0) return;
  const Rational t = -base / slope;
  // base + t' * slope >= 0  <=>  t' >= t for a positive slope, t' <= t otherwise.
  const bool lowerBound = (slope > 0) == atLeastZero;
  if (lowerBound) {
    if (!lo || t > *lo) lo = t;
  } else {
    if (!hi || t < *hi) hi = t;
  }
}

std::optional<Rational> shifted(const std::optional<Rational>& delta, const Rational& at) {
  if (!delta) return std::nullopt;
  return at + *delta;
}

}  // namespace

Sensitivity sensitivity(const lp::Program& p, const tableau::ExactTableau& finalOptimal,
                        const tableau::StopFlag* stop) {
  const int m = p.numR;
  const int n = p.numS;
  std::vector<int> basic(m);  // basic[r]: the variable (0-based) basic in row r
  for (int r = 0; r < m; ++r) basic[r] = finalOptimal.basis[r + 1] - 1;

  Matrix b(m, std::vector<Rational>(m));
  for (int i = 0; i < m; ++i) {
    for (int r = 0; r < m; ++r) b[i][r] = p.A[i][basic[r]];
  }
  const Matrix inv = inverse(std::move(b), stop);

  std::vector<Rational> xB(m);
  for (int r = 0; r < m; ++r) {
    for (int i = 0; i < m; ++i) xB[r] += inv[r][i] * p.b[i];
  }
  std::vector<Rational> y(m);
  for (int i = 0; i < m; ++i) {
    for (int r = 0; r < m; ++r) y[i] += p.c[basic[r]] * inv[r][i];
  }
  // abar[r][j]: column j of B^-1 A.
  Matrix abar(m, std::vector<Rational>(n));
  for (int r = 0; r < m; ++r) {
    tableau::checkStop(stop);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < m; ++i) abar[r][j] += inv[r][i] * p.A[i][j];
    }
  }
  std::vector<Rational> d(n);
  std::vector<int> rowOf(n, -1);
  for (int r = 0; r < m; ++r) rowOf[basic[r]] = r;
  for (int j = 0; j < n; ++j) {
    d[j] = p.c[j];
    for (int i = 0; i < m; ++i) d[j] -= y[i] * p.A[i][j];
  }

  Sensitivity s;
  for (int i = 0; i < m; ++i) {
    // b + t e_i keeps x_B + t * (column i of B^-1) >= 0.
    std::optional<Rational> lo, hi;
    for (int r = 0; r < m; ++r) narrow(lo, hi, xB[r], inv[r][i], true);
    s.rows.push_back({y[i], shifted(lo, p.b[i]), shifted(hi, p.b[i])});
  }
  // Optimality: d_k >= 0 for "min", d_k <= 0 for "max", at every non-basic k.
  const bool atLeastZero = !p.maximise;
  for (int j = 0; j < n; ++j) {
    std::optional<Rational> lo, hi;
    Rational value;
    if (rowOf[j] < 0) {
      // c_j + t moves only d_j, by t.
      narrow(lo, hi, d[j], 1, atLeastZero);
    } else {
      // c_j + t in row r moves y by t times row r of B^-1, so each non-basic
      // d_k by -t * abar[r][k].
      const int r = rowOf[j];
      value = xB[r];
      for (int k = 0; k < n; ++k) {
        if (rowOf[k] < 0) narrow(lo, hi, d[k], -abar[r][k], atLeastZero);
      }
    }
    s.variables.push_back({value, d[j], shifted(lo, p.c[j]), shifted(hi, p.c[j])});
  }
  return s;
}

}  // namespace teach
