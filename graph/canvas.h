// Where the picture's points fall on a drawing surface: the frame of the
// picture (picture.h) mapped onto a rectangle, u across and v up. The
// writers (SVG, TikZ) and the window's painting share it.
#pragma once

#include "graph/picture.h"

namespace graph {

struct Canvas {
  double left = 0;    // the plot area on the surface, in the surface's units
  double top = 0;
  double width = 1;
  double height = 1;
  bool yDown = true;  // the surface's y grows downwards (SVG, a widget), not upwards (TikZ)
  Frame frame;

  [[nodiscard]] double x(const Rational& u) const {
    return left + width * Rational((u - frame.u0) / (frame.u1 - frame.u0)).get_d();
  }
  [[nodiscard]] double y(const Rational& v) const {
    const double up = Rational((v - frame.v0) / (frame.v1 - frame.v0)).get_d();
    return yDown ? top + height * (1 - up) : top + height * up;
  }
};

}  // namespace graph
