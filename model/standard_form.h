// The standard form of a model, as a textbook builds it, and the program the
// tableau works on.
//
//  1. A row with a negative right-hand side is multiplied by -1 first, its
//     relation turned (<= becomes >=).
//  2. Each <= row gets a slack (+1), each >= row a surplus (-1) and an
//     artificial (+1), each = row an artificial (+1).
//  3. The columns: the model's variables, then the slacks and surpluses in
//     the order of their rows, then the artificials; named s1, s2 ..., e1 ...
//     and a1 ... in that order.
//  4. The starting basis: the slack of each <= row, the artificial of every
//     other row.
// Every row is then an equation A x = b with b >= 0, and the starting basis
// is a unit basis. The artificials cost nothing in the program itself: the
// method (two-phase or Big M, tableau/artificial_simplex.h) prices them.
//   max z = 3x1 + 5x2;  x1 <= 4;  2x2 <= 12;  3x1 + 2x2 >= 18
//     -> columns x1 x2 s1 s2 e1 a1, basis s1 s2 a1, artificials {6}
#pragma once

#include <string>
#include <vector>

#include "lp/program.h"
#include "model/model.h"

namespace model {

// The largest standard form the sheet holds.
inline constexpr int kMaxRows = 20;
inline constexpr int kMaxColumns = 20;

struct StandardForm {
  lp::Program program;                 // names and artificials set
  std::vector<std::string> rowLabels;  // the model's labels, "" for none
  std::vector<bool> flipped;           // row i was multiplied by -1
};

// Throws core::Error when the form is larger than the sheet, naming the count:
//   "The standard form needs 23 columns (3 variables, 10 slacks and surpluses,
//    10 artificials); the sheet holds at most 20"
//   "The model has 21 constraints; the sheet holds at most 20"
// and "The model has no constraint" for a model with no row.
[[nodiscard]] StandardForm standardForm(const Model& m);

// `p` without its artificial columns: the same feasible set, stated by
// equations over the model's variables, slacks and surpluses, for the
// solver formats (LP, MPS). Its basis is emptied: the rows of the
// artificials have no basic variable left.
[[nodiscard]] lp::Program withoutArtificials(const lp::Program& p);

}  // namespace model
