// The exact solve: problems the double-precision steps got wrong, the rules'
// pivots on textbook problems, the shown tableaux against an independent exact
// recomputation, and random problems against their certificates.
#include "tableau/exact_simplex.h"
#include "tableau/outcome_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/error.h"
#include "exact_check.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "random_problem.h"
#include "rational_steps.h"
#include "recording_dialogs.h"
#include "sheet_fixture.h"
#include "tableau/display.h"
#include "tableau/simplex.h"

namespace {

using lp::Rational;
using lp::StepKind;
using lp::Verdict;

constexpr int kStepLimit = 5000;  // far above any of these problems: a solve past it never ends

// One "Simplex method" command on a typed sheet, recording everything.
struct Solve {
  sheet::Sheet s;
  tableau::Tableau t;
  RecordingDialogs dialogs;
  tableau::WorkedSolution record;
  std::vector<std::vector<std::string>> shown;  // the sheet's texts at each "Steps" box

  void run(const TypedProblem& p, bool fractions = false) {
    type(s, p);
    runTyped(fractions);
  }
  void runTyped(bool fractions = false) {
    dialogs.onMessage = [&](const std::string&) {
      if (dialogs.messages.size() > kStepLimit) throw std::runtime_error("the solve does not end");
      shown.push_back(sheetTexts());
    };
    tableau::SolveHooks hooks;
    hooks.fractions = fractions;
    hooks.record = &record;
    tableau::Button3Click(t, s, dialogs, ".", hooks);
  }
  // Row by row: the objective grid's cells and Edit1, then each constraint
  // row's cells and right-hand side.
  std::vector<std::string> sheetTexts() const {
    std::vector<std::string> texts;
    for (int j = 1; j <= t.numS; ++j) texts.push_back(s.StringGrid3.cell(j, 0));
    texts.push_back(s.Edit1.text());
    for (int i = 1; i <= t.numR; ++i) {
      for (int j = 1; j <= t.numS; ++j) texts.push_back(s.StringGrid1.cell(j, i));
      texts.push_back(s.StringGrid4.cell(0, i));
    }
    return texts;
  }
  std::vector<int> finalBasis() const { return {t.exact.basis.begin() + 1, t.exact.basis.end()}; }
};

// The texts a tableau shows, in the order of Solve::sheetTexts.
std::vector<std::string> textsOf(const tableau::ExactTableau& e, bool fractions) {
  auto text = [&](const Rational& x) {
    return fractions ? number_text::fractionViewText(x, ".")
                     : number_text::floatToText(number_text::nearestDouble(x), ".");
  };
  std::vector<std::string> texts;
  for (int i = 0; i <= e.numR; ++i) {
    for (int j = 1; j <= e.numS + 1; ++j) texts.push_back(text(e.m[i][j]));
  }
  return texts;
}

Rational q(const char* text) {
  Rational v(text, 10);
  v.canonicalize();
  return v;
}

// --- problems the double-precision steps got wrong -------------------------

struct Regression {
  const char* name;
  TypedProblem problem;
  Verdict verdict;
  const char* value;  // the optimum, exact
};

// The problem files' lines, as sheets. The right answers were worked out
// apart from this code (by an exact rational simplex and GLPK).
const Regression kRegressions[] = {
    {"two bases alternated for ever (min; 2 5; 0 0 0 1 -1 0; -1 -1 0 70 50 15; 1 1100 32321 0 1 0; 1 2)",
     {false, {"0", "0", "0", "1", "-1"}, {{"-1", "-1", "0", "70", "50", "15"}, {"1", "1100", "32321", "0", "1", "0"}},
      {"1", "2"}, "0"},
     Verdict::Optimal, "3/14"},
    {"a basis of determinant -1 was refused as dependent (min; 2 2; 0 0 0; 1 0 0; 40000 -1 0; 1 2)",
     {false, {"0", "0"}, {{"1", "0", "0"}, {"40000", "-1", "0"}}, {"1", "2"}, "0"},
     Verdict::Optimal, "0"},
    {"\"No optimal solution\" for an optimum of 1 (min; 2 3; 0 0 1 0; 1 0 1 1; 1 40000 0 0; 3 2)",
     {false, {"0", "0", "1"}, {{"1", "0", "1", "1"}, {"1", "40000", "0", "0"}}, {"3", "2"}, "0"},
     Verdict::Optimal, "1"},
    {"infeasible, listed x[1]=-0.00107142857142857 (min; 3 3; 0 0 0 0; -7000 0 -5 -15; 0 -1 0 -1400012; 0 0 2 9; 1 2 3)",
     {false, {"0", "0", "0"}, {{"-7000", "0", "-5", "-15"}, {"0", "-1", "0", "-1400012"}, {"0", "0", "2", "9"}},
      {"1", "2", "3"}, "0"},
     Verdict::Infeasible, nullptr},
    {"an optimum of -1 given as 0 (min; 2 4; -1 1e9 0 0 0; 1 0 1 0 1; 0 1 0 1 1; 3 4)",
     {false, {"-1", "1e9", "0", "0"}, {{"1", "0", "1", "0", "1"}, {"0", "1", "0", "1", "1"}}, {"3", "4"}, "0"},
     Verdict::Optimal, "-1"},
};

TEST(ExactSolveRegressions, EndWithTheRightVerdict) {
  for (const auto& c : kRegressions) {
    Solve solve;
    solve.run(c.problem, true);
    EXPECT_EQ(solve.t.outcome.verdict, c.verdict) << c.name;
    EXPECT_EQ(exact_check::checkVerdict(solve.record.program, solve.finalBasis(), solve.t.outcome), "") << c.name;
    if (c.value) {
      EXPECT_FALSE(solve.t.noSolution) << c.name;
      EXPECT_EQ(solve.t.exact.m[0][solve.t.numS + 1], q(c.value)) << c.name;
      EXPECT_EQ(solve.s.Edit1.text(), c.value) << c.name;
    } else {
      // The verdict, then its proof in words.
      EXPECT_EQ(solve.s.Memo1.lines(),
                (std::vector<std::string>{"No optimal solution", tableau::outcomeReason(solve.t.outcome)}))
          << c.name;
    }
  }
}

// --- the rules' pivots -----------------------------------------------------

struct Pivot {
  StepKind kind;
  int row;
  int col;
  friend bool operator==(const Pivot&, const Pivot&) = default;
};

std::ostream& operator<<(std::ostream& out, const Pivot& p) {
  return out << "(" << static_cast<int>(p.kind) << ": " << p.row << ", " << p.col << ")";
}

struct RuleCase {
  const char* name;
  TypedProblem problem;
  std::vector<Pivot> pivots;  // worked by hand
};

const RuleCase kRuleCases[] = {
    {"Wyndor glass: steepest edge takes x2 first",
     {true, {"3", "5", "0", "0", "0"},
      {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
      {"3", "4", "5"}, ""},
     {{StepKind::Primal, 2, 2}, {StepKind::Primal, 3, 1}}},
    {"fractional tableaux: max 2x1 + 3x2, x1 + 3x2 <= 6, 3x1 + 2x2 <= 12",
     {true, {"2", "3", "0", "0"}, {{"1", "3", "1", "0", "6"}, {"3", "2", "0", "1", "12"}}, {"3", "4"}, ""},
     {{StepKind::Primal, 1, 2}, {StepKind::Primal, 2, 1}}},
    // Beale's example cycles under the largest-coefficient rule; at each of
    // the first four (degenerate) tableaux the ratio ties at 0 or the rule's
    // own choice differs from Bland's, and Bland's pivot is the one taken.
    {"Beale's cycling example: Bland's rule on the degenerate steps",
     {false, {"0", "0", "0", "-0.75", "20", "-0.5", "6"},
      {{"1", "0", "0", "0.25", "-8", "-1", "9", "0"},
       {"0", "1", "0", "0.5", "-12", "-0.5", "3", "0"},
       {"0", "0", "1", "0", "0", "1", "0", "1"}},
      {"1", "2", "3"}, ""},
     {{StepKind::Primal, 1, 4}, {StepKind::Primal, 2, 5}, {StepKind::Primal, 1, 6}, {StepKind::Primal, 2, 1},
      {StepKind::Primal, 3, 4}}},
    {"a start needing the dual simplex: min 2x1 + 3x2, x1 + x2 >= 4, x1 + 3x2 >= 6",
     {false, {"2", "3", "0", "0"}, {{"-1", "-1", "1", "0", "-4"}, {"-1", "-3", "0", "1", "-6"}}, {"3", "4"}, ""},
     {{StepKind::Dual, 2, 2}, {StepKind::Dual, 1, 1}}},
    {"dual degenerate: the dual form of Bland's rule picks the leaving row",
     {false, {"0", "1", "0", "0"}, {{"-1", "-1", "1", "0", "-2"}, {"-1", "-2", "0", "1", "-3"}}, {"3", "4"}, ""},
     {{StepKind::Dual, 1, 1}, {StepKind::Dual, 2, 3}}},
    {"phase one, then the primal simplex",
     {true, {"1", "1", "0", "0"}, {{"1", "1", "1", "0", "5"}, {"-1", "-2", "0", "1", "-2"}}, {"3", "4"}, ""},
     {{StepKind::PhaseOne, 2, 2}, {StepKind::Primal, 2, 1}, {StepKind::Primal, 1, 4}}},
    {"canonical form: own row where its entry is not zero, else a swap",
     {false, {"1", "1", "0"}, {{"0", "1", "1", "3"}, {"1", "1", "0", "5"}}, {"1", "2"}, ""},
     {{StepKind::Canonical, 2, 1}, {StepKind::Canonical, 1, 2}}},
    {"primal ratio tie: the larger pivot leaves",
     {true, {"1", "0", "0"}, {{"1", "1", "0", "2"}, {"2", "0", "1", "4"}}, {"2", "3"}, ""},
     {{StepKind::Primal, 2, 1}}},
    {"degenerate tie under Bland's rule: the smaller basic index leaves, in the later row",
     {true, {"1", "0", "0"}, {{"1", "0", "1", "0"}, {"1", "1", "0", "0"}}, {"3", "2"}, ""},
     {{StepKind::Primal, 2, 1}}},
    {"steepest edge prefers the short column x1 to the larger cost of x2",
     {true, {"2", "3", "0", "0"}, {{"1", "10", "1", "0", "10"}, {"1", "0", "0", "1", "4"}}, {"3", "4"}, ""},
     {{StepKind::Primal, 2, 1}, {StepKind::Primal, 1, 2}}},
    {"phase one by steepest edge: x1, not the larger infeasibility gain of x2",
     {true, {"1", "1", "0", "0"}, {{"-1", "-3", "1", "0", "-1"}, {"1", "10", "0", "1", "20"}}, {"3", "4"}, ""},
     {{StepKind::PhaseOne, 1, 1}, {StepKind::Primal, 2, 3}}},
    {"phase one ratio tie: the infeasible row leaves, though the feasible pivot is larger",
     {true, {"1", "0", "0"}, {{"-1", "1", "0", "-2"}, {"2", "0", "1", "4"}}, {"2", "3"}, ""},
     {{StepKind::PhaseOne, 1, 1}, {StepKind::Primal, 2, 2}}},
    {"degenerate phase one step: Bland's rule takes x1 instead of x2",
     {true, {"1", "1", "0", "0", "0"},
      {{"-1", "-2", "1", "0", "0", "-2"}, {"0", "1", "0", "1", "0", "0"}, {"1", "0", "0", "0", "1", "5"}},
      {"3", "4", "5"}, ""},
     {{StepKind::PhaseOne, 1, 1}, {StepKind::Primal, 3, 3}, {StepKind::Primal, 2, 2}}},
    {"dual ratio tie: the larger entry enters",
     {false, {"1", "2", "0", "0"}, {{"-1", "-2", "1", "0", "-4"}, {"1", "1", "0", "1", "10"}}, {"3", "4"}, ""},
     {{StepKind::Dual, 1, 2}}},
};

TEST(ExactSolveRules, PivotsOfTextbookProblems) {
  for (const auto& c : kRuleCases) {
    Solve solve;
    solve.run(c.problem);
    std::vector<Pivot> pivots;
    for (const auto& s : solve.record.steps) pivots.push_back({s.kind, s.row, s.col});
    EXPECT_EQ(pivots, c.pivots) << c.name;
    EXPECT_EQ(solve.dialogs.messages.size(), c.pivots.size()) << c.name;
    EXPECT_EQ(solve.t.outcome.verdict, Verdict::Optimal) << c.name;
  }
}

TEST(ExactSolveRules, StepsReportTheVariablesThatSwap) {
  Solve solve;
  solve.run(kRuleCases[6].problem);  // the canonical swap
  ASSERT_EQ(solve.record.steps.size(), 2u);
  const lp::Step& swap = solve.record.steps[0];
  EXPECT_EQ(swap.entering, 1);
  EXPECT_EQ(swap.leaving, 2);  // x2 was basic in row 2 and moves to row 1
  EXPECT_EQ(swap.swapWith, 1);
  EXPECT_EQ(solve.record.tableaux.size(), 3u);
  EXPECT_EQ(solve.record.tableaux[1].basis, (std::vector<int>{0, 2, 1}));
}

TEST(ExactSolveRules, OutcomesNameTheProvingColumnOrRows) {
  const struct {
    const char* name;
    TypedProblem problem;
    lp::Outcome outcome;
  } cases[] = {
      {"unbounded in x2", {true, {"1", "1", "0", "0"}, {{"1", "-1", "1", "0", "1"}, {"-1", "1", "0", "1", "1"}}, {"3", "4"}, ""},
       {Verdict::Unbounded, 2, {}}},
      {"after one dual step, row 1 has no negative entry",
       {false, {"1", "0", "0", "0"}, {{"1", "0", "1", "0", "1"}, {"-1", "0", "0", "1", "-3"}}, {"3", "4"}, ""},
       {Verdict::Infeasible, 0, {1}}},
      {"the sum of rows 1 and 2 proves it (phase one)",
       {true, {"0", "1", "0", "0"}, {{"1", "-1", "1", "0", "-1"}, {"-1", "1", "0", "1", "-1"}}, {"3", "4"}, ""},
       {Verdict::Infeasible, 0, {1, 2}}},
  };
  for (const auto& c : cases) {
    Solve solve;
    solve.run(c.problem);
    EXPECT_EQ(solve.t.outcome.verdict, c.outcome.verdict) << c.name;
    EXPECT_EQ(solve.t.outcome.column, c.outcome.column) << c.name;
    EXPECT_EQ(solve.t.outcome.rows, c.outcome.rows) << c.name;
    EXPECT_EQ(solve.record.outcome.rows, c.outcome.rows) << c.name;
    EXPECT_EQ(exact_check::checkVerdict(solve.record.program, solve.finalBasis(), solve.t.outcome), "") << c.name;
  }
}

// --- the shown tableaux ----------------------------------------------------

TEST(ExactSolveDisplay, FractionalTableauxInBothViews) {
  const TypedProblem& problem = kRuleCases[1].problem;
  // Worked by hand: after x2 enters in row 1, then x1 in row 2.
  const std::vector<std::vector<std::string>> fractions = {
      {"1", "0", "-1", "0", "6", "1/3", "1", "1/3", "0", "2", "7/3", "0", "-2/3", "1", "8"},
      {"0", "0", "-5/7", "-3/7", "66/7", "0", "1", "3/7", "-1/7", "6/7", "1", "0", "-2/7", "3/7", "24/7"},
  };
  const std::vector<std::vector<std::string>> decimals = {
      {"1", "0", "-1", "0", "6", "0.333333333333333", "1", "0.333333333333333", "0", "2", "2.33333333333333", "0",
       "-0.666666666666667", "1", "8"},
      {"0", "0", "-0.714285714285714", "-0.428571428571429", "9.42857142857143", "0", "1", "0.428571428571429",
       "-0.142857142857143", "0.857142857142857", "1", "0", "-0.285714285714286", "0.428571428571429",
       "3.42857142857143"},
  };
  Solve exact;
  exact.run(problem, true);
  EXPECT_EQ(exact.shown, fractions);
  EXPECT_EQ(exact.s.Memo1.lines(), (std::vector<std::string>{"x[2]=6/7", "x[1]=24/7"}));
  Solve shownAsDecimals;
  shownAsDecimals.run(problem, false);
  EXPECT_EQ(shownAsDecimals.shown, decimals);
  EXPECT_EQ(shownAsDecimals.s.Memo1.lines(),
            (std::vector<std::string>{"x[2]=0.857142857142857", "x[1]=3.42857142857143"}));
  // The same tableau shown again in the other view.
  tableau::ShowTable(shownAsDecimals.t, shownAsDecimals.s, ".", true);
  EXPECT_EQ(shownAsDecimals.sheetTexts(), fractions.back());
}

TEST(ExactSolveDisplay, FractionsTypedInTheSheetStayExactWhenSolvedAgain) {
  Solve solve;
  solve.run(kRuleCases[1].problem, true);
  // The sheet now holds the final tableau as fractions; solving it again reads
  // them exactly, so the tableau and the list stay those fractions.
  Solve again;
  again.s = solve.s;
  again.runTyped(true);
  EXPECT_EQ(again.t.exact.m[1][again.t.numS + 1], q("6/7"));
  EXPECT_EQ(again.s.Memo1.lines(), (std::vector<std::string>{"x[2]=6/7", "x[1]=24/7"}));
}

TEST(ExactSolveDisplay, LoadedDoublesShowTheirOwnValueAsFractions) {
  sheet::Sheet s;
  sheet::FormCreate(s);
  tableau::Tableau t;
  t.numR = 2;
  t.numS = 2;
  tableau::resize(t);
  t.matrix = {{1, 0.5, 0.1, 3}, {0, 1, 0, 0.25}, {0, 0, 1, -2}};
  t.basis = {0, 1, 2};
  tableau::ShowTable(t, s, ".", true);
  EXPECT_EQ(s.StringGrid3.cell(1, 0), "1/2");
  EXPECT_EQ(s.StringGrid3.cell(2, 0), "0.1");  // 3602879701896397/2^55 needs more than 15 digits
  EXPECT_EQ(s.StringGrid4.cell(0, 1), "1/4");
  EXPECT_EQ(s.StringGrid4.cell(0, 2), "-2");
}

// A square problem whose unique solution is whole numbers: 20 canonical pivots.
TEST(ExactSolveDisplay, WholeNumberAnswerListsWholeNumbers) {
  const unsigned seed = testSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  TypedProblem p;
  std::vector<int> x(20);
  for (auto& v : x) v = uniform(0, 5);
  for (int j = 0; j < 20; ++j) p.objective.push_back(std::to_string(uniform(-9, 9)));
  for (int i = 0; i < 20; ++i) {
    std::vector<std::string> row;
    long b = 0;
    for (int j = 0; j < 20; ++j) {
      const int a = uniform(1, 9);
      row.push_back(std::to_string(a));
      b += a * x[j];
    }
    row.push_back(std::to_string(b));
    p.rows.push_back(row);
    p.basis.push_back(std::to_string(i + 1));
  }
  Solve solve;
  solve.run(p);
  // A canonical step may pivot outside its own row (the rows then swap their
  // basic variables), so the list is compared in any row order.
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) expected.push_back("x[" + std::to_string(i + 1) + "]=" + std::to_string(x[i]));
  std::vector<std::string> listed = solve.s.Memo1.lines();
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(solve.dialogs.messages.size(), 20u);
}

// Random decimal data (two to six decimals) from a slack basis: every shown
// tableau is canonical, so every text must be that of the exact tableau of the
// shown basis, recomputed from the original data alone.
TEST(ExactSolveDisplay, EveryShownNumberIsTheExactValuesText) {
  const unsigned seed = testSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto decimal = [&](int lo, int hi) {
    const int places = uniform(2, 6);
    long scale = 1;
    for (int k = 0; k < places; ++k) scale *= 10;
    const long units = std::uniform_int_distribution<long>(lo * scale, hi * scale)(rng);
    Rational value(mpz_class(std::to_string(units)), mpz_class(std::to_string(scale)));
    value.canonicalize();
    return value;
  };
  auto text = [](const Rational& v) {
    // The exact decimal text of a value with at most six decimals.
    mpz_class scaled = v.get_num() * 1000000 / v.get_den();
    const bool negative = scaled < 0;
    std::string digits = mpz_class(abs(scaled)).get_str();
    if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
    return (negative ? "-" : "") + digits.substr(0, digits.size() - 6) + "." + digits.substr(digits.size() - 6);
  };
  int checked = 0;
  for (int k = 0; k < 60; ++k) {
    const int rows = uniform(2, 6);
    const int structural = uniform(2, 8);
    lp::Program p;
    p.maximise = uniform(0, 1) == 1;
    p.numR = rows;
    p.numS = structural + rows;
    p.A.assign(rows, std::vector<Rational>(p.numS));
    TypedProblem typed{p.maximise, {}, {}, {}, ""};
    for (int j = 0; j < p.numS; ++j) p.c.push_back(j < structural ? decimal(-9, 9) : Rational(0));
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < structural; ++j) p.A[i][j] = decimal(-5, 9);
      p.A[i][structural + i] = 1;
      p.b.push_back(decimal(-5, 20));
      p.basis.push_back(structural + i + 1);
    }
    for (const auto& c : p.c) typed.objective.push_back(text(c));
    for (int i = 0; i < rows; ++i) {
      std::vector<std::string> row;
      for (const auto& a : p.A[i]) row.push_back(text(a));
      row.push_back(text(p.b[i]));
      typed.rows.push_back(row);
      typed.basis.push_back(std::to_string(p.basis[i]));
    }
    for (const bool fractions : {false, true}) {
      Solve solve;
      solve.run(typed, fractions);
      ASSERT_EQ(solve.record.program.A, p.A) << "problem " << k;
      ASSERT_EQ(solve.shown.size(), solve.record.steps.size());
      for (std::size_t n = 0; n < solve.shown.size(); ++n) {
        const auto& basis = solve.record.tableaux[n + 1].basis;
        const auto expected = exact_check::tableauOf(p, {basis.begin() + 1, basis.end()});
        ASSERT_TRUE(expected) << "problem " << k << ", step " << n + 1 << ": the shown basis is singular";
        ASSERT_EQ(solve.shown[n], textsOf(*expected, fractions)) << "problem " << k << ", step " << n + 1;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// --- random problems against their certificates ----------------------------

// Data m * 10^e with m in 1 ... 99 and e in -8 ... 6 (so 1e-8 ... about 1e8),
// random signs and zeros, over random bases: regular, and singular ones made
// by a basic column that is a multiple of another.
TEST(ExactSolveProperty, VerdictAndCertificateHoldOnWideData) {
  const unsigned seed = testSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Entry {
    Rational value;
    std::string text;
  };
  auto entry = [&](int zeroPercent) {
    if (uniform(1, 100) <= zeroPercent) return Entry{Rational(0), "0"};
    const int m = uniform(1, 99) * (uniform(0, 1) ? 1 : -1);
    const int e = uniform(-8, 6);
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(e)));
    Rational v = e < 0 ? Rational(mpz_class(m), power) : Rational(mpz_class(m) * power);
    v.canonicalize();
    return Entry{v, std::to_string(m) + "e" + std::to_string(e)};
  };
  int counts[3] = {0, 0, 0};
  int refused = 0;
  for (int k = 0; k < 300; ++k) {
    const int rows = uniform(2, 6);
    lp::Program p;
    p.maximise = uniform(0, 1) == 1;
    p.numR = rows;
    p.numS = uniform(rows + 1, 12);
    TypedProblem typed{p.maximise, {}, {}, {}, ""};
    p.A.assign(rows, std::vector<Rational>(p.numS));
    std::vector<std::vector<std::string>> texts(rows, std::vector<std::string>(p.numS + 1));
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < p.numS; ++j) {
        const Entry a = entry(30);
        p.A[i][j] = a.value;
        texts[i][j] = a.text;
      }
      const Entry b = entry(20);
      p.b.push_back(b.value);
      texts[i][p.numS] = b.text;
    }
    for (int j = 0; j < p.numS; ++j) {
      const Entry c = entry(30);
      p.c.push_back(c.value);
      typed.objective.push_back(c.text);
    }
    std::vector<int> cols(p.numS);
    for (int j = 0; j < p.numS; ++j) cols[j] = j + 1;
    std::shuffle(cols.begin(), cols.end(), rng);
    p.basis.assign(cols.begin(), cols.begin() + rows);
    if (k % 4 == 0) {  // singular: basic column 2 becomes 3 times basic column 1
      for (int i = 0; i < rows; ++i) {
        p.A[i][p.basis[1] - 1] = 3 * p.A[i][p.basis[0] - 1];
        texts[i][p.basis[1] - 1] = "3*" + texts[i][p.basis[0] - 1];  // marker, replaced below
      }
    }
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j <= p.numS; ++j) {
        // The multiples are typed as their own "p/q".
        std::string& t = texts[i][j];
        if (t.rfind("3*", 0) == 0) t = p.A[i][j].get_str();
      }
      typed.rows.push_back(texts[i]);
      typed.basis.push_back(std::to_string(p.basis[i]));
    }
    const bool singular = !exact_check::inverse(exact_check::basisMatrix(p, p.basis));
    Solve solve;
    try {
      solve.run(typed);
    } catch (const core::Error& e) {
      ASSERT_TRUE(singular) << "problem " << k << ": a regular basis was refused: " << e.message();
      ASSERT_TRUE(solve.dialogs.messages.empty());
      ++refused;
      continue;
    }
    ASSERT_FALSE(singular) << "problem " << k << ": a singular basis was accepted";
    ASSERT_EQ(solve.record.program.A, p.A) << "problem " << k;
    ASSERT_EQ(exact_check::checkVerdict(p, solve.finalBasis(), solve.t.outcome), "") << "problem " << k;
    const auto final = exact_check::tableauOf(p, solve.finalBasis());
    ASSERT_TRUE(final);
    ASSERT_EQ(*final, solve.t.exact) << "problem " << k;
    if (solve.t.outcome.verdict == Verdict::Optimal) {
      ASSERT_EQ(solve.s.Memo1.lines().size(), static_cast<std::size_t>(rows));
    }
    ++counts[static_cast<int>(solve.t.outcome.verdict)];
  }
  // The generator gives every verdict often; a run with only some would test little.
  EXPECT_GT(counts[0], 20);
  EXPECT_GT(counts[1], 20);
  EXPECT_GT(counts[2], 20);
  EXPECT_GT(refused, 40);
}

}  // namespace

