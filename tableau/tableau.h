// The simplex tableau in memory and its starting form.
//
//   row 0:  1 | objective row entries 1 ... numS        | objective value
//   row i:  0 | a_i1 ... a_i,numS                       | b_i
//
// basis[i] is the index k of the variable xk basic in row i (basis[0] = 0, x0
// being the objective variable). After a build, row 0 holds z_j - c_j of the
// chosen basis for "min" and c_j - z_j for "max"; its last entry holds
// -v + sum of c(basis[i]) * b_i, v being the constant entered in Edit1.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/user_dialogs.h"
#include "sheet/sheet.h"

namespace tableau {

using poleR = std::vector<double>;
using poleR2 = std::vector<poleR>;

// How the primal simplex picks the entering column among the improving ones.
enum class Pricing {
  LargestCoefficient,  // Dantzig: the largest objective-row entry
  LargestImprovement,  // the largest gain of the objective in one step
  SteepestEdge,        // the largest entry per unit length of its edge
};

// The zero tests of the step rules, scaled to the starting tableau's data.
struct Tolerances {
  double pivot = 0;      // |a_ij| at most this is no pivot candidate
  double rhs = 0;        // b_i below -rhs is infeasible, at most rhs degenerate
  double objective = 0;  // an objective-row entry above this improves
};

// What the step operations hand on to each other within one solve.
struct StepState {
  int pivotRow = 0;
  int pivotCol = 0;
  int swapWith = 0;  // a canonical-form pivot outside its row: the row to swap basics with
  Tolerances tolerances;
  Pricing pricing = Pricing::SteepestEdge;
};

struct Tableau {
  std::uint8_t numR = 0;
  std::uint8_t numS = 0;
  poleR2 matrix;
  std::vector<std::int8_t> basis;
  bool noSolution = false;
  bool inputError = false;
  bool maximise = false;  // the type the last build applied
  StepState steps;
};

// An update a + b whose result is below kRoundOff of its larger operand is
// cancellation noise and is taken as an exact 0: the grids then show 0 where
// exact arithmetic gives 0 (0.1 as typed minus 0.1 as stored, say).
inline constexpr double kRoundOff = 1e-12;
[[nodiscard]] long double sumWithoutRoundOff(long double a, long double b);

// Resizes basis to numR + 1 entries and matrix to numR + 1 rows of numS + 2
// entries each; kept entries stay, new ones are zero.
void resize(Tableau& t);

// Builds the starting tableau from the sheet and writes it back (ShowTable).
// Empty cells read are written "0" first. An empty basis cell shows
// "Doplň indexy do bázy!", sets inputError and ends the build. A bad number
// throws core::Error with the conversion's text; a negative basis index
// "List index out of bounds (<index>)". All arithmetic is extended precision,
// rounded once per stored entry.
//   objective 3, 2; rows (1, 1 | 4), (2, 1 | 6); basis 1, 2; "min"
//     -> row 0 = 4, 3 | 24
void initialMatrix(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                   std::string_view separator);

}  // namespace tableau
