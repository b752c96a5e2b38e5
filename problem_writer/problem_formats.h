// Writing a linear program as text: the problem file that "Load problem"
// reads, CPLEX LP text and free MPS.
//
// All three state the program of lp/program.h:
//   minimise (or maximise)  z = c.x - v   subject to  A x = b,  x >= 0.
// In the solver formats numbers are the shortest text that reads back to the
// same 64-bit float (the nearest double of each exact value), with ".":
// solvers read no fractions. The problem file holds each value exactly where
// it can (loadFormatText).
#pragma once

#include <string>

#include "lp/program.h"

namespace problem_writer {

// The shortest text that reads back to `value`, with "." and "e".
//   shortestText(0.1) -> "0.1";  shortestText(1e20) -> "1e+20";  shortestText(-0.0) -> "0"
[[nodiscard]] std::string shortestText(double value);

// The problem file: the type line ("max" or "min"), "numR numS", the
// objective row c_1 ... c_numS v, the constraint rows a_i1 ... a_i,numS b_i,
// and the basis indices on the last line. A number is the shortest double
// text where the loader reads that back as the value itself, else "p/q" in
// lowest terms, so that loading gives back the same program: 0.1 -> "0.1",
// 1/3 -> "1/3", -2/6 -> "-1/3". Only a fraction longer than a token (64
// bytes) is written as its nearest double's text.
//   max, c = 3 2, v = 0, rows (1 1 | 4), (2 1 | 6), basis 1 2
//     -> "max\n2 2\n3 2 0\n1 1 4\n2 1 6\n1 2\n"
[[nodiscard]] std::string loadFormatText(const lp::Program& p);

// CPLEX LP text, as glpsol --lp reads it: objective "z", rows "c1" ...,
// variables "x1" ...; every row an equation. GLPK's reader takes no constant
// in the objective, so a non-zero v is the cost -v of a column "constant"
// fixed at 1.
[[nodiscard]] std::string cplexLpText(const lp::Program& p);

// Free MPS, as glpsol --freemps reads it, with the names of cplexLpText and
// the same column "constant" for v. MPS carries no sense that GLPK reads: a
// maximisation says so in a comment line, and the solver must be told
// (glpsol --max).
[[nodiscard]] std::string freeMpsText(const lp::Program& p);

}  // namespace problem_writer
