// The words of the window's boxes: each kind of step in one line and as its
// ratio test, the reasons of "No optimal solution", the objective row's
// convention, the hints of the error box, and lines wrapped at spaces.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "number_text/exact_text.h"
#include "problem_file/text_reader.h"
#include "problem_writer/solution_formats.h"
#include "teach/check_tableau.h"
#include "tableau/exact_simplex.h"
#include "tableau/outcome_text.h"
#include "teach/step_text.h"

namespace {

// canonicalize brings the fraction to lowest terms, 2/4 to 1/2. Comparison and arithmetic on
// rationals count on that form, and reading from text does not give it by itself.
lp::Rational q(const char* text) {
  lp::Rational v(text, 10);
  v.canonicalize();
  return v;
}

// A program from rows of texts: the costs, then each row's coefficients and
// right-hand side.
lp::Program program(bool max, const std::vector<const char*>& c, const std::vector<std::vector<const char*>>& rows,
                    const std::vector<int>& basis) {
  // Each row needs one text more than there are costs, and slack columns must be written out,
  // since nothing is added here. The basis holds variable numbers counted from 1, one for each row
  // in order.
  lp::Program p;
  p.maximise = max;
  p.numR = static_cast<int>(rows.size());
  p.numS = static_cast<int>(c.size());
  for (const char* x : c) p.c.push_back(q(x));
  for (const auto& row : rows) {
    std::vector<lp::Rational> a;
    // Stops one short of the end: the last text is the right-hand side. The row {"1", "0", "1"}
    // gives the coefficients 1 and 0 and the right-hand side 1.
    for (std::size_t j = 0; j + 1 < row.size(); ++j) a.push_back(q(row[j]));
    p.A.push_back(a);
    p.b.push_back(q(row.back()));
  }
  p.basis = basis;
  return p;
}

// One step picked out of a full solve, with the exact words expected for it. The same problem can
// appear in several cases with different step numbers.
struct StepCase {
  const char* name;
  lp::Program problem;
  int step;             // which step of the solve, from 1
  const char* line;     // stepLine
  const char* details;  // stepDetails
};

// The cases depend on the pivots the solver chooses, so a change in its pricing or tie-breaking
// changes the expected texts too. In Taha's problem both ratios of step 1 are 2, and the larger
// pivot, 4, is taken. Row 2 is then left with 4 - 2·2 = 0 on the right and 1 - 2·(1/4) = 1/2 under
// x1, which gives step 2 its ratio of zero.
const StepCase kSteps[] = {
    {"primal simplex, Wyndor's first step",
     program(true, {"3", "5", "0", "0", "0"},
             {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
             {3, 4, 5}),
     1, "Step 1, primal simplex: x2 enters, x4 leaves; pivot 2 in row 2, x2.",
     "Ratio test for x2 entering: b_i / a_i2 over the rows with a positive entry\n"
     "Row 1 (x3): –\n"
     "Row 2 (x4): 12 / 2 = 6  ← minimum\n"
     "Row 3 (x5): 18 / 2 = 9"},
    {"primal simplex, Wyndor's second step",
     program(true, {"3", "5", "0", "0", "0"},
             {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
             {3, 4, 5}),
     2, "Step 2, primal simplex: x1 enters, x5 leaves; pivot 3 in row 3, x1.",
     "Ratio test for x1 entering: b_i / a_i1 over the rows with a positive entry\n"
     "Row 1 (x3): 4 / 1 = 4\n"
     "Row 2 (x2): –\n"
     "Row 3 (x5): 6 / 3 = 2  ← minimum"},
    {"degenerate primal step under Bland's rule (Taha)",
     program(true, {"3", "9", "0", "0"}, {{"1", "4", "1", "0", "8"}, {"1", "2", "0", "1", "4"}}, {3, 4}), 2,
     "Step 2, primal simplex: x1 enters, x4 leaves; pivot 1/2 in row 2, x1; degenerate step, by Bland's rule.",
     "Ratio test for x1 entering: b_i / a_i1 over the rows with a positive entry\n"
     "Row 1 (x2): 2 / (1/4) = 8\n"
     "Row 2 (x4): 0 / (1/2) = 0  ← minimum\n"
     "The priced choice had a ratio of zero, a degenerate step: Bland's rule chose instead (the smallest "
     "improving index enters; of equal ratios the smallest basic index leaves)."},
    {"a tie in the ratio test, the larger pivot taken (Taha)",
     program(true, {"3", "9", "0", "0"}, {{"1", "4", "1", "0", "8"}, {"1", "2", "0", "1", "4"}}, {3, 4}), 1,
     "Step 1, primal simplex: x2 enters, x3 leaves; pivot 4 in row 1, x2.",
     "Ratio test for x2 entering: b_i / a_i2 over the rows with a positive entry\n"
     "Row 1 (x3): 8 / 4 = 2  ← minimum\n"
     "Row 2 (x4): 4 / 2 = 2  ← tie"},
    {"dual simplex",
     program(false, {"2", "3", "0", "0"}, {{"-1", "-1", "1", "0", "-4"}, {"-1", "-3", "0", "1", "-6"}}, {3, 4}), 1,
     "Step 1, dual simplex: row 2 (x4) leaves, x2 enters; pivot -3 in row 2, x2.",
     "Dual ratio test for row 2 (x4), whose right-hand side -6 is negative: objective entry / a_2j over the "
     "columns with a negative entry\n"
     "x1: -2 / -1 = 2\n"
     "x2: -3 / -3 = 1  ← minimum\n"
     "x3: –\n"
     "x4: –"},
    {"phase one",
     program(true, {"1", "1", "0", "0"}, {{"1", "1", "1", "0", "5"}, {"-1", "-2", "0", "1", "-2"}}, {3, 4}), 1,
     "Step 1, phase one: x2 enters, x4 leaves; pivot -2 in row 2, x2.",
     "Ratio test for x2 entering (phase one): b_i / a_i2 over the feasible rows with a positive entry and the "
     "infeasible rows with a negative one\n"
     "Row 1 (x3): 5 / 1 = 5\n"
     "Row 2 (x4): -2 / -2 = 1  ← minimum"},
    {"degenerate dual step under Bland's rule",
     program(false, {"0", "3", "0", "0"}, {{"-1", "-1", "1", "0", "-4"}, {"-1", "-3", "0", "1", "-6"}}, {3, 4}), 1,
     "Step 1, dual simplex: row 1 (x3) leaves, x1 enters; pivot -1 in row 1, x1; degenerate step, by Bland's rule.",
     "Dual ratio test for row 1 (x3), whose right-hand side -4 is negative: objective entry / a_1j over the "
     "columns with a negative entry\n"
     "x1: 0 / -1 = 0  ← minimum\n"
     "x2: -3 / -1 = 3\n"
     "x3: –\n"
     "x4: –\n"
     "The priced choice had a ratio of zero, a degenerate step: Bland's rule chose instead (of the rows with a "
     "negative right-hand side the one of smallest basic index leaves; of equal ratios the smallest index "
     "enters)."},
    {"phase one past an infeasible row with a positive entry",
     program(true, {"1", "1", "0", "0", "0"},
             {{"1", "1", "1", "0", "0", "5"}, {"0", "-3", "0", "1", "0", "-2"}, {"0", "1", "0", "0", "1", "-1"}},
             {3, 4, 5}),
     1, "Step 1, phase one: x2 enters, x4 leaves; pivot -3 in row 2, x2.",
     "Ratio test for x2 entering (phase one): b_i / a_i2 over the feasible rows with a positive entry and the "
     "infeasible rows with a negative one\n"
     "Row 1 (x3): 5 / 1 = 5\n"
     "Row 2 (x4): -2 / -3 = 2/3  ← minimum\n"
     "Row 3 (x5): –"},
    {"canonical form on the column's own row",
     program(false, {"3", "2"}, {{"1", "1", "4"}, {"2", "1", "6"}}, {1, 2}), 1,
     "Step 1, canonical form: x1 becomes the unit column of row 1; pivot 1 in row 1, x1.",
     "No ratio test: the step makes the column of x1 the unit column of row 1, so that the tableau is in "
     "canonical form for its basis."},
    {"canonical form on another row, the rows swapping",
     program(false, {"1", "1", "0"}, {{"0", "1", "1", "3"}, {"1", "1", "0", "5"}}, {1, 2}), 1,
     "Step 1, canonical form: x1 becomes the unit column of row 2, x2 moves to row 1; pivot 1 in row 2, x1.",
     "No ratio test: the step makes the column of x1 the unit column of row 2, so that the tableau is in "
     "canonical form for its basis."},
};

TEST(StepText, EachKindOfStepInWordsWithItsExactRatios) {
  for (const auto& c : kSteps) {
    tableau::ExactTableau t = tableau::startingTableau(c.problem);
    // The solver reports a step together with the tableau after it, but the words and ratios
    // describe the choice made before it. This copy always stays one step behind.
    tableau::ExactTableau before = t;
    std::optional<std::pair<lp::Step, tableau::ExactTableau>> found;
    int n = 0;
    (void)tableau::solve(t, [&](const lp::Step& step, const tableau::ExactTableau& after) {
      // The pair must be stored before the copy is brought up to date. In the other order the step
      // would be matched with its own result, where the pivot column is already a unit column and
      // the ratios are gone.
      if (++n == c.step) found.emplace(step, before);
      before = after;
    });
    // Fails if the solve ended in fewer steps than the case asks for; the lines below read the
    // stored pair.
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(teach::stepLine(c.step, found->first, found->second, "."), c.line) << c.name;
    EXPECT_EQ(teach::stepDetails(found->first, found->second, "."), c.details) << c.name;
  }
}

TEST(StepText, BlandsRuleOnAStepWhoseOwnRatioIsNotZero) {
  // Bland's column may reach a row of positive ratio, the priced one having had none.
  const lp::Program p = program(true, {"3", "5", "0", "0", "0"},
                                {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"},
                                 {"3", "2", "0", "0", "1", "18"}},
                                {3, 4, 5});
  // Filled in by hand, without a solve. x1 entering in row 1 has the ratio 4 / 1 = 4, yet the flag
  // says that Bland's rule chose it. The line must then call the priced choice degenerate, not
  // this step.
  lp::Step step;
  step.kind = lp::StepKind::Primal;
  step.row = 1;
  step.col = 1;
  step.entering = 1;
  // Must name the variable basic in row 1 of the starting tableau, which is x3.
  step.leaving = 3;
  step.bland = true;
  // The step number is only printed: 4 is accepted although the tableau passed is the starting
  // one.
  EXPECT_EQ(teach::stepLine(4, step, tableau::startingTableau(p), "."),
            "Step 4, primal simplex: x1 enters, x3 leaves; pivot 1 in row 1, x1; by Bland's rule, the priced "
            "choice being degenerate.");
}

TEST(StepText, BlandsFlagIsSetOnlyOnDegenerateChoices) {
  // Wyndor's steps are not degenerate; Taha's second is.
  for (const auto& c : kSteps) {
    tableau::ExactTableau t = tableau::startingTableau(c.problem);
    std::vector<bool> bland;
    (void)tableau::solve(t, [&](const lp::Step& step, const tableau::ExactTableau&) { bland.push_back(step.bland); });
    // The expected flag is read from the case's own line, so the table needs no extra column: a
    // line that mentions Bland is a step chosen by his rule.
    const bool expected = std::string(c.line).find("Bland") != std::string::npos;
    // Steps count from 1 and the vector from 0. The solve has to reach the step named by the case
    // for this entry to exist.
    EXPECT_EQ(bland[static_cast<std::size_t>(c.step - 1)], expected) << c.name;
  }
}

// A fraction is written as such while it is short enough, then as a decimal of up to fifteen
// digits, with the mark … only if digits were lost. 10^-15 has a sixteen-digit denominator but an
// exact decimal, so it carries no mark. The fourth value is 3 - 1/463088960215747, about 2·10^-15
// below 3: fifteen digits round it to 3, and the mark tells it from a true 3.
TEST(StepText, ANumberPastFifteenDigitsIsMarkedRounded) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"1/3", "1/3"},
      {"-7", "-7"},
      {"1/1000000000000000", "1E-15"},                      // decimals, exact
      {"1389266880647240/463088960215747", "3…"},         // 2778.53376129448/926.177920431494
      {"-1/123456789012345678", "-8.1000000729E-18…"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text::fractionViewText(q(c.value), "."), c.text) << c.value;
}

TEST(StepText, ARoundedFractionIsRightForCheckTableauAndMarkedInTheWorkedSolution) {
  // The value just below 3 from the test above, the case where the mark alone separates two
  // different numbers.
  const lp::Rational almostThree = q("1389266880647240/463088960215747");
  // A user who copies what the grid shows must be marked right, although "3…" does not give the
  // value exactly. For an exact 3 the same text is wrong, since a true 3 is shown without the
  // mark.
  EXPECT_TRUE(teach::typedCellIsRight("3…", almostThree, "."));
  EXPECT_FALSE(teach::typedCellIsRight("3…", lp::Rational(3), "."));

  // --steps --fractions writes what the grids show; LaTeX its dots.
  tableau::WorkedSolution ws;
  ws.program = program(false, {"1", "0"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {1, 2});
  // Replaces the right-hand side of row 1. x1 is basic there with a unit column, so its value in
  // the solution is this number unchanged.
  ws.program.b[0] = almostThree;
  ws.tableaux.push_back(tableau::startingTableau(ws.program));
  const std::string text = problem_writer::workedSolutionText(ws, problem_writer::SolutionFormat::Text, true);
  // The comma is part of the search: "x1 = 3" alone would also be found inside "x1 = 3…", and the
  // next check could not tell the two apart.
  EXPECT_NE(text.find("x1 = 3…,"), std::string::npos) << text;
  EXPECT_EQ(text.find("x1 = 3,"), std::string::npos) << text;
  const std::string tex = problem_writer::workedSolutionText(ws, problem_writer::SolutionFormat::Tex, true);
  // LaTeX gets a command in place of the character, so the character itself must not appear
  // anywhere in the output.
  EXPECT_NE(tex.find("3\\dots"), std::string::npos) << tex;
  EXPECT_EQ(tex.find("…"), std::string::npos) << tex;
}

TEST(StepText, TheConventionHeadsTheWorkedSolutionsTableaux) {
  for (const bool max : {false, true}) {
    tableau::WorkedSolution ws;
    ws.program = program(max, {"1", "0"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {1, 2});
    // The starting tableau is enough, as only the heading and its place before "Tableau 0" are
    // checked; no solve is run.
    ws.tableaux.push_back(tableau::startingTableau(ws.program));
    const std::string sentence = teach::objectiveConvention(max);
    using problem_writer::SolutionFormat;
    // These three formats carry the sentence as objectiveConvention gives it. LaTeX sets the
    // formula in math mode and is checked apart, below.
    for (const SolutionFormat format : {SolutionFormat::Text, SolutionFormat::Html, SolutionFormat::Csv}) {
      std::string out = problem_writer::workedSolutionText(ws, format);
      // Plain text wraps the sentence at its width.
      if (format == SolutionFormat::Text) std::replace(out.begin(), out.end(), '\n', ' ');
      const auto at = out.find(sentence);
      ASSERT_NE(at, std::string::npos) << out;
      EXPECT_LT(at, out.find("Tableau 0")) << out;  // above the tableaux
    }
    const std::string tex = problem_writer::workedSolutionText(ws, SolutionFormat::Tex);
    // Only the part up to the semicolon is compared. The order of c_j and z_j changes with the
    // direction, so that a positive entry means an improvement in both.
    const std::string texSentence = max ? "Objective row: $c_j - z_j$ (max) --- a positive entry improves $z$;"
                                        : "Objective row: $z_j - c_j$ (min) --- a positive entry improves $z$;";
    ASSERT_NE(tex.find(texSentence), std::string::npos) << tex;
    EXPECT_LT(tex.find(texSentence), tex.find("Tableau 0"));
  }
}

// The sentences are short proofs. Variables are not negative, so a row without a negative entry
// cannot add up to a negative right-hand side, and the same holds for a sum of rows. An improving
// column without a positive entry can grow without limit.
TEST(OutcomeText, BothProofsInWords) {
  lp::Outcome row;
  row.verdict = lp::Verdict::Infeasible;
  row.rows = {2};
  EXPECT_EQ(tableau::outcomeReason(row),
            "Row 2 has a negative right-hand side and no negative entry: no feasible point exists.");
  lp::Outcome sum = row;
  // Several rows together change the wording to a sum and join the numbers with commas and a final
  // "and"; a single row is named alone.
  sum.rows = {1, 3, 4};
  EXPECT_EQ(tableau::outcomeReason(sum),
            "The sum of rows 1, 3 and 4 has a negative right-hand side and no negative entry: no feasible point "
            "exists.");
  lp::Outcome column;
  column.verdict = lp::Verdict::Unbounded;
  column.column = 1;
  EXPECT_EQ(tableau::outcomeReason(column), "Column x1 has no positive entry: z is unbounded.");
  // An outcome that proves neither case gives an empty text.
  EXPECT_EQ(tableau::outcomeReason(lp::Outcome{}), "");
}

TEST(StepText, TheConventionAndTheNewProblemLine) {
  // The texts contain a true minus sign and a long dash, so a hyphen typed in either place makes
  // the comparison fail.
  EXPECT_EQ(teach::objectiveConvention(true),
            "Objective row: c_j − z_j (max) — a positive entry improves z; the tableau is optimal when none is "
            "positive.");
  // With the difference turned round for a minimum, one rule serves both directions. In the dual
  // simplex case above the cost 2 with z_j = 0 stands as 0 - 2 = -2: not positive, so raising x1
  // does not help.
  EXPECT_EQ(teach::objectiveConvention(false),
            "Objective row: z_j − c_j (min) — a positive entry improves z; the tableau is optimal when none is "
            "positive.");
  EXPECT_EQ(teach::newProblemLine(3),
            "The sheet is read as a new problem: 3 cells differ from the tableau of the loaded problem in this "
            "basis (Check tableau shows them).");
  // A count of one changes both the noun and the verb: "1 cell differs" against "3 cells differ".
  EXPECT_EQ(teach::newProblemLine(1),
            "The sheet is read as a new problem: 1 cell differs from the tableau of the loaded problem in this "
            "basis (Check tableau shows them).");
}

TEST(StepText, TheSeparatorHint) {
  const struct {
    const char* text;
    const char* separator;
    const char* hint;
  } cases[] = {
      {"2.5", ",", "Type the number with ',' as the decimal separator."},
      {"-1.5e3", ",", "Type the number with ',' as the decimal separator."},
      {"2,5", ".", "Type the number with '.' as the decimal separator."},
      {"abc", ",", ""},
      {"2.5.1", ",", ""},
      {"2", ",", ""},
      {"1,000.5", ".", ""},
  };
  // A hint is given only when the text would be a number with the other separator. "2" already is
  // one, "abc" and "2.5.1" are none either way, and "1,000.5" holds both separators, so changing
  // one does not help.
  for (const auto& c : cases) EXPECT_EQ(teach::separatorHint(c.text, c.separator), c.hint) << c.text;
}

TEST(StepText, LinesWrapAtSpacesOnly) {
  // The width is measured by a function the caller passes; here it counts bytes, which equals
  // characters for these plain texts.
  auto size = [](const std::string& s) { return static_cast<int>(s.size()); };
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"a bb ccc", 4, {"a bb", "ccc"}},
      {"a bb ccc", 100, {"a bb ccc"}},
      {"x[12]=0.333333333333333", 5, {"x[12]=0.333333333333333"}},  // no space: whole
      {"Column x1 has no positive entry", 12, {"Column x1", "has no", "positive", "entry"}},
      {"", 10, {""}},
  };
  // At width 12, "Column x1" takes 9 and would need 13 with "has", so the line breaks there. A
  // word wider than the limit keeps a line to itself, and an empty text gives one empty line, not
  // an empty list.
  for (const auto& c : cases) EXPECT_EQ(teach::wrapAtSpaces(c.text, c.width, size), c.lines) << c.text;
}

TEST(TokenError, SaysTheLineTheNumberAndTheToken) {
  const struct {
    const char* file;
    const char* where;
  } cases[] = {
      {"max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 abc 1 6\n3 4\n", "Line 5, number 3: 'abc'."},
      {"min\n2 x\n", "Line 2, number 2: 'x'."},
      {"min\n2 2\n1 1 0\n1 1/0 4\n", "Line 4, number 2: '1/0'."},
      {"min\n2 2\n1\n1 0\n  7 1\n1 q\n", "Line 6, number 2: 'q'."},
  };
  for (const auto& c : cases) {
    try {
      problem_file::TextReader whole{std::string_view(c.file)};
      (void)whole.readLine(4);
      // The size, then numbers to the end.
      (void)problem_file::readInteger(whole);
      (void)problem_file::readInteger(whole);
      // The bound only keeps the loop finite. Each file has far fewer than 100 numbers and one bad
      // token, which should end the loop by its error.
      for (int k = 0; k < 100; ++k) (void)problem_file::readExactReal(whole);
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const problem_file::TokenError& e) {
      EXPECT_EQ(e.message(), "Invalid numeric input");  // the error itself as before
      EXPECT_EQ(e.where(), c.where) << c.file;
    }
  }
}

}  // namespace
