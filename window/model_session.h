// A model on the sheet: "New problem…" (Ctrl+N, the grids' context menu)
// and the two-phase or Big-M solve of its standard form.
//
// - "New problem…" opens NewProblemDialog with the text it last took in this
//   session. On OK the sheet shows the model's standard form, as a load
//   would ("load" in the undo history): the slacks, surpluses and
//   artificials as columns, the slacks and artificials as the basis. That
//   form is the kept model, and the grids' headers carry its names (x1, s1,
//   e1, a1).
// - "Simplex method" while the sheet states the kept model (nothing typed
//   over it), or shows a tableau of its solve, works it by the method for
//   artificial variables (tableau/artificial_simplex.h) and the pivot rule:
//   every tableau in the grids, the Big-M objective row as a + bM
//   ("3 + 3M"), phase 1's own row w, a "Steps" box after each step naming
//   its phase ("Steps (phase 1)"), and the solution list with the names
//   ("x[5]=6  e1"). The solve is one entry of the undo history, "simplex
//   method". Pressed again on the end of that solve, it makes no step and
//   the list stays. Any other sheet is solved as before.
// - "Pivot here" on such a sheet pivots the model's exact tableau (phase 1's
//   row, the M parts) and judges the step as teach::userPivot does, against
//   the step the two-phase or Big-M method would make ("Pivot on row 1, x1:
//   the method's own choice."); "Simplex method" then goes on from it, and
//   its worked solution starts with those pivots. Every tableau this wrote
//   is remembered with the sheet that shows it, so that undo and redo find
//   it again.
// - "Artificial variables: Two-phase" / "Artificial variables: Big M" in
//   the grids' context menu, and the dialog's choice, pick the method; it is
//   kept in QSettings ("Simplex", "Simplex"), key "solve/artificial":
//   "two-phase" or "big-m".
// - "Save input" of a kept model with artificials writes .lp or .mps only
//   (the feasible set without the artificials); the problem file, which
//   would state the artificials as plain variables, is refused.
// - "Check tableau" compares a tableau typed over one of the model's with the
//   model's exact tableau in the typed basis (teach::checkTableau), its
//   objective row read as a + bM for Big M.
// Once the sheet shows anything else, the headers are x1 ... xn again.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "lp/program.h"
#include "tableau/artificial_simplex.h"
#include "tableau/solve_record.h"
#include "teach/sheet_state.h"

class QAction;
class QActionGroup;

namespace model {
struct StandardForm;
}

namespace window {

class TForm1;

class ModelSession : public QObject {
  Q_OBJECT

 public:
  explicit ModelSession(TForm1& form);

  [[nodiscard]] QAction* newProblemAction() const { return newProblem_; }
  [[nodiscard]] QAction* twoPhaseAction() const { return twoPhase_; }
  [[nodiscard]] QAction* bigMAction() const { return bigM_; }
  [[nodiscard]] tableau::ArtificialMethod method() const { return method_; }
  void setMethod(tableau::ArtificialMethod method);
  [[nodiscard]] const QString& lastText() const { return lastText_; }
  [[nodiscard]] const std::optional<lp::Program>& kept() const { return kept_; }

  // "New problem…": the dialog, then open() on OK.
  void newProblem();
  // Puts the standard form on the sheet as the kept model ("load").
  void open(const model::StandardForm& form);
  // "Simplex method" on the kept model; false (nothing done) when the sheet
  // is not the kept model's. `record` gets the worked solution.
  bool solve(tableau::WorkedSolution& record);
  // Writes the model's tableau the sheet shows (and its list) again in the
  // view now chosen; false when the sheet shows none.
  bool redisplay();
  // The headers: the model's names while the sheet is the model's (it shows
  // what this wrote, or was typed over that and keeps its size, with no
  // other problem shown since), else x1 ... xn.
  void syncHeaders();
  // Another problem takes the sheet (a load, a size change, "clear", a solve
  // or pivot of a typed sheet): the headers go back to x1 ... xn.
  void forget();
  // What "Check tableau" compares with while the sheet is the model's: its
  // last tableau shown (phase 1's row, the M parts), else nothing.
  [[nodiscard]] std::optional<tableau::ExactTableau> checkReference() const;
  // "Save input" while the sheet states a kept model with artificials: the
  // problem file cannot mark them, so only .lp and .mps take it, written
  // without them (model::withoutArtificials); false (nothing done) for any
  // other sheet. Asks for the name; throws core::Error for the load format.
  bool saveInput();
  void saveInputTo(const std::string& path);
  // "Pivot here" on entry (row, col) of a sheet that shows the kept model or
  // one of its tableaux; false (nothing done) for any other sheet. Throws
  // core::Error("The pivot entry is zero.") as the sheet's pivot does.
  bool pivotHere(int row, int col);

 private:
  // A sheet this wrote: the tableau it shows (none: the model's own form,
  // before any step), the worked solution up to it, and whether a solve
  // ended there.
  struct Shown {
    teach::SheetState sheet;
    std::optional<tableau::ExactTableau> tableau;
    tableau::WorkedSolution record;
    bool finished = false;
  };
  [[nodiscard]] const Shown* shownNow() const;
  void writeList(const tableau::ExactTableau& t, const lp::Outcome& outcome);
  // Where a solve or a pivot starts: the tableau shown, or the model's start.
  [[nodiscard]] Shown start() const;
  [[nodiscard]] bool sheetIsKept() const;
  [[nodiscard]] bool sheetIsModels() const;
  void show(const tableau::ExactTableau& t);
  void writeHeaders(bool names);
  // After "No optimal solution": the rows of the artificials still positive,
  // or the unbounded column, marked as the sheet's proofs are.
  void markProof(const tableau::WorkedSolution& record);

  TForm1& form_;
  QAction* newProblem_;
  QActionGroup* methods_;
  QAction* twoPhase_;
  QAction* bigM_;
  tableau::ArtificialMethod method_ = tableau::ArtificialMethod::TwoPhase;
  QString lastText_;
  std::optional<lp::Program> kept_;
  std::vector<Shown> shown_;  // every sheet this wrote for the kept model
  bool active_ = false;       // no other problem shown since the last of them
};

}  // namespace window
