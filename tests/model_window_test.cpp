// The window's solve settings: the pivot rule in the grids' context menu,
// kept in QSettings, followed by "Simplex method".
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QUndoStack>

#include "core/error.h"
#include "window/message_box.h"
#include "window/form.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/model_session.h"
#include "window/new_problem_dialog.h"
#include "window/solve_settings.h"
#include "window/teaching.h"
#include "window_fixture.h"

using window::TForm1;

namespace {

// Closes every message box while `action` runs, calling `onBox` while each is open.
void answering(const std::function<void()>& action, const std::function<void()>& onBox) {
  // `action` may not return until its box is closed, so the click has to come from a timer started
  // beforehand, which fires inside the box's own event loop. The timer is local: polling ends with
  // this call, and the lambda's references to locals are not used after it.
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(window::openBox());
    if (!box || !box->isVisible()) return;
    // Other dialogs are left alone. Without the name check, "New problem…" or any other open
    // dialog would have its first button pressed.
    if (box->objectName() != "MessageBox" && box->objectName() != "ErrorBox") return;
    // The callback has to come before the click, while the sheet still shows the step that the box
    // reports.
    if (onBox) onBox();
    // Presses the first push button among the box's children, whatever its label; `front()` needs
    // the box to have at least one.
    box->findChildren<QPushButton*>().front()->click();
  });
  timer.start();
  action();
}

// max 3 x1 + 2 x2; 10 x1 + x2 + x3 = 20, 10 x1 + x2 + x4 = 30; basis x3, x4.
// The largest coefficient takes x1 first, steepest edge x2 (9/201 < 4/3).
void putLongEdge(TForm1& form) {
  // Fills the sheet cell by cell, as typing would. `setCell` takes the column first, then the row:
  // the objective is row 0 of StringGrid3, the constraints start at row 1, and StringGrid2 holds
  // the number of each row's basic variable, so row 1 gets "3" and row 2 gets "4".
  sheet::Sheet& s = form.sheet();
  sheet::ChangeMatrix(s, 2, 4);
  s.RadioGroup1.setItemIndex(1);
  s.Edit1.setText("0");
  const char* c[] = {"3", "2", "0", "0"};
  // The fifth entry of each row is the right-hand side, which goes to StringGrid4 and not to the
  // coefficient grid.
  const char* a[2][5] = {{"10", "1", "1", "0", "20"}, {"10", "1", "0", "1", "30"}};
  for (int j = 1; j <= 4; ++j) s.StringGrid3.setCell(j, 0, c[j - 1]);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 4; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
    s.StringGrid4.setCell(0, i, a[i - 1][4]);
    s.StringGrid2.setCell(0, i, std::to_string(i + 2));
  }
  // The cells were set straight on the sheet, so the window has to be told to take them as the
  // user's typing. One call covers the whole batch of changes.
  form.findChild<window::Teaching*>()->recordTyping();
}

// The variable that entered at the first "Steps" box.
QString firstEntering(TForm1& form) {
  // Row 1 is where to look because the entering variable replaces x3 under both rules: for x1 the
  // ratios are 20/10 = 2 and 30/10 = 3, for x2 they are 20 and 30. The later boxes find `entered`
  // filled and leave it alone; with no box the result is an empty string.
  QString entered;
  answering([&] { form.findChild<QPushButton*>("Button3")->click(); },
            [&] {
              if (entered.isEmpty()) entered = QString::fromStdString(form.sheet().StringGrid2.cell(0, 1));
            });
  return entered;
}

