// The one entry point of the window's module (the window's code and the
// toolkit, loaded by the program only to open the window). Plain C, so that
// the Qt-free start-up can find it by name.
#pragma once

// The name the start-up looks the entry point up by.
#define SIMPLEX_WINDOW_ENTRY "simplexWindowMain"

// Runs the window as `Simplex ARGS...` asks (the toolkit first takes its own
// options out of argv; a command that needs no window is then run as the
// command line runs it). Returns the exit status.
extern "C" int simplexWindowMain(int argc, char** argv);
using SimplexWindowMain = int (*)(int argc, char** argv);
