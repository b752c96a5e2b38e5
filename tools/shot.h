// What the screenshot tools share: telling the script that the window is ready,
// and leaving a box open beside the marked cells for the picture.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace shot {

// The script waits for this line before it takes the picture.
inline void printReady() {
  std::printf("ready\n");
  std::fflush(stdout);
}

// Moves `box` to the lower right corner of `form`, so that the tableau shows
// beside it, and says "ready" once it has settled.
inline void keepBox(QWidget* box, const QWidget& form) {
  // Xvfb runs no window manager: a thin border stands in for the box's frame.
  box->setStyleSheet("QDialog, QMessageBox { border: 1px solid palette(shadow); }");
  const QRect window = form.geometry();
  box->move(window.right() - box->frameGeometry().width() - 8,
            window.bottom() - box->frameGeometry().height() - 8);
  QTimer::singleShot(300, [] { printReady(); });
}

}  // namespace shot
