#include "window/after_first_frame.h"

#include <QEvent>
#include <QTimer>

namespace window {
namespace {

// Watches the window's events until its first paint, then hands the work to
// a zero timer, which runs once that paint has been sent, and goes.
class FirstFrame : public QObject {
 public:
  FirstFrame(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, parent(), std::move(work_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void afterFirstFrame(QWidget* window, std::function<void()> work) { new FirstFrame(window, std::move(work)); }

}  // namespace window
