#include "window/teaching.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QUndoStack>
#include <deque>
#include <malloc.h>

#include "core/error.h"
#include "problem_file/loader.h"
#include "tableau/display.h"
#include "tableau/exact_simplex.h"
#include "tableau/simplex.h"
#include "teach/check_tableau.h"
#include "teach/sensitivity.h"
#include "teach/step_text.h"
#include "teach/user_pivot.h"
#include "window/form.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/long_work.h"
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

QString pivotName(int row, int col) { return QString("pivot on row %1, x%2").arg(row).arg(col); }

}  // namespace

// One entry of the history: the point before and after its change. Its
// first redo() is the change itself, already made.
// Roughly how many bytes a value holds, as the allocator gives them: what a
// long session keeps in its history is cell texts and exact numbers, each
// a block of its own with the allocator's header.
constexpr std::size_t kBlockOverhead = 16;

std::size_t blockOf(std::size_t bytes) { return (bytes + kBlockOverhead + 15) / 16 * 16; }

std::size_t bytesOf(const std::string& text) {
  return sizeof(text) + (text.capacity() > 15 ? blockOf(text.capacity() + 1) : 0);
}

std::size_t bytesOf(const lp::Rational& x) {
  const auto limbs = [](mpz_srcptr z) {
    return z->_mp_alloc > 0 ? blockOf(std::size_t(z->_mp_alloc) * sizeof(mp_limb_t)) : 0;
  };
  return sizeof(x) + limbs(x.get_num_mpz_t()) + limbs(x.get_den_mpz_t());
}

std::size_t bytesOf(const tableau::ExactTableau& t) {
  std::size_t n = sizeof(t) + blockOf(t.basis.capacity() * sizeof(int));
  for (const auto& row : t.m) n += row.heapBytes();
  return n;
}

std::size_t bytesOf(const teach::SheetState& s) {
  std::size_t n = blockOf(sizeof(s));
  for (const teach::GridState* g : {&s.StringGrid1, &s.StringGrid2, &s.StringGrid3, &s.StringGrid4}) {
    // A map node: its links and colour, the key, the text.
    for (const auto& [at, text] : g->cells) n += blockOf(32 + sizeof(at) + sizeof(text)) + bytesOf(text) - sizeof(text);
  }
  for (const auto& line : s.Memo1) n += bytesOf(line);
  return n;
}

std::size_t bytesOf(const tableau::Tableau& t) {
  std::size_t n = blockOf(sizeof(t)) + blockOf(t.basis.capacity());
  for (const auto& row : t.matrix) n += blockOf(row.capacity() * sizeof(double));
  n += bytesOf(t.exact);
  for (const auto& row : t.program.A) {
    for (const auto& x : row) n += bytesOf(x);
  }
  return n;
}

// One entry of the history: the point before and after its change. Its
// first redo() is the change itself, already made.
class Teaching::Entry final : public QUndoCommand {
 public:
  Entry(Teaching& owner, const QString& name, Point before, Point after, QString mergeKey)
      : QUndoCommand(name), owner_(owner), before_(std::move(before)), after_(std::move(after)),
        mergeKey_(std::move(mergeKey)) {
    measure();
  }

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
    measure();
    return true;
  }

  // What this entry adds to the history: the parts of its `after` that its
  // `before`, the entry below's `after`, does not share.
  [[nodiscard]] std::size_t bytes() const { return bytes_; }
  // The same entry anew, to be pushed again when older ones are dropped.
  [[nodiscard]] Entry* copy() const { return new Entry(owner_, text(), before_, after_, mergeKey_); }

 private:
  void measure() {
    bytes_ = sizeof(*this);
    if (after_.sheet && after_.sheet != before_.sheet) bytes_ += bytesOf(*after_.sheet);
    if (after_.display && after_.display != before_.display) bytes_ += bytesOf(*after_.display);
    const teach::Path& path = after_.problem.path;
    if (path && path != before_.problem.path) bytes_ += bytesOf(path->tableau);
    if (after_.list && after_.list != before_.list) {
      for (const auto& line : *after_.list) bytes_ += bytesOf(line);
    }
    if (after_.problem.kept && after_.problem.kept != before_.problem.kept) {
      for (const auto& row : after_.problem.kept->A) {
        for (const auto& x : row) bytes_ += bytesOf(x);
      }
    }
  }

  Teaching& owner_;
  Point before_;
  Point after_;
  QString mergeKey_;  // typing: the one cell typed into
  bool done_ = false;
  std::size_t bytes_ = 0;
};

