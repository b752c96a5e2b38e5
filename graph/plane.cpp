#include "graph/plane.h"

#include <algorithm>

namespace graph {
namespace {

// Whether `t`'s basis names numR distinct variables of 1 ... numS.
bool distinctBasis(const tableau::ExactTableau& t) {
  std::vector<bool> seen(static_cast<std::size_t>(t.numS) + 1, false);
  for (int i = 1; i <= t.numR; ++i) {
    const int k = t.basis[i];
    if (k < 1 || k > t.numS || seen[k]) return false;
    seen[k] = true;
  }
  return true;
}

// Solves B y = column for each of `columns` (indices into the tableau's
// rows, numS + 1 the right-hand side), B the basic columns, by Gauss-Jordan
// elimination. Result: out[i][c] is the value of basis[i + 1] for columns[c].
// Nothing when B is singular.
std::optional<std::vector<std::vector<Rational>>> solveBasis(const tableau::ExactTableau& t,
                                                              const std::vector<int>& columns) {
  const int m = t.numR;
  const int width = m + static_cast<int>(columns.size());
  // [B | columns], one row per constraint.
  std::vector<std::vector<Rational>> a(static_cast<std::size_t>(m), std::vector<Rational>(width));
  for (int i = 0; i < m; ++i) {
    for (int k = 0; k < m; ++k) a[i][k] = t.m[i + 1][t.basis[k + 1]];
    for (std::size_t c = 0; c < columns.size(); ++c) a[i][m + c] = t.m[i + 1][columns[c]];
  }
  // Column k of B ends as the unit column of row k.
  for (int k = 0; k < m; ++k) {
    int p = k;
    while (p < m && a[p][k] == 0) ++p;
    if (p == m) return std::nullopt;
    std::swap(a[p], a[k]);
    const Rational pivot = a[k][k];
    for (int j = k; j < width; ++j) a[k][j] /= pivot;
    for (int i = 0; i < m; ++i) {
      if (i == k || a[i][k] == 0) continue;
      const Rational f = a[i][k];
      for (int j = k; j < width; ++j) a[i][j] -= f * a[k][j];
    }
  }
  std::vector<std::vector<Rational>> out(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) out[i].assign(a[i].begin() + m, a[i].end());
  return out;
}

}  // namespace

int nonBasicCount(int numR, int numS) { return std::max(0, numS - numR); }

std::optional<Plane> planeOf(const tableau::ExactTableau& start) {
  if (start.numS - start.numR != 2 || start.numR < 1 || !distinctBasis(start)) return std::nullopt;
  Plane plane;
  plane.numR = start.numR;
  plane.numS = start.numS;
  plane.maximise = start.maximise;
  plane.basis = start.basis;
  std::vector<bool> basic(static_cast<std::size_t>(start.numS) + 1, false);
  for (int i = 1; i <= start.numR; ++i) basic[start.basis[i]] = true;
  for (int k = 1; k <= start.numS; ++k) {
    if (basic[k]) continue;
    (plane.u == 0 ? plane.u : plane.v) = k;
  }
  const auto solved = solveBasis(start, {start.rhs(), plane.u, plane.v});
  if (!solved) return std::nullopt;
  plane.x.assign(static_cast<std::size_t>(start.numS) + 1, Affine{});
  plane.x[plane.u] = Affine{0, 1, 0};
  plane.x[plane.v] = Affine{0, 0, 1};
  for (int i = 0; i < start.numR; ++i) {
    // B x_B + a_u u + a_v v = b, so x_B = B^-1 b - (B^-1 a_u) u - (B^-1 a_v) v.
    const auto& y = (*solved)[i];
    plane.x[start.basis[i + 1]] = Affine{y[0], -y[1], -y[2]};
  }
  // z = r - sum_j d_j x_j, d = row 0 as shown for "min", its negation for "max".
  Affine z{start.m[0][start.rhs()], 0, 0};
  for (int j = 1; j <= start.numS; ++j) {
    const Rational d = start.maximise ? Rational(-start.m[0][j]) : start.m[0][j];
    if (d == 0) continue;
    z.a -= d * plane.x[j].a;
    z.bu -= d * plane.x[j].bu;
    z.bv -= d * plane.x[j].bv;
  }
  plane.z = z;
  return plane;
}

std::optional<std::vector<Rational>> basicSolution(const tableau::ExactTableau& t) {
  if (t.numR < 1 || !distinctBasis(t)) return std::nullopt;
  const auto solved = solveBasis(t, {t.rhs()});
  if (!solved) return std::nullopt;
  std::vector<Rational> x(static_cast<std::size_t>(t.numS) + 1);
  for (int i = 0; i < t.numR; ++i) x[t.basis[i + 1]] = (*solved)[i][0];
  return x;
}

std::optional<Point> edgeDirection(const Plane& plane, const tableau::ExactTableau& t, int col) {
  if (t.numR < 1 || col < 1 || col > t.numS || !distinctBasis(t)) return std::nullopt;
  const auto solved = solveBasis(t, {col});
  if (!solved) return std::nullopt;
  // The rise of each variable per unit of x(col).
  std::vector<Rational> rise(static_cast<std::size_t>(t.numS) + 1);
  rise[col] = 1;
  for (int i = 0; i < t.numR; ++i) {
    if (t.basis[i + 1] == col) return std::nullopt;
    rise[t.basis[i + 1]] = -(*solved)[i][0];
  }
  return Point{rise[plane.u], rise[plane.v]};
}

std::vector<std::string> variableNames(int numS) {
  std::vector<std::string> names{"z"};
  for (int k = 1; k <= numS; ++k) names.push_back("x" + std::to_string(k));
  return names;
}

}  // namespace graph
