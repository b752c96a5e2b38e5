// Where the picture's points fall on a drawing surface: the frame of the
// picture (picture.h) mapped onto a rectangle, u across and v up. The
// writers (SVG, TikZ) and the window's painting share it.
#pragma once

#include <vector>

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

// Places the rows' names so that none covers another: a name whose box
// meets one placed before moves away, one height at a time (down on a
// surface whose y grows downwards, else up), at most ten times.
class LabelPlaces {
 public:
  // The y at which the box (x, y, width, height), y its top edge on a
  // y-down surface (its bottom edge otherwise), meets no box placed before;
  // that box is then placed.
  double place(double x, double y, double width, double height, bool yDown) {
    for (int tries = 0; tries < 10 && meetsAny(x, y, width, height); ++tries) y += yDown ? height : -height;
    placed_.push_back({x, y, width, height});
    return y;
  }

 private:
  struct Box {
    double x, y, width, height;
  };
  [[nodiscard]] bool meetsAny(double x, double y, double width, double height) const {
    for (const Box& b : placed_) {
      if (x < b.x + b.width && b.x < x + width && y < b.y + b.height && b.y < y + height) return true;
    }
    return false;
  }
  std::vector<Box> placed_;
};

}  // namespace graph
