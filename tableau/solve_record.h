// The record of one solve: the program, every tableau shown, every step and
// the outcome. The writers of worked solutions and the command line take it.
#pragma once

#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"

namespace tableau {

struct WorkedSolution {
  lp::Program program;                 // the program as solved
  std::vector<ExactTableau> tableaux;  // [0] the starting tableau, [k] the one after steps[k - 1]
  std::vector<lp::Step> steps;
  lp::Outcome outcome;
};

}  // namespace tableau