namespace {

TEST(ExactSolveDisplay, AnEntryBeyondTheDoubleRangeFailsAtItsStep) {
  Solve solve;
  try {
    // x1 enters on the pivot 1e-300: its row becomes 1, 1e300, 0 | 1e310.
    solve.run({true, {"1", "0", "0"}, {{"1e-300", "1", "0", "1e10"}, {"0", "0", "1", "1"}}, {"2", "3"}, ""});
    ADD_FAILURE() << "solved";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), "Floating point overflow");
  }
  EXPECT_TRUE(solve.dialogs.messages.empty());
}

}  // namespace

// --- the fraction-free solve against the rules on rationals -----------------

namespace {

bool sameStep(const lp::Step& a, const lp::Step& b) {
  return a.kind == b.kind && a.row == b.row && a.col == b.col && a.entering == b.entering &&
         a.leaving == b.leaving && a.swapWith == b.swapWith;
}

struct Recorded {
  std::string error;  // the refusal of the basis, if any
  std::vector<lp::Step> steps;
  std::vector<tableau::ExactTableau> tableaux;  // after each step
  lp::Outcome outcome;
  tableau::ExactTableau final;
};

template <typename SolveFn>
Recorded record(const tableau::ExactTableau& start, SolveFn solveFn) {
  Recorded run;
  run.final = start;
  try {
    run.outcome = solveFn(run.final, [&](const lp::Step& s, const tableau::ExactTableau& after) {
      run.steps.push_back(s);
      run.tableaux.push_back(after);
    });
  } catch (const core::Error& e) {
    run.error = e.message();
  }
  return run;
}

// Integer, decimal (two to six places) and wide (1e-8 to 1e8) data; the slack
// basis, a random basis (canonical steps, swaps among them) or a singular one.
lp::Program mixedProblem(std::mt19937& rng, int kind) {
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int data = kind % 3;
  auto entry = [&](int zeroPercent, int lo, int hi) {
    if (uniform(1, 100) <= zeroPercent) return Rational(0);
    if (data == 0) return Rational(uniform(lo, hi));
    int places = uniform(2, 6);
    int shift = 0;
    if (data == 2) {
      shift = uniform(-8, 6);
      places = 0;
    }
    mpz_class scale, power;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(places));
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(shift)));
    Rational v(uniform(lo * 100, hi * 100) * scale / 100, scale);
    v.canonicalize();
    return shift < 0 ? Rational(v / power) : Rational(v * power);
  };
  lp::Program p;
  p.maximise = uniform(0, 1) == 1;
  p.numR = uniform(2, 7);
  const int structural = uniform(2, 8);
  p.numS = structural + p.numR;
  p.A.assign(p.numR, std::vector<Rational>(p.numS));
  for (int i = 0; i < p.numR; ++i) {
    for (int j = 0; j < structural; ++j) p.A[i][j] = entry(20, -4, 9);
    p.A[i][structural + i] = uniform(0, 3) == 0 ? -1 : 1;
    p.b.push_back(uniform(0, 3) == 0 ? Rational(0) : Rational(p.A[i][structural + i] * entry(0, -6, 20)));
  }
  for (int j = 0; j < p.numS; ++j) p.c.push_back(j < structural ? entry(20, -5, 9) : Rational(0));
  p.v = entry(50, -9, 9);
  std::vector<int> cols(p.numS);
  for (int j = 0; j < p.numS; ++j) cols[j] = j + 1;
  std::shuffle(cols.begin(), cols.end(), rng);
  for (int i = 0; i < p.numR; ++i) p.basis.push_back(kind % 2 == 0 ? structural + i + 1 : cols[i]);
  if (kind % 7 == 1) {  // singular: basic column 2 a multiple of basic column 1
    for (int i = 0; i < p.numR; ++i) p.A[i][p.basis[1] - 1] = -2 * p.A[i][p.basis[0] - 1];
  }
  return p;
}

