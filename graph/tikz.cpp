/*
 * Writes the picture as TikZ commands in paint order, so the path's markers cover its arrows and
 * the region. A Canvas in centimetres turns exact plane points into coordinates, which the at and
 * arrow helpers return as finished text. Names and tick numbers pass through texName and texNumber
 * before they enter math mode. The label placer carries state from line to line, so their order
 * matters.
 */
#include "graph/tikz.h"

#include <cctype>
#include <cmath>
#include <algorithm>
#include <charconv>
#include <sstream>

#include "graph/canvas.h"

namespace graph {
namespace {

std::string cm(double x) {
  // Whatever the process's locale (the window's may write a decimal comma).
  char buffer[32];
  // A tiny negative such as -0.0004 would print as "-0.000", so it is replaced by zero.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(x) < 0.0005 ? 0.0 : x,
                                 std::chars_format::fixed, 3);
  return std::string(buffer, end.ptr);
}

// A number of the ticks in math: "-2.5" stays, "1/3" -> "\frac{1}{3}".
std::string texNumber(const std::string& text) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return text;
  // The sign moves in front of the fraction. For "-1/3" the slash is at index 2, the numerator is
  // the one character from index 1, and the result is "-\frac{1}{3}". An empty text has already
  // returned above, so text[0] exists.
  const bool negative = text[0] == '-';
  return std::string(negative ? "-" : "") + "\\frac{" + text.substr(negative ? 1 : 0, slash - (negative ? 1 : 0)) +
         "}{" + text.substr(slash + 1) + "}";
}

}  // namespace

std::string texName(const std::string& name) {
  // Walks back over the trailing digits, which become the subscript: for "x12" it stops at 1,
  // leaving the stem "x". Digits elsewhere in a name stay in the stem.
  std::size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  const std::string stem = name.substr(0, digits);
  // A single letter is already set in math italics; other stems go into \mathit so that TeX spaces
  // them as a word rather than as a product of letters.
  bool plain = stem.size() == 1 && std::isalpha(static_cast<unsigned char>(stem[0]));
  std::string out;
  if (plain) {
    out = stem;
  } else {
    std::string escaped;
    // A bare underscore would start a subscript in math mode.
    for (char c : stem) escaped += c == '_' ? std::string("\\_") : std::string(1, c);
    out = "\\mathit{" + escaped + "}";
  }
  if (digits < name.size()) out += "_{" + name.substr(digits) + "}";
  return out;
}

