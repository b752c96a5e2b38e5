// The graph window as the user meets it: "Graph" (Ctrl+G, the grids' menus)
// disabled with its reason, the window kept in step with every "Steps" box,
// pivot, undo, redo and load, its accessible tables "Vertices" and "Region"
// in both views, and "Save picture…". Runs on the offscreen platform, with
// the settings in a temporary folder.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "window/message_box.h"
#include "window/form.h"
#include "window/graph_canvas.h"
#include "window/graph_control.h"
#include "window/graph_window.h"
#include "window/grid_view.h"
#include "window/teaching.h"
#include "wyndor_sheet.h"
#include "window_fixture.h"

using window::TForm1;

namespace {

// Answers every message box while `action` runs; `onBox` runs while each is open.
QStringList answering(const std::function<void()>& action, const std::function<void()>& onBox = {}) {
  QStringList seen;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(window::openBox());
    if (!box || !box->isVisible()) return;
    if (box->objectName() != "MessageBox" && box->objectName() != "ErrorBox") return;
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      seen << message->text();
    } else if (auto* label = box->findChild<QLabel*>("text")) {
      seen << label->text();
    }
    if (onBox) onBox();
    box->findChildren<QPushButton*>().front()->click();
  });
  timer.start();
  action();
  return seen;
}

QAction* graphAction(TForm1& form) { return form.findChild<QAction*>("graph"); }
window::GraphWindow* graphOf(TForm1& form) { return form.findChild<window::GraphControl*>()->graphWindow(); }

void pressIn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  widget->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(widget->window()));
  widget->setFocus();
  QTest::keyClick(widget, key, modifiers);
}

// Opens the graph by its shortcut, from the first grid.
window::GraphWindow* openGraph(TForm1& form) {
  pressIn(form.findChild<window::GridView*>("StringGrid1"), Qt::Key_G, Qt::ControlModifier);
  return graphOf(form);
}

// A table's rows as "a|b|c", its header first.
QStringList texts(QTableWidget* table) {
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

// The same, as a screen reader reads it through the accessible table.
QStringList readTable(QWidget* table) {
  QStringList rows;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table);
  QAccessibleTableInterface* t = face ? face->tableInterface() : nullptr;
  if (!t) return {"(no accessible table)"};
  QStringList header;
  for (int j = 0; j < t->columnCount(); ++j) header << t->columnDescription(j);
  rows << header.join('|');
  for (int i = 0; i < t->rowCount(); ++i) {
    QStringList row;
    for (int j = 0; j < t->columnCount(); ++j) row << t->cellAt(i, j)->text(QAccessible::Name);
    rows << row.join('|');
  }
  return rows;
}

}  // namespace

class GraphWindowTest : public QObject {
  Q_OBJECT

  TestSettings settings_;

 private slots:
  void initTestCase() { QVERIFY(settings_.use()); }
  void init() { TestSettings::clear(); }

