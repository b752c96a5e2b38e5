/*
 * Checks the conversion of doubles, 32-bit integers and exact GMP rationals to text and back, the
 * narrowing of wide values to double, and the display form of error messages. Inputs stand in
 * tables beside their expected results; the decimals are written with "." and withSeparator turns
 * them into the separator under test, so one parameterised suite serves both separators. For
 * refused input the tests catch core::Error and compare its message; a failure recorded after the
 * call reports a text that was accepted. Exact conversions are checked by rational equality, by
 * strtod and by reading written text back.
 */
#include "number_text/number_text.h"

#include <gmpxx.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <limits>
#include <string>

#include "core/error.h"
#include "number_text/exact_text.h"

namespace {

using number_text::floatToText;
using number_text::intToText;
using number_text::storeDouble;
using number_text::textToFloat;
using number_text::textToInt;

// Swaps every "." for the separator under test.
std::string withSeparator(std::string text, const std::string& separator) {
  // The result is a new string because a separator may be longer than one byte. Each point is
  // replaced, so "1.2.3" becomes "1,2,3" and stays malformed.
  std::string out;
  for (char c : text) {
    if (c == '.') out += separator;
    else out += c;
  }
  return out;
}

// Expected texts come from an exact decimal expansion, rounded half up to 15
// significant digits (computed outside this code).
struct WriteCase {
  double value;
  const char* text;
};

// Plain notation gives way to scientific at both ends: 1e14 has 15 digits and is written whole,
// 1e15 becomes 1E15, and 0.0001 stays plain while 0.00001 becomes 1E-5. Trailing zeros are dropped
// after rounding, so DBL_MIN, 2.22507385850720E-308 at 15 digits, loses its last 0.
const WriteCase kWriteCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {1.0, "1"},
    {-1.0, "-1"},
    {123.25, "123.25"},
    {0.0001, "0.0001"},
    {0.00001, "1E-5"},
    {0.001234, "0.001234"},
    {1.5e-7, "1.5E-7"},
    {-2.5e20, "-2.5E20"},
    {1e20, "1E20"},
    {1e14, "100000000000000"},
    {1e15, "1E15"},
    {999999999999999.0, "999999999999999"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {0.1 + 0.2, "0.3"},
    {12345678901234567890.0, "1.23456789012346E19"},
    // A rounding that carries into a new digit, and so into the other notation.
    {999999999999999.875, "1E15"},
    {999999999999999.5, "1E15"},
    {9.999999999999999e-05, "0.0001"},
    {0.9999999999999999, "1"},
    // Exact ties at the 16th digit round up (printf alone would round to even).
    {1000000000000005.0, "1.00000000000001E15"},
    {100000000000000.5, "100000000000001"},
    // The ends of the range.
    {DBL_MAX, "1.79769313486232E308"},
    {-DBL_MAX, "-1.79769313486232E308"},
    {DBL_MIN, "2.2250738585072E-308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {INFINITY, "INF"},
    {-INFINITY, "-INF"},
    {NAN, "NAN"},
};

class NumberTextWithSeparator : public ::testing::TestWithParam<std::string> {};

TEST_P(NumberTextWithSeparator, WritesFloats) {
  for (const auto& c : kWriteCases) {
    EXPECT_EQ(floatToText(c.value, GetParam()), withSeparator(c.text, GetParam()))
        << "value " << c.value;
  }
}

struct ReadCase {
  const char* text;
  // Long double because 1e499 and 1e-499 lie outside the range of a double; the comparison relies
  // on a long double with a wider exponent.
  long double value;
};

// Digits may be missing on either side of the point or on both, where the value is 0. An exponent
// of 499 is still read in both directions; 500 stands among the refused texts.
const ReadCase kReadCases[] = {
    {"0", 0},        {"  12  ", 12},  {"-3.5", -3.5L}, {"+2", 2},
    {".5", 0.5L},    {"5.", 5},       {".", 0},        {"-.", 0},
    {"1e3", 1000},   {"1E-3", 0.001L}, {"2.5e+2", 250}, {"00012", 12},
    {"1e499", 1e499L}, {"1e-499", 1e-499L},
};

// Spaces around a number pass but tabs do not, and no blank may stand inside it. INF and NAN,
// which floatToText writes, are not read back.
const char* const kInvalidFloats[] = {
    "",    "   ", "\t1", "1\t", "1 000", "1e",   "e5",  "-",   "+",   "1e500", "1e-500",
    "abc", "1.2.3", "--1", "1e5.5", "0x10", "INF", "NAN", "1e+", "1 e5", "5-",
};

TEST_P(NumberTextWithSeparator, ReadsFloats) {
  const std::string& sep = GetParam();
  for (const auto& c : kReadCases) {
    EXPECT_EQ(textToFloat(withSeparator(c.text, sep), sep), c.value) << c.text;
  }
  for (const char* text : kInvalidFloats) {
    // The message quotes the input as typed, so the expected text must be built after the
    // separator is put in.
    const std::string typed = withSeparator(text, sep);
    try {
      (void)textToFloat(typed, sep);
      ADD_FAILURE() << "accepted '" << typed << "'";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), "'" + typed + "' is not a valid floating point value");
    }
  }
}

