// Opens the real window, loads a problem file and solves it, pressing OK on
// every box up to the "Steps" box of step STEP (default 1). That box is left
// open with its details (the step's ratio test) shown, moved to the window's
// lower right corner so that the tableau with its marked pivot shows beside
// it; then "ready" is printed and the window stays open for a screenshot.
//   simplex_screenshot PROBLEM_FILE [STEP]
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "problem_file/loader.h"
#include "tableau/display.h"
#include "window/message_box.h"
#include "window/form.h"
#include "shot.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROBLEM_FILE [STEP]\n", argv[0]);
    return 2;
  }
  const int shownStep = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  window::TForm1 form;
  form.show();
  int steps = 0;
  QMessageBox* kept = nullptr;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(window::openBox());
    if (!box || !box->isVisible() || box == kept) return;
    if (box->text() == "Steps" && ++steps == shownStep) {
      kept = box;
      // Its details open (the ratio test), then the box beside the tableau.
      for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole) button->click();
      }
      QTimer::singleShot(200, box, [box, &form] { shot::keepBox(box, form); });
      return;
    }
    if (auto* ok = box->findChild<QPushButton*>()) ok->click();
  });
  answer.start(20);
  QTimer::singleShot(200, [&] {
    problem_file::loadIntoSheet(argv[1], form.tableau(), form.sheet(), form.separator());
    form.Button3Click();
    if (!kept) shot::printReady();  // fewer steps than asked for: the solved window
  });
  return app.exec();
}