  void theItemIsDisabledWithItsReasonUnlessTwoVariablesAreNonBasic() {
    TForm1 form;
    showActive(form);
    QAction* graph = graphAction(form);
    QVERIFY(graph);
    QCOMPARE(graph->text(), QString("Graph"));
    QCOMPARE(graph->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    // In every grid's context menu, its tooltip shown there.
    for (window::GridView* grid : form.findChildren<window::GridView*>()) {
      QVERIFY(grid->menu()->actions().contains(graph));
      QVERIFY(grid->menu()->toolTipsVisible());
    }
    // 5 x 5 at start: no non-basic variable.
    QVERIFY(!graph->isEnabled());
    QCOMPARE(graph->toolTip(), QString("The graph needs two non-basic variables; this problem has 0."));
    // 5 x 10: five.
    form.sheet().UpDownS.setPosition(10);
    form.UpDownSClick();
    QVERIFY(!graph->isEnabled());
    QCOMPARE(graph->toolTip(), QString("The graph needs two non-basic variables; this problem has 5."));
    // Ctrl+G does nothing then.
    QVERIFY(!openGraph(form));
    // Wyndor: 3 x 5.
    putWyndor(form);
    QVERIFY(graph->isEnabled());
    QVERIFY(!graph->toolTip().contains("needs"));
  }

  void theWindowFollowsEachStepsBoxUndoAndRedo() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    QVERIFY(g->isVisible());
    QVERIFY(!g->isModal());
    QVERIFY(g->isWindow());
    QVERIFY(g->parentWidget() == &form);
    // Before the solve: the starting tableau alone, at the origin.
    QCOMPARE(texts(g->verticesTable()),
             QStringList({"Step|Basis|x1|x2|z", "0|x3 x4 x5|0|0|0"}));
    QCOMPARE(texts(g->regionTable()),
             QStringList({"Vertex|x1|x2|z", "1|0|0|0", "2|4|0|12", "3|4|3|27", "4|2|6|36", "5|0|6|30"}));
    // At each "Steps" box the path has one more row.
    QList<int> rowsAtBoxes;
    answering([&] { form.findChild<QPushButton*>("Button3")->click(); },
              [&] { rowsAtBoxes << g->verticesTable()->rowCount(); });
    QVERIFY(rowsAtBoxes.size() >= 2);
    for (int k = 0; k < rowsAtBoxes.size(); ++k) QCOMPARE(rowsAtBoxes[k], k + 2);
    const int rows = g->verticesTable()->rowCount();
    QCOMPARE(rows, rowsAtBoxes.size() + 1);
    // The last row is the optimum (2, 6), z = 36, and it is the current row.
    QStringList last = texts(g->verticesTable()).back().split('|');
    QCOMPARE(last.mid(2), QStringList({"2", "6", "36"}));
    QCOMPARE(g->verticesTable()->currentRow(), rows - 1);
    // Undo the last step: one row fewer; redo: back.
    QAction* undo = form.findChild<QAction*>("undo");
    undo->trigger();
    QCOMPARE(g->verticesTable()->rowCount(), rows - 1);
    form.findChild<QAction*>("redo")->trigger();
    QCOMPARE(g->verticesTable()->rowCount(), rows);
    QCOMPARE(texts(g->verticesTable()).back().split('|').mid(2), QStringList({"2", "6", "36"}));
    // The canvas's description tells the same path.
    QVERIFY(g->canvas()->accessibleDescription().contains("Region vertices: (0, 0), (4, 0), (4, 3), (2, 6), (0, 6)."));
    QCOMPARE(g->canvas()->accessibleName(), QString("Graph"));
  }

  void pivotsAndALoadShowWhatTheSheetShows() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    // "Pivot here" on row 2, x2: the corner (0, 6), z = 30.
    auto* grid = form.findChild<window::GridView*>("StringGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 2));
    answering([&] { pressIn(grid, Qt::Key_P, Qt::ControlModifier); });
    QCOMPARE(texts(g->verticesTable()),
             QStringList({"Step|Basis|x1|x2|z", "0|x3 x4 x5|0|0|0", "1|x3 x2 x5|0|6|30"}));
    form.findChild<QAction*>("undo")->trigger();
    QCOMPARE(g->verticesTable()->rowCount(), 1);
    // A load: the loaded problem's start. max 3x1 + 2x2; x1 + x2 <= 4, 2x1 + x2 <= 6.
    form.openFile(SIMPLEX_EXAMPLES "/max_two_products.txt");
    QCOMPARE(texts(g->verticesTable()), QStringList({"Step|Basis|x1|x2|z", "0|x3 x4|0|0|0"}));
    QCOMPARE(texts(g->regionTable()),
             QStringList({"Vertex|x1|x2|z", "1|0|0|0", "2|3|0|9", "3|2|2|10", "4|0|4|8"}));
    // Typing the sheet into a problem of three non-basic variables: the item
    // goes off and the window says why.
    form.sheet().UpDownS.setPosition(5);
    form.UpDownSClick();
    QVERIFY(!graphAction(form)->isEnabled());
    QCOMPARE(g->verticesTable()->rowCount(), 0);
    QVERIFY(!g->saveButton()->isEnabled());
  }

