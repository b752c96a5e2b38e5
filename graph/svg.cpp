/*
 * Builds the SVG by appending to one string stream from back to front, since later elements paint
 * over earlier ones: grid, region, axes, constraint lines, level line, arrows, path and markers.
 * Points stay exact rationals until svgText maps them through a Canvas to surface positions, which
 * num prints. pictureDescription returns plain text that svgText escapes on its way into the
 * markup. The label placer carries state from line to line, so the order of the lines affects
 * where their names land.
 */
#include "graph/svg.h"

#include <cmath>
#include <charconv>
#include <sstream>

#include "graph/canvas.h"

namespace graph {
namespace {

std::string escapeXml(const std::string& text) { return escapeMarkup(text); }

// A coordinate: two decimals are finer than a pixel.
std::string num(double x) {
  // Whatever the process's locale (the window's may write a decimal comma).
  char buffer[32];
  // Values that would round to zero become a plain 0.0, because a small negative such as -0.004
  // would otherwise print as "-0.00".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(x) < 0.005 ? 0.0 : x,
                                 std::chars_format::fixed, 2);
  return std::string(buffer, end.ptr);
}

std::string pointText(const Point& p, bool fractions) {
  return "(" + exactText(p.u, fractions, ".") + ", " + exactText(p.v, fractions, ".") + ")";
}

// A position on the drawing surface. Exactness ends here: tests that must be exact, such as
// whether two path points coincide, are made on Point instead.
struct Xy {
  double x;
  double y;
};

}  // namespace

std::string pictureDescription(const Picture& pic, bool fractions) {
  std::string text = "Axes " + pic.uName() + " across, " + pic.vName() + " up. ";
  if (pic.empty) {
    text += "The region is empty: " + proofText(pic.proof) + ".";
  } else {
    text += "Region vertices: ";
    for (std::size_t k = 0; k < pic.vertices.size(); ++k) {
      text += (k ? ", " : "") + pointText(pic.vertices[k], fractions);
    }
    text += pic.unbounded ? "; the region is unbounded." : ".";
  }
  if (!pic.path.empty()) {
    text += " Path:";
    // Steps are joined by semicolons since commas already occur inside an entry: two points give "
    // Path: step 0 (0, 0), z = 0; step 1 (0, 6), z = 30."
    for (std::size_t k = 0; k < pic.path.size(); ++k) {
      const PathPoint& p = pic.path[k];
      text += (k ? "; step " : " step ") + std::to_string(p.step) + " " + pointText(p.at, fractions) +
              ", z = " + exactText(p.z, fractions, ".") + (p.inside ? "" : ", outside the region");
    }
    text += ".";
  }
  return text;
}

