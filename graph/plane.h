// The plane of a problem with two non-basic variables.
//
// When the starting tableau has exactly two non-basic variables u and v
// (numS - numR = 2), its constraint rows fix every basic variable as an
// affine function of u and v:
//   x_B = B^-1 b - B^-1 a_u u - B^-1 a_v v
// and so does the objective z = c.x - v_box, read from row 0 (the objective
// equation x0 + sum_j d_j x_j = r of tableau/exact_simplex.h, shown as d_j for
// "min" and -d_j for "max": z = r - sum_j d_j x_j on every solution of the
// rows). Every tableau of the problem is the same system after row
// operations, so the basic solution of any of its tableaux is a point of this
// plane. Everything is exact (GMP rationals).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"

namespace graph {

using lp::Rational;

struct Point {
  Rational u;
  Rational v;
  friend bool operator==(const Point&, const Point&) = default;
};

// a + bu u + bv v
struct Affine {
  Rational a;
  Rational bu;
  Rational bv;
  [[nodiscard]] Rational at(const Point& p) const { return a + bu * p.u + bv * p.v; }
  [[nodiscard]] bool constant() const { return bu == 0 && bv == 0; }
  friend bool operator==(const Affine&, const Affine&) = default;
};

struct Plane {
  int numR = 0;
  int numS = 0;
  bool maximise = false;
  int u = 0;  // the axis variables: x(u) across, x(v) up, u < v
  int v = 0;
  std::vector<int> basis;  // numR + 1 entries: the starting basis, basis[0] = 0
  std::vector<Affine> x;   // numS + 1 entries: x[k] is xk in terms of u and v (x[0] unused)
  Affine z;                // the objective
};

// How many non-basic variables a problem of numR rows and numS variables
// has: numS - numR, or 0 when it has more rows than variables.
//   nonBasicCount(3, 5) -> 2
[[nodiscard]] int nonBasicCount(int numR, int numS);

// The plane of `start`. Nothing when it has not exactly two non-basic
// variables, or its basis is not one (an index outside 1 ... numS, a
// variable basic twice, dependent basic columns).
[[nodiscard]] std::optional<Plane> planeOf(const tableau::ExactTableau& start);

// The basic solution of `t`'s basis: x[k] for k = 1 ... numS (x[0] unused),
// non-basic variables 0. The basic columns need not be unit columns (the
// starting tableau before its canonical steps). Nothing when the basis is
// not one.
[[nodiscard]] std::optional<std::vector<Rational>> basicSolution(const tableau::ExactTableau& t);

// The direction in the plane in which the basic solution of `t` moves when
// x(col) is raised from 0, the other non-basic variables staying 0 (the edge
// of the simplex method's entering column): x(col) rises by 1 and each
// basic variable falls by its entry of B^-1 a_col. Nothing when the basis is
// not one or col is basic.
[[nodiscard]] std::optional<Point> edgeDirection(const Plane& plane, const tableau::ExactTableau& t, int col);

// The variables' names, x1 ... x(numS): names[k] is xk's (names[0] = "z").
// The one place that names them, so that a model's own names can come in.
[[nodiscard]] std::vector<std::string> variableNames(int numS);

}  // namespace graph
