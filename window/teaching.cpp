#include "window/teaching.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QUndoStack>
#include <deque>

#include "core/error.h"
#include "tableau/display.h"
#include "tableau/exact_simplex.h"
#include "tableau/simplex.h"
#include "teach/check_tableau.h"
#include "teach/sensitivity.h"
#include "teach/user_pivot.h"
#include "window/form.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/model_session.h"
#include "window/sensitivity_dialog.h"

namespace window {
namespace {

const char* const kFractionsKey = "view/fractions";

QSettings settings() { return QSettings("Simplex", "Simplex"); }

// What changed between two sheets, one key per control or cell, to name
// and join typing entries.
QStringList changes(const teach::SheetState& a, const teach::SheetState& b) {
  QStringList keys;
  auto grid = [&keys](const char* name, const teach::GridState& x, const teach::GridState& y) {
    if (x.cols != y.cols || x.rows != y.rows) keys << QString("%1 size").arg(name);
    auto text = [](const teach::GridState& g, const std::pair<int, int>& at) {
      const auto found = g.cells.find(at);
      return found == g.cells.end() ? std::string() : found->second;
    };
    for (const auto* g : {&x, &y}) {
      for (const auto& [at, t] : g->cells) {
        const QString key = QString("%1 %2,%3").arg(name).arg(at.second).arg(at.first);
        if (text(x, at) != text(y, at) && !keys.contains(key)) keys << key;
      }
    }
  };
  grid("StringGrid1", a.StringGrid1, b.StringGrid1);
  grid("StringGrid2", a.StringGrid2, b.StringGrid2);
  grid("StringGrid3", a.StringGrid3, b.StringGrid3);
  grid("StringGrid4", a.StringGrid4, b.StringGrid4);
  if (a.Edit1 != b.Edit1) keys << "Edit1";
  if (a.RadioGroup1 != b.RadioGroup1) keys << "RadioGroup1";
  if (a.UpDownR != b.UpDownR) keys << "UpDownR";
  if (a.UpDownS != b.UpDownS) keys << "UpDownS";
  if (a.Memo1 != b.Memo1) keys << "Memo1";
  return keys;
}

// Dialogs for a build whose messages nobody is to see.
struct QuietDialogs final : core::UserDialogs {
  void showMessage(const std::string&) override {}
  std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
};

QString pivotName(int row, int col) { return QString("pivot on row %1, x%2").arg(row).arg(col); }

}  // namespace

// One entry of the history: the point before and after its change. Its
// first redo() is the change itself, already made.
class Teaching::Entry final : public QUndoCommand {
 public:
  Entry(Teaching& owner, const QString& name, Point before, Point after, QString mergeKey)
      : QUndoCommand(name), owner_(owner), before_(std::move(before)), after_(std::move(after)),
        mergeKey_(std::move(mergeKey)) {}

  void undo() override { owner_.apply(before_); }
  void redo() override {
    if (done_) owner_.apply(after_);
    done_ = true;
  }
  int id() const override { return mergeKey_.isEmpty() ? -1 : 1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* next = static_cast<const Entry*>(other);
    if (!owner_.mergeOpen_ || next->mergeKey_ != mergeKey_) return false;
    after_ = next->after_;
    return true;
  }

