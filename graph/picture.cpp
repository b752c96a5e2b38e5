#include "graph/picture.h"

#include <algorithm>

#include "core/error.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"

namespace graph {
namespace {

Rational floorOf(const Rational& x) {
  mpz_class q;
  mpz_fdiv_q(q.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
  return Rational(q);
}

Rational ceilOf(const Rational& x) {
  mpz_class q;
  mpz_cdiv_q(q.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
  return Rational(q);
}

Rational absOf(const Rational& x) { return x < 0 ? Rational(-x) : x; }

// The round step for a range of `span` (> 0): the smallest of 1, 2 or 5
// times a power of ten that is at least span / 5.
Rational roundStep(const Rational& span) {
  const Rational raw = span / 5;
  Rational p = 1;
  while (p > raw) p /= 10;
  while (p * 10 <= raw) p *= 10;
  for (const int f : {1, 2, 5}) {
    if (p * f >= raw) return p * f;
  }
  return p * 10;
}

// The point where f = 0 and g = 0 meet; nothing for parallel lines.
std::optional<Point> meet(const Affine& f, const Affine& g) {
  const Rational det = f.bu * g.bv - f.bv * g.bu;
  if (det == 0) return std::nullopt;
  return Point{(g.a * f.bv - f.a * g.bv) / det, (f.a * g.bu - g.a * f.bu) / det};
}

bool keepsAll(const std::vector<Affine>& halfPlanes, const Point& p) {
  return std::all_of(halfPlanes.begin(), halfPlanes.end(), [&](const Affine& f) { return f.at(p) >= 0; });
}

// The feasible points where two of the lines meet, each once.
std::vector<Point> vertexSet(const std::vector<Affine>& halfPlanes) {
  std::vector<Point> found;
  for (std::size_t a = 0; a < halfPlanes.size(); ++a) {
    for (std::size_t b = a + 1; b < halfPlanes.size(); ++b) {
      const auto p = meet(halfPlanes[a], halfPlanes[b]);
      if (p && keepsAll(halfPlanes, *p) && std::find(found.begin(), found.end(), *p) == found.end()) {
        found.push_back(*p);
      }
    }
  }
  return found;
}

// The part of the convex polygon `poly` where f >= 0.
std::vector<Point> clip(const std::vector<Point>& poly, const Affine& f) {
  std::vector<Point> out;
  for (std::size_t k = 0; k < poly.size(); ++k) {
    const Point& p = poly[k];
    const Point& q = poly[(k + 1) % poly.size()];
    const Rational fp = f.at(p);
    const Rational fq = f.at(q);
    if (fp >= 0) out.push_back(p);
    // A crossing strictly between the two; an end on the line is a vertex already.
    if ((fp > 0 && fq < 0) || (fp < 0 && fq > 0)) {
      const Rational t = fp / (fp - fq);
      out.push_back(Point{p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t});
    }
  }
  // Points met twice (a vertex on a clipping line) are kept once.
  std::vector<Point> distinct;
  for (const Point& p : out) {
    if (distinct.empty() || !(distinct.back() == p)) distinct.push_back(p);
  }
  while (distinct.size() > 1 && distinct.front() == distinct.back()) distinct.pop_back();
  return distinct;
}

// The part of the line f = 0 inside the frame.
std::optional<Segment> lineInFrame(const Affine& f, const Frame& frame) {
  if (f.constant()) return std::nullopt;
  const Point at = f.bu != 0 ? Point{-f.a / f.bu, 0} : Point{0, -f.a / f.bv};
  const Point d{f.bv, -f.bu};
  // at + t d within [u0, u1] x [v0, v1]: t in [lo, hi].
  std::optional<Rational> lo, hi;
  bool missed = false;  // parallel to a side of the frame and outside it
  auto limit = [&](const Rational& start, const Rational& step, const Rational& min, const Rational& max) {
    if (step == 0) {
      missed = missed || start < min || start > max;
      return;
    }
    Rational a = (min - start) / step;
    Rational b = (max - start) / step;
    if (a > b) std::swap(a, b);
    if (!lo || a > *lo) lo = a;
    if (!hi || b < *hi) hi = b;
  };
  limit(at.u, d.u, frame.u0, frame.u1);
  limit(at.v, d.v, frame.v0, frame.v1);
  if (missed) return std::nullopt;
  if (!lo || !hi || *lo >= *hi) return std::nullopt;
  return Segment{Point{at.u + d.u * *lo, at.v + d.v * *lo}, Point{at.u + d.u * *hi, at.v + d.v * *hi}};
}

// The counter-clockwise angle order of directions in the first quadrant.
bool clockwiseOf(const Point& a, const Point& b) { return a.u * b.v - a.v * b.u > 0; }

Point unit(const Point& d) {
  const Rational length = absOf(d.u) + absOf(d.v);
  return Point{d.u / length, d.v / length};
}

void fitAxis(const std::vector<Rational>& values, Rational& lo, Rational& hi, Rational& step) {
  Rational min = values.front();
  Rational max = values.front();
  for (const Rational& x : values) {
    min = std::min(min, x);
    max = std::max(max, x);
  }
  Rational span = max - min;
  if (span == 0) span = max == 0 ? Rational(1) : absOf(max);
  const Rational margin = span / 10;
  step = roundStep(span + 2 * margin);
  lo = floorOf((min - margin) / step) * step;
  hi = ceilOf((max + margin) / step) * step;
}

}  // namespace

std::vector<Rational> Frame::uTicks() const {
  std::vector<Rational> ticks;
  for (Rational t = u0; t <= u1; t += uStep) ticks.push_back(t);
  return ticks;
}

std::vector<Rational> Frame::vTicks() const {
  std::vector<Rational> ticks;
  for (Rational t = v0; t <= v1; t += vStep) ticks.push_back(t);
  return ticks;
}

Picture pictureOf(const Plane& plane, const std::vector<tableau::ExactTableau>& path,
                  const std::optional<lp::Outcome>& outcome, std::vector<std::string> names) {
  Picture pic;
  pic.plane = plane;
  pic.names = names.empty() ? variableNames(plane.numS) : std::move(names);

  // The half-planes: the two axes, then the rows.
  std::vector<Affine> halfPlanes{Affine{0, 1, 0}, Affine{0, 0, 1}};
  for (int i = 1; i <= plane.numR; ++i) {
    Line line;
    line.row = i;
    line.variable = plane.basis[i];
    line.f = plane.x[line.variable];
    pic.lines.push_back(line);
    halfPlanes.push_back(line.f);
  }

  const std::vector<Point> vertices = vertexSet(halfPlanes);
  pic.empty = vertices.empty();
  if (pic.empty) {
    // The fewest rows that with the axes leave no point; the first such set.
    const int n = plane.numR;
    auto emptyWith = [&](const std::vector<int>& rows) {
      std::vector<Affine> some{halfPlanes[0], halfPlanes[1]};
      for (const int r : rows) some.push_back(halfPlanes[static_cast<std::size_t>(r) + 1]);
      return vertexSet(some).empty();
    };
    for (int size = 1; size <= 3 && pic.proof.empty(); ++size) {
      std::vector<int> rows(static_cast<std::size_t>(size));
      // Every ascending choice of `size` rows from 1 ... n, in order.
      for (int k = 0; k < size; ++k) rows[k] = k + 1;
      while (pic.proof.empty() && size <= n) {
        if (emptyWith(rows)) {
          pic.proof = rows;
          break;
        }
        int k = size - 1;
        while (k >= 0 && rows[k] == n - size + k + 1) --k;
        if (k < 0) break;
        ++rows[k];
        for (int j = k + 1; j < size; ++j) rows[j] = rows[j - 1] + 1;
      }
    }
    for (const int r : pic.proof) pic.lines[static_cast<std::size_t>(r) - 1].proves = true;
  }

  // The path's points.
  for (std::size_t k = 0; k < path.size(); ++k) {
    if (path[k].numS != plane.numS || path[k].numR != plane.numR) continue;
    const auto x = basicSolution(path[k]);
    if (!x) continue;
    PathPoint p;
    p.step = static_cast<int>(k);
    p.basis = path[k].basis;
    p.at = Point{(*x)[plane.u], (*x)[plane.v]};
    p.z = plane.z.at(p.at);
    p.inside = keepsAll(halfPlanes, p.at);
    pic.path.push_back(std::move(p));
  }

  // Directions of recession: candidates along the axes and along each row's line.
  Point rayFirst, rayLast;
  if (!pic.empty) {
    std::vector<Point> candidates{Point{1, 0}, Point{0, 1}};
    for (const Line& line : pic.lines) {
      if (line.f.constant()) continue;
      candidates.push_back(Point{line.f.bv, -line.f.bu});
      candidates.push_back(Point{-line.f.bv, line.f.bu});
    }
    std::vector<Point> rays;
    for (const Point& d : candidates) {
      const bool keeps = std::all_of(halfPlanes.begin(), halfPlanes.end(), [&](const Affine& f) {
        return f.bu * d.u + f.bv * d.v >= 0;
      });
      if (keeps) rays.push_back(d);
    }
    if (!rays.empty()) {
      pic.unbounded = true;
      const Point first = *std::min_element(rays.begin(), rays.end(), clockwiseOf);
      const Point last = *std::max_element(rays.begin(), rays.end(), clockwiseOf);
      rayFirst = first;
      rayLast = last;
      const Point a = unit(first);
      const Point b = unit(last);
      Point direction{a.u + b.u, a.v + b.v};
      std::optional<Point> from;
      if (outcome && outcome->verdict == lp::Verdict::Unbounded && !path.empty() && !pic.path.empty()) {
        const auto edge = edgeDirection(plane, path.back(), outcome->column);
        if (edge && !(edge->u == 0 && edge->v == 0)) {
          direction = *edge;
          from = pic.path.back().at;
        }
      }
      if (!from) {
        from = vertices.front();
        for (const Point& p : vertices) {
          if (p.u * direction.u + p.v * direction.v > from->u * direction.u + from->v * direction.v) from = p;
        }
      }
      pic.unboundedFrom = from;
      pic.unboundedDirection = direction;
    }
  }

  // The frame.
  std::vector<Rational> us{0};
  std::vector<Rational> vs{0};
  auto hold = [&](const Point& p) {
    us.push_back(p.u);
    vs.push_back(p.v);
  };
  for (const Point& p : vertices) hold(p);
  for (const PathPoint& p : pic.path) hold(p.at);
  if (pic.empty) {
    // Where the proving rows' lines meet each other and the axes, so that they show.
    std::vector<Affine> proving{halfPlanes[0], halfPlanes[1]};
    for (const int r : pic.proof) proving.push_back(halfPlanes[static_cast<std::size_t>(r) + 1]);
    for (std::size_t a = 0; a < proving.size(); ++a) {
      for (std::size_t b = a + 1; b < proving.size(); ++b) {
        if (const auto p = meet(proving[a], proving[b])) hold(*p);
      }
    }
  }
  if (pic.unbounded) {
    // As far again as the rest spans, along the mark's direction and the
    // region's edges of recession.
    Rational span = 1;
    for (const auto* values : {&us, &vs}) {
      const auto [min, max] = std::minmax_element(values->begin(), values->end());
      span = std::max(span, Rational(*max - *min));
    }
    const Point& from = *pic.unboundedFrom;
    for (const Point& d : {*pic.unboundedDirection, rayFirst, rayLast}) {
      const Rational longest = std::max(absOf(d.u), absOf(d.v));
      hold(Point{from.u + d.u * span / longest, from.v + d.v * span / longest});
    }
  }
  fitAxis(us, pic.frame.u0, pic.frame.u1, pic.frame.uStep);
  fitAxis(vs, pic.frame.v0, pic.frame.v1, pic.frame.vStep);
  const Frame& f = pic.frame;

  // The region within the frame, and its vertices in the same order.
  if (!pic.empty) {
    std::vector<Point> shaded{Point{f.u0, f.v0}, Point{f.u1, f.v0}, Point{f.u1, f.v1}, Point{f.u0, f.v1}};
    for (const Affine& h : halfPlanes) shaded = clip(shaded, h);
    pic.shaded = shaded;
    std::vector<Point> ordered;
    for (const Point& p : shaded) {
      if (std::find(vertices.begin(), vertices.end(), p) != vertices.end()) ordered.push_back(p);
    }
    const auto lowest = std::min_element(ordered.begin(), ordered.end(), [](const Point& a, const Point& b) {
      return a.u < b.u || (a.u == b.u && a.v < b.v);
    });
    std::rotate(ordered.begin(), lowest, ordered.end());
    pic.vertices = ordered;
    // The shading from the same corner, so that a bounded region's is its vertices.
    if (!ordered.empty()) {
      const auto first = std::find(pic.shaded.begin(), pic.shaded.end(), ordered.front());
      if (first != pic.shaded.end()) std::rotate(pic.shaded.begin(), first, pic.shaded.end());
    }
  }

  for (Line& line : pic.lines) line.segment = lineInFrame(line.f, f);

  if (!pic.path.empty() && !plane.z.constant()) {
    const Rational level = pic.path.back().z;
    pic.level = lineInFrame(Affine{plane.z.a - level, plane.z.bu, plane.z.bv}, f);
    pic.improving = plane.maximise ? Point{plane.z.bu, plane.z.bv} : Point{-plane.z.bu, -plane.z.bv};
  }
  return pic;
}

std::optional<Picture> pictureOfSolve(const tableau::WorkedSolution& ws, std::vector<std::string> names) {
  const tableau::ExactTableau start =
      ws.tableaux.empty() ? tableau::startingTableau(ws.program) : ws.tableaux.front();
  const auto plane = planeOf(start);
  if (!plane) return std::nullopt;
  const std::vector<tableau::ExactTableau> path = ws.tableaux.empty() ? std::vector{start} : ws.tableaux;
  return pictureOf(*plane, path, ws.tableaux.empty() ? std::nullopt : std::optional(ws.outcome),
                   std::move(names));
}

std::string noPictureReason(int numR, int numS) {
  const int count = nonBasicCount(numR, numS);
  if (count != 2) {
    return "The graph needs two non-basic variables; this problem has " + std::to_string(count) + ".";
  }
  return "The graph needs a starting basis of independent columns.";
}

std::string proofText(const std::vector<int>& rows) {
  std::string text = rows.size() == 1 ? "row " : "rows ";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    text += (k ? (k + 1 == rows.size() ? " and " : ", ") : "") + std::to_string(rows[k]);
  }
  return text + (rows.size() == 1 ? " leaves no point" : " leave no point");
}

std::string exactText(const Rational& x, bool fractions, std::string_view separator) {
  if (!fractions) {
    try {
      const std::string text = number_text::floatToText(number_text::nearestDouble(x), separator);
      if (number_text::textToRational(text, separator) == x) return text;
    } catch (const core::Error&) {
      // Beyond the doubles' range: the fraction says it.
    }
  }
  Rational canonical = x;
  canonical.canonicalize();
  return canonical.get_str();
}

}  // namespace graph
