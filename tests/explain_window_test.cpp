// The window explaining itself, as a user meets it: the words of each
// "Steps" box and where it stands, the objective row's convention, columns
// that fit their numbers and grids that grow with the window, the focused
// grid's current cell, Delete and the spinners' keys, the error box's hints,
// help on F1 and the question before closing. Runs on the offscreen
// platform, with the settings in a temporary folder.
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <functional>

#include "tableau/display.h"
#include "teach/step_text.h"
#include "window/box_place.h"
#include "window/form.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/help.h"
#include "window/message_box.h"
#include "window/teaching.h"
#include "wyndor_sheet.h"
#include "window_fixture.h"

using window::TForm1;

namespace {

// A copy of what a message box showed while it was open. The values are taken before the box is
// answered, so tests can compare them after it has closed or been filled with another message.
// Boxes are recorded by aggregate initialisation, so the order of the fields matters.
struct SeenBox {
  QString name;
  QString text;
  QString informative;
  QString details;
  // Includes the window's border and title bar, in screen coordinates, so it can be compared with
  // the screen's area and with rectangles from onScreen.
  QRect frame;
  // Captions without the '&' that marks a keyboard shortcut.
  QStringList buttons;
};

// Answers every modal box while `action` runs: records it, then presses the
// button `press` names ("OK" when it names none), or answers a file dialog
// with `onDialog`.
std::vector<SeenBox> answering(const std::function<void()>& action,
                               const std::function<QString(const SeenBox&)>& press = {},
                               const std::function<void(QFileDialog*)>& onDialog = {}) {
  // The timer's lambda holds references to this list and to the callbacks. The timer is local too,
  // so it stops before those references end.
  std::vector<SeenBox> seen;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // A modal box runs its own event loop inside `action`, so the timer still ticks while `action`
    // is blocked there. Each tick deals with at most one box.
    QWidget* modal = window::openBox();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      // File dialogs are not added to `seen`, so a test that saves a file counts only its message
      // boxes. Without `onDialog` the dialog is cancelled, since an unanswered one would block the
      // test.
      if (onDialog) onDialog(dialog);
      else dialog->reject();
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A box that exists but is not yet on the screen is left for a later tick, so its frame is
    // read only once it is shown.
    if (!box || !box->isVisible()) return;
    SeenBox b{box->objectName(), box->text(), box->informativeText(), box->detailedText(), box->frameGeometry(), {}};
    for (QAbstractButton* button : box->buttons()) b.buttons << button->text().remove('&');
    seen.push_back(b);
    // Called while the box is still open, once for each recorded box. A callback can therefore
    // read the state of the window behind it, and what it collects lines up index by index with
    // `seen`.
    const QString name = press ? press(b) : QString("OK");
    for (QAbstractButton* button : box->buttons()) {
      if (button->text().remove('&') == (name.isEmpty() ? QString("OK") : name)) {
        button->click();
        return;
      }
    }
    // Reached when no button has the wanted caption. Rejecting the box lets `action` go on, and
    // the test then fails on its own checks instead of hanging.
    box->reject();
  });
  // Must start before `action`, which does not return while a box waits for its answer. If no box
  // opens, the list comes back empty.
  timer.start();
  action();
  return seen;
}

// Cells (first ... last) of a grid on the screen.
QRect onScreen(QTableView* grid, const QModelIndex& first, const QModelIndex& last) {
  // The union of the two end cells spans the whole row or column. Clipping it to the viewport
  // leaves out cells scrolled out of sight, which a box cannot cover.
  const QRect cells = (grid->visualRect(first) | grid->visualRect(last)) & grid->viewport()->rect();
  return QRect(grid->viewport()->mapToGlobal(cells.topLeft()), cells.size());
}

}  // namespace

