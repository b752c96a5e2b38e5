// Prints how many pivots (each one "Steps" box) the pricing rules take on a
// seeded set of random dense problems, so that the rules can be compared.
//   step_counts [problems per size] [seed]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "quiet_dialogs.h"
#include "random_problem.h"
#include "tableau/simplex.h"

namespace {

struct Figures {
  double median;
  int largest;
  double mean;
};

// Takes the list by value because sorting reorders it, and needs at least one entry, since the
// last one is read as the largest. An even count averages the two middle values: 3, 5, 6, 9 gives
// (5 + 6) / 2.0 = 5.5, where an integer 2 would cut it to 5.
Figures figures(std::vector<int> steps) {
  std::sort(steps.begin(), steps.end());
  const std::size_t n = steps.size();
  const double median = n % 2 ? steps[n / 2] : (steps[n / 2 - 1] + steps[n / 2]) / 2.0;
  double sum = 0;
  for (int s : steps) sum += s;
  return {median, steps.back(), sum / static_cast<double>(n)};
}

}  // namespace

int main(int argc, char** argv) {
  const int perSize = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 2026;
  const struct {
    const char* name;
    tableau::Pricing pricing;
  } rules[] = {{"largest coefficient", tableau::Pricing::LargestCoefficient},
               {"largest improvement", tableau::Pricing::LargestImprovement},
               {"steepest edge", tableau::Pricing::SteepestEdge}};
  const struct {
    const char* name;
    int rowsFrom, rowsTo;
    bool balanced;  // b_i = sum of row i: x = 1 is feasible and many variables end basic
  } sets[] = {{"10 constraints x 20 variables (10 + 10 slacks)", 10, 10, false},
              {"2 ... 10 constraints, 20 variables", 2, 10, false},
              {"10 x 20, b_i = row sum", 10, 10, true},
              {"2 ... 10 x 20, b_i = row sum", 2, 10, true}};
  std::printf("seed %u, %d problems per size\n", seed, perSize);
  for (const auto& set : sets) {
    std::printf("%s\n", set.name);
    for (const auto& rule : rules) {
      // Seeded afresh for each rule, so all the rules solve the same problems in the same order.
      // One generator shared by the rules would compare them on different problems.
      std::mt19937 rng(seed);
      std::vector<int> steps;
      for (int rows = set.rowsFrom; rows <= set.rowsTo; ++rows) {
        for (int k = 0; k < perSize; ++k) {
          Problem p = randomProblem(rng, rows, 20 - rows, true);
          if (set.balanced) {
            // The sum stops before the slack columns, so x = 1 meets each row with its slack at
            // zero: coefficients 2, 3, 4 give b = 9.
            for (int i = 0; i < rows; ++i) {
              p.b[i] = 0;
              for (int j = 0; j < 20 - rows; ++j) p.b[i] += p.a[i][j];
            }
          }
          sheet::Sheet s;
          typeProblem(s, p);
          tableau::Tableau t;
          t.pricing = rule.pricing;
          QuietDialogs dialogs;
          tableau::Button3Click(t, s, dialogs, ".");
          // A wrong answer ends the run with status 1, so the printed figures come only from
          // solves that passed the check.
          if (!checkOutcome(p, t).empty()) {
            std::printf("wrong answer, rows %d, problem %d\n", rows, k);
            return 1;
          }
          steps.push_back(dialogs.steps);
        }
      }
      const Figures f = figures(steps);
      std::printf("  %-20s median %5.1f  mean %5.2f  largest %d\n", rule.name, f.median, f.mean, f.largest);
    }
  }
}
