/*
 * Holds one linear program as the kept model and carries it from the dialog through the sheet's
 * tableaux to the saved file. Opening a model fills kept_ and starts shown_, a list of sheet
 * snapshots, each with the exact tableau and the worked solution behind it. Solving and pivoting
 * look up the present sheet in that list, go on from the entry found and add a new one. Undo and
 * redo need no hook of their own, since a restored sheet equals an older snapshot. A snapshot has
 * to be captured after the last write to the sheet, or later lookups will miss it.
 */
#include "window/model_session.h"

#include <QAction>
#include <QActionGroup>
#include <QSettings>
#include <algorithm>

#include "model/standard_form.h"
#include "number_text/big_m.h"
#include "number_text/exact_text.h"
#include "problem_file/loader.h"
#include "problem_file/sheet_reader.h"
#include "problem_writer/save.h"
#include "tableau/display.h"
#include "window/form.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/long_work.h"
#include "window/new_problem_dialog.h"
#include "window/teaching.h"

namespace window {
namespace {

// A step of a model's solve in words: "Step 2, phase 1, primal simplex: x1
// enters, a1 leaves; pivot 3 in row 3, x1."
std::string stepInWords(const lp::Program& p, const lp::Step& step, const tableau::ExactTableau& before, int number,
                        std::string_view separator) {
  auto name = [&](int k) { return lp::variableName(p, k); };
  // A phase of 0 means the solve has no phases, so the words are left out: number 2 gives "Step 2,
  // phase 1" for phase 1 and just "Step 2" for phase 0.
  std::string line = "Step " + std::to_string(number) + (step.phase ? ", phase " + std::to_string(step.phase) : "");
  switch (step.kind) {
    case lp::StepKind::Redundant:
      return line + ": row " + std::to_string(step.row) + " is zero outside the artificial columns; it is dropped.";
    case lp::StepKind::PhaseTwo:
      return line + ": phase 2 starts; the objective row of z replaces the phase-1 row.";
    case lp::StepKind::ArtificialOut: line += ", an artificial leaves"; break;
    case lp::StepKind::Dual: line += ", dual simplex"; break;
    case lp::StepKind::Canonical: line += ", canonical form"; break;
    case lp::StepKind::User: line += ", chosen by the user"; break;
    // Both kinds are primal steps; the phase number already in the line tells them apart.
    case lp::StepKind::PhaseOne:
    case lp::StepKind::Primal: line += ", primal simplex"; break;
  }
  // The pivot value is read from the tableau before the step, because the pivot itself turns that
  // entry into 1. The two kinds that returned above never get here.
  line += ": " + name(step.entering) + " enters, " + name(step.leaving) + " leaves; pivot " +
          number_text::fractionViewText(before.m[step.row][step.col], separator) + " in row " +
          std::to_string(step.row) + ", " + name(step.col);
  if (step.bland) line += "; degenerate step, by Bland's rule";
  return line + ".";
}

const char* const kArtificialKey = "solve/artificial";

// Each call makes a fresh object. QSettings cannot be copied, but C++17 builds the returned one
// directly in the caller.
QSettings settings() { return QSettings("Simplex", "Simplex"); }

// Compares the numbers and the basis exactly, sizes first. The list of artificials is not
// compared, so a match says nothing about it, and callers go on with the kept program, which has
// it.
bool sameProblem(const lp::Program& a, const lp::Program& b) {
  return a.maximise == b.maximise && a.numR == b.numR && a.numS == b.numS && a.c == b.c && a.A == b.A &&
         a.b == b.b && a.v == b.v && a.basis == b.basis;
}

}  // namespace

// The two method actions share a QActionGroup, which is exclusive by default, so checking one
// unchecks the other. The connections use triggered, which setChecked does not emit; setMethod can
// therefore check an action without being called again.
ModelSession::ModelSession(TForm1& form)
    : QObject(&form), form_(form), newProblem_(new QAction("New problem…", this)), methods_(new QActionGroup(this)),
      twoPhase_(new QAction("Artificial variables: Two-phase", this)),
      bigM_(new QAction("Artificial variables: Big M", this)) {
  newProblem_->setObjectName("newProblem");
  newProblem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  twoPhase_->setObjectName("artificialTwoPhase");
  bigM_->setObjectName("artificialBigM");
  for (QAction* action : {twoPhase_, bigM_}) {
    action->setCheckable(true);
    methods_->addAction(action);
  }
  // Only the exact text "big-m" selects Big M; a missing or unknown setting falls back to
  // two-phase.
  method_ = settings().value(kArtificialKey).toString() == "big-m" ? tableau::ArtificialMethod::BigM
                                                                   : tableau::ArtificialMethod::TwoPhase;
  (method_ == tableau::ArtificialMethod::BigM ? bigM_ : twoPhase_)->setChecked(true);
  connect(twoPhase_, &QAction::triggered, this, [this] { setMethod(tableau::ArtificialMethod::TwoPhase); });
  connect(bigM_, &QAction::triggered, this, [this] { setMethod(tableau::ArtificialMethod::BigM); });
  connect(newProblem_, &QAction::triggered, this, [this] { form_.run([this] { newProblem(); }); });
}

// Sets the member, the checked action and the stored setting together, so that menu, dialog and
// next session agree. A tableau already on the sheet is not converted: start() reads method_ only
// when it has to build a first tableau.
void ModelSession::setMethod(tableau::ArtificialMethod method) {
  method_ = method;
  (method == tableau::ArtificialMethod::BigM ? bigM_ : twoPhase_)->setChecked(true);
  settings().setValue(kArtificialKey, method == tableau::ArtificialMethod::BigM ? "big-m" : "two-phase");
}

void ModelSession::newProblem() {
  NewProblemDialog dialog(lastText_, method_, &form_);
  const int answer = dialog.exec();
  lastText_ = dialog.text();  // kept for the session, also when cancelled
  // The method chosen in the dialog takes effect only on OK; after a cancel just the text is kept.
  if (answer != QDialog::Accepted || !dialog.form()) return;
  setMethod(dialog.method());
  open(*dialog.form());
}

// Replaces the kept model. The old snapshots are dropped with it, since their tableaux belong to
// the former program. kept_ is set before writeHeaders, which takes the names from it, and the
// snapshot comes last, without a tableau because no step has been made.
void ModelSession::open(const model::StandardForm& form) {
  const lp::Program& p = form.program;
  form_.teaching_->load([&] {
    problem_file::showProgram(p, form_.tableau_, form_.sheet_, form_.separator_);
    form_.sheet_.Memo1.clear();
    kept_ = p;
    shown_.clear();
    active_ = true;
    writeHeaders(true);
    shown_.push_back(Shown{teach::capture(form_.sheet_), std::nullopt, {}, false});
    return std::optional<lp::Program>(p);
  });
}

// Finds the snapshot equal to the present sheet, newest first, so that of two equal sheets the
// later worked solution counts. The pointer goes into shown_: adding to or clearing that vector
// invalidates it, so callers copy the entry before they add one.
const ModelSession::Shown* ModelSession::shownNow() const {
  if (!kept_) return nullptr;
  const teach::SheetState now = teach::capture(form_.sheet_);
  for (auto s = shown_.rbegin(); s != shown_.rend(); ++s) {
    if (s->sheet == now) return &*s;
  }
  return nullptr;
}

// Needs a kept model. Returns a copy that the caller may extend. A new record begins with one
// tableau and no steps, and each step adds one of both, so tableaux[k] is the state before
// steps[k] and the last tableau is the present one.
ModelSession::Shown ModelSession::start() const {
  const Shown* now = shownNow();
  if (now && now->tableau) return *now;
  Shown s;
  s.tableau = tableau::artificialStart(*kept_, method_);
  s.record.program = *kept_;
  s.record.tableaux.push_back(*s.tableau);
  return s;
}

// The snapshots are tried first, because a sheet showing a later tableau no longer reads as the
// original program. Otherwise the sheet is read and compared by value; one that cannot be read
// counts as changed.
bool ModelSession::sheetIsKept() const {
  if (!kept_) return false;
  if (shownNow()) return true;
  try {
    return sameProblem(problem_file::readSheet(form_.sheet_, form_.separator_), *kept_);
  } catch (const core::Error&) {
    return false;
  }
}

void ModelSession::writeHeaders(bool names) {
  // Shown by the view only: the sheet's own header row, and so its undo
  // history, stays x0 ... x20.
  QStringList headers;
  if (names && kept_) {
    // The empty first entry stands for grid column 0, so that variable k lands on column k: with
    // numS = 3 the list has four entries.
    headers << QString();
    for (int k = 1; k <= kept_->numS; ++k) headers << QString::fromStdString(lp::variableName(*kept_, k));
  }
  static_cast<GridModel*>(form_.StringGrid1->model())->setHeaderNames(headers);
}

// Looser than sheetIsKept(): numbers typed over the model still count as its sheet while active_
// holds and both sizes equal those of the last snapshot. An exact match counts even after
// forget().
bool ModelSession::sheetIsModels() const {
  if (!kept_ || shown_.empty()) return false;
  if (shownNow()) return true;
  const auto& last = shown_.back();
  return active_ && form_.sheet_.UpDownR.position() == last.sheet.UpDownR.position &&
         form_.sheet_.UpDownS.position() == last.sheet.UpDownS.position;
}

void ModelSession::syncHeaders() {
  if (!kept_) return;
  // Has to come before sheetIsModels(), which reads active_; from here on, typing over the
  // restored sheet keeps the names.
  if (shownNow()) active_ = true;  // an undo or redo back to one of them
  writeHeaders(sheetIsModels());
}

// Leaves kept_ and shown_ in place, so that an undo back to one of the model's sheets is still
// recognised by syncHeaders().
void ModelSession::forget() {
  if (!kept_) return;
  active_ = false;
  writeHeaders(false);
}

// On a typed-over sheet no snapshot matches, so the newest one with a tableau serves. Before any
// step there is none, and the start tableau of the chosen method is built instead.
std::optional<tableau::ExactTableau> ModelSession::checkReference() const {
  if (!sheetIsModels()) return std::nullopt;
  if (const Shown* now = shownNow(); now && now->tableau) return now->tableau;
  for (auto s = shown_.rbegin(); s != shown_.rend(); ++s) {
    if (s->tableau) return s->tableau;
  }
  return tableau::artificialStart(*kept_, method_);
}

void ModelSession::show(const tableau::ExactTableau& t) {
  sheet::Sheet& sheet = form_.sheet_;
  tableau::Tableau& shown = form_.tableau_;
  // The grid cannot go below kMinSize rows, so the tableau may have fewer rows than the grid. The
  // loop blanks everything past t.numR, which clears the dropped row even where the grid keeps its
  // size.
  if (t.numR != sheet.UpDownR.position()) {
    // A redundant row was dropped.
    sheet::ChangeMatrix(sheet, static_cast<std::uint8_t>(std::max(t.numR, sheet::kMinSize)),
                        static_cast<std::uint8_t>(t.numS));
    for (int i = t.numR + 1; i <= sheet::kMaxSize; ++i) {
      sheet.StringGrid1.blankRow(i);
      sheet.StringGrid1.setCell(0, i, "0");
      sheet.StringGrid2.blankRow(i);
      sheet.StringGrid4.blankRow(i);
    }
  }
  // The exact tableau is stored first, because matrixFromExact fills the display matrix from it.
  shown.exact = t;
  tableau::matrixFromExact(shown);
  const bool fractions = form_.teaching_->fractions();
  tableau::ShowTable(shown, sheet, form_.separator_, fractions);
  // Big M only: the objective row is written again after ShowTable, so that each entry has its M
  // part too. An entry with m = 3 and big = 3 reads "3 + 3M". The last column, the right-hand
  // side, goes to Edit1 instead of the grid.
  if (!t.big.empty()) {
    for (int j = 1; j <= t.rhs(); ++j) {
      const std::string text =
          number_text::bigMText(number_text::BigM(t.m[0][j], t.big[j]), fractions, form_.separator_);
      if (j == t.rhs()) {
        sheet.Edit1.setText(text);
      } else {
        sheet.StringGrid3.setCell(j, 0, text);
      }
    }
  }
}

// Works on a local tableau, so the form's own one is left alone. Only basic variables are listed;
// those outside the basis are zero. Any verdict but Optimal gives the single line and no values.
void ModelSession::writeList(const tableau::ExactTableau& t, const lp::Outcome& outcome) {
  tableau::Tableau shown;
  shown.exact = t;
  tableau::matrixFromExact(shown);
  sheet::TextList& list = form_.sheet_.Memo1;
  list.clear();
  if (outcome.verdict != lp::Verdict::Optimal) {
    list.append("No optimal solution");
    return;
  }
  for (int i = 1; i <= t.numR; ++i) {
    list.append("x[" + std::to_string(t.basis[i]) + "]=" +
                tableau::entryText(shown, i, t.rhs(), form_.separator_, form_.teaching_->fractions()) + "  " +
                lp::variableName(*kept_, t.basis[i]));
  }
}

bool ModelSession::redisplay() {
  const Shown* now = shownNow();  // as the other view wrote it
  if (!now || !now->tableau) return false;
  // A copy, since the push_back below may move the entries of shown_. It carries the record and
  // the finished flag over, so a solve can go on, or stop, as from the old view. The new snapshot
  // is needed because the same numbers now have other texts.
  Shown again = *now;
  show(*again.tableau);
  if (again.finished) writeList(*again.tableau, again.record.outcome);
  again.sheet = teach::capture(form_.sheet_);
  shown_.push_back(std::move(again));
  return true;
}

bool ModelSession::solve(tableau::WorkedSolution& record) {
  if (!sheetIsKept()) return false;
  // The end of a solve, unchanged: no step, the same list.
  if (const Shown* now = shownNow(); now && now->finished) {
    record = now->record;
    return true;
  }
  const lp::Program p = *kept_;
  // Holds any pivots the user has made so far; the solve adds its steps after them.
  Shown from = start();
  form_.teaching_->change("simplex method", [&] {
    record = from.record;
    tableau::ExactTableau t = *from.tableau;
    show(t);
    writeHeaders(true);
    form_.sheet_.Memo1.clear();
    // The steps off the window's thread, each shown back on it, as a
    // sheet's solve runs (LongWorkRunner).
    const tableau::LongWork work = form_.teaching_->runner()->start(
        [&record] { return QString("Step %1 …").arg(record.steps.size() + 1); });
    const auto onStep = [&](const lp::Step& step, const tableau::ExactTableau& after) {
      work.back([&] {
          // Copied before the push_back, which may move the vector's contents; the words for the
          // step need the pivot entry as it was.
          const tableau::ExactTableau before = record.tableaux.back();
          record.steps.push_back(step);
          record.tableaux.push_back(after);
          show(after);
          // The box says "Steps"; its informative line the step in words,
          // with its phase and the model's names.
          const QString line = QString::fromStdString(stepInWords(p, step, before,
                                                                  static_cast<int>(record.steps.size()),
                                                                  form_.separator_));
          // Column 0 marks a step without a pivot, such as a dropped row or the start of phase 2,
          // so there is no cell to mark.
          if (step.col != 0) {
            form_.markPivot(step.row, step.col);
            form_.showStepBox("Steps", step, line, {});
          } else {
            form_.nextInformative_ = line;
            static_cast<core::UserDialogs&>(form_).showMessage("Steps");
          }
          form_.clearMarks();
      });
    };
    // The solver changes its own copy, while the window shows the tableaux handed to onStep. The
    // result is taken over once the work has returned.
    tableau::ExactTableau worked = t;
    work([&] { record.outcome = tableau::solveArtificial(worked, p, onStep, form_.tableau_.pricing, work.stop); });
    t = worked;
    tableau::Tableau& shown = form_.tableau_;
    shown.outcome = record.outcome;
    shown.noSolution = record.outcome.verdict != lp::Verdict::Optimal;
    // The list is written before the snapshot is captured, so that the snapshot describes the
    // sheet as the user sees it at the end. The finished flag lets the next solve return this
    // record at once.
    writeList(t, record.outcome);
    shown_.push_back(Shown{teach::capture(form_.sheet_), t, record, true});
  });
  markProof(record);
  return true;
}

void ModelSession::markProof(const tableau::WorkedSolution& record) {
  if (record.outcome.verdict == lp::Verdict::Unbounded) {
    form_.markProof(record.outcome);
    return;
  }
  // The last tableau is read below, so an empty record has to leave here.
  if (record.outcome.verdict != lp::Verdict::Infeasible || record.tableaux.empty()) return;
  // The proof: the rows whose artificial is still positive.
  const tableau::ExactTableau& t = record.tableaux.back();
  const std::vector<int> positive = tableau::positiveArtificials(t, record.program);
  const QString why = "row of an artificial still positive: no feasible point";
  for (int i = 1; i <= t.numR; ++i) {
    // The basis gives the row of each positive artificial: if variable 5 is positive and basis[2]
    // is 5, row 2 is marked across all three grids.
    if (std::find(positive.begin(), positive.end(), t.basis[i]) == positive.end()) continue;
    for (int j = 1; j <= t.numS; ++j) {
      static_cast<GridModel*>(form_.StringGrid1->model())->setMark(j, i, Mark::Line, why);
    }
    static_cast<GridModel*>(form_.StringGrid2->model())->setMark(0, i, Mark::Key, why);
    static_cast<GridModel*>(form_.StringGrid4->model())->setMark(0, i, Mark::Line, why);
  }
}

bool ModelSession::pivotHere(int row, int col) {
  if (!sheetIsKept()) {
    forget();  // the sheet's own pivot follows
    return false;
  }
  const lp::Program p = *kept_;
  Shown from = start();
  tableau::ExactTableau t = *from.tableau;
  // Checked before t.m is indexed. The grid can show more rows than the tableau has, so a click on
  // a blanked row ends here.
  if (row < 1 || row > t.numR || col < 1 || col > t.numS) {
    throw core::Error("There is no entry at row " + std::to_string(row) + ", column " + std::to_string(col) + ".");
  }
  if (t.m[row][col] == 0) throw core::Error("The pivot entry is zero.");
  // Asked before the pivot, because the user's choice is judged against what the method would do
  // on the same tableau.
  const tableau::NextStep next = tableau::nextArtificialStep(t, p, form_.tableau_.pricing);
  const tableau::ExactTableau before = t;
  tableau::pivot(t, row, col);
  lp::Step step;
  step.kind = lp::StepKind::User;
  step.row = row;
  step.col = col;
  step.entering = col;
  step.leaving = before.basis[row];
  step.phase = before.phase;
  // Judged as teach::userPivot judges a sheet's pivot, the value as a + bM.
  const auto name = [&](int k) { return lp::variableName(p, k); };
  const auto where = [&](int r, int c) { return "row " + std::to_string(r) + ", " + name(c); };
  std::string kind;
  const int last = t.rhs();
  // Reports the first right-hand side that turns negative; one that was negative before is not
  // blamed on this step. Example: pivoting on the 2 of a row with right-hand side 6 takes 3 times
  // a row's entry 1 from its right-hand side 2, leaving -1.
  for (int i = 1; i <= t.numR && kind.empty(); ++i) {
    if (before.m[i][last] >= 0 && t.m[i][last] < 0) {
      kind = "the right-hand side of row " + std::to_string(i) + " is now negative: this tableau is not feasible";
    }
  }
  const auto [wasA, wasB] = tableau::objectiveEntry(before, last);
  const auto [nowA, nowB] = tableau::objectiveEntry(t, last);
  // The objective is compared as a whole a + bM, where the M part outweighs any plain number: when
  // maximising, going from 5 - 2M to 3 - M is no loss.
  const number_text::BigM was(wasA, wasB), now(nowA, nowB);
  const bool moving = next.step && next.step->col != 0;
  // The first case that fits wins, the gravest first: lost feasibility, a worse objective, the
  // method's own pivot, then another valid one.
  if (!kind.empty()) {
  } else if (t.maximise ? now < was : now > was) {
    kind = "the objective gets worse";
  } else if (moving && next.step->row == row && next.step->col == col) {
    kind = "the method's own choice";
  } else if (moving) {
    kind = "a valid step, though the method would pivot on " + where(next.step->row, next.step->col);
  } else if (next.step || next.outcome.verdict == lp::Verdict::Optimal) {
    // Also reached when the method's next step has no pivot, as at the end of phase 1, where the
    // phase's own objective is already optimal.
    kind = "a valid step, though the tableau was already optimal";
  } else {
    kind = "a valid step, though the method would stop here: the problem has no optimal solution";
  }
  from.record.steps.push_back(step);
  from.record.tableaux.push_back(t);
  form_.teaching_->change(QString::fromStdString("pivot on " + where(row, col)), [&] {
    show(t);
    writeHeaders(true);
    form_.sheet_.Memo1.clear();
    // Not finished, so a later solve starts from this tableau and keeps the user's pivots in its
    // record.
    shown_.push_back(Shown{teach::capture(form_.sheet_), t, from.record, false});
  });
  form_.markPivot(row, col);
  static_cast<core::UserDialogs&>(form_).showMessage("Pivot on " + where(row, col) + ": " + kind + ".");
  form_.clearMarks();
  return true;
}

// True means the request was dealt with here, also when the user cancels the file name, so the
// caller need not save in another way.
bool ModelSession::saveInput() {
  if (!kept_ || kept_->artificials.empty() || !sheetIsKept()) return false;
  const auto path = static_cast<core::UserDialogs&>(form_).askSaveFileName(problem_file::workingFolder());
  if (path) saveInputTo(*path);
  return true;
}

// Needs a kept model. The format is checked before anything is written, so a refused name leaves
// no file behind.
void ModelSession::saveInputTo(const std::string& path) {
  if (problem_writer::problemFormatFor(path) == problem_writer::ProblemFormat::LoadFormat) {
    throw core::Error("The standard form has artificial variables, which the problem file cannot mark: "
                      "save to .lp or .mps");
  }
  problem_writer::saveProblem(path, model::withoutArtificials(*kept_));
}

}  // namespace window
