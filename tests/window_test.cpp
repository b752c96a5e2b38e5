// The window as the user meets it: controls, wiring, boxes and the dialog.
// Runs on the offscreen platform.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScreen>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "lp/program.h"
#include "window/form.h"
#include "wyndor_sheet.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/message_box.h"
#include "window/up_down.h"
#include "window_fixture.h"

using window::TForm1;

namespace {

// What one message box looked like while it was open. The values are copied out at that moment
// because a box may be closed, or showing a later message, by the time a test compares them. File
// dialogs are not recorded here, so the number of entries is the number of message boxes.
struct SeenBox {
  QString name;   // "MessageBox" or "ErrorBox"
  QString title;
  QString text;
  // True for an icon of any kind; a test that cares which icon it is looks at the box itself
  // through `onBox`.
  bool hasIcon;
  QString valueShown;  // Edit1 while the box is open
  QAccessible::Role role;
  QString readText;  // what assistive technology reads as the box's text
  QString informative;  // the line under the text
  QString details;      // behind "Show Details..."
  QPoint place;         // the frame's top left
};

// Answers every modal box while `action` runs: records it, runs `onBox` while
// it is open, then presses OK (or runs `onDialog` for the open dialog).
std::vector<SeenBox> answering(TForm1& form, const std::function<void()>& action,
                               const std::function<void(QFileDialog*)>& onDialog = {},
                               const std::function<void(QMessageBox*)>& onBox = {}) {
  // Declared before the timer, so the timer is destroyed first and no tick can touch the list
  // after the function has left.
  std::vector<SeenBox> seen;
  QTimer timer;
  // The timer repeats because one action can open several boxes in a row, as a solve does with one
  // box per step. Its ticks are delivered by the event loop that a modal box or dialog runs, while
  // `action` is still waiting inside it.
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // Null means that nothing is open at this tick, and the next tick looks again.
    QWidget* modal = window::openBox();
    if (!modal) return;
    // A file dialog is handled before the message boxes and leaves no record. Without `onDialog`
    // it is cancelled, so an action that opens one still returns; some tests rely on this to stand
    // for a user who changes his mind.
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (onDialog) onDialog(dialog);
      else dialog->reject();
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A tick may find a box that is not on the screen yet or has just been hidden. Skipping it
    // keeps the box from being recorded too early or twice.
    if (!box || !box->isVisible()) return;
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
    // The record is taken before `onBox` and before OK, so it shows the box as it came up. Edit1
    // is read from the window behind it, which tells a test whether the grids and the value were
    // already updated when the box appeared.
    seen.push_back({box->objectName(), box->windowTitle(), box->text(), box->icon() != QMessageBox::NoIcon,
                    form.findChild<QLineEdit*>("Edit1")->text(), read->role(),
                    read->text(QAccessible::Value), box->informativeText(), box->detailedText(),
                    box->frameGeometry().topLeft()});
    // Runs before OK is pressed, so it can inspect the window in the state that lasts just as long
    // as the box, such as the marks of a pivot.
    if (onBox) onBox(box);
    // One button "OK", and "Show Details..." where the box has details.
    QPushButton* ok = nullptr;
    // Checks the buttons on the way to finding OK: a button with another text is accepted just
    // when it has the action role and the box has details to show.
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == "OK") ok = qobject_cast<QPushButton*>(button);
      else QVERIFY(box->buttonRole(button) == QMessageBox::ActionRole && !box->detailedText().isEmpty());
    }
    QVERIFY(ok);
    // Closing the box lets the waiting action go on. If the action then opens another box, a later
    // tick of the same timer answers that one.
    ok->click();
  });
  timer.start();
  // Returns when the action is done, with its boxes already answered. An action that opens no box
  // leaves the list empty, and tests use that size of 0 as a result of its own.
  action();
  return seen;
}

QRect scaled(const TForm1& form, int l, int t, int w, int h) {
  auto s = [&](int v) { return static_cast<int>(v * form.scale() + 0.5); };
  return {s(l), s(t), s(w), s(h)};
}

// Types a problem: `rows` holds the objective row, then the constraint rows,
// each with numS coefficients and a right-hand side (unused in row 0).
void typeProblem(sheet::Sheet& s, bool max, const std::vector<std::vector<const char*>>& rows,
                 const std::vector<int>& basis) {
  // The sizes come from the shape of `rows`: the objective row is not a constraint and the last
  // entry of a row is not a coefficient. Three rows of five entries make 2 constraints and 4
  // variables. The rows must be equally long, and `basis` needs one index per constraint.
  const int numR = static_cast<int>(rows.size()) - 1;
  const int numS = static_cast<int>(rows[0].size()) - 1;
  // Resizing comes first, so that the cells written below exist.
  sheet::ChangeMatrix(s, static_cast<std::uint8_t>(numR), static_cast<std::uint8_t>(numS));
  s.RadioGroup1.setItemIndex(max ? 1 : 0);
  // Variable j sits in grid column j but at position j - 1 of the row, since column 0 of the grid
  // is not a variable. Column 0 is left as it was.
  for (int j = 1; j <= numS; ++j) s.StringGrid3.setCell(j, 0, rows[0][j - 1]);
  for (int i = 1; i <= numR; ++i) {
    for (int j = 1; j <= numS; ++j) s.StringGrid1.setCell(j, i, rows[i][j - 1]);
    // Position numS, one past the last coefficient, holds the right-hand side. Grid row i is
    // constraint i because row 0 of this grid is its heading.
    s.StringGrid4.setCell(0, i, rows[i][numS]);
    s.StringGrid2.setCell(0, i, std::to_string(basis[i - 1]));
  }
}

// A 20 x 20 sheet of long numbers, every cell its own.
void typeLarge(sheet::Sheet& s) {
  // Twenty is the largest size the arrows reach, so the grids have to scroll. The texts are built
  // from their position: constraint 1 of x1 reads "1.10001", constraint 12 of x3 reads "12.30001",
  // and the objective entry of x1 reads "-0.123456781". Two cells of the matrix that were swapped
  // or shifted would therefore show different texts.
  sheet::ChangeMatrix(s, 20, 20);
  for (int j = 1; j <= 20; ++j) s.StringGrid3.setCell(j, 0, "-0.12345678" + std::to_string(j));
  for (int i = 1; i <= 20; ++i) {
    for (int j = 1; j <= 20; ++j) s.StringGrid1.setCell(j, i, std::to_string(i) + "." + std::to_string(j) + "0001");
    s.StringGrid4.setCell(0, i, std::to_string(100 + i));
    s.StringGrid2.setCell(0, i, std::to_string(i));
  }
}

// Reads the mark through the model, as the view does. `modelRow` counts from 0 without the heading
// row, so constraint 1 is row 0 here.
window::Mark markAt(QTableView* grid, int modelRow, int col) {
  return static_cast<window::Mark>(grid->model()->index(modelRow, col).data(window::kMarkRole).toInt());
}

// The cells of the four grids that carry a mark, as "name(col,row)=kind".
QStringList marksOf(TForm1& form) {
  // The list runs grid by grid, then row by row, then by column. Tests that write their expected
  // marks in another order sort both lists before comparing.
  QStringList found;
  for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
    QTableView* grid = gridOf(form, name);
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const window::Mark mark = markAt(grid, r, c);
        if (mark == window::Mark::None) continue;
        // Back from the model's row to the sheet's row. Three of the grids have a heading in sheet
        // row 0 that the model leaves out, so model row 1 is sheet row 2; StringGrid3 has no
        // heading, and its one row stays 0. Marks are thus named with the same numbers that
        // `setCell` takes.
        const int row = QString(name) == "StringGrid3" ? r : r + 1;
        found << QString("%1(%2,%3)=%4").arg(name).arg(c).arg(row).arg(mark == window::Mark::Key ? "key" : "line");
      }
    }
  }
  return found;
}

}  // namespace

