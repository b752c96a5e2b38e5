// Number text: how numbers are written into and read from the sheet.
//
// Every number the user sees or types goes through these functions. The
// decimal separator is the first character of the user's regional decimal
// symbol; the window reads it and passes it down, so nothing here holds
// locale state. It is one character, given as its UTF-8 text ("." or ",").
//
// Reals are read into `long double` (64-bit significand) so that callers can
// keep extended precision until they store the value with `storeDouble`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace number_text {

// Writes a 64-bit float rounded to 15 significant digits (a 16th digit of 5 or
// more rounds up, judged on the exact value), without trailing zeros. With the
// value as 0.d1d2... x 10^E, fixed notation for -3 <= E <= 15, else scientific.
//   floatToText(123.25, ".")   -> "123.25"
//   floatToText(0.0001, ".")   -> "0.0001"
//   floatToText(0.00001, ".")  -> "1E-5"
//   floatToText(1e14, ".")     -> "100000000000000"
//   floatToText(1e15, ".")     -> "1E15"
//   floatToText(-2.5e20, ",")  -> "-2,5E20"
//   floatToText(1.0 / 3, ".")  -> "0.333333333333333"
//   floatToText(-0.0, ".")     -> "0"
//   floatToText(-INFINITY, ".") -> "-INF"
[[nodiscard]] std::string floatToText(double value, std::string_view separator);

// Writes a whole number in decimal.
//   intToText(-128) -> "-128"
[[nodiscard]] std::string intToText(std::int64_t value);

// Reads a real number: optional spaces, an optional sign, digits, optionally
// the separator and more digits, optionally "E" or "e" with an optional sign
// and digits (the exponent below 500), optional spaces, nothing else. A lone
// separator reads as 0. A fraction "p/q" of whole numbers with an optional
// sign (textToRational) reads as its nearest double. Throws core::Error
// "'<text>' is not a valid floating point value" otherwise, and
// "Floating point overflow" when the value is beyond even extended range.
//   textToFloat(" -1,5e2 ", ",") -> -150
//   textToFloat(",", ",")        -> 0
//   textToFloat("-3/4", ",")     -> -0.75
//   textToFloat("1.5", ",")      -> throws "'1.5' is not a valid floating point value"
[[nodiscard]] long double textToFloat(std::string_view text,
                                      std::string_view separator);

// Reads a whole number: optional leading spaces, an optional sign, then
// decimal digits within the 32-bit signed range, or after "$", "x", "X", "0x"
// or "0X" at most 8 significant hexadecimal digits read as a 32-bit two's
// complement value. Nothing may follow. Throws core::Error
// "'<text>' is not a valid integer value" otherwise.
//   textToInt(" -12")       -> -12
//   textToInt("$FFFFFFFF")  -> -1
//   textToInt("-0x10")      -> -16
//   textToInt("12 ")        -> throws "'12 ' is not a valid integer value"
[[nodiscard]] std::int32_t textToInt(std::string_view text);

// The same as textToInt, without the failure: nothing when the text is not a
// whole number.
[[nodiscard]] std::optional<std::int32_t> tryTextToInt(std::string_view text);

// Converts a number already in the C locale's plain form ("-12.5e3": an
// optional sign, digits, ".", digits, optionally "e", a sign and digits),
// whatever locale the process runs in. Throws core::Error
// "Floating point overflow" beyond extended range; too small becomes 0.
//   plainTextToFloat("-12.5e3") -> -12500
[[nodiscard]] long double plainTextToFloat(const std::string& plain);

// Rounds an extended value to a 64-bit float. Throws core::Error
// "Floating point overflow" when it lies beyond the 64-bit range; a value too
// small for it becomes 0 (or the nearest subnormal).
//   storeDouble(1e400L) -> throws "Floating point overflow"
//   storeDouble(1e-400L) -> 0
[[nodiscard]] double storeDouble(long double value);

}  // namespace number_text
