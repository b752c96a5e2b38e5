/*
 * Checks the teaching tools around the exact simplex method: a pivot the user chooses, the check
 * of a tableau typed by hand, the sensitivity report, sheet snapshots, and the tracking of which
 * problem the sheet holds. Expected tableaux are written as text and compared as exact fractions,
 * so equality is strict. The sensitivity tests recompute a basis from the program's data with
 * their own linear solver, and compare with glpsol where it is installed. The later tests use a
 * Session, which keeps sheet, tableau, problem and cache together; a change to its sheet has to go
 * through typed() so that the problem hears of it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "sheet/sheet.h"
#include "tableau/display.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"
#include "teach/check_tableau.h"
#include "teach/sensitivity.h"
#include "problem_file/loader.h"
#include "problem_file/sheet_reader.h"
#include "problem_writer/problem_formats.h"
#include "teach/sheet_problem.h"
#include "teach/sheet_state.h"
#include "teach/user_pivot.h"

namespace {

using lp::Rational;
using tableau::ExactTableau;

// GMP does not reduce a fraction read from text, and its comparisons expect reduced ones. Without
// canonicalize, 2/6 would not equal 1/3.
Rational q(const std::string& text) {
  Rational r(text);
  r.canonicalize();
  return r;
}

// A tableau written as rows "a1 a2 ... | rhs", row 0 first; column 0 is x0.
ExactTableau tab(bool maximise, std::vector<int> basis, const std::vector<std::string>& rows) {
  ExactTableau t;
  t.maximise = maximise;
  // Row 0 is the objective, so it does not count as a constraint.
  t.numR = static_cast<int>(rows.size()) - 1;
  t.basis = std::move(basis);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::istringstream in(rows[i]);
    // The x0 column is not written in the text: it is 1 in row 0 and 0 in the others.
    std::vector<Rational> row{Rational(i == 0 ? 1 : 0)};
    std::string word;
    while (in >> word) {
      // The bar is there for the reader and adds no entry; the number after it simply becomes the
      // last one of the row.
      if (word != "|") row.push_back(q(word));
    }
    t.m.push_back(row);
  }
  // Two of the entries are not variables: x0 and the right-hand side. "3 5 0 0 0 | 0" gives 7
  // entries and so 5 variables. The rows must be of equal length, as row 0 alone is measured.
  t.numS = static_cast<int>(t.m[0].size()) - 2;
  return t;
}

lp::Program program(bool maximise, const std::vector<std::string>& c,
                    const std::vector<std::vector<std::string>>& A, const std::vector<std::string>& b,
                    const std::string& v, std::vector<int> basis) {
  lp::Program p;
  p.maximise = maximise;
  // The sizes come from A and c, so the caller has to give each row of A as many texts as c has.
  // The basis holds variable numbers from 1 but has no filler for row 0, unlike the basis of a
  // tableau.
  p.numR = static_cast<int>(A.size());
  p.numS = static_cast<int>(c.size());
  for (const auto& x : c) p.c.push_back(q(x));
  for (const auto& row : A) {
    p.A.emplace_back();
    for (const auto& x : row) p.A.back().push_back(q(x));
  }
  for (const auto& x : b) p.b.push_back(q(x));
  p.v = q(v);
  p.basis = std::move(basis);
  return p;
}

// max 3 x1 + 5 x2; x1 <= 4, 2 x2 <= 12, 3 x1 + 2 x2 <= 18, with slacks x3, x4, x5.
lp::Program wyndor(const std::string& c2 = "5") {
  // With c2 = 5 the optimum is x1 = 2, x2 = 6 with value 36. With c2 = "2" the objective 3 x1 + 2
  // x2 runs parallel to the third row, so the optimum 18 is reached at more than one corner.
  return program(true, {"3", c2, "0", "0", "0"},
                 {{"1", "0", "1", "0", "0"}, {"0", "2", "0", "1", "0"}, {"3", "2", "0", "0", "1"}},
                 {"4", "12", "18"}, "0", {3, 4, 5});
}

// ---------------------------------------------------------------- Pivot here

const ExactTableau kWyndorStart = tab(true, {0, 3, 4, 5},
                                      {"3 5 0 0 0 | 0",  //
                                       "1 0 1 0 0 | 4",  //
                                       "0 2 0 1 0 | 12",  //
                                       "3 2 0 0 1 | 18"});
// Rows 1 to 3 belong to x3, x2 and x1, in the order the method's pivots leave them: x2 enters in
// row 2, then x1 in row 3. The value is 3*2 + 5*6 = 36, and no entry of row 0 is positive, which
// is what optimal means for both types here.
const ExactTableau kWyndorFinal = tab(true, {0, 3, 2, 1},
                                      {"0 0 0 -3/2 -1 | 36",  //
                                       "0 0 1 1/3 -1/3 | 2",  //
                                       "0 1 0 1/2 0 | 6",  //
                                       "1 0 0 -1/3 1/3 | 2"});
// The same with c2 = 2: x4 enters at no cost, an alternative optimum.
const ExactTableau kTiedFinal = tab(true, {0, 3, 2, 1},
                                    {"0 0 0 0 -1 | 18",  //
                                     "0 0 1 1/3 -1/3 | 2",  //
                                     "0 1 0 1/2 0 | 6",  //
                                     "1 0 0 -1/3 1/3 | 2"});
// min -x1 - x2 + x5; x1 + x3 + x5 = 4, 2 x2 + x4 + x5 = 6.
const ExactTableau kMinStart = tab(false, {0, 3, 4},
                                   {"1 1 0 0 -1 | 0",  //
                                    "1 0 1 0 1 | 4",  //
                                    "0 2 0 1 1 | 6"});
// max x1; -x1 + x2 + x4 = 1, -x1 + x3 + x4 = 2: x1 rises without bound.
const ExactTableau kUnbounded = tab(true, {0, 2, 3},
                                    {"1 0 0 0 | 0",  //
                                     "-1 1 0 1 | 1",  //
                                     "-1 0 1 1 | 2"});

// One pivot and its verdict: the tableau before, the row and column counted from 1, and the exact
// tableau, kind and message expected after it.
struct PivotCase {
  const char* name;
  ExactTableau before;
  int row;
  int col;
  ExactTableau after;
  teach::PivotKind kind;
  std::string message;
  int swapWith = 0;  // the row the leaving variable moves to, if any
};

// GoogleTest finds this by its name and uses it to print a parameter, so a failure shows the case
// name instead of the object's bytes.
void PrintTo(const PivotCase& c, std::ostream* os) { *os << c.name; }

class UserPivot : public testing::TestWithParam<PivotCase> {};

// The pivot works on a copy, and the expected leaving variable is read from the untouched case,
// because after the pivot the basis of t already holds the entering one.
TEST_P(UserPivot, MakesTheExactPivotAndJudgesIt) {
  const PivotCase& c = GetParam();
  ExactTableau t = c.before;
  const teach::PivotVerdict v = teach::userPivot(t, c.row, c.col);
  EXPECT_EQ(t, c.after);
  EXPECT_EQ(v.kind, c.kind);
  EXPECT_EQ(v.message, c.message);
  EXPECT_EQ(v.step.kind, lp::StepKind::User);
  EXPECT_EQ(v.step.row, c.row);
  EXPECT_EQ(v.step.col, c.col);
  EXPECT_EQ(v.step.leaving, c.before.basis[c.row]);
  EXPECT_EQ(v.step.swapWith, c.swapWith);
}

// In row 0 a positive entry improves both types; entering x with ratio r adds entry * r to the
// value for max and subtracts it for min. MaxMethodsChoice gives 0 + 5*6 = 30, MinMethodsChoice 0
// - 1*4 = -4. Choosing row 3 for x2 has ratio 9 instead of 6, so row 2 becomes 12 - 2*9 = -6. A
// right-hand side that turns negative outranks a worse value, and the first such row is named; a
// row already negative before the pivot is not blamed. Pivoting on a variable already basic in
// that row changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, UserPivot,
    testing::Values(
        PivotCase{"MaxMethodsChoice", kWyndorStart, 2, 2,
                  tab(true, {0, 3, 2, 5},
                      {"3 0 0 -5/2 0 | 30", "1 0 1 0 0 | 4", "0 1 0 1/2 0 | 6",
                       "3 0 0 -1 1 | 6"}),
                  teach::PivotKind::MethodsChoice,
                  "Pivot on row 2, x2: the method's own choice."},
        PivotCase{"RowAboveTheRatioTestMakesARowNegative", kWyndorStart, 3, 2,
                  tab(true, {0, 3, 4, 2},
                      {"-9/2 0 0 0 -5/2 | 45", "1 0 1 0 0 | 4", "-3 0 0 1 -1 | -6",
                       "3/2 1 0 0 1/2 | 9"}),
                  teach::PivotKind::NotFeasible,
                  "Pivot on row 3, x2: the right-hand side of row 2 is now negative: this "
                  "tableau is not feasible."},
        PivotCase{"ImprovingButNotTheMethodsColumn", kWyndorStart, 1, 1,
                  tab(true, {0, 1, 4, 5},
                      {"0 5 -3 0 0 | 12", "1 0 1 0 0 | 4", "0 2 0 1 0 | 12",
                       "0 2 -3 0 1 | 6"}),
                  teach::PivotKind::ValidMethodElsewhere,
                  "Pivot on row 1, x1: a valid step, though the method would pivot on row 2, "
                  "x2."},
        PivotCase{"MaxLeavingTheOptimumIsWorse", kWyndorFinal, 1, 4,
                  tab(true, {0, 4, 2, 1},
                      {"0 0 9/2 0 -5/2 | 27", "0 0 3 1 -1 | 6", "0 1 -3/2 0 1/2 | 3",
                       "1 0 1 0 0 | 4"}),
                  teach::PivotKind::Worse, "Pivot on row 1, x4: the objective gets worse."},
        PivotCase{"AlternativeOptimum", kTiedFinal, 1, 4,
                  tab(true, {0, 4, 2, 1},
                      {"0 0 0 0 -1 | 18", "0 0 3 1 -1 | 6", "0 1 -3/2 0 1/2 | 3",
                       "1 0 1 0 0 | 4"}),
                  teach::PivotKind::ValidAlreadyOptimal,
                  "Pivot on row 1, x4: a valid step, though the tableau was already optimal."},
        PivotCase{"NoOptimumFromHere", kUnbounded, 1, 4,
                  tab(true, {0, 4, 3}, {"1 0 0 0 | 0", "-1 1 0 1 | 1", "0 -1 1 0 | 1"}),
                  teach::PivotKind::ValidMethodStops,
                  "Pivot on row 1, x4: a valid step, though the method would stop here: the "
                  "problem has no optimal solution."},
        PivotCase{"MinMethodsChoice", kMinStart, 1, 1,
                  tab(false, {0, 1, 4}, {"0 1 -1 0 -2 | -4", "1 0 1 0 1 | 4", "0 2 0 1 1 | 6"}),
                  teach::PivotKind::MethodsChoice,
                  "Pivot on row 1, x1: the method's own choice."},
        PivotCase{"MinValueRisingIsWorse", kMinStart, 1, 5,
                  tab(false, {0, 5, 4}, {"2 1 1 0 0 | 4", "1 0 1 0 1 | 4", "-1 2 -1 1 0 | 2"}),
                  teach::PivotKind::Worse, "Pivot on row 1, x5: the objective gets worse."},
        PivotCase{"NegativeRowIsJudgedBeforeWorse", kMinStart, 2, 5,
                  tab(false, {0, 3, 5}, {"1 3 0 1 0 | 6", "1 -2 1 -1 0 | -2", "0 2 0 1 1 | 6"}),
                  teach::PivotKind::NotFeasible,
                  "Pivot on row 2, x5: the right-hand side of row 1 is now negative: this "
                  "tableau is not feasible."},
        PivotCase{"TheFirstOfTwoNewlyNegativeRows",
                  tab(true, {0, 3, 4, 5},
                      {"1 1 0 0 0 | 0", "1 1 1 0 0 | 1", "0 1 0 1 0 | 1", "0 1 0 0 1 | 5"}),
                  3, 2,
                  tab(true, {0, 3, 4, 2},
                      {"1 0 0 0 -1 | 5", "1 0 1 0 -1 | -4", "0 0 0 1 -1 | -4",
                       "0 1 0 0 1 | 5"}),
                  teach::PivotKind::NotFeasible,
                  "Pivot on row 3, x2: the right-hand side of row 1 is now negative: this "
                  "tableau is not feasible."},
        PivotCase{"ARowNegativeBeforeIsNoNewFault",
                  tab(false, {0, 3, 4}, {"1 1 0 0 | 0", "1 0 1 0 | -2", "0 2 0 1 | 6"}), 2, 2,
                  tab(false, {0, 3, 2}, {"1 0 0 -1/2 | -3", "1 0 1 0 | -2", "0 1 0 1/2 | 3"}),
                  teach::PivotKind::ValidMethodStops,
                  "Pivot on row 2, x2: a valid step, though the method would stop here: the "
                  "problem has no optimal solution."},
        // A tie in the ratio test: the method takes the larger pivot, in row 2.
        PivotCase{"TheOtherRowOfATie",
                  tab(true, {0, 3, 4}, {"1 0 0 0 | 0", "1 0 1 0 | 2", "2 0 0 1 | 4"}), 1, 1,
                  tab(true, {0, 1, 4}, {"0 0 -1 0 | 2", "1 0 1 0 | 2", "0 0 -2 1 | 0"}),
                  teach::PivotKind::ValidMethodElsewhere,
                  "Pivot on row 1, x1: a valid step, though the method would pivot on row 2, "
                  "x1."},
        PivotCase{"TheMethodsRowInAnotherColumn", kWyndorStart, 2, 4, kWyndorStart,
                  teach::PivotKind::ValidMethodElsewhere,
                  "Pivot on row 2, x4: a valid step, though the method would pivot on row 2, "
                  "x2."},
        // x1 is basic in row 1 of a starting tableau not yet in canonical form:
        // it moves to row 2, and x2, basic there, to row 1.
        PivotCase{"AVariableBasicElsewhereSwapsRows",
                  tab(false, {0, 1, 2}, {"3 5 1 2 | 18", "2 1 1 0 | 4", "1 3 0 1 | 7"}), 2, 1,
                  tab(false, {0, 2, 1}, {"0 -4 1 -1 | -3", "0 -5 1 -2 | -10", "1 3 0 1 | 7"}),
                  teach::PivotKind::NotFeasible,
                  "Pivot on row 2, x1: the right-hand side of row 1 is now negative: this "
                  "tableau is not feasible.",
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// x2 has no coefficient in row 1, so there is nothing to divide by. Row 4 does not exist in a
// tableau of three rows and is refused as well; both refusals come before the tableau is touched.
TEST(UserPivotRefusal, AZeroEntryIsRefusedAndNothingChanges) {
  ExactTableau t = kWyndorStart;
  try {
    (void)teach::userPivot(t, 1, 2);
    FAIL() << "a zero entry was pivoted on";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), "The pivot entry is zero.");
  }
  EXPECT_EQ(t, kWyndorStart);
  EXPECT_THROW((void)teach::userPivot(t, 4, 1), core::Error);
  EXPECT_EQ(t, kWyndorStart);
}

// x3 is named for two rows, which no basis can be. The expected text is taken from checkBasis
// itself, so the test asks for the same message without fixing its wording.
TEST(UserPivotRefusal, ABasisThatCannotBeOneGivesTheMethodsError) {
  ExactTableau t = kWyndorStart;
  t.basis = {0, 3, 3, 5};
  std::string methods;
  try {
    tableau::checkBasis(t);
  } catch (const core::Error& e) {
    methods = e.message();
  }
  ASSERT_FALSE(methods.empty());
  const ExactTableau before = t;
  try {
    (void)teach::userPivot(t, 2, 2);
    FAIL() << "pivoted in a basis that cannot be one";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), methods);
  }
  EXPECT_EQ(t, before);
}

TEST(UserPivotRefusal, TheMethodsOwnChoiceIsWhatNextStepSays) {
  // Walks the whole solve by pivots the user makes, each the method's step.
  ExactTableau t = kWyndorStart;
  // The bound ends the loop even if the method were to cycle; the value 36 checked afterwards
  // shows that the walk really reached the optimum.
  for (int guard = 0; guard < 20; ++guard) {
    const tableau::NextStep next = tableau::nextStep(t);
    if (!next.step) break;
    const teach::PivotVerdict v = teach::userPivot(t, next.step->row, next.step->col);
    EXPECT_EQ(v.kind, teach::PivotKind::MethodsChoice) << v.message;
  }
  EXPECT_EQ(t.m[0][t.rhs()], 36);
}

// The same pivot on x1 is judged twice, under the two pricing rules. By the usual steepest-edge
// measure, entry over the root of 1 plus the squared column, x1 scores 3 / sqrt(10), about 0.95,
// and x2 scores 2 / sqrt(2), about 1.41.
TEST(UserPivotRefusal, TheMethodsChoiceFollowsItsPricing) {
  // x1 has the larger entry (Dantzig's choice), x2 the steeper edge.
  const ExactTableau t0 = tab(true, {0, 3, 4}, {"3 2 0 0 | 0", "3 0 1 0 | 6", "0 1 0 1 | 4"});
  ExactTableau a = t0, b = t0;
  EXPECT_EQ(teach::userPivot(a, 1, 1, tableau::Pricing::LargestCoefficient).kind,
            teach::PivotKind::MethodsChoice);
  EXPECT_EQ(teach::userPivot(b, 1, 1, tableau::Pricing::SteepestEdge).kind,
            teach::PivotKind::ValidMethodElsewhere);
}

// ------------------------------------------------------------- Check tableau

TEST(TypedCell, DecimalsRoundHalfAwayFromZero) {
  // A typed text, the exact entry it stands for, and whether it should be accepted.
  struct Case {
    const char* typed;
    const char* entry;
    bool right;
  };
  // A decimal is right when the entry, rounded to as many decimals as were typed, gives it: 1/3
  // gives 0.33 and 0.333, but not 0.330. One decimal is too few for 1/3, yet 1.5 is right for 3/2
  // because it is exact. An exponent shifts the count, so 3.3E-1 has two decimals like 0.33. An
  // empty cell reads as 0, and a text that is no number is wrong for any entry, 0 included.
  const Case cases[] = {
      {"1/3", "1/3", true},      {"2/6", "1/3", true},     {"0.33", "1/3", true},
      {"0.333", "1/3", true},    {" 0.33 ", "1/3", true},  {"0.333333333333333", "1/3", true},
      {"0.34", "1/3", false},    {"0.3", "1/3", false},    {"0", "1/3", false},
      {"0.330", "1/3", false},   {"3.33E-1", "1/3", true}, {"3.3E-1", "1/3", true}, {"3.4E-1", "1/3", false},
      {"-0.33", "-1/3", true},   {"-0.34", "-1/3", false}, {"0.33", "-1/3", false},
      {"0.13", "1/8", true},     {"0.12", "1/8", false},   {"-0.13", "-1/8", true},
      {"-0.12", "-1/8", false},  {"0.67", "2/3", true},    {"0.66", "2/3", false},
      {"1.50", "3/2", true},     {"1.5", "3/2", true},     {"2", "2", true},
      {"2.00", "2", true},       {"2.004", "2", false},    {"", "0", true},
      {"", "1", false},          {"abc", "0", false},      {"3.3E-8", "1/30000000", true},
      {"12.5E1", "125", true},   {"12.4E1", "1249/10", false},
      // The grids' own text, whose last digit comes from the nearest double.
      {"0.705882352941177", "12/17", true},  {"0.705882352941176", "12/17", true},
      {"0.705882352941178", "12/17", false}, {"0.518518518518518", "14/27", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(teach::typedCellIsRight(c.typed, q(c.entry), "."), c.right)
        << "'" << c.typed << "' for " << c.entry;
  }
  // The separator decides which text is a number at all: with a comma in use, 0.33 is not one.
  EXPECT_TRUE(teach::typedCellIsRight("0,33", q("1/3"), ","));
  EXPECT_FALSE(teach::typedCellIsRight("0.33", q("1/3"), ","));
}

TEST(TypedCell, RoundHalfAway) {
  // 5/2000 is 0.0025, exactly halfway between 0.002 and 0.003. Going away from zero gives 0.003,
  // and -0.003 for the negative one, so the sign does not change the size of the result.
  EXPECT_EQ(teach::roundHalfAway(q("5/2000"), 3), q("3/1000"));
  EXPECT_EQ(teach::roundHalfAway(q("-5/2000"), 3), q("-3/1000"));
  EXPECT_EQ(teach::roundHalfAway(q("1/3"), 2), q("33/100"));
  EXPECT_EQ(teach::roundHalfAway(q("-2/3"), 0), q("-1"));
}

// The sheet after FormCreate, sized to the tableau, with its numbers typed.
struct TypedSheet {
  sheet::Sheet s;
  explicit TypedSheet(const ExactTableau& t) {
    // FormCreate has to run first: it puts the sheet into its starting state, which ChangeMatrix
    // then resizes.
    sheet::FormCreate(s);
    sheet::ChangeMatrix(s, static_cast<std::uint8_t>(t.numR), static_cast<std::uint8_t>(t.numS));
  }
  void type(const ExactTableau& t) {  // as the tool would show it
    auto text = [](const Rational& x) {
      // Going through the nearest double gives the digits the tool itself shows, 0.333333333333333
      // for 1/3, and not the fraction.
      return number_text::floatToText(number_text::nearestDouble(x), ".");
    };
    for (int i = 1; i <= t.numR; ++i) {
      s.StringGrid2.setCell(0, i, std::to_string(t.basis[i]));
      s.StringGrid4.setCell(0, i, text(t.m[i][t.rhs()]));
      for (int j = 1; j <= t.numS; ++j) s.StringGrid1.setCell(j, i, text(t.m[i][j]));
    }
    for (int j = 1; j <= t.numS; ++j) s.StringGrid3.setCell(j, 0, text(t.m[0][j]));
    s.Edit1.setText(text(t.m[0][t.rhs()]));
  }
};

TEST(CheckTableau, TheToolsOwnTextIsRightInEveryBasisOnTheWay) {
  // The shown tableau is the start; the student types later tableaux.
  for (const ExactTableau& typed : {kWyndorStart, kWyndorFinal}) {
    // The check gets the starting tableau both times, whatever is typed. For the second tableau it
    // therefore has to work out the later basis by itself from the typed indexes.
    TypedSheet sheet(kWyndorStart);
    sheet.type(typed);
    const teach::SheetState before = teach::capture(sheet.s);
    const teach::CheckResult r = teach::checkTableau(kWyndorStart, sheet.s, ".");
    EXPECT_TRUE(r.differing.empty());
    // 3 * 5 coefficients, 5 objective entries, 3 right-hand sides and the value make 24. The basis
    // cells are not counted, since they choose the tableau the others are compared with.
    EXPECT_EQ(r.compared, 24);
    EXPECT_EQ(r.message, "All 24 cells are right.");
    EXPECT_EQ(teach::capture(sheet.s), before);
  }
}

TEST(CheckTableau, MarksExactlyTheWrongCells) {
  TypedSheet sheet(kWyndorStart);
  sheet.type(kWyndorFinal);
  auto& s = sheet.s;
  // Right, in other forms than the tool's own.
  s.StringGrid1.setCell(4, 1, "0.33");
  s.StringGrid1.setCell(5, 1, "-1/3");
  s.StringGrid1.setCell(4, 3, "-0.333");
  s.StringGrid1.setCell(1, 2, "");  // empty reads as 0
  s.StringGrid3.setCell(4, 0, "-1.50");
  s.StringGrid4.setCell(0, 1, "4/2");
  // Wrong.
  s.StringGrid1.setCell(5, 3, "0.34");     // 1/3 is 0.33 to two decimals
  s.StringGrid1.setCell(4, 2, "0.4");      // 1/2
  s.StringGrid3.setCell(5, 0, "-1,0");     // not a number with "."
  s.StringGrid4.setCell(0, 2, "6.0001");   // 6
  s.StringGrid4.setCell(0, 3, "");         // 2
  s.Edit1.setText("35");
  const teach::SheetState before = teach::capture(s);

  const teach::CheckResult r = teach::checkTableau(kWyndorStart, s, ".");
  using G = teach::CheckedGrid;
  // A cell is given as grid, column, row. The list runs grid by grid, and the comparison below
  // depends on that order: coefficients by row, then the objective row, the right-hand sides and
  // the value box.
  const std::vector<teach::CellAt> wrong{{G::Coefficients, 4, 2},
                                         {G::Coefficients, 5, 3},
                                         {G::Objective, 5, 0},
                                         {G::RightHandSides, 0, 2},
                                         {G::RightHandSides, 0, 3},
                                         {G::ValueBox, 0, 0}};
  EXPECT_EQ(r.differing, wrong);
  EXPECT_EQ(r.compared, 24);
  EXPECT_EQ(r.message, "6 of 24 cells differ from the tableau in this basis.");
  // The check reports what differs and writes nothing, not even a 0 into the empty cells.
  EXPECT_EQ(teach::capture(s), before);
}

TEST(CheckTableau, TheTypedBasisChoosesTheTableauAndItsRowOrder) {
  // x1 basic in row 1 and x3 in row 3: the final basis with two rows swapped.
  ExactTableau swapped = kWyndorFinal;
  // Exchanging two rows together with their basis indexes describes the same corner, so the
  // tableau formed for basis 1, 2, 3 must come out with its rows in that order.
  std::swap(swapped.m[1], swapped.m[3]);
  swapped.basis = {0, 1, 2, 3};
  EXPECT_EQ(teach::tableauInBasis(kWyndorStart, swapped.basis), swapped);
  // From a later tableau back to the start: the same numbers as shown first.
  EXPECT_EQ(teach::tableauInBasis(kWyndorFinal, kWyndorStart.basis), kWyndorStart);

  TypedSheet sheet(kWyndorStart);
  sheet.type(swapped);
  EXPECT_TRUE(teach::checkTableau(kWyndorFinal, sheet.s, ".").differing.empty());
  // The indexes now say 3, 2, 1 while the numbers in rows 1 and 3 stay where they were. The set of
  // basic variables is unchanged, so this fails only if the row order counts.
  sheet.s.StringGrid2.setCell(0, 1, "3");  // the numbers stay those of basis 1, 2, 3
  sheet.s.StringGrid2.setCell(0, 3, "1");
  EXPECT_FALSE(teach::checkTableau(kWyndorFinal, sheet.s, ".").differing.empty());
}

TEST(CheckTableau, AStartingTableauWhoseBasicColumnsAreNotUnitColumns) {
  // min x1 + 2 x2, basis typed as x1, x2 although neither column is a unit one.
  const lp::Program p = program(false, {"1", "2", "0", "0"},
                                {{"2", "1", "1", "0"}, {"1", "3", "0", "1"}}, {"4", "7"}, "0",
                                {1, 2});
  const ExactTableau start = tableau::startingTableau(p);
  // B = [[2, 1], [1, 3]]: x1 = 1, x2 = 2, z = 5; the objective row is
  // c_B B^-1 A - c, zero on x1 and x2.
  const ExactTableau want =
      tab(false, {0, 1, 2}, {"0 0 1/5 3/5 | 5", "1 0 3/5 -1/5 | 1", "0 1 -1/5 2/5 | 2"});
  // The prices y with y B = (1, 2) are 1/5 and 3/5. They are the entries of x3 and x4 in row 0,
  // because those columns are unit columns with cost 0.
  EXPECT_EQ(teach::tableauInBasis(start, {0, 1, 2}), want);
}

// The basis cells go through the same reading as in a build: an empty one gives the build's
// message, and a large one keeps its low eight bits, 258 - 256 = 2.
TEST(CheckTableau, TheBasisIsReadAsTheMethodReadsIt) {
  TypedSheet sheet(kWyndorStart);
  sheet.type(kWyndorFinal);
  sheet.s.StringGrid2.setCell(0, 2, "");
  try {
    (void)teach::checkTableau(kWyndorStart, sheet.s, ".");
    FAIL() << "checked without a basis";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), "Doplň indexy do bázy!");
  }
  // Stored in 8 bits as the build stores it: 258 is 2.
  sheet.s.StringGrid2.setCell(0, 2, "258");
  EXPECT_TRUE(teach::checkTableau(kWyndorStart, sheet.s, ".").differing.empty());
  // A singular basis: the method's own error, word for word.
  sheet.s.StringGrid2.setCell(0, 2, "1");
  ExactTableau singular = kWyndorStart;
  // Row 2 now names x1, which row 3 names already. The same indexes are given to checkBasis to
  // learn the text to expect.
  singular.basis = {0, 3, 1, 1};
  std::string methods;
  try {
    tableau::checkBasis(singular);
  } catch (const core::Error& e) {
    methods = e.message();
  }
  ASSERT_FALSE(methods.empty());
  try {
    (void)teach::checkTableau(kWyndorStart, sheet.s, ".");
    FAIL() << "checked in a singular basis";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), methods);
  }
}

// --------------------------------------------------------------- Sensitivity

using Matrix = std::vector<std::vector<Rational>>;

// Solves M x = r exactly by elimination with row exchanges; nothing when M is
// singular. Written apart from the code under test.
std::optional<std::vector<Rational>> solveLinear(Matrix M, std::vector<Rational> r) {
  // M and r are copies, so the elimination may overwrite them while the caller's matrix stays as
  // it was.
  const std::size_t n = r.size();
  for (std::size_t col = 0; col < n; ++col) {
    // Any non-zero entry will do as the pivot. In exact arithmetic there is no rounding error that
    // would call for the largest one.
    std::size_t p = col;
    while (p < n && M[p][col] == 0) ++p;
    // No row from here down has an entry in this column, so the columns depend on each other and
    // there is no unique solution.
    if (p == n) return std::nullopt;
    std::swap(M[p], M[col]);
    std::swap(r[p], r[col]);
    // Rows above are left alone: this makes M upper triangular, and the loop below solves it from
    // the last row up.
    for (std::size_t i = col + 1; i < n; ++i) {
      const Rational f = M[i][col] / M[col][col];
      for (std::size_t j = col; j < n; ++j) M[i][j] -= f * M[col][j];
      r[i] -= f * r[col];
    }
  }
  std::vector<Rational> x(n);
  // The index is unsigned, so it is compared before it is lowered; a test for k >= 0 would not
  // end.
  for (std::size_t k = n; k-- > 0;) {
    Rational s = r[k];
    for (std::size_t j = k + 1; j < n; ++j) s -= M[k][j] * x[j];
    x[k] = s / M[k][k];
  }
  return x;
}

// The program's numbers at the basis `basic` (0-based variables by row).
struct AtBasis {
  std::vector<Rational> x;  // every variable
  std::vector<Rational> d;  // reduced costs
  Rational z;
  bool feasible = true;
  bool optimal = true;
};

std::optional<AtBasis> atBasis(const lp::Program& p, const std::vector<int>& basic) {
  const int m = p.numR;
  // B holds the basic columns in row order of the basis. Its transpose is kept as well, since the
  // prices solve the transposed system.
  Matrix B(m, std::vector<Rational>(m)), Bt(m, std::vector<Rational>(m));
  std::vector<Rational> cB(m);
  for (int i = 0; i < m; ++i) {
    for (int r = 0; r < m; ++r) {
      B[i][r] = p.A[i][basic[r]];
      Bt[r][i] = p.A[i][basic[r]];
    }
    cB[i] = p.c[basic[i]];
  }
  // Columns that do not form a basis give no result, which lets the search below try any
  // combination.
  const auto xB = solveLinear(B, p.b);
  if (!xB) return std::nullopt;
  // Bt is singular exactly when B is, and B has just been solved, so this result is there to take.
  // y holds the shadow prices, from y B = c_B.
  const auto y = *solveLinear(Bt, cB);
  AtBasis a;
  a.x.assign(p.numS, 0);
  // The constant counts negatively, as in the starting tableau: z = c_B x_B - v.
  a.z = -p.v;
  for (int r = 0; r < m; ++r) {
    a.x[basic[r]] = (*xB)[r];
    // Non-basic variables stay 0, so the basic ones alone make up the value.
    a.z += cB[r] * (*xB)[r];
    if ((*xB)[r] < 0) a.feasible = false;
  }
  for (int j = 0; j < p.numS; ++j) {
    // The reduced cost c_j - y A_j, which is zero for a basic variable.
    Rational d = p.c[j];
    for (int i = 0; i < m; ++i) d -= y[i] * p.A[i][j];
    a.d.push_back(d);
    // A maximisation is optimal when no reduced cost is positive, a minimisation when none is
    // negative. Zero passes in both, so the ends of a cost range still count as optimal.
    if (p.maximise ? d > 0 : d < 0) a.optimal = false;
  }
  return a;
}

// An optimal basis found by trying every choice of basic columns.
std::vector<int> optimalBasis(const lp::Program& p) {
  std::vector<int> basic;
  // Tries the column choices in rising order, each set once: 5 variables and 3 rows give at most
  // 10 sets. On success it returns without removing anything, so the winning columns are left in
  // basic; otherwise each one is taken off again before the next.
  std::function<bool(int)> pick = [&](int from) {
    if (static_cast<int>(basic.size()) == p.numR) {
      const auto a = atBasis(p, basic);
      // The first part guards the others: for a singular choice there is nothing to look at.
      return a && a->feasible && a->optimal;
    }
    for (int j = from; j < p.numS; ++j) {
      basic.push_back(j);
      if (pick(j + 1)) return true;
      basic.pop_back();
    }
    return false;
  };
  EXPECT_TRUE(pick(0)) << "no optimal basis";
  return basic;
}

// Replaces the basis indexes alone; the numbers stay those of the starting tableau and nothing is
// pivoted. The variables in basic count from 0 and its rows start at 0, while the tableau counts
// both from 1, hence the two added ones.
ExactTableau withBasis(const lp::Program& p, const std::vector<int>& basic) {
  ExactTableau t = tableau::startingTableau(p);
  for (int r = 0; r < p.numR; ++r) t.basis[r + 1] = basic[r] + 1;
  return t;
}

struct SensitivityCase {
  const char* name;
  lp::Program p;
  // False for a degenerate vertex or tied optima, where several bases describe an optimum and two
  // programs may rightly report different ones.
  bool uniqueNonDegenerate;  // so that glpsol reports the same basis
};

// min 2 x1 + 3 x2; x1 + x2 >= 4, x1 + 3 x2 >= 6, x1 + x2 <= 10.
const lp::Program kMinCover = program(false, {"2", "3", "0", "0", "0"},
                                      {{"1", "1", "-1", "0", "0"},
                                       {"1", "3", "0", "-1", "0"},
                                       {"1", "1", "0", "0", "1"}},
                                      {"4", "6", "10"}, "0", {3, 4, 5});

// Each case stresses one thing. In RowExchangeInTheBasis the optimal columns are (0, 1) and (1,
// 0), so elimination meets a zero first. In DegenerateVertex x1 = x2 = 1 uses up all three rows;
// the three slacks are 0, and one of them has to be basic. In TiedOptimaAndAConstant the cost x1 +
// x2 is parallel to the first row.
const SensitivityCase kSensitivityCases[] = {
    {"MaxWyndor", wyndor(), true},
    {"MinCover", kMinCover, true},
    {"FractionalData",
     program(true, {"1/2", "2/3", "1", "0", "0"},
             {{"1", "2", "3/2", "1", "0"}, {"3/4", "1/3", "1", "0", "1"}}, {"7/2", "5/3"}, "0",
             {4, 5}),
     true},
    // The basic column of row 1 is zero there: B needs a row exchange.
    {"RowExchangeInTheBasis",
     program(true, {"1", "1", "0", "0"}, {{"0", "1", "1", "0"}, {"1", "0", "0", "1"}},
             {"2", "3"}, "0", {3, 4}),
     true},
    {"DegenerateVertex",
     program(true, {"1", "1", "0", "0", "0"},
             {{"1", "0", "1", "0", "0"}, {"0", "1", "0", "1", "0"}, {"1", "1", "0", "0", "1"}},
             {"1", "1", "2"}, "3", {3, 4, 5}),
     false},
    {"TiedOptimaAndAConstant",
     program(false, {"1", "1", "0", "0", "0"},
             {{"1", "1", "-1", "0", "0"}, {"1", "0", "0", "1", "0"}, {"0", "1", "0", "0", "1"}},
             {"2", "3", "3"}, "5", {3, 4, 5}),
     false},
    {"MaxWyndorTied", wyndor("2"), false},
};

void PrintTo(const SensitivityCase& c, std::ostream* os) { *os << c.name; }

// Two suites share the case type, because glpsol can be compared with on some of the cases while
// the independent computation covers them all.
class SensitivityTable : public testing::TestWithParam<SensitivityCase> {};
class GlpsolRanges : public testing::TestWithParam<SensitivityCase> {};

// The cases whose optimum glpsol reports at the same basis.
std::vector<SensitivityCase> uniqueNonDegenerateCases() {
  std::vector<SensitivityCase> out;
  for (const auto& c : kSensitivityCases) {
    if (c.uniqueNonDegenerate) out.push_back(c);
  }
  return out;
}

// The sensitivity of `p` at `basic` against perturbations of its data.
void expectIndependent(const lp::Program& p, const std::vector<int>& basic) {
  // The basis is held fixed while one number of the data moves, and the ranges must say exactly
  // when that basis stops being feasible or optimal. The caller has to pass an optimal basis, or
  // the checks at the range ends fail.
  const teach::Sensitivity s = teach::sensitivity(p, withBasis(p, basic));
  const AtBasis at = *atBasis(p, basic);
  ASSERT_EQ(static_cast<int>(s.rows.size()), p.numR);
  ASSERT_EQ(static_cast<int>(s.variables.size()), p.numS);
  // One step just past a finite end must break the basis, and a point a million away must not
  // break it where the range claims to be open.
  const Rational eps(1, 1000000);
  const Rational far(1000000);

  for (int i = 0; i < p.numR; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const auto& r = s.rows[i];
    // Recomputes the same basis with one right-hand side replaced. The basis matrix does not
    // involve b, so it stays solvable and the result can be taken directly.
    auto withB = [&](const Rational& bi) {
      lp::Program moved = p;
      moved.b[i] = bi;
      return *atBasis(moved, basic);
    };
    // The value of this basis is linear in b_i: its slope is the shadow price.
    EXPECT_EQ(withB(p.b[i] + 1).z - at.z, r.shadowPrice);
    // At the end itself a basic variable is just 0, which is still feasible. An open end is
    // replaced by the far point.
    EXPECT_TRUE(withB(r.bFrom.value_or(p.b[i] - far)).feasible);
    EXPECT_TRUE(withB(r.bTo.value_or(p.b[i] + far)).feasible);
    if (r.bFrom) {
      // For the first example and row 2 the range starts at 6: below it x1 = (18 - b)/3 exceeds 4
      // and the slack of row 1 turns negative.
      EXPECT_FALSE(withB(*r.bFrom - eps).feasible);
    }
    if (r.bTo) {
      EXPECT_FALSE(withB(*r.bTo + eps).feasible);
    }
  }
  for (int j = 0; j < p.numS; ++j) {
    SCOPED_TRACE("x" + std::to_string(j + 1));
    const auto& v = s.variables[j];
    EXPECT_EQ(v.value, at.x[j]);
    EXPECT_EQ(v.reducedCost, at.d[j]);
    // A cost changes neither the basis matrix nor x, so feasibility cannot change here, and
    // optimality is what the range is about.
    auto withC = [&](const Rational& cj) {
      lp::Program moved = p;
      moved.c[j] = cj;
      return *atBasis(moved, basic);
    };
    // At the end of a cost range some reduced cost reaches 0, which still passes the strict
    // comparison in atBasis.
    EXPECT_TRUE(withC(v.cFrom.value_or(p.c[j] - far)).optimal);
    EXPECT_TRUE(withC(v.cTo.value_or(p.c[j] + far)).optimal);
    if (v.cFrom) {
      EXPECT_FALSE(withC(*v.cFrom - eps).optimal);
    }
    if (v.cTo) {
      EXPECT_FALSE(withC(*v.cTo + eps).optimal);
    }
  }
}

TEST_P(SensitivityTable, EqualsAnIndependentComputationAtTheFinalBasis) {
  // The basis comes from the exhaustive search and not from the solver, so a mistake of the solver
  // cannot hide one in the ranges.
  const lp::Program& p = GetParam().p;
  expectIndependent(p, optimalBasis(p));
}

// glpsol's sensitivity report, read back: for each row its marginal and
// activity range, for each column its activity, marginal and cost range.
struct GlpkRange {
  // For an equality row the activity is its right-hand side, so its activity range can be set
  // against the range of b.
  double activity = 0, marginal = 0, lo = 0, hi = 0, costLo = 0, costHi = 0;
};

// glpsol prints a lone point for zero and words for infinite bounds. The infinities are returned
// as such, so that they compare equal to the open ends.
double glpkNumber(const std::string& word) {
  if (word == ".") return 0;
  if (word == "-Inf") return -HUGE_VAL;
  if (word == "+Inf") return HUGE_VAL;
  return std::stod(word);
}

// Reads the two-line records whose name begins with the prefix, and stops as soon as count of them
// are found. The stream then stands behind that section, so the rows and the columns can be read
// by two calls on one stream, in that order.
std::vector<GlpkRange> readGlpkSection(std::istream& in, const std::string& prefix, int count) {
  std::vector<GlpkRange> out(count);
  std::string line;
  int seen = 0;
  while (seen < count && std::getline(in, line)) {
    std::istringstream first(line);
    std::vector<std::string> w;
    for (std::string x; first >> x;) w.push_back(x);
    // Headings, rules and blank lines are passed over here. The length is tested first, since w[1]
    // does not exist on a short line.
    if (w.size() < 8 || w[1].rfind(prefix, 0) != 0) continue;
    // The place comes from the number in the name, c3 going to index 2, so the order of the lines
    // does not matter.
    const int k = std::stoi(w[1].substr(prefix.size())) - 1;
    std::getline(in, line);
    std::istringstream second(line);
    std::vector<std::string> u;
    for (std::string x; second >> x;) u.push_back(x);
    if (u.size() < 4) continue;
    // First line: No. name St activity slack|cost lower range-lo cost-lo ...
    // second line: marginal upper range-hi cost-hi ...
    out[k] = {glpkNumber(w[3]), glpkNumber(u[0]), glpkNumber(w[6]),
              glpkNumber(u[2]), glpkNumber(w[7]), glpkNumber(u[3])};
    ++seen;
  }
  // If the report ends early, the records not found stay zero and this failure explains the wrong
  // numbers that follow.
  EXPECT_EQ(seen, count) << "glpsol's report lacks some " << prefix;
  return out;
}

// Compares a printed number with an exact one. Where the range is open there is no exact number,
// and the report must show the infinity passed as openEnd.
void expectNear(double glpk, const std::optional<Rational>& ours, double openEnd) {
  if (!ours) {
    EXPECT_EQ(glpk, openEnd);
  } else {
    // The report prints rounded decimals, so the tolerance grows with the size of the number:
    // about 8.5e-5 for 7.5.
    EXPECT_NEAR(glpk, ours->get_d(), 1e-5 * (1 + std::abs(ours->get_d())));
  }
}

TEST_P(GlpsolRanges, EqualGlpsolsReport) {
  // A machine without glpsol skips the comparison instead of failing it; the independent
  // computation still covers these cases there.
  if (std::system("glpsol --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no glpsol";
  const lp::Program& p = GetParam().p;
  // The case name and the process number keep tests that run at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("teach_glpk_" + std::string(GetParam().name) + "_" +
                    std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // CPLEX LP format; fractions as decimals with enough digits for 1e-5.
    auto term = [](const Rational& a, int j) {
      // The sign is written apart from the size, because the terms are joined into a sum. 17
      // significant digits are enough to give back the same double.
      std::ostringstream o;
      o.precision(17);
      o << (a < 0 ? " - " : " + ") << std::abs(a.get_d()) << " x" << j;
      return o.str();
    };
    // The stream lives in this inner block, so the file is flushed and closed before glpsol opens
    // it.
    std::ofstream lp(dir / "p.lp");
    // The constant of the objective is not written. It shifts the value alone, and the value is
    // not compared below.
    lp << (p.maximise ? "Maximize\n obj:" : "Minimize\n obj:");
    for (int j = 0; j < p.numS; ++j) lp << term(p.c[j], j + 1);
    lp << "\nSubject To\n";
    for (int i = 0; i < p.numR; ++i) {
      lp << " c" << i + 1 << ":";
      for (int j = 0; j < p.numS; ++j) {
        if (p.A[i][j] != 0) lp << term(p.A[i][j], j + 1);
      }
      std::ostringstream b;
      b.precision(17);
      b << p.b[i].get_d();
      // Rows are written as equations, since the slacks are already among the variables. The
      // variables get no bounds, and the format takes them as non-negative by default.
      lp << " = " << b.str() << "\n";
    }
    lp << "End\n";
  }
  const std::string cmd = "glpsol --lp '" + (dir / "p.lp").string() + "' --ranges '" +
                          (dir / "r.txt").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream report(dir / "r.txt");
  // The rows have to be read first, as they come first in the report and the stream does not go
  // back.
  const auto rows = readGlpkSection(report, "c", p.numR);
  const auto cols = readGlpkSection(report, "x", p.numS);
  std::filesystem::remove_all(dir);

  const std::vector<int> basic = optimalBasis(p);
  const teach::Sensitivity s = teach::sensitivity(p, withBasis(p, basic));
  // The case's claim: every basic value positive, every non-basic cost nonzero.
  for (int j = 0; j < p.numS; ++j) {
    // A basic variable at 0 or a non-basic one with reduced cost 0 would mean a degenerate or tied
    // optimum, where glpsol might choose another basis.
    const bool isBasic = std::find(basic.begin(), basic.end(), j) != basic.end();
    EXPECT_NE(isBasic ? s.variables[j].value : s.variables[j].reducedCost, 0) << "x" << j + 1;
  }
  for (int i = 0; i < p.numR; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    // A marginal has no open end, so the 0 passed here plays no part as long as there is a number
    // to compare.
    expectNear(rows[i].marginal, s.rows[i].shadowPrice, 0);
    expectNear(rows[i].lo, s.rows[i].bFrom, -HUGE_VAL);
    expectNear(rows[i].hi, s.rows[i].bTo, HUGE_VAL);
  }
  for (int j = 0; j < p.numS; ++j) {
    SCOPED_TRACE("x" + std::to_string(j + 1));
    expectNear(cols[j].activity, s.variables[j].value, 0);
    expectNear(cols[j].marginal, s.variables[j].reducedCost, 0);
    expectNear(cols[j].costLo, s.variables[j].cFrom, -HUGE_VAL);
    expectNear(cols[j].costHi, s.variables[j].cTo, HUGE_VAL);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SensitivityTable, testing::ValuesIn(kSensitivityCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(UniqueNonDegenerate, GlpsolRanges,
                         testing::ValuesIn(uniqueNonDegenerateCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// In the final basis x2 = b2/2 and x1 = (b3 - b2)/3, with x3 = b1 - x1. x1 has to lie between 0
// and 4, which gives 6 to 18 for b2 and 12 to 24 for b3; b1 may fall to x1 = 2 and rise without
// end. For c1 the price of row 2 is (5 - 2 c1/3)/2, which reaches 0 at 15/2.
TEST(Sensitivity, TheWorkedExampleOfTheHeader) {
  const lp::Program p = wyndor();
  const teach::Sensitivity s = teach::sensitivity(p, kWyndorFinal);
  EXPECT_EQ(s.rows[0], (teach::ConstraintSensitivity{0, q("2"), std::nullopt}));
  EXPECT_EQ(s.rows[1], (teach::ConstraintSensitivity{q("3/2"), q("6"), q("18")}));
  EXPECT_EQ(s.rows[2], (teach::ConstraintSensitivity{1, q("12"), q("24")}));
  EXPECT_EQ(s.variables[0], (teach::VariableSensitivity{2, 0, q("0"), q("15/2")}));
  EXPECT_EQ(s.variables[3], (teach::VariableSensitivity{0, q("-3/2"), std::nullopt, q("3/2")}));
}

// Two ways to the same report: a tableau the solve has pivoted to its end, and a starting tableau
// in which the basis indexes alone were replaced. Both problems have a unique optimal basis.
TEST(Sensitivity, TheFinalTableauOfTheSolveGivesTheSameAsTheOptimalBasis) {
  for (const lp::Program& p : {wyndor(), kMinCover}) {
    ExactTableau t = tableau::startingTableau(p);
    const lp::Outcome o = tableau::solve(t, [](const lp::Step&, const ExactTableau&) {});
    ASSERT_EQ(o.verdict, lp::Verdict::Optimal);
    EXPECT_EQ(teach::sensitivity(p, t), teach::sensitivity(p, withBasis(p, optimalBasis(p))));
  }
}

// Random problems in the form a solve starts from (slacks basic, b >= 0),
// solved exactly: every step replayed as the user's pivot is the method's own
// choice, every tableau typed as the tool shows it checks right, and the
// sensitivity at the final basis passes the independent computation.
TEST(Random, SolvesReplayedCheckedAndRanged) {
  // TEACH_SEED=<n> replays a run.
  const char* given = std::getenv("TEACH_SEED");
  // An unset variable draws a new seed, so each run tries other problems; the printed number is
  // what has to be set to repeat one.
  const unsigned seed = given ? static_cast<unsigned>(std::stoul(given)) : std::random_device{}();
  std::printf("seed %u\n", seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int optimal = 0;
  for (int round = 0; round < 60; ++round) {
    const int m = pick(2, 4);
    const int k = pick(2, 4);
    lp::Program p;
    p.maximise = pick(0, 1) == 1;
    p.numR = m;
    p.numS = k + m;
    // The first k variables carry random costs and the m slacks cost nothing.
    for (int j = 0; j < p.numS; ++j) p.c.emplace_back(j < k ? pick(-6, 6) : 0);
    for (int i = 0; i < m; ++i) {
      p.A.emplace_back();
      // Behind the random coefficients stands the unit matrix, so the slack of row i is variable k
      // + i counted from 0.
      for (int j = 0; j < p.numS; ++j) p.A[i].emplace_back(j < k ? pick(-2, 5) : (j - k == i));
      p.b.emplace_back(pick(0, 12));
      // The basis counts variables from 1: with k = 2 the slack of the first row is x3.
      p.basis.push_back(k + i + 1);
    }
    p.v = pick(-3, 3);
    ExactTableau t = tableau::startingTableau(p);
    const ExactTableau start = t;
    std::vector<ExactTableau> shown{t};
    // The replay starts level with the solve and moves one pivot for each step reported, so the
    // two tableaux have to agree after every callback.
    ExactTableau replay = t;
    const lp::Outcome o = tableau::solve(t, [&](const lp::Step& step, const ExactTableau& after) {
      const teach::PivotVerdict v = teach::userPivot(replay, step.row, step.col);
      EXPECT_EQ(v.kind, teach::PivotKind::MethodsChoice) << v.message;
      EXPECT_EQ(replay, after);
      shown.push_back(after);
    });
    for (const ExactTableau& typed : shown) {
      // The check is given the start each time and the sheet a later tableau, so the basis on the
      // sheet must be enough to find the numbers.
      TypedSheet sheet(start);
      sheet.type(typed);
      EXPECT_EQ(teach::checkTableau(start, sheet.s, ".").differing, std::vector<teach::CellAt>{});
    }
    // A problem without an optimum has no optimal basis to analyse. Its steps have been replayed
    // and checked by now all the same.
    if (o.verdict != lp::Verdict::Optimal) continue;
    ++optimal;
    std::vector<int> basic;
    // Back to variables counted from 0, in row order, as the independent computation expects them.
    for (int i = 1; i <= m; ++i) basic.push_back(t.basis[i] - 1);
    expectIndependent(p, basic);
  }
  // Keeps the test from passing without having checked any sensitivity: more than 10 of the 60
  // problems must have an optimum.
  EXPECT_GT(optimal, 10);
}

TEST(Sensitivity, TablesAndWorkedSolutionSection) {
  const teach::Sensitivity s = teach::sensitivity(wyndor(), kWyndorFinal);
  // The first member chooses fractions over decimals and the second is the decimal separator: 3/2
  // is shown as 1,5 here and as a fraction in the table of variables below.
  const teach::NumberStyle decimal{false, ","};
  const teach::TextTable c = teach::constraintsTable(s, decimal);
  EXPECT_EQ(c.name, "Constraints");
  EXPECT_EQ(c.header, (std::vector<std::string>{"Row", "Shadow price", "b from", "b to"}));
  EXPECT_EQ(c.rows[0], (std::vector<std::string>{"1", "0", "2", "+∞"}));
  EXPECT_EQ(c.rows[1], (std::vector<std::string>{"2", "1,5", "6", "18"}));
  const teach::TextTable v = teach::variablesTable(s, teach::NumberStyle{true, "."});
  EXPECT_EQ(v.name, "Variables");
  EXPECT_EQ(v.header,
            (std::vector<std::string>{"Variable", "Value", "Reduced cost", "c from", "c to"}));
  EXPECT_EQ(v.rows[0], (std::vector<std::string>{"x1", "2", "0", "0", "15/2"}));
  EXPECT_EQ(v.rows[3], (std::vector<std::string>{"x4", "0", "-3/2", "-∞", "3/2"}));

  // Columns are padded to their widest text with two spaces between them. The infinity sign takes
  // three bytes in UTF-8 but counts as one character, or the column after it would be out of line.
  const std::vector<std::string> want{
      "Sensitivity",
      "Constraints",
      "Row  Shadow price  b from  b to",
      "1    0             2       +∞",
      "2    1.5           6       18",
      "3    1             12      24",
      "Variables",
      "Variable  Value  Reduced cost  c from  c to",
      "x1        2      0             0       7.5",
      "x2        6      0             2       +∞",
      "x3        2      0             -4.5    3",
      "x4        0      -1.5          -∞      1.5",
      "x5        0      -1            -∞      1",
  };
  EXPECT_EQ(teach::sensitivityLines(s, teach::NumberStyle{false, "."}), want);
}

// ------------------------------------------------------------ Sheet snapshots

TEST(SheetState, RoundTripKeepsHiddenCellsSpinnersAndLists) {
  // Two different states of one sheet are captured and put back in turn. The first holds text in
  // cells that are hidden at its size and a box that is typed but not applied, which are the parts
  // a snapshot of the visible cells would lose.
  sheet::Sheet s;
  sheet::FormCreate(s);
  s.StringGrid1.setCell(3, 4, "1/2");
  s.StringGrid2.setCell(0, 5, "3");
  s.StringGrid3.setCell(5, 0, "-2");
  s.StringGrid4.setCell(0, 5, "7");
  s.Edit1.setText("4,5");
  s.Memo1.append("x[3]=7");
  sheet::ChangeMatrix(s, 3, 3);  // rows 4, 5 and columns 4, 5 hide
  s.UpDownS.setBoxText("9");     // typed, not yet read
  const teach::SheetState first = teach::capture(s);
  // The snapshot's key is row, then column, the reverse of setCell's order. This cell lies in row
  // 4, which is hidden at the size of 3 by 3.
  EXPECT_EQ(first.StringGrid1.cells.at({4, 3}), "1/2");

  s.StringGrid1.setCell(3, 4, "");
  s.StringGrid1.setCell(1, 1, "8");
  s.StringGrid2.setCell(0, 5, "");
  s.RadioGroup1.setItemIndex(1);
  s.Edit1.setText("");
  s.Memo1.clear();
  s.Memo1.append("No optimal solution");
  // More rows but fewer columns than before, so putting the first state back has to grow the sheet
  // in one direction and shrink it in the other.
  sheet::ChangeMatrix(s, 6, 2);
  const teach::SheetState second = teach::capture(s);
  EXPECT_NE(second, first);

  teach::restore(s, first);
  EXPECT_EQ(teach::capture(s), first);
  EXPECT_EQ(s.StringGrid1.cell(3, 4), "1/2");
  // This cell was filled after the first capture, so restoring also has to empty cells that the
  // snapshot does not hold.
  EXPECT_EQ(s.StringGrid1.cell(1, 1), "");
  // Three rows and the heading row.
  EXPECT_EQ(s.StringGrid1.rowCount(), 4);
  EXPECT_EQ(s.UpDownS.boxText(), "9");
  EXPECT_EQ(s.UpDownS.position(), 9);  // the typed box still counts when read
  teach::restore(s, second);
  EXPECT_EQ(teach::capture(s), second);
  EXPECT_EQ(s.Memo1.lines(), std::vector<std::string>{"No optimal solution"});
  EXPECT_EQ(s.RadioGroup1.itemIndex(), 1);
  EXPECT_EQ(s.StringGrid1.colCount(), 3);
}

TEST(SheetState, CaptureReadsOnly) {
  sheet::Sheet s;
  sheet::FormCreate(s);
  s.UpDownR.setBoxText("7");
  const teach::SheetState before = teach::capture(s);
  EXPECT_EQ(before.UpDownR.position, 5);  // the box is not taken as the position
  EXPECT_EQ(before.UpDownR.boxText, "7");
  EXPECT_EQ(teach::capture(s), before);
  // Reading the box this way takes the typed 7 without storing it: the stored position is still 5
  // on the next line.
  EXPECT_EQ(s.UpDownR.positionToRead(), 7);
  EXPECT_EQ(s.UpDownR.storedPosition(), 5);
}

// Keeps the messages for the tests to read, and answers a question for a file name as if the user
// had cancelled.
class Recorder : public core::UserDialogs {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
  std::vector<std::string> messages;
};

// Counts changed cells and announced resizes. The calls that follow a resize are left empty, so
// one resize counts once.
class CountingListener : public sheet::GridListener {
 public:
  void cellChanged(int, int) override { ++changes; }
  void rowCountAboutToChange(int, int) override { ++changes; }
  void rowCountChanged() override {}
  void colCountAboutToChange(int, int) override { ++changes; }
  void colCountChanged() override {}
  int changes = 0;
};

// Types `p` into a started sheet as a user would, the cells as given.
void typeProgram(sheet::Sheet& s, const lp::Program& p) {
  // Starts the sheet over before typing, so nothing of an earlier problem or size remains. Item 1
  // of the type group is the maximisation.
  sheet::FormCreate(s);
  sheet::ChangeMatrix(s, static_cast<std::uint8_t>(p.numR), static_cast<std::uint8_t>(p.numS));
  s.RadioGroup1.setItemIndex(p.maximise ? 1 : 0);
  for (int j = 1; j <= p.numS; ++j) s.StringGrid3.setCell(j, 0, p.c[j - 1].get_str());
  for (int i = 1; i <= p.numR; ++i) {
    s.StringGrid2.setCell(0, i, std::to_string(p.basis[i - 1]));
    s.StringGrid4.setCell(0, i, p.b[i - 1].get_str());
    for (int j = 1; j <= p.numS; ++j) s.StringGrid1.setCell(j, i, p.A[i - 1][j - 1].get_str());
  }
  // A constant of 0 is typed as an empty box, which reads as 0.
  s.Edit1.setText(p.v == 0 ? "" : p.v.get_str());
}

// A decimal rounded half away from zero to three decimals, as a student
// writes a fraction ("0.333" for 1/3, "-1.5" for -3/2).
std::string rounded(const Rational& x) {
  // Whole numbers are written without a decimal point.
  if (x.get_den() == 1) return x.get_str();
  // Counts thousandths, which after rounding is a whole number: 1/3 gives 333, padded to 0333 and
  // split into 0.333, and -5/2 gives 2500 and then -2.500. The padding keeps one digit before the
  // point, and the sign is added last so that it does not disturb the split.
  const Rational r = teach::roundHalfAway(x, 3) * 1000;
  const mpz_class n = abs(r.get_num());
  std::string digits = n.get_str();
  while (digits.size() < 4) digits.insert(0, "0");
  return std::string(sgn(r) < 0 ? "-" : "") + digits.substr(0, digits.size() - 3) + "." +
         digits.substr(digits.size() - 3);
}

// Types the tableau `t` into the sheet by hand, every fraction rounded.
void typeTableau(sheet::Sheet& s, const ExactTableau& t) {
  // Rows and columns start at 1, since row 0 and column 0 of the grids are headings. The rounded
  // text is not the exact entry, so these tests also show that the reading accepts three decimals.
  for (int i = 1; i <= t.numR; ++i) {
    s.StringGrid2.setCell(0, i, std::to_string(t.basis[i]));
    s.StringGrid4.setCell(0, i, rounded(t.m[i][t.rhs()]));
    for (int j = 1; j <= t.numS; ++j) s.StringGrid1.setCell(j, i, rounded(t.m[i][j]));
  }
  for (int j = 1; j <= t.numS; ++j) s.StringGrid3.setCell(j, 0, rounded(t.m[0][j]));
  s.Edit1.setText(rounded(t.m[0][t.rhs()]));
}

TEST(SheetState, BuildOnCopyLeavesTheSheetAndItsViewsAlone) {
  sheet::Sheet s;
  typeProgram(s, wyndor());
  // A build on the sheet itself would write 0 into these blanks and replace the costs by row 0, so
  // the comparison with the earlier snapshot would notice it.
  for (int j = 3; j <= 5; ++j) s.StringGrid3.setCell(j, 0, "");  // read as 0
  CountingListener listener;
  s.StringGrid1.setListener(&listener);
  s.StringGrid3.setListener(&listener);
  int boxChanges = 0;
  s.Edit1.setOnChange([&] { ++boxChanges; });
  const teach::SheetState before = teach::capture(s);
  Recorder dialogs;
  const std::optional<tableau::Tableau> built = teach::buildOnCopy(s, dialogs, ".");
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->exact, kWyndorStart);
  EXPECT_EQ(teach::capture(s), before);
  // The listeners stay silent too, which a build that changed the sheet and then put it back would
  // not manage.
  EXPECT_EQ(listener.changes, 0);
  EXPECT_EQ(boxChanges, 0);

  s.StringGrid2.setCell(0, 2, "");
  // The build stops at the empty index of row 2 and there is no tableau to return; the message
  // still reaches the caller's dialogs.
  EXPECT_EQ(teach::buildOnCopy(s, dialogs, "."), std::nullopt);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Doplň indexy do bázy!"});
  // The listener is destroyed before the sheet, as it was declared later, so it is taken off while
  // both exist.
  s.StringGrid1.setListener(nullptr);
  s.StringGrid3.setListener(nullptr);
}

// ------------------------------------------------------ The sheet's problem

// The sheet as a solve leaves it, and what the window keeps.
struct Session {
  sheet::Sheet s;
  tableau::Tableau t;
  teach::SheetProblem problem;
  // One cache serves all calls of a session, so tableaux worked out for an earlier problem or
  // basis must not turn up as answers for another.
  teach::TableauCache cache;
  Recorder dialogs;

  explicit Session(const lp::Program& p) { typeProgram(s, p); }

  // "Simplex method": the number of "Steps" boxes, and the worked solution.
  tableau::WorkedSolution solve() {
    tableau::WorkedSolution ws;
    tableau::SolveHooks hooks;
    hooks.record = &ws;
    // Messages pile up over a session. Clearing them here makes boxes() count the steps of the
    // latest solve alone.
    dialogs.messages.clear();
    teach::Button3Click(problem, t, s, dialogs, ".", hooks, &cache);
    return ws;
  }
  int boxes() const { return static_cast<int>(std::count(dialogs.messages.begin(), dialogs.messages.end(), "Steps")); }
  // Makes one pivot the way the window would and shows the result in decimals. It returns the
  // verdict, or nothing when there was no tableau to pivot in.
  std::optional<teach::PivotVerdict> pivot(int row, int col) {
    return teach::pivotHere(problem, t, s, dialogs, row, col, ".", false, &cache);
  }
  // The user types: the cells change, and the window hears of it.
  void typed(const std::function<void(sheet::Sheet&)>& change) {
    // The cells change first and the problem is told afterwards, so by the next reading both are
    // up to date.
    change(s);
    problem.typed();
  }
  teach::Reading reading() { return teach::readSheet(problem, s, ".", &cache); }
  std::string value() const { return s.Edit1.text(); }
};

// min -3 x1 - 5 x2 over Wyndor's rows: the same corner, z = -36.
lp::Program minWyndor() {
  lp::Program p = wyndor();
  // Turning the type round and negating the costs keeps the same optimal corner and changes the
  // sign of the value alone.
  p.maximise = false;
  for (auto& c : p.c) c = -c;
  return p;
}

// Starts from the path start, then x2 entered in row 2, which has length 2. Typing the same
// tableau again keeps that path. A tableau one pivot further extends it to 3 with a step of the
// user's, and one that needs two pivots, basis 1, 4, 2 instead of 3, 2, 5, starts a path of length
// 1. Anything else is a new problem; the count of differing cells is given where size, type and
// basis allow a comparison, and -1 where they do not.
TEST(SheetProblem, WhatTheSheetHolds) {
  const struct Case {
    const char* name;
    std::function<void(Session&)> after;  // from a sheet after one step of Wyndor's solve
    teach::SheetHolds holds;
    int differing;     // NewProblem: cells that differ, or -1
    int pathLength;    // Tableau: the length of the path to it
    int stepRow = 0;   // with a path of 3: the user's step it ends with
    int stepCol = 0;
  } cases[] = {
      {"untouched after a step", [](Session&) {}, teach::SheetHolds::Tableau, -1, 2},
      {"a cell retyped rounded",
       [](Session& x) { x.typed([](sheet::Sheet& s) { s.StringGrid1.setCell(4, 3, "-1.0"); }); },
       teach::SheetHolds::Tableau, -1, 2},
      {"the next tableau typed by hand",
       [](Session& x) { x.typed([](sheet::Sheet& s) { typeTableau(s, kWyndorFinal); }); },
       teach::SheetHolds::Tableau, -1, 3, 3, 1},
      {"a tableau of the problem two pivots away",
       [](Session& x) {
         ExactTableau far = teach::tableauInBasis(kWyndorStart, {0, 1, 4, 2});
         x.typed([&](sheet::Sheet& s) { typeTableau(s, far); });
       },
       teach::SheetHolds::Tableau, -1, 1},
      {"one wrong cell",
       [](Session& x) { x.typed([](sheet::Sheet& s) { s.StringGrid1.setCell(1, 1, "7"); }); },
       teach::SheetHolds::NewProblem, 1, 0},
      // With the slacks basic and no constant, a maximisation as given is its
      // own starting tableau: one pivot back.
      {"the problem typed anew",
       [](Session& x) { x.typed([](sheet::Sheet& s) { typeProgram(s, wyndor()); }); },
       teach::SheetHolds::Tableau, -1, 3, 2, 4},
      {"another problem typed",
       [](Session& x) { x.typed([](sheet::Sheet& s) { typeProgram(s, wyndor("2")); }); },
       teach::SheetHolds::NewProblem, 1, 0},
      {"another size",
       [](Session& x) { x.typed([](sheet::Sheet& s) { sheet::ChangeMatrix(s, 4, 5); }); },
       teach::SheetHolds::NewProblem, -1, 0},
      {"a size typed into the box, not yet applied",
       [](Session& x) { x.typed([](sheet::Sheet& s) { s.UpDownS.setBoxText("6"); }); },
       teach::SheetHolds::NewProblem, -1, 0},
      {"the other type",
       [](Session& x) { x.typed([](sheet::Sheet& s) { s.RadioGroup1.setItemIndex(0); }); },
       teach::SheetHolds::NewProblem, -1, 0},
      {"an empty basis cell",
       [](Session& x) { x.typed([](sheet::Sheet& s) { s.StringGrid2.setCell(0, 2, ""); }); },
       teach::SheetHolds::NewProblem, -1, 0},
      {"a basis that is not one",
       [](Session& x) { x.typed([](sheet::Sheet& s) { s.StringGrid2.setCell(0, 1, "2"); }); },
       teach::SheetHolds::NewProblem, -1, 0},
  };
  for (const Case& c : cases) {
    // A fresh session for each case, so one case's typing cannot affect the next.
    Session x(wyndor());
    // One step: pivot on row 2, x2, the method's first.
    ASSERT_TRUE(x.pivot(2, 2).has_value()) << c.name;
    // Kept before the case's change, to tell whether the reading stays on this path or goes on
    // from it.
    const teach::Path shown = x.problem.path;
    c.after(x);
    const teach::Reading r = x.reading();
    EXPECT_EQ(r.holds, c.holds) << c.name;
    if (c.holds == teach::SheetHolds::Tableau) {
      ASSERT_TRUE(r.path) << c.name;
      EXPECT_EQ(r.path->length, c.pathLength) << c.name;
      if (c.pathLength == 2) {
        EXPECT_EQ(r.path, shown) << c.name;
      }
      if (c.pathLength == 3) {
        EXPECT_EQ(r.path->before, shown) << c.name;
        EXPECT_EQ(r.path->step.kind, lp::StepKind::User) << c.name;
        EXPECT_EQ(r.path->step.row, c.stepRow) << c.name;
        EXPECT_EQ(r.path->step.col, c.stepCol) << c.name;
        // The typed fractions were rounded to three decimals, yet the path holds the exact tableau
        // of that basis. No rounding can creep into the steps that follow.
        EXPECT_EQ(r.path->tableau, tableau::ExactTableau(teach::tableauInBasis(kWyndorStart, r.path->tableau.basis))) << c.name;
      }
      // The sheet shows a later tableau, but saving still gives the problem it came from. For a
      // new problem there is nothing kept to save, and the sheet itself is the input.
      ASSERT_TRUE(teach::programToSave(r, x.problem).has_value()) << c.name;
    } else {
      EXPECT_EQ(r.differing, c.differing) << c.name;
      EXPECT_FALSE(teach::programToSave(r, x.problem).has_value()) << c.name;
    }
  }

  // Before any problem is kept, and after a load, untouched.
  Session fresh(wyndor());
  // Nothing has been kept yet, so even a sheet that holds a complete problem counts as a new one
  // until loaded() is told of it.
  EXPECT_EQ(fresh.reading().holds, teach::SheetHolds::NewProblem);
  fresh.problem.loaded(wyndor());
  EXPECT_EQ(fresh.reading().holds, teach::SheetHolds::KeptProblem);
  EXPECT_EQ(teach::programToSave(fresh.reading(), fresh.problem)->c, wyndor().c);
}

// Four ways to bring the sheet into some state, each for both types. Whatever the state, the next
// solve must answer the problem first typed, and saving must write that problem and not the
// numbers on the sheet.
TEST(SheetProblem, EveryRoadReachesTheOriginalOptimum) {
  // The original problem; the sheet after a pivot; an optimal tableau typed
  // by hand; each as max and min, solved on the sheet and from its saved input.
  const struct Road {
    const char* name;
    std::function<void(Session&)> go;
  } roads[] = {
      {"the problem as typed", [](Session&) {}},
      {"after a pivot", [](Session& x) { ASSERT_TRUE(x.pivot(2, 2).has_value()); }},
      {"after a solve", [](Session& x) { (void)x.solve(); }},
      {"an optimal tableau typed by hand",
       [](Session& x) {
         (void)x.solve();  // the kept problem, then its optimum typed over the result
         // The basis is the same for both types, but the signs of row 0 are not, so the tableau is
         // formed from the kept problem instead of being taken from the constant.
         const ExactTableau shown =
             teach::tableauInBasis(tableau::startingTableau(*x.problem.kept), kWyndorFinal.basis);
         x.typed([&](sheet::Sheet& s) { typeTableau(s, shown); });
       }},
  };
  for (const bool maximise : {true, false}) {
    const lp::Program original = maximise ? wyndor() : minWyndor();
    const std::string optimum = maximise ? "36" : "-36";
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (maximise ? " (max)" : " (min)"));
      Session x(original);
      road.go(x);
      // Taken before the solve below, which shows another tableau and so changes what there is to
      // read.
      const teach::Reading reading = x.reading();
      // "Save input" writes the problem the sheet came from.
      const std::optional<lp::Program> saved = teach::programToSave(reading, x.problem);
      // When the sheet holds a new problem nothing is kept to save, and the problem is read from
      // the cells.
      const lp::Program written = saved ? *saved : problem_file::readSheet(x.s, ".");
      const tableau::WorkedSolution ws = x.solve();
      EXPECT_EQ(x.value(), optimum);
      EXPECT_EQ(ws.outcome.verdict, lp::Verdict::Optimal);
      EXPECT_EQ(ws.program.c, original.c);
      EXPECT_EQ(ws.program.maximise, original.maximise);
      ASSERT_FALSE(ws.tableaux.empty());
      // The starting tableau is listed as well, so there is one tableau more than there are steps.
      EXPECT_EQ(ws.tableaux.size(), ws.steps.size() + 1);
      EXPECT_EQ(ws.tableaux.back(), x.problem.path->tableau);
      EXPECT_EQ(problem_writer::loadFormatText(written), problem_writer::loadFormatText(original));

      // The saved input, loaded and solved, answers the same.
      problem_file::TextReader file(problem_writer::loadFormatText(written));
      // This sheet first holds the maximisation whatever the case; showing the loaded program has
      // to replace the type along with the numbers.
      Session loaded(wyndor());
      problem_file::showProgram(problem_file::readProgram(file), loaded.t, loaded.s, ".");
      // Reads the problem back from the sheet after showing it, so the kept problem is what the
      // cells say.
      loaded.problem.loaded(problem_file::readSheet(loaded.s, "."));
      (void)loaded.solve();
      EXPECT_EQ(loaded.value(), optimum);
      EXPECT_EQ(loaded.s.Memo1.lines(), x.s.Memo1.lines());

      // A second press on the optimum takes no step and lists the same.
      const std::vector<std::string> list = x.s.Memo1.lines();
      // The kept path already ends in an optimal tableau, so there is nothing to do but list the
      // solution again from it.
      const tableau::WorkedSolution again = x.solve();
      EXPECT_EQ(x.boxes(), 0);
      EXPECT_EQ(x.s.Memo1.lines(), list);
      EXPECT_EQ(x.value(), optimum);
      EXPECT_EQ(again.program.c, original.c);
    }
  }
}

// A worked solution has to begin at the problem's starting tableau and include the pivots made by
// hand, marked as the user's. Each block is one history that could break this: pivots alone, a
// typed tableau, a new problem and a new size.
TEST(SheetProblem, TheWorkedSolutionStartsWhereTheUsersPivotsBegan) {
  {  // Two pivots by hand, then the method: each tableau once, in order.
    Session x(wyndor());
    ASSERT_TRUE(x.pivot(2, 2).has_value());
    ASSERT_TRUE(x.pivot(3, 1).has_value());
    const tableau::WorkedSolution ws = x.solve();
    // The second pivot reached the optimum, so the method itself has no step to announce.
    EXPECT_EQ(x.boxes(), 0);
    ASSERT_EQ(ws.tableaux.size(), 3u);
    ASSERT_EQ(ws.steps.size(), 2u);
    EXPECT_EQ(ws.tableaux[0], kWyndorStart);
    EXPECT_EQ(ws.tableaux[2], kWyndorFinal);
    EXPECT_EQ(ws.steps[0].kind, lp::StepKind::User);
    EXPECT_EQ(ws.steps[1].kind, lp::StepKind::User);
  }
  {  // A pivot, the next tableau typed by hand, then the method.
    Session x(wyndor());
    ASSERT_TRUE(x.pivot(2, 2).has_value());
    x.typed([](sheet::Sheet& s) { typeTableau(s, kWyndorFinal); });
    const tableau::WorkedSolution ws = x.solve();
    ASSERT_EQ(ws.tableaux.size(), 3u);
    EXPECT_EQ(ws.tableaux[0], kWyndorStart);
    // Nobody pressed a pivot here. The step is worked out from the two bases: x1 has taken the
    // place of x5 in row 3.
    EXPECT_EQ(ws.steps[1].row, 3);
    EXPECT_EQ(ws.steps[1].entering, 1);
    EXPECT_EQ(ws.tableaux[2], kWyndorFinal);
  }
  {  // A pivot, a change that makes a new problem, a pivot: the new problem's own.
    Session x(wyndor());
    ASSERT_TRUE(x.pivot(2, 2).has_value());
    // The new cost of x2 makes this a problem of its own, so the pivot made before must not appear
    // in its solution.
    x.typed([](sheet::Sheet& s) { typeProgram(s, wyndor("2")); });
    ASSERT_TRUE(x.pivot(2, 2).has_value());
    const tableau::WorkedSolution ws = x.solve();
    ASSERT_GE(ws.tableaux.size(), 2u);
    EXPECT_EQ(ws.program.c, wyndor("2").c);
    EXPECT_EQ(ws.tableaux[0], tableau::startingTableau(wyndor("2")));
    EXPECT_EQ(ws.steps[0].kind, lp::StepKind::User);
    EXPECT_EQ(x.value(), "18");
  }
  {  // A pivot, then a larger sheet: the next pivot works on the new size.
    Session x(wyndor());
    ASSERT_TRUE(x.pivot(2, 2).has_value());
    x.typed([](sheet::Sheet& s) {
      // The cells hold the tableau after the pivot, and with a sixth column they are read as a new
      // problem. Its path is the start and one pivot, hence length 2.
      sheet::ChangeMatrix(s, 3, 6);
      for (int i = 1; i <= 3; ++i) s.StringGrid1.setCell(6, i, "1");
      s.StringGrid3.setCell(6, 0, "1");
    });
    ASSERT_TRUE(x.pivot(1, 6).has_value());
    EXPECT_EQ(x.t.exact.numS, 6);
    EXPECT_EQ(x.problem.kept->numS, 6);
    EXPECT_EQ(x.problem.path->length, 2);
  }
  {  // The list belongs to its tableau: a pivot empties it.
    Session x(wyndor());
    (void)x.solve();
    EXPECT_FALSE(x.s.Memo1.lines().empty());
    // The listed values belonged to the optimal corner. Once x4 enters they describe a tableau
    // that is no longer shown.
    ASSERT_TRUE(x.pivot(1, 4).has_value());
    EXPECT_TRUE(x.s.Memo1.lines().empty());
  }
}

TEST(SheetProblem, AStartingTableauOutsideCanonicalFormStaysOneWhenRetyped) {
  // The basis x1, x4 of max 3 x1 + 2 x2 over x1 + x2 + x3 = 4, 2 x1 + x2 + x4
  // = 6: x1's column is not a unit column, so the starting tableau shown is
  // not the canonical one of its basis.
  const lp::Program p = program(true, {"3", "2", "0", "0"}, {{"1", "1", "1", "0"}, {"2", "1", "0", "1"}},
                                {"4", "6"}, "0", {1, 4});
  Session x(p);
  // Row 2 keeps its 2 in the column of x1, because the starting tableau prices the costs for the
  // basis but does not eliminate. Forming the tableau of basis 1, 4 anew would give other numbers,
  // so the reading must compare with the kept one.
  x.problem.built(p, tableau::startingTableau(p));
  tableau::Tableau shown;
  shown.exact = x.problem.path->tableau;
  // The display works from the doubles, so they have to be filled from the exact numbers before
  // ShowTable runs.
  tableau::matrixFromExact(shown);
  tableau::ShowTable(shown, x.s, ".");
  x.typed([](sheet::Sheet& s) { s.StringGrid1.setCell(1, 1, "1.0"); });  // the same value again
  const teach::Reading r = x.reading();
  EXPECT_EQ(r.holds, teach::SheetHolds::Tableau);
  EXPECT_EQ(r.path, x.problem.path);

  // A tableau in the basis x1, x2 is not one pivot from that starting
  // tableau, whose x1 column is not yet a unit column: its path starts anew.
  const ExactTableau other = teach::tableauInBasis(tableau::startingTableau(p), {0, 1, 2});
  x.typed([&](sheet::Sheet& s) { typeTableau(s, other); });
  const teach::Reading typed = x.reading();
  ASSERT_EQ(typed.holds, teach::SheetHolds::Tableau);
  EXPECT_EQ(typed.path->length, 1);
  EXPECT_EQ(typed.path->tableau, other);
}

// The first basis returns after another one was typed. An answer remembered for the last basis, or
// for the wrong one, would show in the third round.
TEST(SheetProblem, TheTableauOfEachTypedBasisIsFormedForThatBasis) {
  Session x(wyndor());
  ASSERT_TRUE(x.pivot(2, 2).has_value());
  const ExactTableau a = teach::tableauInBasis(kWyndorStart, {0, 1, 4, 2});
  const ExactTableau b = teach::tableauInBasis(kWyndorStart, {0, 3, 4, 1});
  for (const ExactTableau* t : {&a, &b, &a}) {
    x.typed([&](sheet::Sheet& s) { typeTableau(s, *t); });
    const teach::Reading r = x.reading();
    ASSERT_EQ(r.holds, teach::SheetHolds::Tableau);
    EXPECT_EQ(r.path->tableau, *t);
  }
}

TEST(SheetProblem, TheListIsEmptyThroughTheStepsOfASolve) {
  // Looks at the sheet from inside each message box, the one moment at which the state between two
  // steps can be seen.
  struct Watching : core::UserDialogs {
    sheet::Sheet* s = nullptr;
    std::vector<std::size_t> listed;  // the list's length at each box
    void showMessage(const std::string&) override { listed.push_back(s->Memo1.lines().size()); }
    std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
  } dialogs;
  Session x(wyndor());
  // A line from before, which has to be gone by the first box and not just replaced at the end.
  x.s.Memo1.append("x[1]=99");
  dialogs.s = &x.s;
  teach::Button3Click(x.problem, x.t, x.s, dialogs, ".", {});
  // Two steps and so two boxes, both with the list empty. The solution, one line for each of the
  // three rows, comes after the last of them.
  EXPECT_EQ(dialogs.listed, (std::vector<std::size_t>{0, 0}));
  EXPECT_EQ(x.s.Memo1.lines().size(), 3u);
}

// The old optimum must not be taken for the answer: with the cost of x2 changed to 2 the value is
// 18 instead of 36, and the kept problem has to be the new one.
TEST(SheetProblem, ANewProblemTypedOverASolvedSheetIsSolvedAsTyped) {
  Session x(wyndor());
  (void)x.solve();
  x.typed([](sheet::Sheet& s) { typeProgram(s, wyndor("2")); });
  EXPECT_EQ(x.reading().holds, teach::SheetHolds::NewProblem);
  const tableau::WorkedSolution ws = x.solve();
  EXPECT_EQ(x.value(), "18");
  EXPECT_EQ(ws.program.c, wyndor("2").c);
  EXPECT_EQ(x.problem.kept->c, wyndor("2").c);
}

// Follows one sheet through a refused pivot and two good ones, using pivotHere directly. The
// sheet, the tableau and the kept path all have to move together.
TEST(PivotHere, ShowsTheNewTableauAndKeepsItOnThePath) {
  TypedSheet sheet(kWyndorStart);
  sheet.type(kWyndorStart);  // with slacks basic, the costs read as the row shown
  // Item 1 is the maximisation, which the typed numbers do not say by themselves.
  sheet.s.RadioGroup1.setItemIndex(1);
  sheet.s.Memo1.append("x[3]=4");
  tableau::Tableau t;
  teach::SheetProblem problem;
  Recorder dialogs;

  // A zero entry: refused before anything changes.
  const teach::SheetState start = teach::capture(sheet.s);
  // x2 is absent from row 1. The error comes before a problem is kept or a message shown, so the
  // sheet can go on as if nothing had been tried.
  EXPECT_THROW((void)teach::pivotHere(problem, t, sheet.s, dialogs, 1, 2, "."), core::Error);
  EXPECT_EQ(teach::capture(sheet.s), start);
  EXPECT_FALSE(problem.kept);
  EXPECT_TRUE(dialogs.messages.empty());

  // The last argument asks for fractions in the grids, which is why 1/2 and -5/2 appear below. The
  // call after this one leaves it out, and the cells then show decimals.
  const auto first = teach::pivotHere(problem, t, sheet.s, dialogs, 2, 2, ".", true);
  ASSERT_TRUE(first.has_value());
  const ExactTableau afterFirst = tab(true, {0, 3, 2, 5},
                                     {"3 0 0 -5/2 0 | 30", "1 0 1 0 0 | 4", "0 1 0 1/2 0 | 6",
                                      "3 0 0 -1 1 | 6"});
  EXPECT_EQ(t.exact, afterFirst);
  ASSERT_TRUE(problem.kept);
  EXPECT_EQ(problem.path->tableau, afterFirst);
  EXPECT_EQ(problem.path->before->tableau, kWyndorStart);
  // The cells were changed by the program and not by the user, so the kept tableau still stands
  // for what is shown.
  EXPECT_FALSE(problem.typedSince);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Pivot on row 2, x2: the method's own choice."});
  EXPECT_EQ(sheet.s.StringGrid1.cell(4, 2), "1/2");
  EXPECT_EQ(sheet.s.StringGrid3.cell(4, 0), "-5/2");
  EXPECT_EQ(sheet.s.StringGrid2.cell(0, 2), "2");
  EXPECT_EQ(sheet.s.StringGrid4.cell(0, 3), "6");
  EXPECT_EQ(sheet.s.Edit1.text(), "30");
  EXPECT_TRUE(sheet.s.Memo1.lines().empty());

  // The next pivot goes on from the tableau kept, not from the grids' text.
  (void)teach::pivotHere(problem, t, sheet.s, dialogs, 3, 1, ".");
  EXPECT_EQ(t.exact, kWyndorFinal);
  EXPECT_EQ(sheet.s.StringGrid1.cell(4, 1), "0.333333333333333");
  EXPECT_EQ(sheet.s.Edit1.text(), "36");
  // The starting tableau and the two pivots; the refused one left no trace.
  EXPECT_EQ(problem.path->length, 3);
}

}  // namespace
