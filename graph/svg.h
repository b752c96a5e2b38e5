// The picture (picture.h) as SVG, written without a toolkit: for the command
// line's --graph, the HTML worked solution (inline) and "Save picture…".
//
// The document is well-formed XML and names itself for a screen reader
// (role "img", a <title> and a <desc> listing the region's vertices and the
// path). What it holds, each with its class:
//   "region"      the shaded polygon (absent for an empty region)
//   "constraint"  each row's line, with "proof" when it proves emptiness,
//                 and its label (class "label")
//   "axis"        the two axes, with ticks at the frame's round numbers
//   "level"       the objective's level line through the current point,
//                 and "improving", the arrow that improves z
//   "step"        an arrow from each point of the path to the next
//   "marker"      one per point of the path: "inside" a filled circle,
//                 "outside" a hollow diamond; the current (last) point
//                 also has a ring, class "current"
//   "unbounded"   the arrow and text marking an unbounded region
#pragma once

#include <string>

#include "graph/picture.h"

namespace graph {

struct SvgOptions {
  int width = 520;
  int height = 420;
  bool standalone = true;  // with the XML declaration, for a file of its own
  bool fractions = false;  // numbers of the description in the fractions view
};

[[nodiscard]] std::string svgText(const Picture& picture, const SvgOptions& options = {});

// Text made safe inside XML or HTML markup, quoted attributes included:
//   escapeMarkup("a < b & \"c\"") -> "a &lt; b &amp; &quot;c&quot;"
[[nodiscard]] std::string escapeMarkup(const std::string& text);

// The picture's description for a reader: the axes, the region's vertices
// in order (or why it is empty), the path, and whether it is unbounded.
//   "Axes x1 across, x2 up. Region vertices: (0, 0), (4, 0), (4, 3), (2, 6), (0, 6).
//    Path: step 0 (0, 0), z = 0; step 1 (0, 6), z = 30; ..."
[[nodiscard]] std::string pictureDescription(const Picture& picture, bool fractions);

}  // namespace graph
