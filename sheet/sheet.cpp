#include "sheet/sheet.h"

#include <string>
#include <utility>

namespace sheet {

void ChangeMatrix(Sheet& sheet, std::uint8_t rows, std::uint8_t cols) {
  sheet.UpDownR.setPosition(rows);
  sheet.UpDownS.setPosition(cols);
  sheet.StringGrid2.setRowCount(sheet.UpDownR.position() + 1);
  sheet.StringGrid3.setColCount(sheet.UpDownS.position() + 1);
  sheet.StringGrid4.setRowCount(sheet.UpDownR.position() + 1);
  sheet.StringGrid2.setCell(0, 0, "Báza");
  sheet.StringGrid4.setCell(0, 0, "b");
  sheet.StringGrid1.setRowCount(sheet.UpDownR.position() + 1);
  sheet.StringGrid1.setColCount(sheet.UpDownS.position() + 1);
}

void FormCreate(Sheet& sheet) {
  ChangeMatrix(sheet, 5, 5);
  sheet.RadioGroup1.setItemIndex(0);
  sheet.Edit1.clear();
  sheet.StringGrid3.setCell(0, 0, "1");
  // Every constraint row the sheet can show gets its x0 zero now, row 20
  // included, so that the start state matches the state after a clear.
  for (int i = 1; i <= kMaxSize; ++i) sheet.StringGrid1.setCell(0, i, "0");
  // All headers, so that they are in place when the grid grows.
  // Appending in place: GCC 12 sees a false overlap (-Wrestrict) in
  // "x" + std::to_string(k) once it is inlined into a Release build.
  for (int k = 0; k <= kMaxSize; ++k) {
    std::string header = "x";
    header += std::to_string(k);
    sheet.StringGrid1.setCell(k, 0, std::move(header));
  }
}

void Button4Click(Sheet& sheet) {
  sheet.Memo1.clear();
  sheet.Edit1.clear();
  for (int j = 1; j <= sheet.UpDownS.max(); ++j) sheet.StringGrid3.blankColumn(j);
  for (int i = 1; i <= sheet.UpDownR.max(); ++i) {
    sheet.StringGrid1.blankRow(i);
    sheet.StringGrid1.setCell(0, i, "0");
    sheet.StringGrid2.blankRow(i);
    sheet.StringGrid4.blankRow(i);
  }
  ChangeMatrix(sheet, static_cast<std::uint8_t>(sheet.UpDownR.position()),
               static_cast<std::uint8_t>(sheet.UpDownS.position()));
}

Sheet detachedCopy(const Sheet& sheet) {
  Sheet copy = sheet;
  for (TextGrid* grid : {&copy.StringGrid1, &copy.StringGrid2, &copy.StringGrid3, &copy.StringGrid4}) {
    grid->setListener(nullptr);
  }
  copy.Edit1.setOnChange(nullptr);
  copy.RadioGroup1.setOnChange(nullptr);
  copy.UpDownR.setOnChange(nullptr);
  copy.UpDownS.setOnChange(nullptr);
  copy.Memo1.setOnChange(nullptr);
  return copy;
}

void copyCellTexts(const Sheet& from, Sheet& to) {
  const std::pair<const TextGrid*, TextGrid*> grids[] = {{&from.StringGrid1, &to.StringGrid1},
                                                          {&from.StringGrid2, &to.StringGrid2},
                                                          {&from.StringGrid3, &to.StringGrid3},
                                                          {&from.StringGrid4, &to.StringGrid4}};
  for (const auto& [source, target] : grids) {
    for (const auto& [at, text] : source->storedCells()) {
      if (target->cell(at.second, at.first) != text) target->setCell(at.second, at.first, text);
    }
  }
  if (to.Edit1.text() != from.Edit1.text()) to.Edit1.setText(from.Edit1.text());
}

}  // namespace sheet
