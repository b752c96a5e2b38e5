// The picture of a two-variable problem: its plane, region, path and frame
// on a table of problems whose answers were worked out by hand (each case
// says how), and the SVG and TikZ that draw it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "graph/path.h"
#include "graph/picture.h"
#include "graph/plane.h"
#include "graph/svg.h"
#include "graph/tikz.h"
#include "problem_writer/solution_formats.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"

namespace {

namespace fs = std::filesystem;
using graph::Point;
using lp::Rational;
using tableau::ExactTableau;

Rational q(const char* text) { return Rational(text); }

// A program from its rows written "a1 ... an | b".
lp::Program program(bool maximise, std::vector<const char*> c, std::vector<std::vector<const char*>> rows,
                    std::vector<int> basis) {
  lp::Program p;
  p.maximise = maximise;
  p.numR = static_cast<int>(rows.size());
  p.numS = static_cast<int>(c.size());
  for (const char* x : c) p.c.push_back(q(x));
  for (const auto& row : rows) {
    std::vector<Rational> a;
    for (std::size_t j = 0; j + 1 < row.size(); ++j) a.push_back(q(row[j]));
    p.A.push_back(a);
    p.b.push_back(q(row.back()));
  }
  p.basis = basis;
  return p;
}

struct Pivot {
  int row;
  int col;
};

struct Case {
  const char* name;
  lp::Program program;
  std::vector<Pivot> pivots;  // the path: the starting tableau, then one tableau per pivot
  std::optional<lp::Outcome> outcome;
  int u, v;
  std::vector<Point> vertices;  // counter-clockwise from the lowest of the leftmost
  bool empty;
  std::vector<int> proof;
  bool unbounded;
  std::vector<Point> path;
  std::vector<bool> inside;
  std::vector<const char*> z;
};

Point pt(const char* u, const char* v) { return Point{q(u), q(v)}; }

}  // namespace

namespace graph {
// gtest prints points by this.
void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.u.get_str() << ", " << p.v.get_str() << ")"; }
}  // namespace graph

