#include "number_text/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "core/error.h"

namespace {

using number_text::floatToText;
using number_text::intToText;
using number_text::storeDouble;
using number_text::textToFloat;
using number_text::textToInt;

// Swaps every "." for the separator under test.
std::string withSeparator(std::string text, const std::string& separator) {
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
  long double value;
};

const ReadCase kReadCases[] = {
    {"0", 0},        {"  12  ", 12},  {"-3.5", -3.5L}, {"+2", 2},
    {".5", 0.5L},    {"5.", 5},       {".", 0},        {"-.", 0},
    {"1e3", 1000},   {"1E-3", 0.001L}, {"2.5e+2", 250}, {"00012", 12},
    {"1e499", 1e499L}, {"1e-499", 1e-499L},
};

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
    const std::string typed = withSeparator(text, sep);
    try {
      (void)textToFloat(typed, sep);
      ADD_FAILURE() << "accepted '" << typed << "'";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), "'" + typed + "' is not a valid floating point value");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, NumberTextWithSeparator, ::testing::Values(".", ","),
                         [](const auto& info) { return info.param == "." ? "point" : "comma"; });

TEST(NumberText, ReadsOnlyTheUsersSeparator) {
  EXPECT_THROW((void)textToFloat("1.5", ","), core::Error);
  EXPECT_THROW((void)textToFloat("1,5", "."), core::Error);
  EXPECT_THROW((void)textToFloat("1,000.5", "."), core::Error);  // thousands separator
  EXPECT_EQ(textToFloat("1٫5", "٫"), 1.5L);                      // a separator beyond ASCII
}

TEST(NumberText, WritesWholeNumbers) {
  EXPECT_EQ(intToText(0), "0");
  EXPECT_EQ(intToText(-128), "-128");
  EXPECT_EQ(intToText(2147483647), "2147483647");
}

TEST(NumberText, ReadsWholeNumbers) {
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
  EXPECT_EQ(storeDouble(1e-400L), 0.0);
  for (long double huge : {1e400L, -1e400L, 1e309L}) {
    try {
      (void)storeDouble(huge);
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
    EXPECT_EQ(e.message(), "Floating point overflow");
  }
}

TEST(ErrorDisplay, AppendsAPeriodUnderTheRule) {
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
