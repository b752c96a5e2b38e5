// Opens the real window in the fractions view on Wyndor's problem, makes the
// first pivot with "Pivot here", types the next tableau by hand with two
// wrong cells and runs "Check tableau". Its box is left open in the window's
// lower right corner, over the marked cells; then "ready" is printed and the
// window stays open for a screenshot. The settings go to a temporary folder.
// With "sensitivity", it pivots on to the optimum instead and opens the
// "Sensitivity" dialog beside the window.
//   simplex_teaching_screenshot [sensitivity]
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "window/message_box.h"
#include "window/form.h"
#include "window/grid_view.h"
#include "window/sensitivity_dialog.h"
#include "window/teaching.h"
#include "shot.h"
#include "wyndor_sheet.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  window::TForm1 form;
  form.show();
  auto* teaching = form.findChild<window::Teaching*>();
  bool checking = false;
  QDialog* kept = nullptr;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(window::openBox());
    if (!box || !box->isVisible() || box == kept || box == teaching->sensitivityDialog()) return;
    if (checking) {
      kept = box;
      shot::keepBox(box, form);
      return;
    }
    if (auto* ok = box->findChild<QPushButton*>()) ok->click();
  });
  answer.start(20);
  QTimer::singleShot(200, [&] {
    sheet::Sheet& s = form.sheet();
    typeWyndor(s);
    teaching->recordTyping();
    teaching->setFractions(true);
    auto* grid = form.findChild<window::GridView*>("StringGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 2));
    teaching->pivotHere();
    if (argc > 1 && QString(argv[1]) == "sensitivity") {
      grid->setCurrentIndex(grid->model()->index(2, 1));
      teaching->pivotHere();
      teaching->showSensitivity();
      QTimer::singleShot(300, [&] {
        if (auto* dialog = teaching->sensitivityDialog()) dialog->move(form.geometry().topRight() + QPoint(8, 0));
        shot::printReady();
      });
      return;
    }
    // The next tableau in basis x3, x2, x1, by hand: x4 in row 1 and the
    // value are wrong.
    const char* next[3][6] = {{"0", "0", "1", "1/2", "-1/3", "2"},
                              {"0", "1", "0", "1/2", "0", "6"},
                              {"1", "0", "0", "-1/3", "1/3", "2"}};
    const char* objective[] = {"0", "0", "0", "-3/2", "-1"};
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 5; ++j) s.StringGrid1.setCell(j, i, next[i - 1][j - 1]);
      s.StringGrid4.setCell(0, i, next[i - 1][5]);
      s.StringGrid2.setCell(0, i, std::to_string(4 - i));
    }
    for (int j = 1; j <= 5; ++j) s.StringGrid3.setCell(j, 0, objective[j - 1]);
    s.Edit1.setText("35");
    teaching->recordTyping();
    checking = true;
    teaching->checkTableau();
  });
  return app.exec();
}