 private:
  Teaching& owner_;
  Point before_;
  Point after_;
  QString mergeKey_;  // typing: the one cell typed into
  bool done_ = false;
};

Teaching::Teaching(TForm1& form) : QObject(&form), form_(form), stack_(new QUndoStack(this)) {
  fractions_ = settings().value(kFractionsKey, false).toBool();
  recorded_.snap.sheet = teach::capture(form_.sheet_);
  buildActions();
  buildListMenu();

  // The user's own edits; the tool's writes into the sheet raise none of
  // these, and any that do (a type set by a load) find nothing new to record.
  for (GridView* grid : {form_.StringGrid1, form_.StringGrid2, form_.StringGrid3, form_.StringGrid4}) {
    connect(static_cast<GridModel*>(grid->model()), &GridModel::edited, this, &Teaching::scheduleTyping);
    // Keystrokes in another cell make a new entry.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { mergeOpen_ = false; });
  }
  for (QLineEdit* box : {form_.Edit1, form_.pocR, form_.PocS}) {
    connect(box, &QLineEdit::textEdited, this, &Teaching::scheduleTyping);
    connect(box, &QLineEdit::editingFinished, this, [this] { mergeOpen_ = false; });
  }
  for (QRadioButton* item : {form_.radioMin, form_.radioMax}) {
    connect(item, &QRadioButton::toggled, this, &Teaching::scheduleTyping);
  }
  connect(qApp, &QApplication::focusChanged, this, [this] { mergeOpen_ = false; });
  qApp->installEventFilter(this);
  updateActions();
}

Teaching::~Teaching() = default;

core::UserDialogs& Teaching::dialogs() { return static_cast<core::UserDialogs&>(form_); }

void Teaching::buildActions() {
  auto make = [this](const char* name, const QString& text, std::initializer_list<QKeySequence> keys) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    action->setShortcuts(QList<QKeySequence>(keys));
    return action;
  };
  pivotAction_ = make("pivotHere", "Pivot here", {QKeySequence(Qt::CTRL | Qt::Key_P)});
  checkAction_ = make("checkTableau", "Check tableau", {QKeySequence(Qt::CTRL | Qt::Key_K)});
  fractionsAction_ = make("fractions", "Fractions", {QKeySequence(Qt::CTRL | Qt::Key_F)});
  fractionsAction_->setCheckable(true);
  fractionsAction_->setChecked(fractions_);
  undoAction_ = make("undo", "Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  redoAction_ = make("redo", "Redo",
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  sensitivityAction_ = make("sensitivity", "Sensitivity…", {QKeySequence(Qt::CTRL | Qt::Key_I)});

  connect(pivotAction_, &QAction::triggered, this, &Teaching::pivotHere);
  connect(checkAction_, &QAction::triggered, this, &Teaching::checkTableau);
  connect(fractionsAction_, &QAction::toggled, this, &Teaching::setFractions);
  connect(undoAction_, &QAction::triggered, this, &Teaching::undo);
  connect(redoAction_, &QAction::triggered, this, &Teaching::redo);
  connect(sensitivityAction_, &QAction::triggered, this, &Teaching::showSensitivity);

  // "Pivot here" works on StringGrid1's current cell, from the grid or its
  // cell editor; the others anywhere in the window.
  pivotAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  form_.StringGrid1->addAction(pivotAction_);
  for (QAction* action : {checkAction_, fractionsAction_, undoAction_, redoAction_, sensitivityAction_}) {
    form_.addAction(action);
  }

  form_.StringGrid1->menu()->addSeparator();
  form_.StringGrid1->menu()->addAction(pivotAction_);
  for (GridView* grid : {form_.StringGrid1, form_.StringGrid2, form_.StringGrid3, form_.StringGrid4}) {
    QMenu* menu = grid->menu();
    if (grid != form_.StringGrid1) menu->addSeparator();
    menu->addAction(checkAction_);
    menu->addAction(fractionsAction_);
    menu->addSeparator();
    menu->addAction(undoAction_);
    menu->addAction(redoAction_);
  }

  auto name = [](const QString& verb, const QString& what) { return what.isEmpty() ? verb : verb + ' ' + what; };
  connect(stack_, &QUndoStack::undoTextChanged, this,
          [this, name](const QString& what) { undoAction_->setText(name("Undo", what)); });
  connect(stack_, &QUndoStack::redoTextChanged, this,
          [this, name](const QString& what) { redoAction_->setText(name("Redo", what)); });
  connect(stack_, &QUndoStack::canUndoChanged, undoAction_, &QAction::setEnabled);
  connect(stack_, &QUndoStack::canRedoChanged, redoAction_, &QAction::setEnabled);
  undoAction_->setEnabled(false);
  redoAction_->setEnabled(false);
}

void Teaching::buildListMenu() {
  // Built once: the list's standard menu is made anew at each opening, and a
  // screen reader reads such a menu as empty from its second showing on.
  QPlainTextEdit* list = form_.Memo1;
  listMenu_ = new QMenu(list);
  QAction* copy = listMenu_->addAction("Copy", list, &QPlainTextEdit::copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(false);
  connect(list, &QPlainTextEdit::copyAvailable, copy, &QAction::setEnabled);
  QAction* all = listMenu_->addAction("Select All", list, &QPlainTextEdit::selectAll);
  all->setShortcut(QKeySequence::SelectAll);
  for (QAction* action : {copy, all}) action->setShortcutContext(Qt::WidgetShortcut);
  listMenu_->addSeparator();
  listMenu_->addAction(sensitivityAction_);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
    listMenu_->exec(list->viewport()->mapToGlobal(at));
  });
  // Shift+F10 opens it too, as on the grids.
  auto* menuKey = new QAction(list);
  menuKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
  menuKey->setShortcutContext(Qt::WidgetShortcut);
  connect(menuKey, &QAction::triggered, this, [this, list] {
    listMenu_->exec(list->viewport()->mapToGlobal(list->cursorRect().bottomLeft()));
  });
  list->addAction(menuKey);
}

