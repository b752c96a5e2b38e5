// Long work off the event loop: a solve that takes seconds keeps the window
// painting, shows its progress, and is cancelled by Cancel or by closing the
// window, leaving the sheet and the history at the last finished step.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <random>
#include <string>

#include "teach/sheet_state.h"
#include "window/form.h"
#include "window/long_work.h"
#include "window/message_box.h"
#include "window/teaching.h"
#include "window_fixture.h"

using window::TForm1;

namespace {

// A dense problem whose exact steps take long: every entry a fraction of
// two numbers of `digits` digits, the basis x1 ... xm not yet canonical.
void typeHeavy(sheet::Sheet& s, int m, int digits, unsigned seed) {
  std::mt19937 random(seed);
  auto number = [&] {
    std::string n(1, static_cast<char>('1' + random() % 9));
    for (int k = 1; k < digits; ++k) n += static_cast<char>('0' + random() % 10);
    return n;
  };
  auto fraction = [&] { return number() + "/" + number(); };
  sheet::ChangeMatrix(s, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(m));
  for (int j = 1; j <= m; ++j) s.StringGrid3.setCell(j, 0, fraction());
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) s.StringGrid1.setCell(j, i, fraction());
    s.StringGrid4.setCell(0, i, fraction());
    s.StringGrid2.setCell(0, i, std::to_string(i));
  }
}

// Runs `action`; `onTick` is called every 10 ms while it runs, from the
// event loop, until it returns true.
int ticking(const std::function<void()>& action, const std::function<bool()>& onTick) {
  int ticks = 0;
  bool done = false;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (!done) done = onTick();
  });
  timer.start();
  action();
  return ticks;
}

bool progressShowing(TForm1& form) {
  QProgressDialog* progress = teachingOf(form)->runner()->progress();
  return progress && progress->isVisible();
}

}  // namespace

class LongWorkTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsFolder_;

 private slots:
  void initTestCase() {
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
  }

  void cancelBeforeTheFirstStepLeavesTheSheetAsItWas() {
    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    sheet::Sheet& s = form.sheet();
    typeHeavy(s, 16, 600, 1);
    teachingOf(form)->recordTyping();
    const teach::SheetState before = teach::capture(s);
    QUndoStack* stack = teachingOf(form)->undoStack();
    const int entries = stack->count();
    auto* button = form.findChild<QPushButton*>("Button3");
    button->setFocus();

    // The progress dialog says what runs; Cancel ends the solve.
    QString shown;
    bool painted = false;
    const int ticks = ticking([&] { button->click(); }, [&] {
      if (!progressShowing(form)) return false;
      QProgressDialog* progress = teachingOf(form)->runner()->progress();
      shown = progress->labelText();
      form.repaint();  // the window paints while the work runs
      painted = true;
      progress->findChild<QPushButton*>()->click();
      return true;
    });
    QVERIFY(ticks > 30);  // the event loop went on through the 300 ms
    QVERIFY(painted);
    QCOMPARE(shown, QString("Step 1 …"));
    QVERIFY(teach::capture(s) == before);
    QCOMPARE(stack->count(), entries);
    QVERIFY(!teachingOf(form)->runner()->running());
    QVERIFY(!window::openBox());  // no error box for a cancel
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
  }

  void cancelAfterAStepKeepsThatStep() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    sheet::Sheet& s = form.sheet();
    typeHeavy(s, 16, 600, 2);
    // A step of this problem takes less than the window's 300 ms: the
    // progress shows sooner here, within the second step.
    teachingOf(form)->runner()->setDelay(20);
    teachingOf(form)->recordTyping();
    QUndoStack* stack = teachingOf(form)->undoStack();
    const int entries = stack->count();
    teach::SheetState afterFirst;
    int boxes = 0;
    QString second;
    ticking([&] { form.findChild<QPushButton*>("Button3")->click(); }, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(window::openBox())) {
        ++boxes;
        afterFirst = teach::capture(s);
        box->buttons().front()->click();
        return false;
      }
      if (boxes == 1 && progressShowing(form)) {
        QProgressDialog* progress = teachingOf(form)->runner()->progress();
        second = progress->labelText();
        progress->findChild<QPushButton*>()->click();
        return true;
      }
      return false;
    });
    QCOMPARE(boxes, 1);
    QCOMPARE(second, QString("Step 2 …"));
    QVERIFY(teach::capture(s) == afterFirst);
    QCOMPARE(stack->count(), entries + 1);
    QCOMPARE(stack->undoText(), QString("step 1"));
    QVERIFY(s.Memo1.lines().empty());
  }

  void closingDuringAStepsBoxEndsTheSolveAndCloses() {
    auto* form = new TForm1;
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    sheet::Sheet& s = form->sheet();
    typeHeavy(s, 4, 20, 3);
    teachingOf(*form)->recordTyping();
    int boxes = 0;
    ticking([&] { form->findChild<QPushButton*>("Button3")->click(); }, [&] {
      if (!window::openBox()) return false;
      ++boxes;
      // Closed through its window on the display, as the window manager
      // asks, while the box is open.
      form->windowHandle()->close();
      return true;
    });
    QCOMPARE(boxes, 1);
    // Once the solve has ended, the window asks about the changed sheet.
    bool asked = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!question || question->objectName() != "CloseBox") return;
      asked = true;
      question->button(QMessageBox::Discard)->click();
    });
    answer.start();
    QTRY_VERIFY(!form->isVisible());
    QVERIFY(asked);
    QVERIFY(!window::openBox());
    QCOMPARE(teachingOf(*form)->undoStack()->undoText(), QString("step 1"));
    delete form;
  }
};

QTEST_MAIN(LongWorkTest)
#include "long_work_test.moc"