namespace {

std::vector<Case> cases() {
  return {
      // max 3x1 + 5x2, x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18 (slacks x3, x4, x5):
      // the corners (0,0), (4,0), (4,3), (2,6), (0,6); x2 enters in row 2 to
      // (0,6), z = 30, then x1 in row 3 to (2,6), z = 6 + 30 = 36.
      {"bounded",
       program(true, {"3", "5", "0", "0", "0"},
               {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
               {3, 4, 5}),
       {{2, 2}, {3, 1}},
       lp::Outcome{},
       1, 2,
       {pt("0", "0"), pt("4", "0"), pt("4", "3"), pt("2", "6"), pt("0", "6")},
       false, {}, false,
       {pt("0", "0"), pt("0", "6"), pt("2", "6")},
       {true, true, true},
       {"0", "30", "36"}},
      // max x1, x1 - x2 <= 1, -x2 <= 2: x3 = 1 - u + v, x4 = 2 + v. Corners
      // (0,0), (1,0); x1 enters in row 1 to (1,0); then x2 has no positive
      // entry, and raising it moves x1 = 1 + x2 along (1,1).
      {"unbounded",
       program(true, {"1", "0", "0", "0"}, {{"1", "-1", "1", "0", "1"}, {"0", "-1", "0", "1", "2"}}, {3, 4}),
       {{1, 1}},
       lp::Outcome{lp::Verdict::Unbounded, 2, {}},
       1, 2,
       {pt("0", "0"), pt("1", "0")},
       false, {}, true,
       {pt("0", "0"), pt("1", "0")},
       {true, true},
       {"0", "1"}},
      // x1 + x2 <= 1 and x1 + x2 >= 3 (x4 a surplus): no point; rows 1 and 2
      // together prove it, row 3 (x1 <= 10) takes no part. The start (0,0)
      // has x4 = -3: outside.
      {"infeasible, two rows",
       program(false, {"1", "1", "0", "0", "0"},
               {{"1", "1", "1", "0", "0", "1"}, {"-1", "-1", "0", "1", "0", "-3"}, {"1", "0", "0", "0", "1", "10"}},
               {3, 4, 5}),
       {},
       std::nullopt,
       1, 2,
       {},
       true, {1, 2}, false,
       {pt("0", "0")},
       {false},
       {"0"}},
      // x1 + x2 + x3 = -1: x3 = -1 - u - v < 0 everywhere, row 1 alone.
      {"infeasible, one row",
       program(false, {"1", "1", "0", "0"}, {{"1", "1", "1", "0", "-1"}, {"1", "0", "0", "1", "5"}}, {3, 4}),
       {},
       std::nullopt,
       1, 2,
       {},
       true, {1}, false,
       {pt("0", "0")},
       {false},
       {"0"}},
      // x1 <= 1, x2 <= 1, x1 + x2 >= 3: any two leave points, all three none.
      {"infeasible, three rows",
       program(false, {"1", "1", "0", "0", "0"},
               {{"1", "0", "1", "0", "0", "1"}, {"0", "1", "0", "1", "0", "1"}, {"-1", "-1", "0", "0", "1", "-3"}},
               {3, 4, 5}),
       {},
       std::nullopt,
       1, 2,
       {},
       true, {1, 2, 3}, false,
       {pt("0", "0")},
       {false},
       {"0"}},
      // max 3x1 + 9x2, x1 + 4x2 <= 8, x1 + 2x2 <= 4: both lines and the x2
      // axis meet at (0,2). x2 enters in row 1 (8/4 = 2 = 4/2) to (0,2),
      // z = 18, x4 = 0; x1 enters in row 2 at ratio 0: the same corner again.
      {"degenerate",
       program(true, {"3", "9", "0", "0"}, {{"1", "4", "1", "0", "8"}, {"1", "2", "0", "1", "4"}}, {3, 4}),
       {{1, 2}, {2, 1}},
       lp::Outcome{},
       1, 2,
       {pt("0", "0"), pt("4", "0"), pt("0", "2")},
       false, {}, false,
       {pt("0", "0"), pt("0", "2"), pt("0", "2")},
       {true, true, true},
       {"0", "18", "18"}},
      // min 2x1 + 3x2, x1 + x2 >= 4, x1 + 3x2 >= 6 written with negative
      // right-hand sides: x3 = -4 + u + v, x4 = -6 + u + 3v. Corners (0,4),
      // (3,1) (u + v = 4, u + 3v = 6), (6,0); open up and right. The start
      // (0,0) is outside; x2 in row 2 gives (0,2), x3 = -2, still outside;
      // x1 in row 1 gives (3,1), z = 9.
      {"start outside",
       program(false, {"2", "3", "0", "0"}, {{"-1", "-1", "1", "0", "-4"}, {"-1", "-3", "0", "1", "-6"}}, {3, 4}),
       {{2, 2}, {1, 1}},
       lp::Outcome{},
       1, 2,
       {pt("0", "4"), pt("3", "1"), pt("6", "0")},
       false, {}, true,
       {pt("0", "0"), pt("0", "2"), pt("3", "1")},
       {false, false, true},
       {"0", "6", "9"}},
      // Basis x1, x2 whose columns are not unit columns: x1 + x2 = 6 - u,
      // x1 - x2 = 2 - v with u = x3, v = x4, so x1 = 4 - u/2 - v/2 and
      // x2 = 2 - u/2 + v/2: corners (0,0), (4,0), (6,2), (0,8); z = x1 + x2 = 6 - u.
      {"basis not canonical",
       program(false, {"1", "1", "0", "0"}, {{"1", "1", "1", "0", "6"}, {"1", "-1", "0", "1", "2"}}, {1, 2}),
       {},
       lp::Outcome{},
       3, 4,
       {pt("0", "0"), pt("4", "0"), pt("6", "2"), pt("0", "8")},
       false, {}, false,
       {pt("0", "0")},
       {true},
       {"6"}},
  };
}

std::vector<ExactTableau> pathOf(const Case& c) {
  std::vector<ExactTableau> path{tableau::startingTableau(c.program)};
  for (const Pivot& p : c.pivots) {
    ExactTableau next = path.back();
    tableau::pivot(next, p.row, p.col);
    path.push_back(next);
  }
  return path;
}

graph::Picture pictureOf(const Case& c) {
  const auto plane = graph::planeOf(tableau::startingTableau(c.program));
  EXPECT_TRUE(plane) << c.name;
  if (!plane) return {};
  return graph::pictureOf(*plane, pathOf(c), c.outcome);
}

std::string text(const Point& p) { return "(" + p.u.get_str() + ", " + p.v.get_str() + ")"; }

TEST(GraphPicture, RegionAndPathOnTheTableOfProblems) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const graph::Picture pic = pictureOf(c);
    EXPECT_EQ(pic.plane.u, c.u);
    EXPECT_EQ(pic.plane.v, c.v);
    ASSERT_EQ(pic.vertices.size(), c.vertices.size());
    for (std::size_t k = 0; k < c.vertices.size(); ++k) {
      EXPECT_EQ(pic.vertices[k], c.vertices[k]) << k << ": " << text(pic.vertices[k]);
    }
    EXPECT_EQ(pic.empty, c.empty);
    EXPECT_EQ(pic.proof, c.proof);
    for (const graph::Line& line : pic.lines) {
      EXPECT_EQ(line.proves, std::count(c.proof.begin(), c.proof.end(), line.row) == 1) << line.row;
    }
    EXPECT_EQ(pic.unbounded, c.unbounded);
    ASSERT_EQ(pic.path.size(), c.path.size());
    const auto path = pathOf(c);
    for (std::size_t k = 0; k < c.path.size(); ++k) {
      EXPECT_EQ(pic.path[k].at, c.path[k]) << k << ": " << text(pic.path[k].at);
      EXPECT_EQ(pic.path[k].inside, c.inside[k]) << k;
      EXPECT_EQ(pic.path[k].z, q(c.z[k])) << k;
      EXPECT_EQ(pic.path[k].step, int(k));
      EXPECT_EQ(pic.path[k].basis, path[k].basis);
    }
  }
}