TEST(ExactSolveFractionFree, TakesTheRationalRulesStepsToTheSameTableaux) {
  const unsigned seed = testSeed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  using tableau::Pricing;
  int kinds[5] = {0, 0, 0, 0, 0};
  int refused = 0;
  for (int k = 0; k < 600; ++k) {
    const lp::Program p = mixedProblem(rng, k);
    const tableau::ExactTableau start = tableau::startingTableau(p);
    for (const Pricing pricing : {Pricing::SteepestEdge, Pricing::LargestCoefficient, Pricing::LargestImprovement}) {
      SCOPED_TRACE("problem " + std::to_string(k) + " pricing " + std::to_string(static_cast<int>(pricing)));
      const Recorded expected = record(start, [&](tableau::ExactTableau& t, const tableau::StepCallback& on) {
        return rational_reference::solve(t, on, pricing);
      });
      const Recorded actual = record(start, [&](tableau::ExactTableau& t, const tableau::StepCallback& on) {
        return tableau::solve(t, on, pricing);
      });
      ASSERT_EQ(actual.error, expected.error);
      if (!expected.error.empty()) {
        ASSERT_TRUE(actual.steps.empty());
        ++refused;
        continue;
      }
      ASSERT_EQ(actual.steps.size(), expected.steps.size());
      for (std::size_t s = 0; s < expected.steps.size(); ++s) {
        ASSERT_TRUE(sameStep(actual.steps[s], expected.steps[s])) << "step " << s;
        ASSERT_EQ(actual.tableaux[s], expected.tableaux[s]) << "step " << s;
        ++kinds[static_cast<int>(expected.steps[s].kind)];
        // The next step from a tableau as the rationals hold it.
        const tableau::NextStep next = tableau::nextStep(expected.tableaux[s], pricing);
        if (s + 1 < expected.steps.size()) {
          ASSERT_TRUE(next.step && sameStep(*next.step, expected.steps[s + 1])) << "after step " << s;
        } else {
          ASSERT_FALSE(next.step) << "after the last step";
        }
      }
      ASSERT_EQ(actual.final, expected.final);
      ASSERT_EQ(actual.outcome.verdict, expected.outcome.verdict);
      ASSERT_EQ(actual.outcome.column, expected.outcome.column);
      ASSERT_EQ(actual.outcome.rows, expected.outcome.rows);
      // Without a callback only the final tableau is written.
      tableau::ExactTableau quiet = start;
      (void)tableau::solve(quiet, nullptr, pricing);
      ASSERT_EQ(quiet, expected.final);
    }
  }
  // Every rule takes many steps, and many bases are refused.
  for (const int kind : {0, 1, 2, 3}) EXPECT_GT(kinds[kind], 100) << "step kind " << kind;
  EXPECT_GT(refused, 50);
}

