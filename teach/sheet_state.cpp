#include "teach/sheet_state.h"

#include "tableau/tableau.h"

namespace teach {
namespace {

GridState captureGrid(const sheet::TextGrid& grid) {
  return {grid.colCount(), grid.rowCount(), grid.storedCells()};
}

void restoreGrid(sheet::TextGrid& grid, const GridState& state) {
  grid.setColCount(state.cols);
  grid.setRowCount(state.rows);
  // Blank what the state does not hold first; a copy, since blanking erases.
  const auto stored = grid.storedCells();
  for (const auto& [at, text] : stored) {
    if (!state.cells.contains(at)) grid.setCell(at.second, at.first, {});
  }
  for (const auto& [at, text] : state.cells) grid.setCell(at.second, at.first, text);
}

SpinnerState captureSpinner(const sheet::Spinner& spinner) {
  return {spinner.storedPosition(), spinner.boxText()};
}

void restoreSpinner(sheet::Spinner& spinner, const SpinnerState& state) {
  // setPosition rewrites the box when the position moves, so the box text
  // goes back second.
  spinner.setPosition(state.position);
  spinner.setBoxText(state.boxText);
}

}  // namespace

SheetState capture(const sheet::Sheet& sheet) {
  SheetState s;
  s.StringGrid1 = captureGrid(sheet.StringGrid1);
  s.StringGrid2 = captureGrid(sheet.StringGrid2);
  s.StringGrid3 = captureGrid(sheet.StringGrid3);
  s.StringGrid4 = captureGrid(sheet.StringGrid4);
  s.Edit1 = sheet.Edit1.text();
  s.RadioGroup1 = sheet.RadioGroup1.itemIndex();
  s.UpDownR = captureSpinner(sheet.UpDownR);
  s.UpDownS = captureSpinner(sheet.UpDownS);
  s.Memo1 = sheet.Memo1.lines();
  return s;
}

void restore(sheet::Sheet& sheet, const SheetState& state) {
  restoreSpinner(sheet.UpDownR, state.UpDownR);
  restoreSpinner(sheet.UpDownS, state.UpDownS);
  restoreGrid(sheet.StringGrid1, state.StringGrid1);
  restoreGrid(sheet.StringGrid2, state.StringGrid2);
  restoreGrid(sheet.StringGrid3, state.StringGrid3);
  restoreGrid(sheet.StringGrid4, state.StringGrid4);
  sheet.Edit1.setText(state.Edit1);
  sheet.RadioGroup1.setItemIndex(state.RadioGroup1);
  if (sheet.Memo1.lines() != state.Memo1) {
    sheet.Memo1.clear();
    for (const auto& line : state.Memo1) sheet.Memo1.append(line);
  }
}

std::optional<tableau::Tableau> buildOnCopy(const sheet::Sheet& sheet, core::UserDialogs& dialogs,
                                            std::string_view separator, tableau::Pricing pricing) {
  // The build writes "0" into empty cells and the tableau back into the
  // grids: let it do so on a copy that tells no view.
  sheet::Sheet copy = sheet::detachedCopy(sheet);
  tableau::Tableau t;
  t.pricing = pricing;
  tableau::initialMatrix(t, copy, dialogs, separator);
  if (t.inputError) return std::nullopt;
  return t;
}

}  // namespace teach
