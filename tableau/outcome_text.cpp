/*
 * Turns a solve's verdict into one sentence, joining the row numbers into a list when an
 * infeasibility proof adds up several rows.
 */
#include "tableau/outcome_text.h"

namespace tableau {

std::string listOfNumbers(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    // For {1, 2, 4}, k = 1 puts a comma before 2 and k = 2, the last, puts "and" before 4.
    if (k > 0) out += k + 1 == numbers.size() ? " and " : ", ";
    out += std::to_string(numbers[k]);
  }
  return out;
}

std::string outcomeReason(const lp::Outcome& outcome) {
  switch (outcome.verdict) {
    case lp::Verdict::Optimal: return {};
    case lp::Verdict::Unbounded:
      return "Column x" + std::to_string(outcome.column) + " has no positive entry: z is unbounded.";
    case lp::Verdict::Infeasible: {
      const std::string proof = " has a negative right-hand side and no negative entry: no feasible point exists.";
      if (outcome.rows.size() == 1) return "Row " + std::to_string(outcome.rows.front()) + proof;
      return "The sum of rows " + listOfNumbers(outcome.rows) + proof;
    }
  }
  // Each case above returns, so only a verdict outside those three gets here.
  return {};
}

}  // namespace tableau