// The boxes' texts while `action` runs, and what `onBox` saw at each.
QStringList boxTexts(const std::function<void()>& action, const std::function<void()>& onBox = {}) {
  // Works as `answering` does, but also records one text per box in the order they appear. An
  // empty list therefore means that `action` opened no box with either of the two names.
  QStringList texts;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(window::openBox());
    if (!box || !box->isVisible()) return;
    if (box->objectName() != "MessageBox" && box->objectName() != "ErrorBox") return;
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      // A step's box: its text, and the phase its informative line names.
      const QRegularExpression phase(", phase (\\d)");
      const QRegularExpressionMatch found = phase.match(message->informativeText());
      // "Steps" with ", phase 1" in its informative text is recorded as "Steps (phase 1)"; a box
      // that names no phase keeps its bare text, as in the Big M runs.
      texts << message->text() + (found.hasMatch() ? " (phase " + found.captured(1) + ")" : QString());
    } else {
      // A box that is no QMessageBox has no `text()`, so its message is read from its label named
      // "text".
      texts << box->findChild<QLabel*>("text")->text();
    }
    if (onBox) onBox();
    box->findChildren<QPushButton*>().front()->click();
  });
  timer.start();
  action();
  return texts;
}

// Runs `action`, which opens "New problem…", and `withDialog` on the dialog
// each time it is found open; `withDialog` returns false to leave it alone.
void withNewProblemDialog(const std::function<void()>& action,
                          const std::function<bool(window::NewProblemDialog*)>& withDialog) {
  // The dialog is modal, so it too is driven by a timer from inside its event loop. `withDialog`
  // must get the dialog closed in the end, by OK or `reject()`, or `action` does not return.
  QTimer timer;
  timer.setInterval(5);
  // Keeps a tick from entering `withDialog` a second time if something it does runs the event loop
  // while the first call is still going.
  bool busy = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<window::NewProblemDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || busy) return;
    busy = true;
    // True keeps the timer running, so a dialog that stays open is visited again on a later tick.
    // The error test needs this: it sends a bad text on the first visit and reads the message on
    // the second.
    if (!withDialog(dialog)) timer.stop();
    busy = false;
  });
  timer.start();
  action();
}

