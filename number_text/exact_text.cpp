/*
 * Converts between text and exact rationals, and rounds rationals to the nearest double. The
 * writers prefer short text, falling back on nearestDouble and floatToText, and exactText and
 * fractionViewText read that text back with textToRational to learn whether it is exact. Writing
 * and reading therefore have to use the same separator. Unreadable text and values beyond the
 * double range are reported as core::Error.
 */
#include "number_text/exact_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/error.h"
#include "number_text/number_text.h"

namespace number_text {
namespace {

// Counts the digits of numerator and denominator together; the sign and the "/" are left out.
constexpr int kSignificantDigits = 15;
constexpr int kExponentLimit = 500;

core::Error invalidFloat(std::string_view text) {
  return core::Error("'" + std::string(text) + "' is not a valid floating point value");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The 53-bit significand and the binary exponents of doubles.
constexpr int kSignificandBits = 53;
constexpr int kLowestExponent = -1074;  // weight of the last bit of the smallest subnormal
constexpr int kHighestExponent = 1023;  // the largest finite double is below 2^1024

}  // namespace

// Accepts spaces around the number, one sign, and either a decimal with an optional exponent or a
// fraction "p/q". The value is built from whole numbers alone, so nothing is rounded.
mpq_class textToRational(std::string_view text, std::string_view separator) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Gives '\0' past the end, so the tests for a sign, "/" or "E" need no bounds check.
  auto at = [&](std::size_t k) { return k < n ? text[k] : '\0'; };
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';
  std::string digits;  // integer and fraction digits together
  std::size_t fractionDigits = 0;
  bool mantissa = false;
  while (i < n && isDigit(text[i])) {
    digits += text[i++];
    mantissa = true;
  }
  const bool whole = mantissa;
  bool point = false;
  if (!separator.empty() && text.substr(i, separator.size()) == separator) {
    i += separator.size();
    // The separator alone makes a mantissa, so "5,", ",5" and even "," are read when the separator
    // is a comma.
    mantissa = true;
    point = true;
    while (i < n && isDigit(text[i])) {
      digits += text[i++];
      ++fractionDigits;
    }
  }
  if (!mantissa) throw invalidFloat(text);
  if (digits.empty()) digits = "0";  // a lone separator reads as 0

  mpq_class value;
  if (at(i) == '/') {
    // "p/q": whole numbers on both sides, no exponent.
    if (!whole || point) throw invalidFloat(text);
    ++i;
    std::string denominator;
    while (i < n && isDigit(text[i])) denominator += text[i++];
    if (denominator.empty()) throw invalidFloat(text);
    const mpz_class q(denominator, 10);
    if (q == 0) throw invalidFloat(text);
    value = mpq_class(mpz_class(digits, 10), q);
    value.canonicalize();
  } else {
    int exponent = 0;
    if (at(i) == 'E' || at(i) == 'e') {
      ++i;
      bool negativeExponent = false;
      if (at(i) == '+' || at(i) == '-') negativeExponent = text[i++] == '-';
      const std::size_t first = i;
      while (i < n && isDigit(text[i])) {
        // Digits stop being added once the limit is reached, which keeps the int from overflowing
        // and the power of ten below from growing huge. The remaining digits are still consumed.
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
        ++i;
      }
      if (i == first || exponent >= kExponentLimit) throw invalidFloat(text);
      if (negativeExponent) exponent = -exponent;
    }
    // The digits form one whole number, scaled once: "1.5e3" has digits 15 and scale 3 - 1 = 2,
    // giving 1500; "1.5e-1" has scale -2, giving 15/100, reduced to 3/20.
    const long scale = static_cast<long>(exponent) - static_cast<long>(fractionDigits);
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
    const mpz_class m(digits, 10);
    if (scale >= 0) {
      value = mpq_class(m * power);
    } else {
      value = mpq_class(m, power);
      value.canonicalize();
    }
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) throw invalidFloat(text);
  return negative ? mpq_class(-value) : value;
}

// Expects a canonical value, so that a denominator of 1 identifies a whole number. 1/3 stays
// "1/3"; nine digits over seven make 16, one too many, and give the decimal text of the nearest
// double.
std::string rationalToText(const mpq_class& value, std::string_view separator) {
  const mpz_class& p = value.get_num();
  const mpz_class& q = value.get_den();
  const std::string numerator = mpz_class(abs(p)).get_str();
  const std::string denominator = q == 1 ? std::string() : q.get_str();
  if (numerator.size() + denominator.size() > kSignificantDigits) {
    return floatToText(nearestDouble(value), separator);
  }
  std::string out = p < 0 ? "-" : "";
  out += numerator;
  if (!denominator.empty()) out += "/" + denominator;
  return out;
}

namespace {

// The whole decimal expansion of `value`, when its denominator has no prime
// factor but 2 and 5; nothing otherwise.
std::optional<std::string> decimalExpansion(const mpq_class& value, std::string_view separator) {
  // With "." as separator, 3/40 has twos = 3 and fives = 1, so k = 3 and n = 3 * (1000 / 40) = 75.
  // The exponent is 2 - 3 = -1 and the text is "0.075".
  mpz_class q = value.get_den();
  unsigned long twos = mpz_remove(q.get_mpz_t(), q.get_mpz_t(), mpz_class(2).get_mpz_t());
  unsigned long fives = mpz_remove(q.get_mpz_t(), q.get_mpz_t(), mpz_class(5).get_mpz_t());
  if (q != 1) return std::nullopt;
  // value = n / 10^k with n whole.
  const unsigned long k = std::max(twos, fives);
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, k);
  const mpz_class n = abs(value.get_num()) * (scale / value.get_den());
  if (n == 0) return std::string("0");
  std::string digits = n.get_str();
  long exponent = static_cast<long>(digits.size()) - static_cast<long>(k);  // value = 0.d1d2... x 10^exponent
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = sgn(value) < 0 ? "-" : "";
  // The exponent was fixed before the trailing zeros went, so they can be restored: 1500 leaves
  // "15" with exponent 4, and two zeros are appended.
  const long length = static_cast<long>(digits.size());
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      out += "0";
      out += separator;
      out += std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    } else if (length <= exponent) {
      out += digits + std::string(static_cast<std::size_t>(exponent - length), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exponent));
      out += separator;
      out += digits.substr(static_cast<std::size_t>(exponent));
    }
  } else {
    out += digits.substr(0, 1);
    if (length > 1) {
      out += separator;
      out += digits.substr(1);
    }
    // The scientific form has one digit before the separator, hence one less than the 0.d1d2...
    // exponent: 10^16 has exponent 17 and gives "1E16".
    out += "E" + std::to_string(exponent - 1);
  }
  return out;
}

}  // namespace