std::string tikzText(const Picture& pic, double widthCm, double heightCm) {
  Canvas c;
  c.width = widthCm;
  c.height = heightCm;
  // TikZ's y axis points up, unlike SVG's, which is why arrow below has no minus sign on dy.
  c.yDown = false;
  c.frame = pic.frame;
  const Frame& f = pic.frame;
  auto at = [&c](const Point& p) { return "(" + cm(c.x(p.u)) + ", " + cm(c.y(p.v)) + ")"; };

  std::ostringstream out;
  out << "\\begin{tikzpicture}[font=\\small]\n";
  out << "\\draw[gray!25] " << at(Point{f.u0, f.v0}) << " rectangle " << at(Point{f.u1, f.v1}) << ";\n";
  for (const Rational& t : f.uTicks()) {
    out << "\\draw[gray!25] " << at(Point{t, f.v0}) << " -- " << at(Point{t, f.v1}) << ";\n";
    out << "\\node[below] at " << at(Point{t, f.v0}) << " {$" << texNumber(exactText(t, false, ".")) << "$};\n";
  }
  for (const Rational& t : f.vTicks()) {
    out << "\\draw[gray!25] " << at(Point{f.u0, t}) << " -- " << at(Point{f.u1, t}) << ";\n";
    out << "\\node[left] at " << at(Point{f.u0, t}) << " {$" << texNumber(exactText(t, false, ".")) << "$};\n";
  }
  if (!pic.shaded.empty()) {
    out << "\\filldraw[fill=blue!20, draw=blue!60]";
    for (std::size_t k = 0; k < pic.shaded.size(); ++k) out << (k ? " -- " : " ") << at(pic.shaded[k]);
    out << " -- cycle;\n";
  }
  out << "\\draw[thick, ->] " << at(Point{f.u0, 0}) << " -- " << at(Point{f.u1, 0}) << " node[below left=8pt] {$"
      << texName(pic.uName()) << "$};\n";
  out << "\\draw[thick, ->] " << at(Point{0, f.v0}) << " -- " << at(Point{0, f.v1}) << " node[above left] {$"
      << texName(pic.vName()) << "$};\n";
  LabelPlaces labels;
  for (const Line& line : pic.lines) {
    if (!line.segment) continue;
    const Point& a = (*line.segment)[0];
    const Point& b = (*line.segment)[1];
    // The name at the end that lies higher up, or further right.
    const bool bLast = b.v > a.v || (b.v == a.v && b.u > a.u);
    out << "\\draw[" << (line.proves ? "red, very thick, dashed" : "black!70") << "] " << at(bLast ? a : b)
        << " -- " << at(bLast ? b : a) << ";\n";
    // The name below the end, off the names placed before (in centimetres,
    // y negated so that "down" grows), kept inside near the right edge.
    const Point& end = bLast ? b : a;
    const std::string& name = pic.names[line.variable];
    // The 4 extra characters are those of " = 0": "x3" counts as 6 characters of 0.2, so 1.2 cm.
    const double width = 0.2 * static_cast<double>(name.size() + 4);
    const double x = std::min(c.x(end.u) + 0.05, c.width - width);
    // An end at height 7 goes to the placer as -6.95, and a result of -6.55 would become a top of
    // 6.55, further down the page.
    const double top = -labels.place(x, -(c.y(end.v) - 0.05), width, 0.4, true);
    out << "\\node[anchor=north west, inner sep=1pt" << (line.proves ? ", red" : "") << "] at (" << cm(x) << ", "
        << cm(top) << ") {$" << texName(name) << " = 0$};\n";
  }
  if (pic.level) {
    out << "\\draw[brown, densely dashed] " << at((*pic.level)[0]) << " -- " << at((*pic.level)[1]) << ";\n";
  }
  // Converts a plane direction to centimetres by plot size over frame span, then scales it to the
  // given length, so the arrow shows the heading on the page but not the magnitude. Returns start
  // and end as coordinate text.
  auto arrow = [&](const Point& from, const Point& d, double length) {
    const double dx = c.width * Rational(d.u / (f.u1 - f.u0)).get_d();
    const double dy = c.height * Rational(d.v / (f.v1 - f.v0)).get_d();
    const double norm = std::hypot(dx, dy);
    const double x = c.x(from.u), y = c.y(from.v);
    return std::pair<std::string, std::string>{
        "(" + cm(x) + ", " + cm(y) + ")", "(" + cm(x + length * dx / norm) + ", " + cm(y + length * dy / norm) + ")"};
  };
  if (pic.improving && !pic.path.empty()) {
    const auto [a, b] = arrow(pic.path.back().at, *pic.improving, 1.0);
    out << "\\draw[orange, very thick, ->] " << a << " -- " << b << " node[above] {improves $z$};\n";
  }
  if (pic.unbounded && pic.unboundedFrom && pic.unboundedDirection) {
    const auto [a, b] = arrow(*pic.unboundedFrom, *pic.unboundedDirection, 1.6);
    out << "\\draw[black!70, thick, dashed, ->] " << a << " -- " << b << " node[right] {unbounded};\n";
  }
  for (std::size_t k = 1; k < pic.path.size(); ++k) {
    if (pic.path[k - 1].at == pic.path[k].at) continue;
    out << "\\draw[blue!70!black, thick, ->] " << at(pic.path[k - 1].at) << " -- " << at(pic.path[k].at) << ";\n";
  }
  for (const PathPoint& p : pic.path) {
    if (p.inside) {
      out << "\\fill[blue!70!black] " << at(p.at) << " circle (2.2pt);\n";
    } else {
      // A single plus places each corner relative to the centre without moving the reference
      // point, so the four offsets are independent; cycle closes the outline back to the top
      // corner.
      out << "\\draw[red!70!black, thick, fill=white] " << at(p.at)
          << " +(0, 3pt) -- +(3pt, 0) -- +(0, -3pt) -- +(-3pt, 0) -- cycle;\n";
    }
  }
  if (!pic.path.empty()) out << "\\draw[thick] " << at(pic.path.back().at) << " circle (4.5pt);\n";
  out << "\\end{tikzpicture}\n";
  return out.str();
}

}  // namespace graph
