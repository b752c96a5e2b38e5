// The double-precision steps the solve used before it became exact, kept here
// only so that the benchmark can time the exact solve beside them. Tolerances
// of 1e-9 times the largest starting entry of each kind decide every zero;
// they give wrong verdicts on data of widely spread magnitude, which is why
// the product no longer uses them.
#pragma once

#include <cstdint>
#include <vector>

#include "tableau/exact_simplex.h"

namespace double_simplex {

using tableau::Pricing;
using poleR = std::vector<double>;
using poleR2 = std::vector<poleR>;

inline constexpr double kRelativeTolerance = 1e-9;
inline constexpr double kRoundOff = 1e-12;

struct Tolerances {
  double pivot = 0;
  double rhs = 0;
  double objective = 0;
};

struct StepState {
  int pivotRow = 0;
  int pivotCol = 0;
  int swapWith = 0;
  Tolerances tolerances;
  Pricing pricing = Pricing::SteepestEdge;
};

struct Tableau {
  std::uint8_t numR = 0;
  std::uint8_t numS = 0;
  poleR2 matrix;
  std::vector<std::int8_t> basis;
  bool noSolution = false;
  bool maximise = false;
  StepState steps;
};

[[nodiscard]] long double sumWithoutRoundOff(long double a, long double b);
void checkBasis(Tableau& t);
[[nodiscard]] bool optimal(Tableau& t);
void RowRule(Tableau& t);
void Transformation(Tableau& t);

// Steps until optimal or no solution; the number of pivots.
int solve(Tableau& t);

}  // namespace double_simplex
