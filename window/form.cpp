#include "window/form.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

#include "core/error.h"
#include "model/standard_form.h"
#include "problem_file/loader.h"
#include "problem_file/text_reader.h"
#include "window/help.h"
#include "window/reading.h"
#include "problem_file/model_file.h"
#include "problem_writer/save.h"
#include "window/long_work.h"
#include "tableau/simplex.h"
#include "teach/step_text.h"
#include "window/after_first_frame.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/model_session.h"
#include "window/solve_settings.h"
#include "window/message_box.h"
#include "window/graph_control.h"
#include "window/number_input.h"
#include "window/teaching.h"
#include "window/up_down.h"

namespace window {
namespace {

const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);

// The window's sizes are those of a 13-pixel default text at 96 dpi.
constexpr double kDesignDpi = 96.0;

QFont makeFont(const QString& family, int pixelHeight, double scale) {
  QFont font(family);
  font.setPixelSize(std::max(1, static_cast<int>(pixelHeight * scale + 0.5)));
  font.setBold(true);
  return font;
}

// A disabled control keeps the system's grey unless `evenDisabled`.
void setTextColour(QWidget* widget, const QColor& colour, bool evenDisabled = false) {
  QPalette palette = widget->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (group == QPalette::Disabled && !evenDisabled) continue;
    palette.setColor(group, QPalette::WindowText, colour);
    palette.setColor(group, QPalette::Text, colour);
    palette.setColor(group, QPalette::ButtonText, colour);
  }
  widget->setPalette(palette);
}

// A top-level QWidget reads as a plain "client" to assistive technology; the
// form is the application's window.
QAccessibleInterface* formAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(TForm1::staticMetaObject.className()) && object && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

// The core's messages during a solve: while a "Steps" box is open, the grids
// mark the pivot of the step just made.
struct TForm1::StepDialogs final : core::UserDialogs {
  explicit StepDialogs(TForm1& form) : form(form) {}
  // The step just made, from the solve's report, until its box closes.
  void showMessage(const std::string& text) override {
    if (step) {
      form.markPivot(step->row, step->col);
      form.showStepBox(QString::fromStdString(text), *step, informative, details);
      form.clearMarks();
    } else {
      static_cast<core::UserDialogs&>(form).showMessage(text);
    }
    step.reset();
  }
  std::optional<std::string> askOpenFileName(const std::string& initialFolder) override {
    return static_cast<core::UserDialogs&>(form).askOpenFileName(initialFolder);
  }
  TForm1& form;
  std::optional<lp::Step> step;
  QString informative;  // the step in words
  QString details;      // its ratio test
};

std::string decimalSeparator(const QLocale& locale) {
  const QString symbol = locale.decimalPoint();
  if (symbol.isEmpty()) return ".";
  const int length = symbol.at(0).isHighSurrogate() && symbol.size() > 1 ? 2 : 1;
  return symbol.left(length).toStdString();
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  // The nearest installed faces, metric-compatible where there is one.
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Arial"});
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Georgia", {"DejaVu Serif", "Liberation Serif"});
  static const bool accessibleFactory = (QAccessible::installFactory(formAccessible), true);
  (void)accessibleFactory;
  setObjectName("Form1");
  setWindowTitle("Simplexová metóda");
  scale_ = logicalDpiY() / kDesignDpi;
  separator_ = decimalSeparator(QLocale::system());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));  // button face
  setPalette(palette);
  setFont(makeFont("MS Sans Serif", 11, scale_));
  QFont plain = font();
  plain.setBold(false);
  setFont(plain);
  resize(at(0, 0, 668, 529).size());
  setMinimumSize(size());  // larger sizes keep the controls where they are
  buildControls();
  bindModels();
  linkGrids();
  FormCreate();
  teaching_ = new Teaching(*this);
  new GraphControl(*this, *teaching_);  // "Graph", owned by the window
  bindReading();
  solveSettings_ = new SolveSettings(this);
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) grid->menu()->addSeparator();
  addGridMenuAction(solveSettings_->largestCoefficientAction());
  addGridMenuAction(solveSettings_->steepestEdgeAction());
  modelSession_ = new ModelSession(*this);
  addGridMenuAction(modelSession_->twoPhaseAction());
  addGridMenuAction(modelSession_->bigMAction());
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) grid->menu()->addSeparator();
  addGridMenuAction(modelSession_->newProblemAction());
  addAction(modelSession_->newProblemAction());  // Ctrl+N anywhere in the window
  tableau_.pricing = solveSettings_->pricing();
  // The first control in the tab order takes the focus when the window
  // opens; its first entry is the current cell.
  StringGrid1->setCurrentIndex(StringGrid1->model()->index(0, 1));
}

