// Random linear programs in the sheet's form, and an independent check of what
// a solve reports against the original data. Used by the property test and the
// step-count figures.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/sheet.h"
#include "tableau/tableau.h"

// The seed of a random test: SIMPLEX_SEED from the environment when set (to
// replay a failure), else a fresh one. Printed either way.
inline unsigned testSeed() {
  const char* fixed = std::getenv("SIMPLEX_SEED");
  const unsigned seed = fixed && *fixed ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10))
                                        : std::random_device{}();
  std::cout << "SIMPLEX_SEED=" << seed << std::endl;
  return seed;
}

struct Problem {
  bool maximise = false;
  int numR = 0;
  int numS = 0;
  std::vector<std::vector<double>> a;  // numR x numS
  std::vector<double> b;
  std::vector<double> c;
  std::vector<int> basis;  // 1-based variable of each row
  double value = 0;        // the constant typed into Edit1
};

// Constraints sum a_ij x_j <= or >= b_i with slacks, integer data, the slack
// basis (infeasible where b_i < 0 after the sign), many of them degenerate. `dense` gives positive
// coefficients and right-hand sides: a feasible, bounded classic.
inline Problem randomProblem(std::mt19937& rng, int rows, int structural, bool dense) {
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Problem p;
  p.numR = rows;
  p.numS = structural + rows;
  p.maximise = dense || uniform(0, 1) == 1;
  p.a.assign(rows, std::vector<double>(p.numS, 0.0));
  p.b.assign(rows, 0.0);
  p.c.assign(p.numS, 0.0);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < structural; ++j) p.a[i][j] = dense ? uniform(1, 9) : uniform(-4, 9);
    // A third of the right-hand sides are 0: degenerate vertices, where cycling lurks.
    p.b[i] = dense ? uniform(10, 50) : (uniform(0, 2) == 0 ? 0 : uniform(-6, 20));
    p.a[i][structural + i] = dense || uniform(0, 3) > 0 ? 1 : -1;  // <= or >=
    p.basis.push_back(structural + i + 1);
    if (p.a[i][structural + i] < 0) {  // a >= row: the slack is basic after negating
      for (auto& x : p.a[i]) x = -x;
      p.b[i] = -p.b[i];
    }
  }
  for (int j = 0; j < structural; ++j) p.c[j] = dense ? uniform(1, 9) : uniform(-5, 9);
  if (!dense) p.value = uniform(-3, 3);
  return p;
}

inline std::string numberText(double x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

inline void typeProblem(sheet::Sheet& s, const Problem& p) {
  sheet::FormCreate(s);
  sheet::ChangeMatrix(s, static_cast<std::uint8_t>(p.numR), static_cast<std::uint8_t>(p.numS));
  s.RadioGroup1.setItemIndex(p.maximise ? 1 : 0);
  for (int j = 1; j <= p.numS; ++j) s.StringGrid3.setCell(j, 0, numberText(p.c[j - 1]));
  for (int i = 1; i <= p.numR; ++i) {
    for (int j = 1; j <= p.numS; ++j) s.StringGrid1.setCell(j, i, numberText(p.a[i - 1][j - 1]));
    s.StringGrid4.setCell(0, i, numberText(p.b[i - 1]));
    s.StringGrid2.setCell(0, i, std::to_string(p.basis[i - 1]));
  }
  s.Edit1.setText(numberText(p.value));
}

// Solves B y = r for the square basis matrix B (columns of `a` named by
// `cols`, 1-based) or B^T y = r (`transposed`), by Gaussian elimination with
// partial pivoting. Nothing when B is singular.
inline std::optional<std::vector<double>> solveBasis(const Problem& p, const std::vector<int>& cols,
                                                     std::vector<double> r, bool transposed) {
  const int n = p.numR;
  std::vector<std::vector<double>> m(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      m[i][k] = transposed ? p.a[k][cols[i] - 1] : p.a[i][cols[k] - 1];
    }
  }
  for (int k = 0; k < n; ++k) {
    int best = k;
    for (int i = k + 1; i < n; ++i) {
      if (std::fabs(m[i][k]) > std::fabs(m[best][k])) best = i;
    }
    if (std::fabs(m[best][k]) < 1e-9) return std::nullopt;
    std::swap(m[k], m[best]);
    std::swap(r[k], r[best]);
    for (int i = k + 1; i < n; ++i) {
      const double f = m[i][k] / m[k][k];
      for (int j = k; j < n; ++j) m[i][j] -= f * m[k][j];
      r[i] -= f * r[k];
    }
  }
  std::vector<double> y(n);
  for (int k = n - 1; k >= 0; --k) {
    double sum = r[k];
    for (int j = k + 1; j < n; ++j) sum -= m[k][j] * y[j];
    y[k] = sum / m[k][k];
  }
  return y;
}

