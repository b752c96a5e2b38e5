// Times what the user waits for in the real window, on a real display (run it
// under Xvfb), in milliseconds:
//   load   from the open dialog's acceptance to the loaded problem painted
//   first  from pressing "Simplex method" to the first "Steps" box painted
//   step   from pressing OK in a box to the next box painted
// A window counts as painted once it is exposed and Qt has drawn and flushed
// it: the filter below hands each paint request on itself and notes when it
// returns.
//   simplex_latency PROBLEM_FILE [RUNS]
// Prints one line per measurement: "<kind> <milliseconds>".
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <unistd.h>

#include "problem_file/loader.h"
#include "tableau/display.h"
#include "window/form.h"

namespace {

// How long the user looks at each box or dialog before answering it: long
// enough that nothing of the previous action is still pending.
constexpr int kPauseMs = 40;

class PaintClock : public QObject {
 public:
  explicit PaintClock(QWidget* form) : form_(form) { clock_.start(); }

  [[nodiscard]] double now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

  // Called when a top-level window other than the form is first painted
  // after being shown.
  std::function<void(QWidget* window, double at)> onShownWindowPainted;
  // When the form was painted.
  QList<double> formPaints;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* w = qobject_cast<QWidget*>(target); w && w->isWindow() && w != form_) shown_.append(w);
      return false;
    }
    if (handing_ || (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose)) {
      return false;
    }
    QWidget* window = nullptr;
    if (auto* w = qobject_cast<QWidget*>(target); w && w->isWindow()) window = w;
    if (auto* handle = qobject_cast<QWindow*>(target)) {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == handle) window = top;
      }
    }
    if (!window) return false;
    handing_ = true;
    target->event(event);
    handing_ = false;
    const double at = now();
    if (window == form_) {
      formPaints.append(at);
    } else if (window->windowHandle() && window->windowHandle()->isExposed() &&
               shown_.removeAll(window) > 0 && onShownWindowPainted) {
      // A paint before the window is exposed draws nothing on screen.
      onShownWindowPainted(window, at);
    }
    return true;
  }

 private:
  QWidget* form_;
  QElapsedTimer clock_;
  QList<QPointer<QWidget>> shown_;  // shown, not yet painted
  bool handing_ = false;
};

void print(const char* kind, double ms) {
  std::printf("%s %.3f\n", kind, ms);
  std::fflush(stdout);
}

// Runs `then` once the event loop has been idle for kPauseMs.
void afterPause(const std::function<void()>& then) { QTimer::singleShot(kPauseMs, then); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROBLEM_FILE [RUNS]\n", argv[0]);
    return 2;
  }
  const QString problem = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  window::TForm1 form;
  PaintClock clock(&form);
  app.installEventFilter(&clock);
  form.show();
  auto* loadButton = form.findChild<QPushButton*>("Button1");
  auto* solveButton = form.findChild<QPushButton*>("Button3");

  // Answers the open dialog with the problem file, and every box with OK.
  double pressedAt = 0;
  bool firstOfSolve = false;
  // The name typed into the dialog's name box and accepted, as a user does;
  // again until the dialog has taken it (its folder view loads in the background).
  QPointer<QFileDialog> openDialog;
  std::function<void()> answerDialog = [&] {
    if (!openDialog || !openDialog->isVisible()) return;
    if (auto* name = openDialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(problem);
    pressedAt = clock.now();
    static_cast<QDialog*>(openDialog.data())->accept();  // QFileDialog::accept, through the public base
    afterPause(answerDialog);
  };
  clock.onShownWindowPainted = [&](QWidget* window, double at) {
    if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
      openDialog = dialog;
      afterPause(answerDialog);
      return;
    }
    auto* box = qobject_cast<QDialog*>(window);
    if (!box) return;
    print(firstOfSolve ? "first" : "step", at - pressedAt);
    firstOfSolve = false;
    afterPause([&, box] {
      if (auto* ok = box->findChild<QAbstractButton*>()) {
        pressedAt = clock.now();
        ok->click();
      }
    });
  };

  // Each run: load the file through the dialog, then solve it, box by box.
  int run = 0;
  std::function<void()> next = [&] {
    if (run++ == runs) {
      app.quit();
      return;
    }
    loadButton->click();  // returns once the problem is in the grids
    const double handled = clock.now();
    afterPause([&, handled] {
      for (const double at : clock.formPaints) {
        if (at > handled) {
          print("load", at - pressedAt);
          break;
        }
      }
      firstOfSolve = true;
      pressedAt = clock.now();
      solveButton->click();  // returns after the last box
      afterPause(next);
    });
  };
  afterPause([&] { afterPause(next); });
  return app.exec();
}
