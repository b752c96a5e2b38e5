// Reading a model from MPS text, free or fixed, as `glpsol --freemps` and
// `glpsol --mps` read them: the sections NAME, ROWS (N, L, G, E), COLUMNS,
// RHS, BOUNDS (UP, LO, FX, FR, MI, PL) and ENDATA; comment lines start with
// "*". Fields are taken apart at blanks, so a fixed-format name may hold no
// blank. The first N row is the objective (any other N row is dropped); its
// RHS entry is the objective's constant, as glpsol takes it. MPS states no
// sense: the model minimises unless an OBJSENSE section says MAX, or the
// file starts with the comment "* Maximise" that our own writer puts there.
// RANGES, integer markers and integer bounds (BV, LI, UI, SC) are refused,
// naming the row or the column. Bounds go through applyBounds.
#pragma once

#include <string_view>

#include "model/model.h"

namespace model {

// Throws ParseError ("Line 7, column 1: expected a row name of the ROWS
// section, not \"c9\"") or core::Error for what the tableau cannot carry.
[[nodiscard]] Model parseMps(std::string_view text);

}  // namespace model