TForm1::~TForm1() {
  // The views go first: an open cell editor hands its text to the sheet as
  // it closes, so the sheet must outlive them.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QRect TForm1::at(int left, int top, int width, int height) const {
  auto s = [this](int v) { return static_cast<int>(v * scale_ + 0.5); };
  return {s(left), s(top), s(width), s(height)};
}

void TForm1::buildControls() {
  const QString serif = "Times New Roman";
  auto styled = [&](QWidget* w, const char* name, QRect place, int fontHeight) {
    w->setObjectName(name);
    w->setGeometry(place);
    if (fontHeight > 0) w->setFont(makeFont(serif, fontHeight, scale_));
    setTextColour(w, kNavy);
  };
  auto makeGrid = [&](const char* name, QRect place, sheet::TextGrid& grid, bool header) {
    auto* view = new GridView(this);
    view->setObjectName(name);
    view->setGeometry(place);
    view->setModel(new GridModel(grid, header, view));
    view->setItemDelegate(new LiveEditDelegate(view));
    view->verticalHeader()->hide();
    view->horizontalHeader()->setVisible(header);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->verticalHeader()->setDefaultSectionSize(static_cast<int>(24 * scale_ + 0.5));
    view->horizontalHeader()->setMinimumSectionSize(8);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    view->setTabKeyNavigation(true);
    view->setShowGrid(true);
    view->setWordWrap(false);
    return view;
  };

  StringGrid1 = makeGrid("StringGrid1", at(61, 148, 416, 374), sheet_.StringGrid1, true);
  StringGrid1->setFont(makeFont(serif, 12, scale_));
  setTextColour(StringGrid1, kNavy);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(static_cast<int>(30 * scale_ + 0.5));
  StringGrid1->setAccessibleName("Constraint coefficients");

  Button4 = new QPushButton("clear", this);
  styled(Button4, "Button4", at(199, 44, 107, 30), 15);
  Button4->setEnabled(false);
  Button1 = new QPushButton("Load problem", this);
  styled(Button1, "Button1", at(199, 12, 107, 30), 15);
  Button1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Button1->setToolTip("Load problem (Ctrl+O)");

  pocR = new QLineEdit(this);
  styled(pocR, "pocR", at(141, 17, 33, 23), 12);
  pocR->setAccessibleName("Number of constraints");
  UpDownR = new UpDown("Number of constraints", this);
  UpDownR->setObjectName("UpDownR");
  UpDownR->setGeometry(at(174, 17, 16, 23));
  PocS = new QLineEdit(this);
  styled(PocS, "PocS", at(141, 48, 33, 23), 12);
  PocS->setAccessibleName("Number of variables");
  UpDownS = new UpDown("Number of variables", this);
  UpDownS->setObjectName("UpDownS");
  UpDownS->setGeometry(at(174, 48, 16, 23));

  Button2 = new QPushButton("Save input", this);
  styled(Button2, "Button2", at(313, 12, 107, 30), 15);

  // A push button whose caption wraps: the text is a label inside it.
  Button3 = new QPushButton(this);
  styled(Button3, "Button3", at(539, 12, 122, 62), 21);
  Button3->setAccessibleName("Simplex method");
  Button3->setToolTip("Simplex method (Ctrl+Enter)");
  for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
    connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, Button3, &QPushButton::animateClick);
  }
  auto* caption = new QLabel("Simplex method", Button3);
  caption->setObjectName("caption");
  caption->setWordWrap(true);
  caption->setAlignment(Qt::AlignCenter);
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  (new QVBoxLayout(Button3))->addWidget(caption);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(at(539, 148, 122, 374));
  Memo1->setFont(makeFont("Georgia", 12, scale_));
  setTextColour(Memo1, kTeal, true);
  // Read-only, not disabled: it scrolls, and its lines can be selected and
  // copied. An x[k]=value line never breaks; the list scrolls sideways.
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setAccessibleName("Optimal solution");

  const QFont gridFont = makeFont("MS Sans Serif", 11, scale_);
  StringGrid2 = makeGrid("StringGrid2", at(4, 148, 52, 374), sheet_.StringGrid2, true);
  StringGrid3 = makeGrid("StringGrid3", at(61, 98, 416, 46), sheet_.StringGrid3, false);
  StringGrid4 = makeGrid("StringGrid4", at(482, 148, 52, 374), sheet_.StringGrid4, true);
  for (QTableView* grid : {StringGrid2, StringGrid3, StringGrid4}) {
    grid->setFont(gridFont);
    setTextColour(grid, kTeal);
  }
  StringGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid4->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid3->horizontalHeader()->setDefaultSectionSize(static_cast<int>(30 * scale_ + 0.5));
  StringGrid2->setAccessibleName("Basis");
  StringGrid3->setAccessibleName("Objective function");
  StringGrid4->setAccessibleName("Right-hand sides");

  RadioGroup1 = new QGroupBox("Type of optimisation", this);
  styled(RadioGroup1, "RadioGroup1", at(424, 5, 105, 38), 12);
  RadioGroup1->setAccessibleName("Type of optimisation");
  auto* items = new QHBoxLayout(RadioGroup1);
  items->setContentsMargins(4, 0, 4, 0);
  radioMin = new QRadioButton("min", RadioGroup1);
  radioMin->setObjectName("RadioGroup1Item0");
  radioMax = new QRadioButton("max", RadioGroup1);
  radioMax->setObjectName("RadioGroup1Item1");
  for (QRadioButton* item : {radioMin, radioMax}) {
    item->setFont(RadioGroup1->font());
    items->addWidget(item);
  }

  Button5 = new QPushButton("Save solution", this);
  styled(Button5, "Button5", at(313, 44, 107, 30), 15);
  Button5->setEnabled(false);
  CheckBox1 = new QCheckBox("Tables", this);
  styled(CheckBox1, "CheckBox1", at(432, 47, 92, 25), 13);
  CheckBox1->setEnabled(false);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(at(540, 98, 122, 27));
  Edit1->setFont(makeFont(serif, 16, scale_));
  {
    QPalette p = Edit1->palette();
    p.setColor(QPalette::Base, kNavy);
    p.setColor(QPalette::Text, Qt::white);
    Edit1->setPalette(p);
  }
  Edit1->setAccessibleName("Value");
  boundNumberInput(Edit1, [] { return QStringLiteral("the value box"); });

  // Enter, as well as Space, presses a focused button.
  for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5}) button->setAutoDefault(true);
  UpDownR->setBox(pocR);
  UpDownS->setBox(PocS);

  const struct {
    const char* name;
    QRect place;
    const char* text;
    int fontHeight;
    bool wraps;
  } labels[] = {
      {"Label1", at(2, 8, 133, 34), "Number of constraints", 15, true},
      {"Label2", at(2, 48, 111, 51), "Number of variables", 15, true},
      {"Label3", at(69, 79, 124, 34), "Objective function", 15, true},
      {"Label4", at(538, 131, 124, 34), "Optimal solution", 15, true},
      {"Label5", at(539, 79, 39, 19), "Value", 16, false},
  };
  for (const auto& l : labels) {
    auto* label = new QLabel(l.text, this);
    styled(label, l.name, l.place, l.fontHeight);
    label->setWordWrap(l.wraps);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->lower();  // behind the controls it overlaps
  }
  findChild<QLabel*>("Label1")->setBuddy(pocR);
  findChild<QLabel*>("Label2")->setBuddy(PocS);
  findChild<QLabel*>("Label3")->setBuddy(StringGrid3);
  findChild<QLabel*>("Label5")->setBuddy(Edit1);

  // The type choice takes the focus through its items.
  QWidget* order[] = {StringGrid1, Button4,  Button1,  pocR,        UpDownR, PocS,      UpDownS,
                      Button2,     Button3,  Memo1,    StringGrid2, radioMin, radioMax, StringGrid3,
                      Button5,     CheckBox1, StringGrid4, Edit1};
  for (std::size_t k = 0; k + 1 < std::size(order); ++k) setTabOrder(order[k], order[k + 1]);

  connect(Button1, &QPushButton::clicked, this, [this] { run([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { run([this] { Button2Click(); }); });
  connect(Button5, &QPushButton::clicked, this, [this] { run([this] { Button5Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { run([this] { Button3Click(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { run([this] { Button4Click(); }); });
  // An arrow moves its spinner inside the size change, so that the history
  // takes the move and the resize as one entry.
  auto arrow = [this](sheet::Spinner& spinner, bool up) {
    run([this, &spinner, up] {
      teaching_->change("size change", [this, &spinner, up] {
        if (up ? spinner.stepUp() : spinner.stepDown()) resizeToSpinners();
      });
    });
  };
  connect(UpDownR, &UpDown::up, this, [this, arrow] { arrow(sheet_.UpDownR, true); });
  connect(UpDownR, &UpDown::down, this, [this, arrow] { arrow(sheet_.UpDownR, false); });
  connect(UpDownS, &UpDown::up, this, [this, arrow] { arrow(sheet_.UpDownS, true); });
  connect(UpDownS, &UpDown::down, this, [this, arrow] { arrow(sheet_.UpDownS, false); });
  // Enter in a spinner's box applies the size typed there.
  connect(pocR, &QLineEdit::returnPressed, this, [this] { run([this] { UpDownRClick(); }); });
  connect(PocS, &QLineEdit::returnPressed, this, [this] { run([this] { UpDownSClick(); }); });
}

void TForm1::bindModels() {
  auto showBoxText = [](QLineEdit* box, const sheet::Spinner& spinner) {
    const QString text = QString::fromStdString(spinner.boxText());
    if (box->text() != text) box->setText(text);
  };
  sheet_.UpDownR.setOnChange([=, this] { showBoxText(pocR, sheet_.UpDownR); });
  sheet_.UpDownS.setOnChange([=, this] { showBoxText(PocS, sheet_.UpDownS); });
  connect(pocR, &QLineEdit::textEdited, this, [this](const QString& t) { sheet_.UpDownR.setBoxText(t.toStdString()); });
  connect(PocS, &QLineEdit::textEdited, this, [this](const QString& t) { sheet_.UpDownS.setBoxText(t.toStdString()); });
  showBoxText(pocR, sheet_.UpDownR);
  showBoxText(PocS, sheet_.UpDownS);

  sheet_.RadioGroup1.setOnChange([this] {
    const int index = sheet_.RadioGroup1.itemIndex();
    radioMin->setChecked(index == 0);
    radioMax->setChecked(index == 1);
    showConvention();
  });
  connect(radioMin, &QRadioButton::toggled, this, [this](bool on) { if (on) sheet_.RadioGroup1.setItemIndex(0); });
  connect(radioMax, &QRadioButton::toggled, this, [this](bool on) { if (on) sheet_.RadioGroup1.setItemIndex(1); });

  sheet_.Edit1.setOnChange([this] {
    const QString text = QString::fromStdString(sheet_.Edit1.text());
    if (Edit1->text() != text) {
      Edit1->setText(text);
      Edit1->setCursorPosition(0);  // the start of a long number shows
    }
  });
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) { sheet_.Edit1.setText(t.toStdString()); });

  // An edit ends a proof's marks.
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) {
    connect(static_cast<GridModel*>(grid->model()), &GridModel::edited, this, &TForm1::clearMarks);
  }
  for (QLineEdit* box : {Edit1, pocR, PocS}) connect(box, &QLineEdit::textEdited, this, &TForm1::clearMarks);
  for (QRadioButton* item : {radioMin, radioMax}) connect(item, &QRadioButton::clicked, this, &TForm1::clearMarks);

  sheet_.Memo1.setOnChange([this] { showList(); });
  Memo1->viewport()->installEventFilter(this);
}

void TForm1::run(const std::function<void()>& handler) {
  // A cell editor hands its text over when it loses the focus, before the
  // command reads or writes the grids.
  if (QWidget* focused = QApplication::focusWidget()) {
    QWidget* viewport = focused->parentWidget();
    if (viewport && qobject_cast<QAbstractItemView*>(viewport->parentWidget())) focused->clearFocus();
  }
  clearMarks();
  // The rule as the menu has it: an undo may have put back a tableau that
  // was made under the other one.
  if (solveSettings_) tableau_.pricing = solveSettings_->pricing();
  // A note for the command's first box is the command's own.
  nextInformative_.clear();
  const auto noteGoes = qScopeGuard([this] { nextInformative_.clear(); });
  QString failure;
  BoxMore hint;
  std::optional<sheet::Entry> failedEntry;  // the entry whose text did not convert
  try {
    handler();
    if (modelSession_) modelSession_->syncHeaders();
    closeIfAsked();
    return;
  } catch (const tableau::Cancelled&) {
    // Cancel: the command has put back what it changed; nothing to say.
    closeIfAsked();
    return;
  } catch (const core::Error& e) {
    failure = QString::fromStdString(core::errorDisplayText(e.message()));
    if (const auto* entryError = dynamic_cast<const sheet::EntryError*>(&e)) {
      failedEntry = entryError->entry();
      hint.informative =
          QString::fromStdString(teach::separatorHint(entryTextOf(sheet_, *failedEntry), separator_));
    }
    if (const auto* fileError = dynamic_cast<const problem_file::TokenError*>(&e)) {
      hint.informative = QString::fromStdString(fileError->where());
    }
  } catch (const std::exception& e) {
    failure = QString::fromStdString(core::errorDisplayText(e.what()));
  }
  if (modelSession_) modelSession_->syncHeaders();
  showBox(this, BoxKind::Error, failure, hint);
  if (failedEntry) pointAt(*failedEntry);
}

void TForm1::closeIfAsked() {
  if (!closeAsked_ || teaching_->runner()->running()) return;
  closeAsked_ = false;
  QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::FormCreate() { sheet::FormCreate(sheet_); }

void TForm1::Button1Click() {
  const auto path = askOpenFileName(problem_file::workingFolder());
  if (path) loadPath(*path);
}

void TForm1::loadPath(const std::string& path) {
  if (const auto model = problem_file::readModel(path)) {
    const int before = teaching_->undoStack()->index();
    modelSession_->open(model::standardForm(*model));
    markLoaded(before);
    return;
  }
  const int before = teaching_->undoStack()->index();
  teaching_->load([&] { return std::optional(problem_file::loadIntoSheet(path, tableau_, sheet_, separator_)); });
  modelSession_->forget();
  markLoaded(before);
}

void TForm1::Button3Click() {
  if (tableau::WorkedSolution worked; modelSession_->solve(worked)) {
    modelSolve_ = std::move(worked);
    Button5->setEnabled(true);
    return;
  }
  modelSession_->forget();
  modelSolve_.reset();
  StepDialogs dialogs(*this);
  tableau::SolveHooks hooks;
  hooks.onStep = [&dialogs, this](const lp::Step& step, const tableau::Tableau&) {
    dialogs.step = step;
    const tableau::ExactTableau* before = teaching_->tableauBeforeStep();
    if (!before) return;
    dialogs.informative = QString::fromStdString(
        teach::stepLine(teaching_->stepNumber(), step, *before, separator_));
    dialogs.details = QString::fromStdString(teach::stepDetails(step, *before, separator_));
  };
  teaching_->solve(dialogs, hooks);
  if (tableau_.inputError) return;
  if (tableau_.noSolution) markProof(tableau_.outcome);
}

void TForm1::Button2Click() {
  savingProblem_ = true;
  saveChosen_ = false;
  const auto done = qScopeGuard([this] { savingProblem_ = false; });
  if (modelSession_->saveInput()) return;
  // A tableau of the problem the sheet came from saves that problem, not
  // the tableau read as one.
  if (const std::optional<lp::Program> kept = teaching_->programToSave()) {
    problem_writer::saveProblemAs(*kept, *this);
  } else {
    problem_writer::Button2Click(sheet_, *this, separator_);
  }
  // Written (a failure throws past this): the sheet is saved as it stands.
  if (saveChosen_) teaching_->undoStack()->setClean();
}

void TForm1::Button5Click() {
  if (const std::optional<tableau::WorkedSolution> solution = teaching_->solution()) {
    problem_writer::Button5Click(*solution, *this, teaching_->fractions());
  } else if (modelSolve_ && Button5->isEnabled()) {
    problem_writer::Button5Click(*modelSolve_, *this, teaching_->fractions());  // a model's solve
  }
}

void TForm1::openFile(const std::string& path) {
  run([&] { loadPath(path); });
}

void TForm1::Button4Click() {
  modelSession_->forget();
  teaching_->change("clear", [this] { sheet::Button4Click(sheet_); });
}

void TForm1::UpDownRClick() { teaching_->change("size change", [this] { resizeToSpinners(); }); }

void TForm1::resizeToSpinners() {
  modelSession_->forget();
  sheet::ChangeMatrix(sheet_, static_cast<std::uint8_t>(sheet_.UpDownR.position()),
                      static_cast<std::uint8_t>(sheet_.UpDownS.position()));
}

void TForm1::UpDownSClick() { UpDownRClick(); }

void TForm1::showMessage(const std::string& text) {
  // The step's tableau is on screen before its box opens: what the step
  // changed is painted now, the rest of the window is left as it is.
  fitColumns();
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
  // Over long work the box leaves the window free to be closed, which ends
  // the work; the work keeps the window from input meanwhile.
  BoxMore more;
  more.modeless = teaching_->runner()->running();
  more.informative = nextInformative_;
  nextInformative_.clear();
  showBox(this, BoxKind::Message, QString::fromStdString(text), more);
}

std::optional<std::string> TForm1::askOpenFileName(const std::string& initialFolder) {
  // Torn down only after the loaded problem is painted: taking the dialog
  // apart costs several milliseconds that need not stand between the click
  // on "Open" and the grids showing the file.
  auto* dialog = new QFileDialog(this);
  const auto later = qScopeGuard([dialog] { QTimer::singleShot(0, dialog, &QObject::deleteLater); });
  dialog->setObjectName("OpenDialog1");
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
  dialog->setDirectory(QString::fromStdString(initialFolder));
  if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(lastOpenedPath_);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  lastOpenedPath_ = dialog->selectedFiles().constFirst();
  return QFile::encodeName(lastOpenedPath_).toStdString();
}

std::optional<std::string> TForm1::askSaveFileName(const std::string& initialFolder) {
  QFileDialog dialog(this);
  dialog.setObjectName("SaveDialog1");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before an existing file is replaced
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDirectory(QString::fromStdString(initialFolder));
  if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setText(lastSavedPath_);
  if (savingProblem_) {
    // A problem file has its own type, by this ending: a name typed without
    // one gets it, and a problem not saved before is proposed with it.
    dialog.setDefaultSuffix("simplex");
    if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"); name && lastSavedPath_.isEmpty()) {
      name->setText("problem.simplex");
      name->setSelection(0, int(std::strlen("problem")));
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  lastSavedPath_ = dialog.selectedFiles().constFirst();
  saveChosen_ = true;
  return QFile::encodeName(lastSavedPath_).toStdString();
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) separator_ = decimalSeparator(QLocale::system());
  QWidget::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    // The boxes are made while the user looks at the new window, not as
    // the first one opens, and not before the window is on the screen.
    afterFirstFrame(this, [this] { prepareBoxes(this); });
    // Centred on the screen when first shown, never above or left of the desktop.
    if (QScreen* screen = this->screen()) {
      const QRect whole = screen->geometry();
      const QRect desk = screen->availableGeometry();
      const QSize size = frameGeometry().size();
      move(std::max(desk.left(), whole.left() + (whole.width() - size.width()) / 2),
           std::max(desk.top(), whole.top() + (whole.height() - size.height()) / 2));
    }
  }
  QWidget::showEvent(event);
}

// --- the grids together --------------------------------------------------

void TForm1::linkGrids() {
  // Rows line up across StringGrid2, StringGrid1 and StringGrid4 only if
  // their header rows are equally high, whatever their fonts.
  int header = 0;
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid4}) {
    header = std::max(header, grid->horizontalHeader()->sizeHint().height());
  }
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid4}) grid->horizontalHeader()->setFixedHeight(header);

  // Column j of StringGrid3 keeps the width of column j of StringGrid1; a
  // double-click on a header border fits the column to the texts of both.
  QHeaderView* columns1 = StringGrid1->horizontalHeader();
  QHeaderView* columns3 = StringGrid3->horizontalHeader();
  connect(columns1, &QHeaderView::sectionResized, columns3,
          [columns3](int j, int, int width) { if (j < columns3->count()) columns3->resizeSection(j, width); });
  connect(columns1, &QHeaderView::sectionHandleDoubleClicked, this, [this, columns1](int j) {
    const int width = std::max({StringGrid1->sizeHintForColumn(j), columns1->sectionSizeHint(j),
                                StringGrid3->sizeHintForColumn(j)});
    columns1->resizeSection(j, width);
  });

  // The followers show no scroll bar of their own in the linked direction.
  StringGrid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  linkScrollBars(StringGrid1->horizontalScrollBar(), {StringGrid3->horizontalScrollBar()});
  linkScrollBars(StringGrid1->verticalScrollBar(),
                 {StringGrid2->verticalScrollBar(), StringGrid4->verticalScrollBar()});
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) grid->viewport()->installEventFilter(this);
  alignGrids();
}

void TForm1::linkScrollBars(QScrollBar* leader, const QList<QScrollBar*>& followers) {
  QList<QScrollBar*> group = followers;
  group.prepend(leader);
  // Where the group was moved to last. A grid lays itself out late (after a
  // resize, say), so a bar may take a position before its range allows it;
  // it takes it again once its range changes.
  auto position = std::make_shared<int>(leader->value());
  for (QScrollBar* bar : group) {
    connect(bar, &QScrollBar::valueChanged, this, [this, bar, group, position](int value) {
      if (linking_) return;
      linking_ = true;
      *position = value;
      for (QScrollBar* other : group) {
        if (other != bar) other->setValue(value);
      }
      linking_ = false;
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar, position] {
      if (linking_) return;
      linking_ = true;
      bar->setValue(*position);
      linking_ = false;
    });
  }
}

void TForm1::alignGrids() {
  // The followers' cell areas end where StringGrid1's does, so that their
  // scroll ranges equal its own and the same position shows the same cells.
  const QSize cells = StringGrid1->viewport()->size();
  StringGrid3->setEdgeMargins(
      std::max(0, StringGrid3->rightMargin() + StringGrid3->viewport()->width() - cells.width()), 0);
  for (GridView* grid : {StringGrid2, StringGrid4}) {
    grid->setEdgeMargins(0, std::max(0, grid->bottomMargin() + grid->viewport()->height() - cells.height()));
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == Memo1->viewport() && Memo1->viewport()->width() != listWidth_) {
    showList();
  }
  if (event->type() == QEvent::Resize && qobject_cast<GridView*>(watched->parent())) alignGrids();
  return QWidget::eventFilter(watched, event);
}

// --- marks -----------------------------------------------------------------

namespace {
GridModel* marks(QTableView* grid) { return static_cast<GridModel*>(grid->model()); }
}  // namespace

void TForm1::markPivot(int row, int col) {
  clearMarks();
  for (int j = 1; j < sheet_.StringGrid1.colCount(); ++j) marks(StringGrid1)->setMark(j, row, Mark::Line, "pivot row");
  for (int i = 1; i < sheet_.StringGrid1.rowCount(); ++i) marks(StringGrid1)->setMark(col, i, Mark::Line, "pivot column");
  marks(StringGrid1)->setMark(col, row, Mark::Key, "pivot");
  marks(StringGrid3)->setMark(col, 0, Mark::Line, "pivot column");
  marks(StringGrid4)->setMark(0, row, Mark::Line, "pivot row");
  marks(StringGrid2)->setMark(0, row, Mark::Key, "basis of the pivot row");
  // The pivot is the current, selected cell: what a screen reader reports.
  const QModelIndex pivot = StringGrid1->model()->index(row - 1, col);
  if (pivot.isValid()) {
    StringGrid1->setCurrentIndex(pivot);  // and in view
  }
}

void TForm1::markProof(const lp::Outcome& outcome) {
  clearMarks();
  if (outcome.verdict == lp::Verdict::Infeasible) {
    for (const int i : outcome.rows) {
      for (int j = 1; j < sheet_.StringGrid1.colCount(); ++j) {
        marks(StringGrid1)->setMark(j, i, Mark::Line, "row proving no feasible solution");
      }
      marks(StringGrid2)->setMark(0, i, Mark::Line, "row proving no feasible solution");
      marks(StringGrid4)->setMark(0, i, Mark::Key, "negative right-hand side");
    }
    if (!outcome.rows.empty()) StringGrid1->scrollTo(StringGrid1->model()->index(outcome.rows.front() - 1, 1));
  } else if (outcome.verdict == lp::Verdict::Unbounded) {
    const int j = outcome.column;
    for (int i = 1; i < sheet_.StringGrid1.rowCount(); ++i) {
      marks(StringGrid1)->setMark(j, i, Mark::Line, "column with no positive entry");
    }
    marks(StringGrid3)->setMark(j, 0, Mark::Key, "improving column with no positive entry");
    StringGrid1->scrollTo(StringGrid1->model()->index(0, j));
  }
}

void TForm1::clearMarks() {
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) marks(grid)->clearMarks();
  if (teaching_) teaching_->clearMarks();
  showConvention();  // the value box's description, which a check's mark replaced
}

QMenu* TForm1::gridMenu(QTableView* grid) const {
  for (GridView* view : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) {
    if (view == grid) return view->menu();
  }
  return nullptr;
}

void TForm1::addGridMenuAction(QAction* action) {
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) grid->menu()->addAction(action);
}

void TForm1::pointAt(const sheet::Entry& entry) {
  using Control = sheet::Entry::Control;
  activateWindow();  // back from the error box
  if (entry.control == Control::Edit1) {
    Edit1->setFocus();
    Edit1->selectAll();
    return;
  }
  GridView* grid = entry.control == Control::StringGrid1   ? StringGrid1
                   : entry.control == Control::StringGrid2 ? StringGrid2
                   : entry.control == Control::StringGrid3 ? StringGrid3
                                                           : StringGrid4;
  const int row = entry.control == Control::StringGrid3 ? entry.row : entry.row - 1;
  const QModelIndex cell = grid->model()->index(row, entry.col);
  if (!cell.isValid()) return;  // a hidden cell: nothing to show
  grid->setCurrentIndex(cell);  // which also brings it into view
  grid->setFocus();
}

}  // namespace window