bool Teaching::eventFilter(QObject* watched, QEvent* event) {
  // A line edit (the value box, a spinner's box, a cell editor) claims
  // Ctrl+Z, Ctrl+K and the like for itself; in this window the sheet's
  // commands win.
  if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched) &&
      form_.isAncestorOf(static_cast<QWidget*>(watched))) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction* action : {pivotAction_, checkAction_, fractionsAction_, undoAction_, redoAction_,
                            sensitivityAction_}) {
      if (action->shortcuts().contains(pressed)) {
        event->ignore();
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

// --- the history -------------------------------------------------------------

void Teaching::scheduleTyping() {
  if (pending_) return;
  pending_ = true;
  QMetaObject::invokeMethod(this, &Teaching::flushTyping, Qt::QueuedConnection);
}

void Teaching::flushTyping() {
  if (pending_) recordTyping();
}

void Teaching::recordTyping() {
  pending_ = false;
  teach::SheetState now = teach::capture(form_.sheet_);
  if (now == recorded_.snap.sheet) return;
  const QStringList keys = changes(recorded_.snap.sheet, now);
  Point after = recorded_;
  after.snap.sheet = std::move(now);
  after.snap.current.typed();
  after.display.reset();
  after.listed = false;
  after.pivoted = false;
  if (keys == QStringList{"RadioGroup1"}) {
    push("type change", recorded_, after);
  } else if (keys.size() == 1) {
    const bool join = mergeOpen_ && keys.front() == lastTypedKey_;
    mergeOpen_ = join;
    push("typing", recorded_, after, keys.front());
    lastTypedKey_ = keys.front();
    mergeOpen_ = true;
  } else {
    push("paste", recorded_, after);
  }
}

void Teaching::push(const QString& name, const Point& before, const Point& after, const QString& mergeKey) {
  if (mergeKey.isEmpty()) mergeOpen_ = false;
  auto* entry = new Entry(*this, name, before, after, mergeKey);  // `before` may be recorded_ itself
  recorded_ = after;
  stack_->push(entry);
  updateActions();
}

void Teaching::apply(const Point& p) {
  teach::restore(form_.sheet_, p.snap.sheet);
  recorded_ = p;
  if (recorded_.display) {
    form_.tableau_ = *recorded_.display;
    if (recorded_.inFractions != fractions_) redisplay(recorded_);
  }
  pending_ = false;
  mergeOpen_ = false;
  updateActions();
}

void Teaching::undo() {
  form_.run([this] {
    flushTyping();
    stack_->undo();
  });
}

void Teaching::redo() {
  form_.run([this] {
    flushTyping();
    stack_->redo();
  });
}

Teaching::Point Teaching::shown(const tableau::Tableau& t, bool listed, bool pivoted) const {
  Point p;
  p.snap.sheet = teach::capture(form_.sheet_);
  p.snap.current.show(t.exact);
  p.display = t;
  p.listed = listed;
  p.inFractions = fractions_;
  p.pivoted = pivoted;
  return p;
}

// --- the window's commands -----------------------------------------------

void Teaching::load(const std::function<void()>& load) {
  flushTyping();
  const Point before = recorded_;
  auto finish = [&](bool loaded) {
    Point after;
    after.snap.sheet = teach::capture(form_.sheet_);
    if (after.snap.sheet == before.snap.sheet) return;  // cancelled
    if (loaded) {
      after.display = form_.tableau_;
      if (fractions_) redisplay(after);  // the load writes decimals
      after.inFractions = fractions_;
      // What a check compares with: the loaded problem's starting tableau,
      // built as "Simplex method" builds it; it is not in force.
      QuietDialogs quiet;
      try {
        if (std::optional<tableau::Tableau> start = buildOnCopy(quiet)) after.snap.current.shown = start->exact;
      } catch (const core::Error&) {
        // A problem that does not build fails when it is solved.
      }
    }
    push("load", before, after);
  };
  try {
    load();
  } catch (...) {
    finish(false);
    throw;
  }
  finish(true);
}

void Teaching::change(const QString& name, const std::function<void()>& command) {
  flushTyping();
  const Point before = recorded_;
  auto finish = [&] {
    Point after = before;
    after.snap.sheet = teach::capture(form_.sheet_);
    if (after.snap.sheet == before.snap.sheet) return;
    after.snap.current.typed();
    after.display.reset();
    after.listed = false;
    after.pivoted = false;
    push(name, before, after);
  };
  try {
    command();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void Teaching::solve(core::UserDialogs& dialogs, tableau::SolveHooks hooks) {
  flushTyping();
  const Point start = recorded_;
  const bool resume = start.pivoted && start.snap.current.useShown() && start.display;
  // A deque, so that a step never copies the points of the steps before it.
  std::deque<Point> steps;
  const auto windowStep = hooks.onStep;
  hooks.fractions = fractions_;
  hooks.onStep = [&](const lp::Step& step, const tableau::Tableau& t) {
    steps.push_back(shown(t, false, resume));
    if (windowStep) windowStep(step, t);
  };
  auto finish = [&](bool completed) {
    tableau::Tableau& t = form_.tableau_;
    const bool listed = completed && !t.inputError;
    if (steps.empty()) {
      Point after = listed ? shown(t, true, resume) : start;
      after.snap.sheet = teach::capture(form_.sheet_);
      if (!listed && after.snap.sheet != start.snap.sheet) {
        // The build wrote into the sheet and stopped: the sheet no longer
        // shows the current tableau.
        after.snap.current.typed();
        after.display.reset();
        after.listed = false;
        after.pivoted = false;
      }
      if (after.snap.sheet != start.snap.sheet || !(after.snap.current == start.snap.current)) {
        push("simplex method", start, after);
      }
      return;
    }
    Point& last = steps.back();
    last.snap.sheet = teach::capture(form_.sheet_);
    last.listed = listed;
    if (listed) last.display = t;
    const Point* before = &start;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      push(QString("step %1").arg(k + 1), *before, steps[k]);
      before = &steps[k];
    }
  };
  try {
    if (resume) {
      form_.tableau_.program = start.display->program;
      tableau::Button3ClickFrom(form_.tableau_, *start.snap.current.shown, form_.sheet_, dialogs,
                                form_.separator_, hooks);
      if (hooks.record && start.worked && !hooks.record->tableaux.empty()) {
        // The worked solution starts where the user's pivots began.
        tableau::WorkedSolution whole = *start.worked;
        whole.steps.insert(whole.steps.end(), hooks.record->steps.begin(), hooks.record->steps.end());
        whole.tableaux.insert(whole.tableaux.end(), hooks.record->tableaux.begin() + 1, hooks.record->tableaux.end());
        whole.outcome = hooks.record->outcome;
        *hooks.record = std::move(whole);
      }
    } else {
      tableau::Button3Click(form_.tableau_, form_.sheet_, dialogs, form_.separator_, hooks);
    }
  } catch (...) {
    finish(false);
    throw;
  }
  finish(true);
}

std::optional<tableau::Tableau> Teaching::buildOnCopy(core::UserDialogs& dialogs) {
  return teach::buildOnCopy(form_.sheet_, dialogs, form_.separator_, form_.tableau_.pricing);
}

void Teaching::pivotHere() {
  form_.run([this] {
    flushTyping();
    const QModelIndex at = form_.StringGrid1->currentIndex();
    if (!at.isValid()) return;
    const int row = at.row() + 1;
    const int col = at.column();
    if (form_.modelSession()->pivotHere(row, col)) return;  // a model's tableau
    teach::CurrentTableau trial = recorded_.snap.current;
    tableau::Tableau work = recorded_.display ? *recorded_.display : form_.tableau_;
    if (!trial.useShown()) {
      std::optional<tableau::Tableau> built;
      built = buildOnCopy(dialogs());
      if (!built) return;
      work = *built;
      trial.show(built->exact);
    }
    const Point before = recorded_;
    const tableau::ExactTableau from = *trial.shown;
    // Refused (a zero entry): the sheet and the current tableau stay.
    const auto verdict = teach::pivotHere(work, form_.sheet_, trial, dialogs(), row, col,
                                          form_.separator_, fractions_);
    if (!verdict) return;
    form_.tableau_ = work;
    Point after = shown(work, false, true);
    after.snap.current = trial;
    // The user's pivots so far, from where they began.
    if (before.pivoted && before.worked && before.snap.current.useShown()) {
      after.worked = before.worked;
    } else {
      after.worked = tableau::WorkedSolution{};
      after.worked->program = work.program;
      after.worked->tableaux.push_back(from);
    }
    after.worked->steps.push_back(verdict->step);
    after.worked->tableaux.push_back(*trial.shown);
    push(pivotName(row, col), before, after);
  });
}

void Teaching::checkTableau() {
  form_.run([this] {
    flushTyping();
    const teach::CurrentTableau& current = recorded_.snap.current;
    std::optional<tableau::ExactTableau> last = form_.modelSession()->checkReference();  // a model's
    if (!last) last = current.shown;
    if (!last) last = teach::currentTableau(current, form_.sheet_, dialogs(), form_.separator_);
    if (!last) return;
    const teach::CheckResult result = teach::checkTableau(*last, form_.sheet_, form_.separator_);

    const QString why = "differs from the tableau in this basis";
    for (GridView* grid : {form_.StringGrid1, form_.StringGrid2, form_.StringGrid3, form_.StringGrid4}) {
      grid->clearSelection();
    }
    bool first = true;
    for (const teach::CellAt& cell : result.differing) {
      if (cell.grid == teach::CheckedGrid::ValueBox) {
        valuePalette_ = form_.Edit1->palette();
        QPalette marked = valuePalette_;
        marked.setColor(QPalette::Base, valuePalette_.color(QPalette::Highlight));
        marked.setColor(QPalette::Text, valuePalette_.color(QPalette::HighlightedText));
        form_.Edit1->setPalette(marked);
        form_.Edit1->setAccessibleDescription(why);
        valueMarked_ = true;
        continue;
      }
      GridView* grid = cell.grid == teach::CheckedGrid::Coefficients ? form_.StringGrid1
                       : cell.grid == teach::CheckedGrid::Objective ? form_.StringGrid3
                                                                    : form_.StringGrid4;
      static_cast<GridModel*>(grid->model())->setMark(cell.col, cell.row, Mark::Key, why);
      const int modelRow = grid == form_.StringGrid3 ? cell.row : cell.row - 1;
      const QModelIndex index = grid->model()->index(modelRow, cell.col);
      if (!index.isValid()) continue;
      grid->selectionModel()->select(index, QItemSelectionModel::Select);
      if (first) {
        // The first differing cell is current: where a screen reader starts.
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        grid->scrollTo(index);
        first = false;
      }
    }
    dialogs().showMessage(result.message);
  });
}

void Teaching::clearMarks() {
  if (!valueMarked_) return;
  valueMarked_ = false;
  form_.Edit1->setPalette(valuePalette_);
  form_.Edit1->setAccessibleDescription({});
}

bool Teaching::atOptimum() const {
  const Point& p = recorded_;
  if (!p.display || !p.snap.current.useShown() || !tableau::hasExact(*p.display)) return false;
  const tableau::ExactTableau& t = *p.snap.current.shown;
  if (p.display->program.numR != t.numR || p.display->program.numS != t.numS) return false;
  try {
    const tableau::NextStep next = tableau::nextStep(t, p.display->pricing);
    return !next.step && next.outcome.verdict == lp::Verdict::Optimal;
  } catch (const core::Error&) {
    return false;
  }
}

void Teaching::showSensitivity() {
  if (!atOptimum()) return;
  form_.run([this] {
    const teach::Sensitivity s = teach::sensitivity(recorded_.display->program, *recorded_.snap.current.shown);
    if (!dialog_) dialog_ = new SensitivityDialog(&form_);
    dialog_->present(s, {fractions_, form_.separator_});
  });
}

void Teaching::updateActions() { sensitivityAction_->setEnabled(atOptimum()); }

void Teaching::redisplay(Point& p) {
  if (!p.display) return;
  tableau::ShowTable(*p.display, form_.sheet_, form_.separator_, fractions_);
  if (p.listed) tableau::showSolution(*p.display, form_.sheet_, form_.separator_, fractions_);
  p.inFractions = fractions_;
  p.snap.sheet = teach::capture(form_.sheet_);
}

void Teaching::setFractions(bool on) {
  if (fractionsAction_->isChecked() != on) fractionsAction_->setChecked(on);  // toggles back here
  if (fractions_ == on) return;
  fractions_ = on;
  settings().setValue(kFractionsKey, on);
  form_.run([this] {
    flushTyping();
    redisplay(recorded_);
  });
}

}  // namespace window
