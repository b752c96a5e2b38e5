/*
 * Checks how the text typed into the sheet's grids becomes the first simplex tableau, and how a
 * tableau is written back to the sheet. The fixture types a problem, runs tableau::initialMatrix
 * on it, and the tests compare the tableau's doubles and exact fractions, the cells left in the
 * sheet and the recorded dialogs. Tableau rows count from 1 with the objective in row 0; column 0
 * belongs to x0 and the last column is the right-hand side. A build that succeeds also writes its
 * objective row over the typed costs, so a test that builds again has to type the problem again
 * first.
 */
#include "tableau/tableau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/error.h"
#include "recording_dialogs.h"
#include "sheet_fixture.h"
#include "tableau/display.h"

namespace {

using tableau::Tableau;

// GoogleTest makes a new fixture object for each test, so sheet, tableau and dialogs start fresh
// there, but builds inside one test share them. Loops that build repeatedly rely on type() to put
// the problem in place again.
class Build : public ::testing::Test {
 protected:
  void build(const TypedProblem& p, const std::string& separator = ".") {
    type(s, p);
    tableau::initialMatrix(t, s, dialogs, separator);
  }
  // Runs a build that must throw and returns the error's text. failedEntry is cleared first, so a
  // failure that names no entry cannot show the one from an earlier call. A build that succeeds is
  // recorded as a test failure and yields an empty text.
  std::string expectFailure(const TypedProblem& p) {
    failedEntry.reset();
    try {
      build(p);
    } catch (const core::Error& e) {
      // The error is caught through its base class, so this cast tells a failed conversion of
      // typed text from a failure that belongs to no cell; for the latter failedEntry stays empty.
      if (const auto* entryError = dynamic_cast<const sheet::EntryError*>(&e)) failedEntry = entryError->entry();
      return e.message();
    }
    ADD_FAILURE() << "the build did not fail";
    return {};
  }
  sheet::Sheet s;
  Tableau t;
  RecordingDialogs dialogs;
  std::optional<sheet::Entry> failedEntry;  // the entry the last failure names
};

// The last text of each row is its right-hand side, and the final empty text is the entered
// constant. Basis 1, 2 gives the basic costs 3 and 2, so row 0 becomes 3*1 + 2*2 - 3 = 4, 3*1 +
// 2*1 - 2 = 3 and 3*4 + 2*6 = 24.
const TypedProblem kTextbook{false, {"3", "2"}, {{"1", "1", "4"}, {"2", "1", "6"}}, {"1", "2"}, ""};

TEST_F(Build, EmptyCellsReadAsZeroAndShowZero) {
  build({false, {"", ""}, {{"1", "", ""}, {"", "1", ""}}, {"1", "2"}, ""});
  EXPECT_EQ(t.matrix[0], (tableau::poleR{1, 0, 0, 0}));
  for (int j = 1; j <= 2; ++j) EXPECT_EQ(s.StringGrid3.cell(j, 0), "0");
  EXPECT_EQ(s.StringGrid4.cell(0, 1), "0");
  EXPECT_EQ(s.StringGrid1.cell(2, 1), "0");
  EXPECT_EQ(s.Edit1.text(), "0");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(t.inputError);
}

// Row 0 is c_B A - c for a minimisation and its negative for a maximisation, while the value stays
// c_B b - v in both: 24 without a constant, 24 - 5 = 19 with one. Rows 1 and 2 keep the typed
// numbers although x1 and x2 are not unit columns, because the build eliminates nothing.
TEST_F(Build, ObjectiveRowAndValue) {
  const struct {
    const char* name;
    bool maximise;
    const char* value;
    tableau::poleR row0;
  } cases[] = {
      {"min", false, "", {1, 4, 3, 24}},
      {"max negates the row, not the value", true, "", {1, -4, -3, 24}},
      {"entered constant", false, "5", {1, 4, 3, 19}},
  };
  for (const auto& c : cases) {
    TypedProblem p = kTextbook;
    p.maximise = c.maximise;
    p.value = c.value;
    build(p);
    EXPECT_EQ(t.matrix[0], c.row0) << c.name;
    EXPECT_EQ(t.matrix[1], (tableau::poleR{0, 1, 1, 4})) << c.name;
    EXPECT_EQ(t.matrix[2], (tableau::poleR{0, 2, 1, 6})) << c.name;
    EXPECT_EQ(t.basis, (std::vector<std::int8_t>{0, 1, 2})) << c.name;
  }
  EXPECT_EQ(s.StringGrid3.cell(1, 0), "4");
  EXPECT_EQ(s.Edit1.text(), "19");
  // With all costs zero the term c_B b vanishes and the entered 5 alone remains, which shows that
  // it counts with a minus sign.
  build({false, {"", ""}, {{"1", "0", "0"}, {"0", "1", "0"}}, {"1", "2"}, "5"});
  EXPECT_EQ(t.matrix[0][3], -5);
}

TEST_F(Build, DisplaysWithTheUsersSeparator) {
  build({false, {"1,5", "0"}, {{"1", "0", "2,5"}, {"0", "1", "1"}}, {"1", "2"}, ""}, ",");
  EXPECT_EQ(s.StringGrid4.cell(0, 1), "2,5");
  // 1,5 * 2,5 + 0 * 1 = 3,75.
  EXPECT_EQ(s.Edit1.text(), "3,75");
  tableau::showSolution(t, s, ",");
  EXPECT_EQ(s.Memo1.lines(), (std::vector<std::string>{"x[1]=2,5", "x[2]=1"}));
}

TEST_F(Build, BasisIndexZeroUsesTheObjectiveCellOfX0) {
  TypedProblem p = kTextbook;
  p.basis = {"0", "2"};
  type(s, p);
  s.StringGrid3.setCell(0, 0, "10");
  tableau::initialMatrix(t, s, dialogs, ".");
  // c(0) = 10 for row 1, c(2) = 2 for row 2.
  EXPECT_EQ(t.matrix[0], (tableau::poleR{1, 10 + 4 - 3, 10 + 2 - 2, 40 + 12}));
}

// The index is kept in a signed byte, so 300 becomes 300 - 256 = 44, while -128 and 127 are its
// ends and stay as they are. The indexes are stored before any cost is looked up: when -128 in row
// 1 fails, basis[2] already holds 127.
TEST_F(Build, BasisIndexKeepsItsLowEightBits) {
  TypedProblem p = kTextbook;
  p.basis = {"300", "2"};  // 300 is stored as 44, whose objective cell is empty
  EXPECT_EQ(expectFailure(p), "'' is not a valid floating point value");
  EXPECT_EQ(t.basis[1], 44);

  p.basis = {"-1", "2"};
  EXPECT_EQ(expectFailure(p), "List index out of bounds (-1)");
  EXPECT_EQ(t.basis[1], -1);

  p.basis = {"-128", "127"};
  EXPECT_EQ(expectFailure(p), "List index out of bounds (-128)");
  EXPECT_EQ(t.basis[2], 127);

  p.basis = {"1", "127"};  // far beyond the objective grid: an empty cell
  EXPECT_EQ(expectFailure(p), "'' is not a valid floating point value");
}

TEST_F(Build, BasisIndexAboveNumSReadsTextLeftFromALargerSize) {
  TypedProblem p = kTextbook;
  p.basis = {"4", "2"};
  type(s, p);
  s.StringGrid3.setCell(4, 0, "7");  // hidden: the grid shows columns 0 ... 2
  tableau::initialMatrix(t, s, dialogs, ".");
  EXPECT_EQ(t.matrix[0][3], 7 * 4 + 2 * 6);
}

// Row 1 is read whole before the empty index of row 2 is met, so its blank coefficient has already
// become 0 while the blanks further down are untouched.
TEST_F(Build, EmptyBasisCellStopsTheBuildAtThatRow) {
  build({false, {"1", "1"}, {{"1", "", "1"}, {"2", "", ""}, {"", "3", "3"}}, {"1", "", "2"}, "8"});
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Doplň indexy do bázy!"}));
  EXPECT_TRUE(t.inputError);
  EXPECT_EQ(s.StringGrid1.cell(2, 1), "0");  // row 1 was read
  EXPECT_EQ(s.StringGrid1.cell(2, 2), "");   // rows 2 and 3 were not
  EXPECT_EQ(s.StringGrid4.cell(0, 2), "");
  EXPECT_EQ(s.StringGrid1.cell(1, 3), "");
  EXPECT_EQ(s.Edit1.text(), "8");            // no redisplay
  EXPECT_EQ(s.StringGrid3.cell(1, 0), "1");
}

// Each failure carries the conversion's whole text, and a failed conversion
// of an entry names that entry, so that the window can point at it; a failure
// of no typed text (a computed sum, an index) names none.
TEST_F(Build, ConversionFailuresCarryTheWholeTextAndTheirEntry) {
  using Control = sheet::Entry::Control;
  // Long enough that a message cut to some fixed length would differ.
  const std::string longText(10000, '7');
  const struct {
    const char* name;
    TypedProblem problem;
    std::string message;
    std::optional<sheet::Entry> entry;
  } cases[] = {
      {"letter in a coefficient", {false, {"1", "1"}, {{"1", "x", "1"}, {"1", "1", "1"}}, {"1", "2"}, ""},
       "'x' is not a valid floating point value", sheet::Entry{Control::StringGrid1, 2, 1}},
      {"tab in a right-hand side", {false, {"1", "1"}, {{"1", "0", "1\t"}, {"0", "1", "1"}}, {"1", "2"}, ""},
       "'1\t' is not a valid floating point value", sheet::Entry{Control::StringGrid4, 0, 1}},
      {"NUL in the value", {false, {"1", "1"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {"1", "2"}, std::string("5\0", 2)},
       std::string("'5\0' is not a valid floating point value", 40), sheet::Entry{Control::Edit1, 0, 0}},
      {"basis not whole", {false, {"1", "1"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {"1.0", "2"}, ""},
       "'1.0' is not a valid integer value", sheet::Entry{Control::StringGrid2, 0, 1}},
      {"overflow in a cell", {false, {"1", "1"}, {{"1e400", "0", "1"}, {"0", "1", "1"}}, {"1", "2"}, ""},
       "Floating point overflow", sheet::Entry{Control::StringGrid1, 1, 1}},
      {"an objective coefficient", {false, {"1", "y"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {"1", "2"}, ""},
       "'y' is not a valid floating point value", sheet::Entry{Control::StringGrid3, 2, 0}},
      {"the cost of a basic variable beyond the size", {false, {"1", "1"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {"1", "3"}, ""},
       "'' is not a valid floating point value", sheet::Entry{Control::StringGrid3, 3, 0}},
      {"overflow in the objective row", {false, {"1e300", "1"}, {{"1e300", "0", "1"}, {"0", "1", "1"}}, {"1", "2"}, ""},
       "Floating point overflow", std::nullopt},
      {"a negative basis index", {false, {"1", "1"}, {{"1", "0", "1"}, {"0", "1", "1"}}, {"1", "-1"}, ""},
       "List index out of bounds (-1)", std::nullopt},
      {"a cell of ten thousand characters", {false, {"1", "1"}, {{longText + "x", "0", "1"}, {"0", "1", "1"}}, {"1", "2"}, ""},
       "'" + longText + "x' is not a valid floating point value", sheet::Entry{Control::StringGrid1, 1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(expectFailure(c.problem), c.message) << c.name;
    ASSERT_EQ(failedEntry.has_value(), c.entry.has_value()) << c.name;
    // Without an expected entry failedEntry is empty too, and must not be dereferenced below.
    if (!c.entry) continue;
    EXPECT_EQ(failedEntry->control, c.entry->control) << c.name;
    EXPECT_EQ(failedEntry->col, c.entry->col) << c.name;
    EXPECT_EQ(failedEntry->row, c.entry->row) << c.name;
  }
}

// Blanks become 0 one at a time as reading goes along, and the conversion that fails at row 2,
// column 2 does not undo them. The value box comes later, so it is still empty.
TEST_F(Build, FailureLeavesTheDefaultedCells) {
  EXPECT_EQ(expectFailure({false, {"1", "1"}, {{"", "", "2"}, {"", "z", "1"}}, {"1", "2"}, ""}),
            "'z' is not a valid floating point value");
  EXPECT_EQ(s.StringGrid1.cell(1, 1), "0");
  EXPECT_EQ(s.StringGrid1.cell(2, 1), "0");
  EXPECT_EQ(s.StringGrid1.cell(1, 2), "0");
  EXPECT_EQ(s.Edit1.text(), "");
}

TEST_F(Build, ReadsTheTextsExactly) {
  // 0.1 * 3 + (-0.3) is not 0 in doubles; read exactly, "0.1" is 1/10 and the
  // reduced cost of x1 is exactly 1/5 - 0, stored as the double nearest 0.2.
  build({false, {"0.1", "0.3"}, {{"3", "0", "1"}, {"0", "1", "2/3"}}, {"1", "2"}, "1e-400"});
  EXPECT_EQ(t.exact.m[0][1], mpq_class(1, 5));
  EXPECT_EQ(t.matrix[0][1], 0.2);
  EXPECT_EQ(t.exact.m[2][3], mpq_class(2, 3));
  EXPECT_EQ(s.StringGrid4.cell(0, 2), "0.666666666666667");
  // -10^-400 + 0.1 * 1 + 0.3 * 2/3: exact, and its double is 0.3.
  EXPECT_EQ(t.exact.m[0][3], mpq_class(3, 10) - mpq_class(mpz_class(1), mpz_class("1" + std::string(400, '0'))));
  EXPECT_EQ(s.Edit1.text(), "0.3");
  // 1e-400 lies below the smallest positive double, so a constant that passed through a double
  // would be 0 here.
  EXPECT_EQ(t.program.v, mpq_class(mpz_class(1), mpz_class("1" + std::string(400, '0'))));
  EXPECT_EQ(t.program.c, (std::vector<mpq_class>{mpq_class(1, 10), mpq_class(3, 10)}));
  EXPECT_EQ(tableau::startingTableau(t.program), t.exact);
}

TEST_F(Build, TypedRowCountReadsHiddenRows) {
  type(s, kTextbook);
  s.UpDownR.setBoxText("3");  // typed; the grids keep two rows
  tableau::initialMatrix(t, s, dialogs, ".");
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Doplň indexy do bázy!"}));
  s.StringGrid2.setCell(0, 3, "1");
  s.StringGrid1.setCell(1, 3, "5");
  tableau::initialMatrix(t, s, dialogs, ".");
  EXPECT_EQ(t.numR, 3);
  // The row count includes the heading row, so 3 means that two rows are still shown although the
  // build read three.
  EXPECT_EQ(s.StringGrid1.rowCount(), 3);
  EXPECT_EQ(s.StringGrid4.cell(0, 3), "0");
}

// The first build writes 4, 3 over the costs and 24 over the constant. Building again without
// typing takes these as input, so the result differs from the first.
TEST_F(Build, SecondBuildStartsFromTheWrittenBackRow) {
  build(kTextbook);
  const auto first = t.matrix[0];
  tableau::initialMatrix(t, s, dialogs, ".");
  EXPECT_NE(t.matrix[0], first);
  // Now c = (4, 3) and v = 24: row 0 = -c + c_B A, value -v + c_B b.
  EXPECT_EQ(t.matrix[0], (tableau::poleR{1, -4 + 4 + 6, -3 + 4 + 3, -24 + 16 + 18}));
}

TEST(Display, WritesNumbersAndListsTheSolution) {
  sheet::Sheet s;
  sheet::FormCreate(s);
  Tableau t;
  t.numR = 3;
  t.numS = 2;
  tableau::resize(t);
  t.matrix[0] = {1, -0.0, 1e20, 0.00001};
  t.matrix[1] = {0, 0.0001, 1.0 / 3, 2.5};
  t.matrix[2] = {0, 1, 2, -0.0};
  t.matrix[3] = {0, 3, 4, 7};
  t.basis = {0, 3, -1, 1};
  // With two variables in use, column 4 is outside the tableau and the display has to leave it
  // alone.
  s.StringGrid1.setCell(4, 1, "beyond");
  tableau::ShowTable(t, s, ".");
  EXPECT_EQ(s.StringGrid3.cell(1, 0), "0");
  EXPECT_EQ(s.StringGrid3.cell(2, 0), "1E20");
  EXPECT_EQ(s.Edit1.text(), "1E-5");
  EXPECT_EQ(s.StringGrid1.cell(1, 1), "0.0001");
  EXPECT_EQ(s.StringGrid1.cell(2, 1), "0.333333333333333");
  EXPECT_EQ(s.StringGrid4.cell(0, 2), "0");
  EXPECT_EQ(s.StringGrid2.cell(0, 2), "-1");
  EXPECT_EQ(s.StringGrid1.cell(4, 1), "beyond");
  EXPECT_EQ(s.StringGrid3.cell(0, 0), "1");
  EXPECT_EQ(s.StringGrid1.cell(0, 1), "0");

  s.Memo1.append("old line");
  tableau::showSolution(t, s, ".");
  // One line for each row, in row order and under that row's basis index, even a negative one. The
  // earlier line is gone, and the -0.0 of row 2 is written as 0.
  EXPECT_EQ(s.Memo1.lines(), (std::vector<std::string>{"x[3]=2.5", "x[-1]=0", "x[1]=7"}));
  t.noSolution = true;
  tableau::showSolution(t, s, ".");
  EXPECT_EQ(s.Memo1.lines(), (std::vector<std::string>{"No optimal solution"}));
}

}  // namespace
