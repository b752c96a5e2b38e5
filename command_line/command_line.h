// The command line: the second front door, beside the window, with no
// toolkit and no display.
//
//   Simplex [FILE]                       the window, with FILE loaded as "Load problem" would
//   Simplex --steps [--format tex|html|csv|txt] [--fractions] [--output OUT]
//           [--artificial two-phase|big-m] [--rule largest-coefficient|steepest-edge] FILE
//                                        loads, solves and prints the worked solution;
//                                        FILE is a problem file, a textbook model (a first
//                                        word max or min followed by the objective), CPLEX
//                                        LP or MPS (problem_file/model_file.h)
//   Simplex --export OUT FILE            writes FILE in the format OUT's name picks
//   Simplex --graph OUT FILE             solves FILE and writes its picture to OUT as SVG
//                                        (a problem in two non-basic variables)
//   Simplex --help | --version
//
// Exit status: 0 an optimum (or a file written), 1 "No optimal solution", 2
// bad input, a file error or a wrong command line, with its text on standard
// error. Numbers are written with ".".
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "problem_writer/solution_formats.h"
#include "tableau/artificial_simplex.h"

namespace command_line {

enum class Mode { Window, Steps, Export, Graph, Help, Version, Usage };

struct Options {
  Mode mode = Mode::Window;
  std::string file;                                       // FILE; "" for none (the window)
  std::string output;                                     // --output OUT, --export OUT, --graph OUT; "" for standard output
  std::optional<problem_writer::SolutionFormat> format;   // --format; else OUT's name, else text
  bool fractions = false;                                 // --fractions
  // --artificial: how a model's artificial variables are priced out.
  tableau::ArtificialMethod artificial = tableau::ArtificialMethod::TwoPhase;
  // --rule: the entering column of the primal steps (largest-coefficient,
  // the textbook rule, unless told otherwise).
  tableau::Pricing rule = tableau::Pricing::LargestCoefficient;
  bool methodGiven = false;                               // --artificial or --rule given
  std::string usage;                                      // Mode::Usage: what is wrong
};

inline constexpr int kOptimum = 0;
inline constexpr int kNoOptimum = 1;
inline constexpr int kFailure = 2;

// Reads the arguments after the program's name. Never throws: a wrong
// command line gives Mode::Usage with its reason. An argument with a single
// "-" is a toolkit option ("-platform offscreen"): unless `toolkitHasTaken`,
// it makes the result the window with no FILE checked, for the window's
// toolkit to take its options and the rest to be parsed again with
// `toolkitHasTaken`, when a single "-" is a wrong option.
//   {"--steps", "p.txt"}            -> Steps, file "p.txt"
//   {"--export", "p.lp", "p.txt"}   -> Export, output "p.lp", file "p.txt"
//   {"--format", "pdf", "p.txt"}    -> Usage
[[nodiscard]] Options parseArguments(const std::vector<std::string>& args, bool toolkitHasTaken = false);

// Runs every mode but the window. Returns the exit status.
int run(const Options& options, std::ostream& out, std::ostream& err);

// The text of --help.
[[nodiscard]] std::string helpText();

}  // namespace command_line