TEST(GraphPicture, TheFrameHoldsEverythingWithAMarginOnRoundTicks) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const graph::Picture pic = pictureOf(c);
    const graph::Frame& f = pic.frame;
    auto strictlyInside = [&f](const Point& p) { return f.u0 < p.u && p.u < f.u1 && f.v0 < p.v && p.v < f.v1; };
    for (const Point& p : pic.vertices) EXPECT_TRUE(strictlyInside(p)) << text(p);
    for (const auto& p : pic.path) EXPECT_TRUE(strictlyInside(p.at)) << text(p.at);
    // Every proving row's line crosses the frame.
    for (const graph::Line& line : pic.lines) {
      if (line.proves && !line.f.constant()) {
        EXPECT_TRUE(line.segment) << line.row;
      }
    }
    EXPECT_TRUE(strictlyInside(Point{0, 0}));
    for (const Rational* step : {&f.uStep, &f.vStep}) {
      // 1, 2 or 5 times a power of ten.
      Rational m = *step;
      while (m >= 10) m /= 10;
      while (m < 1) m *= 10;
      EXPECT_TRUE(m == 1 || m == 2 || m == 5) << step->get_str();
    }
    for (const Rational& t : f.uTicks()) EXPECT_EQ(Rational(t / f.uStep).get_den(), 1) << t.get_str();
    for (const Rational& t : f.vTicks()) EXPECT_EQ(Rational(t / f.vStep).get_den(), 1) << t.get_str();
    EXPECT_GE(f.uTicks().size(), 3u);
    EXPECT_LE(f.uTicks().size(), 12u);
    EXPECT_GE(f.vTicks().size(), 3u);
    EXPECT_LE(f.vTicks().size(), 12u);
  }
  // Wyndor, by hand: u spans 0 ... 4, a margin of 0.4 each side, a step of 1
  // (4.8 / 5 rounds up to 1): -1 ... 5; v spans 0 ... 6, 7.2 / 5 rounds up to 2: -2 ... 8.
  const graph::Picture w = pictureOf(cases()[0]);
  EXPECT_EQ(w.frame.u0, -1);
  EXPECT_EQ(w.frame.u1, 5);
  EXPECT_EQ(w.frame.uStep, 1);
  EXPECT_EQ(w.frame.v0, -2);
  EXPECT_EQ(w.frame.v1, 8);
  EXPECT_EQ(w.frame.vStep, 2);
}