// Checks the outcome of a finished solve against the original data. Returns
// an empty text when it holds, else what is wrong.
inline std::string checkOutcome(const Problem& p, const tableau::Tableau& t) {
  constexpr double eps = 1e-7;
  const int m = p.numR;
  const int n = p.numS;
  std::vector<int> basis(t.basis.begin() + 1, t.basis.end());
  const double sense = p.maximise ? -1.0 : 1.0;  // minimise sense * c.x
  auto dotColumn = [&](const std::vector<double>& y, int col) {
    double sum = 0;
    for (int i = 0; i < m; ++i) sum += y[i] * p.a[i][col];
    return sum;
  };
  std::vector<double> x(n, 0.0);
  for (int i = 0; i < m; ++i) x[basis[i] - 1] = t.matrix[i + 1][n + 1];
  // The first constraint (1-based) that x violates, 0 when none.
  auto violatedRow = [&] {
    for (int i = 0; i < m; ++i) {
      double lhs = 0;
      for (int j = 0; j < n; ++j) lhs += p.a[i][j] * x[j];
      if (std::fabs(lhs - p.b[i]) > eps * (1 + std::fabs(p.b[i]))) return i + 1;
    }
    return 0;
  };

  if (!t.noSolution) {
    for (int j = 0; j < n; ++j) {
      if (x[j] < -eps) return "x" + std::to_string(j + 1) + " is negative";
    }
    if (const int i = violatedRow()) return "constraint " + std::to_string(i) + " is violated";
    double z = -p.value;
    for (int j = 0; j < n; ++j) z += p.c[j] * x[j];
    if (std::fabs(z - t.matrix[0][n + 1]) > eps * (1 + std::fabs(z))) {
      return "the value " + numberText(t.matrix[0][n + 1]) + " is not c.x - v = " + numberText(z);
    }
    std::vector<double> cb(m);
    for (int i = 0; i < m; ++i) cb[i] = p.c[basis[i] - 1];
    const auto y = solveBasis(p, basis, cb, true);
    if (!y) return "the final basis is singular";
    for (int j = 0; j < n; ++j) {
      const double reduced = sense * (p.c[j] - dotColumn(*y, j));
      if (reduced < -eps) return "x" + std::to_string(j + 1) + " would still improve the objective";
    }
    return {};
  }

  // No optimal solution: a certificate from the original data. Rows of the
  // final tableau are rows of B^-1 applied to the original constraints.
  std::vector<std::vector<double>> inverseRows;
  for (int r = 0; r < m; ++r) {
    std::vector<double> unit(m, 0.0);
    unit[r] = 1;
    const auto col = solveBasis(p, basis, unit, false);  // column r of B^-1
    if (!col) return "the final basis is singular";
    inverseRows.resize(m, std::vector<double>(m, 0.0));
    for (int i = 0; i < m; ++i) inverseRows[i][r] = (*col)[i];
  }
  auto provesInfeasible = [&](const std::vector<double>& y) {
    double yb = 0;
    for (int i = 0; i < m; ++i) yb += y[i] * p.b[i];
    if (yb >= -eps) return false;
    for (int j = 0; j < n; ++j) {
      if (dotColumn(y, j) < -eps) return false;
    }
    return true;
  };
  std::vector<double> sum(m, 0.0);
  bool anyNegative = false;
  for (int r = 0; r < m; ++r) {
    if (t.matrix[r + 1][n + 1] >= 0) continue;
    anyNegative = true;
    if (provesInfeasible(inverseRows[r])) return {};
    for (int i = 0; i < m; ++i) sum[i] += inverseRows[r][i];
  }
  if (anyNegative) return provesInfeasible(sum) ? "" : "no row proves infeasibility";
  // Feasible end: the basic point is feasible, and an unbounded direction d
  // with A d = 0, d >= 0 improves the objective without end.
  if (violatedRow()) return "unbounded from an infeasible point";
  for (int j = 0; j < n; ++j) {
    std::vector<double> d(n, 0.0);
    d[j] = 1;
    for (int i = 0; i < m; ++i) d[basis[i] - 1] -= t.matrix[i + 1][j + 1];
    bool ok = d[j] == 1;
    double gain = 0;
    for (int k = 0; k < n && ok; ++k) {
      ok = d[k] >= -eps;
      gain += sense * p.c[k] * d[k];
    }
    for (int i = 0; i < m && ok; ++i) {
      double ad = 0;
      for (int k = 0; k < n; ++k) ad += p.a[i][k] * d[k];
      ok = std::fabs(ad) <= eps;
    }
    if (ok && gain < -eps) return {};
  }
  return "no unbounded direction found";
}
