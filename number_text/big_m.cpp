/*
 * Writes a number a + bM as text and cuts such text back into its two parts. Writing formats each
 * part with the number functions; splitting looks only at characters and returns both parts as
 * text, so the caller converts them with its own separator.
 */
#include "number_text/big_m.h"

#include "number_text/exact_text.h"
#include "number_text/number_text.h"

namespace number_text {
namespace {

std::string partText(const mpq_class& x, bool fractions, std::string_view separator) {
  return fractions ? rationalToText(x, separator) : floatToText(nearestDouble(x), separator);
}

// "M", "2M", "5/2M": the coefficient 1 is not written.
std::string mText(const mpq_class& magnitude, bool fractions, std::string_view separator) {
  return magnitude == 1 ? "M" : partText(magnitude, fractions, separator) + "M";
}

}  // namespace

std::string bigMText(const BigM& x, bool fractions, std::string_view separator) {
  if (sgn(x.b) == 0) return partText(x.a, fractions, separator);
  // The sign of b goes into the joining text and only its magnitude is formatted: (3, -2) gives
  // "3", " - " and "2M".
  const bool negative = sgn(x.b) < 0;
  const std::string m = mText(negative ? mpq_class(-x.b) : x.b, fractions, separator);
  if (sgn(x.a) == 0) return (negative ? "-" : "") + m;
  return partText(x.a, fractions, separator) + (negative ? " - " : " + ") + m;
}

std::optional<std::pair<std::string, std::string>> splitBigMText(std::string_view text) {
  auto trim = [](std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  std::string_view t = trim(text);
  if (t.empty() || t.back() != 'M') return std::nullopt;
  t = trim(t.substr(0, t.size() - 1));
  // The sign that joins the parts: the last "+" or "-" past the first
  // character that is not an exponent's sign.
  std::size_t join = std::string_view::npos;
  // Searching from the right and stopping before index 0 keeps a leading sign with its number. In
  // "1e-3 - 2e+5" the "+" follows an "e", so the minus between the parts is the join.
  for (std::size_t k = t.size(); k-- > 1;) {
    if ((t[k] == '+' || t[k] == '-') && t[k - 1] != 'e' && t[k - 1] != 'E') {
      join = k;
      break;
    }
  }
  std::string plain = "0";
  std::string_view m = t;
  if (join != std::string_view::npos) {
    plain = std::string(trim(t.substr(0, join)));
    m = t.substr(join);
  }
  std::string coefficient;
  for (const char c : m) {
    if (c != ' ') coefficient += c;
  }
  // A bare "M" or a bare sign stands for the coefficient 1 or -1, which bigMText leaves out.
  if (coefficient.empty() || coefficient == "+") coefficient = "1";
  if (coefficient == "-") coefficient = "-1";
  if (coefficient.front() == '+') coefficient.erase(0, 1);
  return std::make_pair(plain, coefficient);
}

}  // namespace number_text
