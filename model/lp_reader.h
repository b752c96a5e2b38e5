// Reading a model from CPLEX LP text, as `glpsol --lp` reads it:
//
//   "\" starts a comment to the end of the line, "\*" one up to "*\"
//   Maximize                       (or Minimize, Maximum, Minimum, Max, Min)
//    z: 3 x1 + 5 x2 + 2            an optional label, the objective, and (as
//                                  CPLEX has it) an optional constant
//   Subject To                     (or Such That, st, s.t., st.)
//    c1: x1 <= 4                   an optional label, terms, <= >= = (also
//    c2: 3 x1 + 2 x2 >= 18         < > =< =>), a signed number
//   Bounds                         x >= l, x <= u, l <= x <= u, x = v,
//    y free                        x free, -inf <= x, with inf / infinity
//   End
//
// Keywords are taken in any case, at the start of a line. The comment
// "\* constant term = 2 *\" that `glpsol --wlp` writes under the objective
// is read as its constant. Bounds other than 0 <= x go through applyBounds.
// "General", "Integer" and "Binary" sections are refused: the tableau works
// on continuous variables only.
#pragma once

#include <string_view>

#include "model/model.h"

namespace model {

// Throws ParseError with the line and column ("Line 4, column 9: expected
// \"<=\", \">=\" or \"=\""), or core::Error for a bound the tableau cannot carry.
[[nodiscard]] Model parseLp(std::string_view text);

}  // namespace model