TEST(GraphPicture, LinesLevelLineAndImprovingDirection) {
  const graph::Picture w = pictureOf(cases()[0]);
  // Row 1 is x3 = 4 - x1 = 0: the line x1 = 4 across the frame, named x3.
  ASSERT_EQ(w.lines.size(), 3u);
  EXPECT_EQ(w.lines[0].variable, 3);
  ASSERT_TRUE(w.lines[0].segment);
  const auto& s = *w.lines[0].segment;
  EXPECT_EQ(s[0].u, 4);
  EXPECT_EQ(s[1].u, 4);
  EXPECT_EQ(std::min(s[0].v, s[1].v), -2);
  EXPECT_EQ(std::max(s[0].v, s[1].v), 8);
  // z = 3x1 + 5x2; the level line through (2,6) is 3u + 5v = 36: from (-1, 39/5)
  // on the frame's left edge to (5, 21/5) on its right.
  EXPECT_EQ(w.plane.z, (graph::Affine{0, 3, 5}));
  ASSERT_TRUE(w.level);
  for (const Point& p : *w.level) EXPECT_EQ(3 * p.u + 5 * p.v, 36);
  const std::vector<Point> ends{(*w.level)[0], (*w.level)[1]};
  EXPECT_NE(std::find(ends.begin(), ends.end(), pt("-1", "39/5")), ends.end());
  EXPECT_NE(std::find(ends.begin(), ends.end(), pt("5", "21/5")), ends.end());
  ASSERT_TRUE(w.improving);
  EXPECT_EQ(*w.improving, pt("3", "5"));  // max: up the gradient
  // min 2x1 + 3x2: down the gradient.
  const graph::Picture m = pictureOf(cases()[6]);
  ASSERT_TRUE(m.improving);
  EXPECT_EQ(*m.improving, pt("-2", "-3"));
  // The start that is not canonical: z = 6 - u, from its row 0 as built.
  const graph::Picture n = pictureOf(cases()[7]);
  EXPECT_EQ(n.plane.z, (graph::Affine{6, -1, 0}));
  // A bounded region is shaded as its own polygon.
  EXPECT_EQ(w.shaded, w.vertices);
}

TEST(GraphPicture, UnboundedIsMarkedAlongTheProvingDirection) {
  // After a solve that ended unbounded: from its last point along x2's edge, (1,1).
  const graph::Picture solved = pictureOf(cases()[1]);
  ASSERT_TRUE(solved.unboundedFrom && solved.unboundedDirection);
  EXPECT_EQ(*solved.unboundedFrom, pt("1", "0"));
  EXPECT_EQ(*solved.unboundedDirection, pt("1", "1"));
  // The same region without that outcome: the middle of its directions of
  // recession (0,1) and (1,1), scaled to length 1 in |u| + |v|:
  // (0,1) + (1/2,1/2), from the corner furthest that way, (1,0).
  Case open = cases()[1];
  open.outcome.reset();
  const graph::Picture region = pictureOf(open);
  ASSERT_TRUE(region.unboundedFrom && region.unboundedDirection);
  EXPECT_EQ(*region.unboundedDirection, pt("1/2", "3/2"));
  EXPECT_EQ(*region.unboundedFrom, pt("1", "0"));
  // The shading is clipped at the frame: some of its points lie on the frame's edge.
  const graph::Frame& f = solved.frame;
  EXPECT_TRUE(std::any_of(solved.shaded.begin(), solved.shaded.end(),
                          [&f](const Point& p) { return p.u == f.u1 || p.v == f.v1; }));
  // The frame reaches past the last corner in the direction of recession.
  EXPECT_GT(f.v1 - 0, 1);
  // The solver's own verdict on the problem agrees with the proving column.
  ExactTableau t = tableau::startingTableau(cases()[1].program);
  const lp::Outcome o = tableau::solve(t, nullptr);
  EXPECT_EQ(o.verdict, lp::Verdict::Unbounded);
  EXPECT_EQ(o.column, 2);
}

