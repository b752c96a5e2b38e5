// The path of tableaux a sheet went through, followed one shown tableau at
// a time: what the graph draws as the steps from corner to corner.
#pragma once

#include <vector>

#include "tableau/exact_tableau.h"

namespace graph {

// Brings `path` up to date now that `shown` is shown, `start` being the
// starting tableau of its problem:
//  - a path that does not begin at `start` (another problem, or none yet)
//    begins again there;
//  - a tableau already on the path (an undo to it, or the start) cuts the
//    path after it;
//  - any other tableau is the next step and joins the end.
//   path {S}, shown T1       -> {S, T1}
//   path {S, T1, T2}, shown T1 -> {S, T1}
//   path {S', T1'}, start S, shown S -> {S}
void followPath(std::vector<tableau::ExactTableau>& path, const tableau::ExactTableau& start,
                const tableau::ExactTableau& shown);

}  // namespace graph
