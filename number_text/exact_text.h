// Exact number text: reading the sheet's numbers as rationals, and writing a
// rational in the fractions view.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace number_text {

// Reads a real number exactly, by the grammar of textToFloat, and also "p/q"
// with an optional sign (spaces as around a real). "0.1" -> 1/10,
// "1e-400" -> 10^-400, "-2/6" -> -1/3. Throws core::Error
// "'<text>' is not a valid floating point value" as textToFloat does, also
// for a zero denominator ("1/0").
[[nodiscard]] mpq_class textToRational(std::string_view text, std::string_view separator);

// The fractions view of a value: "p/q" in lowest terms, or a whole number;
// where that text would need more than 15 significant digits, the decimal
// text of the nearest double (floatToText).
//   rationalToText(1/3, ".") -> "1/3";  rationalToText(4, ".") -> "4"
[[nodiscard]] std::string rationalToText(const mpq_class& value, std::string_view separator);

// The shortest text that reads back (textToRational) as exactly `value`, for
// a cell that must state a number as it was given: the grids' own 15-digit
// text where that is exact, else the value's whole decimal expansion where
// it has one, else "p/q", whichever is shortest. The decimal expansion is
// written as floatToText writes a number (fixed for exponents -3 ... 15,
// scientific otherwise), with all its digits.
//   exactText(1/10, ".") -> "0.1";  exactText(1/3, ".") -> "1/3"
//   exactText(-333333333333333333333/10^21, ".") -> "-0.333333333333333333333"
//   exactText(1/1024, ",") -> "0,0009765625";  exactText(1/2^60, ".") -> "1/1152921504606846976"
[[nodiscard]] std::string exactText(const mpq_class& value, std::string_view separator);
// The fractions view as a cell shows it: rationalToText, and where that falls
// back to decimals that are not exactly the value, those decimals followed by
// "…" (U+2026), so that a text without "…" is always the exact value.
//   fractionViewText(1/3, ".")                         -> "1/3"
//   fractionViewText(1/1000000000000000, ".")          -> "1E-15"
//   fractionViewText(2778.53376129448/926.177920431494, ".") -> "3…"
[[nodiscard]] std::string fractionViewText(const mpq_class& value, std::string_view separator);

// The nearest double of an exact value. Throws core::Error
// "Floating point overflow" beyond the double range; too small becomes 0.
[[nodiscard]] double nearestDouble(const mpq_class& value);
// The same for num / den, den > 0, in lowest terms or not.
[[nodiscard]] double nearestDouble(mpz_srcptr num, mpz_srcptr den);

}  // namespace number_text