  void theTablesAreReadTheSameInBothViews() {
    TForm1 form;
    showActive(form);
    putThirds(form);
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    const QStringList decimals{"Vertex|x1|x2|z", "1|0|0|0", "2|2|0|2", "3|5/3|2/3|7/3", "4|0|1.5|1.5"};
    QCOMPARE(texts(g->regionTable()), decimals);
    QCOMPARE(readTable(g->regionTable()), decimals);
    QAction* fractions = form.findChild<QAction*>("fractions");
    fractions->trigger();
    QTRY_COMPARE(texts(g->regionTable()),
                 QStringList({"Vertex|x1|x2|z", "1|0|0|0", "2|2|0|2", "3|5/3|2/3|7/3", "4|0|3/2|3/2"}));
    fractions->trigger();
    QTRY_COMPARE(texts(g->regionTable()), decimals);

    // The tables by their names and roles; Tab goes from one to the next.
    for (QTableWidget* table : {g->verticesTable(), g->regionTable()}) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table);
      QVERIFY(face);
      QCOMPARE(face->role(), QAccessible::Table);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(g->verticesTable())->text(QAccessible::Name), QString("Vertices"));
    QCOMPARE(QAccessible::queryAccessibleInterface(g->regionTable())->text(QAccessible::Name), QString("Region"));
    QCOMPARE(readTable(g->verticesTable()), QStringList({"Step|Basis|x1|x2|z", "0|x3 x4|0|0|0"}));
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g));
    g->verticesTable()->setFocus();
    QTest::keyClick(g->verticesTable(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->regionTable());
    // Esc closes it; Ctrl+G opens it again.
    QTest::keyClick(g->regionTable(), Qt::Key_Escape);
    QVERIFY(!g->isVisible());
    QCOMPARE(openGraph(form), g);
    QVERIFY(g->isVisible());
  }

  void anEmptyRegionNamesItsProof() {
    TForm1 form;
    showActive(form);
    // min x1 + x2; x1 + x2 + x3 = -1, x1 + x4 = 5: row 1 leaves no point.
    sheet::Sheet& s = form.sheet();
    sheet::ChangeMatrix(s, 2, 4);
    const char* a[2][5] = {{"1", "1", "1", "0", "-1"}, {"1", "0", "0", "1", "5"}};
    for (int j = 1; j <= 4; ++j) s.StringGrid3.setCell(j, 0, j <= 2 ? "1" : "0");
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 4; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
      s.StringGrid4.setCell(0, i, a[i - 1][4]);
      s.StringGrid2.setCell(0, i, std::to_string(i + 2));
    }
    teachingOf(form)->recordTyping();
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    QCOMPARE(g->regionTable()->rowCount(), 0);
    QCOMPARE(g->note()->text(),
             QString("The region is empty: row 1 leaves no point. The current basic solution lies outside the region."));
    QCOMPARE(g->verticesTable()->item(0, 0)->toolTip(), QString("outside the region"));
  }

  void anUnboundedSolveIsMarkedAlongItsProvingColumn() {
    TForm1 form;
    showActive(form);
    // max x1; x1 - x2 + x3 = 1, -x2 + x4 = 2: x1 enters, then x2 has no
    // positive entry; raising it moves (1, 0) along (1, 1).
    sheet::Sheet& s = form.sheet();
    sheet::ChangeMatrix(s, 2, 4);
    s.RadioGroup1.setItemIndex(1);
    const char* a[2][5] = {{"1", "-1", "1", "0", "1"}, {"0", "-1", "0", "1", "2"}};
    for (int j = 1; j <= 4; ++j) s.StringGrid3.setCell(j, 0, j == 1 ? "1" : "0");
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 4; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
      s.StringGrid4.setCell(0, i, a[i - 1][4]);
      s.StringGrid2.setCell(0, i, std::to_string(i + 2));
    }
    teachingOf(form)->recordTyping();
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    answering([&] { form.findChild<QPushButton*>("Button3")->click(); });
    const auto& pic = g->canvas()->picture();
    QVERIFY(pic && pic->unboundedFrom && pic->unboundedDirection);
    QVERIFY(*pic->unboundedFrom == (graph::Point{1, 0}));
    QVERIFY(*pic->unboundedDirection == (graph::Point{1, 1}));
    QCOMPARE(g->note()->text(), QString("The region is unbounded."));
  }

  void aSheetThatDoesNotBuildSaysWhy() {
    TForm1 form;
    showActive(form);
    putThirds(form);
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    QCOMPARE(g->regionTable()->rowCount(), 4);
    form.sheet().StringGrid2.setCell(0, 2, "");
    teachingOf(form)->recordTyping();
    QCOMPARE(g->note()->text(), QString("The sheet's basis is not complete."));
    QCOMPARE(g->regionTable()->rowCount(), 0);
    form.sheet().StringGrid2.setCell(0, 2, "4");
    form.sheet().StringGrid1.setCell(1, 1, "x");
    teachingOf(form)->recordTyping();
    QCOMPARE(g->note()->text(),
             QString("The sheet does not hold a problem that builds: 'x' is not a valid floating point value."));
    QVERIFY(!g->saveButton()->isEnabled());
  }

  void savePictureWritesSvgOrPngByTheName() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    QCOMPARE(g->saveButton()->text(), QString("Save picture…"));
    QTemporaryDir folder;
    const QString svg = folder.filePath("picture.svg");
    const QString png = folder.filePath("picture.PNG");
    g->savePicture(svg);
    g->savePicture(png);
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgBytes = svgFile.readAll();
    QVERIFY(svgBytes.startsWith("<?xml"));
    QVERIFY(svgBytes.contains("<polygon class=\"region\""));
    QCOMPARE(svgBytes.count("class=\"marker "), 1);
    QImage image(png);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(800, 640));
    // A folder that does not exist: the file's error, nothing written.
    bool failed = false;
    try {
      g->savePicture(folder.filePath("missing/picture.svg"));
    } catch (const core::Error& e) {
      failed = true;
      QCOMPARE(QString::fromStdString(e.message()), QString("File not found"));
    }
    QVERIFY(failed);
  }

  void theCanvasDrawsTheRegionAndThePoints() {
    TForm1 form;
    showActive(form);
    putWyndor(form);
    window::GraphWindow* g = openGraph(form);
    QVERIFY(g);
    g->canvas()->resize(520, 420);
    const QImage image = g->canvas()->grab().toImage();
    const double scale = image.devicePixelRatio();
    const QColor base = g->canvas()->palette().color(QPalette::Base);
    auto colourAt = [&](const char* u, const char* v) {
      const QPointF at = g->canvas()->pointAt(graph::Point{lp::Rational(u), lp::Rational(v)}) * scale;
      return image.pixelColor(at.toPoint());
    };
    // Inside the region the shading; outside it, off the ticks, the background.
    QVERIFY(colourAt("5/2", "5/2") != base);
    QCOMPARE(colourAt("9/2", "1/2"), base);
    // The current point (the origin) is drawn over it: a filled circle.
    QVERIFY(colourAt("0", "0") != base);

    // A high-contrast palette: the drawing takes its colours from it.
    QPalette contrast = g->canvas()->palette();
    contrast.setColor(QPalette::Base, Qt::black);
    contrast.setColor(QPalette::Text, Qt::white);
    contrast.setColor(QPalette::Highlight, Qt::yellow);
    g->canvas()->setPalette(contrast);
    const QImage dark = g->canvas()->grab().toImage();
    auto darkAt = [&](const char* u, const char* v) {
      const QPointF at = g->canvas()->pointAt(graph::Point{lp::Rational(u), lp::Rational(v)}) * scale;
      return dark.pixelColor(at.toPoint());
    };
    QCOMPARE(darkAt("9/2", "1/2"), QColor(Qt::black));
    const QColor region = darkAt("5/2", "5/2");
    QVERIFY(region.red() > 0 && region.green() > 0 && region.blue() == 0);  // yellow over black
    QCOMPARE(darkAt("0", "0"), QColor(Qt::yellow));  // the point inside, filled
    QCOMPARE(image.pixelColor(1, 1), base);
  }
};

QTEST_MAIN(GraphWindowTest)
#include "graph_window_test.moc"
