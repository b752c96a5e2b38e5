#include "tableau/tableau.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "number_text/number_text.h"
#include "tableau/display.h"

namespace tableau {
namespace {

using number_text::storeDouble;
using number_text::textToFloat;

// Reads a cell as a number: an empty cell is first written "0".
long double readCell(sheet::TextGrid& grid, int col, int row, std::string_view separator) {
  if (grid.cell(col, row).empty()) grid.setCell(col, row, "0");
  return textToFloat(grid.cell(col, row), separator);
}

}  // namespace

long double sumWithoutRoundOff(long double a, long double b) {
  const long double sum = a + b;
  const long double larger = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(sum) <= kRoundOff * larger ? 0.0L : sum;
}

void resize(Tableau& t) {
  t.basis.resize(t.numR + 1u);
  t.matrix.resize(t.numR + 1u);
  for (auto& row : t.matrix) row.resize(t.numS + 2u);
}

void initialMatrix(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                   std::string_view separator) {
  t.inputError = false;
  t.numR = static_cast<std::uint8_t>(sheet.UpDownR.position());
  t.numS = static_cast<std::uint8_t>(sheet.UpDownS.position());
  resize(t);
  const int numR = t.numR;
  const int numS = t.numS;
  t.basis[0] = 0;
  t.matrix[0][0] = 1;

  for (int i = 1; i <= numR; ++i) {
    const std::string& basisText = sheet.StringGrid2.cell(0, i);
    if (basisText.empty()) {
      dialogs.showMessage("Doplň indexy do bázy!");
      t.inputError = true;
      return;
    }
    // Only the low 8 bits of the index remain, read as signed.
    t.basis[i] = static_cast<std::int8_t>(number_text::textToInt(basisText));
    t.matrix[i][numS + 1] = storeDouble(readCell(sheet.StringGrid4, 0, i, separator));
    for (int j = 1; j <= numS; ++j) {
      t.matrix[i][j] = storeDouble(readCell(sheet.StringGrid1, j, i, separator));
    }
  }

  const std::string& value = sheet.Edit1.text();
  t.matrix[0][numS + 1] = value.empty() ? 0.0 : storeDouble(-textToFloat(value, separator));

  for (int j = 1; j <= numS; ++j) {
    t.matrix[0][j] = storeDouble(-readCell(sheet.StringGrid3, j, 0, separator));
  }

  // Row 0 becomes z_j - c_j: add c(basic variable) times each constraint row.
  // c(k) is read from the objective grid each time, at the basic variable's
  // own column, so a basis index of 0 uses the "1" of cell (0, 0).
  for (int j = 1; j <= numS + 1; ++j) {
    for (int i = 1; i <= numR; ++i) {
      const long double c = textToFloat(sheet.StringGrid3.cell(t.basis[i], 0), separator);
      t.matrix[0][j] = storeDouble(sumWithoutRoundOff(c * t.matrix[i][j], t.matrix[0][j]));
    }
  }

  t.maximise = sheet.RadioGroup1.itemIndex() == 1;
  if (t.maximise) {
    for (int j = 1; j <= numS; ++j) t.matrix[0][j] = -t.matrix[0][j];
  }

  ShowTable(t, sheet, separator);
}

}  // namespace tableau
