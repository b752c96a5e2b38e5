// "Graph" (Ctrl+G; the grids' context menus): opens the graph window beside
// the main window and keeps it in step with the sheet.
//
// It follows Teaching::shownTableauChanged: each tableau the tool shows (a
// "Steps" box, a "Pivot here", an undo or redo) joins the path, or cuts it
// back when it is already on it (graph::followPath); a sheet that holds no
// tableau the tool showed (just loaded, or typed over) is pictured as the
// starting tableau "Simplex method" would build from it, a path of one. The
// path is followed while the window is closed too, so that it opens on the
// whole path; the picture itself is computed only while the window is shown.
//
// The item is enabled for a problem with exactly two non-basic variables
// (numS - numR = 2, of the shown tableau's problem, else of the spinners);
// otherwise it is disabled and its tooltip says why: "The graph needs two
// non-basic variables; this problem has 5."
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "lp/program.h"
#include "tableau/exact_tableau.h"

class QAction;

namespace window {

class GraphWindow;
class Teaching;
class TForm1;

class GraphControl : public QObject {
  Q_OBJECT

 public:
  GraphControl(TForm1& form, Teaching& teaching);

  [[nodiscard]] QAction* action() const { return action_; }
  // The window, once it has been opened.
  [[nodiscard]] GraphWindow* graphWindow() const { return window_; }
  // "Graph": shows the window (made at the first time) beside the main one.
  void open();

 private:
  void shown(const lp::Program* program, const tableau::ExactTableau* tableau);
  void refresh();
  void updateAction(int numR, int numS);

  TForm1& form_;
  Teaching& teaching_;
  QAction* action_;
  GraphWindow* window_ = nullptr;
  bool inForce_ = false;  // path_ ends at a tableau the tool showed
  std::vector<tableau::ExactTableau> path_;
};

}  // namespace window
