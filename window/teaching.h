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
// Beside the sheet the history keeps the problem the sheet belongs to and
// the tableaux shown of it (teach::SheetProblem), which an undo brings back
// with the sheet. Every command asks teach::readSheet what the sheet holds:
// a tableau of that problem (untouched since the tool showed it, or typed
// right cell by cell, by Check tableau's rule, in the typed basis), which
// "Simplex method" and "Pivot here" go on from exactly and "Save input"
// saves as the problem it came from; or a new problem, read from the sheet.
// The solution list belongs to its tableau: typing that makes the sheet a
// new problem, a change of size or type, a load, a pivot and the first step
// of a solve empty it, and "Save solution" is enabled only while the sheet shows
// the end of a finished solve.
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
#include <memory>
#include <optional>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "tableau/simplex.h"
#include "tableau/tableau.h"
#include "tableau/solve_record.h"
#include "teach/sheet_problem.h"
#include "teach/sheet_state.h"

class QAction;
class QMenu;
class QUndoStack;

namespace window {

class TForm1;
class SensitivityDialog;
class LongWorkRunner;

class Teaching : public QObject {
  Q_OBJECT

 public:
  explicit Teaching(TForm1& form);
  ~Teaching() override;

  // --- what the window's handlers run through ---------------------------
  // "Load problem": `load` loads and gives the program loaded (nothing when
  // cancelled); the change becomes the entry "load".
  void load(const std::function<std::optional<lp::Program>()>& load);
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
  // While a solve reports a step: its number in this solve, and the tableau
  // before it (nullptr between steps).
  [[nodiscard]] int stepNumber() const { return stepNumber_; }
  [[nodiscard]] const tableau::ExactTableau* tableauBeforeStep() const {
    return stepBefore_ ? &stepBefore_->tableau : nullptr;
  }
  // What runs the commands' long work off the event loop.
  [[nodiscard]] LongWorkRunner* runner() const { return runner_; }
  // What the window keeps of the problem, at the history's current point.
  [[nodiscard]] const teach::SheetProblem& problem() const { return recorded_.problem; }
  // What the sheet holds now (teach::readSheet).
  [[nodiscard]] teach::Reading reading();
  // What "Save input" writes: the kept problem while the sheet holds it or a
  // tableau of it, else nothing (the sheet is read as it stands).
  [[nodiscard]] std::optional<lp::Program> programToSave();
  // The worked solution "Save solution" writes, while the sheet shows the end
  // of a finished solve.
  [[nodiscard]] std::optional<tableau::WorkedSolution> solution() const;

  // The history keeps its newest entries within this many bytes (as
  // estimated: the cells' texts, the tableaux' numbers), and drops the
  // oldest beyond it; 64 MB unless set.
  void setHistoryLimit(std::size_t bytes);
  // The bytes the history holds, as estimated.
  [[nodiscard]] std::size_t historyBytes() const;
  // The "Sensitivity…" dialog, once it has been opened.
  [[nodiscard]] SensitivityDialog* sensitivityDialog() const { return dialog_; }
  // Memo1's context menu: "Copy", "Select All", "Sensitivity…".
  [[nodiscard]] QMenu* listMenu() const { return listMenu_; }

  // Records the sheet as the user's change since the last entry, named by
  // what changed ("typing", "type change", "paste"). Runs on its own once
  // the event in which the user typed is done, and before every command.
  // `name` names the entry whatever changed ("delete").
  void recordTyping(const QString& name = {});

 signals:
  // What the sheet shows has changed: after every entry of the history
  // (typing, a load, a pivot, each step), every undo and redo, and during a
  // solve at each step before its "Steps" box. `program` and `shown` are the
  // tableau the tool showed and the problem it belongs to, or both null when
  // the sheet holds none (just loaded, or typed over since).
  void shownTableauChanged(const lp::Program* program, const tableau::ExactTableau* shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Entry;
  friend class Entry;

  // One point of the history: the sheet, what the window keeps of its
  // problem, and what the tool wrote into the sheet while nothing has been
  // typed over it. Points share what they have in common: an entry holds
  // two, and each point is the `before` of the next entry.
  struct Point {
    std::shared_ptr<const teach::SheetState> sheet;
    teach::SheetProblem problem;
    std::shared_ptr<const tableau::Tableau> display;  // the tableau the grids show, as written
    bool listed = false;       // Memo1 lists display's solution
    bool inFractions = false;  // display was written in the fractions view
    // The outcome of the finished solve that ended on the tableau of
    // problem.path (its worked solution is that path), and the list it
    // wrote: kept through typing, listed again while the sheet still holds
    // that tableau. "Save solution" writes it while it is listed.
    std::optional<lp::Outcome> solved;
    std::shared_ptr<const std::vector<std::string>> list;
  };

  void buildActions();
  void buildListMenu();
  void scheduleTyping();
  void flushTyping();  // recordTyping, before a command
  // With `update`, the actions then follow the new point.
  void push(const QString& name, const Point& before, const Point& after, const QString& mergeKey = {},
            bool update = true);
  void apply(const Point& p);
  void redisplay(Point& p);
  void updateActions();
  [[nodiscard]] bool atOptimum() const;
  [[nodiscard]] Point shown(const tableau::Tableau& t, const teach::SheetProblem& problem,
                            bool listed) const;
  [[nodiscard]] std::shared_ptr<const teach::SheetState> captured() const;
  // The tableau the grids show at `p`, whole: a point keeps its exact
  // entries and its program only once, on its path and in its kept problem.
  [[nodiscard]] tableau::Tableau displayed(const Point& p) const;
  void trimHistory();
  void noteNewProblem();
  core::UserDialogs& dialogs();

  TForm1& form_;
  QUndoStack* stack_;
  LongWorkRunner* runner_;
  Point recorded_;        // the sheet as the history's current point left it
  teach::TableauCache cache_;  // the kept problem's tableau in the basis last typed
  std::size_t historyLimit_ = std::size_t{64} << 20;
  std::size_t dropped_ = 0;  // bytes of dropped entries since memory was last given back
  int stepNumber_ = 0;
  teach::Path stepBefore_;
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
