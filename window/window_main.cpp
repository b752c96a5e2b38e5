// The window's start: the application, the one window and its event loop.
// The start-up (main.cpp) calls this only when the command line asks for the
// window, so the commands that need no window never load the toolkit.
#include <QApplication>
#include <iostream>

#include "command_line/command_line.h"
#include "window/form.h"
#include "window/window_entry.h"

extern "C" __attribute__((visibility("default"))) int simplexWindowMain(int argc, char** argv) {
  QApplication app(argc, argv);  // takes the toolkit's own options out of argv
  const auto options = command_line::parseArguments({argv + 1, argv + argc}, true);
  if (options.mode != command_line::Mode::Window) return command_line::run(options, std::cout, std::cerr);
  window::TForm1 Form1;
  Form1.show();
  if (!options.file.empty()) Form1.openFile(options.file);
  return app.exec();
}
