/*
 * Solves whole problems through the sheet and compares what is left in Memo1, Edit1 and the
 * tableau with answers known beforehand or checked against the data. type() puts a TypedProblem
 * into a Sheet, Button3Click builds the Tableau from the sheet and steps it to its end, and
 * RecordingDialogs keeps the messages shown on the way. Later tests enter differently: from a
 * tableau already pivoted, through Button3ClickFrom, or with the work handed to another thread
 * through SolveHooks. Both must end where the plain solve ends.
 */
#include "tableau/simplex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/error.h"
#include "number_text/number_text.h"
#include "random_problem.h"
#include "recording_dialogs.h"
#include "sheet_fixture.h"

namespace {

using tableau::Tableau;

// Sheet, tableau and dialogs of one solve, kept together so that a test can look at each of them
// afterwards or solve again on the same objects.
struct Solve {
  sheet::Sheet s;
  Tableau t;
  RecordingDialogs dialogs;

  // type() calls FormCreate before it fills the cells, so a problem can be typed over an earlier
  // one. Text put in Memo1 beforehand is still there when the solve starts.
  void run(const TypedProblem& p) {
    type(s, p);
    tableau::Button3Click(t, s, dialogs, ".");
  }
  // The list follows the rows of the final tableau, and which row a variable ends in depends on
  // the pivots taken. Sorting a copy makes the comparison independent of that and leaves Memo1 as
  // it is.
  std::vector<std::string> sortedList() const {
    auto lines = s.Memo1.lines();
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // Counts only the boxes that announce a step; other messages, such as the one for an empty basis
  // cell, do not count.
  int steps() const { return static_cast<int>(std::count(dialogs.messages.begin(), dialogs.messages.end(), "Steps")); }
};

// One problem with its expected end. Other tests take cases from the table by position (0, 1 and
// 9), so a case inserted before those changes what they solve.
struct ClassicCase {
  const char* name;
  TypedProblem problem;
  std::vector<std::string> list;  // sorted; "No optimal solution" and its reason when none
  // Null when there is no optimum, and Edit1 is then not checked. A value typed into Edit1 takes
  // part in the result: the Wyndor minimisation ends at -3·2 - 5·6 = -36, less the typed 4, so
  // -40.
  const char* value;              // Edit1 at the end
};

// Answers from the textbooks the problems come from, or worked by hand.
const ClassicCase kClassics[] = {
    {"maximisation from a slack basis (the loader's example)",
     {true, {"3", "2", "0", "0"}, {{"1", "1", "1", "0", "4"}, {"2", "1", "0", "1", "6"}}, {"3", "4"}, ""},
     {"x[1]=2", "x[2]=2"}, "10"},
    {"Wyndor glass (Hillier and Lieberman), max 3x1 + 5x2",
     {true, {"3", "5", "0", "0", "0"},
      {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
      {"3", "4", "5"}, ""},
     {"x[1]=2", "x[2]=6", "x[3]=2"}, "36"},
    {"the same as a minimisation of -3x1 - 5x2, with a constant of 4",
     {false, {"-3", "-5", "0", "0", "0"},
      {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
      {"3", "4", "5"}, "4"},
     {"x[1]=2", "x[2]=6", "x[3]=2"}, "-40"},
    {"degenerate optimum (Taha), max 3x1 + 9x2",
     {true, {"3", "9", "0", "0"}, {{"1", "4", "1", "0", "8"}, {"1", "2", "0", "1", "4"}}, {"3", "4"}, ""},
     {"x[1]=0", "x[2]=2"}, "18"},
    {"Beale's cycling example ends at -5/4",
     {false, {"0", "0", "0", "-0.75", "20", "-0.5", "6"},
      {{"1", "0", "0", "0.25", "-8", "-1", "9", "0"},
       {"0", "1", "0", "0.5", "-12", "-0.5", "3", "0"},
       {"0", "0", "1", "0", "0", "1", "0", "1"}},
      {"1", "2", "3"}, ""},
     {"x[1]=0.75", "x[4]=1", "x[6]=1"}, "-1.25"},
    {"minimisation with >= rows: negative right-hand sides, dual simplex",
     {false, {"2", "3", "0", "0"}, {{"-1", "-1", "1", "0", "-4"}, {"-1", "-3", "0", "1", "-6"}}, {"3", "4"}, ""},
     {"x[1]=3", "x[2]=1"}, "9"},
    {"negative right-hand side with an improving column: phase one",
     {true, {"1", "1", "0", "0"}, {{"1", "1", "1", "0", "5"}, {"-1", "-2", "0", "1", "-2"}}, {"3", "4"}, ""},
     {"x[1]=5", "x[4]=3"}, "5"},
    {"basis not in canonical form (the build's example)",
     {false, {"3", "2"}, {{"1", "1", "4"}, {"2", "1", "6"}}, {"1", "2"}, ""},
     {"x[1]=2", "x[2]=2"}, "10"},
    {"canonical basis whose entry in its own row is zero: rows swap",
     {false, {"1", "1", "0"}, {{"0", "1", "1", "3"}, {"1", "1", "0", "5"}}, {"1", "2"}, ""},
     {"x[1]=2", "x[2]=3"}, "5"},
    {"unbounded", {true, {"1", "1", "0", "0"}, {{"1", "-1", "1", "0", "1"}, {"-1", "1", "0", "1", "1"}}, {"3", "4"}, ""},
     {"Column x2 has no positive entry: z is unbounded.", "No optimal solution"}, nullptr},
    {"infeasible, found by the dual simplex",
     {false, {"1", "0", "0", "0"}, {{"1", "0", "1", "0", "1"}, {"-1", "0", "0", "1", "-3"}}, {"3", "4"}, ""},
     {"No optimal solution", "Row 1 has a negative right-hand side and no negative entry: no feasible point exists."},
     nullptr},
    {"infeasible, found by phase one",
     {true, {"1", "0", "0", "0"}, {{"1", "0", "1", "0", "1"}, {"-1", "0", "0", "1", "-3"}}, {"3", "4"}, ""},
     {"No optimal solution", "Row 2 has a negative right-hand side and no negative entry: no feasible point exists."},
     nullptr},
};

TEST(SolveClassics, EndAtTheKnownAnswer) {
  for (const auto& c : kClassics) {
    Solve solve;
    solve.run(c.problem);
    // Sorting puts "Column ..." before "No optimal solution" and "Row ..." after it, which is why
    // the reason comes first in some expected lists and last in others.
    EXPECT_EQ(solve.sortedList(), c.list) << c.name;
    if (c.value) {
      EXPECT_EQ(solve.s.Edit1.text(), c.value) << c.name;
    }
  }
}

TEST(SolveClassics, InvalidBasisIsAnErrorNamingRowAndIndex) {
  const struct {
    const char* name;
    TypedProblem problem;
    const char* message;
  } cases[] = {
      {"index 0", {false, {"1", "1", "0"}, {{"1", "1", "1", "4"}, {"1", "2", "0", "6"}}, {"3", "0"}, ""},
       "Basis index 0 in row 2 is not a variable: use 1 to 3"},
      {"index above numS", {false, {"1", "1", "0"}, {{"1", "1", "1", "4"}, {"1", "2", "0", "6"}}, {"3", "4"}, ""},
       "Basis index 4 in row 2 is not a variable: use 1 to 3"},
      {"one variable twice", {false, {"1", "1", "0"}, {{"1", "1", "1", "4"}, {"1", "2", "0", "6"}}, {"3", "3"}, ""},
       "Basis index 3 in row 2: x3 is already basic in row 1"},
      {"singular", {false, {"1", "2", "0"}, {{"1", "2", "1", "3"}, {"2", "4", "0", "6"}}, {"1", "2"}, ""},
       "Basis index 2 in row 2: the column of x2 depends on the other basic columns"},
  };
  // The basis is refused while the tableau is being built, so no step box may appear and Memo1
  // must keep its earlier line. In the singular case the column of x2, (2, 4), is twice that of
  // x1, (1, 2), so the two cannot form a basis.
  for (const auto& c : cases) {
    Solve solve;
    type(solve.s, c.problem);
    solve.s.StringGrid3.setCell(4, 0, "0");  // hidden text from a larger size: the build reads it
    solve.s.Memo1.append("earlier");
    try {
      tableau::Button3Click(solve.t, solve.s, solve.dialogs, ".");
      ADD_FAILURE() << c.name << ": solved";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), c.message) << c.name;
    }
    EXPECT_EQ(solve.steps(), 0) << c.name;
    EXPECT_EQ(solve.s.Memo1.lines(), std::vector<std::string>{"earlier"}) << c.name;
  }
}

TEST(SolveSteps, OneBoxPerStepShownAfterTheGridsHoldIt) {
  Solve solve;
  std::vector<std::string> valuesShown;
  std::vector<double> valuesHeld;
  // Runs inside showMessage, between one step and the next. It reads the sheet and the tableau at
  // that moment, so a box shown before the grids were written would be caught with old values.
  solve.dialogs.onMessage = [&](const std::string&) {
    valuesShown.push_back(solve.s.Edit1.text());
    // Row 0 holds the objective and column numS + 1 the right-hand sides, so this entry is the
    // objective value of the step just made.
    valuesHeld.push_back(solve.t.matrix[0][solve.t.numS + 1]);
    EXPECT_EQ(solve.s.StringGrid2.cell(0, 1), std::to_string(solve.t.basis[1]));
  };
  solve.run(kClassics[1].problem);  // Wyndor: two pivots from the slack basis
  ASSERT_EQ(solve.steps(), 2);
  EXPECT_EQ(solve.dialogs.messages.size(), 2u);
  // Each text shown must be the tableau's value at the same step, not just at the last. For Wyndor
  // the first step brings x2 to 6 and the value to 5·6 = 30, the second x1 to 2 and the value to
  // 36.
  for (std::size_t k = 0; k < valuesShown.size(); ++k) {
    EXPECT_EQ(valuesShown[k], number_text::floatToText(valuesHeld[k], "."));
  }
  EXPECT_EQ(valuesShown.back(), "36");
}

TEST(SolveSteps, NoBoxWhenTheStartIsOptimalOrHasNoSolution) {
  Solve optimalStart;
  // Minimising x1 + x2 from the slack basis, neither column can lower the value, so the list is
  // written at once from the starting rows.
  optimalStart.run({false, {"1", "1", "0", "0"}, {{"1", "0", "1", "0", "2"}, {"0", "1", "0", "1", "3"}}, {"3", "4"}, ""});
  EXPECT_TRUE(optimalStart.dialogs.messages.empty());
  EXPECT_EQ(optimalStart.s.Memo1.lines(), (std::vector<std::string>{"x[3]=2", "x[4]=3"}));

  Solve unbounded;
  // x1 improves the objective, but its column is -1 in both rows: nothing limits it, and the solve
  // ends before a first pivot. Here the list is compared unsorted, so the verdict must come before
  // its reason.
  unbounded.run({true, {"1", "0", "0"}, {{"-1", "1", "0", "1"}, {"-1", "0", "1", "2"}}, {"2", "3"}, ""});
  EXPECT_TRUE(unbounded.dialogs.messages.empty());
  EXPECT_EQ(unbounded.s.Memo1.lines(),
            (std::vector<std::string>{"No optimal solution", "Column x1 has no positive entry: z is unbounded."}));
}

TEST(SolveSteps, EmptyBasisCellEndsBeforeAnyStep) {
  Solve solve;
  solve.s.Memo1.append("earlier");
  TypedProblem p = kClassics[0].problem;
  // One index for two rows: type() writes only the cells it has texts for, so the second basis
  // cell stays empty. The solve must say so and return with Memo1 untouched.
  p.basis = {"3"};
  solve.run(p);
  EXPECT_EQ(solve.dialogs.messages, std::vector<std::string>{"Doplň indexy do bázy!"});
  EXPECT_EQ(solve.s.Memo1.lines(), std::vector<std::string>{"earlier"});
}

TEST(SolveSteps, NoSolutionDoesNotMarkTheNextSolve) {
  Solve solve;
  solve.run(kClassics[9].problem);
  // The same Tableau goes into the next solve, so a flag left set here would turn an optimal
  // problem into "No optimal solution". Memo1 is reused too and must not keep the two lines of
  // this solve.
  EXPECT_TRUE(solve.t.noSolution);
  type(solve.s, kClassics[0].problem);
  tableau::Button3Click(solve.t, solve.s, solve.dialogs, ".");
  EXPECT_EQ(solve.sortedList(), (std::vector<std::string>{"x[1]=2", "x[2]=2"}));
}

TEST(SolveRoundOff, DecimalDataLeaveExactZeros) {
  Solve solve;
  solve.run({true, {"0.1", "0.2", "0", "0"},
             {{"0.1", "0.3", "1", "0", "0.7"}, {"0.2", "0.1", "0", "1", "0.9"}}, {"3", "4"}, ""});
  // Covers the objective row 0 and the right-hand sides in column numS + 1. An entry must be
  // exactly zero or clearly not zero: a residue such as 1e-17 could be taken for a usable pivot or
  // an improving column.
  for (int i = 0; i <= solve.t.numR; ++i) {
    for (int j = 1; j <= solve.t.numS + 1; ++j) {
      const double x = solve.t.matrix[i][j];
      EXPECT_TRUE(x == 0 || std::fabs(x) > 1e-9) << "entry (" << i << ", " << j << ") = " << x;
    }
  }
  // Checked by hand: 0.1·4 + 0.3·1 = 0.7 and 0.2·4 + 0.1·1 = 0.9, with the value 0.1·4 + 0.2·1 =
  // 0.6.
  EXPECT_EQ(solve.sortedList(), (std::vector<std::string>{"x[1]=4", "x[2]=1"}));
  EXPECT_EQ(solve.s.Edit1.text(), "0.6");
}

TEST(SolveRoundOff, BasicColumnWithADecimalCostStartsAtZero) {
  Solve solve;
  // Both variables are basic and their columns are already unit columns, so the build only has to
  // clear their costs: 0.1 - 0.1·1 and 0.3 - 0.3·1 must show as "0", with no remainder of decimal
  // arithmetic.
  type(solve.s, {false, {"0.1", "0.3"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {"1", "2"}, ""});
  tableau::initialMatrix(solve.t, solve.s, solve.dialogs, ".");
  EXPECT_EQ(solve.s.StringGrid3.cell(1, 0), "0");
  EXPECT_EQ(solve.s.StringGrid3.cell(2, 0), "0");
}

// Every result is checked against the original data, never the code's steps.
TEST(SolveProperty, RandomProblemsEndWithAProvenAnswer) {
  const unsigned seed = testSeed();
  // Adds the seed to the message of each failure below, so that the same problems can be drawn
  // again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  int optimal = 0;
  int none = 0;
  for (int k = 0; k < 400; ++k) {
    const int rows = std::uniform_int_distribution<int>(2, 8)(rng);
    // Keeps rows plus structural variables within 20, the most columns the sheet can be set to: 8
    // rows leave room for at most 12.
    const int structural = std::uniform_int_distribution<int>(2, 20 - rows)(rng);
    Problem p = randomProblem(rng, rows, structural, false);
    const bool userBasis = k % 4 == 0;  // any distinct columns: canonical form first
    if (userBasis) {
      std::vector<int> cols(p.numS);
      for (int j = 0; j < p.numS; ++j) cols[j] = j + 1;
      std::shuffle(cols.begin(), cols.end(), rng);
      // The first entries of a shuffled 1 to numS are in range and distinct, so the one ground
      // left for refusing this basis is that its columns depend on each other.
      p.basis.assign(cols.begin(), cols.begin() + rows);
    }
    sheet::Sheet s;
    typeProblem(s, p);
    Tableau t;
    RecordingDialogs dialogs;
    try {
      tableau::Button3Click(t, s, dialogs, ".");
    } catch (const core::Error& e) {
      // A basis that came with the generated problem must be accepted. A shuffled one may be
      // refused, but only if solveBasis, working from the original data, cannot solve with it
      // either. Such a problem counts neither as optimal nor as none.
      ASSERT_TRUE(userBasis) << e.message();
      std::vector<double> zero(rows, 0.0);
      ASSERT_FALSE(solveBasis(p, p.basis, zero, false)) << "a regular basis was refused: " << e.message();
      continue;
    }
    // Takes the original problem and the final tableau and returns an empty text when the outcome
    // holds.
    const std::string fault = checkOutcome(p, t);
    ASSERT_EQ(fault, "") << "problem " << k << " of seed " << seed;
    (t.noSolution ? none : optimal) += 1;
    // "No optimal solution" and its reason, or one line per row.
    ASSERT_EQ(s.Memo1.lines().size(), t.noSolution ? 2u : static_cast<std::size_t>(rows));
  }
  // The generator gives both outcomes often; a run with only one would test little.
  EXPECT_GT(optimal, 40);
  EXPECT_GT(none, 40);
}

}  // namespace

// Going on from a tableau the user pivoted: the solve starts from it, not from
// the sheet, keeps the program it belongs to, and ends where a solve from the
// sheet ends.
TEST(SolveFrom, GoesOnFromTheGivenTableau) {
  const TypedProblem wyndor{true, {"3", "5", "0", "0", "0"},
                            {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
                            {"3", "4", "5"}, ""};
  Solve plain;
  plain.run(wyndor);

  Solve from;
  type(from.s, wyndor);
  tableau::initialMatrix(from.t, from.s, from.dialogs, ".");
  // A copy, so the pivot below leaves from.t at the starting tableau and only the argument of
  // Button3ClickFrom is ahead of it.
  tableau::ExactTableau pivoted = from.t.exact;
  tableau::pivot(pivoted, 2, 2);  // x2 enters row 2: one step short of the optimum
  const lp::Program program = from.t.program;
  // The sheet holds something else now: the solve must not read it.
  from.s.StringGrid3.setCell(1, 0, "1000");
  std::vector<lp::Step> steps;
  tableau::SolveHooks hooks;
  hooks.onStep = [&](const lp::Step& step, const Tableau&) { steps.push_back(step); };
  tableau::Button3ClickFrom(from.t, pivoted, from.s, from.dialogs, ".", hooks);
  // With x2 already in row 2, only the second of Wyndor's two pivots is left: x1 enters in row 3.
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].row, 3);
  EXPECT_EQ(steps[0].col, 1);
  EXPECT_EQ(from.t.exact, plain.t.exact);
  EXPECT_EQ(from.s.Memo1.lines(), plain.s.Memo1.lines());
  EXPECT_EQ(from.s.Edit1.text(), "36");
  // Had the solve built its program from the sheet again, the costs would now hold the 1000 typed
  // above.
  EXPECT_EQ(from.t.program.c, program.c);