// Entries just inside a machine word (about 2^61, both signs) whose products
// and step results leave it: the steps and tableaux are still those of the
// rationals.
TEST(ExactSolveFractionFree, WordSizedEntriesThatOutgrowAWordStayExact) {
  std::mt19937 rng(2026);
  const long long big = 3'000'000'000'000'000'000LL;  // about 2^61.4
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE("problem " + std::to_string(k));
    auto near = [&](bool sign) {
      const long long v = big - std::uniform_int_distribution<long long>(0, 1'000'000)(rng);
      return Rational(mpz_class(std::to_string(sign && rng() % 3 == 0 ? -v : v)));
    };
    lp::Program p;
    p.maximise = k % 2 == 0;
    p.numR = 3;
    p.numS = 6;
    p.A.assign(3, std::vector<Rational>(6));
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) p.A[i][j] = near(true);
      p.A[i][3 + i] = 1;
      p.b.push_back(k % 4 == 1 && i == 0 ? -near(false) : near(false));
      p.basis.push_back(4 + i);
    }
    for (int j = 0; j < 6; ++j) p.c.push_back(j < 3 ? near(true) : Rational(0));
    const tableau::ExactTableau start = tableau::startingTableau(p);
    const Recorded expected = record(start, [&](tableau::ExactTableau& t, const tableau::StepCallback& on) {
      return rational_reference::solve(t, on, tableau::Pricing::SteepestEdge);
    });
    const Recorded actual = record(start, [&](tableau::ExactTableau& t, const tableau::StepCallback& on) {
      return tableau::solve(t, on, tableau::Pricing::SteepestEdge);
    });
    ASSERT_EQ(actual.error, expected.error);
    ASSERT_EQ(actual.steps.size(), expected.steps.size());
    for (std::size_t s = 0; s < expected.steps.size(); ++s) {
      ASSERT_TRUE(sameStep(actual.steps[s], expected.steps[s])) << "step " << s;
      ASSERT_EQ(actual.tableaux[s], expected.tableaux[s]) << "step " << s;
    }
    ASSERT_EQ(actual.final, expected.final);
    ASSERT_EQ(actual.outcome.verdict, expected.outcome.verdict);
  }
}

