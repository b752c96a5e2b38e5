// Fuzz target: the number readers on any text, and writing any double and
// reading it back.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/error.h"
#include "number_text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* separator : {".", ","}) {
    try {
      (void)number_text::textToFloat(text, separator);
    } catch (const core::Error&) {
    }
  }
  (void)number_text::tryTextToInt(text);

  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    if (std::isfinite(value)) {
      const std::string written = number_text::floatToText(value, ",");
      // Reading back what was written gives the value to 15 digits (half a
      // unit of the 15th digit, plus the reader's own rounding to extended
      // precision), and writing that again gives the same text.
      const long double back = number_text::textToFloat(written, ",");
      if (std::fabs(back - value) > (5e-15L + 1e-18L) * std::fabs(static_cast<long double>(value))) {
        __builtin_trap();
      }
      // Near the top of the range 15 digits round beyond the largest double
      // ("1.79769313486232E308"), which reads back as an overflow.
      if (std::fabs(back) <= DBL_MAX) {
        const double stored = number_text::storeDouble(back);
        if (number_text::floatToText(stored, ",") != written) __builtin_trap();
      }
    }
  }
  return 0;
}