// Finds OK by its standard role, not by its caption. The dialog must contain a QDialogButtonBox,
// since the pointer is used unchecked.
QPushButton* okOf(QDialog* dialog) {
  return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// Names of the first `n` variable columns. Sections count from 1 here because x1 stands in the
// model's column 1, not 0.
QStringList headers(TForm1& form, int n) {
  QStringList out;
  // As the view shows them (and a screen reader reads them).
  auto* grid = form.findChild<window::GridView*>("StringGrid1");
  for (int k = 1; k <= n; ++k) out << grid->model()->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
  return out;
}

// The objective's coefficients followed by the objective value from Edit1, so six columns give
// seven strings. The column count is read from UpDownS at the time of the call.
QStringList objectiveRow(TForm1& form) {
  QStringList out;
  sheet::Sheet& s = form.sheet();
  for (int j = 1; j <= s.UpDownS.position(); ++j) out << QString::fromStdString(s.StringGrid3.cell(j, 0));
  out << QString::fromStdString(s.Edit1.text());
  return out;
}

// The result list as shown in Memo1, one string per line; it is empty before a solve and again
// after the solve is undone.
QStringList listOf(TForm1& form) {
  QStringList out;
  for (const auto& line : form.sheet().Memo1.lines()) out << QString::fromStdString(line);
  return out;
}

// The model most tests share. Its standard form has slacks s1 and s2, surplus e1 and artificial
// a1, with s1, s2, a1 as the starting basis. The optimum is x1 = 4, x2 = 6 with z = 12 + 30 = 42
// and e1 = 12 + 12 - 18 = 6.
constexpr const char* kGreater = "max z = 3x1 + 5x2\nsubject to\n  x1 <= 4\n  2x2 <= 12\n  3x1 + 2x2 >= 18\n";

// Types a model into "New problem…" and takes it.
void newProblem(TForm1& form, const QString& text) {
  // Returning false after OK means that the text has to be valid: a refused model would leave the
  // dialog open with nobody to close it.
  withNewProblemDialog([&] { form.modelSession()->newProblemAction()->trigger(); },
                       [&](window::NewProblemDialog* d) {
                         d->findChild<QPlainTextEdit*>("modelText")->setPlainText(text);
                         okOf(d)->click();
                         return false;
                       });
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared. Each builds its own TForm1, so
// tests share only the stored QSettings.
class ModelWindowTest : public QObject {
  Q_OBJECT

  TestSettings settings_;

 private slots:
  // Has to come before the first form, which reads its pivot rule and artificial method from the
  // settings.
  void initTestCase() { QVERIFY(settings_.use()); }
  // Qt Test calls this before each test function. The tests store choices such as "big-m", which
  // would otherwise change the method, and so the expected boxes, of the tests that follow.
  void init() { TestSettings::clear(); }

  void thePivotRuleIsInEveryGridsMenuAndReadAsSuch() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAction* largest = form.solveSettings()->largestCoefficientAction();
    QAction* steepest = form.solveSettings()->steepestEdgeAction();
    QCOMPARE(largest->text(), QString("Pivot rule: Largest coefficient"));
    QCOMPARE(steepest->text(), QString("Pivot rule: Steepest edge"));
    QVERIFY(largest->isCheckable() && steepest->isCheckable());
    QVERIFY(largest->isChecked() && !steepest->isChecked());  // the textbook rule by default
    for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
      auto* grid = form.findChild<window::GridView*>(name);
      QMenu* menu = form.gridMenu(grid);
      // Compares pointers, not captions: the four menus hold the same two actions, so a rule
      // chosen in one menu is checked in the others as well.
      QVERIFY2(menu->actions().contains(largest) && menu->actions().contains(steepest), name);
    }
    // From the keyboard: Shift+F10 on the objective grid, as a screen reader hears it.
    auto* grid = form.findChild<window::GridView*>("StringGrid3");
    // The keys are sent from the callback, because the menu has to open while `readMenu` is at
    // work; focus goes to the grid first.
    const QStringList read = readMenu(form.gridMenu(grid), [&] {
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    });
    QVERIFY2(read.contains("Pivot rule: Largest coefficient") && read.contains("Pivot rule: Steepest edge"),
             qPrintable(read.join(", ")));
  }

  void simplexMethodFollowsTheRuleAndTheRuleIsKept() {
    {
      // The inner scope destroys this form before the next one is built, so the second can learn
      // the rule only from QSettings.
      TForm1 form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      putLongEdge(form);
      QCOMPARE(firstEntering(form), QString("1"));
      QCOMPARE(QString::fromStdString(form.sheet().Edit1.text()), QString("40"));
      form.solveSettings()->steepestEdgeAction()->trigger();
      QVERIFY(form.solveSettings()->steepestEdgeAction()->isChecked());
      QVERIFY(!form.solveSettings()->largestCoefficientAction()->isChecked());
      QCOMPARE(QSettings("Simplex", "Simplex").value("solve/rule").toString(), QString("steepest-edge"));
      // The first solve has rewritten the grids with its final tableau, so the problem must be
      // entered again for the second rule to start from x3, x4.
      putLongEdge(form);
      QCOMPARE(firstEntering(form), QString("2"));
      QCOMPARE(QString::fromStdString(form.sheet().Edit1.text()), QString("40"));  // the same optimum by another road
    }
    // The next start reads the rule back.
    TForm1 again;
    QVERIFY(again.solveSettings()->steepestEdgeAction()->isChecked());
    QCOMPARE(again.tableau().pricing, tableau::Pricing::SteepestEdge);
    again.solveSettings()->largestCoefficientAction()->trigger();
    QCOMPARE(QSettings("Simplex", "Simplex").value("solve/rule").toString(), QString("largest-coefficient"));
  }

  void theDialogNamesTheErrorStaysOpenAndKeepsItsText();
  void twoPhaseStepByStepWithTheModelsNames();
  void bigMFromTheMenuShowsAPlusBM();
  void theFractionsViewRewritesAModelsTableauAndList();
  void aSheetTypedOverKeepsTodaysMethodAndItsHeaders();
  void loadProblemReadsLpAndMps();
  void pivotHereOnAModelAndTheSolveGoesOn();
  void checkTableauComparesWithTheModelsTableau();
  void aRedundantRowLeavesTheGrids();
  void noFeasiblePointMarksTheArtificialsRows();
};

