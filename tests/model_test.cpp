// Models as textbooks write them: the Big-M number, the textbook text, the
// standard form, the two-phase and Big-M steps and the pivot rule, the LP and
// MPS readers; optima cross-checked with glpsol --exact.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "model/lp_reader.h"
#include "model/mps_reader.h"
#include "model/standard_form.h"
#include "model/textbook.h"
#include "number_text/big_m.h"
#include "problem_file/model_file.h"
#include "problem_writer/problem_formats.h"
#include "problem_writer/solution_formats.h"
#include "tableau/artificial_simplex.h"

namespace {

namespace fs = std::filesystem;
using lp::Rational;
using number_text::BigM;

// Expected values are given as text so that they stay exact: 1/3 has no finite decimal or binary
// form, and a double in its place would make the equality checks below fail.
Rational q(const char* text) { return Rational(text); }

// Builds a list of exact numbers in the order given. The meaning of the last entry depends on the
// use: b after a row's coefficients, v after the costs, or the right-hand side of a tableau's
// objective row, whose entry 0 comes before the first variable.
std::vector<Rational> row(std::initializer_list<const char*> texts) {
  std::vector<Rational> out;
  for (const char* t : texts) out.push_back(q(t));
  return out;
}

// --- the Big-M number ------------------------------------------------------

TEST(BigMNumber, OrdersAsMGrowsWithoutBound) {
  // Ascending: the M parts decide, the plain parts only on a tie.
  const std::vector<BigM> ascending = {
      {q("1000"), q("-3")}, {q("3"), q("-2")}, {q("-5"), q("-1")}, {q("0"), q("-1")}, {q("1/2"), q("-1/1000")},
      {q("-1000000"), q("0")}, {q("0"), q("0")}, {q("1"), q("0")}, {q("-100"), q("1")}, {q("0"), q("1")},
      {q("0"), q("5/2")}};
  // Compares each pair in both directions and each number with itself, so a "<" that holds for
  // equal values, or an "==" that looks at one part only, fails. For example 1000 - 3M at index 0
  // must be below -1000000 at index 5, because -3 is below 0 in the M parts.
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      SCOPED_TRACE(std::to_string(i) + " against " + std::to_string(j));
      EXPECT_EQ(ascending[i] < ascending[j], i < j);
      EXPECT_EQ(ascending[i] == ascending[j], i == j);
    }
  }
  // The sign follows the same rule as the order: -1 + M is positive whatever its plain part, 7 -
  // 1/3M is negative, and -2 alone decides once the M part is 0.
  EXPECT_EQ(BigM(q("-1"), q("1")).sign(), 1);
  EXPECT_EQ(BigM(q("7"), q("-1/3")).sign(), -1);
  EXPECT_EQ(BigM(q("-2"), q("0")).sign(), -1);
  EXPECT_EQ(BigM().sign(), 0);
}

// Addition and subtraction go part by part, and a scalar multiplies both parts: (3 - 2M) times
// -1/2 is -3/2 + M. There is a scalar on the right and one on the left, since these are separate
// operators in C++.
TEST(BigMNumber, AddsSubtractsAndScalesExactly) {
  const BigM x(q("3"), q("-2"));
  const BigM y(q("1/2"), q("5"));
  EXPECT_EQ(x + y, BigM(q("7/2"), q("3")));
  EXPECT_EQ(x - y, BigM(q("5/2"), q("-7")));
  EXPECT_EQ(-x, BigM(q("-3"), q("2")));
  EXPECT_EQ(x * q("-1/2"), BigM(q("-3/2"), q("1")));
  EXPECT_EQ(q("2") * y, BigM(q("1"), q("10")));
  // BigM::m() is 0 + 1M, so three of it plus a plain 1 is 1 + 3M; a BigM made from one number has
  // an M part of 0.
  EXPECT_EQ(BigM::m() * q("3") + BigM(q("1")), BigM(q("1"), q("3")));
}

