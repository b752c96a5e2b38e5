/*
 * Tries the centred place first, then pairs a few candidate left and top edges and keeps the
 * fitting pair nearest the centre.
 */
#include "window/box_place.h"

#include <limits>
#include <vector>

namespace window {

QPoint placeBox(const QRect& area, const QSize& box, const QRect& row, const QRect& column) {
  const QPoint centred(area.left() + (area.width() - box.width()) / 2, area.top() + (area.height() - box.height()) / 2);
  auto fits = [&](const QPoint& at) {
    const QRect place(at, box);
    return area.contains(place) && !place.intersects(row) && !place.intersects(column);
  };
  if (fits(centred)) return centred;
  // The box's edges against the edges of what it must leave free, and of the screen.
  std::vector<int> xs{centred.x(), area.left(), area.right() + 1 - box.width()};
  std::vector<int> ys{centred.y(), area.top(), area.bottom() + 1 - box.height()};
  for (const QRect& r : {row, column}) {
    if (r.isEmpty()) continue;
    // QRect::right() is left + width - 1, hence the + 1: a column at 480, 40 wide, offers a
    // 200-wide box x = 280 or 520, just touching it.
    xs.insert(xs.end(), {r.left() - box.width(), r.right() + 1});
    ys.insert(ys.end(), {r.top() - box.height(), r.bottom() + 1});
  }
  QPoint best = centred;
  long long nearest = std::numeric_limits<long long>::max();
  for (const int x : xs) {
    for (const int y : ys) {
      const QPoint at(x, y);
      if (!fits(at)) continue;
      const long long dx = x - centred.x();
      const long long dy = y - centred.y();
      // Strict, so the earliest of equally near places stays: 280,280 and 520,280 both lie 120² +
      // 70² = 19300 from a centred 400,350, and 280 comes first in xs.
      if (dx * dx + dy * dy < nearest) {
        nearest = dx * dx + dy * dy;
        best = at;
      }
    }
  }
  return best;
}

}  // namespace window