// --- "New problem…" -----------------------------------------------------------

void ModelWindowTest::theDialogNamesTheErrorStaysOpenAndKeepsItsText() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QAction* action = form.modelSession()->newProblemAction();
  QCOMPARE(action->text(), QString("New problem…"));
  QCOMPARE(action->shortcut(), QKeySequence("Ctrl+N"));
  QVERIFY(form.gridMenu(form.findChild<window::GridView*>("StringGrid1"))->actions().contains(action));
  int seen = 0;
  QString error;
  int cursorLine = -1, cursorColumn = -1;
  QStringList names;
  QString kept;
  withNewProblemDialog(
      [&] {
        // The window has to be active for its Ctrl+N shortcut to answer a key sent to the grid.
        form.activateWindow();
        QTest::keyClick(form.findChild<window::GridView*>("StringGrid1"), Qt::Key_N, Qt::ControlModifier);
      },
      [&](window::NewProblemDialog* d) {
        auto* text = d->findChild<QPlainTextEdit*>("modelText");
        auto* label = d->findChild<QLabel*>("error");
        // First visit: send a text with an error and ask for another visit. Second visit: read
        // what the refusal left behind, then send a valid model.
        if (++seen == 1) {
          // What a screen reader names.
          names << text->accessibleName() << d->findChild<QComboBox*>("artificialMethod")->accessibleName()
                << label->accessibleName();
          text->setPlainText("max z = 3x1 + 5x2\nx1 <= 4\n3x1 + 2x2 >> 18\n");
          okOf(d)->click();
          return true;
        }
        if (seen == 2) {
          // Still open, with the text, the error and the cursor at its place.
          error = label->text();
          const QTextCursor cursor = text->textCursor();
          cursorLine = cursor.blockNumber() + 1;
          cursorColumn = cursor.positionInBlock() + 1;
          kept = text->toPlainText();
          d->findChild<QPlainTextEdit*>("modelText")->setPlainText(kGreater);
          okOf(d)->click();
          return false;
        }
        return false;
      });
  // Exactly two visits: the first OK left the dialog open and the second closed it.
  QCOMPARE(seen, 2);
  QCOMPARE(names, (QStringList{"Model", "Artificial variables", "Error"}));
  QCOMPARE(kept, QString("max z = 3x1 + 5x2\nx1 <= 4\n3x1 + 2x2 >> 18\n"));
  QCOMPARE(error, QString("Line 3, column 12: expected a number or a variable"));
  QCOMPARE(cursorLine, 3);
  QCOMPARE(cursorColumn, 12);
  // The standard form on the sheet, named.
  sheet::Sheet& s = form.sheet();
  QCOMPARE(s.UpDownR.position(), 3);
  QCOMPARE(s.UpDownS.position(), 6);
  QCOMPARE(headers(form, 6), (QStringList{"x1", "x2", "s1", "s2", "e1", "a1"}));
  // Row 3 is the ">=" row. Its basic variable is a1, column 6, and its surplus e1 stands in column
  // 5 with coefficient -1.
  QCOMPARE(QString::fromStdString(s.StringGrid2.cell(0, 3)), QString("6"));
  QCOMPARE(QString::fromStdString(s.StringGrid1.cell(5, 3)), QString("-1"));
  // The text is there again for the next model.
  QString again;
  withNewProblemDialog([&] { action->trigger(); },
                       [&](window::NewProblemDialog* d) {
                         again = d->text();
                         d->reject();
                         return false;
                       });
  QCOMPARE(again, QString(kGreater));
  // A model too wide for the sheet is refused in the dialog.
  QString wide = "max x1\n";
  // Eleven ">=" rows need a surplus and an artificial each: 2 + 11 + 11 = 24 columns.
  for (int i = 1; i <= 11; ++i) wide += QString("x1 + x2 >= %1\n").arg(i);
  withNewProblemDialog([&] { action->trigger(); },
                       [&](window::NewProblemDialog* d) {
                         d->findChild<QPlainTextEdit*>("modelText")->setPlainText(wide);
                         okOf(d)->click();
                         // The message is read after the click and before `reject()`, which is
                         // what ends the dialog here, as OK was refused.
                         error = d->findChild<QLabel*>("error")->text();
                         d->reject();
                         return false;
                       });
  QVERIFY2(error.startsWith("The standard form needs 24 columns"), qPrintable(error));
  QCOMPARE(form.sheet().UpDownS.position(), 6);  // unchanged
}

