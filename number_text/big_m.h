// The Big-M number: a + bM over the rationals, M a symbol that stands for a
// number larger than any other, not a number itself.
//
// The Big-M method gives each artificial variable the cost M; the entries of
// the objective row are then such numbers. They add, subtract and scale by
// rationals exactly, and they compare as M grows without bound: the M parts
// first, the plain parts only on a tie (3 - 2M < -M < 0 < 1 < M - 100 < M).
#pragma once

#include <gmpxx.h>

#include <compare>
#include <optional>
#include <utility>
#include <string>
#include <string_view>

namespace number_text {

struct BigM {
  mpq_class a;  // the plain part
  mpq_class b;  // the M part

  BigM() = default;
  BigM(mpq_class plain, mpq_class m) : a(std::move(plain)), b(std::move(m)) {}
  explicit BigM(const mpq_class& plain) : a(plain), b(0) {}

  [[nodiscard]] static BigM m() { return BigM(0, 1); }
  [[nodiscard]] int sign() const { return sgn(b) != 0 ? sgn(b) : sgn(a); }

  BigM& operator+=(const BigM& y) { a += y.a; b += y.b; return *this; }
  BigM& operator-=(const BigM& y) { a -= y.a; b -= y.b; return *this; }
  BigM& operator*=(const mpq_class& k) { a *= k; b *= k; return *this; }
  friend BigM operator+(BigM x, const BigM& y) { return x += y; }
  friend BigM operator-(BigM x, const BigM& y) { return x -= y; }
  friend BigM operator-(const BigM& x) { return BigM(-x.a, -x.b); }
  friend BigM operator*(BigM x, const mpq_class& k) { return x *= k; }
  friend BigM operator*(const mpq_class& k, BigM x) { return x *= k; }

  friend bool operator==(const BigM& x, const BigM& y) { return x.a == y.a && x.b == y.b; }
  // The order as M grows without bound: by the M parts, then the plain parts.
  friend std::strong_ordering operator<=>(const BigM& x, const BigM& y) {
    const int byM = cmp(x.b, y.b);
    if (byM != 0) return byM < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    const int byPlain = cmp(x.a, y.a);
    if (byPlain != 0) return byPlain < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    return std::strong_ordering::equal;
  }
};

// The text of a + bM as a textbook writes it, each part in the fractions view
// (`fractions`, rationalToText) or as the decimal text of its nearest double
// (floatToText), with `separator`:
//   (3, -2) -> "3 - 2M";  (0, -1) -> "-M";  (0, 5/2) -> "5/2M" (fractions),
//   "2.5M" (decimals);  (-1, 1) -> "-1 + M";  (4, 0) -> "4";  (0, 0) -> "0"
[[nodiscard]] std::string bigMText(const BigM& x, bool fractions, std::string_view separator);

// The two parts of a text written as bigMText writes it, or as a student
// types it: the plain part's text and the M part's, each to be read as a
// number; nothing when the text does not end with "M".
//   "3 - 2M" -> ("3", "-2");  "-M" -> ("0", "-1");  "5/2M" -> ("0", "5/2");
//   "-1 + M" -> ("-1", "1");  "0,25 - 1,5M" -> ("0,25", "-1,5");  "4" -> nothing
[[nodiscard]] std::optional<std::pair<std::string, std::string>> splitBigMText(std::string_view text);

}  // namespace number_text
