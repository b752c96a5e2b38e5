// The picture of a two-variable problem, as exact values for any drawing:
// the feasible region in the plane of the axis variables u and v (plane.h),
// each constraint row's line, the basic solutions of the tableaux on a path
// of steps, the objective's level line through the current one, and the
// frame (the scale) that holds them all.
//
// The region is { u >= 0, v >= 0, x_B(u, v) >= 0 }: row i contributes the
// half-plane on which its starting basic variable is non-negative, bounded
// by the line on which it is zero. Its vertices are the feasible points where
// two of those lines (the axes included) meet; they are listed
// counter-clockwise from the lowest of the leftmost. The region has no line
// in it (u, v >= 0), so it is empty exactly when it has no vertex; then the
// fewest rows that, with the axes, leave no point (at most three, by Helly's
// theorem) are its proof. It is unbounded when some direction d != 0 keeps
// every constraint (d_u, d_v >= 0, b.d >= 0 for each row's gradient b).
//
// The frame fits every vertex of the region and every point of the path, and
// the origin, with a margin; its edges and ticks fall on multiples of a round
// step (1, 2 or 5 times a power of ten), chosen per axis for about five
// ticks. An unbounded region reaches further in its direction of recession,
// so that the picture shows it going on. The shaded polygon is the region
// clipped to the frame (Sutherland-Hodgman, exact).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graph/plane.h"
#include "lp/program.h"
#include "tableau/exact_tableau.h"
#include "tableau/solve_record.h"

namespace graph {

using Segment = std::array<Point, 2>;

// Constraint row `row` of the starting tableau: f = x(basis[row]) >= 0.
struct Line {
  int row = 0;
  int variable = 0;               // the basic variable whose zero it is
  Affine f;
  std::optional<Segment> segment;  // its part inside the frame; none when it misses the
                                   // frame or f does not depend on u and v
  bool proves = false;             // one of the rows that prove the region empty
};

// The basic solution of one tableau on the path.
struct PathPoint {
  int step = 0;            // 0 the first tableau, k the one after step k
  std::vector<int> basis;  // numR + 1 entries, as the tableau holds them
  Point at;
  Rational z;              // the objective there
  bool inside = false;     // the point lies in the region (every variable >= 0)
};

struct Frame {
  Rational u0, u1, v0, v1;  // the frame's edges, multiples of the steps
  Rational uStep, vStep;    // the ticks' spacing
  [[nodiscard]] std::vector<Rational> uTicks() const;
  [[nodiscard]] std::vector<Rational> vTicks() const;
};

struct Picture {
  Plane plane;
  std::vector<std::string> names;  // names[k] is xk's name, names[0] = "z"
  std::vector<Line> lines;         // row 1 ... numR, in order
  std::vector<Point> vertices;     // the region's, counter-clockwise
  bool empty = false;
  std::vector<int> proof;          // empty: the proving rows, ascending
  bool unbounded = false;
  // Unbounded: where the mark "unbounded" starts and the direction it
  // points in: the proving column's edge from the last tableau after a solve
  // that ended unbounded, else the middle of the region's directions of
  // recession from its furthest vertex that way.
  std::optional<Point> unboundedFrom;
  std::optional<Point> unboundedDirection;
  std::vector<Point> shaded;       // the region clipped to the frame, counter-clockwise
  std::vector<PathPoint> path;     // one per tableau given, in order
  // The level line of z through the current (last) point of the path,
  // within the frame, and the direction that improves z (the gradient for
  // "max", its negation for "min"); none when z does not depend on u and v.
  std::optional<Segment> level;
  std::optional<Point> improving;
  Frame frame;

  [[nodiscard]] const std::string& uName() const { return names[plane.u]; }
  [[nodiscard]] const std::string& vName() const { return names[plane.v]; }
};

// The picture of `plane` with the path of `path`'s tableaux (tableaux of the
// same problem; one whose basis is not one is left out). `outcome`, when the
// path is a finished solve, places the "unbounded" mark along its proving
// column. `names` (empty for x1 ... xn) names the variables.
[[nodiscard]] Picture pictureOf(const Plane& plane, const std::vector<tableau::ExactTableau>& path,
                                const std::optional<lp::Outcome>& outcome = std::nullopt,
                                std::vector<std::string> names = {});

// The picture of a solve: its plane is that of the first tableau (or of the
// program's starting tableau when none was recorded), its path every tableau.
// Nothing when that tableau has not two non-basic variables.
[[nodiscard]] std::optional<Picture> pictureOfSolve(const tableau::WorkedSolution& ws,
                                                    std::vector<std::string> names = {});

// Why a problem has no picture:
//   "The graph needs two non-basic variables; this problem has 5."
//   "The graph needs a starting basis of independent columns."
[[nodiscard]] std::string noPictureReason(int numR, int numS);

// The rows that prove a region empty, in words:
//   {1} -> "row 1 leaves no point";  {1, 2, 3} -> "rows 1, 2 and 3 leave no point"
[[nodiscard]] std::string proofText(const std::vector<int>& rows);

// A value exactly, as the graph's tables and texts show it: in the fractions
// view "p/q" in lowest terms (a whole number as itself); otherwise the grids'
// decimal text when that is the value exactly, else "p/q".
//   exactText(5/2, false, ".") -> "2.5"
//   exactText(1/3, false, ".") -> "1/3"
//   exactText(5/2, true, ",")  -> "5/2"
//   exactText(-3, false, ",")  -> "-3"
[[nodiscard]] std::string exactText(const Rational& x, bool fractions, std::string_view separator);

}  // namespace graph