void ModelWindowTest::twoPhaseStepByStepWithTheModelsNames() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  newProblem(form, kGreater);
  QStringList firstRow;
  const QStringList boxes = boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); },
                                     [&] {
                                       if (firstRow.isEmpty()) firstRow = objectiveRow(form);
                                     });
  // The largest coefficient takes x1 into row 1 (4/1 < 18/3), then x2 into row 3 (6/2 < 12/2),
  // which drives a1 out and ends phase 1. Phase 2 brings s1 and then e1 into row 2. That is four
  // pivots for five boxes; the Big M run shows four boxes for the same path.
  QCOMPARE(boxes, (QStringList{"Steps (phase 1)", "Steps (phase 1)", "Steps (phase 2)", "Steps (phase 2)",
                               "Steps (phase 2)"}));
  // Phase 1's own row after its first step: w = 6.
  QCOMPARE(firstRow, (QStringList{"0", "2", "-3", "0", "-1", "0", "6"}));
  QCOMPARE(listOf(form), (QStringList{"x[1]=4  x1", "x[5]=6  e1", "x[2]=6  x2"}));
  QCOMPARE(QString::fromStdString(form.sheet().Edit1.text()), QString("42"));
  QCOMPARE(headers(form, 6), (QStringList{"x1", "x2", "s1", "s2", "e1", "a1"}));
  // Pressed again on its end: no step, the same list.
  QCOMPARE(boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); }), QStringList{});
  QCOMPARE(listOf(form), (QStringList{"x[1]=4  x1", "x[5]=6  e1", "x[2]=6  x2"}));
  // One undo entry takes the solve back to the standard form.
  form.findChild<window::Teaching*>()->undo();
  // "6" is a1 back in row 3, so the single undo has reversed the whole run of pivots and not just
  // the last one.
  QCOMPARE(QString::fromStdString(form.sheet().StringGrid2.cell(0, 3)), QString("6"));
  QVERIFY(form.sheet().Memo1.lines().empty());
}

void ModelWindowTest::theFractionsViewRewritesAModelsTableauAndList() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  newProblem(form, "max z = x1 + x2\n2x1 + x2 <= 4\nx1 + 2x2 <= 3\nx1 + x2 >= 1\n");
  // The texts are not needed here; `boxTexts` serves to press the boxes away so that the solve can
  // finish.
  boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); });
  const sheet::Sheet& s = form.sheet();
  // Both "<=" rows bind: x1 = 5/3 and x2 = 2/3, so z = 7/3. The decimal view shows it with 15
  // significant digits, and the second trigger below must bring back the same digits.
  QCOMPARE(s.Edit1.text(), std::string("2.33333333333333"));
  QAction* fractions = form.findChild<QAction*>("fractions");
  fractions->trigger();
  QCOMPARE(s.Edit1.text(), std::string("7/3"));
  QVERIFY2(listOf(form).join(' ').contains("=5/3  x1"), qPrintable(listOf(form).join(' ')));
  fractions->trigger();
  QCOMPARE(s.Edit1.text(), std::string("2.33333333333333"));
  QVERIFY(listOf(form).join(' ').contains("=1.66666666666667  x1"));
  // Still the model's sheet: "Save solution" writes its solve.
  QVERIFY(form.findChild<QPushButton*>("Button5")->isEnabled());
}