// Binary fractions (m / 2^e, as doubles hold them): rows whose denominators
// share factors of two with their entries; the steps and tableaux, with a
// callback and without one, are still those of the rationals.
// Solves `p` with the rationals' rules and fraction-free, and expects the same
// tableau after every step and at the end, with and without a callback.
// Returns the count of steps.
int expectTheRationalsTableaux(const lp::Program& p) {
  const tableau::ExactTableau start = tableau::startingTableau(p);
  const Recorded expected = record(start, [&](tableau::ExactTableau& t, const tableau::StepCallback& on) {
    return rational_reference::solve(t, on, tableau::Pricing::SteepestEdge);
  });
  const Recorded actual = record(start, [&](tableau::ExactTableau& t, const tableau::StepCallback& on) {
    return tableau::solve(t, on, tableau::Pricing::SteepestEdge);
  });
  EXPECT_EQ(actual.steps.size(), expected.steps.size());
  for (std::size_t s = 0; s < expected.steps.size() && s < actual.steps.size(); ++s) {
    EXPECT_EQ(actual.tableaux[s], expected.tableaux[s]) << "step " << s;
  }
  EXPECT_EQ(actual.final, expected.final);
  tableau::ExactTableau quiet = start;
  (void)tableau::solve(quiet, nullptr, tableau::Pricing::SteepestEdge);
  EXPECT_EQ(quiet, expected.final);
  return static_cast<int>(expected.steps.size());
}