Teaching::Teaching(TForm1& form)
    : QObject(&form), form_(form), stack_(new QUndoStack(this)), runner_(new LongWorkRunner(&form)) {
  fractions_ = settings().value(kFractionsKey, false).toBool();
  recorded_.sheet = captured();
  buildActions();
  buildListMenu();

  // The user's own edits; the tool's writes into the sheet raise none of
  // these, and any that do (a type set by a load) find nothing new to record.
  for (GridView* grid : {form_.StringGrid1, form_.StringGrid2, form_.StringGrid3, form_.StringGrid4}) {
    connect(static_cast<GridModel*>(grid->model()), &GridModel::edited, this, &Teaching::scheduleTyping);
    // Keystrokes in another cell make a new entry.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { mergeOpen_ = false; });
    // Delete empties the selected cells as one entry.
    connect(grid, &GridView::cellsCleared, this, [this] { recordTyping("delete"); });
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
  // Whatever changed the sheet since the last entry counts as typed, also
  // a change that reached the models without a view hearing of it.
  recordTyping();
}

void Teaching::recordTyping(const QString& name) {
  pending_ = false;
  teach::SheetState now = teach::capture(form_.sheet_);
  if (now == *recorded_.sheet) return;
  const QStringList keys = changes(*recorded_.sheet, now);
  Point after = recorded_;
  after.problem.typed();
  after.display.reset();
  // The list shows only while the sheet holds the tableau it was written
  // for: a keystroke that makes a cell wrong hides it, the one that makes
  // the cell right again brings it back.
  if (after.list) {
    const teach::Reading reading = teach::readSheet(after.problem, form_.sheet_, form_.separator_, &cache_);
    after.listed = reading.holds == teach::SheetHolds::Tableau && reading.path == recorded_.problem.path;
    const std::vector<std::string> shows = after.listed ? *after.list : std::vector<std::string>();
    if (form_.sheet_.Memo1.lines() != shows) {
      form_.sheet_.Memo1.clear();
      for (const auto& line : shows) form_.sheet_.Memo1.append(line);
      now.Memo1 = shows;
    }
  }
  after.sheet = std::make_shared<const teach::SheetState>(std::move(now));
  if (!name.isEmpty()) {
    push(name, recorded_, after);
  } else if (keys == QStringList{"RadioGroup1"}) {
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

void Teaching::push(const QString& name, const Point& before, const Point& after, const QString& mergeKey,
                    bool update) {
  if (mergeKey.isEmpty()) mergeOpen_ = false;
  auto* entry = new Entry(*this, name, before, after, mergeKey);  // `before` may be recorded_ itself
  recorded_ = after;
  stack_->push(entry);
  trimHistory();
  if (update) updateActions();
}

std::size_t Teaching::historyBytes() const {
  std::size_t n = 0;
  for (int k = 0; k < stack_->count(); ++k) n += static_cast<const Entry*>(stack_->command(k))->bytes();
  return n;
}

void Teaching::setHistoryLimit(std::size_t bytes) {
  historyLimit_ = bytes;
  trimHistory();
}

void Teaching::trimHistory() {
  // A push leaves no entry to redo, so the history is its entries up to the
  // current one. QUndoStack drops none but by a count set while it is
  // empty: beyond the bound the newest entries that fit are pushed anew.
  const std::size_t before = historyBytes();
  if (stack_->index() != stack_->count() || before <= historyLimit_) return;
  int first = stack_->count() - 1;  // the newest entry stays, whatever it holds
  std::size_t kept = static_cast<const Entry*>(stack_->command(first))->bytes();
  while (first > 0) {
    const std::size_t next = static_cast<const Entry*>(stack_->command(first - 1))->bytes();
    if (kept + next > historyLimit_) break;
    kept += next;
    --first;
  }
  std::vector<Entry*> newest;
  for (int k = first; k < stack_->count(); ++k) newest.push_back(static_cast<const Entry*>(stack_->command(k))->copy());
  const bool merging = mergeOpen_;
  mergeOpen_ = false;  // pushed anew, no entry joins the one below
  stack_->clear();
  for (Entry* entry : newest) stack_->push(entry);  // a first redo() changes nothing
  mergeOpen_ = merging;
  // What the dropped entries held goes back to the system, not only to the
  // allocator's free lists, once enough of it has gathered.
  dropped_ += before - kept;
  if (dropped_ > (std::size_t{8} << 20)) {
    dropped_ = 0;
    ::malloc_trim(0);
  }
}

tableau::Tableau Teaching::displayed(const Point& p) const {
  tableau::Tableau t = *p.display;
  if (p.problem.path && !p.problem.typedSince) {
    t.exact = p.problem.path->tableau;
    t.program = *p.problem.kept;
  }
  return t;
}

void Teaching::apply(const Point& p) {
  teach::restore(form_.sheet_, *p.sheet);
  recorded_ = p;
  if (recorded_.display) {
    form_.tableau_ = displayed(recorded_);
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

std::shared_ptr<const teach::SheetState> Teaching::captured() const {
  return std::make_shared<const teach::SheetState>(teach::capture(form_.sheet_));
}

Teaching::Point Teaching::shown(const tableau::Tableau& t, const teach::SheetProblem& problem,
                                bool listed) const {
  Point p;
  p.sheet = captured();
  p.problem = problem;
  // The exact entries and the program are the path's and the kept problem's.
  tableau::Tableau shownTableau = t;
  if (problem.path && problem.path->tableau == t.exact) {
    shownTableau.exact = {};
    shownTableau.program = {};
  }
  p.display = std::make_shared<const tableau::Tableau>(std::move(shownTableau));
  p.listed = listed;
  p.inFractions = fractions_;
  return p;
}

teach::Reading Teaching::reading() {
  return teach::readSheet(recorded_.problem, form_.sheet_, form_.separator_, &cache_);
}

void Teaching::noteNewProblem() {
  // The sheet differs from the tableau of the problem kept: the first box
  // of the command says that it reads the sheet as a new problem.
  const teach::Reading r = reading();
  form_.nextInformative_.clear();
  if (r.holds == teach::SheetHolds::NewProblem && r.differing > 0) {
    form_.nextInformative_ = QString::fromStdString(teach::newProblemLine(r.differing));
  }
}

std::optional<tableau::WorkedSolution> Teaching::solution() const {
  const Point& p = recorded_;
  if (!p.listed || !p.solved || !p.problem.path || !p.problem.kept) return std::nullopt;
  tableau::WorkedSolution ws = teach::workedSoFar(*p.problem.kept, p.problem.path);
  ws.outcome = *p.solved;
  return ws;
}

std::optional<lp::Program> Teaching::programToSave() {
  flushTyping();
  return teach::programToSave(reading(), recorded_.problem);
}

// --- the window's commands -----------------------------------------------

void Teaching::load(const std::function<std::optional<lp::Program>()>& load) {
  flushTyping();
  const Point before = recorded_;
  std::optional<lp::Program> loaded;
  auto finish = [&] {
    if (loaded) form_.sheet_.Memo1.clear();  // the list was another problem's
    Point after;
    after.sheet = captured();
    if (*after.sheet == *before.sheet) return;  // cancelled, or failed before any change
    if (loaded) {
      after.problem.loaded(*loaded);
      after.display = std::make_shared<const tableau::Tableau>(form_.tableau_);
      if (fractions_) redisplay(after);  // the load writes decimals
      after.inFractions = fractions_;
    } else {
      after.problem = before.problem;
      after.problem.typed();
    }
    push("load", before, after);
  };
  try {
    loaded = load();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void Teaching::change(const QString& name, const std::function<void()>& command) {
  flushTyping();
  const Point before = recorded_;
  const std::vector<std::string> listBefore = form_.sheet_.Memo1.lines();
  auto finish = [&] {
    Point after = before;
    after.sheet = captured();
    if (*after.sheet == *before.sheet) return;
    after.problem.typed();
    after.display.reset();
    after.listed = false;
    after.solved.reset();
    after.list.reset();
    if (!form_.sheet_.Memo1.lines().empty() && form_.sheet_.Memo1.lines() == listBefore) {
      // A change of size leaves no tableau for the list to belong to; a
      // list the command wrote itself (a model's solve) is its own.
      form_.sheet_.Memo1.clear();
      after.sheet = captured();
    }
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
  teach::SheetProblem problem = start.problem;
  // A deque, so that a step never copies the points of the steps before it.
  std::deque<Point> steps;
  const auto windowStep = hooks.onStep;
  tableau::WorkedSolution record;
  hooks.record = &record;
  hooks.fractions = fractions_;
  hooks.onStep = [&](const lp::Step& step, const tableau::Tableau& t) {
    steps.push_back(shown(t, problem, false));
    emit shownTableauChanged(&t.program, &t.exact);
    stepNumber_ = static_cast<int>(steps.size());
    stepBefore_ = problem.path ? problem.path->before : nullptr;
    if (windowStep) windowStep(step, t);
    stepBefore_.reset();
  };
  hooks.work = runner_->start([&steps] { return QString("Step %1 …").arg(steps.size() + 1); });
  auto finish = [&](bool completed) {
    tableau::Tableau& t = form_.tableau_;
    const bool listed = completed && !t.inputError;
    if (steps.empty()) {
      Point after = listed ? shown(t, problem, true) : start;
      after.sheet = captured();
      if (!listed && *after.sheet != *start.sheet) {
        // The build wrote into the sheet and stopped: the sheet no longer
        // shows what the tool last wrote.
        after.problem.typed();
        after.display.reset();
        after.listed = false;
        after.solved.reset();
        after.list.reset();
      }
      if (listed) {
        after.solved = record.outcome;
        after.list = std::make_shared<const std::vector<std::string>>(form_.sheet_.Memo1.lines());
      }
      if (*after.sheet != *start.sheet || !(after.problem == start.problem) || after.solved) {
        push("simplex method", start, after);
      }
      return;
    }
    Point& last = steps.back();
    last.sheet = captured();
    last.listed = listed;
    if (listed) {
      last.display = shown(t, last.problem, true).display;
      last.solved = record.outcome;
      last.list = std::make_shared<const std::vector<std::string>>(form_.sheet_.Memo1.lines());
    }
    // The actions follow the last step's point, not each one's on the way.
    const Point* before = &start;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      push(QString("step %1").arg(k + 1), *before, steps[k], {}, k + 1 == steps.size());
      before = &steps[k];
    }
  };
  try {
    noteNewProblem();
    teach::Button3Click(problem, form_.tableau_, form_.sheet_, dialogs, form_.separator_, hooks, &cache_);
  } catch (const tableau::Cancelled&) {
    // Cancelled before its first step the command changed nothing; after
    // one, the steps made stay, on the history.
    if (steps.empty()) {
      apply(start);
      if (start.display) form_.tableau_ = displayed(start);
    } else {
      finish(false);
      // A step may have been made and not shown: the tableau is the one shown.
      form_.tableau_ = displayed(steps.back());
    }
    throw;
  } catch (...) {
    finish(false);
    throw;
  }
  finish(true);
}

void Teaching::pivotHere() {
  form_.run([this] {
    flushTyping();
    const QModelIndex at = form_.StringGrid1->currentIndex();
    if (!at.isValid()) return;
    const int row = at.row() + 1;
    const int col = at.column();
    if (form_.modelSession()->pivotHere(row, col)) return;  // a model's tableau
    const Point before = recorded_;
    teach::SheetProblem problem = before.problem;
    tableau::Tableau work = form_.tableau_;
    // Refused (a zero entry): the sheet and what the window keeps stay.
    const QString what = QString("Pivot on row %1, x%2 …").arg(row).arg(col);
    noteNewProblem();
    const auto verdict = teach::pivotHere(problem, work, form_.sheet_, dialogs(), row, col,
                                          form_.separator_, fractions_, &cache_,
                                          runner_->start([what] { return what; }));
    if (!verdict) return;
    form_.tableau_ = work;
    push(pivotName(row, col), before, shown(work, problem, false));
  });
}

void Teaching::checkTableau() {
  form_.run([this] {
    flushTyping();
    // A model's tableau; else the kept problem's (the last one shown of it,
    // or its starting tableau after a load); for a sheet never built, the
    // one it builds to.
    const teach::SheetProblem& problem = recorded_.problem;
    std::optional<tableau::ExactTableau> last = form_.modelSession()->checkReference();
    if (last) {
    } else if (problem.path) {
      last = problem.path->tableau;
    } else if (problem.kept) {
      last = tableau::startingTableau(*problem.kept);
    } else if (std::optional<tableau::Tableau> built = teach::buildOnCopy(form_.sheet_, dialogs(), form_.separator_)) {
      last = built->exact;
    }
    if (!last) return;
    // Checked on a copy, off the event loop.
    const sheet::Sheet typed = form_.sheet_;
    teach::CheckResult result;
    const tableau::LongWork work = runner_->start([] { return QString("Check tableau …"); });
    work([&] { result = teach::checkTableau(*last, typed, form_.separator_, work.stop); });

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
  const teach::SheetProblem& problem = recorded_.problem;
  if (!problem.kept || !problem.path || problem.typedSince) return false;
  const tableau::ExactTableau& t = problem.path->tableau;
  try {
    const tableau::NextStep next = tableau::nextStep(t, form_.tableau_.pricing);
    return !next.step && next.outcome.verdict == lp::Verdict::Optimal;
  } catch (const core::Error&) {
    return false;
  }
}

void Teaching::showSensitivity() {
  if (!atOptimum()) return;
  form_.run([this] {
    const teach::SheetProblem& problem = recorded_.problem;
    teach::Sensitivity s;
    const tableau::LongWork work = runner_->start([] { return QString("Sensitivity …"); });
    work([&] { s = teach::sensitivity(*problem.kept, problem.path->tableau, work.stop); });
    if (!dialog_) dialog_ = new SensitivityDialog(&form_);
    dialog_->present(s, {fractions_, form_.separator_});
  });
}

void Teaching::updateActions() {
  sensitivityAction_->setEnabled(atOptimum());
  form_.Button5->setEnabled(recorded_.listed && recorded_.solved && recorded_.problem.path);
  // What the graph follows: the tableau the tool showed of the kept problem,
  // while nothing has been typed over it.
  const teach::SheetProblem& problem = recorded_.problem;
  const bool inForce = problem.kept && problem.path && !problem.typedSince;
  emit shownTableauChanged(inForce ? problem.kept.get() : nullptr, inForce ? &problem.path->tableau : nullptr);
}

void Teaching::redisplay(Point& p) {
  if (!p.display) return;
  if (p.problem.kept && !p.problem.path) {
    // A loaded problem: each cell states its value exactly in either view.
    tableau::Tableau t = *p.display;
    problem_file::showProgram(*p.problem.kept, t, form_.sheet_, form_.separator_, fractions_);
  } else {
    const tableau::Tableau t = displayed(p);
    tableau::ShowTable(t, form_.sheet_, form_.separator_, fractions_);
    if (p.listed) tableau::showSolution(t, form_.sheet_, form_.separator_, fractions_);
  }
  p.inFractions = fractions_;
  p.sheet = captured();
}

void Teaching::setFractions(bool on) {
  if (fractionsAction_->isChecked() != on) fractionsAction_->setChecked(on);  // toggles back here
  if (fractions_ == on) return;
  fractions_ = on;
  settings().setValue(kFractionsKey, on);
  form_.run([this] {
    flushTyping();
    // A model's tableau is the model session's to write.
    if (form_.modelSession() && form_.modelSession()->redisplay()) {
      recorded_.sheet = captured();
      return;
    }
    redisplay(recorded_);
  });
}

}  // namespace window