std::string exactText(const mpq_class& value, std::string_view separator) {
  try {
    // The short decimal is kept only if it reads back as the same value, as for 1/4. 1/3 fails
    // this and has no finite expansion, so it is written as a fraction.
    std::string shown = floatToText(nearestDouble(value), separator);
    if (textToRational(shown, separator) == value) return shown;
  } catch (const core::Error&) {
    // beyond the double range: the exact texts below still say it
  }
  std::string fraction = value.get_str();
  std::optional<std::string> decimal = decimalExpansion(value, separator);
  return decimal && decimal->size() <= fraction.size() ? *decimal : fraction;
}

// An added "…" marks a rounded decimal. textToRational refuses text that carries it, so such a
// result is for display only.
std::string fractionViewText(const mpq_class& value, std::string_view separator) {
  std::string text = rationalToText(value, separator);
  if (text.find('/') != std::string::npos) return text;
  // Whole numbers and fractions are exact; decimals may be rounded.
  try {
    if (textToRational(text, separator) == value) return text;
  } catch (const core::Error&) {
    // "INF" and the like: not a number the value equals
  }
  return text + "…";
}

double nearestDouble(const mpq_class& value) { return nearestDouble(value.get_num_mpz_t(), value.get_den_mpz_t()); }

// Rounds num/den to the nearest double, ties to even, using whole-number arithmetic until the
// final scaling. `den` must be positive.
double nearestDouble(mpz_srcptr num, mpz_srcptr den) {
  const int sign = mpz_sgn(num);
  if (sign == 0) return 0.0;
  mpz_class n;
  mpz_abs(n.get_mpz_t(), num);
  // Q = floor(n 2^s / d) with at least 55 bits, and whether a remainder is left.
  const long bitsN = static_cast<long>(mpz_sizeinbase(n.get_mpz_t(), 2));
  const long bitsD = static_cast<long>(mpz_sizeinbase(den, 2));
  // Makes the quotient long enough for 53 bits plus rounding bits, whatever the operand sizes. For
  // 1/3 the lengths are 1 and 2, so s = 57 and Q has 56 bits; e is then -2, as 1/3 lies in [1/4,
  // 1/2).
  const long s = kSignificandBits + 2 - (bitsN - bitsD) + 1;
  mpz_class scaledN = n;
  mpz_class scaledD(den);
  if (s >= 0) {
    mpz_mul_2exp(scaledN.get_mpz_t(), scaledN.get_mpz_t(), static_cast<mp_bitcnt_t>(s));
  } else {
    mpz_mul_2exp(scaledD.get_mpz_t(), scaledD.get_mpz_t(), static_cast<mp_bitcnt_t>(-s));
  }
  mpz_class quotient;
  mpz_class remainder;
  mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaledN.get_mpz_t(), scaledD.get_mpz_t());
  const bool sticky = remainder != 0;
  const long bitsQ = static_cast<long>(mpz_sizeinbase(quotient.get_mpz_t(), 2));
  // |value| lies in [2^e, 2^(e+1)); the last kept bit weighs 2^lastBit.
  const long e = bitsQ - 1 - s;
  if (e > kHighestExponent) throw core::Error("Floating point overflow");
  // Normally 53 bits are kept. Near zero the limit takes over and fewer remain, as subnormals
  // require; rounding straight to that length avoids rounding twice.
  const long lastBit = std::max<long>(e - (kSignificandBits - 1), kLowestExponent);
  const long dropped = lastBit + s;  // >= 2, since Q has at least 55 bits
  if (dropped > bitsQ) return sign < 0 ? -0.0 : 0.0;  // below half the smallest subnormal
  mpz_class kept;
  mpz_tdiv_q_2exp(kept.get_mpz_t(), quotient.get_mpz_t(), static_cast<mp_bitcnt_t>(dropped));
  const auto droppedBits = static_cast<mp_bitcnt_t>(dropped);
  const bool half = mpz_tstbit(quotient.get_mpz_t(), droppedBits - 1) != 0;
  bool below = sticky;  // anything under the half bit
  // The lowest set bit tells whether anything lies under the half bit. Q is not zero, so there is
  // one to find.
  if (!below) below = mpz_scan1(quotient.get_mpz_t(), 0) < droppedBits - 1;
  // More than half rounds up, and an exact half only when the kept part is odd. A carry to 2^53 is
  // still exact as a double, but at the top of the range it reaches 2^1024, hence the infinity
  // check below.
  if (half && (below || mpz_odd_p(kept.get_mpz_t()))) ++kept;
  const double magnitude = std::ldexp(kept.get_d(), static_cast<int>(lastBit));
  if (std::isinf(magnitude)) throw core::Error("Floating point overflow");
  return sign < 0 ? -magnitude : magnitude;
}

}  // namespace number_text
