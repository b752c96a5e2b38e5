/*
 * Turns one simplex step, together with the exact tableau as it stood before that step, into text
 * for the user, and adds a few standalone messages and a line wrapper. The one-line summary and
 * the ratio test both read the pivot, the basis names and the ratios from that earlier tableau, so
 * passing the pivoted one would give wrong numbers. The ratio test is first collected as records
 * and only then formatted, because a tie can be marked only once the chosen ratio is known.
 * Nothing here keeps state or changes the tableau.
 */
#include "teach/step_text.h"

#include "core/error.h"
#include "number_text/exact_text.h"

namespace teach {
namespace {

using lp::Rational;

std::string variable(int k) { return "x" + std::to_string(k); }

std::string number(const Rational& x, std::string_view separator) {
  return number_text::fractionViewText(x, separator);
}


// The ratio the step's own test found zero: a degenerate step.
bool ratioIsZero(const lp::Step& step, const tableau::ExactTableau& before) {
  // The ratio has the non-zero pivot as divisor, so it is zero exactly when its numerator is, and
  // no division is needed. The numerator is the objective entry for a dual step and the right-hand
  // side for the other kinds.
  if (step.kind == lp::StepKind::Dual) return sgn(before.m[0][step.col]) == 0;
  return sgn(before.m[step.row][before.rhs()]) == 0;
}

// A ratio line: "<label>: p / q = r", "<label>: –", and the mark.
struct Ratio {
  std::string label;
  // While this is false, the three numbers below are never filled in and must not be read.
  bool qualifies = false;
  Rational top, bottom, value;
};

// `chosen` is an index into `ratios`, not a row or column number. Each line brings its own leading
// newline, so the result ends without one and more text can be appended.
std::string ratioLines(const std::string& heading, const std::vector<Ratio>& ratios, std::size_t chosen,
                       std::string_view separator) {
  std::string out = heading;
  for (std::size_t k = 0; k < ratios.size(); ++k) {
    const Ratio& r = ratios[k];
    out += "\n" + r.label + ": ";
    // Leaving the loop body here also skips the marks, so a line without a ratio never gets one,
    // even if it is the chosen line.
    if (!r.qualifies) {
      out += "–";
      continue;
    }
    // A fraction as divisor in brackets: "2 / (1/4) = 8".
    const std::string divisor = number(r.bottom, separator);
    out += number(r.top, separator) + " / " + (r.bottom.get_den() == 1 ? divisor : "(" + divisor + ")") + " = " +
           number(r.value, separator);
    // The mark follows the step that was made; the values are not searched for the smallest. With
    // ratios 4, 6, 4 and `chosen` 0, the first line reads as the minimum, the second has no mark
    // and the third is a tie. Exact rationals make the equality test reliable.
    if (k == chosen) {
      out += "  ← minimum";
    } else if (chosen < ratios.size() && ratios[chosen].qualifies && r.value == ratios[chosen].value) {
      out += "  ← tie";
    }
  }
  return out;
}

}  // namespace

const char* stepKindText(lp::StepKind kind) {
  switch (kind) {
    case lp::StepKind::Canonical: return "canonical form";
    case lp::StepKind::Dual: return "dual simplex";
    case lp::StepKind::PhaseOne: return "phase one";
    case lp::StepKind::Primal: return "primal simplex";
    case lp::StepKind::User: return "chosen by the user";
    case lp::StepKind::ArtificialOut: return "an artificial at zero leaves";
    case lp::StepKind::Redundant: return "a redundant row";
    case lp::StepKind::PhaseTwo: return "the phase-2 objective";
  }
  return "";
}

// The underscore in `number_` keeps the parameter from hiding the helper number(), which formats
// the pivot below.
std::string stepLine(int number_, const lp::Step& step, const tableau::ExactTableau& before,
                     std::string_view separator) {
  std::string line = "Step " + std::to_string(number_) + ", " + stepKindText(step.kind) + ": ";
  const std::string entering = variable(step.entering);
  const std::string leaving = variable(step.leaving);
  switch (step.kind) {
    case lp::StepKind::Canonical:
      line += entering + " becomes the unit column of row " + std::to_string(step.row);
      // Rows of the basis count from 1, so 0 is free to mean that no other row is involved.
      if (step.swapWith != 0) line += ", " + leaving + " moves to row " + std::to_string(step.swapWith);
      break;
    case lp::StepKind::Dual:
      // The row is named first here, as the dual method picks the leaving row before the entering
      // column.
      line += "row " + std::to_string(step.row) + " (" + leaving + ") leaves, " + entering + " enters";
      break;
    default:
      line += entering + " enters, " + leaving + " leaves";
  }
  line += "; pivot " + number(before.m[step.row][step.col], separator) + " in row " + std::to_string(step.row) +
          ", " + variable(step.col);
  if (step.bland) {
    line += ratioIsZero(step, before) ? "; degenerate step, by Bland's rule"
                                      : "; by Bland's rule, the priced choice being degenerate";
  }
  return line + ".";
}

// The ratios are computed afresh from `before`; `step` only says which line is the chosen one. The
// qualifying conditions below therefore have to stay in line with the rule by which steps are
// chosen, or the marks and the numbers would contradict each other.
std::string stepDetails(const lp::Step& step, const tableau::ExactTableau& before, std::string_view separator) {
  const int rhs = before.rhs();
  const int col = step.col;
  std::string out;
  std::vector<Ratio> ratios;
  std::size_t chosen = 0;
  switch (step.kind) {
    case lp::StepKind::Canonical:
      out = "No ratio test: the step makes the column of " + variable(col) + " the unit column of row " +
            std::to_string(step.row) + ", so that the tableau is in canonical form for its basis.";
      break;
    case lp::StepKind::User:
      out = "No ratio test: the user chose the pivot.";
      break;
    case lp::StepKind::ArtificialOut:
      out = "No ratio test: an artificial variable still basic at zero leaves on a non-zero entry of its row.";
      break;
    case lp::StepKind::Redundant:
      out = "No ratio test: the row is zero outside the artificial columns, so it is redundant.";
      break;
    case lp::StepKind::PhaseTwo:
      out = "No ratio test: the problem's own objective row replaces the phase-one row.";
      break;
    case lp::StepKind::Dual: {
      const int row = step.row;
      for (int j = 1; j <= before.numS; ++j) {
        Ratio r;
        r.label = variable(j);
        // Only a negative entry can bring the negative right-hand side up to zero. With an
        // objective entry of -6 and a row entry of -2 the line shows -6 / -2 = 3; an entry of 0 or
        // 2 gets the dash.
        r.qualifies = sgn(before.m[row][j]) < 0;
        if (r.qualifies) {
          r.top = before.m[0][j];
          r.bottom = before.m[row][j];
          r.value = r.top / r.bottom;
        }
        // Taken before the push, the size is the index this record is about to get: column 3
        // becomes index 2.
        if (j == col) chosen = ratios.size();
        ratios.push_back(std::move(r));
      }
      out = ratioLines("Dual ratio test for row " + std::to_string(row) + " (" + variable(before.basis[row]) +
                           "), whose right-hand side " + number(before.m[row][rhs], separator) +
                           " is negative: objective entry / a_" + std::to_string(row) +
                           "j over the columns with a negative entry",
                       ratios, chosen, separator);
      break;
    }
    case lp::StepKind::Primal:
    case lp::StepKind::PhaseOne: {
      const bool phaseOne = step.kind == lp::StepKind::PhaseOne;
      for (int i = 1; i <= before.numR; ++i) {
        Ratio r;
        r.label = "Row " + std::to_string(i) + " (" + variable(before.basis[i]) + ")";
        const int a = sgn(before.m[i][col]);
        const bool infeasible = sgn(before.m[i][rhs]) < 0;
        // In phase one a row with a negative right-hand side limits the step where it reaches
        // zero, which takes a negative entry: -6 / -2 = 3. A feasible row needs a positive entry,
        // such as 6 / 2 = 3. Outside phase one an infeasible row never qualifies, whatever its
        // entry.
        r.qualifies = phaseOne && infeasible ? a < 0 : !infeasible && a > 0;
        if (r.qualifies) {
          r.top = before.m[i][rhs];
          r.bottom = before.m[i][col];
          r.value = r.top / r.bottom;
        }
        if (i == step.row) chosen = ratios.size();
        ratios.push_back(std::move(r));
      }
      const std::string heading =
          phaseOne ? "Ratio test for " + variable(col) +
                         " entering (phase one): b_i / a_i" + std::to_string(col) +
                         " over the feasible rows with a positive entry and the infeasible rows with a "
                         "negative one"
                   : "Ratio test for " + variable(col) + " entering: b_i / a_i" + std::to_string(col) +
                         " over the rows with a positive entry";
      out = ratioLines(heading, ratios, chosen, separator);
      break;
    }
  }
  if (step.bland) {
    out += step.kind == lp::StepKind::Dual
               ? "\nThe priced choice had a ratio of zero, a degenerate step: Bland's rule chose instead (of "
                 "the rows with a negative right-hand side the one of smallest basic index leaves; of equal "
                 "ratios the smallest index enters)."
               : "\nThe priced choice had a ratio of zero, a degenerate step: Bland's rule chose instead (the "
                 "smallest improving index enters; of equal ratios the smallest basic index leaves).";
  }
  return out;
}

std::string objectiveConvention(bool maximise) {
  return maximise ? "Objective row: c_j − z_j (max) — a positive entry improves z; the tableau is optimal when "
                    "none is positive."
                  : "Objective row: z_j − c_j (min) — a positive entry improves z; the tableau is optimal when "
                    "none is positive.";
}

std::string newProblemLine(int differing) {
  return "The sheet is read as a new problem: " + std::to_string(differing) +
         (differing == 1 ? " cell differs" : " cells differ") +
         " from the tableau of the loaded problem in this basis (Check tableau shows them).";
}

std::string separatorHint(std::string_view text, std::string_view separator) {
  // Any separator except the point, not just the comma, is paired with the point.
  const std::string_view other = separator == "." ? "," : ".";
  // Without the other separator in the text, a mix-up of the two cannot be the reason it failed,
  // so no conversion is tried.
  if (text.find(other) == std::string_view::npos) return {};
  try {
    (void)number_text::textToRational(text, other);
  } catch (const core::Error&) {
    return {};
  }
  return "Type the number with '" + std::string(separator) + "' as the decimal separator.";
}

std::vector<std::string> wrapAtSpaces(const std::string& text, int width,
                                      const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  // The bound includes text.size() so that an empty text, or one ending in a space, still gets a
  // pass with an empty last word. After the last word `at` becomes size + 1, which ends the loop.
  while (at <= text.size()) {
    std::size_t space = text.find(' ', at);
    if (space == std::string::npos) space = text.size();
    const std::string word = text.substr(at, space - at);
    // The first word of a line is taken without measuring, which is how a word wider than `width`
    // gets through instead of looping. It also drops leading spaces, since the empty word before
    // such a space leaves the line empty.
    if (line.empty()) {
      line = word;
    } else if (measure(line + " " + word) <= width) {
      line += " " + word;
    } else {
      lines.push_back(line);
      line = word;
    }
    at = space + 1;
  }
  // The line still being filled has not been stored by the loop. This also means the result holds
  // at least one line: an empty text gives one empty line.
  lines.push_back(line);
  return lines;
}

}  // namespace teach