TEST(GraphPlane, OnlyTwoNonBasicVariablesAndABasisMakeAPlane) {
  const lp::Program three =
      program(false, {"1", "1", "1", "0"}, {{"1", "1", "1", "1", "4"}}, {4});
  EXPECT_FALSE(graph::planeOf(tableau::startingTableau(three)));
  EXPECT_EQ(graph::noPictureReason(1, 4), "The graph needs two non-basic variables; this problem has 3.");
  EXPECT_EQ(graph::noPictureReason(5, 10), "The graph needs two non-basic variables; this problem has 5.");
  EXPECT_EQ(graph::noPictureReason(5, 5), "The graph needs two non-basic variables; this problem has 0.");
  EXPECT_EQ(graph::nonBasicCount(6, 4), 0);
  lp::Program twice = cases()[0].program;
  twice.basis = {3, 3, 5};
  EXPECT_FALSE(graph::planeOf(tableau::startingTableau(twice)));
  lp::Program dependent = program(false, {"1", "1", "0", "0"}, {{"1", "1", "1", "0", "6"}, {"2", "2", "0", "1", "2"}}, {1, 2});
  EXPECT_FALSE(graph::planeOf(tableau::startingTableau(dependent)));
  EXPECT_EQ(graph::noPictureReason(2, 4), "The graph needs a starting basis of independent columns.");
  EXPECT_TRUE(graph::planeOf(tableau::startingTableau(cases()[0].program)));
}

TEST(GraphPath, FollowsStepsUndoAndANewProblem) {
  const auto w = pathOf(cases()[0]);  // S, T1, T2
  std::vector<ExactTableau> path;
  graph::followPath(path, w[0], w[0]);
  EXPECT_EQ(path, (std::vector{w[0]}));
  graph::followPath(path, w[0], w[1]);
  graph::followPath(path, w[0], w[2]);
  EXPECT_EQ(path, (std::vector{w[0], w[1], w[2]}));
  graph::followPath(path, w[0], w[1]);  // undo
  EXPECT_EQ(path, (std::vector{w[0], w[1]}));
  graph::followPath(path, w[0], w[2]);  // redo
  EXPECT_EQ(path, (std::vector{w[0], w[1], w[2]}));
  // Another problem begins again at its start.
  const auto d = pathOf(cases()[5]);
  graph::followPath(path, d[0], d[1]);
  EXPECT_EQ(path, (std::vector{d[0], d[1]}));
  // A first step seen before its start: the start comes first.
  path.clear();
  graph::followPath(path, w[0], w[1]);
  EXPECT_EQ(path, (std::vector{w[0], w[1]}));
}

TEST(GraphLabels, ANameMovesOffTheNamesPlacedBefore) {
  graph::LabelPlaces places;
  EXPECT_EQ(places.place(10, 20, 40, 14, true), 20);
  EXPECT_EQ(places.place(30, 25, 40, 14, true), 39);   // meets the first: one height down
  // Meets the first at 20, the second (39 ... 53) at 34 and 48: 62.
  EXPECT_EQ(places.place(20, 20, 40, 14, true), 62);
  EXPECT_EQ(places.place(100, 20, 40, 14, true), 20);  // clear of them all
  graph::LabelPlaces up;
  EXPECT_EQ(up.place(0, 0, 1, 1, false), 0);
  EXPECT_EQ(up.place(0, 0, 1, 1, false), -1);  // y grows upwards: "away" is down, y falls
}

