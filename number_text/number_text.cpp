#include "number_text/number_text.h"

#include <locale.h>

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/error.h"
#include "number_text/exact_text.h"

namespace number_text {
namespace {

constexpr int kSignificantDigits = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal digits of |value| (> 0, finite) rounded to 15 significant digits,
// half up on the exact decimal expansion, without trailing zeros, and the
// decimal exponent of the first digit (value = d1.d2d3... x 10^exponent).
struct Rounded {
  char digits[kSignificantDigits];
  int count;
  int exponent;
};

// Scientific digits "d.ddd...e+XX" of the exact value, correctly rounded to
// `precision` digits after the point, whatever the C locale says.
void scientific(double magnitude, int precision, char* first, char* last) {
  const auto result = std::to_chars(first, last - 1, magnitude, std::chars_format::scientific, precision);
  *result.ptr = '\0';
}

void dropTrailingZeros(Rounded& r) {
  while (r.count > 1 && r.digits[r.count - 1] == '0') --r.count;
}

// to_chars rounds half to even on the exact value, which differs from half up
// only on an exact tie. So 26 digits decide, unless they look like a tie;
// then the exact expansion (at most 767 significant digits) decides.
Rounded roundTo15Any(double magnitude) {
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
  Rounded r{};
  digits.copy(r.digits, kSignificantDigits);
  r.count = kSignificantDigits;
  r.exponent = exponent;
  dropTrailingZeros(r);
  return r;
}

__extension__ using Uint128 = unsigned __int128;

constexpr std::uint64_t kLow15 = 100000000000000;    // 10^14, the smallest 15-digit number
constexpr std::uint64_t kHigh15 = 1000000000000000;  // 10^15

constexpr auto kPowersOf10 = [] {
  std::array<Uint128, 23> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// The same digits in integer arithmetic, for 1e-7 <= magnitude < 1e15, where
// the numbers a tableau holds mostly lie: there the double is m / 2^shift
// exactly, and m * 10^k / 2^shift, its 15 leading digits, fits in 128 bits
// together with the exact remainder that decides the rounding. Nothing
// outside that range.
std::optional<Rounded> roundTo15Near(double magnitude) {
  if (!(magnitude >= 1e-7 && magnitude < 1e15)) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // 3 ... 76 in this range
  // floor(log10(2^binary)) is the decimal exponent, or one below it.
  int exponent = ((biased - 1023) * 78913) >> 18;
  for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
    const int k = kSignificantDigits - 1 - exponent;  // 0 ... 22
    if (k < 0 || k >= static_cast<int>(kPowersOf10.size())) return std::nullopt;
    const Uint128 scaled = Uint128{m} * kPowersOf10[static_cast<std::size_t>(k)];
    auto q = static_cast<std::uint64_t>(scaled >> shift);
    if (q >= kHigh15) continue;
    if (q < kLow15) return std::nullopt;
    const Uint128 remainder = scaled & ((Uint128{1} << shift) - 1);
    Rounded r{};
    r.exponent = exponent;
    // Half up: an exact half (the 16th digit a 5 and nothing after it) rounds up.
    if (remainder >= (Uint128{1} << (shift - 1)) && ++q == kHigh15) {
      q = kLow15;
      ++r.exponent;
    }
    for (int i = kSignificantDigits - 1; i >= 0; --i, q /= 10) r.digits[i] = static_cast<char>('0' + q % 10);
    r.count = kSignificantDigits;
    dropTrailingZeros(r);
    return r;
  }
  return std::nullopt;
}

Rounded roundTo15(double magnitude) {
  if (const auto near = roundTo15Near(magnitude)) return *near;
  return roundTo15Any(magnitude);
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
  // Written into one buffer and copied once: the texts of a tableau are
  // mostly longer than a string's own small buffer.
  // Without the separator a text is at most 23 characters ("-1.23456789012345E-308").
  constexpr std::size_t kLongest = 32;
  std::array<char, 2 * kLongest> small;
  std::unique_ptr<char[]> large;  // for a separator longer than any one character
  char* const buf = separator.size() <= kLongest
                        ? small.data()
                        : (large = std::make_unique<char[]>(kLongest + separator.size())).get();
  char* out = buf;
  const auto put = [&](const char* text, std::size_t size) {
    std::memcpy(out, text, size);
    out += size;
  };
  const auto putSeparator = [&] { put(separator.data(), separator.size()); };
  if (value < 0) *out++ = '-';
  const int e = r.exponent + 1;  // value = 0.d1d2... x 10^e
  const int count = r.count;
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      *out++ = '0';
      putSeparator();
      for (int i = 0; i < -e; ++i) *out++ = '0';
      put(r.digits, static_cast<std::size_t>(count));
    } else if (count <= e) {
      put(r.digits, static_cast<std::size_t>(count));
      for (int i = count; i < e; ++i) *out++ = '0';
    } else {
      put(r.digits, static_cast<std::size_t>(e));
      putSeparator();
      put(r.digits + e, static_cast<std::size_t>(count - e));
    }
  } else {
    *out++ = r.digits[0];
    if (count > 1) {
      putSeparator();
      put(r.digits + 1, static_cast<std::size_t>(count - 1));
    }
    *out++ = 'E';
    out = std::to_chars(out, out + 8, r.exponent).ptr;
  }
  return std::string(buf, out);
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
