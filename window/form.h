// The main window, TForm1: builds the controls over the sheet's models, binds
// their events to the commands, and shows messages and errors.
//
// Every handler runs through one place, run(), which first lets a cell
// editor hand over its text and then turns any failure into the error box,
// after which the window goes on working; when the failure was a number that
// did not convert, its cell (or the value box) then gets the focus.
//
// The grids move together: StringGrid3 sideways with StringGrid1, StringGrid2
// and StringGrid4 up and down with it, and StringGrid3's columns keep
// StringGrid1's widths. While a "Steps" box is open the grids mark the step's
// pivot; after "No optimal solution" they mark its proof until the next
// command or edit.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "core/user_dialogs.h"
#include "sheet/sheet.h"
#include "tableau/tableau.h"
#include "tableau/solve_record.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QAction;
class QMenu;
class QScrollBar;
class QTableView;

namespace lp {
struct Outcome;
struct Step;
}

namespace window {

class GridView;
class ModelSession;
class SolveSettings;
class Teaching;
class UpDown;

// The user's decimal separator: the first character of the locale's decimal
// symbol, "." when there is none.
[[nodiscard]] std::string decimalSeparator(const QLocale& locale);

class TForm1 : public QWidget, private core::UserDialogs {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The handlers, as the events call them.
  void FormCreate();
  void Button1Click();
  void Button2Click();  // "Save input"
  void Button3Click();
  void Button4Click();
  void UpDownRClick();
  void UpDownSClick();
  void Button5Click();  // "Save solution": the finished solve the sheet shows the end of

  // Loads `path` as "Load problem" would after its dialog (a problem file,
  // or a textbook, LP or MPS model); an error shows in the error box.
  void openFile(const std::string& path);

  sheet::Sheet& sheet() { return sheet_; }
  tableau::Tableau& tableau() { return tableau_; }
  const std::string& separator() const { return separator_; }
  double scale() const { return scale_; }

  // Marks the step just made: the pivot cell (row, col) of StringGrid1, which
  // becomes its current, selected cell, its row and column, and the basis
  // cell of its row.
  void markPivot(int row, int col);
  // Marks what proves there is no optimal solution: the proving rows (their
  // right-hand sides as the key cells) or the unbounded column (its objective
  // entry as the key cell). Nothing for an optimal outcome.
  void markProof(const lp::Outcome& outcome);
  void clearMarks();
  // A "Steps" box: `text`, the step in words and its ratio test behind
  // "Show Details...", standing off the pivot's row and column where the
  // screen has room (placeBox).
  void showStepBox(const QString& text, const lp::Step& step, const QString& informative,
                   const QString& details);

  // The context menu of one of the four grids (nullptr for another widget),
  // the same menu at every showing; actions added to it stay.
  [[nodiscard]] QMenu* gridMenu(QTableView* grid) const;
  // Adds `action` to the context menus of all four grids.
  void addGridMenuAction(QAction* action);
  // The pivot rule and its menu items.
  [[nodiscard]] SolveSettings* solveSettings() const { return solveSettings_; }
  // The model typed in "New problem…" or loaded from a model file.
  [[nodiscard]] ModelSession* modelSession() const { return modelSession_; }

  // Whether the sheet holds a change of the problem (typing, a paste, a
  // delete, a size, type or load undone or made) since the last load or
  // "Save input"; the steps of a solve and pivots are none.
  [[nodiscard]] bool problemChanged() const;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A changed problem asks "Save the problem before closing?" first.
  void closeEvent(QCloseEvent* event) override;

 private:
  struct StepDialogs;
  friend class Teaching;  // the teaching commands work on the sheet and the grids
  friend class ModelSession;  // so does the solve of a model
  // "Load problem" of `path`: a model file (textbook, LP, MPS) as a model,
  // else the problem file.
  void loadPath(const std::string& path);

  void showMessage(const std::string& text) override;
  std::optional<std::string> askOpenFileName(const std::string& initialFolder) override;
  std::optional<std::string> askSaveFileName(const std::string& initialFolder) override;

  void run(const std::function<void()>& handler);
  void closeIfAsked();  // a close asked for during a command, once it has ended
  // The grids to the spinners' positions (ChangeMatrix), inside a history entry.
  void resizeToSpinners();
  void buildControls();
  void bindModels();
  QRect at(int left, int top, int width, int height) const;
  void linkGrids();
  void alignGrids();
  void linkScrollBars(QScrollBar* leader, const QList<QScrollBar*>& followers);
  void pointAt(const sheet::Entry& entry);

  // --- every number readable, help (reading.cpp) ------------------------
  void showList();        // Memo1 from the sheet's list, its lines of words wrapped
  void bindReading();     // tooltips, the convention, column fitting, F1
  void showConvention();  // the objective row's convention, for the type chosen
  void scheduleFit();     // fitColumns once the event that wrote cells is done
  void fitColumns();      // each column as wide as its texts, 30 at the least
  void growGrids();       // a larger window's room to the grids and the list
  [[nodiscard]] QString cellToolTip(const GridView* grid, int col, int row) const;
  void markLoaded(int historyBefore);  // a load made: the problem as loaded

  sheet::Sheet sheet_;
  tableau::Tableau tableau_;
  std::string separator_;
  QString lastOpenedPath_;
  QString lastSavedPath_;
  bool savingProblem_ = false;  // the save dialog asks for a problem file's name
  double scale_ = 1;
  bool placed_ = false;
  bool closeAsked_ = false;
  // A line the next box adds before its own informative line (the sheet read
  // as a new problem), once.
  QString nextInformative_;
  int listWidth_ = -1;  // the list's width its lines were wrapped for
  bool fitPending_ = false;
  bool saveChosen_ = false;  // the last save dialog chose a file
  bool closing_ = false;     // the closing question has been answered
  bool linking_ = false;  // a scroll bar is moving the others of its group
  Teaching* teaching_ = nullptr;  // undo, pivots, checks, sensitivity, fractions
  SolveSettings* solveSettings_ = nullptr;  // the pivot rule
  ModelSession* modelSession_ = nullptr;    // "New problem…" and the model's solve
  std::optional<tableau::WorkedSolution> modelSolve_;  // the last solve of a model, for "Save solution"

  GridView* StringGrid1 = nullptr;
  GridView* StringGrid2 = nullptr;
  GridView* StringGrid3 = nullptr;
  GridView* StringGrid4 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  QLineEdit* pocR = nullptr;
  QLineEdit* PocS = nullptr;
  UpDown* UpDownR = nullptr;
  UpDown* UpDownS = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* radioMin = nullptr;
  QRadioButton* radioMax = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLineEdit* Edit1 = nullptr;
};

}  // namespace window