// Rows sum_j a_ij x_j + s_i = b_i over `structural` variables, the slacks
// basic, with entries drawn by `value(lo, hi)`.
template <typename Value>
lp::Program slackProblem(int rows, int structural, bool maximise, bool negativeRhs, Value value) {
  lp::Program p;
  p.maximise = maximise;
  p.numR = rows;
  p.numS = structural + rows;
  p.A.assign(rows, std::vector<Rational>(p.numS));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < structural; ++j) p.A[i][j] = value(-3, 9);
    p.A[i][structural + i] = 1;
    p.b.push_back(value(negativeRhs ? -4 : 1, 20));
    p.basis.push_back(structural + i + 1);
  }
  for (int j = 0; j < p.numS; ++j) p.c.push_back(j < structural ? value(-4, 9) : Rational(0));
  return p;
}

TEST(ExactSolveFractionFree, BinaryFractionsReduceToTheRationalsTableaux) {
  std::mt19937 rng(2027);
  int steps = 0;
  for (int k = 0; k < 60; ++k) {
    SCOPED_TRACE("problem " + std::to_string(k));
    auto binary = [&](int lo, int hi) {
      const int e = std::uniform_int_distribution<int>(0, 12)(rng);
      Rational v(std::uniform_int_distribution<int>(lo << e, hi << e)(rng), 1 << e);
      v.canonicalize();
      return v;
    };
    steps += expectTheRationalsTableaux(slackProblem(4, 5, k % 2 == 0, k % 3 == 0, binary));
  }
  EXPECT_GT(steps, 60);
}

