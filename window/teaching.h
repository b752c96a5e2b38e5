// The teaching commands of the window: "Pivot here", "Check tableau",
// "Sensitivity…", the fractions view, and undo and redo of every change to
// the sheet.
//
// Teaching owns the undo history (a QUndoStack) and what the window keeps
// beside the sheet about the current tableau. Every entry of the history
// holds the whole sheet before and after its change (teach::capture), so
// that an undo puts back the grids, the spinners, the type, the value box
// and the solution list as they were. The entries:
//   "typing"        a typed cell, value box or spinner box; the keystrokes
//                   in one cell, up to leaving it, make one entry
//   "paste"         a block pasted (all its cells)
//   "delete"        the selected cells emptied by Delete
//   "type change"   "min" or "max" chosen
//   "size change"   a spinner's arrow
//   "load"          "Load problem"
//   "step k"        step k of "Simplex method"; the first also holds the
//                   starting tableau, the last the solution list; a solve
//                   with no step is one entry "simplex method"
//   "pivot on row r, xj"  a "Pivot here"
// The undo and redo items name them: "Undo load", "Undo step 3".
//
// The current tableau is the last one the tool itself showed, kept exactly
// (teach::CurrentTableau): after a step, a pivot or an undo to one; after a
// load it is the loaded problem's starting tableau, built from the sheet as
// "Simplex method" builds it. Typing puts it out of force: "Pivot here" and
// "Simplex method" then build from the sheet, while "Check tableau" still
// compares with it. "Simplex method" goes on from the current tableau, not
// rebuilding it from the sheet, only when that is a pivoted one (a "Pivot
// here", an undo to one, or a step of a solve that went on from one) with
// nothing typed since; its worked solution then starts with the user's
// pivots ("chosen by the user") from the tableau where they began.
//
// The fractions view ("Fractions", Ctrl+F) writes the tableau, the value box
// and the solution list as exact fractions; switching it re-writes what the
// tool showed, unless it has been typed over. The choice is kept in QSettings
// ("Simplex", "Simplex"), key "view/fractions".
//
// Shortcuts: Ctrl+P "Pivot here" (StringGrid1's current cell), Ctrl+K "Check
// tableau", Ctrl+I "Sensitivity…", Ctrl+F "Fractions", Ctrl+Z "Undo",
// Ctrl+Shift+Z and Ctrl+Y "Redo". They win over a line edit's own (the value
// box's undo, a cell editor's Ctrl+K).
#pragma once

#include <QObject>
#include <QPalette>
#include <QString>
#include <functional>
#include <optional>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "tableau/simplex.h"
#include "tableau/tableau.h"
#include "tableau/worked_solution.h"
#include "teach/sheet_state.h"

class QAction;
class QMenu;
class QUndoStack;

namespace window {

class TForm1;
class SensitivityDialog;

class Teaching : public QObject {
  Q_OBJECT

 public:
  explicit Teaching(TForm1& form);
  ~Teaching() override;

  // --- what the window's handlers run through ---------------------------
  // "Load problem": `load` loads; the change becomes the entry "load".
  void load(const std::function<void()>& load);
  // A change of the sheet by a command of the window other than a solve
  // (`name`: "size change", "clear").
  void change(const QString& name, const std::function<void()>& command);
  // "Simplex method", from the sheet or going on from a pivoted tableau;
  // `hooks` carries what the window wants to hear of each step.
  void solve(core::UserDialogs& dialogs, tableau::SolveHooks hooks);
  // Ends the value box's mark of a check.
  void clearMarks();

  // --- the commands --------------------------------------------------------
  void pivotHere();
  void checkTableau();
  void showSensitivity();
  void setFractions(bool on);
  void undo();
  void redo();

  [[nodiscard]] bool fractions() const { return fractions_; }
  [[nodiscard]] QUndoStack* undoStack() const { return stack_; }
  [[nodiscard]] const teach::CurrentTableau& current() const { return recorded_.snap.current; }
  // The "Sensitivity…" dialog, once it has been opened.
  [[nodiscard]] SensitivityDialog* sensitivityDialog() const { return dialog_; }
  // Memo1's context menu: "Copy", "Select All", "Sensitivity…".
  [[nodiscard]] QMenu* listMenu() const { return listMenu_; }

  // Records the sheet as the user's change since the last entry, named by
  // what changed ("typing", "type change", "paste"). Runs on its own once
  // the event in which the user typed is done, and before every command.
  // `name` names the entry whatever changed ("delete").
  void recordTyping(const QString& name = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Entry;
  friend class Entry;

  // One point of the history: the sheet and the current tableau, and what
  // the tool wrote into the sheet, while nothing has been typed over it.
  struct Point {
    teach::Snapshot snap;
    std::optional<tableau::Tableau> display;  // the tableau the grids show, as written
    bool listed = false;       // Memo1 lists display's solution
    bool inFractions = false;  // display was written in the fractions view
    bool pivoted = false;      // the current tableau comes from "Pivot here"
    // With `pivoted`: the tableaux and the user's pivots that led to it, the
    // first part of the worked solution of a solve that goes on from it.
    std::optional<tableau::WorkedSolution> worked;
  };

  void buildActions();
  void buildListMenu();
  void scheduleTyping();
  void flushTyping();  // recordTyping, when the user has typed
  void push(const QString& name, const Point& before, const Point& after, const QString& mergeKey = {});
  void apply(const Point& p);
  void redisplay(Point& p);
  void updateActions();
  [[nodiscard]] bool atOptimum() const;
  [[nodiscard]] Point shown(const tableau::Tableau& t, bool listed, bool pivoted) const;
  [[nodiscard]] std::optional<tableau::Tableau> buildOnCopy(core::UserDialogs& dialogs);
  core::UserDialogs& dialogs();

  TForm1& form_;
  QUndoStack* stack_;
  Point recorded_;        // the sheet as the history's current point left it
  bool pending_ = false;  // typing waits to be recorded
  bool mergeOpen_ = false;  // the next keystroke in the same cell joins the last entry
  QString lastTypedKey_;
  bool fractions_ = false;
  bool valueMarked_ = false;
  QPalette valuePalette_;
  SensitivityDialog* dialog_ = nullptr;
  QMenu* listMenu_ = nullptr;

  QAction* pivotAction_ = nullptr;
  QAction* checkAction_ = nullptr;
  QAction* fractionsAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* sensitivityAction_ = nullptr;
};

}  // namespace window
