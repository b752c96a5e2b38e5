/*
 * Checks the sheet's grids, spinners and clear button by setting texts and sizes and reading them
 * back. The StartedSheet tests begin with FormCreate, then resize with ChangeMatrix, which changes
 * how much of each grid counts as shown but keeps the cells outside it. A grid's count includes
 * its header line, so a position of 5 goes with a count of 6. The Spinner and TextGrid tests build
 * those types directly, with limits and sizes of their own.
 */
#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"

namespace {

using sheet::Sheet;

class StartedSheet : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so no test sees entries or sizes left by
  // another.
  void SetUp() override { sheet::FormCreate(s); }
  Sheet s;
};

TEST_F(StartedSheet, StartState) {
  EXPECT_EQ(s.UpDownR.position(), 5);
  EXPECT_EQ(s.UpDownS.position(), 5);
  EXPECT_EQ(s.UpDownR.boxText(), "5");
  EXPECT_EQ(s.RadioGroup1.itemIndex(), 0);
  EXPECT_EQ(s.Edit1.text(), "");
  EXPECT_EQ(s.StringGrid1.colCount(), 6);
  EXPECT_EQ(s.StringGrid1.rowCount(), 6);
  EXPECT_EQ(s.StringGrid2.rowCount(), 6);
  EXPECT_EQ(s.StringGrid3.colCount(), 6);
  EXPECT_EQ(s.StringGrid4.rowCount(), 6);
  // Headers are checked up to x20 though only 6 columns count as shown: the start writes them for
  // the largest size, so growing the grid finds them in place.
  for (int k = 0; k <= 20; ++k) EXPECT_EQ(s.StringGrid1.cell(k, 0), "x" + std::to_string(k));
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(s.StringGrid1.cell(0, i), "0");
  EXPECT_EQ(s.StringGrid1.cell(1, 1), "");
  EXPECT_EQ(s.StringGrid2.cell(0, 0), "Báza");
  EXPECT_EQ(s.StringGrid4.cell(0, 0), "b");
  EXPECT_EQ(s.StringGrid3.cell(0, 0), "1");
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(s.StringGrid3.cell(j, 0), "");
}

TEST_F(StartedSheet, HiddenCellsSurviveShrinkingAndGrowing) {
  sheet::ChangeMatrix(s, 5, 8);
  EXPECT_EQ(s.StringGrid1.colCount(), 9);
  EXPECT_EQ(s.StringGrid1.cell(8, 0), "x8");  // written at start, shown now
  s.StringGrid1.setCell(8, 3, "7,5");
  s.StringGrid3.setCell(8, 0, "2");
  sheet::ChangeMatrix(s, 5, 5);
  EXPECT_EQ(s.StringGrid1.colCount(), 6);
  sheet::ChangeMatrix(s, 5, 8);
  EXPECT_EQ(s.StringGrid1.cell(8, 3), "7,5");
  EXPECT_EQ(s.StringGrid3.cell(8, 0), "2");
}

TEST_F(StartedSheet, ChangeMatrixClampsToTheSpinnerLimits) {
  // 1 is below the lower limit and becomes 2, 25 is above the upper and becomes 20. The counts
  // follow the clamped values: 2 + 1 = 3 rows, 20 + 1 = 21 columns.
  sheet::ChangeMatrix(s, 1, 25);
  EXPECT_EQ(s.UpDownR.position(), 2);
  EXPECT_EQ(s.UpDownS.position(), 20);
  EXPECT_EQ(s.StringGrid1.rowCount(), 3);
  EXPECT_EQ(s.StringGrid1.colCount(), 21);
  EXPECT_EQ(s.StringGrid2.rowCount(), 3);
  EXPECT_EQ(s.StringGrid3.colCount(), 21);
  EXPECT_EQ(s.StringGrid4.rowCount(), 3);
  sheet::ChangeMatrix(s, 255, 0);
  EXPECT_EQ(s.UpDownR.position(), 20);
  EXPECT_EQ(s.UpDownS.position(), 2);
}