// A part that is zero is left out, except that zero as a whole is "0", and a factor of 1 or -1
// before M is not written. "5/2M" therefore stands for five halves of M, not for 5 divided by 2M.
TEST(BigMNumber, TextAsTextbooksWriteIt) {
  const struct {
    BigM x;
    bool fractions;
    const char* text;
  } cases[] = {
      {{q("3"), q("-2")}, true, "3 - 2M"},     {{q("0"), q("-1")}, true, "-M"},
      {{q("0"), q("5/2")}, true, "5/2M"},      {{q("0"), q("5/2")}, false, "2.5M"},
      {{q("-1"), q("1")}, true, "-1 + M"},     {{q("4"), q("0")}, true, "4"},
      {{q("0"), q("0")}, true, "0"},           {{q("1/3"), q("-1/3")}, true, "1/3 - 1/3M"},
      {{q("1/4"), q("3")}, false, "0.25 + 3M"}, {{q("0"), q("1")}, false, "M"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text::bigMText(c.x, c.fractions, "."), c.text);
  // The last argument is the decimal separator. It applies to both parts, so 1/4 becomes "0,25"
  // and the 3/2 before M becomes "1,5".
  EXPECT_EQ(number_text::bigMText(BigM(q("1/4"), q("-3/2")), false, ","), "0,25 - 1,5M");
}

// The reverse of writing: the result is a pair of texts, the plain part and the factor of M, with
// "0" filled in for a missing plain part and "1" for a bare M. Text without an M gives no pair at
// all. The minus in "1E-5 + 2M" belongs to the exponent and must not be taken for the place to
// split.
TEST(BigMNumber, TextIsTakenApartIntoItsParts) {
  using Parts = std::optional<std::pair<std::string, std::string>>;
  const struct {
    const char* text;
    Parts parts;
  } cases[] = {
      {"3 - 2M", Parts{{"3", "-2"}}},   {"-M", Parts{{"0", "-1"}}},        {"M", Parts{{"0", "1"}}},
      {"5/2M", Parts{{"0", "5/2"}}},    {"-1 + M", Parts{{"-1", "1"}}},    {" 0,25 - 1,5M ", Parts{{"0,25", "-1,5"}}},
      {"-3-3M", Parts{{"-3", "-3"}}},   {"1E-5 + 2M", Parts{{"1E-5", "2"}}}, {"4", std::nullopt},
      {"", std::nullopt},               {"-2.5M", Parts{{"0", "-2.5"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text::splitBigMText(c.text), c.parts) << c.text;
}

// --- the textbook text and its standard form -------------------------------

struct Form {
  bool maximise;
  // Column order of the standard form: the model's own variables first, then slacks and surpluses
  // in the order of their rows, then the artificials.
  std::vector<std::string> names;
  std::vector<std::vector<Rational>> A;  // each row: coefficients, then b
  std::vector<Rational> c;               // costs, then v
  // One entry per row: the number of the column that is basic there, counted from 1. A <= row
  // starts with its slack, a >= or = row with its artificial.
  std::vector<int> basis;
  // Column numbers counted from 1, as in the basis. Empty when the slacks alone give a starting
  // basis.
  std::vector<int> artificials;
};

// Each model is compared with the program worked out by hand. A row with a negative right-hand
// side is multiplied by -1 before its columns are chosen: -x1 - x2 <= -3 becomes x1 + x2 >= 3 and
// so needs a surplus and an artificial, while x1 - x2 >= -1 becomes -x1 + x2 <= 1 and needs a
// slack alone. A constant in the objective arrives in v with its sign changed, +5 as -5.
TEST(StandardForm, TheTableOfModels) {
  const struct {
    const char* name;
    const char* text;
    Form form;
  } cases[] = {
      {"<= rows only: slacks, the slack basis",
       "max z = 3x1 + 5x2\nsubject to\n  x1 <= 4\n  2x2 <= 12\n",
       {true, {"x1", "x2", "s1", "s2"}, {row({"1", "0", "1", "0", "4"}), row({"0", "2", "0", "1", "12"})},
        row({"3", "5", "0", "0", "0"}), {3, 4}, {}}},
      {"a >= row: surplus and artificial",
       "max z = 3x1 + 5x2\nsubject to\n  x1 <= 4\n  2x2 <= 12\n  3x1 + 2x2 >= 18\n  x1, x2 >= 0\n",
       {true, {"x1", "x2", "s1", "s2", "e1", "a1"},
        {row({"1", "0", "1", "0", "0", "0", "4"}), row({"0", "2", "0", "1", "0", "0", "12"}),
         row({"3", "2", "0", "0", "-1", "1", "18"})},
        row({"3", "5", "0", "0", "0", "0", "0"}), {3, 4, 6}, {6}}},
      {"an = row: an artificial alone; a constant in the objective",
       "min z = 2x + 3y + 5\nx + y = 10\nx >= 2\n",
       {false, {"x", "y", "e1", "a1", "a2"}, {row({"1", "1", "0", "1", "0", "10"}), row({"1", "0", "-1", "0", "1", "2"})},
        row({"2", "3", "0", "0", "0", "-5"}), {4, 5}, {4, 5}}},
      {"a negative right-hand side: the row turned first",
       "min w = x1 + x2\n-x1 - x2 <= -3\nx1 - x2 >= -1\n",
       {false, {"x1", "x2", "e1", "s1", "a1"}, {row({"1", "1", "-1", "0", "1", "3"}), row({"-1", "1", "0", "1", "0", "1"})},
        row({"1", "1", "0", "0", "0", "0"}), {5, 4}, {5}}},
      {"named variables, labels, fractions, decimals, terms on both sides",
       "maximise profit = 2/3 chairs + 1.5 tables\ns.t. wood: chairs + 2 tables <= 10 + tables\nlabour: 3*chairs = 6 - tables\n",
       {true, {"chairs", "tables", "s1", "a1"}, {row({"1", "1", "1", "0", "10"}), row({"3", "1", "0", "1", "6"})},
        row({"2/3", "3/2", "0", "0", "0"}), {3, 4}, {4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const model::StandardForm sf = model::standardForm(model::parseTextbook(c.text));
    const lp::Program& p = sf.program;
    EXPECT_EQ(p.maximise, c.form.maximise);
    EXPECT_EQ(p.names, c.form.names);
    // The sizes are asserted, not just expected, because the loop below indexes both the program
    // and the expected rows by them.
    ASSERT_EQ(p.numR, static_cast<int>(c.form.A.size()));
    ASSERT_EQ(p.numS, static_cast<int>(c.form.names.size()));
    for (int i = 0; i < p.numR; ++i) {
      // The right-hand side is put behind the coefficients so that one comparison covers the whole
      // row, in the layout of Form.
      std::vector<Rational> got = p.A[i];
      got.push_back(p.b[i]);
      EXPECT_EQ(got, c.form.A[i]) << "row " << i + 1;
    }
    std::vector<Rational> costs = p.c;
    costs.push_back(p.v);
    EXPECT_EQ(costs, c.form.c);
    EXPECT_EQ(p.basis, c.form.basis);
    EXPECT_EQ(p.artificials, c.form.artificials);
  }
}

// The labels and the flags run parallel to the rows. A row without a label has an empty one, and
// the second row is marked as turned because -x <= -1 was rewritten as x >= 1.
TEST(StandardForm, LabelsAndTurnedRowsAreKept) {
  const auto sf = model::standardForm(model::parseTextbook("min x + y\nfirst: x + y >= 2\n-x <= -1\n"));
  EXPECT_EQ(sf.rowLabels, (std::vector<std::string>{"first", ""}));
  EXPECT_EQ(sf.flipped, (std::vector<bool>{false, true}));
}

// Two limits are checked, 20 columns and 20 rows, and each message must give the count that was
// needed.
TEST(StandardForm, RefusesMoreThanTheSheetHoldsNamingTheCount) {
  // Each >= row costs two columns, a surplus and an artificial, while each <= row costs one. With
  // 11 rows in all the row limit is respected, so the column limit is what refuses this model.
  std::string wide = "max x1\n";
  for (int i = 1; i <= 8; ++i) wide += "x1 + x2 >= " + std::to_string(i) + "\n";  // 2 + 8 + 8 columns
  wide += "x1 <= 100\nx2 <= 100\nx2 <= 99\n";                                    // + 3 slacks = 21
  try {
    (void)model::standardForm(model::parseTextbook(wide));
    FAIL() << "no error";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(),
              "The standard form needs 21 columns (2 variables, 11 slacks and surpluses, 8 artificials); "
              "the sheet holds at most 20");
  }
  // With 21 rows this model would also need 22 columns (x1 and 21 slacks); the expected message
  // shows that the number of rows is what gets reported.
  std::string tall = "max x1\n";
  for (int i = 1; i <= 21; ++i) tall += "x1 <= " + std::to_string(i) + "\n";
  try {
    (void)model::standardForm(model::parseTextbook(tall));
    FAIL() << "no error";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), "The model has 21 constraints; the sheet holds at most 20");
  }
  // Exactly 20 columns is taken.
  std::string twenty = "max x1\n";
  // x1 and one slack for each of the 18 rows make numS = 19, within both limits.
  for (int i = 1; i <= 18; ++i) twenty += "x1 <= " + std::to_string(i) + "\n";
  EXPECT_EQ(model::standardForm(model::parseTextbook(twenty)).program.numS, 19);
}

// Lines and columns count from 1, and blank lines count too. Columns are characters, not bytes: in
// "x ≤ 2 ≥" the second sign is at column 7, although each sign takes three bytes in UTF-8. When
// something is missing at the end of a line the column is one past its last character, as 14 for
// the 13 characters of "max z = 3x1 +".
TEST(TextbookText, ErrorsNameTheLineTheColumnAndWhatWasExpected) {
  const struct {
    const char* text;
    int line;
    int column;
    const char* message;
  } cases[] = {
      {"max z = 3x1 +", 1, 14, "Line 1, column 14: expected a number or a variable"},
      {"maximum 3x1\nx1 <= 2\n", 1, 1, "Line 1, column 1: expected \"max\" or \"min\""},
      {"min x\nx >> 2\n", 2, 4, "Line 2, column 4: expected a number or a variable"},
      {"min x\n\n  x + 2 y 4\n", 3, 11, "Line 3, column 11: expected \"+\", \"-\", \"<=\", \">=\" or \"=\""},
      {"max z =\nx <= 1\n", 1, 8, "Line 1, column 8: expected the objective, such as \"3x1 + 5x2\""},
      {"max x\n", 2, 1, "Line 2, column 1: expected a constraint, such as \"x1 + x2 <= 4\""},
      {"max x\nx ≤ 2 ≥\n", 2, 7, "Line 2, column 7: expected \"+\", \"-\" or the end of the line"},
      {"max x\nx <= 2/0\n", 2, 8, "Line 2, column 8: expected a denominator that is not zero"},
      {"max x\nx <= 2 $\n", 2, 8, "Line 2, column 8: unexpected \"$\""},
      {"max x\n3 <= 4\n", 2, 1, "Line 2, column 1: expected a constraint with a variable in it"},
      {"max x\nc1:\n", 2, 4, "Line 2, column 4: expected a constraint after \"c1:\""},
      {"max x\nx <=\n", 2, 5, "Line 2, column 5: expected a number or a variable"},
      {"max x\n2 * <= 3\n", 2, 5, "Line 2, column 5: expected a variable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)model::parseTextbook(c.text);
      // ADD_FAILURE notes the failure and lets the loop go on to the next case, where FAIL would
      // leave the whole test.
      ADD_FAILURE() << "no error";
    } catch (const model::ParseError& e) {
      // The position is checked twice, inside the message and through line() and column(), so that
      // the two cannot drift apart.
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.column(), c.column);
    }
  }
}

// One text mixes capitals, Windows line ends, a constraint on the same line as "Subject to:", the
// signs ≤ and ≥, and the reversed spellings =< and =>.
TEST(TextbookText, AcceptsTheTextbookSpellings) {
  const model::Model a = model::parseTextbook(
      "  MAXIMIZE z = x1 + x2\r\nSubject to: x1 ≤ 4\n\n x2 =< 3\n x1 - x2 => -1\nx1, x2 ≥ 0\nx1 >= 0\n");
  EXPECT_TRUE(a.maximise);
  ASSERT_EQ(a.rows.size(), 3u);  // the sign lines are skipped
  EXPECT_EQ(a.rows[0].relation, model::Relation::LessEqual);
  EXPECT_EQ(a.rows[1].relation, model::Relation::LessEqual);
  EXPECT_EQ(a.rows[2].relation, model::Relation::GreaterEqual);
  // The parser keeps the right-hand side as written, negative or not; turning such a row is left
  // to the standard form.
  EXPECT_EQ(a.rows[2].rhs, -1);
  // The minus here is the typographic one (U+2212), as text copied from a book or a PDF has it,
  // and "st" is accepted without its dots.
  const model::Model b = model::parseTextbook("minimise x − 2y\nst\nx + y < 3\n");
  EXPECT_FALSE(b.maximise);
  EXPECT_EQ(b.c, row({"1", "-2"}));
  // Decimals are read as exact fractions, also without a digit before the point, so .5 compares
  // equal to 1/2.
  EXPECT_EQ(model::parseTextbook("min 0.25x + .5y\nx+y>=1").c, row({"1/4", "1/2"}));
}

// All of these formats can begin with "max" or "min", so the sense alone does not tell them apart.
// A textbook text has its objective on the same line; a problem file has the sense alone on its
// line and numbers on the next.
TEST(TextbookText, IsToldApartFromTheProblemFile) {
  EXPECT_TRUE(model::looksLikeTextbook("max z = 3x1"));
  EXPECT_TRUE(model::looksLikeTextbook("\n  minimise x\n"));
  EXPECT_FALSE(model::looksLikeTextbook("max\n2 4\n3 2 0 0 0\n"));
  EXPECT_FALSE(model::looksLikeTextbook("min\n2 2\n"));
  EXPECT_FALSE(model::looksLikeTextbook("Maximize\n z: x\n"));
  using problem_file::FileFormat;
  const struct {
    const char* name;
    const char* text;
    FileFormat format;
  } cases[] = {
      {"p.txt", "max\n2 4\n3 2 0 0 0\n", FileFormat::ProblemFile},
      {"p.txt", "max z = 3x1 + 5x2\nx1 <= 4\n", FileFormat::Textbook},
      {"p", "\\* Problem *\\\nMaximize\n", FileFormat::Lp},
      {"p", "Minimize\n obj: x\n", FileFormat::Lp},
      {"p", "max\n obj: x\n", FileFormat::Lp},
      {"p", "min\n-1 2\n", FileFormat::ProblemFile},
      {"p", "NAME test\nROWS\n", FileFormat::Mps},
      {"p", "* comment\nNAME\n", FileFormat::Mps},
      {"p.LP", "max\n2 4\n", FileFormat::Lp},
      {"p.mps", "max z = x\n", FileFormat::Mps},
  };
  // The ending .lp, in either case, or .mps decides before the contents do, as the last two cases
  // show. Otherwise the contents decide: after "max" alone on its line, "obj: x" means LP and a
  // number, also a negative one, means the problem file.
  for (const auto& c : cases) EXPECT_EQ(problem_file::formatOf(c.name, c.text), c.format) << c.name << ": " << c.text;
}

// --- two-phase and Big M ---------------------------------------------------

struct Solved {
  // Step k leads from tableaux[k] to tableaux[k + 1], so there is one tableau more than there are
  // steps.
  std::vector<lp::Step> steps;
  std::vector<tableau::ExactTableau> tableaux;
  lp::Outcome outcome;
  // The tableau that the solve changes in place; after solveModel it holds the final basis and
  // objective row.
  tableau::ExactTableau last;
};

// Takes a textbook text through the whole chain: parse, standard form, starting tableau, solve.
// The program is passed to the solve as well as to the start, and the callback records each step
// together with the tableau it produced.
Solved solveModel(const std::string& text, tableau::ArtificialMethod method,
               tableau::Pricing pricing = tableau::Pricing::LargestCoefficient) {
  const lp::Program p = model::standardForm(model::parseTextbook(text)).program;
  Solved r;
  r.last = tableau::artificialStart(p, method);
  // The starting tableau is recorded by hand, since the callback first runs after a step has been
  // made.
  r.tableaux.push_back(r.last);
  r.outcome = tableau::solveArtificial(
      r.last, p,
      [&](const lp::Step& s, const tableau::ExactTableau& after) {
        r.steps.push_back(s);
        r.tableaux.push_back(after);
      },
      pricing);
  return r;
}

// (kind, row, col, phase) of each step.
using Pivot = std::tuple<lp::StepKind, int, int, int>;
// Reduces the steps to what a textbook's sequence fixes, so a whole solve is compared in one line.
// The change to phase 2 is no pivot and has row and column 0; with Big M the phase is 0
// throughout.
std::vector<Pivot> pivots(const Solved& r) {
  std::vector<Pivot> out;
  for (const auto& s : r.steps) out.emplace_back(s.kind, s.row, s.col, s.phase);
  return out;
}

// Its columns are x1, x2, s1, s2, e1, a1 (1 to 6), with the right-hand side at 7. The optimum is
// x1 = 4, x2 = 6 with z = 12 + 30 = 42, and the third row is exceeded by 24 - 18 = 6, so e1 ends
// up basic.
constexpr const char* kGreaterRow =
    "max z = 3x1 + 5x2\nsubject to\n  x1 <= 4\n  2x2 <= 12\n  3x1 + 2x2 >= 18\n";

TEST(TwoPhase, TheTextbookSequenceOnAGreaterRow) {
  using K = lp::StepKind;
  // In phase 1 x1 has the largest entry, 3, and leaves row 1 by the ratios 4/1 against 18/3. Then
  // x2 enters in row 3, where 6/2 = 3 is below the 12/2 = 6 of row 2; that drives a1 out and w to
  // 0.
  const Solved r = solveModel(kGreaterRow, tableau::ArtificialMethod::TwoPhase);
  EXPECT_EQ(pivots(r), (std::vector<Pivot>{{K::Primal, 1, 1, 1}, {K::Primal, 3, 2, 1}, {K::PhaseTwo, 0, 0, 2},
                                           {K::Primal, 2, 3, 2}, {K::Primal, 2, 5, 2}}));
  // Phase 1's own objective row: w = a1, priced in the starting basis.
  EXPECT_EQ(r.tableaux[0].phase, 1);
  // Phase 1 minimises w even though the problem itself is a maximisation, so the sense of a
  // tableau must be read from the tableau and not from the program.
  EXPECT_FALSE(r.tableaux[0].maximise);
  // From the third row a1 = 18 - 3x1 - 2x2 + e1, so the row shows 3, 2 and -1 and the value w =
  // 18; a1 itself is basic and shows 0.
  EXPECT_EQ(r.tableaux[0].m[0], row({"1", "3", "2", "0", "0", "-1", "0", "18"}));
  // Phase 2 starts from the problem's own row in the basis phase 1 left.
  EXPECT_EQ(r.tableaux[3].phase, 2);
  EXPECT_TRUE(r.tableaux[3].maximise);
  // Phase 1 ended at x1 = 4, x2 = 3, where z = 12 + 15 = 27. The column of a1 is still there, with
  // -5/2, and the 9/2 under s1 chooses the next pivot.
  EXPECT_EQ(r.tableaux[3].m[0], row({"1", "0", "0", "9/2", "0", "5/2", "-5/2", "27"}));
  EXPECT_EQ(r.outcome.verdict, lp::Verdict::Optimal);
  EXPECT_EQ(r.last.m[0][r.last.rhs()], 42);
  // basis[0] is a filler for the objective row; rows 1 to 3 hold x1, e1 and x2.
  EXPECT_EQ(r.last.basis, (std::vector<int>{0, 1, 5, 2}));
}

TEST(BigM, TheTextbookSequenceOnAGreaterRow) {
  // The pivots are those of the two-phase run without the change of phase. At first x1 wins over
  // x2 because 3 + 3M exceeds 5 + 2M, although 3 is less than 5 in the plain parts.
  const Solved r = solveModel(kGreaterRow, tableau::ArtificialMethod::BigM);
  using K = lp::StepKind;
  EXPECT_EQ(pivots(r), (std::vector<Pivot>{{K::Primal, 1, 1, 0}, {K::Primal, 3, 2, 0}, {K::Primal, 2, 3, 0},
                                           {K::Primal, 2, 5, 0}}));
  // The objective row as a + bM: x1 3 + 3M, x2 5 + 2M, e1 -M, value -18M.
  const tableau::ExactTableau& t = r.tableaux[0];
  // The plain parts are in m[0] and the factors of M in big, column by column. Entry 0 belongs to
  // the objective itself and has no M part. With a1 = 18 in the basis, a maximisation is charged
  // -18M.
  EXPECT_EQ(t.m[0], row({"1", "3", "5", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(t.big, row({"0", "3", "2", "0", "0", "-1", "0", "-18"}));
  // After x1 = 4 has entered, z is 3 · 4 = 12 and a1 is still 18 - 12 = 6, hence 12 - 6M.
  EXPECT_EQ(tableau::objectiveEntry(r.tableaux[1], 7), std::make_pair(q("12"), q("-6")));
  EXPECT_EQ(r.last.m[0][r.last.rhs()], 42);
  // The factor of M in the value is zero once the artificial has gone to 0; anything else would
  // mean that the point violates an original row.
  EXPECT_EQ(r.last.big[r.last.rhs()], 0);
}

TEST(TwoPhase, EqualityRowsLeaveNoArtificialBasic) {
  const Solved r = solveModel("min z = x1 + x2\nx1 + x2 = 2\nx1 - x2 = 0\n", tableau::ArtificialMethod::TwoPhase);
  // x1 and x2 are columns 1 and 2 and there is no slack, so a basic column above 2 would be an
  // artificial.
  for (int i = 1; i <= r.last.numR; ++i) EXPECT_LE(r.last.basis[i], 2) << "an artificial is still basic";
  EXPECT_EQ(r.outcome.verdict, lp::Verdict::Optimal);
  EXPECT_EQ(r.last.m[0][r.last.rhs()], 2);
}

TEST(TwoPhase, AnArtificialAtZeroLeavesOnANonZeroEntryOfItsRow) {
  // x1 enters on a tie of s1 and a1; s1, the smaller index, leaves, and a1
  // stays basic at zero with -1 under s1.
  const char* text = "max z = x1 + x2\nx1 = 2\nx1 <= 2\nx2 <= 3\n";
  const Solved r = solveModel(text, tableau::ArtificialMethod::TwoPhase);
  using K = lp::StepKind;
  // After the first pivot w is already 0 with a1 basic in row 1. The second step pivots there on
  // the -1 under s1; a negative pivot is allowed because the right-hand side of that row is 0, so
  // no basic value changes. Only then does phase 2 start and bring in x2 = 3, for z = 2 + 3 = 5.
  EXPECT_EQ(pivots(r), (std::vector<Pivot>{{K::Primal, 2, 1, 1}, {K::ArtificialOut, 1, 3, 1}, {K::PhaseTwo, 0, 0, 2},
                                           {K::Primal, 3, 2, 2}}));
  EXPECT_EQ(r.tableaux[2].basis, (std::vector<int>{0, 3, 1, 4}));
  EXPECT_EQ(r.outcome.verdict, lp::Verdict::Optimal);
  EXPECT_EQ(r.last.m[0][r.last.rhs()], 5);
}

// The second row is twice the first. Once the first artificial has left, the second one is basic
// at 0 in a row with no non-zero entry under a real column, so there is nothing to pivot on and
// the row is removed.
TEST(TwoPhase, ARedundantRowIsDropped) {
  const char* text = "min z = x1 + 2x2\nx1 + x2 = 4\n2x1 + 2x2 = 8\nx1 <= 3\n";
  const Solved r = solveModel(text, tableau::ArtificialMethod::TwoPhase);
  const auto dropped = std::find_if(r.steps.begin(), r.steps.end(),
                                    [](const lp::Step& s) { return s.kind == lp::StepKind::Redundant; });
  ASSERT_NE(dropped, r.steps.end());
  // No variable enters when a row is dropped, which the step shows by column 0.
  EXPECT_EQ(dropped->col, 0);
  // The same index finds the tableau before the step at k and the one after it at k + 1, which
  // must have one row fewer.
  const std::size_t k = static_cast<std::size_t>(dropped - r.steps.begin());
  EXPECT_EQ(r.tableaux[k + 1].numR, r.tableaux[k].numR - 1);
  EXPECT_EQ(r.last.numR, 2);
  EXPECT_EQ(r.outcome.verdict, lp::Verdict::Optimal);
  EXPECT_EQ(r.last.m[0][r.last.rhs()], 5);  // x1 = 3, x2 = 1
}

// x1 + x2 can reach at most 2 + 1 = 3 where 4 is asked for, so a1 cannot fall below 1.
TEST(TwoPhase, APositivePhaseOneOptimumHasNoFeasiblePoint) {
  const lp::Program p = model::standardForm(model::parseTextbook("min z = x1 + x2\nx1 + x2 >= 4\nx1 <= 2\nx2 <= 1\n")).program;
  tableau::ExactTableau t = tableau::artificialStart(p, tableau::ArtificialMethod::TwoPhase);
  // The callback may be null when the steps themselves are not wanted.
  const lp::Outcome o = tableau::solveArtificial(t, p, nullptr);
  EXPECT_EQ(o.verdict, lp::Verdict::Infeasible);
  // Here the proof is the positive w and not a set of rows, so the outcome names none, and the
  // tableau stays in phase 1.
  EXPECT_TRUE(o.rows.empty());
  EXPECT_EQ(t.phase, 1);
  EXPECT_EQ(t.m[0][t.rhs()], 1);  // w = 1 > 0
  EXPECT_EQ(tableau::positiveArtificials(t, p), std::vector<int>{p.artificials});
}

// The flag is raised from inside the callback, while the solve is still running. The solve must
// then throw Cancelled, with t exactly as last reported: not a step further and not half changed.
TEST(TwoPhase, AStopRequestEndsTheSolveAfterTheStepReported) {
  const lp::Program p = model::standardForm(model::parseTextbook(
      "max z = 3x1 + 5x2\nx1 <= 4\n2x2 <= 12\n3x1 + 2x2 >= 18\n")).program;
  tableau::ExactTableau t = tableau::artificialStart(p, tableau::ArtificialMethod::TwoPhase);
  tableau::StopFlag stop{false};
  std::vector<tableau::ExactTableau> reported;
  EXPECT_THROW((void)tableau::solveArtificial(
                   t, p, [&](const lp::Step&, const tableau::ExactTableau& after) {
                     reported.push_back(after);
                     stop = true;  // Cancel, pressed while the first step is shown
                   },
                   tableau::Pricing::LargestCoefficient, &stop),
               tableau::Cancelled);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(t, reported.front());
}

TEST(BigM, AnUnboundedColumnWhileAnArtificialIsPositiveIsCheckedForFeasibility) {
  // x1 is in no row, so its column is unbounded; but x2 = 1 and x2 = 2 cannot both hold.
  const char* text = "max z = x1 + x2\nx2 = 1\nx2 = 2\n";
  // An unbounded column of the Big-M problem proves nothing about the model while an artificial is
  // still positive, because the current point is not a point of the model. Feasibility has to be
  // settled first, and here it fails.
  Solved r = solveModel(text, tableau::ArtificialMethod::BigM);
  EXPECT_EQ(r.outcome.verdict, lp::Verdict::Infeasible);
  // Feasible, the same shape is unbounded.
  r = solveModel("max z = x1 + x2\nx2 = 1\nx1 - x3 = 0\n", tableau::ArtificialMethod::BigM);
  EXPECT_EQ(r.outcome.verdict, lp::Verdict::Unbounded);
}

// --- cross-checked with glpsol --exact --------------------------------------

struct GlpsolAnswer {
  // Both fields are words cut from glpsol's report and stay empty when their label is not found
  // there.
  std::string status;
  std::string value;
};

// Fixture for tests that compare with glpsol. Each test gets a folder of its own under the
// temporary directory, named by process and test, so tests run at the same time do not overwrite
// each other's files.
class Exact : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp before the folder is named and the test body is not run.
    if (std::string(SIMPLEX_GLPSOL).empty()) GTEST_SKIP() << "glpsol not found at configure time";
    folder = fs::temp_directory_path() / ("simplex-model-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override {
    // TearDown also runs after a skip, when the path is still empty and there is nothing to
    // remove.
    if (!folder.empty()) fs::remove_all(folder);
  }
  std::string write(const std::string& name, const std::string& text) {
    const auto path = (folder / name).string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before another program opens it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The option tells glpsol the format of the input, --lp or --freemps. The answer is read from
  // the report written by -o, while the terminal output is thrown away.
  GlpsolAnswer glpsol(const std::string& option, const std::string& file, const std::string& extra = "") {
    const std::string out = (folder / "out.txt").string();
    const std::string command = std::string(SIMPLEX_GLPSOL) + " --exact " + option + " '" + file + "' " + extra +
                                " -o '" + out + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string report = read(out);
    // Returns the first word after the label: from "Objective:  z = 42 (MAXimum)" it takes "42".
    // The two spaces and the name z are part of the label, so the objective row has to be called z
    // in the file solved.
    auto after = [&](const std::string& label) {
      const auto at = report.find(label);
      if (at == std::string::npos) return std::string();
      std::istringstream words(report.substr(at + label.size()));
      std::string word;
      words >> word;
      return word;
    };
    return {after("Status:"), after("Objective:  z =")};
  }
  fs::path folder;
};

// The value as glpsol prints it (%.10g of the exact optimum).
std::string printed(const Rational& x) {
  // The comparison is between texts of ten significant digits, since glpsol gives no more. %g
  // drops trailing zeros, so 37/4 prints as "9.25" and 42 as "42".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", x.get_d());
  return buffer;
}

// glpsol solves each model once, and the two methods with the two pivot rules must each agree with
// that answer. The paths of the four solves may differ; the verdict and the optimal value may not.
TEST_F(Exact, TextbookModelsReachGlpsolsOptimumByBothMethodsAndBothRules) {
  const char* models[] = {
      kGreaterRow,
      "min z = 2x1 + 3x2\nx1 + x2 >= 4\nx1 + 3x2 >= 6\n",                            // the diet shape
      "min z = 4x1 + x2\n3x1 + x2 = 3\n4x1 + 3x2 >= 6\nx1 + 2x2 <= 4\n",              // Taha's two-phase example
      "max z = 2x1 + 3x2 - 5x3\nx1 + x2 + x3 = 7\n2x1 - 5x2 + x3 >= 10\n",            // Big M with = and >=
      "min z = x1 + 2x2\nx1 + x2 = 4\n2x1 + 2x2 = 8\nx1 <= 3\n",                      // redundant row
      "max z = x1\nx1 + x2 = 3\nx2 + x3 = 0\nx1 <= 5\n",                              // artificial at zero
      "min z = x1 + x2\nx1 + x2 >= 4\nx1 <= 2\nx2 <= 1\n",                            // infeasible
      "max z = x1 + x2\nx1 - x2 >= 1\nx1 <= 10 + 2 x2\n",                             // unbounded
      "max z = 5x + 4y + 3\n6x + 4y <= 24\nx + 2y <= 6\n-x + y <= 1\ny <= 2\n",       // <= only, a constant
      "min z = -x1 - x2\n-2x1 + x2 >= -2\nx1 - 2x2 >= -2\n-x1 - x2 >= -5\n",          // negative right-hand sides
  };
  for (const char* text : models) {
    SCOPED_TRACE(text);
    const lp::Program p = model::standardForm(model::parseTextbook(text)).program;
    // The artificials are taken out first: they belong to the method, and left in the file as
    // ordinary variables they would make an infeasible model solvable.
    const GlpsolAnswer expected = glpsol("--lp", write("m.lp", problem_writer::cplexLpText(model::withoutArtificials(p))));
    for (const auto method : {tableau::ArtificialMethod::TwoPhase, tableau::ArtificialMethod::BigM}) {
      for (const auto rule : {tableau::Pricing::LargestCoefficient, tableau::Pricing::SteepestEdge}) {
        SCOPED_TRACE(std::string(method == tableau::ArtificialMethod::BigM ? "Big M" : "two-phase") +
                     (rule == tableau::Pricing::SteepestEdge ? ", steepest edge" : ", largest coefficient"));
        const Solved r = solveModel(text, method, rule);
        if (expected.status == "OPTIMAL") {
          ASSERT_EQ(r.outcome.verdict, lp::Verdict::Optimal);
          // Constants count on both sides: the model with "+ 3" has its optimum at x = 3, y = 3/2,
          // where 15 + 6 + 3 = 24.
          EXPECT_EQ(printed(r.last.m[0][r.last.rhs()]), expected.value);
          // With an artificial still positive the tableau's point would break one of the model's
          // own rows, even if the value happened to agree.
          EXPECT_TRUE(tableau::positiveArtificials(r.last, p).empty());
        } else if (expected.status == "INFEASIBLE") {
          EXPECT_EQ(r.outcome.verdict, lp::Verdict::Infeasible);
          EXPECT_FALSE(tableau::positiveArtificials(r.last, p).empty());
        } else {
          // The status is checked here as well, so an empty or unknown word from the report fails
          // and is not taken for an unbounded model.
          EXPECT_EQ(expected.status, "UNBOUNDED");  // glpsol --exact: "UNBOUNDED"
          EXPECT_EQ(r.outcome.verdict, lp::Verdict::Unbounded);
        }
      }
    }
  }
}

// --- the pivot rule ---------------------------------------------------------

TEST(PivotRule, LargestCoefficientTakesTheLargestEntryTiesByTheSmallestIndex) {
  // These models have <= rows alone, so there is no artificial and the first step already prices
  // the model's own objective. The minimisation shows the entry z_j - c_j, which turns costs of -4
  // into 4, so x2 and x3 tie there and x2 is taken.
  const struct {
    const char* text;
    int entering;
  } cases[] = {
      {"max z = 2x1 + 2x2 + x3\nx1 + x2 + x3 <= 4\nx1 <= 3\nx2 <= 3\n", 1},  // a tie: x1 before x2
      {"max z = 2x1 + 3x2 + 3x3\nx1 + x2 + x3 <= 4\nx1 <= 3\n", 2},          // the largest, then the smaller index
      {"max z = x1 + 2x2 + 3x3\nx1 + x2 + x3 <= 4\n", 3},
      {"min z = -x1 - 4x2 - 4x3\nx1 + x2 + x3 <= 4\n", 2},                  // "min": the entry as shown
  };
  for (const auto& c : cases) {
    const Solved r = solveModel(c.text, tableau::ArtificialMethod::TwoPhase);
    ASSERT_FALSE(r.steps.empty()) << c.text;
    EXPECT_EQ(r.steps.front().col, c.entering) << c.text;
  }
}

TEST(PivotRule, TheSheetsMethodTakesTheSameTieBreak) {
  // The same rule on a typed sheet's tableau (exact_simplex.h).
  lp::Program p = model::standardForm(model::parseTextbook("max z = 2x1 + 2x2\nx1 + x2 <= 4\nx1 <= 3\n")).program;
  p.names.clear();
  const tableau::NextStep next = tableau::nextStep(tableau::startingTableau(p), tableau::Pricing::LargestCoefficient);
  // No step is given when the solve has ended, so its presence is asserted before it is read.
  ASSERT_TRUE(next.step);
  EXPECT_EQ(next.step->col, 1);
}

TEST(PivotRule, SteepestEdgeWeighsTheEdgeLength) {
  // x1 has the larger entry, but a long edge: 9 / (1 + 200) < 4 / (1 + 2).
  const char* text = "max z = 3x1 + 2x2\n10x1 + x2 <= 20\n10x1 + x2 <= 30\n";
  EXPECT_EQ(solveModel(text, tableau::ArtificialMethod::TwoPhase).steps.front().col, 1);
  // Steepest edge compares the square of the entry with 1 plus the squares of the column: 9/201 is
  // about 0.04 for x1 and 4/3 about 1.33 for x2, so x2 enters although its entry is smaller.
  EXPECT_EQ(solveModel(text, tableau::ArtificialMethod::TwoPhase, tableau::Pricing::SteepestEdge).steps.front().col, 2);
}

TEST(PivotRule, ADegenerateStepFollowsBland) {
  // Beale's cycling example: the largest coefficient with the ratio ties
  // by the smallest basic index would cycle without Bland's rule.
  const char* text =
      "min z = -3/4 x4 + 20x5 - 1/2 x6 + 6x7\n"
      "1/4 x4 - 8x5 - x6 + 9x7 <= 0\n"
      "1/2 x4 - 12x5 - 1/2 x6 + 3x7 <= 0\n"
      "x6 <= 1\n";
  // Stepped one by one, so that a cycle fails here instead of running on.
  const lp::Program p = model::standardForm(model::parseTextbook(text)).program;
  tableau::ExactTableau t = tableau::artificialStart(p, tableau::ArtificialMethod::TwoPhase);
  int steps = 0;
  // Declared outside the loop because the verdict of the last call, the one that gives no step, is
  // read after it.
  tableau::NextStep next;
  for (; steps < 50; ++steps) {
    next = tableau::nextArtificialStep(t, p);
    // Choosing a step and applying it are separate calls; nextArtificialStep gives either a step
    // to make or an outcome that ends the solve.
    if (!next.step) break;
    tableau::applyArtificialStep(t, p, *next.step);
  }
  ASSERT_LT(steps, 50) << "the steps cycle";
  EXPECT_EQ(next.outcome.verdict, lp::Verdict::Optimal);
  // Reached at x4 = 1, x6 = 1 with the other two at 0: -3/4 - 1/2 = -5/4. The first two rows have
  // b = 0, which is what makes the early steps degenerate.
  EXPECT_EQ(t.m[0][t.rhs()], q("-5/4"));
}

// --- LP and MPS --------------------------------------------------------------

constexpr const char* kGmpl =
    "var x1 >= 0; var x2 >= 0; var y; var w >= 2, <= 7; var u <= 5;\n"
    "maximize z: 3*x1 + 5*x2 - y + w + u + 2;\n"
    "s.t. c1: x1 <= 4;\ns.t. c2: 2*x2 <= 12;\ns.t. c3: 3*x1 + 2*x2 + y >= 18;\ns.t. c4: x1 + w + u = 6;\n";

// The same model is written by glpsol in three formats and must come back the same from each. The
// bounds are the hard part, as the tableau knows nothing but variables >= 0.
TEST_F(Exact, FilesWrittenByGlpsolReadBackToTheSameModel) {
  const std::string mod = write("a.mod", kGmpl);
  const std::string lpFile = (folder / "a.lp").string();
  const std::string freeMps = (folder / "a.mps").string();
  const std::string fixedMps = (folder / "fixed.mps").string();
  // With --check glpsol reads and writes the model without solving it.
  const std::string command = std::string(SIMPLEX_GLPSOL) + " -m '" + mod + "' --check --wlp '" + lpFile +
                              "' --wfreemps '" + freeMps + "' --wmps '" + fixedMps + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const model::Model fromLp = model::parseLp(read(lpFile));
  model::Model fromFree = model::parseMps(read(freeMps));
  const model::Model fromFixed = model::parseMps(read(fixedMps));
  // The bounds: y free, 2 <= w <= 7, -inf <= u <= 5.
  EXPECT_EQ(fromLp.variables, (std::vector<std::string>{"x1", "x2", "y+", "y-", "w", "u+", "u-"}));
  EXPECT_TRUE(fromLp.maximise);
  EXPECT_EQ(fromLp.constant, 2);  // from glpsol's comment
  // Four constraints of the model, and a row for each bound that is not simply >= 0: two for w and
  // one for u.
  ASSERT_EQ(fromLp.rows.size(), 7u);
  EXPECT_EQ(fromLp.rows[4].label, "w lower bound");
  EXPECT_EQ(fromLp.rows[5].label, "w upper bound");
  EXPECT_EQ(fromLp.rows[6].label, "u upper bound");
  // u <= 5 has to be written for both halves, u+ - u- <= 5. The costs below change sign in the
  // same way, so -y gives -1 and 1.
  EXPECT_EQ(fromLp.rows[6].a, row({"0", "0", "0", "0", "0", "1", "-1"}));
  EXPECT_EQ(fromLp.c, row({"3", "5", "-1", "1", "1", "1", "-1"}));
  // MPS states neither the sense nor (as glpsol writes it) the constant.
  EXPECT_FALSE(fromFree.maximise);
  EXPECT_EQ(fromFree, fromFixed);
  // The two things the MPS files leave out are filled in by hand, so that the comparison with the
  // LP file then covers all the rest.
  fromFree.maximise = true;
  fromFree.constant = 2;
  EXPECT_EQ(fromFree, fromLp);
  // The optimum through the standard form is glpsol's.
  const lp::Program p = model::standardForm(fromLp).program;
  tableau::ExactTableau t = tableau::artificialStart(p, tableau::ArtificialMethod::TwoPhase);
  ASSERT_EQ(tableau::solveArtificial(t, p, nullptr).verdict, lp::Verdict::Optimal);
  // glpsol's optimum leaves out the constant it wrote only in a comment.
  EXPECT_EQ(printed(t.m[0][t.rhs()] - 2), glpsol("--lp", lpFile).value);
}

// Exports through the command line, reads the file back, and compares optima instead of models.
TEST_F(Exact, OurOwnExportsLoadBackAsTheSameProblem) {
  const std::string model = write("m.txt", "min z = 2x1 + 3x2 + 1/4\nx1 + x2 >= 4\nx1 + 3x2 = 6\nx1 <= 5\n");
  std::ostringstream out, err;
  for (const std::string ending : {".lp", ".mps"}) {
    SCOPED_TRACE(ending);
    const std::string exported = (folder / ("e" + ending)).string();
    ASSERT_EQ(command_line::run(command_line::parseArguments({"--export", exported, model}), out, err), 0) << err.str();
    // Read back, its standard form has the same optimum as the model's.
    const auto back = problem_file::readModel(exported);
    ASSERT_TRUE(back);
    // The string named model does not get in the way of model:: here, because a name before :: is
    // looked up among namespaces and types only.
    for (const auto& m : {*back, model::parseTextbook(read(model))}) {
      const lp::Program p = model::standardForm(m).program;
      tableau::ExactTableau t = tableau::artificialStart(p, tableau::ArtificialMethod::BigM);
      ASSERT_EQ(tableau::solveArtificial(t, p, nullptr).verdict, lp::Verdict::Optimal);
      // The second row gives 3x2 = 6 - x1, so the cost is x1 + 6 + 1/4, and the first row then
      // asks for x1 >= 3: 9 + 1/4 = 37/4.
      EXPECT_EQ(t.m[0][t.rhs()], q("37/4"));  // x1 = 3, x2 = 1
    }
    // glpsol must see the constant 1/4 too, so the export has to carry it in a form glpsol reads
    // and not just in a comment.
    EXPECT_EQ(glpsol(ending == ".lp" ? "--lp" : "--freemps", exported).value, printed(q("37/4")));
  }
  // A maximisation keeps its sense through both formats.
  const std::string maximise = write("max.txt", "max z = x1 + x2\nx1 + x2 >= 1\nx1 <= 2\nx2 <= 3\n");
  for (const std::string ending : {".lp", ".mps"}) {
    const std::string exported = (folder / ("max" + ending)).string();
    ASSERT_EQ(command_line::run(command_line::parseArguments({"--export", exported, maximise}), out, err), 0);
    // Plain MPS has no sense and is read as a minimisation, so the export must state the sense for
    // this to hold.
    EXPECT_TRUE(problem_file::readModel(exported)->maximise) << ending;
  }
  // To the problem file, artificials cannot be marked.
  EXPECT_EQ(command_line::run(command_line::parseArguments({"--export", (folder / "m.out").string(), model}), out, err),
            command_line::kFailure);
  // A problem file with a slack basis exports and loads back unchanged.
  const std::string file = write("p.txt", "max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
  const std::string lpOut = (folder / "p.lp").string();
  ASSERT_EQ(command_line::run(command_line::parseArguments({"--export", lpOut, file}), out, err), 0);
  const model::Model m = *problem_file::readModel(lpOut);
  // The slacks of a problem file are ordinary columns to the export, so they come back as x3 and
  // x4 and not as s1 and s2.
  EXPECT_EQ(m.variables, (std::vector<std::string>{"x1", "x2", "x3", "x4"}));
  EXPECT_TRUE(m.maximise);
}

TEST_F(Exact, ALongProblemFileIsLeftToItsOwnReader) {
  // Whatever follows the basis is ignored by the problem file's reader.
  std::string text = "max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n";
  // 5 MiB of blanks, more than the 4 MiB limit that applies to models.
  text += std::string(5u << 20, ' ');
  const std::string file = write("long.txt", text);
  // An empty result means "not a model" and is no error, so a problem file is not held to the size
  // limit here.
  EXPECT_FALSE(problem_file::readModel(file));
  const std::string model = write("long.lp", "Maximize\n z: x\nSubject To\n c: x <= 1\nEnd\n" + std::string(5u << 20, ' '));
  // The LP text is complete at "End"; its size alone makes the reader refuse it.
  try {
    (void)problem_file::readModel(model);
    ADD_FAILURE() << "no error";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), "The file is larger than 4 MiB");
  }
}

// Syntax errors give a line and a column, while a refused bound gives the variable and the value.
// What the tableau cannot solve, such as integer variables or a negative lower bound, must be
// refused by name and not quietly dropped.
TEST(LpReader, ErrorsAndRefusals) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Subject To\n c: x <= 1\nEnd\n", "Line 1, column 1: expected \"Maximize\" or \"Minimize\""},
      {"Maximize\n z: x\nSubject To\n c1: x 4\nEnd\n", "Line 4, column 8: expected \"<=\", \">=\" or \"=\""},
      {"Maximize\n z: x\nSubject To\n c1: x <= y\nEnd\n", "Line 4, column 11: expected a number"},
      {"Maximize\n z: x\nSubject To\n c1: x <= 1\nGeneral\n x\nEnd\n",
       "Line 5, column 1: integer variables (section \"General\") cannot be solved by the tableau"},
      {"Maximize\n z: x\nSubject To\n c1: x <= 1\nBounds\n x >= -3\nEnd\n",
       "The lower bound -3 of x is negative: the tableau needs x >= 0 or x free"},
      {"Maximize\n z: x\nSubject To\n r: 0 <= x <= 1\nEnd\n",
       "Line 4, column 5: a ranged constraint (l <= ... <= u) is not read: write two rows"},
      {"Maximize\n z: x\nEnd\n", "Line 4, column 1: expected \"Subject To\" and a constraint"},
  };
  // The base class core::Error is caught because some of these refusals carry no position.
  for (const auto& c : cases) {
    try {
      (void)model::parseLp(c.text);
      ADD_FAILURE() << "no error: " << c.text;
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), c.message) << c.text;
    }
  }
  // Comments, any case, a multi-line row, a fixed variable taken out.
  const model::Model m = model::parseLp(
      "\\ a comment\nMINIMIZE\n cost: 2 x + 3 y\n + 4 z\nsubject to\n c1: x + y\n  >= 2\n c2: z - x = -1\n"
      "BOUNDS\n z = 1\n 1 <= y\nend\n");
  // z is fixed at 1, so it gets no column and its value is put in wherever it occurs: 4z becomes
  // the constant 4.
  EXPECT_EQ(m.variables, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(m.constant, 4);
  // c1, c2 and one row for "1 <= y", a bound written with its number first.
  ASSERT_EQ(m.rows.size(), 3u);
  EXPECT_EQ(m.rows[1].rhs, -2);  // z - x = -1 with z = 1
  EXPECT_EQ(m.rows[2].label, "y lower bound");
}

// A row or section that cannot be represented must stop the reading at the field at fault. A file
// that breaks off before ENDATA is refused as well, as it may have been cut short.
TEST(MpsReader, ErrorsAndRefusals) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"NAME t\nROWS\n N z\n L c1\nCOLUMNS\n x z 1 c9 1\nRHS\n RHS c1 4\nENDATA\n",
       "Line 6, column 8: expected a row name of the ROWS section, not \"c9\""},
      {"NAME t\nROWS\n N z\n L c1\nCOLUMNS\n x z 1 c1 one\nENDATA\n", "Line 6, column 11: expected a number, not \"one\""},
      {"NAME t\nROWS\n N z\n L c1\nCOLUMNS\n x z 1 c1 1\nRANGES\n RNG c1 2\nENDATA\n",
       "Line 8, column 2: a range (RANGES section) is not read: write the row as two rows"},
      {"NAME t\nROWS\n N z\n L c1\nCOLUMNS\n M1 'MARKER' 'INTORG'\n x z 1 c1 1\nENDATA\n",
       "Line 6, column 5: integer variables (a MARKER line) cannot be solved by the tableau"},
      {"NAME t\nROWS\n N z\n L c1\nCOLUMNS\n x z 1 c1 1\nBOUNDS\n BV B x\nENDATA\n",
       "Line 8, column 2: an integer bound (BV) cannot be solved by the tableau"},
      {"NAME t\nROWS\n N z\n L c1\nCOLUMNS\n x z 1 c1 1\n", "Line 7, column 1: expected \"ENDATA\""},
      {"NAME t\nROWS\n X z\nENDATA\n", "Line 3, column 2: expected a row type N, L, G or E, not \"X\""},
  };
  for (const auto& c : cases) {
    try {
      (void)model::parseMps(c.text);
      ADD_FAILURE() << "no error: " << c.text;
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), c.message) << c.text;
    }
  }
  // The first N row is the objective; the second, "other", is left out together with its
  // coefficient 5 of x. The RHS entry of the objective row becomes the constant, with the sign it
  // has in the file.
  const model::Model m = model::parseMps(
      "NAME t\nOBJSENSE\n    MAX\nROWS\n N z\n G c1\n N other\nCOLUMNS\n x z 2 c1 1\n x other 5\n y c1 1\n"
      "RHS\n c1 3 z -5\nBOUNDS\n UP x 4\n FR y\nENDATA\n");
  EXPECT_TRUE(m.maximise);
  EXPECT_EQ(m.constant, -5);
  EXPECT_EQ(m.variables, (std::vector<std::string>{"x", "y+", "y-"}));
  // c1 and the upper bound of x. The free y makes no row but two columns, which is why c1 reads 1,
  // 1, -1.
  ASSERT_EQ(m.rows.size(), 2u);
  EXPECT_EQ(m.rows[0].a, row({"1", "1", "-1"}));
  EXPECT_EQ(m.rows[1].label, "x upper bound");
}

