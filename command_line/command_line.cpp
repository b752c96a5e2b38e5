/*
 * Turns the arguments into an Options and carries out the modes that need no window.
 * parseArguments only decides what is asked; run does it and turns what the commands throw into a
 * message and a failure status. For steps and export, a file that readModel accepts goes through
 * its standard form, and any other is loaded into a sheet. The graph command always takes the
 * sheet. Sheets are solved by Button3Click, with its messages collected instead of shown, and
 * output is written only after the solve has ended.
 */
#include "command_line/command_line.h"

#include <ostream>

#include "core/error.h"
#include "core/user_dialogs.h"
#include "graph/picture.h"
#include "graph/svg.h"
#include "model/standard_form.h"
#include "problem_file/model_file.h"
#include "problem_file/loader.h"
#include "problem_file/sheet_reader.h"
#include "problem_writer/atomic_file.h"
#include "problem_writer/save.h"
#include "tableau/simplex.h"

#ifndef SIMPLEX_VERSION
#define SIMPLEX_VERSION "unknown"
#endif

namespace command_line {
namespace {

// The numbers of files and of the worked solution: "." whatever the locale.
constexpr std::string_view kSeparator = ".";

// What the commands would tell a user in a box: "Steps" is the window's pause
// and is dropped; any other message ends the command as its failure.
class CollectingDialogs : public core::UserDialogs {
 public:
  // Messages keep their order, so the callers can report the first one as the reason for the
  // failure.
  void showMessage(const std::string& text) override {
    if (text != "Steps") messages.push_back(text);
  }
  std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
  std::vector<std::string> messages;
};

// The match is exact and in lower case. An unknown name gives no value, which parseArguments turns
// into a usage error.
std::optional<problem_writer::SolutionFormat> formatNamed(const std::string& name) {
  using problem_writer::SolutionFormat;
  if (name == "txt") return SolutionFormat::Text;
  if (name == "tex") return SolutionFormat::Tex;
  if (name == "html") return SolutionFormat::Html;
  if (name == "csv") return SolutionFormat::Csv;
  return std::nullopt;
}

// Starts from fresh Options, so nothing parsed before the mistake reaches the caller.
Options usage(const std::string& why) {
  Options o;
  o.mode = Mode::Usage;
  o.usage = why;
  return o;
}

// The problem FILE states once loaded into a started sheet, as the window
// would hold it after "Load problem".
void loadSheet(const std::string& file, sheet::Sheet& sheet, tableau::Tableau& t) {
  // The sheet has to be started before the problem is loaded into it.
  sheet::FormCreate(sheet);
  problem_file::loadIntoSheet(file, t, sheet, kSeparator);
}

// The worked solution of a model: its standard form, solved by the method
// for artificial variables and the rule that `o` names.
tableau::WorkedSolution solveModel(const model::Model& m, const Options& o) {
  tableau::WorkedSolution record;
  record.program = model::standardForm(m).program;
  tableau::ExactTableau t = tableau::artificialStart(record.program, o.artificial);
  // The starting tableau is recorded before the solve, and each callback then adds one step and
  // the tableau after it. So tableaux holds one entry more than steps, and steps[k] leads from
  // tableaux[k] to tableaux[k + 1].
  record.tableaux.push_back(t);
  record.outcome = tableau::solveArtificial(
      t, record.program,
      [&](const lp::Step& step, const tableau::ExactTableau& after) {
        record.steps.push_back(step);
        record.tableaux.push_back(after);
      },
      o.rule);
  return record;
}

// Solves FILE and writes the worked solution. A solve without an optimum still writes its text and
// shows only in the exit status.
int steps(const Options& o, std::ostream& out) {
  tableau::WorkedSolution record;
  if (const auto m = problem_file::readModel(o.file)) {
    record = solveModel(*m, o);
  } else {
    sheet::Sheet sheet;
    tableau::Tableau t;
    loadSheet(o.file, sheet, t);
    t.pricing = o.rule;
    CollectingDialogs dialogs;
    tableau::SolveHooks hooks;
    // The hook lets Button3Click fill the same kind of record that solveModel returns, so the code
    // below serves both paths.
    hooks.record = &record;
    tableau::Button3Click(t, sheet, dialogs, kSeparator, hooks);
    // Bad input comes back as a flag and not as an exception. It is thrown here, before any
    // output, with the first collected message or a fixed text if there was none.
    if (t.inputError) {
      throw core::Error(dialogs.messages.empty() ? "The basis is incomplete" : dialogs.messages.front());
    }
  }
  // --format wins over the file name: "--format csv --output a.tex" writes CSV. Without --format
  // the name of OUT decides, and without either the result is plain text.
  const auto format = o.format       ? *o.format
                      : !o.output.empty() ? problem_writer::solutionFormatFor(o.output)
                                          : problem_writer::SolutionFormat::Text;
  const std::string text = problem_writer::workedSolutionText(record, format, o.fractions);
  if (o.output.empty()) {
    out << text;
    // Flushed before the test, because a full disk or a closed pipe may show only when the buffer
    // is written out. Without it a failed write could still return success.
    out.flush();
    if (!out) throw core::Error("Cannot write to standard output");
  } else {
    problem_writer::writeFileAtomically(o.output, text);
  }
  return record.outcome.verdict == lp::Verdict::Optimal ? kOptimum : kNoOptimum;
}

// The picture of FILE's solve as SVG; a problem without one fails with the reason.
int graphFile(const Options& o) {
  sheet::Sheet sheet;
  tableau::Tableau t;
  loadSheet(o.file, sheet, t);
  CollectingDialogs dialogs;
  tableau::WorkedSolution record;
  tableau::SolveHooks hooks;
  hooks.record = &record;
  // The sizes are taken before the solve, so that noPictureReason speaks of the problem as it was
  // loaded.
  const int numR = sheet.UpDownR.position();
  const int numS = sheet.UpDownS.position();
  tableau::Button3Click(t, sheet, dialogs, kSeparator, hooks);
  if (t.inputError) {
    throw core::Error(dialogs.messages.empty() ? "The basis is incomplete" : dialogs.messages.front());
  }
  const auto picture = graph::pictureOfSolve(record);
  // Thrown before the write, so a problem that cannot be drawn leaves no new file behind.
  if (!picture) throw core::Error(graph::noPictureReason(numR, numS));
  problem_writer::writeFileAtomically(o.output, graph::svgText(*picture));
  return record.outcome.verdict == lp::Verdict::Optimal ? kOptimum : kNoOptimum;
}

// Writes FILE in the format that OUT's name picks, without solving it. kOptimum here means only
// that the file was written.
int exportFile(const Options& o) {
  if (const auto m = problem_file::readModel(o.file)) {
    const lp::Program p = model::standardForm(*m).program;
    if (problem_writer::problemFormatFor(o.output) != problem_writer::ProblemFormat::LoadFormat) {
      // The solver formats state the feasible set without the artificials.
      problem_writer::saveProblem(o.output, model::withoutArtificials(p));
    } else if (!p.artificials.empty()) {
      throw core::Error("The standard form has artificial variables, which the problem file cannot mark: "
                        "export to .lp or .mps");
    } else {
      problem_writer::saveProblem(o.output, p);
    }
    return kOptimum;
  }
  sheet::Sheet sheet;
  tableau::Tableau t;
  loadSheet(o.file, sheet, t);
  // The program is read back from the sheet, so the export holds the problem as the sheet states
  // it.
  problem_writer::saveProblem(o.output, problem_file::readSheet(sheet, kSeparator));
  return kOptimum;
}

}  // namespace

// The defaults and exit statuses named here repeat those in Options and the status constants, so a
// change to one needs the other.
std::string helpText() {
  return "Usage: Simplex [FILE]\n"
         "       Simplex --steps [--format tex|html|csv|txt] [--fractions] [--output OUT]\n"
         "               [--artificial two-phase|big-m] [--rule largest-coefficient|steepest-edge] FILE\n"
         "       Simplex --export OUT FILE\n"
         "       Simplex --graph OUT FILE\n"
         "       Simplex --help | --version\n"
         "\n"
         "Works a linear program by the simplex method in tableau form.\n"
         "\n"
         "  FILE               start the window with the problem FILE loaded\n"
         "  --steps FILE       solve FILE and print the worked solution (no window needed);\n"
         "                     FILE is a problem file, a textbook model (\"max z = 3x1 + 5x2\",\n"
         "                     then one constraint a line), CPLEX LP (.lp) or MPS (.mps)\n"
         "  --artificial METHOD  the artificial variables of a model's >= and = rows by\n"
         "                     two-phase (the default) or big-m\n"
         "  --rule RULE        the entering column: largest-coefficient (the default) or\n"
         "                     steepest-edge\n"
         "  --format FORMAT    the worked solution as tex, html, csv or txt (plain text);\n"
         "                     without it, OUT's name picks (.tex, .html, .csv, else text)\n"
         "  --fractions        numbers in the fractions view (1/3) instead of decimals\n"
         "  --output OUT       write the worked solution to OUT instead of standard output\n"
         "  --export OUT FILE  write the problem FILE to OUT: .lp CPLEX LP, .mps free MPS,\n"
         "                     any other name the problem file format\n"
         "  --graph OUT FILE   solve FILE and write its picture (region, path) to OUT as SVG;\n"
         "                     FILE must have two non-basic variables\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "Exit status: 0 an optimum (or the file written), 1 no optimal solution,\n"
         "2 bad input or a file error (its text on standard error).\n";
}

// The loop reads the options one by one and the checks after it judge their combinations, so the
// first mistake met is the one reported. --help and --version return at once, whatever follows
// them, but an error in an earlier argument comes first.
Options parseArguments(const std::vector<std::string>& args, bool toolkitHasTaken) {
  Options o;
  std::vector<std::string> files;
  // Kept apart from o.mode until the checks after the loop, so that --steps is caught beside
  // --export or --graph in either order.
  bool steps = false;
  bool graphAsked = false;
  std::string toolkitOption;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Takes the next argument as the option's value and moves k on, so the loop does not read it
    // again. It is taken whatever it looks like: "--output --help" names a file "--help". At the
    // end of the list it returns false and leaves `into` alone.
    auto value = [&](std::string& into) {
      if (k + 1 >= args.size()) return false;
      into = args[++k];
      return true;
    };
    if (a == "--help" || a == "-h") {
      Options help;
      help.mode = Mode::Help;
      return help;
    }
    if (a == "--version") {
      Options version;
      version.mode = Mode::Version;
      return version;
    }
    if (a == "--steps") {
      steps = true;
    } else if (a == "--fractions") {
      o.fractions = true;
    } else if (a == "--format") {
      std::string name;
      if (!value(name)) return usage("--format needs tex, html, csv or txt");
      o.format = formatNamed(name);
      if (!o.format) return usage("unknown format '" + name + "': use tex, html, csv or txt");
    } else if (a == "--artificial") {
      std::string name;
      if (!value(name)) return usage("--artificial needs two-phase or big-m");
      if (name == "two-phase") {
        o.artificial = tableau::ArtificialMethod::TwoPhase;
      } else if (name == "big-m") {
        o.artificial = tableau::ArtificialMethod::BigM;
      } else {
        return usage("unknown method '" + name + "': use two-phase or big-m");
      }
      o.methodGiven = true;
    } else if (a == "--rule") {
      std::string name;
      if (!value(name)) return usage("--rule needs largest-coefficient or steepest-edge");
      if (name == "largest-coefficient") {
        o.rule = tableau::Pricing::LargestCoefficient;
      } else if (name == "steepest-edge") {
        o.rule = tableau::Pricing::SteepestEdge;
      } else {
        return usage("unknown rule '" + name + "': use largest-coefficient or steepest-edge");
      }
      o.methodGiven = true;
    } else if (a == "--output") {
      // An empty name is refused because an empty o.output stands for standard output.
      if (!value(o.output) || o.output.empty()) return usage("--output needs a file name");
    } else if (a == "--export") {
      if (!value(o.output) || o.output.empty()) return usage("--export needs a file name");
      o.mode = Mode::Export;
    } else if (a == "--graph") {
      if (!value(o.output) || o.output.empty()) return usage("--graph needs a file name");
      if (o.mode == Mode::Export) return usage("--graph and --export do not go together");
      o.mode = Mode::Graph;
      // Remembers the request, because a later --export overwrites o.mode. The test above catches
      // "--export a --graph b", and the one after the loop catches the reverse order.
      graphAsked = true;
    } else if (a == "--") {
      // Everything after "--" is a FILE, even a name that begins with a dash, so the loop must
      // stop here.
      files.insert(files.end(), args.begin() + static_cast<long>(k) + 1, args.end());
      break;
    } else if (a.rfind("--", 0) == 0) {
      return usage("unknown option '" + a + "'");
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" does not come here but counts as a FILE.
      if (toolkitHasTaken) return usage("unknown option '" + a + "'");
      // Only the first is kept, for the message. Parsing goes on, since a later argument may still
      // ask for a command that needs no window.
      if (toolkitOption.empty()) toolkitOption = a;
    } else {
      files.push_back(a);
    }
  }
  if (steps && o.mode == Mode::Export) return usage("--steps and --export do not go together");
  if (graphAsked && o.mode != Mode::Graph) return usage("--graph and --export do not go together");
  if (steps && o.mode == Mode::Graph) return usage("--steps and --graph do not go together");
  if (o.mode == Mode::Graph && (o.format || o.fractions)) return usage("--format and --fractions go with --steps");
  // Set only after the conflict tests, which need the mode that the other options chose. From here
  // on Mode::Window means that no command was given.
  if (steps) o.mode = Mode::Steps;
  if (!toolkitOption.empty()) {
    // The toolkit's options ("-platform offscreen") are the window's; it reads
    // them first and the rest is parsed again.
    if (o.mode != Mode::Window) return usage("unknown option '" + toolkitOption + "'");
    // Returned before the files are counted, because the option's value was taken for one:
    // "-platform offscreen p.txt" leaves two names in `files`.
    return Options{};
  }
  if (o.mode == Mode::Window && (o.format || o.fractions || !o.output.empty())) {
    return usage("--format, --fractions and --output go with --steps");
  }
  // The flag is needed because the values cannot tell: "--rule largest-coefficient" leaves o.rule
  // at its default.
  if (o.mode == Mode::Window && o.methodGiven) return usage("--artificial and --rule go with --steps");
  if (o.mode == Mode::Export && (o.format || o.fractions)) {
    return usage("--format and --fractions go with --steps");
  }
  if (o.mode == Mode::Export && o.methodGiven) return usage("--artificial and --rule go with --steps");
  if (files.size() > 1) return usage("one problem file only");
  if (files.empty() && o.mode != Mode::Window) return usage("a problem file is needed");
  if (!files.empty()) o.file = files.front();
  return o;
}

