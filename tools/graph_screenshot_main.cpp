// Opens the real window on Wyndor's problem with "Graph" open beside it,
// solves it (answering each "Steps" box) so that the graph shows the path
// corner by corner, then prints "ready" and stays open for a screenshot.
// The settings go to a temporary folder.
//   simplex_graph_screenshot
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "window/message_box.h"
#include "window/form.h"
#include "window/graph_control.h"
#include "window/graph_window.h"
#include "window/teaching.h"
#include "shot.h"
#include "wyndor_sheet.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  window::TForm1 form;
  form.show();
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(window::openBox());
    if (!box || !box->isVisible()) return;
    if (auto* ok = box->findChild<QPushButton*>()) ok->click();
  });
  answer.start(20);
  QTimer::singleShot(200, [&] {
    form.move(8, 8);
    typeWyndor(form.sheet());
    form.findChild<window::Teaching*>()->recordTyping();
    form.findChild<QAction*>("graph")->trigger();
    if (auto* graph = form.findChild<window::GraphControl*>()->graphWindow()) {
      // Xvfb runs no window manager: a thin border stands in for the frame.
      graph->setStyleSheet("#graphWindow { border: 1px solid palette(shadow); }");
      graph->setGeometry(form.geometry().right() + 12, form.geometry().top(), 820, form.height());
    }
    form.Button3Click();
    QTimer::singleShot(400, [] { shot::printReady(); });
  });
  return app.exec();
}
