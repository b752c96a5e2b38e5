// Start-up: the command line first, with no toolkit. The commands that need
// no window (--steps, --export, --help, --version) run here and never load Qt
// or the window's code, so they start as fast as any small tool and run with
// no display. Only a start of the window loads the window's module (its code
// and Qt) and hands it the arguments.
//
// The module is looked for where the install puts it, relative to this
// program (SIMPLEX_WINDOW_MODULE, e.g. "../lib/simplex/libsimplex_window.so"),
// then beside the program, where the build leaves it.
#include <dlfcn.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>

#include <array>
#include <cstdio>
#include <ostream>
#include <string>

#include "command_line/command_line.h"
#include "window/window_entry.h"

#ifndef SIMPLEX_WINDOW_MODULE
#define SIMPLEX_WINDOW_MODULE "libsimplex_window.so"
#endif

namespace {

// The folder of the running program, with its "/"; "" when unknown.
std::string programFolder() {
  std::array<char, 4096> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  const std::string exe(path.data(), static_cast<std::size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

// Loads the window's module and runs the window; a module that cannot be
// loaded is a failure of the command, with the loader's reason.
int runWindow(int argc, char** argv) {
  const std::string folder = programFolder();
  std::string path = folder + SIMPLEX_WINDOW_MODULE;
  if (access(path.c_str(), F_OK) != 0 && access((folder + "libsimplex_window.so").c_str(), F_OK) == 0) {
    path = folder + "libsimplex_window.so";
  }
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "Simplex: cannot load the window: %s\n", dlerror());
    return command_line::kFailure;
  }
  const auto entry = reinterpret_cast<SimplexWindowMain>(dlsym(module, SIMPLEX_WINDOW_ENTRY));
  if (!entry) {
    std::fprintf(stderr, "Simplex: cannot load the window: %s\n", dlerror());
    return command_line::kFailure;
  }
  // The module stays loaded until the process ends: the toolkit's own exit
  // handlers run after this returns.
  return entry(argc, argv);
}

}  // namespace

// The command line's output and errors as streams of their own on standard
// output and standard error. The standard streams (<iostream>) are not used:
// setting them up at start touches the whole locale machinery of the C++ run
// time, in the window's process as well, which never writes through them.
int runCommandLine(const command_line::Options& options) {
  __gnu_cxx::stdio_filebuf<char> outBuffer(stdout, std::ios::out);
  __gnu_cxx::stdio_filebuf<char> errBuffer(stderr, std::ios::out, 0);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  return command_line::run(options, out, err);
}

int main(int argc, char** argv) {
  const auto options = command_line::parseArguments({argv + 1, argv + argc});
  if (options.mode != command_line::Mode::Window) return runCommandLine(options);
  return runWindow(argc, argv);
}