// Fifteen significant digits, as a decimal's value: the entries' common
// factors with their denominators run far beyond a word.
TEST(ExactSolveFractionFree, FifteenDigitDecimalsReduceToTheRationalsTableaux) {
  std::mt19937_64 rng(2028);
  int steps = 0;
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE("problem " + std::to_string(k));
    auto decimal = [&](int lo, int hi) {
      const long digits = std::uniform_int_distribution<long>(100000000000000L, 999999999999999L)(rng);
      const int e = std::uniform_int_distribution<int>(14, 17)(rng);
      mpz_class ten;
      mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(e));
      // lo ... hi, times a fifteen-digit mantissa over 10^e.
      const long whole = std::uniform_int_distribution<long>(lo, hi)(rng);
      Rational v(mpz_class(whole == 0 ? 1 : whole) * mpz_class(std::to_string(digits)), ten);
      v.canonicalize();
      return v;
    };
    steps += expectTheRationalsTableaux(slackProblem(6, 6, k % 2 == 0, k % 3 == 0, decimal));
  }
  EXPECT_GT(steps, 50);
}

// --- rows put in lowest terms when read ----------------------------------

bool lowest(std::pair<mpz_srcptr, mpz_srcptr> parts) {
  mpz_class g;
  mpz_gcd(g.get_mpz_t(), parts.first, parts.second);
  return g == 1 && mpz_sgn(parts.second) > 0;
}