TEST(GraphText, ExactInBothViews) {
  EXPECT_EQ(graph::exactText(q("5/2"), false, "."), "2.5");
  EXPECT_EQ(graph::exactText(q("5/2"), false, ","), "2,5");
  EXPECT_EQ(graph::exactText(q("1/3"), false, "."), "1/3");
  EXPECT_EQ(graph::exactText(q("5/2"), true, ","), "5/2");
  EXPECT_EQ(graph::exactText(q("-3"), false, ","), "-3");
  EXPECT_EQ(graph::exactText(q("-3"), true, "."), "-3");
  EXPECT_EQ(graph::proofText({1}), "row 1 leaves no point");
  EXPECT_EQ(graph::proofText({1, 2}), "rows 1 and 2 leave no point");
  EXPECT_EQ(graph::proofText({1, 2, 3}), "rows 1, 2 and 3 leave no point");
  EXPECT_EQ(graph::texName("x12"), "x_{12}");
  EXPECT_EQ(graph::texName("profit_a"), "\\mathit{profit\\_a}");
}

// --- the writers -------------------------------------------------------------

class GraphFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("simplex-graph-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::string run(const std::string& command) const {
    FILE* pipe = ::popen(("cd '" + folder.string() + "' && " + command + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    status = pipe ? ::pclose(pipe) : -1;
    return output;
  }
  fs::path folder;
  mutable int status = 0;
};

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(GraphFiles, TheSvgIsWellFormedWithTheRegionAndAMarkerPerPoint) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const graph::Picture pic = pictureOf(c);
    const std::string svg = graph::svgText(pic);
    EXPECT_EQ(count(svg, "<polygon class=\"region\""), c.empty ? 0u : 1u);
    EXPECT_EQ(count(svg, "class=\"marker "), c.path.size());
    EXPECT_EQ(count(svg, "class=\"marker outside\""),
              std::size_t(std::count(c.inside.begin(), c.inside.end(), false)));
    EXPECT_EQ(count(svg, "class=\"current\""), 1u);
    EXPECT_EQ(count(svg, "class=\"constraint proof\""), c.proof.size());
    EXPECT_EQ(count(svg, ">unbounded</text>"), c.unbounded ? 1u : 0u);
    EXPECT_NE(svg.find("<title id=\"graph-title\">Graph of the problem in x" + std::to_string(c.u) + " and x" +
                       std::to_string(c.v) + "</title>"),
              std::string::npos);
    if (std::string(SIMPLEX_XMLLINT).empty()) continue;
    write("graph.svg", svg);
    const std::string complaints = run(std::string(SIMPLEX_XMLLINT) + " --noout graph.svg");
    EXPECT_EQ(status, 0) << complaints;
    EXPECT_EQ(complaints, "");
  }
  if (std::string(SIMPLEX_XMLLINT).empty()) GTEST_SKIP() << "xmllint not found at configure time";
}

TEST_F(GraphFiles, TheDescriptionListsTheRegionAndThePath) {
  const std::string d = graph::pictureDescription(pictureOf(cases()[0]), false);
  EXPECT_EQ(d,
            "Axes x1 across, x2 up. Region vertices: (0, 0), (4, 0), (4, 3), (2, 6), (0, 6). "
            "Path: step 0 (0, 0), z = 0; step 1 (0, 6), z = 30; step 2 (2, 6), z = 36.");
  const std::string e = graph::pictureDescription(pictureOf(cases()[2]), false);
  EXPECT_NE(e.find("The region is empty: rows 1 and 2 leave no point."), std::string::npos) << e;
  EXPECT_NE(e.find("outside the region"), std::string::npos) << e;
}