void ModelWindowTest::bigMFromTheMenuShowsAPlusBM() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QAction* bigM = form.modelSession()->bigMAction();
  QCOMPARE(bigM->text(), QString("Artificial variables: Big M"));
  QVERIFY(form.modelSession()->twoPhaseAction()->isChecked());
  QVERIFY(form.gridMenu(form.findChild<window::GridView*>("StringGrid3"))->actions().contains(bigM));
  bigM->trigger();
  QCOMPARE(QSettings("Simplex", "Simplex").value("solve/artificial").toString(), QString("big-m"));
  newProblem(form, kGreater);
  QCOMPARE(form.modelSession()->method(), tableau::ArtificialMethod::BigM);  // the dialog shows the choice
  QStringList firstRow;
  const QStringList boxes = boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); },
                                     [&] {
                                       if (firstRow.isEmpty()) firstRow = objectiveRow(form);
                                     });
  QCOMPARE(boxes, (QStringList{"Steps", "Steps", "Steps", "Steps"}));
  // With a1 = 18 - 3x1 - 2x2 + e1, z - M·a1 starts as -18M + (3 + 3M)x1 + (5 + 2M)x2 - M·e1.
  // Putting x1 = 4 - s1 into it gives this row, with the value 12 - 6M.
  QCOMPARE(firstRow, (QStringList{"0", "5 + 2M", "-3 - 3M", "0", "-M", "0", "12 - 6M"}));
  QCOMPARE(QString::fromStdString(form.sheet().Edit1.text()), QString("42"));
  // The next start keeps the choice.
  TForm1 again;
  QVERIFY(again.modelSession()->bigMAction()->isChecked());
}

void ModelWindowTest::aSheetTypedOverKeepsTodaysMethodAndItsHeaders() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  newProblem(form, "max z = x1 + x2\nx1 <= 2\nx2 <= 3\n");
  QCOMPARE(headers(form, 4), (QStringList{"x1", "x2", "s1", "s2"}));
  form.sheet().StringGrid4.setCell(0, 1, "5");  // typed over: a new problem
  // From here the sheet no longer counts as the model's: the solve shows boxes without a phase,
  // the list loses its names and the headers turn to x1 to x4. The typed 5 replaces the limit of 2
  // on x1.
  form.findChild<window::Teaching*>()->recordTyping();
  const QStringList boxes = boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); });
  QCOMPARE(boxes, (QStringList{"Steps", "Steps"}));
  QCOMPARE(listOf(form), (QStringList{"x[1]=5", "x[2]=3"}));
  QCOMPARE(headers(form, 4), (QStringList{"x1", "x2", "x3", "x4"}));
}

