// Wyndor's problem typed into a sheet, for the window tests: max 3 x1 + 5 x2
// with x1 + x3 = 4, 2 x2 + x4 = 12, 3 x1 + 2 x2 + x5 = 18 and the slack basis
// x3, x4, x5; two steps to the optimum 36.
#pragma once

#include <string>

#include "sheet/sheet.h"

inline void typeWyndor(sheet::Sheet& s) {
  sheet::ChangeMatrix(s, 3, 5);
  s.RadioGroup1.setItemIndex(1);
  const char* c[] = {"3", "5", "0", "0", "0"};
  const char* a[3][6] = {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}};
  for (int j = 1; j <= 5; ++j) s.StringGrid3.setCell(j, 0, c[j - 1]);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 5; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
    s.StringGrid4.setCell(0, i, a[i - 1][5]);
    s.StringGrid2.setCell(0, i, std::to_string(i + 2));
  }
}
