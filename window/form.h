// The main window, TForm1: builds the controls over the sheet's models, binds
// their events to the commands, and shows messages and errors.
//
// Every handler runs through one place, run(), which first lets a cell
// editor hand over its text and then turns any failure into the error box,
// after which the window goes on working.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "core/user_dialogs.h"
#include "sheet/sheet.h"
#include "tableau/tableau.h"
#include "tableau/worked_solution.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QTableView;

namespace window {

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
  void Button5Click();  // "Save solution": the worked solution of the last solve

  // Loads `path` as "Load problem" would after its dialog; an error shows in
  // the error box.
  void openFile(const std::string& path);

  sheet::Sheet& sheet() { return sheet_; }
  tableau::Tableau& tableau() { return tableau_; }
  const std::string& separator() const { return separator_; }
  double scale() const { return scale_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void showMessage(const std::string& text) override;
  std::optional<std::string> askOpenFileName(const std::string& initialFolder) override;
  std::optional<std::string> askSaveFileName(const std::string& initialFolder) override;

  void run(const std::function<void()>& handler);
  void buildControls();
  void bindModels();
  QRect at(int left, int top, int width, int height) const;

  sheet::Sheet sheet_;
  tableau::Tableau tableau_;
  std::string separator_;
  QString lastOpenedPath_;
  QString lastSavedPath_;
  std::optional<tableau::WorkedSolution> lastSolve_;  // what "Save solution" writes
  double scale_ = 1;
  bool placed_ = false;

  QTableView* StringGrid1 = nullptr;
  QTableView* StringGrid2 = nullptr;
  QTableView* StringGrid3 = nullptr;
  QTableView* StringGrid4 = nullptr;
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
