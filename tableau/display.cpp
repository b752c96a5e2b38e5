#include "tableau/display.h"

#include "number_text/number_text.h"

namespace tableau {

using number_text::floatToText;

void ShowTable(const Tableau& t, sheet::Sheet& sheet, std::string_view separator) {
  const int numR = t.numR;
  const int numS = t.numS;
  for (int j = 1; j <= numS; ++j) {
    for (int i = 1; i <= numR; ++i) {
      sheet.StringGrid1.setCell(j, i, floatToText(t.matrix[i][j], separator));
    }
    sheet.StringGrid3.setCell(j, 0, floatToText(t.matrix[0][j], separator));
  }
  sheet.Edit1.setText(floatToText(t.matrix[0][numS + 1], separator));
  for (int i = 1; i <= numR; ++i) {
    sheet.StringGrid4.setCell(0, i, floatToText(t.matrix[i][numS + 1], separator));
    sheet.StringGrid2.setCell(0, i, number_text::intToText(t.basis[i]));
  }
}

void showSolution(const Tableau& t, sheet::Sheet& sheet, std::string_view separator) {
  sheet.Memo1.clear();
  if (t.noSolution) {
    sheet.Memo1.append("No optimal solution");
    return;
  }
  for (int i = 1; i <= t.numR; ++i) {
    sheet.Memo1.append("x[" + number_text::intToText(t.basis[i]) + "]=" +
                       floatToText(t.matrix[i][t.numS + 1], separator));
  }
}

}  // namespace tableau
