// Drives the real window through a long teaching session and prints its
// resident memory: at start, after LOADS loads and solves of the two problem
// files in turn (each "Steps" box answered), and after PIVOTS "Pivot here"
// on the first problem. Every change stays on the undo history, whose
// memory is what this measures.
//   simplex_history_memory PROBLEM_A PROBLEM_B [LOADS] [PIVOTS]
// Prints lines "<stage> <MiB>".
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>
#include <cstdio>
#include <fstream>
#include <string>

#include "window/form.h"
#include "window/grid_view.h"
#include "window/message_box.h"
#include "window/teaching.h"

namespace {

double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      double kib = 0;
      status >> kib;
      return kib / 1024;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: simplex_history_memory PROBLEM_A PROBLEM_B [LOADS] [PIVOTS]\n");
    return 2;
  }
  const std::string files[2] = {argv[1], argv[2]};
  const int loads = argc > 3 ? std::atoi(argv[3]) : 100;
  const int pivots = argc > 4 ? std::atoi(argv[4]) : 300;

  window::TForm1 form;
  form.show();
  // Every box is answered at once.
  QTimer answer;
  answer.setInterval(0);
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(window::openBox())) box->buttons().front()->click();
  });
  answer.start();
  for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
  std::printf("start %.1f\n", residentMiB());

  auto* solve = form.findChild<QPushButton*>("Button3");
  for (int k = 0; k < loads; ++k) {
    form.openFile(files[k % 2]);
    solve->click();
  }
  auto* teaching = form.findChild<window::Teaching*>();
  std::printf("after_loads %.1f entries %d history_MiB %.1f\n", residentMiB(), teaching->undoStack()->count(),
              static_cast<double>(teaching->historyBytes()) / (1 << 20));

  form.openFile(files[0]);
  auto* grid = form.findChild<window::GridView*>("StringGrid1");
  QAction* pivot = form.findChild<QAction*>("pivotHere");
  const sheet::Sheet& s = form.sheet();
  for (int k = 0, tried = 0; k < pivots && tried < pivots * 40; ++tried) {
    // Row 1, the next column along with a non-zero entry: x_j comes into row 1.
    const int numS = s.StringGrid1.colCount() - 1;
    const int j = 1 + tried % numS;
    const std::string& entry = s.StringGrid1.cell(j, 1);
    if (entry.empty() || entry == "0" || s.StringGrid2.cell(0, 1) == std::to_string(j)) continue;
    grid->setCurrentIndex(grid->model()->index(0, j));
    pivot->trigger();
    ++k;
  }
  std::printf("after_pivots %.1f entries %d history_MiB %.1f\n", residentMiB(), teaching->undoStack()->count(),
              static_cast<double>(teaching->historyBytes()) / (1 << 20));
  return 0;
}
