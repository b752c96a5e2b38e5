// Long work off the event loop: the window's side of tableau::LongWork.
//
// A command's long part (the steps of a solve, a pivot, a check, the
// sensitivity) runs on a worker thread while the window's event loop goes
// on: the window repaints and answers a screen reader, but takes no input
// (its keys and clicks are held back, as under a modal box). After 300 ms a
// progress dialog says what runs ("Step 4 …") and offers Cancel, which asks
// the work to stop. What the work reports (each step's tableau and its
// "Steps" box) runs back on the window's thread while the worker waits.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "tableau/long_work.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace window {

class LongWorkRunner : public QObject {
  Q_OBJECT

 public:
  explicit LongWorkRunner(QWidget* window);
  ~LongWorkRunner() override;

  // The LongWork of one command; `what` names what runs, asked each time the
  // progress dialog is about to show. Starts with no stop request.
  [[nodiscard]] tableau::LongWork start(std::function<QString()> what);

  // Asks the running work to stop (Cancel, or the window closing).
  void cancel();
  [[nodiscard]] bool running() const { return depth_ > 0; }
  [[nodiscard]] bool cancelled() const { return stop_.load(); }
  // How long the work runs before the progress dialog shows, in ms.
  void setDelay(int ms) { delay_ = ms; }
  // The progress dialog, once it has been made.
  [[nodiscard]] QProgressDialog* progress() const { return progress_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run(const std::function<void()>& work);
  void report(const std::function<void()>& what);
  void showProgress();

  QWidget* window_;
  tableau::StopFlag stop_{false};
  std::function<QString()> what_;
  QTimer* timer_;
  QProgressDialog* progress_ = nullptr;
  int depth_ = 0;      // works running (a report may start none: one at a time)
  bool reporting_ = false;
  int delay_ = 300;
};

}  // namespace window
