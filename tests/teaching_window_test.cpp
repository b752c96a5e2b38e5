// The teaching commands as the window offers them: "Pivot here", undo and
// redo, "Check tableau", "Sensitivity…" and the fractions view, through
// their shortcuts and menus. Runs on the offscreen platform, with the
// settings in a temporary folder.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "number_text/exact_text.h"
#include "teach/check_tableau.h"
#include "teach/sensitivity.h"
#include "teach/sheet_state.h"
#include "teach/step_text.h"
#include "window/message_box.h"
#include "window/form.h"
#include "wyndor_sheet.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/sensitivity_dialog.h"
#include "window/teaching.h"
#include "window/up_down.h"
#include "window_fixture.h"

using window::TForm1;

namespace {

struct Boxes {
  QStringList texts;  // every box's text, in order
  QStringList names;  // "MessageBox" or "ErrorBox"
};

// Answers every message box while `action` runs; `onBox` runs while each is
// open, `onDialog` answers the open dialog.
Boxes answering(const std::function<void()>& action, const std::function<void()>& onBox = {},
                const std::function<void(QFileDialog*)>& onDialog = {}) {
  Boxes seen;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = window::openBox();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (onDialog) onDialog(dialog);
      else dialog->reject();
      return;
    }
    // The window's boxes, whichever dialog class draws them.
    auto* box = qobject_cast<QDialog*>(modal);
    if (!box || !box->isVisible()) return;
    if (box->objectName() != "MessageBox" && box->objectName() != "ErrorBox") return;
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      seen.texts << message->text();
    } else {
      seen.texts << box->findChild<QLabel*>("text")->text();
    }
    seen.names << box->objectName();
    if (onBox) onBox();
    // Its "OK" ("Show Details..." opens a step's ratio test).
    QPushButton* ok = box->findChildren<QPushButton*>().front();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      for (QAbstractButton* button : message->buttons()) {
        if (message->buttonRole(button) == QMessageBox::AcceptRole) ok = qobject_cast<QPushButton*>(button);
      }
    }
    ok->click();
  });
  timer.start();
  action();
  return seen;
}

// Keys typed into whatever has the focus, one by one (the first opens a
// cell's editor, the rest go to it).
void keys(const QString& text) {
  for (const QChar c : text) {
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QCoreApplication::processEvents();  // as between a user's keystrokes
  }
}

// Moves StringGrid-style to the cell (modelRow, col) by keys alone.
void goTo(QWidget* grid, int modelRow, int col) {
  // Back from a closed box: the window takes the keys again.
  grid->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(grid->window()));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  for (int r = 0; r < modelRow; ++r) QTest::keyClick(grid, Qt::Key_Down);
  for (int c = 0; c < col; ++c) QTest::keyClick(grid, Qt::Key_Right);
}

// A key pressed in `widget`, the window active.
void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  widget->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(widget->window()));
  widget->setFocus();
  QTest::keyClick(widget, key, modifiers);
}

// Types `text` into the cell (modelRow, col) by keys, ending with Return.
void typeAt(QWidget* grid, int modelRow, int col, const QString& text) {
  goTo(grid, modelRow, col);
  keys(text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
}

Boxes pivotByKeys(TForm1& form, int row, int col) {
  window::GridView* grid = gridOf(form, "StringGrid1");
  goTo(grid, row - 1, col);
  return answering([&] { QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier); });
}

Boxes solve(TForm1& form, const std::function<void()>& onBox = {}) {
  return answering([&] { form.findChild<QPushButton*>("Button3")->click(); }, onBox);
}

// The cells of the four grids that carry a mark, as "name(col,row)".
QStringList marksOf(TForm1& form) {
  QStringList found;
  for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
    QTableView* grid = gridOf(form, name);
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
      for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->model()->index(r, c).data(window::kMarkRole).toInt() == 0) continue;
        found << QString("%1(%2,%3)").arg(name).arg(c).arg(QString(name) == "StringGrid3" ? r : r + 1);
      }
    }
  }
  return found;
}

QStringList selectedOf(TForm1& form) {
  QStringList found;
  for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
    QTableView* grid = gridOf(form, name);
    for (const QModelIndex& at : grid->selectionModel()->selectedIndexes()) {
      found << QString("%1(%2,%3)").arg(name).arg(at.column()).arg(QString(name) == "StringGrid3" ? at.row() : at.row() + 1);
    }
  }
  found.sort();
  return found;
}

QStringList tableTexts(QTableWidget* table) {
  QStringList rows;
  QStringList header;
  for (int j = 0; j < table->columnCount(); ++j) header << table->horizontalHeaderItem(j)->text();
  rows << header.join('|');
  for (int i = 0; i < table->rowCount(); ++i) {
    QStringList row;
    for (int j = 0; j < table->columnCount(); ++j) row << table->item(i, j)->text();
    rows << row.join('|');
  }
  return rows;
}

