// Work deferred until a window's first frame: it runs once, after that
// frame, never before; the main window's boxes are made that way.
#include <QMessageBox>
#include <QPaintEvent>
#include <QtTest>

#include "window/after_first_frame.h"
#include "window/form.h"

namespace {

// Counts the paints of a widget and what had run at the first.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(std::function<bool()> ranYet) : ranYet_(std::move(ranYet)) {}
  int paints = 0;
  bool ranAtFirstPaint = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && paints++ == 0) ranAtFirstPaint = ranYet_();
    return false;
  }

 private:
  std::function<bool()> ranYet_;
};

}  // namespace

class FirstFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void runsOnceAfterTheFirstPaint() {
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    PaintWatch watch([&] { return runs > 0; });
    window.installEventFilter(&watch);  // before the deferral's own filter sees the paint
    window::afterFirstFrame(&window, [&] { ++runs; });
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);  // not shown: nothing painted, nothing run
    window.show();
    QTRY_COMPARE(runs, 1);
    QVERIFY(watch.paints >= 1);
    QVERIFY(!watch.ranAtFirstPaint);
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);  // once only
  }

  void neverShownNeverRuns() {
    bool ran = false;
    {
      QWidget window;
      window::afterFirstFrame(&window, [&] { ran = true; });
      QTest::qWait(50);
    }
    QCoreApplication::processEvents();
    QVERIFY(!ran);
  }

  // The main window's boxes are made after its first frame, not before it.
  void theWindowsBoxesComeAfterItsFirstFrame() {
    window::TForm1 form;
    auto boxes = [&] { return form.findChild<QMessageBox*>("MessageBox") || form.findChild<QMessageBox*>("ErrorBox"); };
    PaintWatch watch(boxes);
    form.installEventFilter(&watch);
    form.show();
    QTRY_VERIFY(form.findChild<QMessageBox*>("MessageBox") && form.findChild<QMessageBox*>("ErrorBox"));
    QVERIFY(watch.paints >= 1);
    QVERIFY(!watch.ranAtFirstPaint);
  }
};

QTEST_MAIN(FirstFrameTest)
#include "first_frame_test.moc"
