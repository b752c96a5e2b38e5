#include "number_text/number_text.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/error.h"
#include "number_text/exact_text.h"

namespace number_text {
namespace {

constexpr int kSignificantDigits = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal digits of |value| (> 0, finite) rounded to 15 significant digits,
// half up on the exact decimal expansion, and the decimal exponent of the
// first digit (value = d1.d2d3... x 10^exponent).
struct Rounded {
  std::string digits;
  int exponent;
};

// Scientific digits "d.ddd...e+XX" of the exact value, correctly rounded to
// `precision` digits after the point, whatever the C locale says.
void scientific(double magnitude, int precision, char* first, char* last) {
  const auto result = std::to_chars(first, last - 1, magnitude, std::chars_format::scientific, precision);
  *result.ptr = '\0';
}

// to_chars rounds half to even on the exact value, which differs from half up
// only on an exact tie. So 26 digits decide, unless they look like a tie;
// then the exact expansion (at most 767 significant digits) decides.
Rounded roundTo15(double magnitude) {
  char buf[64];
  scientific(magnitude, 25, buf, buf + sizeof buf);
  std::string digits(1, buf[0]);
  digits.append(buf + 2, 25);
  int exponent = std::atoi(buf + 28);
  bool roundUp = digits[kSignificantDigits] >= '5';
  if (digits.compare(kSignificantDigits, std::string::npos, "50000000000") == 0) {
    std::vector<char> exact(1100);
    scientific(magnitude, 800, exact.data(), exact.data() + exact.size());
    // The first digit sits before the point, so digit 16 is at index 16.
    roundUp = exact[kSignificantDigits + 1] >= '5';
  }
  digits.resize(kSignificantDigits);
  if (roundUp) {
    int i = kSignificantDigits - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
      digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

core::Error invalidFloat(std::string_view text) {
  return core::Error("'" + std::string(text) + "' is not a valid floating point value");
}

core::Error invalidInt(std::string_view text) {
  return core::Error("'" + std::string(text) + "' is not a valid integer value");
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string floatToText(double value, std::string_view separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  const Rounded r = roundTo15(std::fabs(value));
  std::string out = value < 0 ? "-" : "";
  const int e = r.exponent + 1;  // value = 0.d1d2... x 10^e
  const auto count = static_cast<int>(r.digits.size());
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += "0";
      out += separator;
      out.append(static_cast<std::size_t>(-e), '0');
      out += r.digits;
    } else if (count <= e) {
      out += r.digits;
      out.append(static_cast<std::size_t>(e - count), '0');
    } else {
      out.append(r.digits, 0, static_cast<std::size_t>(e));
      out += separator;
      out.append(r.digits, static_cast<std::size_t>(e), std::string::npos);
    }
    return out;
  }
  out += r.digits[0];
  if (count > 1) {
    out += separator;
    out.append(r.digits, 1, std::string::npos);
  }
  out += "E";
  out += std::to_string(r.exponent);
  return out;
}

std::string intToText(std::int64_t value) { return std::to_string(value); }

long double textToFloat(std::string_view text, std::string_view separator) {
  // A fraction "p/q" has no extended form worth keeping: read it exactly.
  if (text.find('/') != std::string_view::npos) return nearestDouble(textToRational(text, separator));
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto at = [&](std::size_t k) { return k < n ? text[k] : '\0'; };
  while (i < n && text[i] == ' ') ++i;
  std::string normal;  // the number in the C locale's form, for strtold_l
  if (at(i) == '+' || at(i) == '-') normal += text[i++];
  bool mantissa = false;
  while (i < n && isDigit(text[i])) {
    normal += text[i++];
    mantissa = true;
  }
  if (!separator.empty() && text.substr(i, separator.size()) == separator) {
    i += separator.size();
    normal += '.';
    mantissa = true;
    while (i < n && isDigit(text[i])) normal += text[i++];
  }
  if (!mantissa) throw invalidFloat(text);
  if (normal.back() == '.' || normal.back() == '+' || normal.back() == '-') normal += '0';
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    normal += 'e';
    if (at(i) == '+' || at(i) == '-') normal += text[i++];
    const std::size_t first = i;
    int exponent = 0;
    while (i < n && isDigit(text[i])) {
      if (exponent < 500) exponent = exponent * 10 + (text[i] - '0');
      normal += text[i++];
    }
    if (i == first || exponent >= 500) throw invalidFloat(text);
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) throw invalidFloat(text);
  return plainTextToFloat(normal);
}

long double plainTextToFloat(const std::string& plain) {
  errno = 0;
  const long double value = strtold_l(plain.c_str(), nullptr, cLocale());
  if (errno == ERANGE && std::isinf(value)) throw core::Error("Floating point overflow");
  return value;
}

std::optional<std::int32_t> tryTextToInt(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == n) return std::nullopt;
  std::uint64_t magnitude = 0;
  if (hex) {
    int significant = 0;
    for (; i < n; ++i) {
      const int h = hexValue(text[i]);
      if (h < 0) return std::nullopt;
      if (magnitude != 0 || h != 0) ++significant;
      if (significant > 8) return std::nullopt;
      magnitude = magnitude * 16 + static_cast<std::uint64_t>(h);
    }
    // Two's complement: "$FFFFFFFF" is -1, "-$FFFFFFFF" is 1.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  for (; i < n; ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > 2147483648ULL) return std::nullopt;
  }
  if (!negative && magnitude > 2147483647ULL) return std::nullopt;
  const auto signedValue = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
}

std::int32_t textToInt(std::string_view text) {
  const auto value = tryTextToInt(text);
  if (!value) throw invalidInt(text);
  return *value;
}

double storeDouble(long double value) {
  const auto stored = static_cast<double>(value);
  if (std::isinf(stored) && !std::isinf(value)) throw core::Error("Floating point overflow");
  return stored;
}

}  // namespace number_text
