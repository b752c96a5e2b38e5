// What the window tests share: showing the window, finding its parts, and
// typing the test problems into it as the user's change.
#pragma once

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>

#include "window/form.h"
#include "window/grid_view.h"
#include "window/teaching.h"
#include "wyndor_sheet.h"

// Shows `w` and waits until it is the active window. The main window makes
// its boxes once its first frame is out, and making their windows activates
// it: that is waited for too, so that a window opened next stays active.
inline void showActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  if (qobject_cast<window::TForm1*>(&w)) QTRY_VERIFY(w.findChild<QMessageBox*>("ErrorBox"));
}

inline window::GridView* gridOf(window::TForm1& form, const char* name) {
  return form.findChild<window::GridView*>(name);
}
inline window::Teaching* teachingOf(window::TForm1& form) { return form.findChild<window::Teaching*>(); }
inline QAction* actionOf(window::TForm1& form, const char* name) { return form.findChild<QAction*>(name); }

// Wyndor's problem (wyndor_sheet.h) in the sheet, recorded as the user's change.
inline void putWyndor(window::TForm1& form) {
  typeWyndor(form.sheet());
  teachingOf(form)->recordTyping();
}

// max x1 + x2; 2 x1 + x2 + x3 = 4, x1 + 2 x2 + x4 = 3, basis x3, x4: the
// optimum is x1 = 5/3, x2 = 2/3, at the corner (5/3, 2/3) of the corners
// (0, 0), (2, 0), (5/3, 2/3) and (0, 3/2). Recorded as the user's change.
inline void putThirds(window::TForm1& form) {
  sheet::Sheet& s = form.sheet();
  sheet::ChangeMatrix(s, 2, 4);
  s.RadioGroup1.setItemIndex(1);
  const char* c[] = {"1", "1", "0", "0"};
  const char* a[2][5] = {{"2", "1", "1", "0", "4"}, {"1", "2", "0", "1", "3"}};
  for (int j = 1; j <= 4; ++j) s.StringGrid3.setCell(j, 0, c[j - 1]);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 4; ++j) s.StringGrid1.setCell(j, i, a[i - 1][j - 1]);
    s.StringGrid4.setCell(0, i, a[i - 1][4]);
    s.StringGrid2.setCell(0, i, std::to_string(i + 2));
  }
  teachingOf(form)->recordTyping();
}

// The settings a test program's windows read and write, in a folder of its
// own: no test reads the user's settings.
class TestSettings {
 public:
  // Points the settings at the folder; false when it could not be made.
  [[nodiscard]] bool use() const {
    if (!folder_.isValid()) return false;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    return true;
  }
  // Forgets what the last test stored.
  static void clear() { QSettings("Simplex", "Simplex").clear(); }

 private:
  QTemporaryDir folder_;
};

// What a screen reader hears of a menu while it is open: its items' names.
inline QStringList readMenu(QMenu* menu, const std::function<void()>& open) {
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
