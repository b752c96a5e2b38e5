// The picture (picture.h) as a TikZ picture, for the LaTeX worked solution:
// "\begin{tikzpicture} ... \end{tikzpicture}", needing only \usepackage{tikz}
// (no TikZ library). Coordinates are in centimetres on a plot of the given
// size, so that no number reaches TeX's dimension limit whatever the
// problem's scale. It draws what the SVG draws (svg.h): the shaded region,
// each row's line named (a proving row red and dashed), the axes with their
// ticks, the level line and the arrow that improves z, the steps as arrows,
// the points (inside: filled circles; outside: hollow diamonds; the current
// one ringed), and the "unbounded" mark.
#pragma once

#include <string>

#include "graph/picture.h"

namespace graph {

[[nodiscard]] std::string tikzText(const Picture& picture, double widthCm = 10, double heightCm = 7);

// A variable's name in TeX math: "x12" -> "x_{12}", "profit_a" -> "\mathit{profit\_a}".
[[nodiscard]] std::string texName(const std::string& name);

}  // namespace graph