// Test names may hold only letters, digits and underscores, so the separators get words for names.
// This also covers ReadsExactly, which is defined further down for the same fixture.
INSTANTIATE_TEST_SUITE_P(Separators, NumberTextWithSeparator, ::testing::Values(".", ","),
                         [](const auto& info) { return info.param == "." ? "point" : "comma"; });

TEST(NumberText, ReadsOnlyTheUsersSeparator) {
  EXPECT_THROW((void)textToFloat("1.5", ","), core::Error);
  EXPECT_THROW((void)textToFloat("1,5", "."), core::Error);
  EXPECT_THROW((void)textToFloat("1,000.5", "."), core::Error);  // thousands separator
  // This separator takes two bytes in UTF-8, so the reader has to match it as a string and not as
  // a single char.
  EXPECT_EQ(textToFloat("1٫5", "٫"), 1.5L);                      // a separator beyond ASCII
}

TEST(NumberText, WritesWholeNumbers) {
  EXPECT_EQ(intToText(0), "0");
  EXPECT_EQ(intToText(-128), "-128");
  EXPECT_EQ(intToText(2147483647), "2147483647");
}

TEST(NumberText, ReadsWholeNumbers) {
  // Hexadecimal digits fill the 32 bits as a pattern, so $FFFFFFFF is -1, and a sign in front then
  // negates that: -$FFFFFFFF is 1. Leading zeros do not count towards the eight digits that fit,
  // which is why $000000001 passes.
  const struct {
    const char* text;
    std::int32_t value;
  } valid[] = {
      {"0", 0},          {" 12", 12},      {"-12", -12},         {"+7", 7},
      {"007", 7},        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"$FF", 255},      {"x1f", 31},      {"X1F", 31},          {"0x10", 16},
      {"0X10", 16},      {"$FFFFFFFF", -1}, {"$80000000", INT32_MIN}, {"-$1", -1},
      {"-0x10", -16},    {"-$FFFFFFFF", 1}, {"$000000001", 1},    {"$7fffffff", INT32_MAX},
  };
  for (const auto& c : valid) EXPECT_EQ(textToInt(c.text), c.value) << c.text;

  // A blank may lead but not trail, unlike for the floating point texts. Values one past either
  // end of the 32-bit range are refused and do not wrap.
  const char* const invalid[] = {
      "",   " ",   "12 ", "2147483648", "-2147483649", "$100000000", "$", "0x",
      "1.0", "1e3", "abc", "$G", "--1", "\t1", "- 1", "99999999999999999999",
  };
  for (const char* text : invalid) {
    try {
      (void)textToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(NumberText, StoresIntoDoubleOrOverflows) {
  EXPECT_EQ(storeDouble(1.5L), 1.5);
  EXPECT_EQ(storeDouble(static_cast<long double>(DBL_MAX)), DBL_MAX);
  // A value too small for a double becomes 0 without an error; only the large side raises one.
  EXPECT_EQ(storeDouble(1e-400L), 0.0);
  for (long double huge : {1e400L, -1e400L, 1e309L}) {
    try {
      (void)storeDouble(huge);
      // Dividing by 1e300 first brings the value into the range of a double, so the failure text
      // can show it: 1e400 is printed as 1e+100 followed by e300.
      ADD_FAILURE() << "stored " << static_cast<double>(huge / 1e300L) << "e300";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), "Floating point overflow");
    }
  }
  // A mantissa of ten thousand digits is beyond even extended range.
  try {
    (void)textToFloat(std::string(10000, '9'), ".");
    ADD_FAILURE() << "read a number beyond extended range";
  } catch (const core::Error& e) {
    // Too many digits report an overflow, whereas an exponent that is too large, as in 1e500, is
    // reported as invalid text.
    EXPECT_EQ(e.message(), "Floating point overflow");
  }
}