// Works in one pass over the input, so the ampersand of a replacement is not escaped again. Bytes
// of multi-byte UTF-8 characters fall through unchanged. The apostrophe is left alone, so
// attributes holding this text need double quotes.
std::string escapeMarkup(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string svgText(const Picture& pic, const SvgOptions& o) {
  Canvas c;
  // The margins hold what lies outside the plot: 56 on the left for the v tick numbers, 44 below
  // for the u tick numbers and the axis name. With the default 520 by 420 the plot measures 436 by
  // 356.
  c.left = 56;
  c.top = 20;
  c.width = o.width - 56 - 28;
  c.height = o.height - 20 - 44;
  c.frame = pic.frame;
  auto at = [&c](const Point& p) { return Xy{c.x(p.u), c.y(p.v)}; };
  const Frame& f = pic.frame;

  std::ostringstream out;
  // An XML declaration may stand only at the very start of a document, so it precedes everything
  // else and is left out for inline use.
  if (o.standalone) out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << o.width << "\" height=\"" << o.height
      << "\" viewBox=\"0 0 " << o.width << ' ' << o.height
      << "\" role=\"img\" aria-labelledby=\"graph-title graph-desc\" font-family=\"sans-serif\" "
         "font-size=\"12\">\n";
  out << "<title id=\"graph-title\">Graph of the problem in " << escapeXml(pic.uName()) << " and "
      << escapeXml(pic.vName()) << "</title>\n";
  out << "<desc id=\"graph-desc\">" << escapeXml(pictureDescription(pic, o.fractions)) << "</desc>\n";
  // Marker size scales with the stroke width, so a line of width 2 gets a head 14 long. The
  // reference point at 9 of 10 lets the tip reach slightly past the line's end.
  out << "<defs><marker id=\"graph-arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
         "markerHeight=\"7\" orient=\"auto-start-reverse\"><path d=\"M 0 0 L 10 5 L 0 10 z\" "
         "fill=\"#333333\" /></marker></defs>\n";
  out << "<rect x=\"" << num(c.left) << "\" y=\"" << num(c.top) << "\" width=\"" << num(c.width)
      << "\" height=\"" << num(c.height) << "\" fill=\"#ffffff\" stroke=\"#bbbbbb\" />\n";

  // Ticks and their numbers.
  out << "<g class=\"ticks\" stroke=\"#e4e4e4\">\n";
  for (const Rational& t : f.uTicks()) {
    out << "<line x1=\"" << num(c.x(t)) << "\" y1=\"" << num(c.top) << "\" x2=\"" << num(c.x(t)) << "\" y2=\""
        << num(c.top + c.height) << "\" />\n";
  }
  for (const Rational& t : f.vTicks()) {
    out << "<line x1=\"" << num(c.left) << "\" y1=\"" << num(c.y(t)) << "\" x2=\"" << num(c.left + c.width)
        << "\" y2=\"" << num(c.y(t)) << "\" />\n";
  }
  out << "</g>\n<g class=\"tick-labels\" fill=\"#333333\">\n";
  for (const Rational& t : f.uTicks()) {
    out << "<text x=\"" << num(c.x(t)) << "\" y=\"" << num(c.top + c.height + 15)
        << "\" text-anchor=\"middle\">" << escapeXml(exactText(t, false, ".")) << "</text>\n";
  }
  for (const Rational& t : f.vTicks()) {
    out << "<text x=\"" << num(c.left - 6) << "\" y=\"" << num(c.y(t) + 4) << "\" text-anchor=\"end\">"
        << escapeXml(exactText(t, false, ".")) << "</text>\n";
  }
  out << "</g>\n";

  // The region.
  if (!pic.shaded.empty()) {
    out << "<polygon class=\"region\" points=\"";
    for (std::size_t k = 0; k < pic.shaded.size(); ++k) {
      const Xy p = at(pic.shaded[k]);
      out << (k ? ", " : "") << num(p.x) << ' ' << num(p.y);
    }
    out << "\" fill=\"#9ecae1\" fill-opacity=\"0.6\" stroke=\"#3182bd\" stroke-width=\"1\" />\n";
  }

  // The axes.
  out << "<g class=\"axes\" stroke=\"#000000\" stroke-width=\"1.5\">\n"
      << "<line class=\"axis\" x1=\"" << num(c.left) << "\" y1=\"" << num(c.y(0)) << "\" x2=\""
      << num(c.left + c.width) << "\" y2=\"" << num(c.y(0)) << "\" marker-end=\"url(#graph-arrow)\" />\n"
      << "<line class=\"axis\" x1=\"" << num(c.x(0)) << "\" y1=\"" << num(c.top + c.height) << "\" x2=\""
      << num(c.x(0)) << "\" y2=\"" << num(c.top) << "\" marker-end=\"url(#graph-arrow)\" />\n</g>\n";
  out << "<text class=\"axis-name\" x=\"" << num(c.left + c.width) << "\" y=\"" << num(c.top + c.height + 32)
      << "\" text-anchor=\"end\" font-style=\"italic\">" << escapeXml(pic.uName()) << "</text>\n";
  out << "<text class=\"axis-name\" x=\"" << num(c.left - 40) << "\" y=\"" << num(c.top - 6)
      << "\" font-style=\"italic\">" << escapeXml(pic.vName()) << "</text>\n";

  // The rows' lines and their names.
  LabelPlaces labels;
  // Names are placed in the order of pic.lines and a later one gives way to those before it, so
  // reordering the lines can move labels.
  for (const Line& line : pic.lines) {
    if (!line.segment) continue;
    const Xy a = at((*line.segment)[0]);
    const Xy b = at((*line.segment)[1]);
    out << "<line class=\"constraint" << (line.proves ? " proof" : "") << "\" data-row=\"" << line.row
        << "\" x1=\"" << num(a.x) << "\" y1=\"" << num(a.y) << "\" x2=\"" << num(b.x) << "\" y2=\"" << num(b.y)
        << "\" stroke=\"" << (line.proves ? "#c00000" : "#555555") << "\" stroke-width=\""
        << (line.proves ? "3" : "1.5") << "\"" << (line.proves ? " stroke-dasharray=\"8 4\"" : "") << " />\n";
    // The name near the end that lies higher up or further right.
    const Xy end = (b.y < a.y || (b.y == a.y && b.x > a.x)) ? b : a;
    // Kept inside the plot near its right edge, and off the names placed before.
    const std::string name = pic.names[line.variable] + " = 0";
    // An estimate of 7 per byte at font size 12, as no text is measured here: "x3 = 0" has 6
    // characters and counts as 42. With the gap of 4 that makes 46, which fits within the 48
    // tested below.
    const double width = 7.0 * static_cast<double>(name.size());
    const bool nearRight = end.x > c.left + c.width - 48;
    // The placer takes the left edge of the label's box, whereas a label near the right edge is
    // anchored at its end. Both describe one box: the text ends at end.x - 4 and starts width
    // before that.
    const double x = nearRight ? end.x - 4 - width : end.x + 4;
    const double top = labels.place(x, end.y + 2, width, 14, true);
    out << "<text class=\"label\" x=\"" << num(nearRight ? end.x - 4 : end.x + 4) << "\" y=\"" << num(top + 12)
        << "\"" << (nearRight ? " text-anchor=\"end\"" : "") << " fill=\""
        << (line.proves ? "#c00000" : "#333333") << "\">" << escapeXml(name) << "</text>\n";
  }

  // The level line and the direction that improves z.
  if (pic.level) {
    const Xy a = at((*pic.level)[0]);
    const Xy b = at((*pic.level)[1]);
    out << "<line class=\"level\" x1=\"" << num(a.x) << "\" y1=\"" << num(a.y) << "\" x2=\"" << num(b.x)
        << "\" y2=\"" << num(b.y) << "\" stroke=\"#7f3b08\" stroke-width=\"1.5\" stroke-dasharray=\"3 3\" />\n";
  }
  if (pic.improving && !pic.path.empty()) {
    const Xy from = at(pic.path.back().at);
    // The gradient drawn 40 units long on the surface, in its own direction there.
    const double dx = c.width * Rational(pic.improving->u / (f.u1 - f.u0)).get_d();
    // Each axis is scaled by plot size over frame span, which must not be zero, and v is negated
    // because surface y grows downwards. With a frame 10 wide and 8 high on a 436 by 356 plot, (1,
    // 2) becomes dx 43.6 and dy -89. Rational(...) turns GMP's lazy quotient into a value that
    // get_d can convert.
    const double dy = -c.height * Rational(pic.improving->v / (f.v1 - f.v0)).get_d();
    const double length = std::hypot(dx, dy);
    // A direction of length zero has no heading and would divide zero by zero, so no arrow is
    // drawn. For the numbers above the length is about 99.1, and the arrow ends 17.6 right of and
    // 35.9 above its start.
    if (length > 0) {
      out << "<line class=\"improving\" x1=\"" << num(from.x) << "\" y1=\"" << num(from.y) << "\" x2=\""
          << num(from.x + 40 * dx / length) << "\" y2=\"" << num(from.y + 40 * dy / length)
          << "\" stroke=\"#e66101\" stroke-width=\"2.5\" marker-end=\"url(#graph-arrow)\"><title>improves z</title>"
             "</line>\n";
    }
  }

  // Unbounded.
  if (pic.unbounded && pic.unboundedFrom && pic.unboundedDirection) {
    const Xy from = at(*pic.unboundedFrom);
    const double dx = c.width * Rational(pic.unboundedDirection->u / (f.u1 - f.u0)).get_d();
    const double dy = -c.height * Rational(pic.unboundedDirection->v / (f.v1 - f.v0)).get_d();
    const double length = std::hypot(dx, dy);
    if (length > 0) {
      const Xy to{from.x + 70 * dx / length, from.y + 70 * dy / length};
      out << "<g class=\"unbounded\" stroke=\"#4d4d4d\" fill=\"#4d4d4d\">\n<line x1=\"" << num(from.x)
          << "\" y1=\"" << num(from.y) << "\" x2=\"" << num(to.x) << "\" y2=\"" << num(to.y)
          << "\" stroke-width=\"2\" stroke-dasharray=\"6 3\" marker-end=\"url(#graph-arrow)\" />\n"
          << "<text x=\"" << num(to.x + 4) << "\" y=\"" << num(to.y - 4) << "\" stroke=\"none\">unbounded</text>\n"
          << "</g>\n";
    }
  }

  // The path: its steps, then a marker per point.
  out << "<g class=\"path\">\n";
  for (std::size_t k = 1; k < pic.path.size(); ++k) {
    const Xy a = at(pic.path[k - 1].at);
    const Xy b = at(pic.path[k].at);
    if (pic.path[k - 1].at == pic.path[k].at) continue;  // a degenerate step stays at its point
    // The arrow's head stops at the marker's edge.
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double cut = length > 14 ? 7 / length : 0;
    out << "<line class=\"step\" x1=\"" << num(a.x) << "\" y1=\"" << num(a.y) << "\" x2=\""
        << num(b.x - (b.x - a.x) * cut) << "\" y2=\"" << num(b.y - (b.y - a.y) * cut) << "\" stroke=\"#08519c\" stroke-width=\"2\" marker-end=\"url(#graph-arrow)\" />\n";
  }
  // Markers come after the arrows so that they cover the line ends beneath them. A point visited
  // twice gets two markers, the later on top.
  for (std::size_t k = 0; k < pic.path.size(); ++k) {
    const PathPoint& p = pic.path[k];
    const Xy m = at(p.at);
    const std::string title = "<title>" +
                              escapeXml("Step " + std::to_string(p.step) + ": " + pointText(p.at, o.fractions) +
                                        ", z = " + exactText(p.z, o.fractions, ".") +
                                        (p.inside ? "" : ", outside the region")) +
                              "</title>";
    if (p.inside) {
      out << "<circle class=\"marker inside\" cx=\"" << num(m.x) << "\" cy=\"" << num(m.y)
          << "\" r=\"5\" fill=\"#08519c\" stroke=\"#ffffff\">" << title << "</circle>\n";
    } else {
      out << "<path class=\"marker outside\" d=\"M " << num(m.x) << ' ' << num(m.y - 6) << " L " << num(m.x + 6) << ' '
          << num(m.y) << " L " << num(m.x) << ' ' << num(m.y + 6) << " L " << num(m.x - 6) << ' ' << num(m.y)
          << " Z\" fill=\"#ffffff\" stroke=\"#b2182b\" stroke-width=\"2\">" << title << "</path>\n";
    }
  }
  if (!pic.path.empty()) {
    // A radius of 10 clears both marker shapes, so the ring surrounds the last marker without
    // hiding it.
    const Xy m = at(pic.path.back().at);
    out << "<circle class=\"current\" cx=\"" << num(m.x) << "\" cy=\"" << num(m.y)
        << "\" r=\"10\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" />\n";
  }
  out << "</g>\n</svg>\n";
  return out.str();
}

}  // namespace graph
