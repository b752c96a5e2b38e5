// Filling the sheet as a user would, for the tests.
#pragma once

#include <string>
#include <vector>

#include "sheet/sheet.h"

struct TypedProblem {
  bool maximise = false;
  std::vector<std::string> objective;             // cells (1, 0) ...
  std::vector<std::vector<std::string>> rows;     // coefficients..., right-hand side
  std::vector<std::string> basis;
  std::string value;                              // Edit1
};

// A started sheet sized to the problem, holding its texts.
inline void type(sheet::Sheet& s, const TypedProblem& p) {
  sheet::FormCreate(s);
  const auto numR = static_cast<int>(p.rows.size());
  const auto numS = static_cast<int>(p.objective.size());
  sheet::ChangeMatrix(s, static_cast<std::uint8_t>(numR), static_cast<std::uint8_t>(numS));
  s.RadioGroup1.setItemIndex(p.maximise ? 1 : 0);
  for (int j = 1; j <= numS; ++j) s.StringGrid3.setCell(j, 0, p.objective[j - 1]);
  for (int i = 1; i <= numR; ++i) {
    const auto& row = p.rows[i - 1];
    for (int j = 1; j <= numS; ++j) s.StringGrid1.setCell(j, i, row[j - 1]);
    s.StringGrid4.setCell(0, i, row[numS]);
    if (i - 1 < static_cast<int>(p.basis.size())) s.StringGrid2.setCell(0, i, p.basis[i - 1]);
  }
  s.Edit1.setText(p.value);
}
