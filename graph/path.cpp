/*
 * Finds the shown tableau by equality, so a step joins the path only when new to it.
 */
#include "graph/path.h"

#include <algorithm>

namespace graph {

void followPath(std::vector<tableau::ExactTableau>& path, const tableau::ExactTableau& start,
                const tableau::ExactTableau& shown) {
  if (path.empty() || !(path.front() == start)) path.assign(1, start);
  const auto at = std::find(path.begin(), path.end(), shown);
  if (at != path.end()) {
    // Erases nothing when `shown` is already last.
    path.erase(at + 1, path.end());
  } else {
    path.push_back(shown);
  }
}

}  // namespace graph