// Qt Test runs the private slots one after the other, and a slot whose name ends in `_data`
// supplies the rows for the slot of the same name. Tests that need a window make their own TForm1,
// so sheet, marks and sizes do not carry over from one test to the next. The clipboard and the
// application object are shared, so a test that reads the clipboard fills it first.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Compares a window that has not been shown with a table in design units, passed through
  // `scaled`. A null caption in the table means that the caption is not compared there: the
  // control is no button, or it is Button3, whose text is checked further down.
  void controlsHaveTheirNamesPlacesCaptionsAndStates() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QString("Simplexová metóda"));
    QCOMPARE(form.size(), scaled(form, 0, 0, 668, 529).size());
    const struct {
      const char* name;
      QRect place;
      const char* caption;
      bool enabled;
    } controls[] = {
        {"StringGrid1", {61, 148, 416, 374}, nullptr, true},
        {"Button4", {199, 44, 107, 30}, "clear", false},
        {"Button1", {199, 12, 107, 30}, "Load problem", true},
        {"pocR", {141, 17, 33, 23}, nullptr, true},
        {"UpDownR", {174, 17, 16, 23}, nullptr, true},
        {"PocS", {141, 48, 33, 23}, nullptr, true},
        {"UpDownS", {174, 48, 16, 23}, nullptr, true},
        {"Button2", {313, 12, 107, 30}, "Save input", true},
        {"Button3", {539, 12, 122, 62}, nullptr, true},
        {"Memo1", {539, 148, 122, 374}, nullptr, true},
        {"StringGrid2", {4, 148, 52, 374}, nullptr, true},
        {"RadioGroup1", {424, 5, 105, 38}, nullptr, true},
        {"StringGrid3", {61, 98, 416, 46}, nullptr, true},
        {"Button5", {313, 44, 107, 30}, "Save solution", false},
        {"CheckBox1", {432, 47, 92, 25}, "Tables", false},
        {"StringGrid4", {482, 148, 52, 374}, nullptr, true},
        {"Edit1", {540, 98, 122, 27}, nullptr, true},
        {"Label1", {2, 8, 133, 34}, nullptr, true},
        {"Label2", {2, 48, 111, 51}, nullptr, true},
        {"Label3", {69, 79, 124, 34}, nullptr, true},
        {"Label4", {538, 131, 124, 34}, nullptr, true},
        {"Label5", {539, 79, 39, 19}, nullptr, true},
    };
    for (const auto& c : controls) {
      auto* w = form.findChild<QWidget*>(c.name);
      QVERIFY2(w, c.name);
      const QRect& p = c.place;
      QCOMPARE(w->geometry(), scaled(form, p.x(), p.y(), p.width(), p.height()));
      QCOMPARE(w->isEnabled(), c.enabled);
      // Captions are compared for buttons alone, check box included; labels, the group title and
      // the radio items have their own checks below.
      if (auto* b = qobject_cast<QAbstractButton*>(w); b && c.caption) QCOMPARE(b->text(), QString(c.caption));
    }
    // Button3 carries its caption in a child label, since the text of a QPushButton itself does
    // not wrap. A change that sets the button's own text would miss what this checks.
    QCOMPARE(form.findChild<QPushButton*>("Button3")->findChild<QLabel*>("caption")->text(), QString("Simplex method"));
    QVERIFY(form.findChild<QPushButton*>("Button3")->findChild<QLabel*>("caption")->wordWrap());
    const char* labels[][2] = {{"Label1", "Number of constraints"}, {"Label2", "Number of variables"},
                               {"Label3", "Objective function"},    {"Label4", "Optimal solution"},
                               {"Label5", "Value"}};
    for (const auto& l : labels) QCOMPARE(form.findChild<QLabel*>(l[0])->text(), QString::fromUtf8(l[1]));
    auto* group = form.findChild<QGroupBox*>("RadioGroup1");
    QCOMPARE(group->title(), QString("Type of optimisation"));
    // `findChildren` lists the items in the order they were made, which puts min at 0 and max at
    // 1. Other tests press item 1 to choose max, so they depend on this order too.
    const auto items = group->findChildren<QRadioButton*>();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QString("min"));
    QCOMPARE(items[1]->text(), QString("max"));
    QVERIFY(items[0]->isChecked());
    QCOMPARE(form.findChild<QLineEdit*>("pocR")->text(), QString("5"));
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("5"));
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QString());
    QVERIFY(form.findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
  }

  // Walks Qt's focus chain rather than pressing Tab. The chain also holds disabled widgets, so
  // Button4 is checked although it is disabled at the start and a real Tab would pass over it.
  void tabOrderFollowsTheTable() {
    TForm1 form;
    const char* order[] = {"StringGrid1", "Button4", "Button1", "pocR", "UpDownR", "PocS", "UpDownS",
                           "Button2", "Button3", "Memo1", "StringGrid2", "RadioGroup1Item0",
                           "RadioGroup1Item1", "StringGrid3",
                           "Button5", "CheckBox1", "StringGrid4", "Edit1"};
    QList<QWidget*> listed;
    for (const char* name : order) listed << form.findChild<QWidget*>(name);
    // Compares neighbours, so the step from the last control back to the first is not looked at
    // here; `tabLeavesAGridAtItsEnds` covers it with Shift+Tab from the first cell.
    for (int k = 0; k + 1 < listed.size(); ++k) {
      // The chain holds widgets that are not in the table as well, such as labels and the inner
      // parts of controls. They are skipped until a listed one comes up, and because the chain is
      // a ring, the search ends.
      QWidget* next = listed[k]->nextInFocusChain();
      while (!listed.contains(next)) next = next->nextInFocusChain();
      QCOMPARE(next->objectName(), listed[k + 1]->objectName());
    }
  }

  void gridsShowTheSheetWithHeaders() {
    TForm1 form;
    auto* grid1 = form.findChild<QTableView*>("StringGrid1");
    // Five variables plus column 0 make 6 columns. The heading row of the sheet is not a row of
    // the model but its horizontal header, which leaves 5 rows for 5 constraints.
    QCOMPARE(grid1->model()->columnCount(), 6);
    QCOMPARE(grid1->model()->rowCount(), 5);
    QCOMPARE(grid1->model()->headerData(3, Qt::Horizontal).toString(), QString("x3"));
    QCOMPARE(grid1->model()->index(0, 0).data().toString(), QString("0"));
    QCOMPARE(grid1->horizontalHeader()->sectionSize(1), static_cast<int>(30 * form.scale() + 0.5));
    QVERIFY(grid1->showGrid());
    QCOMPARE(grid1->selectionMode(), QAbstractItemView::ContiguousSelection);
    QVERIFY(grid1->tabKeyNavigation());
    auto* grid2 = form.findChild<QTableView*>("StringGrid2");
    QCOMPARE(grid2->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Báza"));
    auto* grid3 = form.findChild<QTableView*>("StringGrid3");
    QCOMPARE(grid3->model()->rowCount(), 1);
    QVERIFY(!grid3->horizontalHeader()->isVisible() || grid3->horizontalHeader()->isHidden());
    // The single row of the objective grid is model row 0 directly, with no heading taken off; its
    // column 0 starts as "1" where the matrix starts as "0".
    QCOMPARE(grid3->model()->index(0, 0).data().toString(), QString("1"));
  }

  // Changes a bare TextGrid under a model, without a window. The tester listens to the model's
  // signals and fails the test if rows or columns are announced wrongly, so most of the checking
  // happens inside the resize calls and not in the comparisons at the end.
  void gridModelFollowsResizes() {
    sheet::TextGrid grid(3, 3);
    // The model refers to the grid, so the grid is declared first and outlives it. With `true` the
    // first grid row serves as the heading: 2 grid rows at the end make a `rowCount` of 1.
    window::GridModel model(grid, true, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCell(1, 1, "a");
    grid.setRowCount(8);
    grid.setColCount(12);
    // Writes the very last cell of the enlarged grid, column 11 of 12 and row 7 of 8, so that the
    // shrinking that follows cuts away a filled cell. The "a" at (1, 1) lies inside the final size
    // and must survive.
    grid.setCell(11, 7, "b");
    grid.setRowCount(2);
    grid.setColCount(3);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.index(0, 1).data().toString(), QString("a"));
  }

  void arrowsResizeTheGridsAndStopAtTheLimits() {
    TForm1 form;
    form.show();
    auto* upS = form.findChild<window::UpDown*>("UpDownS");
    auto* downR = form.findChild<window::UpDown*>("UpDownR");
    // From 5 to 6 variables: the matrix and the objective grid both get 7 columns, counting column
    // 0.
    upS->upButton()->click();
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("6"));
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 7);
    QCOMPARE(form.findChild<QTableView*>("StringGrid3")->model()->columnCount(), 7);
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->headerData(6, Qt::Horizontal).toString(), QString("x6"));
    // From 5 to 4 constraints, which removes a row from the basis and from the right-hand sides
    // together.
    downR->downButton()->click();
    QCOMPARE(form.findChild<QTableView*>("StringGrid2")->model()->rowCount(), 4);
    QCOMPARE(form.findChild<QTableView*>("StringGrid4")->model()->rowCount(), 4);

    // Typing into a box resizes nothing; at the limit the arrow raises nothing.
    auto* pocS = form.findChild<QLineEdit*>("PocS");
    // Selecting first makes the typed 7 replace the 6 instead of following it. The sheet learns
    // the new text of the box, but the grid keeps the 7 columns of 6 variables; 7 variables would
    // need 8.
    pocS->selectAll();
    QTest::keyClicks(pocS, "7");
    QCOMPARE(form.sheet().UpDownS.boxText(), std::string("7"));
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 7);
    // Sets both sizes to the limit directly instead of clicking up to it. The click that follows
    // must leave the number and the rows at 20 and open no error box.
    sheet::ChangeMatrix(form.sheet(), 20, 20);
    form.findChild<window::UpDown*>("UpDownR")->upButton()->click();
    QCOMPARE(form.findChild<QLineEdit*>("pocR")->text(), QString("20"));
    QCOMPARE(form.findChild<QTableView*>("StringGrid2")->model()->rowCount(), 20);
  }

  // Follows typing from the key to the sheet. The sheet must hold the text after every key, not
  // just once the cell is left, because a solve or a save reads the sheet and not an open editor.
  void keystrokesReachTheModelAtOnce() {
    TForm1 form;
    form.show();
    // Focus and key events need a window that is really up, so the test waits before it sends any.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* grid = form.findChild<QTableView*>("StringGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 2));  // cell (2, 2)
    // The first key opens the cell's editor and is its first character. The sheet already has "1"
    // here, before anything was confirmed.
    QTest::keyClick(grid, Qt::Key_1);
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("1"));
    // From now on the keys have to go to the editor, a line edit that has taken the focus from the
    // grid.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    QTest::keyClicks(editor, ",5");
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("1,5"));
    // Leaving the cell must keep the text as it was typed, with the comma; nothing is converted or
    // tidied on the way out.
    QTest::keyClick(editor, Qt::Key_Tab);  // Tab moves to the next cell
    QCOMPARE(grid->currentIndex().column(), 3);
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("1,5"));

    auto* value = form.findChild<QLineEdit*>("Edit1");
    // The value box and the choice of min or max write to the sheet in the same direct way as the
    // cells.
    QTest::keyClicks(value, "12");
    QCOMPARE(form.sheet().Edit1.text(), std::string("12"));
    form.findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[1]->click();
    QCOMPARE(form.sheet().RadioGroup1.itemIndex(), 1);
  }

  void solveShowsOneStepsBoxPerStepAfterTheGrids() {
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    // The click returns after the whole solve. Its two step boxes are answered on the way, so the
    // list of boxes and the final contents of the window can both be checked afterwards.
    const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{2});
    for (const auto& box : seen) {
      QCOMPARE(box.name, QString("MessageBox"));
      QCOMPARE(box.text, QString("Steps"));
      QCOMPARE(box.title, window::applicationTitle());
      QVERIFY(!box.hasIcon);
    }
    QCOMPARE(seen.back().valueShown, QString("36"));  // the grids held the step's tableau
    // Already at the first box the value has moved away from "0", so the new tableau is written
    // before the box opens and not after it closes.
    QVERIFY(seen.front().valueShown != QString("0"));
    const QString list = form.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    QVERIFY(list.contains("x[1]=2") && list.contains("x[2]=6") && list.contains("x[3]=2"));
  }

  void aFailureIsOneStopBoxAndTheWindowGoesOn() {
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    // Spoils one coefficient, so the solve stops at reading its input: one error box and no step
    // box.
    form.sheet().StringGrid1.setCell(2, 2, "two");
    auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].name, QString("ErrorBox"));
    QVERIFY(seen[0].hasIcon);
    QCOMPARE(seen[0].text, QString("'two' is not a valid floating point value."));
    QCOMPARE(seen[0].title, window::applicationTitle());

    // The second failure is of another kind: the text is a valid integer but no usable index. The
    // bad coefficient is repaired in the next line, or its message would come up again.
    form.sheet().StringGrid2.setCell(0, 1, "-1");
    form.sheet().StringGrid1.setCell(2, 2, "2");
    seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("List index out of bounds (-1)"));  // no period after ")"

    // After two failed solves an arrow must still do its work. The sheet has 5 variables, so one
    // more gives 6 and with column 0 makes 7 columns.
    form.findChild<window::UpDown*>("UpDownS")->upButton()->click();  // still working
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 7);
  }

  void emptyBasisCellShowsTheSlovakMessage() {
    TForm1 form;
    form.show();
    // A new sheet has empty basis cells, so the click brings up the request to fill them in. It is
    // a plain message and not an error box, which the object name tells apart.
    const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString::fromUtf8("Doplň indexy do bázy!"));
    QCOMPARE(seen[0].name, QString("MessageBox"));
  }

  // Tries both kinds of box with three keys, six boxes in all. The window is never shown, and the
  // boxes are measured against the middle of the screen's available area.
  void boxesCloseWithEnterAndEscAndStandCentred() {
    TForm1 form;
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (const auto kind : {window::BoxKind::Message, window::BoxKind::Error}) {
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        bool closedByKey = false;
        QPoint centre;
        // `showBox` does not return while the box is open, so the key has to come from a timer
        // that fires inside it. The variables captured by reference are still alive then, because
        // the loop body is waiting in `showBox`.
        QTimer::singleShot(20, [&] {
          QWidget* box = window::openBox();
          QVERIFY(box);
          centre = box->frameGeometry().center();
          QTest::keyClick(box, key);
          closedByKey = !box->isVisible();
          // Closes a box that the key left open. Without this `showBox` would go on waiting, and
          // the test would hang instead of failing at the check of `closedByKey`.
          if (!closedByKey) box->close();
        });
        window::showBox(&form, kind, "Steps");
        QVERIFY(closedByKey);
        // Two pixels in all, horizontal and vertical added, are allowed for rounding when sizes
        // are halved.
        QVERIFY2((centre - middle).manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
      }
    }
  }

  // The window's boxes are made once it is shown, hidden until needed, and
  // kept: a box opened over the same kind of box is one of its own.
  void boxesAreMadeAheadAndABoxOverABoxIsItsOwn() {
    TForm1 form;
    form.show();
    // The boxes are not there as soon as `show` returns, so the check is repeated while events are
    // processed, until both exist or the time is up.
    QTRY_VERIFY(form.findChild<QMessageBox*>("MessageBox") && form.findChild<QMessageBox*>("ErrorBox"));
    for (const char* name : {"MessageBox", "ErrorBox"}) {
      auto* box = form.findChild<QMessageBox*>(name);
      QVERIFY(!box->isVisible());
      // Hidden but with its native window made, so opening the box later has less left to do.
      QVERIFY(box->testAttribute(Qt::WA_WState_Created));  // its window too
    }
    QMessageBox* kept = form.findChild<QMessageBox*>("MessageBox");
    QWidget* outer = nullptr;
    QWidget* inner = nullptr;
    QString innerText, outerText;
    // Two timers nested in two waiting calls. The outer `showBox` waits; the first timer notes the
    // open box, starts the second timer and opens the inner box, which waits in turn; the second
    // timer reads and closes the inner box. Control then returns to the first timer's code, which
    // reads the outer text and closes the outer box.
    QTimer::singleShot(20, [&] {
      outer = window::openBox();
      QTimer::singleShot(20, [&] {
        inner = window::openBox();
        if (auto* box = qobject_cast<QMessageBox*>(inner)) innerText = box->text();
        if (inner) inner->close();
      });
      window::showBox(&form, window::BoxKind::Message, "inner");
      // Read after the inner box has closed. If both messages shared one box, the text here would
      // be "inner".
      if (auto* box = qobject_cast<QMessageBox*>(outer)) outerText = box->text();
      if (outer) outer->close();
    });
    window::showBox(&form, window::BoxKind::Message, "outer");
    // The first box is the one made ahead; the second had to be another object. `inner` is
    // compared as an address and not used as a widget, since that box may be destroyed by now.
    QCOMPARE(outer, kept);
    QVERIFY(inner && inner != outer);
    QCOMPARE(innerText, QString("inner"));
    QCOMPARE(outerText, QString("outer"));
    QCOMPARE(form.findChildren<QMessageBox*>("MessageBox").size(), 1);  // the inner one is gone
  }

  void loadsThroughTheOpenDialog() {
    QTemporaryDir folder;
    const QString path = folder.filePath("problem.txt");
    {
      // The braces around these lines end the life of the QFile, which closes it, so the whole
      // text is on disk before the dialog opens it. The second line of the text gives 2
      // constraints and 4 variables, and the row "2 1 0 1 6" is constraint 2 with right-hand side
      // 6.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
    }
    TForm1 form;
    form.show();
    QString startFolder;
    answering(
        form, [&] { form.findChild<QPushButton*>("Button1")->click(); },
        [&](QFileDialog* dialog) {
          startFolder = dialog->directory().absolutePath();
          dialog->selectFile(path);
          // `accept` is a protected slot of QFileDialog, so it is called by name through the
          // meta-object.
          QMetaObject::invokeMethod(dialog, "accept");
        });
    // The first dialog starts in the current working directory, wherever the test was started
    // from, and not in the folder of the temporary file.
    QCOMPARE(startFolder, QDir::currentPath());
    QCOMPARE(form.findChild<QLineEdit*>("pocR")->text(), QString("2"));
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("4"));
    QVERIFY(form.findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[1]->isChecked());
    // Model row 1, column 1 is constraint 2 and x1, the leading 2 of "2 1 0 1 6".
    QCOMPARE(form.findChild<QTableView*>("StringGrid1")->model()->index(1, 1).data().toString(), QString("2"));
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QString("0"));

    // The next time the name box holds the path chosen last; a missing file is an error box.
    QString prefilled;
    const auto seen = answering(
        form, [&] { form.findChild<QPushButton*>("Button1")->click(); },
        [&](QFileDialog* dialog) {
          // "fileNameEdit" is the name of the line edit in Qt's own file dialog. A native dialog
          // has no such child, and then `prefilled` would stay empty.
          if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) prefilled = name->text();
          dialog->selectFile(folder.filePath("missing.txt"));
          QMetaObject::invokeMethod(dialog, "accept");
        });
    // The dialog remembered the path of the successful load. The missing file chosen this time
    // ended in one error box.
    QCOMPARE(prefilled, path);
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("File not found."));
  }

  void everyControlHasAnAccessibleName() {
    TForm1 form;
    const char* names[][2] = {
        {"pocR", "Number of constraints"}, {"UpDownR", "Number of constraints"},
        {"PocS", "Number of variables"},   {"UpDownS", "Number of variables"},
        {"StringGrid3", "Objective function"}, {"Edit1", "Value"}, {"Memo1", "Optimal solution"},
        {"StringGrid1", "Constraint coefficients"}, {"StringGrid2", "Basis"},
        {"StringGrid4", "Right-hand sides"}, {"RadioGroup1", "Type of optimisation"},
        {"Button3", "Simplex method"}};
    // Looks at the names set on the widgets themselves. The two arrow controls share the name of
    // the box they belong to, while their single buttons say what they do.
    for (const auto& n : names) QCOMPARE(form.findChild<QWidget*>(n[0])->accessibleName(), QString(n[1]));
    auto* arrows = form.findChild<window::UpDown*>("UpDownR");
    QCOMPARE(arrows->upButton()->accessibleName(), QString("Increase number of constraints"));
    QCOMPARE(arrows->downButton()->accessibleName(), QString("Decrease number of constraints"));

    // What a screen reader is handed: names, the grids' cells and headers,
    // the list's lines although the list is disabled, the arrows' press action.
    auto accessible = [&](const char* name) {
      // Asks Qt for the object that assistive technology would be given, so the checks below see
      // derived names and cells and not just widget properties.
      return QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(name));
    };
    QCOMPARE(accessible("Button1")->text(QAccessible::Name), QString("Load problem"));
    QCOMPARE(accessible("CheckBox1")->text(QAccessible::Name), QString("Tables"));
    QAccessibleTableInterface* table = accessible("StringGrid1")->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 6);
    // The cell at row 0, column 0 is read by its text. The heading row is not counted as a row of
    // cells; it comes through `columnDescription`, where column 2 is "x2".
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QString("0"));
    QCOMPARE(table->columnDescription(2), QString("x2"));
    // The line is appended through the sheet, as a solve does, and must be readable from the list
    // widget right away.
    form.sheet().Memo1.append("x[1]=2");
    QAccessibleTextInterface* lines = accessible("Memo1")->textInterface();
    QVERIFY(lines);
    QCOMPARE(lines->text(0, lines->characterCount()), QString("x[1]=2"));
    QAccessibleInterface* up = QAccessible::queryAccessibleInterface(arrows->upButton());
    QVERIFY(up->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }

  void longMessagesWrapAtHalfTheScreen() {
    TForm1 form;
    // Two thousand characters, far too wide for a single line, with a space after each word where
    // a line may break.
    const QString text = QString("word ").repeated(400);
    int labelWidth = 0;
    int lineHeight = 0;
    int labelHeight = 0;
    QTimer::singleShot(20, [&] {
      auto* box = qobject_cast<QMessageBox*>(window::openBox());
      QVERIFY(box);
      // "qt_msgbox_label" is the name Qt gives the text label inside a QMessageBox. The sizes are
      // copied out because the label can be measured just while the box is open.
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      labelWidth = label->width();
      labelHeight = label->height();
      lineHeight = label->fontMetrics().height();
      box->accept();
    });
    window::showBox(&form, window::BoxKind::Message, text);
    const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    // The label must use the allowed width and not merely stay under it. On a screen 800 pixels
    // wide the half is 400, and a width above 360 and up to 400 passes.
    QVERIFY2(labelWidth <= half && labelWidth > half * 9 / 10, qPrintable(QString::number(labelWidth)));
    // More than three lines high shows that the text was wrapped, not cut off at the limit.
    QVERIFY(labelHeight > 3 * lineHeight);
  }

  void arrowKeysPressTheArrows() {
    TForm1 form;
    form.show();
    auto* arrows = form.findChild<window::UpDown*>("UpDownS");
    arrows->setFocus();
    // The key goes to the arrow control itself, not to one of its two buttons. The result is
    // polled, because the press may take effect a moment after the key event.
    QTest::keyClick(arrows, Qt::Key_Up);
    QTRY_COMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("6"));
    QTest::keyClick(arrows, Qt::Key_Down);
    // Back from 6 to 5 variables, checked on the grid this time: 5 columns of coefficients plus
    // column 0.
    QTRY_COMPARE(form.findChild<QTableView*>("StringGrid1")->model()->columnCount(), 6);
    QCOMPARE(form.focusWidget(), static_cast<QWidget*>(arrows));  // a key leaves the focus where it is
  }

  void saveInputThroughTheSaveDialogAndLoadItBack() {
    QTemporaryDir folder;
    const QString path = folder.filePath("saved.txt");
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    auto* save = form.findChild<QPushButton*>("Button2");
    QVERIFY(save->isEnabled());
    QString name, startFolder;
    // The starting values are the opposite of what is expected, so the checks below cannot pass if
    // the dialog never opened and nothing was assigned.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    bool confirms = false;
    // The first save goes to a file that does not exist, so no question about replacing it comes
    // up and a single accept is enough.
    answering(
        form, [&] { save->click(); },
        [&](QFileDialog* dialog) {
          name = dialog->objectName();
          startFolder = dialog->directory().absolutePath();
          mode = dialog->acceptMode();
          confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
          QVERIFY(dialog->nameFilters().join("").isEmpty() || dialog->nameFilters() == QStringList{"All Files (*)"});
          dialog->selectFile(path);
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QCOMPARE(name, QString("SaveDialog1"));
    QCOMPARE(startFolder, QDir::currentPath());
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QVERIFY(confirms);
    // The first line of the file is the type of optimisation, the same word that the loading tests
    // write at the top of theirs.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("max\n"));

    // The next time the name box holds the last path; choosing it again asks before replacing it.
    form.sheet().StringGrid3.setCell(1, 0, "4");
    QString prefilled, question;
    // `answering` would not do here: it looks for an OK button, while the question about replacing
    // the file has to be answered with Yes.
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = window::openBox();
      // The question lies over the dialog and is found as the open box from then on, so it is
      // tried before the dialog.
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        question = box->text();
        box->button(QMessageBox::Yes)->click();
      } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && prefilled.isEmpty()) {
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) prefilled = edit->text();
        dialog->selectFile(path);
        // Queued: the question it asks must find this timer free to answer it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      }
    });
    answer.start();
    // Returns after the dialog and its question are both closed. The timer is stopped next, so
    // that it does not press anything in the rest of the test.
    save->click();
    answer.stop();
    QCOMPARE(prefilled, path);
    QVERIFY2(question.contains("saved.txt"), qPrintable(question));

    // A second window, which shares nothing with the first but the file, loads what was saved. Its
    // cells must match for the 5 variables and 3 constraints of the sheet.
    TForm1 other;
    other.show();
    other.openFile(QFile::encodeName(path).toStdString());
    for (int j = 1; j <= 5; ++j) {
      QCOMPARE(other.sheet().StringGrid3.cell(j, 0), form.sheet().StringGrid3.cell(j, 0));
      for (int i = 1; i <= 3; ++i) QCOMPARE(other.sheet().StringGrid1.cell(j, i), form.sheet().StringGrid1.cell(j, i));
    }
    QCOMPARE(other.sheet().StringGrid3.cell(1, 0), std::string("4"));
    QCOMPARE(other.findChild<QLineEdit*>("pocR")->text(), QString("3"));
  }

  void saveInputProposesTheProblemTypesEnding() {
    QTemporaryDir folder;
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    QString suffix, proposed, selected;
    answering(
        form, [&] { form.findChild<QPushButton*>("Button2")->click(); },
        [&](QFileDialog* dialog) {
          // Everything is read before `selectFile` changes the name box.
          suffix = dialog->defaultSuffix();
          if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) {
            proposed = edit->text();
            selected = edit->selectedText();
          }
          dialog->selectFile(folder.filePath("wyndor"));  // typed without an ending
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QCOMPARE(suffix, QString("simplex"));
    QCOMPARE(proposed, QString("problem.simplex"));
    QCOMPARE(selected, QString("problem"));  // typing replaces the name and keeps the ending
    // The name was given as "wyndor", and the dialog's default suffix turned it into
    // "wyndor.simplex".
    QFile file(folder.filePath("wyndor.simplex"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("max\n"));

    // A worked solution takes the ending its format needs: none is added.
    answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    // A text that is neither the old suffix nor the expected empty one. If the dialog did not
    // open, it would still be there and the comparison would fail.
    suffix = "unset";
    answering(
        form, [&] { form.findChild<QPushButton*>("Button5")->click(); },
        [&](QFileDialog* dialog) {
          suffix = dialog->defaultSuffix();
          dialog->reject();
        });
    QCOMPARE(suffix, QString());
  }

  // Takes the button through its states: disabled in a new window, still disabled after a click
  // that ended in a message, enabled after a solve that ran to its end.
  void saveSolutionIsEnabledOnceASolveHasFinished() {
    QTemporaryDir folder;
    TForm1 form;
    form.show();
    auto* saveSolution = form.findChild<QPushButton*>("Button5");
    QVERIFY(!saveSolution->isEnabled());
    answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });  // empty basis: no solve
    QVERIFY(!saveSolution->isEnabled());
    typeWyndor(form.sheet());
    answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QVERIFY(saveSolution->isEnabled());
    const QString path = folder.filePath("solution.csv");
    answering(
        form, [&] { saveSolution->click(); },
        [&](QFileDialog* dialog) {
          QCOMPARE(dialog->objectName(), QString("SaveDialog1"));
          dialog->selectFile(path);
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Lines end in "\r\n", also in the searches below. The line break in front of "z,36" and
    // "Pivot," ties them to the start of a line, so the same letters further along in a line are
    // not counted.
    QVERIFY(text.startsWith("Worked solution\r\n"));
    QVERIFY(text.contains("\r\nz,36\r\n"));
    QCOMPARE(text.count("\r\nPivot,"), 2);  // the two steps whose boxes the solve showed
  }

  void aFailedSaveIsOneErrorBox() {
    QTemporaryDir folder;
    TForm1 form;
    form.show();
    typeWyndor(form.sheet());
    // The bad cell stops the save with an error box that names its place: column 3 is x3 and row 2
    // is constraint 2.
    form.sheet().StringGrid1.setCell(3, 2, "abc");
    auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button2")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].name, QString("ErrorBox"));
    QCOMPARE(seen[0].text, QString("Cell x3 of constraint 2 is not a number: 'abc'"));
    // With the cell repaired the save reaches the dialog, so the second failure comes from the
    // file and not from the sheet.
    form.sheet().StringGrid1.setCell(3, 2, "1");
    seen = answering(
        form, [&] { form.findChild<QPushButton*>("Button2")->click(); },
        [&](QFileDialog* dialog) {
          // The folder "missing" does not exist, so the file cannot be created there.
          dialog->selectFile(folder.filePath("missing/p.txt"));
          QMetaObject::invokeMethod(dialog, "accept");
        });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("File not found."));
    // Hidden entries are listed too, so that a partly written or temporary file left behind by the
    // failed save would be noticed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
  }

  void aFileOnTheCommandLineLoadsAsLoadProblemWould() {
    QTemporaryDir folder;
    const QString path = folder.filePath("problem.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
    }
    TForm1 form;
    form.show();
    // `encodeName` turns the path into the bytes the file system uses, the form in which a program
    // receives its arguments.
    form.openFile(QFile::encodeName(path).toStdString());
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("4"));
    QCOMPARE(form.findChild<QLineEdit*>("Edit1")->text(), QString("0"));
    const auto seen = answering(form, [&] { form.openFile(QFile::encodeName(folder.filePath("missing.txt")).toStdString()); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].name, QString("ErrorBox"));
    QCOMPARE(seen[0].text, QString("File not found."));
    // A load that fails leaves the problem loaded before it in place; the sheet is neither emptied
    // nor resized.
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("4"));
  }

  void titleAndSeparator() {
    // The title is the file name up to its first dot, which is why "my.app.exe" gives "my" and not
    // "my.app". Capitals after the first letter become small, while a small first letter stays
    // small.
    QCOMPARE(window::titleFromProgramFile("Simplex"), QString("Simplex"));
    QCOMPARE(window::titleFromProgramFile("SIMPLEX.bin"), QString("Simplex"));
    QCOMPARE(window::titleFromProgramFile("my.app.exe"), QString("my"));
    QCOMPARE(window::decimalSeparator(QLocale(QLocale::Slovak)), std::string(","));
    QCOMPARE(window::decimalSeparator(QLocale(QLocale::English)), std::string("."));
    // This separator takes two bytes in UTF-8. That is why the function gives a string; a single
    // char could not hold it.
    QCOMPARE(window::decimalSeparator(QLocale(QLocale::Arabic, QLocale::Egypt)), std::string("٫"));
  }

  // --- every number readable ------------------------------------------------

  void aCellIsClippedWithoutAnEllipsis() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView* grid = gridOf(form, "StringGrid1");
    QCOMPARE(grid->textElideMode(), Qt::ElideNone);
    grid->selectionModel()->clear();  // no cell drawn as selected
    form.sheet().StringGrid1.setCell(1, 1, "0.3");
    form.sheet().StringGrid1.setCell(2, 1, "0.333333333333333");
    // One picture holds both cells, so they are compared under the same font and the same state of
    // the window.
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect shortCell = grid->visualRect(grid->model()->index(0, 1));
    const QRect longCell = grid->visualRect(grid->model()->index(0, 2));
    // Makes sure that the long text really does not fit. With a wider column or a smaller font the
    // comparison below would pass without testing anything.
    QVERIFY(grid->fontMetrics().horizontalAdvance("0.333333333333333") > longCell.width());
    // The long text starts as the short one does: its digits run to the
    // edge, where an ellipsis would stand in for the "3".
    const int shown = grid->fontMetrics().horizontalAdvance("0.3") + 2;  // past the text margin
    // The compared strip has to lie inside the cell, or it would take in the grid line and the
    // neighbour.
    QVERIFY(shown < shortCell.width());
    const QImage a = shot.copy(shortCell.x(), shortCell.y(), shown, shortCell.height());
    const QImage b = shot.copy(longCell.x(), longCell.y(), shown, longCell.height());
    QCOMPARE(a, b);
    QVERIFY(a != shot.copy(grid->visualRect(grid->model()->index(0, 3)).x(), shortCell.y(), shown,
                           shortCell.height()));  // an empty cell differs: the text is drawn
  }

  void cellsLookAsTheStyleDrawsThem_data() {
    // Two styles, each with and without the focus, make four rows.
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("focused");  // a focused grid draws in the palette's active colours
    for (const char* style : {"Fusion", "Windows"}) {
      QTest::addRow("%s, focused", style) << QString(style) << true;
      QTest::addRow("%s, not focused", style) << QString(style) << false;
    }
  }

  // Whichever way the grid's delegate paints a cell, it looks as the style
  // draws an item: its fill when selected, its text's place, colour and clip.
  void cellsLookAsTheStyleDrawsThem() {
    QFETCH(QString, style);
    QFETCH(bool, focused);
    TForm1 form;
    showActive(form);
    // The style is owned here and not by the grids. It goes out of scope before `form`, so the
    // grids are set back to the default style at the end of the loop.
    const std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
    QVERIFY(drawing);
    const char* texts[] = {"3", "-0.333333333333333", "1,5", "123456789012345678901234567890", "Doplň",
                           "x₁ + x₂", "٫٥", "1/3", "  7", "W W W W W W"};
    // Gives an empty text for equal pictures, or else the first pixel that differs, row by row
    // from the top, so that a failure says where to look.
    auto differ = [](const QImage& a, const QImage& b) -> QString {
      if (a.size() != b.size()) return "sizes differ";
      for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
          if (a.pixel(x, y) != b.pixel(x, y)) return QString("differs at %1,%2").arg(x).arg(y);
        }
      }
      return {};
    };
    for (const char* name : {"StringGrid1", "StringGrid2"}) {
      window::GridView* grid = gridOf(form, name);
      grid->setStyle(drawing.get());
      // The inactive colours are made unlike the active ones. A cell painted from the wrong colour
      // group then shows up as a difference, where a default palette might hide it.
      QPalette palette = grid->palette();  // the groups told apart
      palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(90, 90, 90));
      palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(250, 250, 0));
      palette.setColor(QPalette::Inactive, QPalette::Text, QColor(0, 90, 0));
      grid->setPalette(palette);
      const bool wide = std::string(name) == "StringGrid1";  // StringGrid2 has one column, with the texts down it
      sheet::TextGrid& cells = wide ? form.sheet().StringGrid1 : form.sheet().StringGrid2;
      for (int k = 0; k < static_cast<int>(std::size(texts)); ++k) {
        // Spreads the ten texts over the matrix: k = 0 goes to column 1, row 1; k = 1 to column 2,
        // row 3; k = 5 to column 1, row 4; k = 9 to column 5, row 4. No two share a cell and the
        // rows stay between 1 and 4. The basis grid takes texts 1, 3, 5, 7 and 9 in its five rows.
        if (wide) cells.setCell(1 + k % 5, 1 + k / 5 + 2 * (k % 2), texts[k]);
        else if (k < 5) cells.setCell(0, 1 + k, texts[k * 2 + 1]);
      }
      // The current cell is in the fourth row, outside the three rows named in the selection
      // below, so a focused cell and selected cells are drawn side by side.
      grid->setCurrentIndex(grid->model()->index(3, 0));  // with the focus, drawn through the style
      if (focused) grid->setFocus();
      else grid->clearFocus();
      grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(2, 2)),
                                     QItemSelectionModel::ClearAndSelect);
      // A grid without the focus frames its selected cells (a test of its
      // own); the rest looks as the style draws it.
      if (!focused) grid->selectionModel()->clearSelection();
      QAbstractItemDelegate* ours = grid->itemDelegate();
      // The plain Qt delegate is the yardstick. It belongs to the grid, which deletes it.
      auto* styles = new QStyledItemDelegate(grid);

      // In the grid, over what the view itself draws.
      const QImage shot = grid->viewport()->grab().toImage();
      grid->setItemDelegate(styles);
      QString difference = differ(shot, grid->viewport()->grab().toImage());
      QVERIFY2(difference.isEmpty(), qPrintable(QString("%1: %2").arg(name, difference)));
      grid->setItemDelegate(ours);

      // Alone, in each state a cell can be in.
      for (int k = 0; k < grid->model()->rowCount() * grid->model()->columnCount(); ++k) {
        const QModelIndex index = grid->model()->index(k % grid->model()->rowCount(), k / grid->model()->rowCount());
        for (const QStyle::State state : {QStyle::State_Enabled | QStyle::State_Active,
                                          QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected,
                                          QStyle::State_Enabled | QStyle::State_Selected, QStyle::State(QStyle::State_Enabled)}) {
          // The grid's own delegate frames a selected cell when the grid lacks the focus, and the
          // plain one does not, so these states cannot be compared.
          if (!focused && (state & QStyle::State_Selected)) continue;
          QStyleOptionViewItem option;
          // The option is filled in by hand to match how the grid is set up: left aligned, centred
          // in height, no ellipsis. Both delegates get the same one, so a difference can come just
          // from how they paint.
          option.initFrom(grid);
          option.font = grid->font();
          option.fontMetrics = grid->fontMetrics();
          option.widget = grid;
          option.showDecorationSelected = true;
          option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
          option.textElideMode = Qt::ElideNone;
          option.state = state;
          // Keeps the real size of the cell but moves it to the origin, because the cell is
          // painted alone on a picture of its own.
          option.rect = QRect(QPoint(0, 0), grid->visualRect(index).size());
          QImage a(option.rect.size(), QImage::Format_ARGB32);
          a.fill(Qt::white);
          // Copied after the fill, so both pictures start out white and identical.
          QImage b = a.copy();
          {
            // The painter ends with its block, so the painting is finished before the picture is
            // compared.
            QPainter painter(&a);
            ours->paint(&painter, option, index);
          }
          {
            QPainter painter(&b);
            styles->paint(&painter, option, index);
          }
          difference = differ(a, b);
          QVERIFY2(difference.isEmpty(), qPrintable(QString("%1 (%2, %3) in state %4: %5")
                                                        .arg(name).arg(index.row()).arg(index.column())
                                                        .arg(int(state), 0, 16).arg(difference)));
        }
      }
      // Takes the local style away from the grid before it is destroyed.
      grid->setStyle(nullptr);
    }
  }

  void columnsResizeAndTheObjectiveGridFollows() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QHeaderView* columns1 = gridOf(form, "StringGrid1")->horizontalHeader();
    QHeaderView* columns3 = gridOf(form, "StringGrid3")->horizontalHeader();
    const int start = static_cast<int>(30 * form.scale() + 0.5);
    QCOMPARE(columns1->sectionSize(2), start);
    QCOMPARE(columns3->sectionSize(2), start);
    QCOMPARE(columns1->sectionResizeMode(2), QHeaderView::Interactive);

    // Dragging the border between x2 and x3 widens x2 in both grids.
    const int border = columns1->sectionViewportPosition(3);
    const int y = columns1->height() / 2;
    QTest::mousePress(columns1->viewport(), Qt::LeftButton, {}, QPoint(border - 1, y));
    // The move is built by hand so that it carries the held left button; without it the header
    // would see a mere hover. From border - 1 to border + 39 is 40 pixels, the amount by which x2
    // must grow in both grids.
    QMouseEvent move(QEvent::MouseMove, QPointF(border + 39, y), columns1->viewport()->mapToGlobal(QPointF(border + 39, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(columns1->viewport(), &move);
    QTest::mouseRelease(columns1->viewport(), Qt::LeftButton, {}, QPoint(border + 39, y));
    QCOMPARE(columns1->sectionSize(2), start + 40);
    QCOMPARE(columns3->sectionSize(2), start + 40);

    // A double-click on a border fits the column to the texts of both grids.
    const QString wide = "-12345.6789012345";
    // The long text is in the objective grid, while the double-click goes to the header of the
    // matrix. The width can come out right just if both grids are measured.
    form.sheet().StringGrid3.setCell(4, 0, wide.toStdString());
    // One pixel before the left edge of section 5 is the right border of x4, the column with the
    // long text.
    QTest::mouseDClick(columns1->viewport(), Qt::LeftButton, {}, QPoint(columns1->sectionViewportPosition(5) - 1, y));
    const int needed = gridOf(form, "StringGrid3")->fontMetrics().horizontalAdvance(wide);
    QVERIFY2(columns1->sectionSize(4) >= needed, qPrintable(QString::number(columns1->sectionSize(4))));
    QCOMPARE(columns3->sectionSize(4), columns1->sectionSize(4));
    // Looks at the columns not touched as well: one width out of step would shift the ones to its
    // right.
    for (int j = 0; j < columns1->count(); ++j) {
      QCOMPARE(gridOf(form, "StringGrid3")->columnViewportPosition(j), gridOf(form, "StringGrid1")->columnViewportPosition(j));
    }
  }

  void theGridsScrollTogether_data() {
    // `source` is the grid that is moved, `how` picks the branch of the test that moves it, and
    // `sideways` says which scroll bar must have moved and which grids are compared.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("sideways");
    // (source grid, how it scrolls, direction)
    QTest::newRow("matrix bar sideways") << "StringGrid1" << "bar" << true;
    QTest::newRow("matrix bar down") << "StringGrid1" << "bar" << false;
    QTest::newRow("objective wheel sideways") << "StringGrid3" << "wheel" << true;
    QTest::newRow("basis wheel down") << "StringGrid2" << "wheel" << false;
    QTest::newRow("right-hand sides wheel down") << "StringGrid4" << "wheel" << false;
    QTest::newRow("matrix wheel down") << "StringGrid1" << "wheel" << false;
    QTest::newRow("matrix arrow keys to the far corner") << "StringGrid1" << "keys" << false;
    QTest::newRow("matrix arrow keys to the far corner, sideways") << "StringGrid1" << "keys" << true;
    QTest::newRow("objective arrow key to the end") << "StringGrid3" << "keys" << true;
    QTest::newRow("basis arrow key to the end") << "StringGrid2" << "keys" << false;
    QTest::newRow("matrix tab through a row") << "StringGrid1" << "tab" << true;
    QTest::newRow("matrix cell brought into view") << "StringGrid1" << "scrollTo" << false;
    QTest::newRow("right-hand side cell brought into view") << "StringGrid4" << "scrollTo" << false;
  }

  void theGridsScrollTogether() {
    QFETCH(QString, source);
    QFETCH(QString, how);
    QFETCH(bool, sideways);
    TForm1 form;
    // Filled before the window is shown; 20 rows and 20 variables give both bars something to
    // scroll.
    typeLarge(form.sheet());
    showActive(form);
    window::GridView* from = gridOf(form, qPrintable(source));
    QScrollBar* bar = sideways ? from->horizontalScrollBar() : from->verticalScrollBar();
    if (how == "bar") {
      bar->setValue(bar->maximum());
    } else if (how == "wheel") {
      // One notch of a wheel is 120 units, and the negative sign means down or to the right.
      // Thirty notches are meant to be more than enough to reach the end.
      for (int k = 0; k < 30; ++k) {
        const QPoint at = from->viewport()->rect().center();
        const QPoint delta = sideways ? QPoint(-120, 0) : QPoint(0, -120);
        QWheelEvent wheel(at, from->viewport()->mapToGlobal(at), {}, delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(from->viewport(), &wheel);
      }
    } else if (how == "keys") {
      from->setFocus();
      from->setCurrentIndex(from->model()->index(0, 0));
      // From index 0 the last row is 19 steps away and the last column 20, so 25 presses reach the
      // end either way, and the surplus ones must not upset anything.
      for (int k = 0; k < 25; ++k) QTest::keyClick(from, sideways ? Qt::Key_Right : Qt::Key_Down);
    } else if (how == "tab") {
      from->setFocus();
      from->setCurrentIndex(from->model()->index(2, 0));
      // From column 0, 18 presses of Tab stay within the row and stop at column 18.
      for (int k = 0; k < 18; ++k) QTest::keyClick(from, Qt::Key_Tab);
      QCOMPARE(from->currentIndex().column(), 18);
    } else {
      // A call from the program instead of a key or the mouse: the last column of the last row but
      // one. In StringGrid4 that is its single column.
      from->scrollTo(from->model()->index(from->model()->rowCount() - 2, from->model()->columnCount() - 1));
    }
    // Without this check the comparisons below could pass with everything still at 0.
    QVERIFY2(bar->value() > 0, "the source grid scrolled");
    // One scroll bar serves each direction: the followers show none of their own.
    QCOMPARE(gridOf(form, "StringGrid3")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(gridOf(form, "StringGrid2")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(gridOf(form, "StringGrid4")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The same cells stand side by side on the screen.
    QTableView* grid1 = gridOf(form, "StringGrid1");
    if (sideways) {
      QTableView* grid3 = gridOf(form, "StringGrid3");
      QCOMPARE(grid3->horizontalScrollBar()->value(), grid1->horizontalScrollBar()->value());
      for (int j = 0; j < grid1->model()->columnCount(); ++j) {
        // Compares places on the screen. Equal scroll values would not be enough, since the grids
        // have separate viewports that could start at different points.
        QCOMPARE(grid3->viewport()->mapToGlobal(QPoint(grid3->columnViewportPosition(j), 0)).x(),
                 grid1->viewport()->mapToGlobal(QPoint(grid1->columnViewportPosition(j), 0)).x());
      }
    } else {
      for (const char* name : {"StringGrid2", "StringGrid4"}) {
        QTableView* other = gridOf(form, name);
        QCOMPARE(other->verticalScrollBar()->value(), grid1->verticalScrollBar()->value());
        for (int i = 0; i < grid1->model()->rowCount(); ++i) {
          QCOMPARE(other->viewport()->mapToGlobal(QPoint(0, other->rowViewportPosition(i))).y(),
                   grid1->viewport()->mapToGlobal(QPoint(0, grid1->rowViewportPosition(i))).y());
        }
      }
    }
  }

  void theValueBoxShowsTheStartOfWhatIsWritten() {
    TForm1 form;
    showActive(form);
    auto* value = form.findChild<QLineEdit*>("Edit1");
    for (const char* text : {"193.714285714284", "0.999999999999999", "-1234567890123.45"}) {
      // A QLineEdit puts the cursor at the end of a text set from the program and scrolls to it,
      // which would hide the first digits of a long number. The cursor must therefore be back at
      // 0.
      form.sheet().Edit1.setText(text);
      QCOMPARE(value->text(), QString(text));
      QCOMPARE(value->cursorPosition(), 0);
    }
    // A solve writes it too.
    value->setFocus();
    typeWyndor(form.sheet());
    form.sheet().Edit1.setText("0.123456789012345");
    // Calls the solve directly while the box has the focus, with a long number in the box
    // beforehand. The number that the solve writes must be shown from its start as well.
    answering(form, [&] { form.Button3Click(); });
    QCOMPARE(value->cursorPosition(), 0);
  }

  void theSolutionListScrollsCopiesAndKeepsEachLineWhole() {
    TForm1 form;
    showActive(form);
    auto* list = form.findChild<QPlainTextEdit*>("Memo1");
    QVERIFY(list->isEnabled());
    QVERIFY(list->isReadOnly());
    QCOMPARE(list->lineWrapMode(), QPlainTextEdit::NoWrap);
    QStringList lines;
    for (int k = 1; k <= 40; ++k) lines << QString("x[%1]=0.333333333333333").arg(k);
    // Appended one at a time through the sheet, as results arrive. The events are processed next,
    // so that the layout is up to date when it is measured.
    for (const QString& line : lines) form.sheet().Memo1.append(line.toStdString());
    QApplication::processEvents();
    QCOMPARE(list->document()->blockCount(), 40);
    for (QTextBlock block = list->document()->begin(); block.isValid(); block = block.next()) {
      // A line of the list is one block, and a block with a single layout line was not wrapped.
      // The overlong text is reached with the horizontal bar instead, which the check below
      // expects to have a range.
      QCOMPARE(block.layout()->lineCount(), 1);
    }
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    QVERIFY(list->horizontalScrollBar()->maximum() > 0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

    // Typing changes nothing; the keyboard selects and copies.
    list->setFocus();
    QTest::keyClicks(list, "12");
    QCOMPARE(list->toPlainText(), lines.join('\n'));
    // Ctrl+Home goes to the start, Shift+End selects to the end of the first line, and the copy
    // must be that line alone.
    QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), lines[0]);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n'));
    QTest::keyClick(list, Qt::Key_Tab);  // Tab leaves it
    // StringGrid2 comes right after the list in the tab order, so a Tab pressed in the list moves
    // on instead of being taken as text.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("StringGrid2"));
    // Its look stays: teal, bold.
    QCOMPARE(list->palette().color(QPalette::Active, QPalette::Text), QColor(0, 128, 128));
    QVERIFY(list->font().bold());
  }


  // --- the pivot and the proof ----------------------------------------------

  void eachStepsBoxShowsItsPivotAndTheMarksGoWithIt() {
    TForm1 form;
    showActive(form);
    typeWyndor(form.sheet());
    QTableView* grid1 = gridOf(form, "StringGrid1");
    struct Shown {
      QStringList marks;
      int row, col;        // the current cell of StringGrid1
      bool selected;
      QString basis;       // the basis cell of the pivot row
      QString description;  // what a screen reader hears of the pivot cell
      bool keyFilled;      // the basis cell is drawn in the highlight colour
      bool lineTinted;     // the right-hand side of the pivot row is not drawn plain
      bool keyTextLight;   // the basis cell's text is in the highlighted-text colour
    };
    std::vector<Shown> shown;
    // The empty braces skip the file dialog argument, so the function that follows is the one run
    // for message boxes.
    answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); }, {}, [&](QMessageBox*) {
      const QModelIndex current = grid1->currentIndex();
      QTableView* grid2 = gridOf(form, "StringGrid2");
      const QRect basisCell = grid2->visualRect(grid2->model()->index(current.row(), 0));
      const QImage image = grid2->viewport()->grab().toImage();
      // A point near the lower left corner of the cell, chosen to hit the fill and not the digits.
      const QColor fill = image.pixelColor(basisCell.left() + 4, basisCell.bottom() - 3);
      bool keyTextLight = false;
      for (int x = basisCell.left(); x <= basisCell.right(); ++x) {
        for (int y = basisCell.top(); y <= basisCell.bottom(); ++y) {
          // Where a digit falls depends on the font, so the whole cell is searched. One pixel in
          // exactly the highlighted-text colour is enough.
          keyTextLight = keyTextLight || image.pixelColor(x, y) == grid2->palette().color(QPalette::HighlightedText);
        }
      }
      QTableView* grid4 = gridOf(form, "StringGrid4");
      const QRect rhsCell = grid4->visualRect(grid4->model()->index(current.row(), 0));
      const QImage rhsImage = grid4->viewport()->grab().toImage();
      // Two points of the right-hand side cell: one just inside its left edge for the frame, one
      // near the lower right corner for the tint. The tint must merely differ from the plain
      // background, so its exact shade is free to change.
      const QColor frame = rhsImage.pixelColor(rhsCell.left() + 1, rhsCell.center().y());
      const QColor tint = rhsImage.pixelColor(rhsCell.right() - 3, rhsCell.bottom() - 3);
      QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid1)->tableInterface();
      // The row is raised by 1 to the number of the constraint. The column needs no change, since
      // column k is x_k in the model too.
      shown.push_back({marksOf(form), current.row() + 1, current.column(),
                       grid1->selectionModel()->isSelected(current),
                       grid2->model()->index(current.row(), 0).data().toString(),
                       table->cellAt(current.row(), current.column())->text(QAccessible::Description),
                       fill == grid2->palette().color(QPalette::Highlight),
                       frame == grid4->palette().color(QPalette::Highlight) &&
                           tint != grid4->palette().color(QPalette::Base),
                       keyTextLight});
    });
    QCOMPARE(shown.size(), std::size_t{2});
    for (const Shown& step : shown) {
      const int r = step.row, k = step.col;
      QVERIFY(r >= 1 && k >= 1);
      QVERIFY(step.selected);
      QCOMPARE(step.basis, QString::number(k));  // x_k entered the basis of row r
      QCOMPARE(step.description, QString("pivot"));
      QVERIFY(step.keyFilled);
      QVERIFY(step.lineTinted);
      QVERIFY(step.keyTextLight);
      QStringList expected;
      // Builds the marks that must be there. For a pivot at row 2, column 2 of 3 constraints and 5
      // variables: five in the row with (2,2) as the key, (2,1) and (2,3) in the column, then the
      // basis, objective and right-hand side cells, ten in all. The lists are compared whole, so a
      // mark too many fails as well.
      for (int j = 1; j <= 5; ++j) {
        expected << QString("StringGrid1(%1,%2)=%3").arg(j).arg(r).arg(j == k ? "key" : "line");
      }
      for (int i = 1; i <= 3; ++i) {
        if (i != r) expected << QString("StringGrid1(%1,%2)=line").arg(k).arg(i);
      }
      expected << QString("StringGrid2(0,%1)=key").arg(r) << QString("StringGrid3(%1,0)=line").arg(k)
               << QString("StringGrid4(0,%1)=line").arg(r);
      QStringList got = step.marks;
      got.sort();
      expected.sort();
      QCOMPARE(got, expected);
    }
    // The two steps must have marked different pivots; otherwise marks left over from the first
    // step would go unnoticed.
    QVERIFY(shown[0].row != shown[1].row || shown[0].col != shown[1].col);
    QVERIFY(marksOf(form).isEmpty());  // gone once the last box closed

    // The next solve's first message comes before any step: nothing marked.
    form.sheet().StringGrid2.setCell(0, 2, "");
    // A starting value that is not an empty list, so the test fails if no box opened and the marks
    // were never looked at.
    QStringList marksWhileOpen{"not seen"};
    const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); }, {},
                                [&](QMessageBox*) { marksWhileOpen = marksOf(form); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(marksWhileOpen, QStringList());
  }

  void theProofOfNoOptimalSolutionIsMarked_data() {
    QTest::addColumn<bool>("max");
    // The last entry of a row is its right-hand side. In the second problem the rows read x1 - x2
    // + x3 = -1 and -x1 + x2 + x4 = -1; added up they give x3 + x4 = -2, impossible for variables
    // that are not negative. In the third, x3 = 4 + x2 and x4 = 6 + x2 with x1 at 0, so x2 and
    // with it z can grow without end.
    QTest::addColumn<std::vector<std::vector<const char*>>>("rows");
    QTest::addColumn<std::vector<int>>("basis");
    // The cells that carry the proof. An infeasible row has its right-hand side as the key and its
    // basis and coefficients as lines; an unbounded column has its objective entry as the key and
    // its coefficients as lines.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("reason");  // the list's second line
    // Row 1 has a negative right-hand side and no negative entry.
    QTest::newRow("row without a negative entry")
        << false << std::vector<std::vector<const char*>>{{"0", "0", "0", "0", "0"},
                                                          {"1", "1", "1", "0", "-1"},
                                                          {"1", "2", "0", "1", "2"}}
        << std::vector<int>{3, 4}
        << QStringList{"StringGrid1(1,1)=line", "StringGrid1(2,1)=line", "StringGrid1(3,1)=line",
                       "StringGrid1(4,1)=line", "StringGrid2(0,1)=line", "StringGrid4(0,1)=key"}
        << "Row 1 has a negative right-hand side and no negative entry: no feasible point exists.";
    // Each row has a negative entry, their sum has none.
    QTest::newRow("rows whose sum proves it")
        << false << std::vector<std::vector<const char*>>{{"-1", "0", "0", "0", "0"},
                                                          {"1", "-1", "1", "0", "-1"},
                                                          {"-1", "1", "0", "1", "-1"}}
        << std::vector<int>{3, 4}
        << QStringList{"StringGrid1(1,1)=line", "StringGrid1(2,1)=line", "StringGrid1(3,1)=line",
                       "StringGrid1(4,1)=line", "StringGrid1(1,2)=line", "StringGrid1(2,2)=line",
                       "StringGrid1(3,2)=line", "StringGrid1(4,2)=line", "StringGrid2(0,1)=line",
                       "StringGrid2(0,2)=line", "StringGrid4(0,1)=key", "StringGrid4(0,2)=key"}
        << "The sum of rows 1 and 2 has a negative right-hand side and no negative entry: no feasible point "
           "exists.";
    // x2 improves the objective and has no positive entry.
    QTest::newRow("column without a positive entry")
        << true << std::vector<std::vector<const char*>>{{"0", "1", "0", "0", "0"},
                                                         {"1", "-1", "1", "0", "4"},
                                                         {"0", "-1", "0", "1", "6"}}
        << std::vector<int>{3, 4}
        << QStringList{"StringGrid1(2,1)=line", "StringGrid1(2,2)=line", "StringGrid3(2,0)=key"}
        << "Column x2 has no positive entry: z is unbounded.";
  }

  // Solves one problem again and again in the same window and ends its marks in a different way
  // each time.
  void theProofOfNoOptimalSolutionIsMarked() {
    QFETCH(bool, max);
    QFETCH(std::vector<std::vector<const char*>>, rows);
    QFETCH(std::vector<int>, basis);
    QFETCH(QStringList, expected);
    QFETCH(QString, reason);
    TForm1 form;
    showActive(form);
    // The mark stays until an edit, a solve or a load.
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"typing into a cell", [&] {
           QTableView* grid = gridOf(form, "StringGrid1");
           grid->setFocus();
           grid->setCurrentIndex(grid->model()->index(1, 1));
           QTest::keyClick(grid, Qt::Key_7);
           // Escape closes the editor so that it is not open in the next round. The mark is gone
           // all the same, since the key before it had already changed the cell.
           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"typing into the value box", [&] { QTest::keyClicks(form.findChild<QLineEdit*>("Edit1"), "1"); }},
        {"typing into a spinner box", [&] { QTest::keyClicks(form.findChild<QLineEdit*>("PocS"), "4"); }},
        {"choosing the type", [&] {
           // Clicks the type that is not chosen at the moment; a click on the checked one would
           // change nothing.
           QTest::mouseClick(form.findChild<QRadioButton*>(max ? "RadioGroup1Item0" : "RadioGroup1Item1"),
                             Qt::LeftButton);
         }},
        {"another solve", [&] {
           // An empty basis cell makes this solve stop at its message, so it leaves no new proof
           // behind and the marks must be gone.
           form.sheet().StringGrid2.setCell(0, 1, "");
           answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
         }},
        {"a load", [&] { answering(form, [&] { form.findChild<QPushButton*>("Button1")->click(); }); }},
    };
    // The endings change the sheet, so the problem is typed in afresh each time. The last one
    // merely opens the load dialog, which `answering` cancels as it has no `onDialog`, and that
    // alone must clear the marks.
    for (const auto& [ending, end] : endings) {
      typeProblem(form.sheet(), max, rows, basis);
      const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
      QCOMPARE(seen.size(), std::size_t{0});  // no step: the first tableau proves it
      // The verdict, then its reason, wrapped at spaces within the list.
      QCOMPARE(form.sheet().Memo1.lines(), (std::vector<std::string>{"No optimal solution", reason.toStdString()}));
      auto* list = form.findChild<QPlainTextEdit*>("Memo1");
      const QStringList shown = list->toPlainText().split('\n');
      QVERIFY(shown.size() > 2);
      // The sheet keeps the reason as one line, while the list shows it broken up. Joining the
      // pieces with spaces must give the original back, so no word is cut and no character lost.
      QCOMPARE(shown.join(' '), "No optimal solution " + reason);
      for (const QString& line : shown) {
        // Measured in the list's own font against its visible width, so the reason can be read
        // without scrolling sideways.
        QVERIFY2(list->fontMetrics().horizontalAdvance(line) <= list->viewport()->width(), qPrintable(line));
      }
      QStringList got = marksOf(form);
      got.sort();
      expected.sort();
      QCOMPARE(got, expected);
      // Pending events are let through first, to show that the marks do not vanish by themselves
      // before the user does something.
      QApplication::processEvents();
      QVERIFY(!marksOf(form).isEmpty());
      end();
      QVERIFY2(marksOf(form).isEmpty(), ending);
    }
  }

  void theProofComesIntoView() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    sheet::ChangeMatrix(s, 20, 20);
    for (int i = 1; i <= 20; ++i) {
      s.StringGrid2.setCell(0, i, std::to_string(i));
      // Ones on the diagonal and a basis of x1 to x20 make a sheet that needs no step. Just the
      // last row fails, and it lies below the part that is visible at first.
      s.StringGrid1.setCell(i, i, "1");
      s.StringGrid4.setCell(0, i, i == 20 ? "-1" : "1");  // x20 = -1: no feasible point
    }
    answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(form.sheet().Memo1.lines(),
             (std::vector<std::string>{"No optimal solution",
                                       "Row 20 has a negative right-hand side and no negative entry: no feasible "
                                       "point exists."}));
    QTableView* rhs = gridOf(form, "StringGrid4");
    const QModelIndex proof = rhs->model()->index(19, 0);
    QCOMPARE(markAt(rhs, 19, 0), window::Mark::Key);
    // The whole cell has to be inside the visible part, not a strip of it. The matrix must have
    // scrolled to the same row, which the last check looks at in column 1.
    QVERIFY(rhs->viewport()->rect().contains(rhs->visualRect(proof)));
    QTableView* grid1 = gridOf(form, "StringGrid1");
    QVERIFY(grid1->viewport()->rect().contains(grid1->visualRect(grid1->model()->index(19, 1))));
  }

  void markPivotAndProofCanBeDrivenFromOutside() {
    TForm1 form;
    // Takes the row and then the column in the sheet's numbering: constraint 2 and x3 are model
    // row 1, column 3. The marked cell also becomes the current one.
    form.markPivot(2, 3);
    QCOMPARE(gridOf(form, "StringGrid1")->currentIndex(), gridOf(form, "StringGrid1")->model()->index(1, 3));
    QCOMPARE(markAt(gridOf(form, "StringGrid1"), 1, 3), window::Mark::Key);
    QCOMPARE(markAt(gridOf(form, "StringGrid3"), 0, 3), window::Mark::Line);
    // An outcome put together by hand, with just the verdict and the column set, so the marking is
    // tested without a solve.
    lp::Outcome unbounded;
    unbounded.verdict = lp::Verdict::Unbounded;
    unbounded.column = 4;
    form.markProof(unbounded);  // replaces the pivot's marks
    QCOMPARE(markAt(gridOf(form, "StringGrid1"), 1, 3), window::Mark::None);
    QCOMPARE(markAt(gridOf(form, "StringGrid3"), 0, 4), window::Mark::Key);
    form.clearMarks();
    QVERIFY(marksOf(form).isEmpty());
  }

  // --- errors point at their cell -------------------------------------------

  void theFailingEntryGetsTheFocus_data() {
    // `col` and `row` are the sheet's own numbers, in the order `setCell` takes them. For the
    // value box they have no meaning and are 0.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("coefficient") << "StringGrid1" << 3 << 2 << "two" << "'two' is not a valid floating point value.";
    // Farther down and to the right than a grid shows at first, so the test also proves that the
    // cell is scrolled into view. Its text 1e400 is a well-formed number beyond the range of a
    // double, whose largest value is about 1.8e308, hence the overflow message.
    QTest::newRow("coefficient far down, earlier cells empty")
        << "StringGrid1" << 19 << 18 << "1e400" << "Floating point overflow.";
    QTest::newRow("right-hand side") << "StringGrid4" << 0 << 3 << "4,5" << "'4,5' is not a valid floating point value.";
    // A fine number for a coefficient but not for an index, which must be an integer.
    QTest::newRow("basis index") << "StringGrid2" << 0 << 2 << "1.5" << "'1.5' is not a valid integer value.";
    QTest::newRow("objective coefficient") << "StringGrid3" << 2 << 0 << "abc" << "'abc' is not a valid floating point value.";
    QTest::newRow("objective cell of a basic variable")
        << "StringGrid3" << 0 << 0 << "one" << "'one' is not a valid floating point value.";
    QTest::newRow("value box") << "Edit1" << 0 << 0 << "v" << "'v' is not a valid floating point value.";
  }

  void theFailingEntryGetsTheFocus() {
    QFETCH(QString, control);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    sheet::ChangeMatrix(s, 20, 20);
    // The basis is filled in completely, or the request to fill it in would come before the error
    // under test.
    for (int i = 1; i <= 20; ++i) s.StringGrid2.setCell(0, i, std::to_string(i));
    if (control == "StringGrid3" && col == 0) s.StringGrid2.setCell(0, 5, "0");  // reads c(0)
    const std::string t = text.toStdString();
    if (control == "StringGrid1") s.StringGrid1.setCell(col, row, t);
    if (control == "StringGrid2") s.StringGrid2.setCell(col, row, t);
    if (control == "StringGrid3") s.StringGrid3.setCell(col, row, t);
    if (control == "StringGrid4") s.StringGrid4.setCell(col, row, t);
    if (control == "Edit1") s.Edit1.setText(t);
    const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, message);  // the text stays exactly as it was
    // The focus comes back to the window some time after the box has closed, so the test waits
    // until there is a focused widget at all.
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget* focused = QApplication::focusWidget();
    QCOMPARE(focused->objectName(), control);
    if (auto* box = qobject_cast<QLineEdit*>(focused)) {
      // The text is selected as a whole, so the next key replaces the wrong entry. The value box
      // has no cell, so the test ends here for it.
      QCOMPARE(box->selectedText(), text);
      return;
    }
    auto* grid = qobject_cast<QTableView*>(focused);
    // From the sheet's row to the model's: the objective grid has no heading row, and in the
    // others constraint 1 is model row 0.
    const QModelIndex cell = grid->model()->index(control == "StringGrid3" ? row : row - 1, col);
    QCOMPARE(grid->currentIndex(), cell);
    QVERIFY(grid->selectionModel()->isSelected(cell));
    QVERIFY(grid->viewport()->rect().contains(grid->visualRect(cell)));
  }

  void aFailureOfNoEntryMovesNoFocus() {
    TForm1 form;
    showActive(form);
    typeWyndor(form.sheet());
    // A bad index is found while it is used and not while a cell is read, so the error names no
    // entry and the focus must stay where the user had it.
    form.sheet().StringGrid2.setCell(0, 1, "-1");
    form.findChild<QLineEdit*>("PocS")->setFocus();
    const auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("List index out of bounds (-1)"));
    QCOMPARE(form.focusWidget()->objectName(), QString("PocS"));
  }


  // --- keyboard ---------------------------------------------------------------

  void theFirstControlHasTheFocusAtStart() {
    TForm1 form;
    showActive(form);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(gridOf(form, "StringGrid1")));
    // No click and no Tab before the key: a new window must be ready for typing, starting in the
    // first cell that holds a coefficient.
    QTest::keyClicks(QApplication::focusWidget(), "7");  // the first entry, x1 of the first constraint
    QCOMPARE(form.sheet().StringGrid1.cell(1, 1), std::string("7"));
  }

  void tabLeavesAGridAtItsEnds_data() {
    QTest::addColumn<QString>("grid");
    // Besides -1 for the last row or column, -2 as the row stands for a grid without a current
    // cell.
    QTest::addColumn<int>("row");  // model row and column of the start cell; -1: the last
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focusAfter");  // "" for the same grid, then at `cellAfter`
    QTest::addColumn<QPoint>("cellAfter");    // (col, row)
    // Plain ints, because the column for the modifiers is declared as int and the values are
    // turned back into modifiers in the test.
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // The last column of the first row: Tab goes on at the start of the next row, given as column
    // 0, row 1.
    QTest::newRow("tab within") << "StringGrid1" << 0 << 5 << false << int(Qt::Key_Tab) << none << "" << QPoint(0, 1);
    QTest::newRow("tab with no current cell") << "StringGrid4" << -2 << 0 << false << int(Qt::Key_Tab) << none << ""
                                              << QPoint(0, 0);
    QTest::newRow("shift+tab with no current cell") << "StringGrid4" << -2 << 0 << false << int(Qt::Key_Backtab)
                                                    << shift << "" << QPoint(0, 4);
    // Button4 follows the grid in the tab order but is disabled in a new window, so the focus
    // lands on Button1.
    QTest::newRow("tab after the last cell") << "StringGrid1" << -1 << -1 << false << int(Qt::Key_Tab) << none
                                             << "Button1" << QPoint();
    QTest::newRow("shift+tab within") << "StringGrid1" << 1 << 0 << false << int(Qt::Key_Backtab) << shift << ""
                                      << QPoint(5, 0);
    // The tab order is a ring: before the first control comes the last one, Edit1.
    QTest::newRow("shift+tab before the first cell") << "StringGrid1" << 0 << 0 << false << int(Qt::Key_Backtab)
                                                     << shift << "Edit1" << QPoint();
    QTest::newRow("ctrl+tab within") << "StringGrid1" << 2 << 2 << false << int(Qt::Key_Tab) << ctrl << "Button1"
                                     << QPoint();
    QTest::newRow("ctrl+shift+tab within") << "StringGrid3" << 0 << 2 << false << int(Qt::Key_Backtab)
                                           << (ctrl | shift) << "RadioGroup1Item1" << QPoint();
    QTest::newRow("tab in the editor of the last cell") << "StringGrid3" << -1 << -1 << true << int(Qt::Key_Tab)
                                                       << none << "StringGrid4" << QPoint();
    QTest::newRow("tab in an editor within") << "StringGrid3" << 0 << 1 << true << int(Qt::Key_Tab) << none << ""
                                             << QPoint(2, 0);
    QTest::newRow("ctrl+tab in an editor") << "StringGrid2" << 1 << 0 << true << int(Qt::Key_Tab) << ctrl
                                           << "RadioGroup1Item0" << QPoint();
    QTest::newRow("shift+tab in the editor of the first cell") << "StringGrid4" << 0 << 0 << true
                                                              << int(Qt::Key_Backtab) << shift << "StringGrid3"
                                                              << QPoint();
  }

  void tabLeavesAGridAtItsEnds() {
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focusAfter);
    QFETCH(QPoint, cellAfter);
    TForm1 form;
    showActive(form);
    window::GridView* view = gridOf(form, qPrintable(grid));
    view->setFocus();
    // Clearing the selection model also takes away the current cell, which clearing the selection
    // alone would not do.
    if (row == -2) {
      view->selectionModel()->clear();
    } else {
      // The resolved numbers replace the -1, because the check of the stored text at the end needs
      // the real cell.
      if (row < 0) row = view->model()->rowCount() - 1;
      if (col < 0) col = view->model()->columnCount() - 1;
      view->setCurrentIndex(view->model()->index(row, col));
    }
    QWidget* target = view;
    if (editing) {
      // Opens an editor by typing. The key under test has to go to that editor and not to the
      // grid, since this is where the user's keys would arrive.
      QTest::keyClick(view, Qt::Key_9);
      target = QApplication::focusWidget();
      QVERIFY(qobject_cast<QLineEdit*>(target));
    }
    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    if (focusAfter.isEmpty()) {
      // Staying in the grid may mean that the view has the focus or that an editor inside it has,
      // so both are accepted. `cellAfter` holds the column in x and the row in y.
      QVERIFY(focused == view || focused->parentWidget() == view->viewport());
      QCOMPARE(view->currentIndex(), view->model()->index(cellAfter.y(), cellAfter.x()));
    } else {
      QCOMPARE(focused->objectName(), focusAfter);
    }
    if (editing) {  // the typed text was stored before the move
      QCOMPARE(view->model()->index(row, col).data().toString(), QString("9"));
    }
  }

  void enterAndSpacePressAFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }

  void enterAndSpacePressAFocusedButton() {
    QFETCH(int, key);
    TForm1 form;
    showActive(form);
    auto* solve = form.findChild<QPushButton*>("Button3");
    solve->setFocus();
    // `keyClick` presses and releases the key; Space triggers a button on the release, so both
    // halves are needed. The new window's basis is empty, and its message shows that the click got
    // through once.
    const auto seen = answering(form, [&] { QTest::keyClick(solve, static_cast<Qt::Key>(key)); });
    QCOMPARE(seen.size(), std::size_t{1});  // the empty sheet's basis message
    QCOMPARE(seen[0].text, QString::fromUtf8("Doplň indexy do bázy!"));
  }

  void shortcutsAreShownAndWork() {
    TForm1 form;
    showActive(form);
    QVERIFY(form.findChild<QPushButton*>("Button1")->toolTip().contains("Ctrl+O"));
    QVERIFY(form.findChild<QPushButton*>("Button3")->toolTip().contains("Ctrl+Enter"));
    bool dialogShown = false;
    answering(
        form, [&] {
          QTest::keyClick(gridOf(form, "StringGrid1"), Qt::Key_O, Qt::ControlModifier);
          // Waits inside the action, while the timer of `answering` is still running. Had the
          // action returned at once, nobody would be left to answer a dialog that opens a little
          // later.
          QTRY_VERIFY(dialogShown);
        },
        [&](QFileDialog* dialog) {
          dialogShown = true;
          dialog->reject();
        });
    // The main Enter key and the one on the number pad are different keys to Qt, so both are
    // tried, with the focus in a text box that could have taken them for itself.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
      form.activateWindow();  // again, after the last box
      QVERIFY(QTest::qWaitForWindowActive(&form));
      const auto seen = answering(form, [&] {
        QTest::keyClick(form.findChild<QLineEdit*>("Edit1"), enter, Qt::ControlModifier);
        QTest::qWait(300);  // the click is animated
      });
      QVERIFY2(seen.size() == 1, qPrintable(QString::number(enter)));
      QCOMPARE(seen[0].text, QString::fromUtf8("Doplň indexy do bázy!"));
    }
  }

  void noKeyIsLostAfterAClick_data() {
    // One click selects the cell; the second click falls on a cell that is already selected, which
    // item views may treat as a wish to edit.
    QTest::addColumn<int>("clicks");
    QTest::newRow("on a new cell") << 1;
    QTest::newRow("on the selected cell") << 2;
  }

  void noKeyIsLostAfterAClick() {
    QFETCH(int, clicks);
    TForm1 form;
    showActive(form);
    QTableView* grid = gridOf(form, "StringGrid1");
    const QPoint at = grid->visualRect(grid->model()->index(1, 2)).center();
    for (int k = 0; k < clicks; ++k) QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The focused widget is asked for anew before every key, because the first key opens an editor
    // and the rest belong to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_4);
    QTest::keyClicks(QApplication::focusWidget(), "2");
    // Qt holds back an edit started by a click until the time for a double-click has passed. The
    // wait outlasts that time, and the last digit then shows whether the text typed before is
    // still there: "425" and not just "5".
    QTest::qWait(QApplication::doubleClickInterval() + 100);  // nothing comes late and eats it
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("425"));
  }

  void anArrowClickLeavesTheFocusInTheBox() {
    TForm1 form;
    showActive(form);
    const struct {
      const char* arrows;
      const char* box;
      bool up;
    } cases[] = {{"UpDownS", "PocS", true}, {"UpDownR", "pocR", false}};
    for (const auto& c : cases) {
      // The focus is put on the grid before each case, so that finding it in the box afterwards is
      // due to the click. Number keys then go to the box beside the arrows.
      gridOf(form, "StringGrid1")->setFocus();
      auto* arrows = form.findChild<window::UpDown*>(c.arrows);
      QTest::mouseClick(c.up ? arrows->upButton() : arrows->downButton(), Qt::LeftButton);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(c.box));
    }
    QCOMPARE(form.findChild<QLineEdit*>("PocS")->text(), QString("6"));
    QCOMPARE(form.findChild<QLineEdit*>("pocR")->text(), QString("4"));
  }

  // --- clipboard and menus ----------------------------------------------------

  void aBlockIsCopiedAndPasted() {
    TForm1 form;
    showActive(form);
    window::GridView* grid = gridOf(form, "StringGrid1");
    sheet::Sheet& s = form.sheet();
    s.StringGrid1.setCell(1, 1, "a");
    s.StringGrid1.setCell(2, 1, "b");
    s.StringGrid1.setCell(1, 2, "c");
    s.StringGrid1.setCell(2, 2, "-1,5");
    grid->setFocus();
    // Model rows 0 to 1 and columns 1 to 2, the four cells just filled. The copy has tabs between
    // cells and a line break after each row, the last one included.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 1), grid->model()->index(1, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\tb\nc\t-1,5\n"));

    // Pasted from the current cell; what lies beyond the grid is dropped.
    QGuiApplication::clipboard()->setText("1\t2\t3\r\n4\t\t6\r\n7\t8\t9\r\n");
    grid->setCurrentIndex(grid->model()->index(3, 4));  // cell (4, 4) of a 5 x 5 sheet
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    const char* expected[][3] = {{"1", "2", ""}, {"4", "", ""}};
    for (int i = 0; i < 2; ++i) {
      // The empty field must arrive as an empty cell, so that the 6 after it does not slide into
      // its place. The third entry of each expected row is not compared.
      for (int j = 0; j < 2; ++j) QCOMPARE(s.StringGrid1.cell(4 + j, 4 + i), std::string(expected[i][j]));
    }
    QCOMPARE(s.StringGrid1.cell(6, 4), std::string());  // column 6 is beyond the 5 variables
    // Still the heading and 5 constraints: pasting drops what does not fit and does not enlarge
    // the sheet.
    QCOMPARE(s.StringGrid1.rowCount(), 6);

    // Stored as if typed: the next solve reads them, as a grid's own text.
    gridOf(form, "StringGrid2")->setCurrentIndex(gridOf(form, "StringGrid2")->model()->index(0, 0));
    // Six lines for five cells. The fifth must be stored and the sixth dropped, in a grid with a
    // single column.
    QGuiApplication::clipboard()->setText("1\n2\n3\n4\n5\n6\n");
    QTest::keyClick(gridOf(form, "StringGrid2"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(s.StringGrid2.cell(0, 5), std::string("5"));
    QCOMPARE(s.StringGrid2.cell(0, 6), std::string());
  }

  void eachGridHasOneContextMenu() {
    TForm1 form;
    showActive(form);
    QAction extra("Extra");
    // One action is handed to the window once and must turn up in the menus of all four grids.
    form.addGridMenuAction(&extra);
    for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
      window::GridView* grid = gridOf(form, name);
      QMenu* menu = form.gridMenu(grid);
      QVERIFY(menu);
      QCOMPARE(menu, grid->menu());
      QStringList items;
      // Text and shortcut are joined with a space, so an action without a shortcut ends in a
      // space, as "Extra " does.
      for (QAction* action : menu->actions()) items << action->text() + " " + action->shortcut().toString();
      // Copy and Paste first; an added action comes last.
      QCOMPARE(items.mid(0, 2), (QStringList{"Copy Ctrl+C", "Paste Ctrl+V"}));
      QCOMPARE(items.last(), QString("Extra "));
      // Right button, menu key and Shift+F10 open the same menu.
      const std::vector<std::function<void()>> openers = {
          [&] {
            // A right click reaches the viewport, the part of the grid under the mouse, while a
            // keyboard request goes to the grid, which has the focus. The two have to be sent to
            // different widgets.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), grid->viewport()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(grid->viewport(), &event);
          },
          [&] {  // the menu key, as the platform hands it on
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
            QApplication::sendEvent(grid, &event);
          },
          [&] { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); },
      };
      int opened = 0;
      for (const auto& open : openers) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // The menu may hold up the call that opens it, so the timer is started before. It counts
        // the menu if it is the popup on the screen, and closes it in any case so that the test
        // can go on.
        QTimer::singleShot(20, [&] {
          if (QApplication::activePopupWidget() == menu) ++opened;
          menu->close();
        });
        open();
        QTRY_VERIFY(!menu->isVisible());
      }
      // Also from an open cell editor: the grid's menu, not the editor's.
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_5);
      QWidget* editor = QApplication::focusWidget();
      QVERIFY(editor && editor->parentWidget() == grid->viewport());
      QTimer::singleShot(20, [&] {
        if (QApplication::activePopupWidget() == menu) ++opened;
        // Closes whatever popup came up, also a wrong one such as the line edit's own menu, which
        // would otherwise stay open. Just the grid's menu is counted.
        if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
      });
      QContextMenuEvent fromEditor(QContextMenuEvent::Mouse, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(editor, &fromEditor);
      QTRY_VERIFY(!QApplication::activePopupWidget());
      // Leaves the cell editor, so that none is open when the next grid takes its turn.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      // Three ways to open the menu from the grid and one from its editor.
      QCOMPARE(opened, 4);
    }
    QVERIFY(!form.gridMenu(nullptr));
  }

  void theMenuCopiesAndPastes() {
    TForm1 form;
    showActive(form);
    window::GridView* grid = gridOf(form, "StringGrid3");
    form.sheet().StringGrid3.setCell(2, 0, "7");
    grid->setCurrentIndex(grid->model()->index(0, 2));
    // Copy is the first action and Paste the second, the order that `eachGridHasOneContextMenu`
    // checks. Triggering them works on the current cell without the menu being open.
    grid->menu()->actions()[0]->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("7\n"));
    grid->setCurrentIndex(grid->model()->index(0, 4));
    grid->menu()->actions()[1]->trigger();
    QCOMPARE(form.sheet().StringGrid3.cell(4, 0), std::string("7"));
  }

  // --- roles and size ---------------------------------------------------------

  void windowAndBoxesHaveTheirRoles() {
    TForm1 form;
    showActive(form);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString::fromUtf8("Simplexová metóda"));
    // The box of an empty basis has no icon, and yet it must be announced as an alert with its
    // text, just as the error box further down is.
    auto seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].role, QAccessible::AlertMessage);
    QCOMPARE(seen[0].readText, QString::fromUtf8("Doplň indexy do bázy!"));
    QVERIFY(!seen[0].hasIcon);
    // Filling the first basis cell with a letter turns the same click into an error, which tells
    // the two kinds of box apart in one window.
    form.sheet().StringGrid2.setCell(0, 1, "x");
    seen = answering(form, [&] { form.findChild<QPushButton*>("Button3")->click(); }, {},
                     [](QMessageBox* box) { QCOMPARE(box->icon(), QMessageBox::Critical); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].role, QAccessible::AlertMessage);
    QCOMPARE(seen[0].readText, QString("'x' is not a valid integer value."));
    // The controls keep their names.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.findChild<QWidget*>("Memo1"))->text(QAccessible::Name),
             QString("Optimal solution"));
  }

  void theWindowKeepsItsDesignSizeAsTheLeast() {
    TForm1 form;
    showActive(form);
    const QSize design = scaled(form, 0, 0, 668, 529).size();
    QCOMPARE(form.minimumSize(), design);
    // Smaller than the minimum in both directions, so the size must come out as the design size.
    form.resize(300, 200);
    QCOMPARE(form.size(), design);
    QList<QRect> before;
    // Direct children alone, because the inner parts of a grid or a list move with it. The same
    // list is used before and after, so entry k of `before` belongs to control k.
    const auto controls = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) before << w->geometry();
    form.resize(design + QSize(200, 150));
    QCOMPARE(form.size(), design + QSize(200, 150));
    // The controls above the grids keep their places; the grids and the
    // list (with the value box and the list's headings over it) take the room.
    const QStringList growing{"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4", "Memo1",
                              "Edit1",       "Label4",      "Label5"};
    for (int k = 0; k < controls.size(); ++k) {
      // The names in `growing` are left out because they may move or grow. The test does not say
      // by how much; it holds the remaining controls to their old places.
      if (growing.contains(controls[k]->objectName())) continue;
      QCOMPARE(controls[k]->geometry(), before[k]);
    }
  }

};

// Provides the program's `main`, which creates the application object and runs the slots of
// WindowTest. The include after it brings in the code that moc generates, needed here because a
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
