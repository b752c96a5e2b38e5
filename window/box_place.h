// Where a "Steps" box stands: off the pivot's row and column when the screen
// has room for that, else centred.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace window {

// The top left of a box of size `box` inside `area` (the screen's available
// part) that covers neither `row` nor `column` (screen coordinates; an empty
// one covers nothing), as near the centred place as such a place can be; the
// centred place itself when it covers neither, and when no place does.
//   area 0,0 1000x800, box 200x100, row 0,380 1000x40, column 480,0 40x800
//     -> 280,280: left of the column, above the row
[[nodiscard]] QPoint placeBox(const QRect& area, const QSize& box, const QRect& row, const QRect& column);

}  // namespace window