// Help, version, usage errors and the window are answered in the switch. The other three modes go
// on to the try block, where a failure becomes text on `err`.
int run(const Options& o, std::ostream& out, std::ostream& err) {
  switch (o.mode) {
    case Mode::Help:
      out << helpText();
      return kOptimum;
    case Mode::Version:
      out << "Simplex " << SIMPLEX_VERSION << '\n';
      return kOptimum;
    case Mode::Usage:
      err << "Simplex: " << o.usage << "\n" << "Try 'Simplex --help'.\n";
      return kFailure;
    case Mode::Window:
      err << "Simplex: the window is not started from here\n";
      return kFailure;
    case Mode::Steps:
    case Mode::Export:
    case Mode::Graph:
      break;
  }
  try {
    if (o.mode == Mode::Graph) return graphFile(o);
    return o.mode == Mode::Steps ? steps(o, out) : exportFile(o);
  } catch (const core::Error& e) {
    // This handler must stand before the one for std::exception, the base class, which would
    // otherwise take these too. It uses message() because what() ends at the first NUL.
    err << "Simplex: " << core::errorDisplayText(e.message()) << '\n';
  } catch (const std::exception& e) {
    err << "Simplex: " << core::errorDisplayText(e.what()) << '\n';
  }
  // Reached only after one of the handlers has written its message.
  return kFailure;
}

}  // namespace command_line