TEST(ErrorDisplay, AppendsAPeriodUnderTheRule) {
  // A text ending in a letter gets the period; one that ends in a closing bracket, a period or a
  // blank, or is empty, stays as it is.
  EXPECT_EQ(core::errorDisplayText("File not found"), "File not found.");
  EXPECT_EQ(core::errorDisplayText("'a' is not a valid floating point value"),
            "'a' is not a valid floating point value.");
  EXPECT_EQ(core::errorDisplayText("List index out of bounds (-1)"),
            "List index out of bounds (-1)");
  EXPECT_EQ(core::errorDisplayText("Done."), "Done.");
  EXPECT_EQ(core::errorDisplayText("ends in a blank "), "ends in a blank ");
  EXPECT_EQ(core::errorDisplayText(""), "");
  EXPECT_EQ(core::errorDisplayText("Báza"), "Báza.");
}

}  // namespace

// --- exact number text -----------------------------------------------------

namespace {

using number_text::nearestDouble;
using number_text::rationalToText;
using number_text::textToRational;

// GMP compares rationals correctly only in lowest terms and does not reduce while reading a
// string: without canonicalize, "-4/6" would not equal -2/3.
mpq_class q(const char* text) {
  mpq_class v(text, 10);
  v.canonicalize();
  return v;
}

// The power is taken of the absolute exponent, since the GMP call wants an unsigned one, and a
// negative e puts it in the denominator. One over a power of ten is already in lowest terms, so
// nothing needs reducing.
mpq_class tenTo(int e) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(e < 0 ? -e : e));
  return e < 0 ? mpq_class(mpz_class(1), p) : mpq_class(p);
}

struct ExactReadCase {
  const char* text;
  mpq_class value;
};

TEST_P(NumberTextWithSeparator, ReadsExactly) {
  const std::string sep = GetParam();
  // Values far outside the doubles must survive here: 1e-400 stays a nonzero fraction. Decimals
  // reduce as well, so 12.500e-2 is 125/1000, which is 1/8.
  const ExactReadCase accepted[] = {
      {"0.1", q("1/10")},
      {"-2/6", q("-1/3")},
      {"+2/7", q("2/7")},
      {" 3/4 ", q("3/4")},
      {"0/5", q("0")},
      {"007/014", q("1/2")},
      {"1e-400", tenTo(-400)},
      {"-1.5E+3", q("-1500")},
      {"12.500e-2", q("1/8")},
      {".", q("0")},
      {"5.", q("5")},
      {".25", q("1/4")},
      {"123456789012345678901234567890", q("123456789012345678901234567890")},
      {"1e499", tenTo(499)},
  };
  for (const auto& c : accepted) {
    EXPECT_EQ(textToRational(withSeparator(c.text, sep), sep), c.value) << c.text;
  }
  // A fraction is digits, a slash and digits, with a sign at the very front and blanks only around
  // the whole. Under the comma "1,000.5" turns into "1,000,5", which has two separators and fails
  // too.
  const char* refused[] = {"1/0", "-0/0", "1/", "/2", "1.5/2", "1/2.5", "1/-2", "1 /2", "1/ 2", "1/2e3",
                           "1//2", "1/2/3", "", " ", "e5", "1e500", "1e", "--1", "1/2x", "\t1/2", "1,000.5"};
  for (const char* text : refused) {
    const std::string typed = withSeparator(text, sep);
    try {
      (void)textToRational(typed, sep);
      ADD_FAILURE() << "accepted '" << typed << "'";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), "'" + typed + "' is not a valid floating point value") << typed;
    }
  }
  // The sheet's real reading takes the same fractions, as their nearest double.
  EXPECT_EQ(textToFloat("-3/4", sep), -0.75L);
  // 1/3 has no finite binary form, so it is compared as a double; -3/4 has one and is compared
  // directly.
  EXPECT_EQ(static_cast<double>(textToFloat("1/3", sep)), 1.0 / 3.0);
  EXPECT_THROW((void)textToFloat("1/0", sep), core::Error);
}

