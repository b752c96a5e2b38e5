// Each "Steps" box opens over a window that already shows the step's
// tableau: the grid is painted after the step has written it and before the
// box is shown. Runs on the offscreen platform.
#include <QApplication>
#include <QDialog>
#include <QPaintEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "window/message_box.h"
#include "window/form.h"
#include "wyndor_sheet.h"

namespace {

// Notes, in order, each change of the grid's cells, each paint of the grid,
// and each box shown.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QTableView* grid) : viewport_(grid->viewport()) {
    connect(grid->model(), &QAbstractItemModel::dataChanged, this, [this] { events.append("changed"); });
    qApp->installEventFilter(this);
  }
  ~PaintLog() override { qApp->removeEventFilter(this); }

  QStringList events;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (target == viewport_ && event->type() == QEvent::Paint) events.append("paint");
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(target)) events.append("box");
    return false;
  }

 private:
  QObject* viewport_;
};

}  // namespace

class StepPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void everyBoxOpensOverThePaintedTableau() {
    window::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // max 3x1 + 5x2 with x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18: two steps from the slack basis.
    typeWyndor(form.sheet());
    QTest::qWait(50);  // the typed problem painted: the log starts clean

    PaintLog log(form.findChild<QTableView*>("StringGrid1"));
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QDialog*>(window::openBox())) {
        if (auto* ok = box->findChild<QPushButton*>()) ok->click();
      }
    });
    answer.start(5);
    form.findChild<QPushButton*>("Button3")->click();

    QVERIFY2(log.events.count("box") >= 2, qPrintable(log.events.join(' ')));
    for (qsizetype k = 0; k < log.events.size(); ++k) {
      if (log.events[k] != "box") continue;
      const qsizetype lastChange = log.events.lastIndexOf("changed", k);
      QVERIFY2(lastChange >= 0, "a box before the step wrote the grid");
      const qsizetype paint = log.events.indexOf("paint", lastChange);
      QVERIFY2(paint >= 0 && paint < k,
               qPrintable("box " + QString::number(k) + " over an unpainted grid: " + log.events.join(' ')));
    }
  }

  // A step repaints the cells it changed, not whole grids: the basis grid
  // only the rows whose basis or mark changed; the coefficients, most of
  // which change, as a few rectangles rather than one piece per cell.
  void aStepRepaintsWhatItChanged() {
    window::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Eight dense rows of twelve variables: every step rewrites most cells.
    constexpr int m = 8;
    constexpr int n = 12;
    sheet::Sheet& s = form.sheet();
    sheet::ChangeMatrix(s, m, n + m);
    s.RadioGroup1.setItemIndex(1);
    for (int j = 1; j <= n + m; ++j) s.StringGrid3.setCell(j, 0, j <= n ? std::to_string(j) : "0");
    for (int i = 1; i <= m; ++i) {
      for (int j = 1; j <= n; ++j) s.StringGrid1.setCell(j, i, std::to_string(1 + (i * j * 5 + i + 2 * j) % 9));
      for (int j = n + 1; j <= n + m; ++j) s.StringGrid1.setCell(j, i, j - n == i ? "1" : "0");
      s.StringGrid4.setCell(0, i, std::to_string(10 + i));
      s.StringGrid2.setCell(0, i, std::to_string(n + i));
    }
    QTest::qWait(50);

    QTableView* coefficients = form.findChild<QTableView*>("StringGrid1");
    QTableView* basis = form.findChild<QTableView*>("StringGrid2");
    // The paint of each grid just before each box: what the step repainted.
    // (Other paints, as a box closes, repaint what it uncovered.)
    struct StepPaints : QObject {
      QMap<QObject*, QRegion> last;
      QList<QMap<QObject*, QRegion>> atBoxes;
      bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint) last[target] = static_cast<QPaintEvent*>(event)->region();
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(target)) atBoxes.append(std::exchange(last, {}));
        return false;
      }
    } painted;
    qApp->installEventFilter(&painted);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QDialog*>(window::openBox())) {
        if (auto* ok = box->findChild<QPushButton*>()) ok->click();
      }
    });
    answer.start(5);
    form.findChild<QPushButton*>("Button3")->click();
    qApp->removeEventFilter(&painted);
    QVERIFY(painted.atBoxes.size() >= 3);

    const int rowHeight = basis->rowHeight(0);
    // The basis changes in the pivot row, and the mark moves from one row to
    // another. (A box closing may have the platform repaint what it uncovered
    // in the same paint as a step: most steps, not all, are seen alone.)
    int alone = 0;
    const qsizetype steps = painted.atBoxes.size() - 1;
    for (qsizetype k = 1; k < painted.atBoxes.size(); ++k) {
      const auto& step = painted.atBoxes[k];
      QVERIFY(step.contains(basis->viewport()) && step.contains(coefficients->viewport()));
      int basisArea = 0;
      for (const QRect& piece : step[basis->viewport()]) basisArea += piece.width() * piece.height();
      if (basisArea <= 3 * (rowHeight + 1) * basis->viewport()->width()) ++alone;
      const QRegion coefficientsPainted = step[coefficients->viewport()];
      QVERIFY2(coefficientsPainted.rectCount() <= 9, qPrintable(QString("%1 pieces").arg(coefficientsPainted.rectCount())));
    }
    QVERIFY2(2 * alone > steps, qPrintable(QString("%1 of %2 steps repainted only their rows").arg(alone).arg(steps)));
  }
};

QTEST_MAIN(StepPaintTest)
#include "step_paint_test.moc"
