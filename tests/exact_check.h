// An independent exact check of a solve: from the program's original data and
// a basis alone (never the solve's tableau arithmetic), the tableau that basis
// gives, and the certificate of each verdict. Gaussian elimination in
// rationals, written for clarity, not speed.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"

namespace exact_check {

using lp::Rational;
using Matrix = std::vector<std::vector<Rational>>;

// The basis matrix B (columns of A named by `basis`, 1-based, in row order).
inline Matrix basisMatrix(const lp::Program& p, const std::vector<int>& basis) {
  Matrix b(p.numR, std::vector<Rational>(p.numR));
  for (int i = 0; i < p.numR; ++i) {
    for (int k = 0; k < p.numR; ++k) b[i][k] = p.A[i][basis[k] - 1];
  }
  return b;
}

// B^-1, or nothing when B is singular.
inline std::optional<Matrix> inverse(Matrix m) {
  const int n = static_cast<int>(m.size());
  Matrix inv(n, std::vector<Rational>(n));
  for (int i = 0; i < n; ++i) inv[i][i] = 1;
  for (int k = 0; k < n; ++k) {
    int pivotRow = k;
    while (pivotRow < n && m[pivotRow][k] == 0) ++pivotRow;
    if (pivotRow == n) return std::nullopt;
    std::swap(m[k], m[pivotRow]);
    std::swap(inv[k], inv[pivotRow]);
    const Rational f = m[k][k];
    for (int j = 0; j < n; ++j) {
      m[k][j] /= f;
      inv[k][j] /= f;
    }
    for (int i = 0; i < n; ++i) {
      if (i == k || m[i][k] == 0) continue;
      const Rational g = m[i][k];
      for (int j = 0; j < n; ++j) {
        m[i][j] -= g * m[k][j];
        inv[i][j] -= g * inv[k][j];
      }
    }
  }
  return inv;
}

// The tableau of `p` in `basis` (1-based, one per row), as the solve lays it
// out: B^-1 A | B^-1 b, and row 0 the shown objective row c_B B^-1 A - c
// (negated for "max") with the value -v + c_B B^-1 b. Nothing when singular.
inline std::optional<tableau::ExactTableau> tableauOf(const lp::Program& p, const std::vector<int>& basis) {
  const auto inv = inverse(basisMatrix(p, basis));
  if (!inv) return std::nullopt;
  tableau::ExactTableau t;
  t.maximise = p.maximise;
  t.numR = p.numR;
  t.numS = p.numS;
  t.m.assign(p.numR + 1, std::vector<Rational>(p.numS + 2));
  t.basis.assign(p.numR + 1, 0);
  t.m[0][0] = 1;
  for (int i = 1; i <= p.numR; ++i) {
    t.basis[i] = basis[i - 1];
    for (int j = 1; j <= p.numS + 1; ++j) {
      Rational sum;
      for (int k = 0; k < p.numR; ++k) {
        sum += (*inv)[i - 1][k] * (j <= p.numS ? p.A[k][j - 1] : p.b[k]);
      }
      t.m[i][j] = sum;
    }
  }
  for (int j = 1; j <= p.numS + 1; ++j) {
    Rational sum = j <= p.numS ? Rational(-p.c[j - 1]) : Rational(-p.v);
    for (int i = 1; i <= p.numR; ++i) sum += p.c[basis[i - 1] - 1] * t.m[i][j];
    t.m[0][j] = sum;
  }
  if (p.maximise) {
    for (int j = 1; j <= p.numS; ++j) t.m[0][j] = -t.m[0][j];
  }
  return t;
}

// Checks a verdict against the original data, given the final basis and the
// proving column or rows. Returns an empty text when it holds.
inline std::string checkVerdict(const lp::Program& p, const std::vector<int>& basis, const lp::Outcome& o) {
  const auto inv = inverse(basisMatrix(p, basis));
  if (!inv) return "the final basis is singular";
  const int m = p.numR;
  const int n = p.numS;
  const Rational sense = p.maximise ? -1 : 1;  // minimise sense * c.x
  std::vector<Rational> xB(m);
  for (int i = 0; i < m; ++i) {
    for (int k = 0; k < m; ++k) xB[i] += (*inv)[i][k] * p.b[k];
  }
  auto feasible = [&] {
    for (const auto& x : xB) {
      if (x < 0) return false;
    }
    return true;
  };
  // y^T = (row combination of B^-1); y.A_j
  auto yA = [&](const std::vector<Rational>& y, int j) {
    Rational s;
    for (int k = 0; k < m; ++k) s += y[k] * p.A[k][j];
    return s;
  };
  switch (o.verdict) {
    case lp::Verdict::Optimal: {
      if (!feasible()) return "the optimum is not feasible";
      // Dual: y = c_B B^-1; every reduced cost sense * (c_j - y.A_j) >= 0.
      std::vector<Rational> y(m);
      for (int k = 0; k < m; ++k) {
        for (int i = 0; i < m; ++i) y[k] += p.c[basis[i] - 1] * (*inv)[i][k];
      }
      for (int j = 0; j < n; ++j) {
        if (sense * (p.c[j] - yA(y, j)) < 0) return "x" + std::to_string(j + 1) + " would still improve";
      }
      return {};
    }
    case lp::Verdict::Unbounded: {
      if (!feasible()) return "unbounded from an infeasible point";
      const int col = o.column - 1;
      if (col < 0 || col >= n) return "no proving column";
      // d: x_col = 1, x_B = -B^-1 A_col; d >= 0 and sense * c.d < 0.
      Rational gain = sense * p.c[col];
      for (int i = 0; i < m; ++i) {
        Rational di;
        for (int k = 0; k < m; ++k) di -= (*inv)[i][k] * p.A[k][col];
        if (di < 0) return "the ray leaves x >= 0";
        gain += sense * p.c[basis[i] - 1] * di;
      }
      if (gain >= 0) return "the ray does not improve";
      return {};
    }
    case lp::Verdict::Infeasible: {
      // y = sum of the proving rows of B^-1: y.A >= 0 and y.b < 0.
      if (o.rows.empty()) return "no proving row";
      std::vector<Rational> y(m);
      for (int r : o.rows) {
        for (int k = 0; k < m; ++k) y[k] += (*inv)[r - 1][k];
      }
      Rational yb;
      for (int k = 0; k < m; ++k) yb += y[k] * p.b[k];
      if (yb >= 0) return "the proving rows sum to a right-hand side >= 0";
      for (int j = 0; j < n; ++j) {
        if (yA(y, j) < 0) return "the proving rows have a negative entry";
      }
      return {};
    }
  }
  return "unknown verdict";
}

}  // namespace exact_check
