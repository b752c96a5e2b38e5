#include "teach/check_tableau.h"

#include <cstdint>
#include <optional>

#include "core/error.h"
#include "number_text/big_m.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "tableau/exact_simplex.h"

namespace teach {
namespace {

using lp::Rational;

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The decimals of a plain decimal text (digits after the separator, less the
// exponent), or nothing for any other text (a fraction, say). The text is
// known to read as a number already, so only its shape is looked at.
std::optional<int> decimalsOf(std::string_view text, std::string_view separator) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  while (at < text.size() && isDigit(text[at])) ++at;
  int fraction = 0;
  if (text.substr(at, separator.size()) == separator) {
    at += separator.size();
    while (at < text.size() && isDigit(text[at])) {
      ++at;
      ++fraction;
    }
  }
  int exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    while (at < text.size() && isDigit(text[at])) {
      exponent = exponent * 10 + (text[at++] - '0');
      if (exponent > 100000) return std::nullopt;
    }
    if (negative) exponent = -exponent;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at != text.size()) return std::nullopt;
  return fraction - exponent;
}

}  // namespace

Rational roundHalfAway(const Rational& entry, int decimals) {
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
  const Rational scaled = abs(entry) * scale + Rational(1, 2);
  mpz_class whole;
  mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
  Rational rounded(whole, scale);
  rounded.canonicalize();
  return entry < 0 ? Rational(-rounded) : rounded;
}

bool typedCellIsRight(std::string_view typed, const Rational& entry, std::string_view separator) {
  if (typed.empty()) return entry == 0;  // an empty cell reads as 0
  // The fractions view's own text of the entry, a rounded one ending in "…".
  if (typed == number_text::fractionViewText(entry, separator)) return true;
  Rational value;
  try {
    value = number_text::textToRational(typed, separator);
  } catch (const core::Error&) {
    return false;
  }
  if (value == entry) return true;
  // The grids write the nearest double of an entry to 15 digits, which can
  // differ in the last digit from the entry itself rounded (12/17 shows as
  // 0.705882352941177, though 12/17 = 0.7058823529411764...): the tool's own
  // text of the entry is right too.
  try {
    const std::string shown =
        number_text::floatToText(number_text::nearestDouble(entry), separator);
    if (value == number_text::textToRational(shown, separator)) return true;
  } catch (const core::Error&) {
    // beyond the double range: no shown text to match
  }
  const std::optional<int> decimals = decimalsOf(typed, separator);
  return decimals && *decimals >= 2 && value == roundHalfAway(entry, *decimals);
}

tableau::ExactTableau tableauInBasis(const tableau::ExactTableau& shown,
                                     const std::vector<int>& basis, const tableau::StopFlag* stop) {
  tableau::ExactTableau t = shown;
  t.basis = basis;
  t.basis[0] = 0;
  tableau::checkBasis(t);

  // Gauss-Jordan on the basic columns, each pivoting in the first unused row
  // where it is not zero; the rows are put in the order of the basis
  // afterwards. The result does not depend on the rows chosen, and
  // checkBasis has made sure that every column finds one.
  const int m = t.numR;
  std::vector<bool> used(m + 1, false);
  std::vector<int> rowOf(m + 1, 0);
  for (int i = 1; i <= m; ++i) {
    const int k = basis[i];
    int r = 0;
    for (int s = 1; r == 0 && s <= m; ++s) {
      if (!used[s] && t.m[s][k] != 0) r = s;
    }
    if (r == 0) throw core::Error("The basic columns are dependent.");
    tableau::pivot(t, r, k, 0, stop);
    used[r] = true;
    rowOf[i] = r;
  }
  tableau::ExactTableau out = t;
  for (int i = 1; i <= m; ++i) out.m[i] = t.m[rowOf[i]];
  out.basis = basis;
  out.basis[0] = 0;
  return out;
}

CheckResult checkTableau(const tableau::ExactTableau& lastShown, const sheet::Sheet& sheet,
                         std::string_view separator, const tableau::StopFlag* stop) {
  const int numR = lastShown.numR;
  const int numS = lastShown.numS;
  std::vector<int> basis(numR + 1, 0);
  for (int i = 1; i <= numR; ++i) {
    const std::string& text = sheet.StringGrid2.cell(0, i);
    if (text.empty()) throw core::Error("Doplň indexy do bázy!");
    // Stored in 8 bits, as the build stores a basis index.
    basis[i] = static_cast<std::int8_t>(number_text::textToInt(text));
  }
  const tableau::ExactTableau want = tableauInBasis(lastShown, basis, stop);
  const int last = want.rhs();

  CheckResult result;
  auto compare = [&](const std::string& typed, const Rational& entry, CellAt at) {
    ++result.compared;
    if (!typedCellIsRight(typed, entry, separator)) result.differing.push_back(at);
  };
  for (int i = 1; i <= numR; ++i) {
    for (int j = 1; j <= numS; ++j) {
      compare(sheet.StringGrid1.cell(j, i), want.m[i][j], {CheckedGrid::Coefficients, j, i});
    }
  }
  // A Big-M objective row: each part read as a number is, "3 - 2M".
  auto compareRow0 = [&](const std::string& typed, int j, CellAt at) {
    if (want.big.empty()) return compare(typed, want.m[0][j], at);
    ++result.compared;
    const auto parts = number_text::splitBigMText(typed);
    const bool right = parts ? typedCellIsRight(parts->first, want.m[0][j], separator) &&
                                   typedCellIsRight(parts->second, want.big[j], separator)
                             : want.big[j] == 0 && typedCellIsRight(typed, want.m[0][j], separator);
    if (!right) result.differing.push_back(at);
  };
  for (int j = 1; j <= numS; ++j) compareRow0(sheet.StringGrid3.cell(j, 0), j, {CheckedGrid::Objective, j, 0});
  for (int i = 1; i <= numR; ++i) {
    compare(sheet.StringGrid4.cell(0, i), want.m[i][last], {CheckedGrid::RightHandSides, 0, i});
  }
  compareRow0(sheet.Edit1.text(), last, {CheckedGrid::ValueBox, 0, 0});

  const std::string n = std::to_string(result.compared);
  result.message = result.differing.empty()
                       ? "All " + n + " cells are right."
                       : std::to_string(result.differing.size()) + " of " + n +
                             " cells differ from the tableau in this basis.";
  return result;
}

}  // namespace teach
