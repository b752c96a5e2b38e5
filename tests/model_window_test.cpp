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
#include <QtTest>
#include <functional>

#include "window/form.h"
#include "window/grid_view.h"
#include "window/solve_settings.h"
#include "window/teaching.h"

using window::TForm1;

namespace {

// Closes every message box while `action` runs, calling `onBox` while each is open.
void answering(const std::function<void()>& action, const std::function<void()>& onBox) {
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (box->objectName() != "MessageBox" && box->objectName() != "ErrorBox") return;
    if (onBox) onBox();
    box->findChildren<QPushButton*>().front()->click();
  });
  timer.start();
  action();
}

// What a screen reader hears of a menu while it is open: its items' names.
QStringList readMenu(QMenu* menu, const std::function<void()>& open) {
  QStringList read;
  QTimer::singleShot(30, [&] {
    if (QApplication::activePopupWidget() == menu) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
      for (int k = 0; k < face->childCount(); ++k) {
        const QString name = face->child(k)->text(QAccessible::Name);
        if (!name.isEmpty()) read << name;
      }
    }
    menu->close();
  });
  open();
  if (!QTest::qWaitFor([menu] { return !menu->isVisible(); })) read << "(the menu stayed open)";
  return read;
}

// max 3 x1 + 2 x2; 10 x1 + x2 + x3 = 20, 10 x1 + x2 + x4 = 30; basis x3, x4.
// The largest coefficient takes x1 first, steepest edge x2 (9/201 < 4/3).
void putLongEdge(TForm1& form) {
  sheet::Sheet& s = form.sheet();
  sheet::ChangeMatrix(s, 2, 4);
  s.RadioGroup1.setItemIndex(1);
  s.Edit1.setText("0");
  const char* c[] = {"3", "2", "0", "0"};
  const char* a[2][5] = {{"10", "1", "1", "0", "20"}, {"10", "1", "0", "1", "30"}};
  for (int j = 1; j <= 4; ++j) s.StringGrid3.setCell(j, 0, c[j - 1]);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 4; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
    s.StringGrid4.setCell(0, i, a[i - 1][4]);
    s.StringGrid2.setCell(0, i, std::to_string(i + 2));
  }
  form.findChild<window::Teaching*>()->recordTyping();
}

// The variable that entered at the first "Steps" box.
QString firstEntering(TForm1& form) {
  QString entered;
  answering([&] { form.findChild<QPushButton*>("Button3")->click(); },
            [&] {
              if (entered.isEmpty()) entered = QString::fromStdString(form.sheet().StringGrid2.cell(0, 1));
            });
  return entered;
}

}  // namespace

class ModelWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir settingsFolder_;

 private slots:
  void initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_.path());
  }
  void init() { QSettings("Simplex", "Simplex").clear(); }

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
      QVERIFY2(menu->actions().contains(largest) && menu->actions().contains(steepest), name);
    }
    // From the keyboard: Shift+F10 on the objective grid, as a screen reader hears it.
    auto* grid = form.findChild<window::GridView*>("StringGrid3");
    const QStringList read = readMenu(form.gridMenu(grid), [&] {
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    });
    QVERIFY2(read.contains("Pivot rule: Largest coefficient") && read.contains("Pivot rule: Steepest edge"),
             qPrintable(read.join(", ")));
  }

  void simplexMethodFollowsTheRuleAndTheRuleIsKept() {
    {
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
};

QTEST_MAIN(ModelWindowTest)
#include "model_window_test.moc"