// The reference is the C library's correctly rounded strtod of the same
// decimal text, which owes nothing to this code.
TEST(ExactText, NearestDoubleMatchesTheCorrectlyRoundedReading) {
  // These sit where rounding is hardest. 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and must go to the even 9007199254740992. The texts ending in 327e-324 and 328e-324
  // lie just below and just above half the smallest denormal, so one reads as 0 and the other as
  // that denormal.
  const char* texts[] = {"0.1", "1e-320", "4.9406564584124654e-324", "2.4703282292062327e-324",
                         "2.4703282292062328e-324", "1.7976931348623157e308", "2.2250738585072011e-308",
                         "9007199254740993", "9007199254740995", "0.30000000000000004", "123456.789e-5",
                         "1e-400", "1.00000000000000011102230246251565404236316680908203125"};
  for (const char* text : texts) {
    EXPECT_EQ(nearestDouble(textToRational(text, ".")), std::strtod(text, nullptr)) << text;
    const std::string negative = std::string("-") + text;
    EXPECT_EQ(nearestDouble(textToRational(negative, ".")), std::strtod(negative.c_str(), nullptr)) << negative;
  }
  EXPECT_EQ(nearestDouble(q("1/3")), 1.0 / 3.0);
  EXPECT_EQ(nearestDouble(q("-2/7")), -2.0 / 7.0);
  // Each run draws new numbers; the trace adds the seed to a failure message, so that the same
  // sequence can be repeated.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int k = 0; k < 2000; ++k) {
    // Both parts of the mantissa are below 2^32, so with exponent 297 the value stays under
    // 4.3e306 and cannot overflow. At the low end, -330 reaches the denormals and zero.
    const std::string text = std::to_string(rng()) + "." + std::to_string(rng()) + "e" +
                             std::to_string(std::uniform_int_distribution<int>(-330, 297)(rng));
    ASSERT_EQ(nearestDouble(textToRational(text, ".")), std::strtod(text.c_str(), nullptr)) << text;
  }
  // The first text lies more than halfway from DBL_MAX to 2^1024, so it rounds out of range, while
  // 1.7976931348623157e308 above still reads as DBL_MAX.
  for (const char* text : {"1.7976931348623159e308", "1e309", "-1e400"}) {
    try {
      (void)nearestDouble(textToRational(text, "."));
      ADD_FAILURE() << text;
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), "Floating point overflow") << text;
    }
  }
}

TEST(ExactText, WritesFractionsInLowestTermsOrDecimals) {
  // The limit of 15 counts the digits of numerator and denominator together, leaving out a
  // denominator of 1. Beyond it the text is a decimal rounded to 15 significant digits, so it no
  // longer states the value exactly.
  const struct {
    mpq_class value;
    const char* sep;
    const char* text;
  } cases[] = {
      {q("1/3"), ".", "1/3"},
      {q("-4/6"), ".", "-2/3"},
      {q("4"), ".", "4"},
      {q("0"), ".", "0"},
      {q("-24/7"), ",", "-24/7"},
      {q("999999999999999"), ".", "999999999999999"},      // 15 digits: whole
      {q("1000000000000000"), ".", "1E15"},                // 16 digits: decimals
      {q("1234567/12345678"), ",", "1234567/12345678"},    // 15 digits in all
      {q("12345677/123456789"), ",", "0,0999999846099999"},  // 17: decimals
      {q("1/10000000000000000"), ".", "1E-16"},
  };
  for (const auto& c : cases) EXPECT_EQ(rationalToText(c.value, c.sep), c.text) << c.text;
}

}  // namespace

namespace {

TEST(ExactText, StatesAGivenValueInFullOrAsItsShorterFraction) {
  // Being shorter does not alone decide for the fraction: 1/1024 is written in decimals because
  // the grids' text is already exact, while 2^-60 is written as a fraction.
  const struct {
    const char* value;  // as textToRational reads it with "."
    const char* sep;
    const char* text;
  } cases[] = {
      {"0.1", ".", "0.1"},                                            // the grids' own text
      {"1/3", ".", "1/3"},                                            // no decimal expansion
      {"-0.333333333333333333333", ".", "-0.333333333333333333333"},  // 21 digits, all kept
      {"-0.333333333333333333333", ",", "-0,333333333333333333333"},
      {"1/1024", ",", "0,0009765625"},                                // the grids' own text
      {"1/1152921504606846976", ",", "1/1152921504606846976"},        // 2^-60: 60 decimals
      {"0.3333333333333333333333333333333333333", ".", "0.3333333333333333333333333333333333333"},
      {"123456789012345678", ".", "123456789012345678"},              // 18 digits, whole
      {"1.25e-30", ".", "1.25E-30"},                                  // scientific, exact
      {"123456789.123456789e20", ".", "1.23456789123456789E28"},
      {"1e-400", ".", "1E-400"},                                      // below the doubles
      {"2/6", ".", "1/3"},
      {"0", ".", "0"},
      {"-1/7", ".", "-1/7"},
  };
  for (const auto& c : cases) {
    const mpq_class value = number_text::textToRational(c.value, ".");
    const std::string text = number_text::exactText(value, c.sep);
    EXPECT_EQ(text, c.text) << c.value;
    // Reading the text back with the separator it was written with must give the same rational, so
    // a single lost digit fails here.
    EXPECT_EQ(number_text::textToRational(text, c.sep), value) << c.value;
  }
}

}  // namespace
