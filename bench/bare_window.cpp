// A bare Qt window with the same kinds and number of widgets as the main
// window and nothing behind them: the floor the start-up figures compare with.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

// Builds every widget as a child of one fixed-size window, mostly at hard-coded pixel positions,
// then shows it and runs the event loop until it ends. The window is declared after the
// application object, so it is destroyed first and deletes its children.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare window");
  window.resize(668, 529);
  // The side grids share y and height with the 5 x 6 one and sit 5 pixels from it: 4 + 52 = 56
  // against 61, and 61 + 416 = 477 against 482.
  const struct {
    int x, y, w, h, rows, cols;
  } grids[] = {{61, 148, 416, 374, 5, 6}, {4, 148, 52, 374, 5, 1}, {61, 98, 416, 46, 1, 6}, {482, 148, 52, 374, 5, 1}};
  for (const auto& g : grids) {
    auto* view = new QTableView(&window);
    // Parented to the view because setModel takes no ownership.
    auto* model = new QStandardItemModel(g.rows, g.cols, view);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setGeometry(g.x, g.y, g.w, g.h);
  }
  const char* buttons[] = {"clear", "Load problem", "Save input", "Simplex method", "Save solution"};
  int y = 12;
  for (const char* text : buttons) {
    (new QPushButton(text, &window))->setGeometry(199, y, 107, 30);
    y += 10;
  }
  // The second pass shifts everything down 31 pixels; the tool button heights, 11 + 12, fill the
  // edit's 23.
  for (int k = 0; k < 2; ++k) {
    (new QLineEdit("5", &window))->setGeometry(141, 17 + 31 * k, 33, 23);
    (new QToolButton(&window))->setGeometry(174, 17 + 31 * k, 16, 11);
    (new QToolButton(&window))->setGeometry(174, 28 + 31 * k, 16, 12);
  }
  (new QLineEdit(&window))->setGeometry(540, 98, 122, 27);
  (new QPlainTextEdit(&window))->setGeometry(539, 148, 122, 374);
  auto* group = new QGroupBox("Type of optimisation", &window);
  group->setGeometry(424, 5, 105, 38);
  auto* items = new QHBoxLayout(group);
  items->addWidget(new QRadioButton("min", group));
  items->addWidget(new QRadioButton("max", group));
  (new QCheckBox("Tables", &window))->setGeometry(432, 47, 92, 25);
  const char* labels[] = {"Number of constraints", "Number of variables", "Objective function", "Optimal solution", "Value"};
  for (const char* text : labels) new QLabel(text, &window);
  // Showing last makes the existing children visible too.
  window.show();
  return app.exec();
}