TEST_F(StartedSheet, ClearErasesEveryEntryAndKeepsTheFixedTexts) {
  sheet::ChangeMatrix(s, 20, 20);
  for (int i = 1; i <= 20; ++i) {
    // Starts at column 0, so the "0" expected there later must have been written back by the
    // clear, not left from the start.
    for (int j = 0; j <= 20; ++j) s.StringGrid1.setCell(j, i, "9");
    s.StringGrid2.setCell(0, i, "1");
    s.StringGrid4.setCell(0, i, "4");
  }
  for (int j = 1; j <= 20; ++j) s.StringGrid3.setCell(j, 0, "3");
  // Column 25 lies past the largest size, so a clear that stopped at column 20 would leave this
  // text behind.
  s.StringGrid1.setCell(25, 4, "beyond the columns");
  s.Edit1.setText("12");
  s.Memo1.append("x[1]=2");
  s.RadioGroup1.setItemIndex(1);
  sheet::ChangeMatrix(s, 3, 4);  // entries at 20 x 20 are hidden now, yet erased

  sheet::Button4Click(s);

  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(s.StringGrid1.cell(0, i), "0");
    for (int j = 1; j <= 20; ++j) EXPECT_EQ(s.StringGrid1.cell(j, i), "");
    EXPECT_EQ(s.StringGrid2.cell(0, i), "");
    EXPECT_EQ(s.StringGrid4.cell(0, i), "");
  }
  EXPECT_EQ(s.StringGrid1.cell(25, 4), "");
  for (int j = 1; j <= 20; ++j) EXPECT_EQ(s.StringGrid3.cell(j, 0), "");
  for (int k = 0; k <= 20; ++k) EXPECT_EQ(s.StringGrid1.cell(k, 0), "x" + std::to_string(k));
  EXPECT_EQ(s.StringGrid3.cell(0, 0), "1");
  EXPECT_EQ(s.StringGrid2.cell(0, 0), "Báza");
  EXPECT_EQ(s.StringGrid4.cell(0, 0), "b");
  EXPECT_EQ(s.Edit1.text(), "");
  EXPECT_TRUE(s.Memo1.lines().empty());
  // The choice of maximum or minimum and the size are not entries: the clear leaves them as they
  // were set.
  EXPECT_EQ(s.RadioGroup1.itemIndex(), 1);
  EXPECT_EQ(s.UpDownR.position(), 3);
  EXPECT_EQ(s.UpDownS.position(), 4);
}

TEST(Spinner, TypedTextCountsWhenValidAndWithinTheLimits) {
  sheet::Spinner spin(2, 20, 5);
  const struct {
    const char* typed;
    int position;
  } cases[] = {{"7", 7}, {"abc", 7}, {"21", 7}, {"1", 7}, {" 9", 9}, {"", 9}, {"$A", 10}};
  // One spinner takes the texts in turn, so a refused text shows as the position of the case
  // before: "abc", "21" and "1" leave 7, the empty text leaves 9. "$A" is read as hexadecimal 10.
  for (const auto& c : cases) {
    spin.setBoxText(c.typed);
    EXPECT_EQ(spin.position(), c.position) << "typed '" << c.typed << "'";
  }
}

TEST(Spinner, SettingTheStoredPositionKeepsTheTypedText) {
  sheet::Spinner spin(2, 20, 5);
  spin.setBoxText("7");
  spin.setPosition(5);  // the position last stored: nothing changes
  EXPECT_EQ(spin.boxText(), "7");
  EXPECT_EQ(spin.position(), 7);
  // 30 is clamped to 20, which differs from the stored 5, so this call does replace the typed
  // text.
  spin.setPosition(30);
  EXPECT_EQ(spin.position(), 20);
  EXPECT_EQ(spin.boxText(), "20");
}

TEST(Spinner, ArrowsMoveFromTheReadPositionAndStopAtTheLimits) {
  sheet::Spinner spin(2, 20, 19);
  int changes = 0;
  spin.setOnChange([&] { ++changes; });
  EXPECT_TRUE(spin.stepUp());
  EXPECT_FALSE(spin.stepUp());
  EXPECT_EQ(spin.position(), 20);
  EXPECT_EQ(changes, 1);
  // The step down starts from the typed 3, not from the 20 reached by the arrows: 3 - 1 = 2, the
  // lower limit, where the next step is refused.
  spin.setBoxText("3");
  EXPECT_TRUE(spin.stepDown());
  EXPECT_EQ(spin.boxText(), "2");
  EXPECT_FALSE(spin.stepDown());
}

TEST(TextGrid, NegativeAddressIsAnIndexError) {
  sheet::TextGrid grid(3, 3);
  try {
    (void)grid.cell(-1, 0);
    // Reached only if the read did not throw; without it a successful read would pass the test.
    ADD_FAILURE() << "read cell (-1, 0)";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), "List index out of bounds (-1)");
  }
  EXPECT_EQ(grid.cell(127, 0), "");  // far beyond the columns: never written, empty
}

TEST(TextGrid, BlankColumnStopsAtTheRowCount) {
  sheet::TextGrid grid(3, 2);
  grid.setCell(1, 1, "a");
  // Row 4 is outside the 2 rows of the grid but is stored all the same.
  grid.setCell(1, 4, "hidden");
  grid.blankColumn(1);
  EXPECT_EQ(grid.cell(1, 1), "");
  EXPECT_EQ(grid.cell(1, 4), "hidden");
}

}  // namespace
