// Each "Steps" box opens over a window that already shows the step's
// tableau: the grid is painted after the step has written it and before the
// box is shown. Runs on the offscreen platform.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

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
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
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
};

QTEST_MAIN(StepPaintTest)
#include "step_paint_test.moc"