// Each test builds its own TForm1, so sizes, undo history and typed cells do not carry over from
// one test to the next. A slot whose name ends in _data supplies the rows for the slot of the same
// name without it.
class ExplainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots. It has to come before the first form, because
  // the path applies to QSettings objects created afterwards.
  void initTestCase() {
    // The fractions view's choice is kept in the settings: a folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
  }

  // --- each step in words -----------------------------------------------

  void eachStepsBoxSaysItsStepAndHoldsItsRatioTest() {
    TForm1 form;
    showActive(form);
    typeWyndor(form.sheet());
    struct Pivot {
      QRect row, column;
    };
    std::vector<Pivot> pivots;
    // Solving takes two pivots and so opens two boxes. The callback notes the row and column of
    // each pivot before pressing OK, because the next step moves the current cell.
    const auto seen = answering([&] { form.Button3Click(); }, [&](const SeenBox&) {
      // The pivot is the current cell of the coefficients while the box is open.
      QTableView* grid = gridOf(form, "StringGrid1");
      const QModelIndex pivot = grid->currentIndex();
      QAbstractItemModel* m = grid->model();
      pivots.push_back({onScreen(grid, m->index(pivot.row(), 0), m->index(pivot.row(), m->columnCount() - 1)),
                        onScreen(grid, m->index(0, pivot.column()), m->index(m->rowCount() - 1, pivot.column()))});
      return QString("OK");
    });
    QCOMPARE(seen.size(), std::size_t{2});
    QCOMPARE(seen[0].text, QString("Steps"));  // the message stays
    QCOMPARE(seen[0].informative, QString("Step 1, primal simplex: x2 enters, x4 leaves; pivot 2 in row 2, x2."));
    QCOMPARE(seen[1].informative, QString("Step 2, primal simplex: x1 enters, x5 leaves; pivot 3 in row 3, x1."));
    // Row 3 wins with 6 / 3 = 2 against 4 / 1 = 4 in row 1, so x5 leaves and the pivot is 3. Row 2
    // has no positive entry under x1, so it shows a dash instead of a ratio.
    QCOMPARE(seen[1].details, QString("Ratio test for x1 entering: b_i / a_i1 over the rows with a positive entry\n"
                                      "Row 1 (x3): 4 / 1 = 4\nRow 2 (x2): –\nRow 3 (x5): 6 / 3 = 2  ← minimum"));
    QVERIFY(seen[0].buttons.contains("OK"));
    QCOMPARE(seen[0].buttons.size(), 2);  // and "Show Details..."
    // Off the pivot's row and column where the screen has room, else centred.
    const QRect area = form.screen()->availableGeometry();
    for (std::size_t k = 0; k < seen.size(); ++k) {
      const QRect& box = seen[k].frame;
      const bool clear = !box.intersects(pivots[k].row) && !box.intersects(pivots[k].column);
      // Two pixels of slack, because halving an odd width or height can round the centre by one
      // pixel in each direction.
      const bool centred = (box.center() - area.center()).manhattanLength() <= 2;
      QVERIFY2(clear || centred, qPrintable(QString("box %1").arg(k + 1)));
      QVERIFY(area.contains(box));
      // Where the centred box would cover the pivot, it stands elsewhere when
      // the rule finds room.
      QRect middle(QPoint(), box.size());
      middle.moveCenter(area.center());
      const QPoint placed = window::placeBox(area, box.size(), pivots[k].row, pivots[k].column);
      // The rule is run again with the rectangles noted while the box was open, so the real box
      // must stand at exactly the point placeBox gives for them.
      QCOMPARE(box.topLeft(), placed);
      if (middle.intersects(pivots[k].row) || middle.intersects(pivots[k].column)) {
        QVERIFY2(placed != middle.topLeft() || !clear, qPrintable(QString("box %1 centred over its pivot").arg(k + 1)));
      }
    }
    // The next message of the same box says only its own text, centred.
    const auto plain = answering([&] { window::showBox(&form, window::BoxKind::Message, "plain"); });
    QCOMPARE(plain.size(), std::size_t{1});
    // Empty texts here show that the step's explanation and ratio test were cleared, and with them
    // the button for the details.
    QCOMPARE(plain[0].informative, QString());
    QCOMPARE(plain[0].details, QString());
    QCOMPARE(plain[0].buttons, QStringList{"OK"});
    QVERIFY((plain[0].frame.center() - area.center()).manhattanLength() <= 2);
  }

  // The screen is 1000 x 800, so a centred 200 x 100 box has its top left at ((1000 - 200) / 2,
  // (800 - 100) / 2) = (400, 350) and covers x 400 to 599 and y 350 to 449. An empty QRect stands
  // for no column to avoid.
  void aBoxStandsOffThePivotWhenTheScreenAllows_data() {
    QTest::addColumn<QRect>("row");
    QTest::addColumn<QRect>("column");
    QTest::addColumn<QPoint>("place");
    // (the pivot's row, its column) -> the box's top left, for a 200 x 100 box
    QTest::newRow("nothing under the centre: centred") << QRect(0, 0, 1000, 40) << QRect(0, 0, 40, 800) << QPoint(400, 350);
    // The box moves up and to the left until it just touches both bands: x = 480 - 200 = 280 and y
    // = 380 - 100 = 280.
    QTest::newRow("row and column through the centre")
        << QRect(0, 380, 1000, 40) << QRect(480, 0, 40, 800) << QPoint(280, 280);
    QTest::newRow("only the row through the centre") << QRect(0, 380, 1000, 40) << QRect() << QPoint(400, 280);
    // This row ends at x = 349, left of the centred box's edge at 400, so the box need not move
    // although their heights overlap.
    QTest::newRow("a short row, the box beside it") << QRect(100, 380, 250, 40) << QRect() << QPoint(400, 350);
    // There are 100 pixels free above the row, enough for the box's height, but the column fills x
    // 100 to 899 from top to bottom and leaves only 100 pixels on either side for a box 200 wide.
    QTest::newRow("no room anywhere: centred") << QRect(0, 100, 1000, 600) << QRect(100, 0, 800, 800) << QPoint(400, 350);
  }

  void aBoxStandsOffThePivotWhenTheScreenAllows() {
    // QFETCH finds a value by the variable's name and type, so both must match the columns added
    // in the _data slot.
    QFETCH(QRect, row);
    QFETCH(QRect, column);
    QFETCH(QPoint, place);
    QCOMPARE(window::placeBox(QRect(0, 0, 1000, 800), QSize(200, 100), row, column), place);
  }

  // --- the objective row's convention --------------------------------------

  void theObjectiveRowAndTheValueBoxSayTheirConvention() {
    TForm1 form;
    showActive(form);
    auto check = [&](bool max) {
      const QString sentence = QString::fromStdString(teach::objectiveConvention(max));
      // The wording is checked on its own first. The comparisons below would also pass if the
      // sentence and the tooltips were wrong in the same way.
      QVERIFY(sentence.contains(max ? "c_j − z_j (max)" : "z_j − c_j (min)"));
      for (const char* name : {"StringGrid3", "Edit1"}) {
        QWidget* w = form.findChild<QWidget*>(name);
        QCOMPARE(w->toolTip(), sentence);
        // The same sentence has to reach screen readers, which read the accessible description.
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description), sentence);
      }
      // A cell of the objective row says it under its own text.
      const QString tip = gridOf(form, "StringGrid3")->model()->index(0, 1).data(Qt::ToolTipRole).toString();
      QVERIFY2(tip.endsWith(sentence), qPrintable(tip));
    };
    // A new form starts with min. Switching to max and back shows that the texts follow the choice
    // in both directions.
    check(false);
    QTest::mouseClick(form.findChild<QRadioButton*>("RadioGroup1Item1"), Qt::LeftButton);  // max
    check(true);
    QTest::mouseClick(form.findChild<QRadioButton*>("RadioGroup1Item0"), Qt::LeftButton);
    check(false);
  }

  void everyControlHasATooltip() {
    TForm1 form;
    // Direct children only, which leaves out the inner parts of controls, such as viewports and
    // scroll bars. The two radio buttons sit inside their group, so they are checked separately
    // below.
    const auto controls = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    int checked = 0;
    for (QWidget* w : controls) {
      // Labels need no tooltip, and separate windows owned by the form are not controls in it.
      if (qobject_cast<QLabel*>(w) || w->isWindow()) continue;
      QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
      ++checked;
    }
    // Keeps the loop from passing because it found too little. A control added directly to the
    // form changes this number.
    QCOMPARE(checked, 17);
    for (const char* item : {"RadioGroup1Item0", "RadioGroup1Item1"}) {
      QVERIFY(!form.findChild<QWidget*>(item)->toolTip().isEmpty());
    }
  }

  // --- every number readable ------------------------------------------------

  void columnsFitTheirTextsAfterADisplayAndNarrowBack() {
    TForm1 form;
    showActive(form);
    typeWyndor(form.sheet());
    // The least column width is 30 pixels at scale 1, rounded to the nearest pixel: at a scale of
    // 1.25, 37.5 + 0.5 is cut to 38.
    const int least = static_cast<int>(30 * form.scale() + 0.5);
    QHeaderView* columns1 = gridOf(form, "StringGrid1")->horizontalHeader();
    QHeaderView* columns3 = gridOf(form, "StringGrid3")->horizontalHeader();
    QApplication::processEvents();
    for (int j = 0; j < columns1->count(); ++j) QCOMPARE(columns1->sectionSize(j), least);

    // A display writes "0.333333333333333": its column widens to show it whole.
    tableau::Tableau& t = form.tableau();
    // The sizes are set before resize, which is given nothing but the tableau to work from.
    t.numR = 3;
    t.numS = 5;
    tableau::resize(t);
    t.matrix[2][3] = 1.0 / 3;
    // Row 0 of the matrix is shown in the objective row's grid, StringGrid3, not among the
    // coefficients.
    t.matrix[0][4] = -12345.6789;
    // The basis counts from 1. Rows 1, 2 and 3 get variables 3, 4 and 5.
    for (int i = 1; i <= 3; ++i) t.basis[i] = static_cast<std::int8_t>(i + 2);
    tableau::ShowTable(t, form.sheet(), form.separator());
    QApplication::processEvents();
    window::GridView* grid1 = gridOf(form, "StringGrid1");
    QTableView* grid3 = gridOf(form, "StringGrid3");
    const int needed = grid1->fontMetrics().horizontalAdvance("0.333333333333333");
    QVERIFY2(columns1->sectionSize(3) > needed, qPrintable(QString::number(columns1->sectionSize(3))));
    QVERIFY(columns1->sectionSize(3) >= grid1->sizeHintForColumn(3));  // as wide as the style asks
    QVERIFY(columns1->sectionSize(4) >= grid3->fontMetrics().horizontalAdvance("-12345.6789"));
    // The long number in column 4 stands only in the objective row, yet both grids must widen.
    // Otherwise an objective entry would no longer stand over its coefficients.
    for (int j = 0; j < columns1->count(); ++j) QCOMPARE(columns3->sectionSize(j), columns1->sectionSize(j));
    QCOMPARE(columns1->sectionSize(1), least);

    // Short texts again: back to 30 pixels.
    t.matrix[2][3] = 1;
    t.matrix[0][4] = 2;
    tableau::ShowTable(t, form.sheet(), form.separator());
    QApplication::processEvents();
    QCOMPARE(columns1->sectionSize(3), least);
    QCOMPARE(columns3->sectionSize(4), least);
  }

  void typingKeepsTheUsersWidthsUntilTheNextDisplay() {
    TForm1 form;
    showActive(form);
    QHeaderView* columns = gridOf(form, "StringGrid1")->horizontalHeader();
    const int least = static_cast<int>(30 * form.scale() + 0.5);
    // Column 2 is made wider by hand while column 3 gets the long number, so one test can tell a
    // kept width from a refitted one.
    columns->resizeSection(2, least + 50);  // as a drag of its border does
    window::GridView* grid = gridOf(form, "StringGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 3));
    QTest::keyClick(grid, Qt::Key_1);  // opens the cell's editor, which takes the rest
    QTest::keyClicks(QApplication::focusWidget(), "23456789012345");
    QApplication::processEvents();
    // The sheet's cell takes column then row, with rows from 1; the model's index takes row then
    // column, with rows from 0. So cell(3, 1) is index(0, 3). The text has arrived although the
    // editor has not been closed with Enter.
    QCOMPARE(form.sheet().StringGrid1.cell(3, 1), std::string("123456789012345"));
    QCOMPARE(columns->sectionSize(2), least + 50);  // kept while typing
    QCOMPARE(columns->sectionSize(3), least);      // the typed column waits for a display
    // The write goes to column 1, yet columns 2 and 3 change as well: a write by the program
    // refits the columns together and drops the width set by hand.
    form.sheet().StringGrid1.setCell(1, 1, "5");  // the program writes: a display
    QApplication::processEvents();
    QCOMPARE(columns->sectionSize(2), least);
    QVERIFY(columns->sectionSize(3) > least);
  }

  void theReasonWrapsAgainWhenTheListWidens() {
    TForm1 form;
    showActive(form);
    form.sheet().Memo1.append("No optimal solution");
    form.sheet().Memo1.append("Column x1 has no positive entry: z is unbounded.");
    QApplication::processEvents();
    auto* list = form.findChild<QPlainTextEdit*>("Memo1");
    const int narrow = list->document()->blockCount();
    // Two messages give more than two blocks, so the wrapped lines are separate blocks of the
    // document. A wider list must therefore join and split them afresh, not just be laid out
    // again.
    QVERIFY(narrow > 2);
    form.resize(form.size() + QSize(600, 0));
    QApplication::processEvents();
    QVERIFY(list->width() > 400);
    QCOMPARE(list->toPlainText(),
             QString("No optimal solution\nColumn x1 has no positive entry: z is unbounded."));
  }

  void theGridsAndTheListGrowWithTheWindow() {
    TForm1 form;
    // The grids are filled before the form is shown, so the sizes noted below already belong to a
    // full 20 x 20 problem.
    sheet::ChangeMatrix(form.sheet(), 20, 20);
    for (int i = 1; i <= 20; ++i) {
      for (int j = 1; j <= 20; ++j) form.sheet().StringGrid1.setCell(j, i, "-0.123456");
    }
    showActive(form);
    QApplication::processEvents();
    QTableView* grid1 = gridOf(form, "StringGrid1");
    auto* list = form.findChild<QPlainTextEdit*>("Memo1");
    QWidget* button = form.findChild<QWidget*>("Button3");
    const QRect grid1Before = grid1->geometry();
    const QRect buttonBefore = button->geometry();
    const QRect listBefore = list->geometry();
    QVERIFY(grid1->horizontalScrollBar()->maximum() > 0);  // the design size cuts the columns

    // A window large enough: every row and column of the 20 x 20 shows.
    form.resize(form.size() + QSize(2000, 600));
    QApplication::processEvents();
    QCOMPARE(button->geometry(), buttonBefore);
    QVERIFY(grid1->height() > grid1Before.height() + 500);
    // A scroll bar whose maximum is 0 has nothing left to scroll, so the whole width of the grid
    // is in view.
    QCOMPARE(grid1->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid1->verticalScrollBar()->maximum(), 0);
    QVERIFY(list->width() > listBefore.width());  // what the grid needs not, the list gets
    QCOMPARE(list->height(), grid1->height());
    // The right-hand sides stand beside the coefficients, the list beyond them.
    QTableView* grid4 = gridOf(form, "StringGrid4");
    QVERIFY(grid4->geometry().left() > grid1->geometry().right());
    QVERIFY(list->geometry().left() > grid4->geometry().right());
    QCOMPARE(gridOf(form, "StringGrid3")->width(), grid1->width());

    // A little more room goes to the coefficients first.
    form.resize(QSize(form.minimumWidth() + 40, form.minimumHeight()));
    QApplication::processEvents();
    QCOMPARE(grid1->width(), grid1Before.width() + 40);
    QCOMPARE(list->width(), listBefore.width());
  }

  void onlyTheFocusedGridFillsItsCurrentCell() {
    TForm1 form;
    showActive(form);
    window::GridView* basis = gridOf(form, "StringGrid2");
    window::GridView* cells = gridOf(form, "StringGrid1");
    // The basis grid gets its current cell first and the focus then goes elsewhere, so the first
    // look is at a current cell in a grid without focus.
    basis->setCurrentIndex(basis->model()->index(1, 0));
    cells->setFocus();
    QApplication::processEvents();
    const QColor highlight = basis->palette().color(QPalette::Active, QPalette::Highlight);
    // Takes two pixels from a picture of the viewport, whose coordinates visualRect shares. One
    // lies 3 pixels below the cell's top edge, to miss the text in the middle; the other lies 1
    // pixel inside the left edge, on the frame.
    auto look = [&] {
      const QImage shot = basis->viewport()->grab().toImage();
      const QRect cell = basis->visualRect(basis->currentIndex());
      return std::pair{QColor(shot.pixel(cell.center().x(), cell.top() + 3)), QColor(shot.pixel(cell.left() + 1, cell.center().y()))};
    };
    const QColor base = basis->palette().color(QPalette::Active, QPalette::Base);
    auto [inside, edge] = look();
    QCOMPARE(inside, base);     // not filled
    QCOMPARE(edge, highlight);  // framed
    basis->setFocus();
    QApplication::processEvents();
    std::tie(inside, edge) = look();
    QVERIFY(inside != base);  // the focused grid fills it with the style's highlight
    // A difference below 16 per colour channel is allowed, since a style may shade its highlight a
    // little.
    QVERIFY(qAbs(inside.blue() - highlight.blue()) < 16 && qAbs(inside.red() - highlight.red()) < 16);
  }

  void aRoundedFractionEndsInAnEllipsisAndItsTooltipIsExact() {
    TForm1 form;
    showActive(form);
    tableau::Tableau& t = form.tableau();
    t.exact = tableau::ExactTableau{};
    t.exact.numR = 2;
    t.exact.numS = 2;
    // Three rows are the objective and two constraints. The four columns are numbered 0 to 3, with
    // the variables in 1 and 2 and the right-hand side in 3.
    t.exact.m.assign(3, std::vector<lp::Rational>(4));
    // Entry 0 is only a filler, because basis rows count from 1.
    t.exact.basis = {0, 1, 2};
    // Three times the denominator is 1389266880647241, one more than the numerator. The value is
    // thus 3 less about 2 in 10^15, close enough that its short form would read as a plain 3.
    lp::Rational almostThree("1389266880647240/463088960215747");
    almostThree.canonicalize();
    t.exact.m[1][1] = almostThree;
    t.exact.m[2][2] = lp::Rational(1, 3);
    t.exact.m[1][3] = 3;
    // Fills the floating-point matrix from the exact one, so the decimals view further down shows
    // the same problem.
    tableau::matrixFromExact(t);
    sheet::ChangeMatrix(form.sheet(), 2, 2);
    // The last argument chooses the view: true for fractions, false for decimals.
    tableau::ShowTable(t, form.sheet(), form.separator(), true);
    QAbstractItemModel* cells = gridOf(form, "StringGrid1")->model();
    QCOMPARE(cells->index(0, 1).data().toString(), QString("3…"));  // never "3"
    QCOMPARE(cells->index(0, 1).data(Qt::ToolTipRole).toString(), QString("1389266880647240/463088960215747"));
    QCOMPARE(cells->index(1, 2).data().toString(), QString("1/3"));
    QCOMPARE(gridOf(form, "StringGrid4")->model()->index(0, 0).data().toString(), QString("3"));
    // The decimals view: the exact value behind the rounded one.
    tableau::ShowTable(t, form.sheet(), form.separator(), false);
    QCOMPARE(cells->index(1, 2).data().toString(), QString("0.333333333333333"));
    QCOMPARE(cells->index(1, 2).data(Qt::ToolTipRole).toString(), QString("1/3"));
    // Typed over: the cell's own text.
    form.sheet().StringGrid1.setCell(2, 2, "0.5");
    // Typing over a cell drops the exact value behind it; a tooltip still saying 1/3 would
    // contradict the 0.5 in the cell.
    QCOMPARE(cells->index(1, 2).data(Qt::ToolTipRole).toString(), QString("0.5"));
  }

  // --- keys -------------------------------------------------------------------

  void deleteEmptiesTheSelectedCellsAsOneUndoEntry() {
    TForm1 form;
    showActive(form);
    typeWyndor(form.sheet());
    window::Teaching* teaching = form.findChild<window::Teaching*>();
    // Closes the typing of the problem as an entry of its own before the history is counted.
    // Otherwise it could not be told apart from the entry that Delete adds.
    teaching->recordTyping();
    QUndoStack* history = teaching->undoStack();
    const int before = history->count();
    window::GridView* grid = gridOf(form, "StringGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // Rows 0 to 2 and columns 1 to 2 of the model: six cells, which must make one history entry
    // and come back with one undo.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 1), grid->model()->index(2, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(grid, Qt::Key_Delete);
    QApplication::processEvents();
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 2; ++j) QCOMPARE(form.sheet().StringGrid1.cell(j, i), std::string());
    }
    QCOMPARE(form.sheet().StringGrid1.cell(3, 1), std::string("1"));  // outside the block: kept
    QCOMPARE(history->count(), before + 1);
    QCOMPARE(history->undoText(), QString("delete"));
    history->undo();
    QCOMPARE(form.sheet().StringGrid1.cell(1, 3), std::string("3"));
    QCOMPARE(form.sheet().StringGrid1.cell(2, 2), std::string("2"));
  }

  void upDownAndEnterInASpinnersBox() {
    TForm1 form;
    showActive(form);
    auto* box = form.findChild<QLineEdit*>("pocR");
    QTableView* basis = gridOf(form, "StringGrid2");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Up);
    // The new size may be applied a little after the key press, so the check is repeated until it
    // holds or times out. The form starts with 5 rows.
    QTRY_COMPARE(box->text(), QString("6"));
    QCOMPARE(basis->model()->rowCount(), 6);
    QTest::keyClick(box, Qt::Key_Down);
    QTRY_COMPARE(basis->model()->rowCount(), 5);
    QTest::keyClick(box, Qt::Key_Down);
    QTRY_COMPARE(basis->model()->rowCount(), 4);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    // A typed size applies on Enter; before it, nothing changes.
    box->selectAll();
    QTest::keyClicks(box, "9");
    QCOMPARE(basis->model()->rowCount(), 4);
    // The main Return key is tried here and the keypad's Enter in the other box below; Qt reports
    // them as different keys.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(basis->model()->rowCount(), 9);
    auto* columns = form.findChild<QLineEdit*>("PocS");
    columns->selectAll();
    QTest::keyClicks(columns, "3");
    QTest::keyClick(columns, Qt::Key_Enter);
    // A size of 3 gives 4 columns, because the model's column 0 comes before the columns of the
    // variables.
    QCOMPARE(gridOf(form, "StringGrid1")->model()->columnCount(), 4);
  }

  // --- errors that help -------------------------------------------------------

  void theErrorBoxHintsAtTheSeparatorAndTheFilesToken() {
    TForm1 form;
    showActive(form);
    typeWyndor(form.sheet());
    const std::string separator = form.separator();
    // Chosen from the separator in force, so the test holds under either locale: with '.' it types
    // 2,5 and expects a hint naming '.'.
    const std::string other = separator == "." ? "," : ".";
    form.sheet().StringGrid1.setCell(1, 1, "2" + other + "5");
    auto seen = answering([&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString::fromStdString("'2" + other + "5' is not a valid floating point value."));
    QCOMPARE(seen[0].informative,
             QString::fromStdString("Type the number with '" + separator + "' as the decimal separator."));
    // No change of separator would turn this text into a number, so the hint must stay away.
    form.sheet().StringGrid1.setCell(1, 1, "two");
    seen = answering([&] { form.findChild<QPushButton*>("Button3")->click(); });
    QCOMPARE(seen[0].informative, QString());  // nothing to hint at

    QTemporaryDir folder;
    const QString path = folder.filePath("bad.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The hint counts from 1: the third line is "3 abc 0", and abc is its second number.
      file.write("max\n2 2\n3 abc 0\n1 1 4\n2 1 6\n1 2\n");
    }
    seen = answering([&] { form.openFile(path.toStdString()); });
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("Invalid numeric input."));
    QCOMPARE(seen[0].informative, QString("Line 3, number 2: 'abc'."));
  }

  // --- help -------------------------------------------------------------------

  void f1OpensTheHelpWindow() {
    TForm1 form;
    showActive(form);
    gridOf(form, "StringGrid1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto* help = form.findChild<QWidget*>("HelpWindow");
    // The window is looked up by name after F1. The same pointer is used to the end of the test,
    // so the second F1 has to show this window again.
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    auto* browser = help->findChild<QTextBrowser*>("helpBrowser");
    QCOMPARE(browser->source().fileName(), QString("index.html"));
    QVERIFY(browser->toPlainText().contains("Simplex help"));
    // Its contents lead to every page; each is shipped and has a heading.
    for (const QString& page : window::helpPages()) {
      QVERIFY2(QFile::exists(":/help/" + page), qPrintable(page));
      browser->setSource(QUrl("qrc:/help/" + page));
      // A page that failed to load would leave the browser nearly empty, so some real text is
      // required as well as the file's existence.
      QVERIFY2(browser->toPlainText().size() > 100, qPrintable(page));
    }
    // Escape is sent only once the help window is active, so that the key reaches it.
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(browser, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());

    // From the value box, the page on the objective row's convention.
    showActive(form);
    auto* value = form.findChild<QLineEdit*>("Edit1");
    value->setFocus();
    QTest::keyClick(value, Qt::Key_F1);
    QTRY_VERIFY(help->isVisible());
    // F1 chooses its page by the control that has the focus: the coefficients opened the index,
    // the value box opens this one.
    QCOMPARE(browser->source().fileName(), QString("convention.html"));
    QVERIFY(browser->toPlainText().contains("a positive entry improves z"));
    help->close();
  }

  // --- closing ------------------------------------------------------------------

  void closingAChangedProblemAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // Only Save leaves a file behind, and only Cancel keeps the window open.
    QTest::newRow("Save") << "Save" << true << true;
    QTest::newRow("Discard") << "Discard" << true << false;
    QTest::newRow("Cancel") << "Cancel" << false << false;
  }

  void closingAChangedProblemAsksFirst() {
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QTemporaryDir folder;
    const QString path = folder.filePath("problem.txt");
    TForm1 form;
    showActive(form);
    // Wyndor's problem as if just loaded; then one number typed into a cell,
    // key by key: a "typing" entry.
    typeWyndor(form.sheet());
    // The typed problem is first recorded and then marked as clean. In the other order its entry
    // would arrive after the mark, and the problem would already count as changed.
    form.findChild<window::Teaching*>()->recordTyping();
    form.findChild<window::Teaching*>()->undoStack()->setClean();
    window::GridView* grid = gridOf(form, "StringGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_7);
    // Return goes to the cell's editor, which has the focus since the 7 opened it, and ends the
    // typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(form.findChild<window::Teaching*>()->undoStack()->undoText(), QString("typing"));
    const auto seen = answering([&] { form.close(); }, [&](const SeenBox&) { return answer; },
                                [&](QFileDialog* dialog) {
                                  dialog->selectFile(path);
                                  // accept is protected in QFileDialog, so it is called by name
                                  // through Qt's meta-object system.
                                  QMetaObject::invokeMethod(dialog, "accept");
                                });
    // One box even for Save, because answering does not record the file dialog.
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].text, QString("Save the problem before closing?"));
    QCOMPARE(seen[0].buttons.size(), 3);
    for (const char* button : {"Save", "Discard", "Cancel"}) QVERIFY(seen[0].buttons.contains(button));
    // A closed window is hidden but the object lives on, so its visibility tells whether the close
    // was accepted.
    QCOMPARE(!form.isVisible(), closed);
    QCOMPARE(QFile::exists(path), saved);
  }

  void closingAsksNothingOfAnUnchangedProblem() {
    QTemporaryDir folder;
    const QString path = folder.filePath("problem.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // Two constraints and four variables: the objective's line, then a line per constraint
      // ending in its right-hand side, then the basis 3 4.
      file.write("max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n");
    }
    TForm1 form;
    showActive(form);
    // Loaded and solved: the steps change the tableau, not the problem.
    answering([&] { form.openFile(path.toStdString()); });
    answering([&] { form.Button3Click(); });
    auto seen = answering([&] { form.close(); });
    QCOMPARE(seen.size(), std::size_t{0});
    QVERIFY(!form.isVisible());

    // A fresh window, closed at once.
    TForm1 other;
    showActive(other);
    seen = answering([&] { other.close(); });
    QCOMPARE(seen.size(), std::size_t{0});
    QVERIFY(!other.isVisible());
  }

 private:
  // A member, so the folder outlasts the forms that keep their settings in it. It is removed
  // together with the test object.
  QTemporaryDir settings_;
};

// Creates the application object that widgets need, then runs the slots. The .moc file is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ExplainWindowTest)
#include "explain_window_test.moc"