TEST_F(GraphFiles, TheTikzPictureBuildsWithPdflatex) {
  std::string doc = "\\documentclass{article}\n\\usepackage{tikz}\n\\begin{document}\n";
  for (const Case& c : cases()) {
    const std::string tikz = graph::tikzText(pictureOf(c));
    EXPECT_EQ(tikz.rfind("\\begin{tikzpicture}", 0), 0u) << c.name;
    EXPECT_EQ(count(tikz, "circle (2.2pt)") + count(tikz, "-- +(-3pt, 0) -- cycle"), c.path.size()) << c.name;
    EXPECT_EQ(count(tikz, "\\filldraw[fill=blue!20"), c.empty ? 0u : 1u) << c.name;
    doc += tikz + "\n\n";
  }
  doc += "\\end{document}\n";
  if (std::string(SIMPLEX_PDFLATEX).empty()) GTEST_SKIP() << "pdflatex not found at configure time";
  write("pictures.tex", doc);
  const std::string log = run(std::string(SIMPLEX_PDFLATEX) + " -interaction=nonstopmode -halt-on-error pictures.tex");
  EXPECT_EQ(status, 0) << log;
  EXPECT_TRUE(fs::exists(folder / "pictures.pdf"));
}

// The worked solution of a solve holds its picture: inline SVG in HTML, TikZ in LaTeX.
TEST_F(GraphFiles, TheWorkedSolutionHoldsThePicture) {
  for (const Case& c : {cases()[0], cases()[1], cases()[6]}) {
    SCOPED_TRACE(c.name);
    tableau::WorkedSolution ws;
    ws.program = c.program;
    ExactTableau t = tableau::startingTableau(c.program);
    ws.tableaux.push_back(t);
    ws.outcome = tableau::solve(t, [&](const lp::Step& s, const ExactTableau& after) {
      ws.steps.push_back(s);
      ws.tableaux.push_back(after);
    });
    const std::string html = problem_writer::workedSolutionText(ws, problem_writer::SolutionFormat::Html);
    EXPECT_EQ(count(html, "<svg "), 1u);
    EXPECT_EQ(count(html, "class=\"marker "), ws.tableaux.size());
    EXPECT_EQ(count(html, "<?xml"), 0u);  // inline: no declaration inside the page
    const std::string tex = problem_writer::workedSolutionText(ws, problem_writer::SolutionFormat::Tex, true);
    EXPECT_EQ(count(tex, "\\usepackage{tikz}"), 1u);
    EXPECT_EQ(count(tex, "\\begin{tikzpicture}"), 1u);
    const std::string text = problem_writer::workedSolutionText(ws, problem_writer::SolutionFormat::Text);
    EXPECT_EQ(text.find("tikz"), std::string::npos);
    if (std::string(SIMPLEX_PDFLATEX).empty() || std::string(SIMPLEX_XMLLINT).empty()) continue;
    write("solution.tex", tex);
    const std::string log = run(std::string(SIMPLEX_PDFLATEX) + " -interaction=nonstopmode -halt-on-error solution.tex");
    EXPECT_EQ(status, 0) << log;
    write("solution.html", html);
    const std::string complaints = run(std::string(SIMPLEX_XMLLINT) + " --noout solution.html");
    EXPECT_EQ(status, 0) << complaints;
  }
  // A problem with more non-basic variables has no picture.
  tableau::WorkedSolution wide;
  wide.program = program(false, {"1", "1", "1", "0"}, {{"1", "1", "1", "1", "4"}}, {4});
  wide.tableaux.push_back(tableau::startingTableau(wide.program));
  EXPECT_EQ(problem_writer::workedSolutionText(wide, problem_writer::SolutionFormat::Html).find("<svg"),
            std::string::npos);
  EXPECT_EQ(problem_writer::workedSolutionText(wide, problem_writer::SolutionFormat::Tex).find("tikz"),
            std::string::npos);
}

}  // namespace
