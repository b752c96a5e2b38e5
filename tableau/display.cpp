/*
 * Turns a tableau into text for the sheet's grids, edit box and memo. Both writers get every
 * number through one formatter, so the grids and the solution list agree on separator and on
 * decimals or fractions. The tableau is only read.
 */
#include "tableau/display.h"

#include <cmath>

#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "tableau/outcome_text.h"

namespace tableau {

using number_text::floatToText;

std::string entryText(const Tableau& t, int i, int j, std::string_view separator, bool fractions) {
  const double x = t.matrix[i][j];
  // Infinities and NaN have no rational value, so they keep the decimal path even in the fractions
  // view.
  if (!fractions || !std::isfinite(x)) return floatToText(x, separator);
  // The exact entry where it is the one matrix holds; else the double's own value.
  if (hasExact(t) && number_text::nearestDouble(t.exact.m[i][j]) == x) {
    return number_text::fractionViewText(t.exact.m[i][j], separator);
  }
  // The double 0.1, for instance, is not exactly 1/10: its denominator is a power of two.
  return number_text::rationalToText(mpq_class(x), separator);
}

void ShowTable(const Tableau& t, sheet::Sheet& sheet, std::string_view separator, bool fractions) {
  const int numR = t.numR;
  const int numS = t.numS;
  for (int j = 1; j <= numS; ++j) {
    for (int i = 1; i <= numR; ++i) {
      // The column comes first here, while entryText takes the row first.
      sheet.StringGrid1.setCell(j, i, entryText(t, i, j, separator, fractions));
    }
    sheet.StringGrid3.setCell(j, 0, entryText(t, 0, j, separator, fractions));
  }
  sheet.Edit1.setText(entryText(t, 0, numS + 1, separator, fractions));
  for (int i = 1; i <= numR; ++i) {
    sheet.StringGrid4.setCell(0, i, entryText(t, i, numS + 1, separator, fractions));
    sheet.StringGrid2.setCell(0, i, number_text::intToText(t.basis[i]));
  }
}

void showSolution(const Tableau& t, sheet::Sheet& sheet, std::string_view separator, bool fractions) {
  sheet.Memo1.clear();
  if (t.noSolution) {
    sheet.Memo1.append("No optimal solution");
    // The proof the solve found, in words.
    if (const std::string reason = outcomeReason(t.outcome); !reason.empty()) sheet.Memo1.append(reason);
    return;
  }
  // Lines follow row order, not variable order; nonbasic variables, zero in this solution, get no
  // line.
  for (int i = 1; i <= t.numR; ++i) {
    sheet.Memo1.append("x[" + number_text::intToText(t.basis[i]) + "]=" +
                       entryText(t, i, t.numS + 1, separator, fractions));
  }
}

}  // namespace tableau