  // From an optimal tableau: no step, the list at once.
  Solve optimal;
  type(optimal.s, wyndor);
  // optimal.t has had no initialMatrix call: the tableau passed in is enough to end with the full
  // list.
  tableau::Button3ClickFrom(optimal.t, plain.t.exact, optimal.s, optimal.dialogs, ".");
  EXPECT_EQ(optimal.steps(), 0);
  EXPECT_EQ(optimal.s.Memo1.lines(), plain.s.Memo1.lines());
}

namespace {

// The work of a solve on a thread of its own, its reports run back here in
// turn, as a window runs them.
tableau::LongWork onAnotherThread(int& runs) {
  // The returned object keeps a reference to the caller's counter, which must therefore outlive
  // it.
  tableau::LongWork work;
  work.run = [&runs](const std::function<void()>& w) {
    ++runs;
    // An exception that leaves a thread's function ends the program. It is caught on the thread,
    // kept here, and thrown again after join on the calling thread, where the caller's catch for
    // core::Error can see it.
    std::exception_ptr failure;
    std::thread([&] {
      try {
        w();
      } catch (...) {
        failure = std::current_exception();
      }
    }).join();
    if (failure) std::rethrow_exception(failure);
  };
  return work;
}

TEST(SolveThroughWork, TheBuildAndTheStepsOffTheSheetsThreadLeaveWhatTheyLeaveInPlace) {
  const struct {
    const char* name;
    std::function<void(TypedProblem&)> change;
  } cases[] = {
      {"a solve", [](TypedProblem&) {}},
      {"an empty cell written 0", [](TypedProblem& p) { p.rows[1][0] = ""; }},
      {"an empty basis cell", [](TypedProblem& p) { p.basis[1] = ""; }},
      {"an empty cell read before an empty basis cell", [](TypedProblem& p) {
         p.rows[0][1] = "";
         p.basis[2] = "";
       }},
      {"a bad number", [](TypedProblem& p) { p.rows[2][1] = "2..5"; }},
  };
  // Each case is solved twice from equal sheets, once in place and once through the hook. The
  // cases with empty or bad cells matter most: the build may already have written to the sheet
  // when it stops, and both ways must stop at the same point.
  for (const auto& c : cases) {
    TypedProblem p = kClassics[1].problem;
    c.change(p);
    Solve inPlace;
    Solve through;
    std::string inPlaceError;
    std::string throughError;
    type(inPlace.s, p);
    type(through.s, p);
    try {
      tableau::Button3Click(inPlace.t, inPlace.s, inPlace.dialogs, ".");
    } catch (const core::Error& e) {
      inPlaceError = e.message();
    }
    int runs = 0;
    tableau::SolveHooks hooks;
    hooks.work = onAnotherThread(runs);
    try {
      tableau::Button3Click(through.t, through.s, through.dialogs, ".", hooks);
    } catch (const core::Error& e) {
      throughError = e.message();
    }
    // Shows that the hook was really used. Without this check the comparisons below would hold
    // even if the solve ignored it and ran in place both times.
    EXPECT_GE(runs, 1) << c.name;
    // Both texts start empty, so equality also covers the case in which neither solve threw.
    EXPECT_EQ(throughError, inPlaceError) << c.name;
    EXPECT_EQ(through.dialogs.messages, inPlace.dialogs.messages) << c.name;
    EXPECT_EQ(through.s.Edit1.text(), inPlace.s.Edit1.text()) << c.name;
    EXPECT_EQ(through.s.Memo1.lines(), inPlace.s.Memo1.lines()) << c.name;
    // The grids are compared as well as the results because the build writes into them, for
    // example a 0 into an empty coefficient cell.
    EXPECT_EQ(through.s.StringGrid1.storedCells(), inPlace.s.StringGrid1.storedCells()) << c.name;
    EXPECT_EQ(through.s.StringGrid2.storedCells(), inPlace.s.StringGrid2.storedCells()) << c.name;
    EXPECT_EQ(through.s.StringGrid3.storedCells(), inPlace.s.StringGrid3.storedCells()) << c.name;
    EXPECT_EQ(through.s.StringGrid4.storedCells(), inPlace.s.StringGrid4.storedCells()) << c.name;
  }
}

}  // namespace