// Where two sheets differ, for a failure's message.
QString difference(const teach::SheetState& a, const teach::SheetState& b) {
  QStringList found;
  auto grid = [&](const char* name, const teach::GridState& x, const teach::GridState& y) {
    if (x.cols != y.cols || x.rows != y.rows) found << QString("%1 size").arg(name);
    for (const auto* g : {&x, &y}) {
      for (const auto& cell : g->cells) {
        const auto& at = cell.first;  // a plain name: clang 14 captures no structured binding
        const auto in = [&](const teach::GridState& h) { auto f = h.cells.find(at); return f == h.cells.end() ? std::string("") : f->second; };
        if (in(x) != in(y)) found << QString("%1(%2,%3) %4/%5").arg(name).arg(at.second).arg(at.first).arg(QString::fromStdString(in(x)), QString::fromStdString(in(y)));
      }
    }
  };
  grid("StringGrid1", a.StringGrid1, b.StringGrid1);
  grid("StringGrid2", a.StringGrid2, b.StringGrid2);
  grid("StringGrid3", a.StringGrid3, b.StringGrid3);
  grid("StringGrid4", a.StringGrid4, b.StringGrid4);
  if (a.Edit1 != b.Edit1) found << "Edit1 " + QString::fromStdString(a.Edit1 + "/" + b.Edit1);
  if (a.RadioGroup1 != b.RadioGroup1) found << "RadioGroup1";
  if (!(a.UpDownR == b.UpDownR) || !(a.UpDownS == b.UpDownS)) found << "spinners";
  if (a.Memo1 != b.Memo1) found << "Memo1";
  found.removeDuplicates();
  return found.join("; ");
}

QStringList lines(const sheet::Sheet& s) {
  QStringList out;
  for (const auto& line : s.Memo1.lines()) out << QString::fromStdString(line);
  return out;
}

}  // namespace

class TeachingWindowTest : public QObject {
  Q_OBJECT

  TestSettings settings_;

 private slots:
  void initTestCase() { QVERIFY(settings_.use()); }

  void init() { TestSettings::clear(); }

  // --- Pivot here ----------------------------------------------------------

  void pivotHereByKeysAndByTheMenu() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    sheet::Sheet& s = form.sheet();

    // Ctrl+P on row 2, x2.
    Boxes seen = pivotByKeys(form, 2, 2);
    QCOMPARE(seen.texts, QStringList{"Pivot on row 2, x2: the method's own choice."});
    QCOMPARE(seen.names, QStringList{"MessageBox"});
    QCOMPARE(s.StringGrid2.cell(0, 2), std::string("2"));
    QCOMPARE(s.StringGrid1.cell(4, 2), std::string("0.5"));
    QCOMPARE(s.StringGrid1.cell(4, 3), std::string("-1"));
    QCOMPARE(s.StringGrid3.cell(4, 0), std::string("-2.5"));
    QCOMPARE(s.StringGrid4.cell(0, 3), std::string("6"));
    QCOMPARE(s.Edit1.text(), std::string("30"));

    // Typed over and undone, the pivoted tableau is current again: "Simplex
    // method" goes on from it, one step to the optimum.
    {
      TForm1 other;
      showActive(other);
      putWyndor(other);
      pivotByKeys(other, 2, 2);
      typeAt(gridOf(other, "StringGrid1"), 0, 1, "7");
      QVERIFY(teachingOf(other)->problem().typedSince);
      press(gridOf(other, "StringGrid1"), Qt::Key_Z, Qt::ControlModifier);
      QVERIFY(!teachingOf(other)->problem().typedSince);
      const Boxes on = solve(other);
      QCOMPARE(on.texts, QStringList{"Steps"});
      QCOMPARE(lines(other.sheet()), (QStringList{"x[3]=2", "x[2]=6", "x[1]=2"}));
      QCOMPARE(other.sheet().Edit1.text(), std::string("36"));
    }

    // A zero entry is refused and the sheet stays as it is.
    const teach::SheetState before = teach::capture(s);
    const int entries = teachingOf(form)->undoStack()->count();
    seen = pivotByKeys(form, 1, 2);
    QCOMPARE(seen.texts, QStringList{"The pivot entry is zero."});
    QCOMPARE(seen.names, QStringList{"ErrorBox"});
    QVERIFY(teach::capture(s) == before);
    QCOMPARE(teachingOf(form)->undoStack()->count(), entries);

    // The menu's item on the current cell: row 3, x1 reaches the optimum.
    window::GridView* grid = gridOf(form, "StringGrid1");
    grid->setCurrentIndex(grid->model()->index(2, 1));
    QAction* pivot = actionOf(form, "pivotHere");
    QVERIFY(grid->menu()->actions().contains(pivot));
    QCOMPARE(pivot->shortcut(), QKeySequence("Ctrl+P"));
    seen = answering([&] { pivot->trigger(); });
    QCOMPARE(seen.texts, QStringList{"Pivot on row 3, x1: the method's own choice."});
    QCOMPARE(s.StringGrid1.cell(4, 3), std::string("-0.333333333333333"));
    QCOMPARE(s.Edit1.text(), std::string("36"));
    QCOMPARE(teachingOf(form)->undoStack()->undoText(), QString("pivot on row 3, x1"));
    QCOMPARE(actionOf(form, "undo")->text(), QString("Undo pivot on row 3, x1"));

