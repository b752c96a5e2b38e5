// A cell or the value box takes at most 64 characters of number text, typed
// or pasted, as a number token of the problem file; a longer paste is
// refused whole with a message naming the first such cell. Runs on the
// offscreen platform.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>

#include "window/message_box.h"
#include "window/form.h"
#include "window/grid_view.h"
#include "window_fixture.h"

using window::TForm1;

namespace {

// Runs `action`, pressing OK in every message box it opens; the boxes' texts.
// Boxes opened right after the action (by a timer) are waited for as well.
QStringList answering(const std::function<void()>& action, int expectedBoxes = 0) {
  QStringList seen;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(window::openBox());
    if (!box || !box->isVisible()) return;
    seen << box->text();
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->findChildren<QPushButton*>()[0]->click();
  });
  timer.start();
  action();
  // A box that comes late is waited for; one that should not come has time to.
  (void)QTest::qWaitFor([&] { return seen.size() >= expectedBoxes; }, 2000);
  QTest::qWait(30);
  return seen;
}

// A number text of `length` characters: "1" and then zeros.
QString digits(int length) { return "1" + QString(length - 1, '0'); }

}  // namespace

class NumberInputTest : public QObject {
  Q_OBJECT

 private slots:
  void aBlockWithA65CharacterCellIsRefusedWhole() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    window::GridView* grid = gridOf(form, "StringGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));  // constraint 1, x1
    // The second row's third cell is the first one too long; the fourth is too.
    QGuiApplication::clipboard()->setText("1\t2\t3\n4\t5\t" + digits(65) + "\t" + digits(70) + "\n");
    const QStringList boxes =
        answering([&] { QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier); }, 1);
    QCOMPARE(boxes, QStringList{"Nothing was pasted: a number has at most 64 characters, and the text for "
                                "Constraint coefficients, row 2, x3 would have 65."});
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 4; ++j) QCOMPARE(s.StringGrid1.cell(j, i), std::string());
    }
    QVERIFY(!form.findChild<QAction*>("undo")->isEnabled());  // nothing changed, nothing to undo

    // 64 characters fit; a long cell beyond the grid is dropped as the rest is.
    QGuiApplication::clipboard()->setText(digits(64) + "\t7\n");
    grid->setCurrentIndex(grid->model()->index(1, 5));  // constraint 2, x5: the last column
    QCOMPARE(answering([&] { QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier); }), QStringList());
    QCOMPARE(s.StringGrid1.cell(5, 2), digits(64).toStdString());
    QGuiApplication::clipboard()->setText("8\t" + digits(65) + "\n");
    QCOMPARE(answering([&] { QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier); }), QStringList());
    QCOMPARE(s.StringGrid1.cell(5, 2), std::string("8"));
  }

  void typingStopsAt64Characters() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    auto* edit1 = form.findChild<QLineEdit*>("Edit1");
    edit1->setFocus();
    QTest::keyClicks(edit1, digits(70));
    QCOMPARE(edit1->text(), digits(64));
    QCOMPARE(s.Edit1.text(), digits(64).toStdString());

    window::GridView* grid = gridOf(form, "StringGrid3");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_1);  // opens the cell's editor
    auto* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, digits(70).mid(1));
    QCOMPARE(s.StringGrid3.cell(2, 0), digits(64).toStdString());
  }

  void aLongPasteIntoTheValueBoxIsRefusedWithAMessage() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    auto* edit1 = form.findChild<QLineEdit*>("Edit1");
    edit1->setFocus();
    QTest::keyClicks(edit1, "12");
    QGuiApplication::clipboard()->setText(digits(63));
    const QStringList boxes = answering([&] { QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier); }, 1);
    QCOMPARE(boxes, QStringList{"Nothing was pasted: a number has at most 64 characters, and the text for "
                                "the value box would have 65."});
    QCOMPARE(edit1->text(), QString("12"));
    QCOMPARE(s.Edit1.text(), std::string("12"));

    // Over a selection, the selected text goes: 64 in all fits.
    edit1->setSelection(0, 1);
    QCOMPARE(answering([&] { QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier); }), QStringList());
    QCOMPARE(edit1->text(), digits(63) + "2");
    QCOMPARE(s.Edit1.text(), (digits(63) + "2").toStdString());

    // The box's own context menu pastes through the same bound.
    edit1->setText("12");
    QString menuBox;
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      QAction* paste = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->text().startsWith("&Paste")) paste = action;
      }
      menu->close();
      QVERIFY(paste);
      paste->trigger();
    });
    const QStringList menuBoxes = answering(
        [&] {
          QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), edit1->mapToGlobal(QPoint(2, 2)));
          QApplication::sendEvent(edit1, &event);
        },
        1);
    QCOMPARE(menuBoxes.size(), 1);
    QCOMPARE(edit1->text(), QString("12"));
  }

  void aCellEditorsPasteIsBoundToo() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    window::GridView* grid = gridOf(form, "StringGrid4");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClicks(grid, "5");  // opens the editor with "5"
    auto* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText(digits(64));
    const QStringList boxes = answering([&] { QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier); }, 1);
    QCOMPARE(boxes, QStringList{"Nothing was pasted: a number has at most 64 characters, and the text for "
                                "Right-hand sides, row 2, b would have 65."});
    QCOMPARE(s.StringGrid4.cell(0, 2), std::string("5"));
  }

  void aLongerTextTheProgramWroteMayShrinkButNotGrow() {
    TForm1 form;
    showActive(form);
    sheet::Sheet& s = form.sheet();
    auto* edit1 = form.findChild<QLineEdit*>("Edit1");
    s.Edit1.setText(digits(80).toStdString());
    QCOMPARE(edit1->text(), digits(80));
    edit1->setFocus();
    edit1->end(false);
    QTest::keyClick(edit1, Qt::Key_5);
    QCOMPARE(edit1->text(), digits(80));
    QTest::keyClick(edit1, Qt::Key_Backspace);
    QCOMPARE(s.Edit1.text(), digits(79).toStdString());
    QTest::keyClick(edit1, Qt::Key_5);
    QCOMPARE(s.Edit1.text(), digits(79).toStdString());

    // The same in a cell, through the grid's model.
    s.StringGrid1.setCell(1, 1, digits(80).toStdString());
    QAbstractItemModel* model = gridOf(form, "StringGrid1")->model();
    QVERIFY(!model->setData(model->index(0, 1), digits(81), Qt::EditRole));
    QVERIFY(model->setData(model->index(0, 1), digits(79), Qt::EditRole));
    QVERIFY(!model->setData(model->index(0, 1), digits(80), Qt::EditRole));
    QCOMPARE(s.StringGrid1.cell(1, 1), digits(79).toStdString());
    QVERIFY(model->setData(model->index(0, 1), digits(64), Qt::EditRole));
    QVERIFY(!model->setData(model->index(0, 1), digits(65), Qt::EditRole));
  }

  // Shows that the sanitizer build's leak check is on (tests/CMakeLists.txt
  // runs it so): an object left without an owner, only when asked for.
  void aLeakOnPurposeWhenAsked() {
    if (!qEnvironmentVariableIsSet("SIMPLEX_LEAK_ON_PURPOSE")) QSKIP("leaks only for the leak check's own test");
    QObject* lost = new QObject;
    lost->setObjectName("left without an owner");
    QVERIFY(!lost->objectName().isEmpty());
  }
};

QTEST_MAIN(NumberInputTest)
#include "number_input_test.moc"