void ModelWindowTest::loadProblemReadsLpAndMps() {
  QTemporaryDir folder;
  const QString lp = folder.filePath("m.lp");
  QFile file(lp);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("Minimize\n cost: 2 x + 3 y\nSubject To\n c1: x + y >= 4\n c2: x + 3 y >= 6\nEnd\n");
  // Closed before the window opens it, so that the buffered text is on disk.
  file.close();
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.openFile(lp.toStdString());
  QCOMPARE(headers(form, 6), (QStringList{"x", "y", "e1", "e2", "a1", "a2"}));
  // Save input: the feasible set without the artificials, to LP only.
  const QString saved = folder.filePath("saved.lp");
  form.modelSession()->saveInputTo(saved.toStdString());
  QFile back(saved);
  QVERIFY(back.open(QIODevice::ReadOnly));
  const QString lpText = QString::fromUtf8(back.readAll());
  // The saved file uses column numbers and not the model's names: x3 is e1, which makes c1 an
  // equation, and x5 would be a1.
  QVERIFY2(lpText.contains("c1: 1 x1 + 1 x2 - 1 x3 = 4") && !lpText.contains("x5"), qPrintable(lpText));
  bool refused = false;
  // An extension other than the two must be refused by an exception before a file is created,
  // which the check after it confirms.
  try {
    form.modelSession()->saveInputTo(folder.filePath("saved.txt").toStdString());
  } catch (const core::Error& e) {
    refused = QString::fromStdString(e.message()).contains("save to .lp or .mps");
  }
  QVERIFY(refused);
  QVERIFY(!QFile::exists(folder.filePath("saved.txt")));
  boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); });
  // The two constraints meet at x = 3, y = 1, so the cost is 2·3 + 3·1 = 9.
  QCOMPARE(QString::fromStdString(form.sheet().Edit1.text()), QString("9"));
  QCOMPARE(listOf(form), (QStringList{"x[1]=3  x", "x[2]=1  y"}));
}

// Pivot here on StringGrid1's entry (row, col); the boxes it showed.
QStringList pivotAt(TForm1& form, int row, int col) {
  auto* grid = form.findChild<window::GridView*>("StringGrid1");
  grid->setCurrentIndex(grid->model()->index(row - 1, col));
  return boxTexts([&] { form.findChild<QAction*>("pivotHere")->trigger(); });
}

void ModelWindowTest::pivotHereOnAModelAndTheSolveGoesOn() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  newProblem(form, kGreater);
  // x2 does not occur in x1 <= 4, so its entry in row 1 is 0.
  QCOMPARE(pivotAt(form, 1, 2), QStringList{"The pivot entry is zero."});
  QCOMPARE(pivotAt(form, 1, 1), QStringList{"Pivot on row 1, x1: the method's own choice."});
  // Phase 1's row after the pivot, the names kept.
  QCOMPARE(objectiveRow(form), (QStringList{"0", "2", "-3", "0", "-1", "0", "6"}));
  QCOMPARE(headers(form, 6), (QStringList{"x1", "x2", "s1", "s2", "e1", "a1"}));
  // Row 2 sets x2 = 12/2 = 6. Row 3 then has 2·x2 with a right-hand side of 6, which becomes 6 -
  // 2·6 = -6.
  QCOMPARE(pivotAt(form, 2, 2),
           QStringList{"Pivot on row 2, x2: the right-hand side of row 3 is now negative: this tableau is not feasible."});
  form.findChild<window::Teaching*>()->undo();  // back to the first pivot's tableau
  QCOMPARE(objectiveRow(form), (QStringList{"0", "2", "-3", "0", "-1", "0", "6"}));
  // Bringing s1 back into row 1 undoes the gain: w rises from 6 to 6 + 3·4 = 18.
  QCOMPARE(pivotAt(form, 1, 3), QStringList{"Pivot on row 1, s1: the objective gets worse."});
  form.findChild<window::Teaching*>()->undo();
  // "Simplex method" goes on from the user's pivot: one phase-1 step left.
  const QStringList boxes = boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); });
  QCOMPARE(boxes, (QStringList{"Steps (phase 1)", "Steps (phase 2)", "Steps (phase 2)", "Steps (phase 2)"}));
  QCOMPARE(listOf(form), (QStringList{"x[1]=4  x1", "x[5]=6  e1", "x[2]=6  x2"}));
  QVERIFY(form.findChild<QPushButton*>("Button5")->isEnabled());
}

