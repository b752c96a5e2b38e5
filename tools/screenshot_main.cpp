// Opens the real window, loads a problem file and solves it, pressing OK on
// every box, then prints "ready" and stays open for a screenshot.
//   simplex_screenshot PROBLEM_FILE
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "problem_file/loader.h"
#include "tableau/display.h"
#include "window/form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROBLEM_FILE\n", argv[0]);
    return 2;
  }
  window::TForm1 form;
  form.show();
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (auto* ok = box->findChild<QPushButton*>()) ok->click();
    }
  });
  answer.start(20);
  QTimer::singleShot(200, [&] {
    problem_file::loadIntoSheet(argv[1], form.tableau(), form.sheet(), form.separator());
    form.Button3Click();
    std::printf("ready\n");
    std::fflush(stdout);
  });
  return app.exec();
}