// --- the command line -----------------------------------------------------

TEST_F(Exact, StepsTakesATextbookModelAndTheMethodAndRule) {
  const std::string file = write("greater.txt", kGreaterRow);
  std::ostringstream out, err;
  // Both streams are emptied before each run, so the searches that follow see the output of the
  // latest run alone.
  auto run = [&](std::vector<std::string> args) {
    out.str("");
    err.str("");
    return command_line::run(command_line::parseArguments(args), out, err);
  };
  ASSERT_EQ(run({"--steps", "--fractions", file}), command_line::kOptimum) << err.str();
  // The first tableau of a two-phase run names the artificial's column and begins with the w row,
  // not with z.
  EXPECT_NE(out.str().find("Basis  x1   x2   s1   s2   e1   a1  |  b\n  w "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("(phase 1, primal simplex)"), std::string::npos);
  EXPECT_NE(out.str().find("Phase 2 starts"), std::string::npos);
  EXPECT_NE(out.str().find("e1 = 6"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Value: z = 42"), std::string::npos);
  // Ranges of a form with artificials would speak of its own columns: none.
  EXPECT_EQ(out.str().find("Sensitivity"), std::string::npos);
  // The same model without its >= row needs no artificial, and then the sensitivity part is there.
  ASSERT_EQ(run({"--steps", write("slack.txt", "max z = 3x1 + 5x2\nx1 <= 4\n2x2 <= 12\n")}), command_line::kOptimum);
  EXPECT_NE(out.str().find("Sensitivity"), std::string::npos);
  ASSERT_EQ(run({"--steps", "--fractions", "--artificial", "big-m", file}), command_line::kOptimum);
  // The objective row prints both parts of an entry together, in the text of bigMText, and the run
  // never speaks of phases.
  EXPECT_NE(out.str().find("3 + 3M   5 + 2M"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("-18M"), std::string::npos);
  EXPECT_EQ(out.str().find("phase 1"), std::string::npos);
  ASSERT_EQ(run({"--steps", "--format", "tex", "--artificial", "big-m", file}), command_line::kOptimum);
  EXPECT_NE(out.str().find("$3 + 3M$"), std::string::npos);
  const std::string infeasible = write("no.txt", "min z = x1 + x2\nx1 + x2 >= 4\nx1 <= 2\nx2 <= 1\n");
  // A model without an optimum has an exit code of its own, apart from the failure code for input
  // that cannot be read.
  ASSERT_EQ(run({"--steps", infeasible}), command_line::kNoOptimum);
  EXPECT_NE(out.str().find("the artificial a1 is positive at the optimum of phase 1 (w > 0)"), std::string::npos)
      << out.str();
  ASSERT_EQ(run({"--steps", "--artificial", "big-m", infeasible}), command_line::kNoOptimum);
  EXPECT_NE(out.str().find("positive at the optimum of the Big-M problem"), std::string::npos);
  const std::string bad = write("bad.txt", "max z = 3x1 +\n");
  EXPECT_EQ(run({"--steps", bad}), command_line::kFailure);
  // The message of the parser is given between the program's name and a full stop, on the error
  // stream.
  EXPECT_EQ(err.str(), "Simplex: Line 1, column 14: expected a number or a variable.\n");
  // The problem file format keeps today's method; --rule applies to it too.
  const std::string sheet = write("s.txt", "max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
  // The optimum is x1 = 2, x2 = 2, where 3 · 2 + 2 · 2 = 10; the pivot rule may change the path
  // but not this value.
  EXPECT_EQ(run({"--steps", "--rule", "steepest-edge", sheet}), command_line::kOptimum);
  EXPECT_NE(out.str().find("Value: z = 10"), std::string::npos);
}

TEST(CommandLineOptions, ArtificialAndRule) {
  using command_line::Mode;
  const auto o = command_line::parseArguments({"--steps", "--artificial", "big-m", "--rule", "steepest-edge", "m.txt"});
  EXPECT_EQ(o.mode, Mode::Steps);
  EXPECT_EQ(o.artificial, tableau::ArtificialMethod::BigM);
  EXPECT_EQ(o.rule, tableau::Pricing::SteepestEdge);
  // Without the options the two-phase method and the largest coefficient apply.
  const auto d = command_line::parseArguments({"--steps", "m.txt"});
  EXPECT_EQ(d.artificial, tableau::ArtificialMethod::TwoPhase);
  EXPECT_EQ(d.rule, tableau::Pricing::LargestCoefficient);
  // An unknown method, an unknown rule, a missing value and a rule given with --export each lead
  // to the usage mode, so that a mistyped option is not silently replaced by the default.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--steps", "--artificial", "simplex", "m.txt"},
           {"--steps", "--rule", "bland", "m.txt"},
           {"--steps", "--rule"},
           {"--export", "o.lp", "--rule", "steepest-edge", "m.txt"}}) {
    EXPECT_EQ(command_line::parseArguments(args).mode, Mode::Usage) << args[1] << " " << args[2];
  }
}

}  // namespace