void ModelWindowTest::checkTableauComparesWithTheModelsTableau() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  auto check = [&] { return boxTexts([&] { form.findChild<QAction*>("checkTableau")->trigger(); }); };
  form.modelSession()->bigMAction()->trigger();
  newProblem(form, kGreater);
  QCOMPARE(pivotAt(form, 1, 1), QStringList{"Pivot on row 1, x1: the method's own choice."});
  // Three rows and the objective row, each with six coefficients and a right-hand side or value: 4
  // · 7 = 28.
  QCOMPARE(check(), QStringList{"All 28 cells are right."});
  // A typed a + bM with a wrong M part, and one written another way that is right.
  sheet::Sheet& s = form.sheet();
  // The right entry is 5 + 2M, so this is the one cell counted as different. The next is compared
  // by value, so the missing spaces do not count.
  s.StringGrid3.setCell(2, 0, "5 + 3M");
  s.StringGrid3.setCell(3, 0, "-3-3M");
  form.findChild<window::Teaching*>()->recordTyping();
  QCOMPARE(check(), QStringList{"1 of 28 cells differ from the tableau in this basis."});
  // Two-phase: phase 1's own row is what the check compares with.
  form.modelSession()->twoPhaseAction()->trigger();
  newProblem(form, kGreater);
  QCOMPARE(pivotAt(form, 1, 1), QStringList{"Pivot on row 1, x1: the method's own choice."});
  // After this pivot w has 2 for x2, while z = 12 + 5x2 - 3s1 has 5. A check against z would let
  // this pass.
  s.StringGrid3.setCell(2, 0, "5");  // z's entry, not w's
  form.findChild<window::Teaching*>()->recordTyping();
  QCOMPARE(check(), QStringList{"1 of 28 cells differ from the tableau in this basis."});
  // The undo history holds the user's changes only: load, pivot, typing.
  QCOMPARE(form.findChild<window::Teaching*>()->undoStack()->count(), 6);
}

void ModelWindowTest::aRedundantRowLeavesTheGrids() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // The second equation is twice the first, so once phase 1 is over its row carries nothing. The
  // optimum is x1 = 3, x2 = 1 with z = 3 + 2 = 5.
  newProblem(form, "min z = x1 + 2x2\nx1 + x2 = 4\n2x1 + 2x2 = 8\nx1 <= 3\n");
  QCOMPARE(form.sheet().UpDownR.position(), 3);
  int rowsAtLastBox = 0;
  boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); },
           [&] { rowsAtLastBox = form.sheet().UpDownR.position(); });
  QCOMPARE(rowsAtLastBox, 2);
  QCOMPARE(form.sheet().UpDownR.position(), 2);
  QCOMPARE(QString::fromStdString(form.sheet().Edit1.text()), QString("5"));
  QCOMPARE(listOf(form).size(), 2);
  // The grid's former third row must not keep its old basis number.
  QVERIFY(form.sheet().StringGrid2.cell(0, 3).empty());
}

void ModelWindowTest::noFeasiblePointMarksTheArtificialsRows() {
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // With x1 <= 2 and x2 <= 1 the sum reaches 3 at most, so a1 cannot fall below 1 and phase 1 ends
  // above zero.
  newProblem(form, "min z = x1 + x2\nx1 + x2 >= 4\nx1 <= 2\nx2 <= 1\n");
  boxTexts([&] { form.findChild<QPushButton*>("Button3")->click(); });
  QCOMPARE(listOf(form), QStringList{"No optimal solution"});
  auto* basis = static_cast<window::GridModel*>(form.findChild<window::GridView*>("StringGrid2")->model());
  // a1 stays basic in row 1, the row of x1 + x2 >= 4.
  QCOMPARE(QString::fromStdString(form.sheet().StringGrid2.cell(0, 1)), QString("6"));
  // `mark` takes column and row as the sheet does, so (0, 1) is row 1; `index` below takes the
  // model's row first, counted from 0, and (0, 0) is the same cell.
  QCOMPARE(basis->mark(0, 1), window::Mark::Key);
  QCOMPARE(basis->mark(0, 2), window::Mark::None);
  QCOMPARE(basis->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(),
           QString("row of an artificial still positive: no feasible point"));
}

// Supplies `main` with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ModelWindowTest)
#include "model_window_test.moc"
