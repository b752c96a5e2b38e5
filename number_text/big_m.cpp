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
  const bool negative = sgn(x.b) < 0;
  const std::string m = mText(negative ? mpq_class(-x.b) : x.b, fractions, separator);
  if (sgn(x.a) == 0) return (negative ? "-" : "") + m;
  return partText(x.a, fractions, separator) + (negative ? " - " : " + ") + m;
}

}  // namespace number_text
