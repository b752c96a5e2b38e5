// Start-up: the command line first, then, when it asks for the window, the
// application, the one window and its event loop. The commands that need no
// window (--steps, --export, --help, --version) never create the application,
// so they run with no display.
#include <QApplication>
#include <iostream>

#include "command_line/command_line.h"
#include "window/form.h"

int main(int argc, char** argv) {
  auto options = command_line::parseArguments({argv + 1, argv + argc});
  if (options.mode != command_line::Mode::Window) return command_line::run(options, std::cout, std::cerr);

  QApplication app(argc, argv);  // takes the toolkit's own options out of argv
  options = command_line::parseArguments({argv + 1, argv + argc}, true);
  if (options.mode != command_line::Mode::Window) return command_line::run(options, std::cout, std::cerr);
  window::TForm1 Form1;
  Form1.show();
  if (!options.file.empty()) Form1.openFile(options.file);
  return app.exec();
}
