// Start-up: the application, the one window, its event loop.
#include <QApplication>

#include "window/form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  window::TForm1 Form1;
  Form1.show();
  return app.exec();
}