std::shared_ptr<const tableau::FreeRow> freeRow(std::vector<long> num, long den, long bound) {
  auto free = std::make_shared<tableau::FreeRow>();
  for (const long x : num) free->num.emplace_back(x);
  free->den = den;
  free->bound = bound;
  return free;
}

TEST(LazyRow, AnEntryIsPutInLowestTermsWhenReadAndOnlyIt) {
  // 6/4, 0, 4/4, -4/4, 10/4: common factors with 4 divide the bound 2.
  tableau::Row row(std::vector<Rational>(6, Rational(7)));
  row.hold(freeRow({0, 6, 0, 4, -4, 10}, 4, 2), {1, 2, 3, 4, 5});
  const tableau::Row copy = row;
  EXPECT_EQ(row.nearest(1), 1.5);
  EXPECT_FALSE(lowest(row.parts(1)));  // the value needed no reduction
  EXPECT_EQ(row[1], Rational(3, 2));
  EXPECT_TRUE(lowest(row.parts(1)));
  EXPECT_FALSE(lowest(row.parts(5)));  // the others still wait
  EXPECT_FALSE(lowest(copy.parts(1)));  // and a copy waits on its own
  EXPECT_EQ(row[0], Rational(7));
  EXPECT_EQ(row[2], Rational(0));
  EXPECT_EQ(row[3], Rational(1));
  EXPECT_EQ(row[4], Rational(-1));
  EXPECT_FALSE(lowest(row.parts(5)));
  EXPECT_EQ(row[5], Rational(5, 2));
  for (std::size_t j = 0; j < 6; ++j) EXPECT_TRUE(lowest(row.parts(j))) << j;
  EXPECT_EQ(copy, row);
  EXPECT_EQ(copy.settled(), (std::vector<Rational>{7, Rational(3, 2), 0, 1, -1, Rational(5, 2)}));
}

TEST(LazyRow, AReaderOfTheWholeRowPutsItInLowestTermsAtOnce) {
  tableau::Row row(std::vector<Rational>(8));
  row.hold(freeRow({0, 2, 6, 10, 14, 18, 22, 26}, 4, 2), {1, 2, 3, 4, 5, 6, 7});
  for (std::size_t j = 1; j <= 4; ++j) (void)row[j];
  EXPECT_FALSE(lowest(row.parts(7)));
  (void)row[5];  // one more entry read alone: the rest come with it
  EXPECT_TRUE(lowest(row.parts(6)));
  EXPECT_TRUE(lowest(row.parts(7)));
  EXPECT_EQ(row[7], Rational(13, 2));
}

TEST(LazyRow, AFreeRowGoesWhenNoEntryWaitsOnItAndOldValuesGoWithTheHold) {
  const mpz_class big = mpz_class(1) << 4000;
  tableau::Row row(std::vector<Rational>(4, Rational(big)));
  const std::size_t before = row.heapBytes();
  auto first = freeRow({0, 3, 9, 15}, 6, 3);
  row.hold(first, {1, 2, 3});
  EXPECT_LT(row.heapBytes(), before - 2 * big.get_mpz_t()->_mp_alloc * sizeof(mp_limb_t));
  EXPECT_EQ(first.use_count(), 2);
  row.hold(freeRow({0, 1, 1, 1}, 2, 2), {1, 2, 3});
  EXPECT_EQ(first.use_count(), 1);  // no entry waits on it
  EXPECT_EQ(row.settled(), (std::vector<Rational>{big, Rational(1, 2), Rational(1, 2), Rational(1, 2)}));
}

TEST(LazyRow, EntriesWaitingOnAnEarlierFreeRowKeepItsValues) {
  tableau::Row row(std::vector<Rational>(4));
  row.hold(freeRow({0, 3, 9, 15}, 6, 3), {1, 2, 3});
  row.hold(freeRow({0, 0, 10, 0}, 4, 2), {2});
  tableau::Row other = row;
  EXPECT_EQ(other, row);  // the same FreeRows, compared as held
  EXPECT_FALSE(lowest(row.parts(1)));
  EXPECT_EQ(row.settled(), (std::vector<Rational>{0, Rational(1, 2), Rational(5, 2), Rational(5, 2)}));
  other.hold(freeRow({0, 8, 0, 0}, 8, 8), {1});
  EXPECT_EQ(other.settled(), (std::vector<Rational>{0, 1, Rational(5, 2), Rational(5, 2)}));
  EXPECT_FALSE(other == row);
}

// The tableau a step hands over waits to be read, except the last one, which
// every later command reads.
TEST(LazyRow, AStepsTableauWaitsUntilReadAndTheLastIsInLowestTerms) {
  std::mt19937_64 rng(2029);
  int waited = 0;
  for (int k = 0; k < 8; ++k) {
    // Twelve decimals: the rows soon outgrow a word, and wait.
    auto decimal = [&](int lo, int hi) {
      const long scale = 1000000000000L;
      Rational v(std::uniform_int_distribution<long>(lo * scale, hi * scale)(rng), scale);
      v.canonicalize();
      return v;
    };
    tableau::ExactTableau t = tableau::startingTableau(slackProblem(5, 5, k % 2 == 0, k % 3 == 0, decimal));
    const tableau::ExactTableau* last = nullptr;
    (void)tableau::solve(t, [&](const lp::Step&, const tableau::ExactTableau& after) {
      for (const auto& row : after.m) {
        for (std::size_t j = 1; j < row.size(); ++j) waited += !lowest(row.parts(j));
      }
      last = &after;
    });
    if (!last) continue;
    for (const auto& row : last->m) {
      for (std::size_t j = 0; j < row.size(); ++j) EXPECT_TRUE(lowest(row.parts(j)));
    }
  }
  EXPECT_GT(waited, 0);
}

}  // namespace