    // "Simplex method" goes on from the pivoted tableau: optimal, no step.
    seen = solve(form);
    QCOMPARE(seen.texts, QStringList());
    QCOMPARE(lines(s), (QStringList{"x[3]=2", "x[2]=6", "x[1]=2"}));
    QCOMPARE(s.StringGrid3.cell(4, 0), std::string("-1.5"));  // not re-read as costs
    QCOMPARE(s.Edit1.text(), std::string("36"));
    // A solve with no step is one entry, the list its change.
    QCOMPARE(actionOf(form, "undo")->text(), QString("Undo simplex method"));
    actionOf(form, "undo")->trigger();
    QVERIFY(s.Memo1.lines().empty());
  }

  void aSecondPressOnTheOptimumTakesNoStep() {
    // min -x1 - x2: read as costs, its final objective row would be another
    // problem; the sheet holds the optimum of the one it came from.
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    sheet::ChangeMatrix(s, 2, 4);
    const char* c[] = {"-1", "-1", "0", "0"};
    const char* a[2][5] = {{"2", "1", "1", "0", "4"}, {"1", "2", "0", "1", "3"}};
    for (int j = 1; j <= 4; ++j) s.StringGrid3.setCell(j, 0, c[j - 1]);
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 4; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
      s.StringGrid4.setCell(0, i, a[i - 1][4]);
      s.StringGrid2.setCell(0, i, std::to_string(i + 2));
    }
    teachingOf(form)->recordTyping();
    const Boxes first = solve(form);
    QVERIFY(!first.texts.isEmpty());
    QVERIFY(!teachingOf(form)->problem().typedSince);
    const QStringList list = lines(s);
    const std::string value = s.Edit1.text();
    QCOMPARE(value, std::string("-2.33333333333333"));
    for (int press = 0; press < 2; ++press) {
      const Boxes again = solve(form);
      QCOMPARE(again.texts, QStringList());
      QCOMPARE(lines(s), list);
      QCOMPARE(s.Edit1.text(), value);
    }
  }

  // --- undo and redo -------------------------------------------------------

  void undoAndRedoWalkEveryChange() {
    QTemporaryDir folder;
    const QString path = folder.filePath("problem.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
    }
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    window::Teaching* teaching = teachingOf(form);
    QUndoStack* stack = teaching->undoStack();
    std::vector<teach::SheetState> states{teach::capture(s)};
    QStringList names;
    auto recorded = [&](const QString& name) {
      states.push_back(teach::capture(s));
      names << name;
      QCOMPARE(stack->count(), static_cast<int>(states.size()) - 1);
      QCOMPARE(actionOf(form, "undo")->text(), "Undo " + name);
    };

    // Typed cells: a coefficient (two keystrokes, one entry), the value box,
    // an objective coefficient.
    typeAt(gridOf(form, "StringGrid1"), 0, 1, "12");
    recorded("typing");
    form.findChild<QLineEdit*>("Edit1")->setFocus();
    keys("7");
    QCoreApplication::processEvents();
    recorded("typing");
    typeAt(gridOf(form, "StringGrid3"), 0, 2, "4");
    recorded("typing");
    // A change of type.
    auto* max = form.findChild<QRadioButton*>("RadioGroup1Item1");
    max->setFocus();
    QTest::keyClick(max, Qt::Key_Space);
    QCoreApplication::processEvents();
    recorded("type change");

    // A paste: one entry for the block.
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
    goTo(gridOf(form, "StringGrid1"), 1, 1);
    QTest::keyClick(gridOf(form, "StringGrid1"), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    recorded("paste");

    // A load.
    answering([&] { form.findChild<QPushButton*>("Button1")->click(); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    recorded("load");

    // A size change: x5 joins, an empty column.
    auto* arrows = form.findChild<window::UpDown*>("UpDownS");
    arrows->setFocus();
    QTest::keyClick(arrows, Qt::Key_Up);
    QTRY_COMPARE(s.UpDownS.storedPosition(), 5);
    recorded("size change");

    // A full solve: one entry per step, the last one with the list.
    std::vector<teach::SheetState> atBoxes;
    const Boxes steps = solve(form, [&] { atBoxes.push_back(teach::capture(s)); });
    QVERIFY(steps.texts.size() >= 2);
    for (std::size_t k = 0; k + 1 < atBoxes.size(); ++k) {
      states.push_back(atBoxes[k]);
      names << QString("step %1").arg(k + 1);
    }
    recorded(QString("step %1").arg(atBoxes.size()));
    QVERIFY(!s.Memo1.lines().empty());

    // Two pivots from the final tableau.
    int done = 0;
    for (int i = 1; i <= 2 && done < 2; ++i) {
      for (int j = 1; j <= 5 && done < 2; ++j) {
        const std::string entry = s.StringGrid1.cell(j, i);
        if (entry == "0" || entry.empty() || entry == "1") continue;
        pivotByKeys(form, i, j);
        recorded(QString("pivot on row %1, x%2").arg(i).arg(j));
        ++done;
      }
    }
    QCOMPARE(done, 2);

    // Back to the start, every point as it was, by Ctrl+Z; then forward by
    // Ctrl+Shift+Z and Ctrl+Y in turn.
    QWidget* grid = gridOf(form, "StringGrid1");
    grid->setFocus();
    for (int k = static_cast<int>(states.size()) - 1; k > 0; --k) {
      QCOMPARE(actionOf(form, "undo")->text(), "Undo " + names[k - 1]);
      press(grid, Qt::Key_Z, Qt::ControlModifier);
      QVERIFY2(teach::capture(s) == states[k - 1], qPrintable(QString("after undoing %1: %2").arg(names[k - 1], difference(teach::capture(s), states[k - 1]))));
    }
    QVERIFY(!actionOf(form, "undo")->isEnabled());
    for (std::size_t k = 1; k < states.size(); ++k) {
      QCOMPARE(actionOf(form, "redo")->text(), "Redo " + names[k - 1]);
      if (k % 2) press(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      else press(grid, Qt::Key_Y, Qt::ControlModifier);
      QVERIFY2(teach::capture(s) == states[k], qPrintable(QString("after redoing %1: %2").arg(names[k - 1], difference(teach::capture(s), states[k]))));
    }
    QVERIFY(!actionOf(form, "redo")->isEnabled());

    // A change after an undo drops the redo entries.
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    typeAt(grid, 0, 1, "9");
    QVERIFY(!actionOf(form, "redo")->isEnabled());
    QCOMPARE(stack->count(), static_cast<int>(states.size()) - 1);
  }

  void theSheetsShortcutsWinOverALineEditsOwn() {
    TForm1 form;
    showActive(form);
    // Ctrl+Z in the value box undoes the sheet's last change, typed elsewhere.
    typeAt(gridOf(form, "StringGrid1"), 0, 1, "5");
    auto* edit = form.findChild<QLineEdit*>("Edit1");
    edit->setFocus();
    keys("8");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.sheet().StringGrid1.cell(1, 1), std::string());
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form.sheet().StringGrid1.cell(1, 1), std::string("5"));
    // Ctrl+K in a cell editor checks, rather than cutting to the line's end.
    window::GridView* grid = gridOf(form, "StringGrid1");
    goTo(grid, 0, 2);
    keys("3");
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    const Boxes seen = answering([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::ControlModifier); });
    QCOMPARE(seen.texts.size(), 1);
  }

  // --- Check tableau -------------------------------------------------------

  void checkTableauMarksExactlyTheWrongCells() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    pivotByKeys(form, 2, 2);
    sheet::Sheet& s = form.sheet();
    // The next tableau, in basis x3, x2, x1, typed by hand: 1/3 as "0.34"
    // (wrong) and "-0.33" (right), -3/2 as "-1.4" (wrong), the value 35
    // (wrong), the rest as fractions or whole numbers.
    const char* rows[3][6] = {{"0", "0", "1", "0.34", "-1/3", "2"},
                              {"0", "1", "0", "1/2", "0", "6"},
                              {"1", "0", "0", "-0.33", "1/3", "2"}};
    const char* objective[] = {"0", "0", "0", "-1.4", "-1"};
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 5; ++j) s.StringGrid1.setCell(j, i, rows[i - 1][j - 1]);
      s.StringGrid4.setCell(0, i, rows[i - 1][5]);
      s.StringGrid2.setCell(0, i, std::to_string(4 - i == 3 ? 3 : 4 - i == 2 ? 2 : 1));
    }
    s.StringGrid2.setCell(0, 1, "3");
    s.StringGrid2.setCell(0, 2, "2");
    s.StringGrid2.setCell(0, 3, "1");
    for (int j = 1; j <= 5; ++j) s.StringGrid3.setCell(j, 0, objective[j - 1]);
    s.Edit1.setText("35");
    teachingOf(form)->recordTyping();
    const teach::SheetState typed = teach::capture(s);

    QAction* check = actionOf(form, "checkTableau");
    QCOMPARE(check->shortcut(), QKeySequence("Ctrl+K"));
    for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
      QVERIFY(gridOf(form, name)->menu()->actions().contains(check));
    }
    QWidget* grid = gridOf(form, "StringGrid2");
    grid->setFocus();
    const Boxes seen = answering([&] { press(grid, Qt::Key_K, Qt::ControlModifier); });
    QCOMPARE(seen.texts, QStringList{"3 of 24 cells differ from the tableau in this basis."});
    QCOMPARE(marksOf(form), (QStringList{"StringGrid1(4,1)", "StringGrid3(4,0)"}));
    QCOMPARE(selectedOf(form), (QStringList{"StringGrid1(4,1)", "StringGrid3(4,0)"}));
    auto* edit = form.findChild<QLineEdit*>("Edit1");
    QCOMPARE(edit->palette().color(QPalette::Base), form.palette().color(QPalette::Highlight));
    QCOMPARE(edit->accessibleDescription(), QString("differs from the tableau in this basis"));
    QCOMPARE(gridOf(form, "StringGrid1")->model()->index(0, 4).data(Qt::AccessibleDescriptionRole).toString(),
             QString("differs from the tableau in this basis"));
    QVERIFY(teach::capture(s) == typed);  // the check changes no cell

    // Put right: nothing marked or selected; the value box loses its mark.
    s.StringGrid1.setCell(4, 1, "0.333");
    s.StringGrid3.setCell(4, 0, "-3/2");
    s.Edit1.setText("36");
    teachingOf(form)->recordTyping();
    const Boxes right = answering([&] { press(grid, Qt::Key_K, Qt::ControlModifier); });
    QCOMPARE(right.texts, QStringList{"All 24 cells are right."});
    QCOMPARE(marksOf(form), QStringList());
    QCOMPARE(selectedOf(form), QStringList());
    QVERIFY(edit->palette().color(QPalette::Base) != form.palette().color(QPalette::Highlight));
    // Back to the objective row's convention.
    QCOMPARE(edit->accessibleDescription(),
             QString::fromStdString(teach::objectiveConvention(s.RadioGroup1.itemIndex() == 1)));

    // A basis that cannot be one: the error "Simplex method" gives.
    s.StringGrid2.setCell(0, 2, "3");
    teachingOf(form)->recordTyping();
    const Boxes singular = answering([&] { press(grid, Qt::Key_K, Qt::ControlModifier); });
    QCOMPARE(singular.names, QStringList{"ErrorBox"});
    const Boxes method = solve(form);
    QCOMPARE(singular.texts, method.texts);
    QVERIFY(singular.texts.front().startsWith("Basis index 3 in row 2"));
  }

  // --- Sensitivity ---------------------------------------------------------

  void sensitivityOpensAtAnOptimumOnly() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    QAction* sensitivity = actionOf(form, "sensitivity");
    QCOMPARE(sensitivity->shortcut(), QKeySequence("Ctrl+I"));
    QVERIFY(teachingOf(form)->listMenu()->actions().contains(sensitivity));
    QVERIFY(!sensitivity->isEnabled());
    pivotByKeys(form, 2, 2);
    QVERIFY(!sensitivity->isEnabled());  // not optimal yet
    solve(form);
    QVERIFY(sensitivity->isEnabled());

    auto* list = form.findChild<QPlainTextEdit*>("Memo1");
    list->setFocus();
    press(list, Qt::Key_I, Qt::ControlModifier);
    window::SensitivityDialog* dialog = teachingOf(form)->sensitivityDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QTableWidget* rows = dialog->findChild<QTableWidget*>("Constraints");
    QTableWidget* vars = dialog->findChild<QTableWidget*>("Variables");
    QCOMPARE(QAccessible::queryAccessibleInterface(rows)->text(QAccessible::Name), QString("Constraints"));
    QCOMPARE(QAccessible::queryAccessibleInterface(vars)->text(QAccessible::Name), QString("Variables"));
    QCOMPARE(QAccessible::queryAccessibleInterface(rows)->role(), QAccessible::Table);
    QCOMPARE(tableTexts(rows), (QStringList{"Row|Shadow price|b from|b to", "1|0|2|+∞", "2|1.5|6|18", "3|1|12|24"}));
    const QStringList variables = tableTexts(vars);
    QCOMPARE(variables.size(), 6);
    QCOMPARE(variables[0], QString("Variable|Value|Reduced cost|c from|c to"));
    QCOMPARE(variables[1], QString("x1|2|0|0|7.5"));
    QCOMPARE(variables[4], QString("x4|0|-1.5|-∞|1.5"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rows));
    QTest::keyClick(rows, Qt::Key_Escape);
    QTRY_VERIFY(!dialog->isVisible());

    // In the fractions view, as fractions; typing puts the optimum away.
    actionOf(form, "fractions")->trigger();
    sensitivity->trigger();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(tableTexts(rows)[2], QString("2|3/2|6|18"));
    dialog->reject();
    typeAt(gridOf(form, "StringGrid1"), 0, 1, "2");
    QVERIFY(!sensitivity->isEnabled());
  }

  // --- the fractions view --------------------------------------------------

  void theFractionsViewSwitchesAndPersists() {
    {
      TForm1 form;
      showActive(form);
      putThirds(form);
      solve(form);
      sheet::Sheet& s = form.sheet();
      QCOMPARE(lines(s), (QStringList{"x[1]=1.66666666666667", "x[2]=0.666666666666667"}));
      QAction* fractions = actionOf(form, "fractions");
      QVERIFY(fractions->isCheckable() && !fractions->isChecked());
      QCOMPARE(fractions->shortcut(), QKeySequence("Ctrl+F"));
      for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
        QVERIFY(gridOf(form, name)->menu()->actions().contains(fractions));
      }
      QWidget* grid = gridOf(form, "StringGrid4");
      grid->setFocus();
      press(grid, Qt::Key_F, Qt::ControlModifier);
      QVERIFY(fractions->isChecked());
      QCOMPARE(lines(s), (QStringList{"x[1]=5/3", "x[2]=2/3"}));
      QCOMPARE(s.StringGrid4.cell(0, 1), std::string("5/3"));
      QCOMPARE(s.StringGrid1.cell(3, 1), std::string("2/3"));
      QCOMPARE(s.Edit1.text(), std::string("7/3"));
      QCOMPARE(QSettings("Simplex", "Simplex").value("view/fractions").toBool(), true);
      // A switch is no change to undo: the last entry is still the solve's.
      QVERIFY(form.findChild<QAction*>("undo")->text().startsWith("Undo step"));
      // An undo shows the step before in the view chosen now, and a redo
      // the last one with its list.
      press(grid, Qt::Key_Z, Qt::ControlModifier);
      QVERIFY(s.Memo1.lines().empty());
      QString cells;
      for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 4; ++j) cells += QString::fromStdString(s.StringGrid1.cell(j, i)) + ' ';
      }
      QVERIFY2(cells.contains('/') && !cells.contains('.'), qPrintable(cells));
      press(grid, Qt::Key_Y, Qt::ControlModifier);
      QCOMPARE(lines(s), (QStringList{"x[1]=5/3", "x[2]=2/3"}));
      // Typed over, the sheet is left as typed.
      typeAt(grid, 0, 0, "4");
      press(grid, Qt::Key_F, Qt::ControlModifier);
      QVERIFY(!fractions->isChecked());
      QCOMPARE(s.StringGrid1.cell(3, 1), std::string("2/3"));
      press(grid, Qt::Key_F, Qt::ControlModifier);
    }
    // The next run starts in the view chosen last, and solves in it.
    TForm1 form;
    showActive(form);
    QVERIFY(actionOf(form, "fractions")->isChecked());
    putThirds(form);
    solve(form);
    QCOMPARE(lines(form.sheet()), (QStringList{"x[1]=5/3", "x[2]=2/3"}));
    // A pivot shows in it too.
    pivotByKeys(form, 1, 3);
    QCOMPARE(form.sheet().StringGrid1.cell(1, 1), std::string("3/2"));
    // And a load.
    QTemporaryDir folder;
    const QString path = folder.filePath("halves.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("max\n2 3\n1 0.5 0 0\n1 1 0.25 4\n2 1 1 6\n1 3\n");
    }
    answering([&] { form.findChild<QPushButton*>("Button1")->click(); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(form.sheet().StringGrid3.cell(2, 0), std::string("1/2"));
    QCOMPARE(form.sheet().StringGrid1.cell(3, 1), std::string("1/4"));
  }

  // --- the menus -----------------------------------------------------------

  void everyMenuReadsEachTimeItOpens() {
    TForm1 form;
    showActive(form);
    for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
      window::GridView* grid = gridOf(form, name);
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(0, 0));
      for (int opening = 1; opening <= 2; ++opening) {
        const QStringList read = readMenu(grid->menu(), [&] { QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier); });
        QVERIFY2(read.contains("Check tableau") && read.contains("Fractions") && read.contains("Undo") &&
                     read.contains("Redo") && read.contains("Copy"),
                 qPrintable(QString("%1, opening %2: %3").arg(name, QString::number(opening), read.join(", "))));
        QCOMPARE(read.contains("Pivot here"), QString(name) == "StringGrid1");
      }
    }
    auto* list = form.findChild<QPlainTextEdit*>("Memo1");
    list->setFocus();
    for (int opening = 1; opening <= 2; ++opening) {
      const QStringList read = readMenu(teachingOf(form)->listMenu(), [&] {
        if (opening == 1) {
          QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        } else {
          QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), list->mapToGlobal(QPoint(2, 2)));
          QApplication::sendEvent(list->viewport(), &event);
        }
      });
      QCOMPARE(read, (QStringList{"Copy", "Select All", "Sensitivity…"}));
    }
  }

  // --- a whole exercise by keyboard alone ----------------------------------

  void aTextbookExerciseByKeyboardAlone() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    window::Teaching* teaching = teachingOf(form);

    // Wyndor's problem: 3 constraints, "max", the entries typed cell by cell.
    auto* rows = form.findChild<window::UpDown*>("UpDownR");
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Down);
    QTRY_COMPARE(s.UpDownR.storedPosition(), 4);
    QTest::keyClick(rows, Qt::Key_Down);
    QTRY_COMPARE(s.UpDownR.storedPosition(), 3);
    auto* max = form.findChild<QRadioButton*>("RadioGroup1Item1");
    max->setFocus();
    QTest::keyClick(max, Qt::Key_Space);
    QCOMPARE(s.RadioGroup1.itemIndex(), 1);
    const QStringList c{"3", "5", "0", "0", "0"};
    const QStringList a[3] = {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}};
    for (int j = 1; j <= 5; ++j) typeAt(gridOf(form, "StringGrid3"), 0, j, c[j - 1]);
    for (int i = 0; i < 3; ++i) {
      for (int j = 1; j <= 5; ++j) typeAt(gridOf(form, "StringGrid1"), i, j, a[i][j - 1]);
      typeAt(gridOf(form, "StringGrid4"), i, 0, a[i][5]);
      typeAt(gridOf(form, "StringGrid2"), i, 0, QString::number(i + 3));
    }

    // Choose the first pivot: the arrows to row 2, x2, then Ctrl+P.
    Boxes seen = pivotByKeys(form, 2, 2);
    QCOMPARE(seen.texts, QStringList{"Pivot on row 2, x2: the method's own choice."});
    const int pivoted = teaching->undoStack()->index();

    // Type the next tableau (basis x3, x2, x1) by hand and check it: one
    // wrong cell.
    const QStringList next[3] = {{"0", "0", "1", "1/3", "-1/3", "2"},
                                 {"0", "1", "0", "0.5", "0", "6"},
                                 {"1", "0", "0", "-0.33", "0.33", "2"}};
    const QStringList objective{"0", "0", "0", "-1.5", "-2"};
    for (int i = 0; i < 3; ++i) {
      for (int j = 1; j <= 5; ++j) typeAt(gridOf(form, "StringGrid1"), i, j, next[i][j - 1]);
      typeAt(gridOf(form, "StringGrid4"), i, 0, next[i][5]);
    }
    typeAt(gridOf(form, "StringGrid2"), 0, 0, "3");
    typeAt(gridOf(form, "StringGrid2"), 1, 0, "2");
    typeAt(gridOf(form, "StringGrid2"), 2, 0, "1");
    for (int j = 1; j <= 5; ++j) typeAt(gridOf(form, "StringGrid3"), 0, j, objective[j - 1]);
    auto* edit = form.findChild<QLineEdit*>("Edit1");
    edit->setFocus();
    edit->selectAll();
    keys("36");
    seen = answering([&] { press(edit, Qt::Key_K, Qt::ControlModifier); });
    QCOMPARE(seen.texts, QStringList{"1 of 24 cells differ from the tableau in this basis."});
    QCOMPARE(marksOf(form), QStringList{"StringGrid3(5,0)"});
    typeAt(gridOf(form, "StringGrid3"), 0, 5, "-1");
    seen = answering([&] { press(gridOf(form, "StringGrid3"), Qt::Key_K, Qt::ControlModifier); });
    QCOMPARE(seen.texts, QStringList{"All 24 cells are right."});

    // Step back to the pivoted tableau, and on by the method's next pivot.
    QWidget* grid = gridOf(form, "StringGrid1");
    grid->setFocus();
    while (teaching->undoStack()->index() > pivoted) press(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.StringGrid3.cell(4, 0), std::string("-2.5"));
    press(grid, Qt::Key_Y, Qt::ControlModifier);
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    seen = pivotByKeys(form, 3, 1);
    QCOMPARE(seen.texts, QStringList{"Pivot on row 3, x1: the method's own choice."});
    QCOMPARE(s.Edit1.text(), std::string("36"));

    // "Simplex method" (Ctrl+Enter) lists the optimum; Ctrl+I its sensitivity.
    seen = answering([&] { press(grid, Qt::Key_Return, Qt::ControlModifier); });
    QTRY_COMPARE(lines(s), (QStringList{"x[3]=2", "x[2]=6", "x[1]=2"}));
    press(grid, Qt::Key_I, Qt::ControlModifier);
    QTRY_VERIFY(teaching->sensitivityDialog() && teaching->sensitivityDialog()->isVisible());
    QCOMPARE(tableTexts(teaching->sensitivityDialog()->constraints())[2], QString("2|1.5|6|18"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(teaching->sensitivityDialog()->constraints()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!teaching->sensitivityDialog()->isVisible());

    // Saved, the worked solution holds the two pivots chosen and the sensitivity.
    QTemporaryDir folder;
    const QString path = folder.filePath("exercise.txt");
    auto* save = form.findChild<QPushButton*>("Button5");
    QVERIFY(save->isEnabled());
    save->setFocus();
    answering([&] { QTest::keyClick(save, Qt::Key_Space); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.count("chosen by the user") == 2, qPrintable(text.left(1500)));
    QVERIFY(text.contains("Sensitivity"));
  }

  // --- the problem the sheet came from --------------------------------------

  void aTypedTableauIsGoneOnFromAndSavedAsItsProblem_data() {
    QTest::addColumn<bool>("maximise");
    QTest::newRow("max") << true;
    QTest::newRow("min") << false;
  }

  void aTypedTableauIsGoneOnFromAndSavedAsItsProblem() {
    QFETCH(bool, maximise);
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    typeWyndor(s);
    if (!maximise) {
      s.RadioGroup1.setItemIndex(0);
      s.StringGrid3.setCell(1, 0, "-3");
      s.StringGrid3.setCell(2, 0, "-5");
    }
    teachingOf(form)->recordTyping();
    auto* saveSolution = form.findChild<QPushButton*>("Button5");
    QVERIFY(!saveSolution->isEnabled());

    // Pivot on row 2, x2, then type the next tableau by hand, rounded, and
    // check it.
    pivotByKeys(form, 2, 2);
    const QStringList next[3] = {{"0", "0", "1", "0.333", "-0.333", "2"},
                                 {"0", "1", "0", "0.5", "0", "6"},
                                 {"1", "0", "0", "-0.33", "0.33", "2"}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 1; j <= 5; ++j) typeAt(gridOf(form, "StringGrid1"), i, j, next[i][j - 1]);
      typeAt(gridOf(form, "StringGrid4"), i, 0, next[i][5]);
    }
    typeAt(gridOf(form, "StringGrid2"), 2, 0, "1");
    const QStringList objective{"0", "0", "0", "-1.5", "-1"};
    for (int j = 1; j <= 5; ++j) typeAt(gridOf(form, "StringGrid3"), 0, j, objective[j - 1]);
    auto* edit = form.findChild<QLineEdit*>("Edit1");
    edit->setFocus();
    edit->selectAll();
    keys(maximise ? "36" : "-36");
    Boxes seen = answering([&] { press(edit, Qt::Key_K, Qt::ControlModifier); });
    QCOMPARE(seen.texts, QStringList{"All 24 cells are right."});

    // Ctrl+Enter goes on from the exact tableau: optimal, no step.
    QWidget* grid = gridOf(form, "StringGrid1");
    seen = answering([&] { press(grid, Qt::Key_Return, Qt::ControlModifier); });
    QCOMPARE(seen.texts, QStringList());
    QTRY_COMPARE(lines(s), (QStringList{"x[3]=2", "x[2]=6", "x[1]=2"}));
    QCOMPARE(s.Edit1.text(), std::string(maximise ? "36" : "-36"));
    QCOMPARE(s.StringGrid1.cell(4, 1), std::string("0.333333333333333"));  // shown exactly again
    QVERIFY(saveSolution->isEnabled());

    // "Save input" writes the problem the sheet came from.
    QTemporaryDir folder;
    const QString input = folder.filePath("input.txt");
    auto* saveInput = form.findChild<QPushButton*>("Button2");
    answering([&] { saveInput->click(); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(input);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QFile file(input);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QString(maximise ? "max\n3 5\n3 5 0 0 0 0\n" : "min\n3 5\n-3 -5 0 0 0 0\n") +
                 "1 0 1 0 0 4\n0 2 0 1 0 12\n3 2 0 0 1 18\n3 4 5\n");

    // "Save solution": the problem as given, the pivot chosen, the typed step.
    const QString worked = folder.filePath("worked.txt");
    answering([&] { saveSolution->click(); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(worked);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QFile solution(worked);
    QVERIFY(solution.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(solution.readAll());
    QVERIFY2(text.count("chosen by the user") == 2, qPrintable(text.left(1500)));
    QVERIFY2(!text.contains("3/2 x4"), qPrintable(text.left(600)));  // not the tableau's row as costs

    // Undoing the solve disables "Save solution"; redoing enables it.
    QCOMPARE(actionOf(form, "undo")->text(), QString("Undo simplex method"));
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!saveSolution->isEnabled());
    QVERIFY(s.Memo1.lines().empty());
    press(grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(saveSolution->isEnabled());

    // Typing that keeps the tableau keeps the list; typing a new problem
    // empties it and disables "Save solution".
    typeAt(grid, 0, 4, "0.33");
    QCOMPARE(lines(s), (QStringList{"x[3]=2", "x[2]=6", "x[1]=2"}));
    typeAt(grid, 0, 1, "5");
    QVERIFY(s.Memo1.lines().empty());
    QVERIFY(!saveSolution->isEnabled());
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(lines(s), (QStringList{"x[3]=2", "x[2]=6", "x[1]=2"}));

    // So does a change of size.
    auto* arrows = form.findChild<window::UpDown*>("UpDownS");
    arrows->setFocus();
    QTest::keyClick(arrows, Qt::Key_Up);
    QTRY_COMPARE(s.UpDownS.storedPosition(), 6);
    QVERIFY(s.Memo1.lines().empty());
    QVERIFY(!saveSolution->isEnabled());
    press(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(lines(s), (QStringList{"x[3]=2", "x[2]=6", "x[1]=2"}));

    // A load empties it too.
    const QString other = folder.filePath("other.txt");
    {
      QFile out(other);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write("max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
    }
    answering([&] { form.findChild<QPushButton*>("Button1")->click(); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(other);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QVERIFY(s.Memo1.lines().empty());
    QVERIFY(!saveSolution->isEnabled());
  }

  void theHistoryDropsItsOldestEntriesBeyondItsBound() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    window::Teaching* teaching = teachingOf(form);
    QUndoStack* stack = teaching->undoStack();
    putWyndor(form);
    solve(form);
    const std::size_t oneSolve = teaching->historyBytes();
    QVERIFY(oneSolve > 0);

    // A bound of about two solves: the oldest entries go, the newest stay.
    teaching->setHistoryLimit(oneSolve * 2);
    std::vector<teach::SheetState> states;
    for (int k = 0; k < 6; ++k) {
      pivotByKeys(form, 1, 4);  // x4 into row 1 and back out, in turn
      states.push_back(teach::capture(s));
      QVERIFY(teaching->historyBytes() <= oneSolve * 2);
    }
    QVERIFY(stack->count() < 2 + 1 + 6);  // the typing, two steps and six pivots did not all stay
    QVERIFY(stack->count() >= 2);
    // What stays still undoes and redoes, point by point.
    QWidget* grid = gridOf(form, "StringGrid1");
    const int kept = stack->count();
    for (int k = 1; k < kept && k < 6; ++k) {
      press(grid, Qt::Key_Z, Qt::ControlModifier);
      QVERIFY(teach::capture(s) == states[static_cast<std::size_t>(5 - k)]);
    }
    while (stack->canRedo()) press(grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(teach::capture(s) == states.back());

    // Each entry holds its own change: a long run of pivots grows the
    // history by about one tableau each, not by all the pivots before it.
    teaching->setHistoryLimit(std::size_t{64} << 20);
    const std::size_t before = teaching->historyBytes();
    for (int k = 0; k < 20; ++k) pivotByKeys(form, 1, 4);
    const std::size_t perPivot = (teaching->historyBytes() - before) / 20;
    QVERIFY2(perPivot < oneSolve, qPrintable(QString("%1 bytes a pivot").arg(perPivot)));
  }

  void theFirstBoxSaysWhenTheSheetIsReadAsANewProblem() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    solve(form);
    window::GridView* grid = gridOf(form, "StringGrid1");
    // One cell of the optimal tableau changed: the sheet is a new problem.
    typeAt(grid, 0, 1, "5");
    QStringList informative;
    auto note = [&] {
      if (auto* box = qobject_cast<QMessageBox*>(window::openBox())) informative << box->informativeText();
    };
    solve(form, note);
    QVERIFY(!informative.isEmpty());
    QVERIFY2(informative.front().startsWith("The sheet is read as a new problem: 1 cell differs"),
             qPrintable(informative.front()));
    for (int k = 1; k < informative.size(); ++k) QVERIFY(!informative[k].contains("new problem"));
    // A pivot after undoing back to the kept tableau: no note.
    while (teachingOf(form)->problem().typedSince) press(grid, Qt::Key_Z, Qt::ControlModifier);
    informative.clear();
    goTo(grid, 0, 4);
    answering([&] { QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier); }, note);
    QCOMPARE(informative.size(), 1);
    QVERIFY(!informative.front().contains("new problem"));
  }

  void aLongNumberKeepsEveryDigitFromFileToFile() {
    QTemporaryDir folder;
    const QString path = folder.filePath("long.txt");
    {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write("min\n2 3\n-0.333333333333333333333 -1 0 0\n1 1 1 4\n2 1 0 6\n3 1\n");
    }
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    answering([&] { form.findChild<QPushButton*>("Button1")->click(); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(s.StringGrid3.cell(1, 0), std::string("-0.333333333333333333333"));
    // The fractions view and back keep it whole.
    actionOf(form, "fractions")->trigger();
    QCOMPARE(s.StringGrid3.cell(1, 0), std::string("-0.333333333333333333333"));
    QCOMPARE(s.StringGrid3.cell(2, 0), std::string("-1"));
    actionOf(form, "fractions")->trigger();
    QCOMPARE(s.StringGrid3.cell(1, 0), std::string("-0.333333333333333333333"));

    const QString saved = folder.filePath("saved.txt");
    answering([&] { form.findChild<QPushButton*>("Button2")->click(); }, {}, [&](QFileDialog* dialog) {
      dialog->selectFile(saved);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).startsWith("min\n2 3\n-0.333333333333333333333 -1 0 0\n"));

    // The solve reads the exact value.
    solve(form);
    QVERIFY(teachingOf(form)->problem().kept);
    QCOMPARE(teachingOf(form)->problem().kept->c[0].get_str(),
             std::string("-333333333333333333333/1000000000000000000000"));
    QCOMPARE(s.Edit1.text(), std::string("-2.66666666666667"));
  }
};

QTEST_MAIN(TeachingWindowTest)
#include "teaching_window_test.moc"
