// The simplex tableau in memory and its starting form.
//
//   row 0:  1 | objective row entries 1 ... numS        | objective value
//   row i:  0 | a_i1 ... a_i,numS                       | b_i
//
// basis[i] is the index k of the variable xk basic in row i (basis[0] = 0, x0
// being the objective variable). After a build, row 0 holds z_j - c_j of the
// chosen basis for "min" and c_j - z_j for "max"; its last entry holds
// -v + sum of c(basis[i]) * b_i, v being the constant entered in Edit1.
//
// The tableau is held twice: `exact` in rationals, on which every step works,
// and `matrix` in doubles, each entry the nearest double of its exact value,
// which is what the grids show in the decimal view.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "sheet/sheet.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"

namespace tableau {

using poleR = std::vector<double>;
using poleR2 = std::vector<poleR>;

struct Tableau {
  std::uint8_t numR = 0;
  std::uint8_t numS = 0;
  poleR2 matrix;
  std::vector<std::int8_t> basis;
  bool noSolution = false;
  bool inputError = false;
  bool maximise = false;  // the type the last build applied
  ExactTableau exact;     // the same tableau exactly; empty when only matrix was filled (a load)
  lp::Program program;    // the program as the last build read it from the sheet
  lp::Outcome outcome;    // the outcome of the last solve
  Pricing pricing = Pricing::SteepestEdge;
};

// Resizes basis to numR + 1 entries and matrix to numR + 1 rows of numS + 2
// entries each; kept entries stay, new ones are zero. The exact tableau no
// longer describes matrix and is emptied.
void resize(Tableau& t);

// Sets numR, numS, basis and matrix from t.exact: every entry of matrix
// becomes the nearest double of its exact value. Throws core::Error
// "Floating point overflow" for a value beyond the double range.
void matrixFromExact(Tableau& t);

// Whether t.exact holds the tableau that matrix shows (same size; used by the
// fractions view, which otherwise shows the doubles' own values).
[[nodiscard]] bool hasExact(const Tableau& t);

// Builds the starting tableau from the sheet and writes it back (ShowTable).
// Empty cells read are written "0" first. An empty basis cell shows
// "Doplň indexy do bázy!", sets inputError and ends the build. A bad number
// throws core::Error with the conversion's text; a negative basis index
// "List index out of bounds (<index>)"; a value, typed or computed, beyond the
// double range "Floating point overflow". The cell texts are read exactly
// ("0.1" is 1/10, "2/3" is 2/3) and the arithmetic is exact: t.exact holds
// the starting tableau, t.program the program read, and matrix their nearest
// doubles.
//   objective 3, 2; rows (1, 1 | 4), (2, 1 | 6); basis 1, 2; "min"
//     -> row 0 = 4, 3 | 24
void initialMatrix(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                   std::string_view separator);

}  // namespace tableau
