#include "window/model_session.h"

#include <QAction>
#include <QActionGroup>
#include <QSettings>

#include "model/standard_form.h"
#include "number_text/big_m.h"
#include "problem_file/loader.h"
#include "problem_file/sheet_reader.h"
#include "problem_writer/save.h"
#include "tableau/display.h"
#include "window/form.h"
#include "window/new_problem_dialog.h"
#include "window/teaching.h"

namespace window {
namespace {

const char* const kArtificialKey = "solve/artificial";

QSettings settings() { return QSettings("Simplex", "Simplex"); }

bool sameProblem(const lp::Program& a, const lp::Program& b) {
  return a.maximise == b.maximise && a.numR == b.numR && a.numS == b.numS && a.c == b.c && a.A == b.A &&
         a.b == b.b && a.v == b.v && a.basis == b.basis;
}

}  // namespace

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
  method_ = settings().value(kArtificialKey).toString() == "big-m" ? tableau::ArtificialMethod::BigM
                                                                   : tableau::ArtificialMethod::TwoPhase;
  (method_ == tableau::ArtificialMethod::BigM ? bigM_ : twoPhase_)->setChecked(true);
  connect(twoPhase_, &QAction::triggered, this, [this] { setMethod(tableau::ArtificialMethod::TwoPhase); });
  connect(bigM_, &QAction::triggered, this, [this] { setMethod(tableau::ArtificialMethod::BigM); });
  connect(newProblem_, &QAction::triggered, this, [this] { form_.run([this] { newProblem(); }); });
}

void ModelSession::setMethod(tableau::ArtificialMethod method) {
  method_ = method;
  (method == tableau::ArtificialMethod::BigM ? bigM_ : twoPhase_)->setChecked(true);
  settings().setValue(kArtificialKey, method == tableau::ArtificialMethod::BigM ? "big-m" : "two-phase");
}

void ModelSession::newProblem() {
  NewProblemDialog dialog(lastText_, method_, &form_);
  const int answer = dialog.exec();
  lastText_ = dialog.text();  // kept for the session, also when cancelled
  if (answer != QDialog::Accepted || !dialog.form()) return;
  setMethod(dialog.method());
  open(*dialog.form());
}

void ModelSession::open(const model::StandardForm& form) {
  const lp::Program& p = form.program;
  form_.teaching_->load([&] {
    problem_file::showProgram(p, form_.tableau_, form_.sheet_, form_.separator_);
    form_.sheet_.Memo1.clear();
    kept_ = p;
    finished_.reset();
    writeHeaders(true);
    written_ = teach::capture(form_.sheet_);
  });
}

bool ModelSession::sheetIsKept() const {
  if (!kept_) return false;
  if (written_ && teach::capture(form_.sheet_) == *written_) return true;
  try {
    return sameProblem(problem_file::readSheet(form_.sheet_, form_.separator_), *kept_);
  } catch (const core::Error&) {
    return false;
  }
}

void ModelSession::writeHeaders(bool names) {
  sheet::TextGrid& grid = form_.sheet_.StringGrid1;
  for (int k = 1; k <= sheet::kMaxSize; ++k) {
    const std::string header =
        names && kept_ && k <= kept_->numS ? lp::variableName(*kept_, k) : "x" + std::to_string(k);
    if (grid.cell(k, 0) != header) grid.setCell(k, 0, header);
  }
}

void ModelSession::syncHeaders() {
  if (!written_) return;
  const bool ours = teach::capture(form_.sheet_) == *written_ || sheetIsKept();
  writeHeaders(ours);
  if (!ours) written_.reset();
}

void ModelSession::show(const tableau::ExactTableau& t) {
  sheet::Sheet& sheet = form_.sheet_;
  tableau::Tableau& shown = form_.tableau_;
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
  shown.exact = t;
  tableau::matrixFromExact(shown);
  const bool fractions = form_.teaching_->fractions();
  tableau::ShowTable(shown, sheet, form_.separator_, fractions);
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

bool ModelSession::solve(tableau::WorkedSolution& record) {
  if (!sheetIsKept()) return false;
  // The end of the last solve, unchanged: no step, the same list.
  if (finished_ && written_ && teach::capture(form_.sheet_) == *written_) {
    record = finished_->record;
    return true;
  }
  const lp::Program p = *kept_;
  form_.teaching_->change("simplex method", [&] {
    record = tableau::WorkedSolution{};
    record.program = p;
    tableau::ExactTableau t = tableau::artificialStart(p, method_);
    record.tableaux.push_back(t);
    show(t);
    writeHeaders(true);
    form_.sheet_.Memo1.clear();
    record.outcome = tableau::solveArtificial(
        t, p,
        [&](const lp::Step& step, const tableau::ExactTableau& after) {
          record.steps.push_back(step);
          record.tableaux.push_back(after);
          show(after);
          if (step.col != 0) form_.markPivot(step.row, step.col);
          const std::string box = step.phase ? "Steps (phase " + std::to_string(step.phase) + ")" : "Steps";
          static_cast<core::UserDialogs&>(form_).showMessage(box);
          form_.clearMarks();
        },
        form_.tableau_.pricing);
    tableau::Tableau& shown = form_.tableau_;
    shown.outcome = record.outcome;
    shown.noSolution = record.outcome.verdict != lp::Verdict::Optimal;
    sheet::TextList& list = form_.sheet_.Memo1;
    list.clear();
    if (shown.noSolution) {
      list.append("No optimal solution");
    } else {
      for (int i = 1; i <= t.numR; ++i) {
        list.append("x[" + std::to_string(t.basis[i]) + "]=" +
                    tableau::entryText(shown, i, t.rhs(), form_.separator_, form_.teaching_->fractions()) + "  " +
                    lp::variableName(p, t.basis[i]));
      }
    }
    written_ = teach::capture(form_.sheet_);
    finished_ = Finished{record};
  });
  return true;
}

bool ModelSession::saveInput() {
  if (!kept_ || kept_->artificials.empty() || !sheetIsKept()) return false;
  const auto path = static_cast<core::UserDialogs&>(form_).askSaveFileName(problem_file::workingFolder());
  if (path) saveInputTo(*path);
  return true;
}

void ModelSession::saveInputTo(const std::string& path) {
  if (problem_writer::problemFormatFor(path) == problem_writer::ProblemFormat::LoadFormat) {
    throw core::Error("The standard form has artificial variables, which the problem file cannot mark: "
                      "save to .lp or .mps");
  }
  problem_writer::saveProblem(path, model::withoutArtificials(*kept_));
}

}  // namespace window
