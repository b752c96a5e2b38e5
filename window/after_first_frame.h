// Work that a window's first frame does not need, done once that frame is on
// the screen instead of before it.
#pragma once

#include <QWidget>
#include <functional>

namespace window {

// Runs `work` once, from the event loop, after `window` has painted for the
// first time (its first frame is then drawn and sent to the display, and
// the window is mapped), so that the work delays neither. A window that is
// never painted never runs it.
void afterFirstFrame(QWidget* window, std::function<void()> work);

}  // namespace window
