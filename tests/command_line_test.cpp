// The command line: its arguments, its output and its exit status.
#include "command_line/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using command_line::Mode;

// Drives the whole command line inside the test process: run() parses an argument list, carries it
// out and returns the exit status, while string streams stand in for standard output and standard
// error. Each test works in a folder of its own, made in SetUp and removed in TearDown; write()
// puts problem files there, and results are saved beside them. The tests then compare the status,
// both texts and the files left behind. The streams hold the latest run only. Tests of argument
// parsing alone need no files and call parseArguments without the fixture.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time in separate
    // processes out of each other's folders.
    folder = fs::temp_directory_path() /
             ("simplex-cli-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Returns the full path, so a call can stand directly in an argument list. The temporary stream
  // closes at the end of its statement, so the bytes are on disk before run() reads them. A second
  // write under the same name replaces the first.
  std::string write(const std::string& name, const std::string& bytes) {
    const auto path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Both streams are emptied first. A test that needs the text of an earlier run must copy it
  // before calling this again.
  int run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return command_line::run(command_line::parseArguments(args), out, err);
  }

  fs::path folder;
  std::ostringstream out;
  std::ostringstream err;
};

// Lines in order: the sense, rows and variables, the objective with its constant last, each row
// with its right-hand side last, and the basic variable of each row. Here x3 and x4 are slacks of
// x1 + x2 <= 4 and 2x1 + x2 <= 6, which meet at x1 = x2 = 2, so z = 3*2 + 2*2 = 10.
const char kOptimum[] = "max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n";
// Maximises x1 with x1 - x2 + x3 = 1 and -x2 + x4 = 2. Raising x2 by any amount lets x1 rise as
// much and only raises x4, so there is no largest value.
const char kUnbounded[] = "max\n2 4\n1 0 0 0 0\n1 -1 1 0 1\n0 -1 0 1 2\n3 4\n";

TEST_F(CommandLine, StepsPrintsTheWorkedSolutionAndTheStatusTellsTheOutcome) {
  EXPECT_EQ(run({"--steps", write("p.txt", kOptimum)}), command_line::kOptimum) << err.str();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // "begins with".
  EXPECT_EQ(out.str().rfind("Worked solution\n", 0), 0u);
  EXPECT_NE(out.str().find("Value: z = 10"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Optimal solution: x1 = 2, x2 = 2, x3 = 0, x4 = 0"), std::string::npos);
  EXPECT_EQ(err.str(), "");

  // An unbounded problem is still an answered one: its report goes to standard output, with a
  // status of its own.
  EXPECT_EQ(run({"--steps", write("u.txt", kUnbounded)}), command_line::kNoOptimum);
  EXPECT_NE(out.str().find("No optimal solution"), std::string::npos) << out.str();
}

TEST_F(CommandLine, BadInputIsStatusTwoWithItsTextOnStandardError) {
  // The write() calls run while this table is built, so those files exist before the loop starts;
  // missing.txt is deliberately not written. The basis "1 1" names x1 for both rows, hence the
  // message about row 2.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--steps", (folder / "missing.txt").string()}, "Simplex: File not found.\n"},
      {{"--steps", write("bad.txt", "max\n2 2\n1 x 0\n")}, "Simplex: Invalid numeric input.\n"},
      {{"--steps", write("basis.txt", "max\n2 2\n1 1 0\n1 0 4\n0 1 6\n1 1\n")},
       "Simplex: Basis index 1 in row 2: x1 is already basic in row 1.\n"},
      {{"--steps", folder.string()}, "Simplex: Not a regular file.\n"},
      {{"--export", (folder / "out.lp").string(), (folder / "missing.txt").string()}, "Simplex: File not found.\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), command_line::kFailure) << c.args.back();
    EXPECT_EQ(err.str(), c.error);
    EXPECT_EQ(out.str(), "");
  }
  // The export case fails on reading its problem, and must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(folder / "out.lp"));
}

TEST_F(CommandLine, FormatAndOutputPickWhatIsWritten) {
  const std::string problem = write("p.txt", kOptimum);
  EXPECT_EQ(run({"--steps", "--format", "html", problem}), 0);
  EXPECT_EQ(out.str().rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(run({"--format", "csv", "--steps", problem}), 0);
  // CSV lines end in "\r\n", which tells this output from the plain text, whose first line ends in
  // "\n" alone.
  EXPECT_EQ(out.str().rfind("Worked solution\r\n", 0), 0u);
  EXPECT_EQ(run({"--steps", "--fractions", problem}), 0);
  EXPECT_NE(out.str().find("Worked solution"), std::string::npos);

  const std::string tex = (folder / "s.tex").string();
  // Without --format, the ending of the output name decides: .tex gives LaTeX.
  EXPECT_EQ(run({"--steps", "--output", tex, problem}), 0);
  EXPECT_EQ(out.str(), "");
  std::ifstream in(tex);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "\\documentclass[a4paper]{article}");
  const std::string txt = (folder / "s.tex.out").string();
  EXPECT_EQ(run({"--steps", "--format", "txt", "--output", txt, problem}), 0);
  std::ifstream plain(txt);
  std::getline(plain, first);
  EXPECT_EQ(first, "Worked solution");
}

TEST_F(CommandLine, OutputIntoAPipeIsTheWorkedSolutionAsPrinted) {
  const std::string problem = write("p.txt", kOptimum);
  ASSERT_EQ(run({"--steps", problem}), command_line::kOptimum);
  // A copy, because the next run empties the stream.
  const std::string printed = out.str();
  const std::string fifo = (folder / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for reading waits for a writer and the other way round, so the reader needs its
  // own thread or run() would wait for ever. The text it received is looked at only after join(),
  // so no lock is needed.
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    received = text.str();
  });
  const int status = run({"--steps", "--output", fifo, problem});
  // A run that failed may not have opened the pipe, leaving the reader waiting. Opening and
  // closing the writing end gives it an end of file, so join() can return; O_NONBLOCK keeps this
  // open itself from waiting.
  if (status != command_line::kOptimum) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
  reader.join();
  EXPECT_EQ(status, command_line::kOptimum) << err.str();
  EXPECT_EQ(received, printed);
  EXPECT_EQ(out.str(), "");
  // Nothing but the problem and the pipe: no temporary file beside it.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory iteration has no promised order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"p.txt", "pipe"}));
}

// A textbook problem whose tableaux hold thirds and halves.
const char kWyndor[] = "max\n3 5\n3 5 0 0 0 0\n1 0 1 0 0 4\n0 2 0 1 0 12\n3 2 0 0 1 18\n3 4 5\n";

TEST_F(CommandLine, TheWorkedSolutionEndsWithTheSensitivityOfTheOptimum) {
  EXPECT_EQ(run({"--steps", write("w.txt", kWyndor)}), command_line::kOptimum) << err.str();
  const std::string text = out.str();
  const auto at = text.find("\nSensitivity\n  Constraints\n  Row  Shadow price  b from  b to\n");
  ASSERT_NE(at, std::string::npos) << text;
  // If the outcome heading were absent, find would give npos, the largest value, and this check
  // would fail too.
  EXPECT_GT(at, text.find("\nOutcome\n"));
  // With b the right side of row 2, x2 = b/2, x1 = (18 - b)/3 and x3 = 4 - x1. x1 >= 0 needs b <=
  // 18 and x3 >= 0 needs b >= 6; z = 18 + 1.5b gives the price.
  EXPECT_NE(text.find("\n  2    1.5           6       18\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  x4        0      -1.5          -∞      1.5\n"), std::string::npos) << text;

  EXPECT_EQ(run({"--steps", write("u.txt", kUnbounded)}), command_line::kNoOptimum);
  EXPECT_EQ(out.str().find("Sensitivity"), std::string::npos);
}

TEST_F(CommandLine, SavedSolutionsWithFractionsWriteFractionsInEveryFormat) {
  const std::string problem = write("w.txt", kWyndor);
  // Solves into a file of the given name, whose ending picks the format, and returns its bytes.
  // The flag is inserted just after --steps.
  auto saved = [&](const std::string& name, bool fractions) {
    const std::string target = (folder / name).string();
    std::vector<std::string> args{"--steps", "--output", target, problem};
    if (fractions) args.insert(args.begin() + 1, "--fractions");
    EXPECT_EQ(run(args), command_line::kOptimum) << err.str();
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // LaTeX: \dfrac, and no decimal third, in the tableaux and in the sensitivity.
  const std::string tex = saved("s.tex", true);
  // At the optimum the row of x1 reads x1 - x4/3 + x5/3 = 2, so thirds of both signs must appear.
  EXPECT_NE(tex.find("$\\dfrac{1}{3}$"), std::string::npos);
  EXPECT_NE(tex.find("$-\\dfrac{1}{3}$"), std::string::npos);
  EXPECT_NE(tex.find("2 & $\\dfrac{3}{2}$ & $6$ & $18$"), std::string::npos) << tex;
  EXPECT_EQ(tex.find("0.333333333333333"), std::string::npos);
  EXPECT_EQ(tex.find("1/3"), std::string::npos);
  // The counterpart without the flag: it shows that the decimals are missing above because of
  // --fractions, not because the problem has none.
  EXPECT_NE(saved("d.tex", false).find("0.333333333333333"), std::string::npos);
  // The other formats: "p/q".
  for (const char* name : {"s.txt", "s.csv", "s.html", "s"}) {
    // The last name, "s", has no ending at all and must still give "p/q" fractions.
    const std::string text = saved(name, true);
    EXPECT_NE(text.find("1/3"), std::string::npos) << name;
    EXPECT_NE(text.find("-1/3"), std::string::npos) << name;
    EXPECT_NE(text.find("3/2"), std::string::npos) << name;
    EXPECT_EQ(text.find("0.333333333333333"), std::string::npos) << name;
    EXPECT_EQ(text.find("\\frac"), std::string::npos) << name;
    EXPECT_NE(saved(name, false).find("0.333333333333333"), std::string::npos) << name;
  }
}

TEST_F(CommandLine, ExportWritesTheFormatTheNamePicks) {
  const std::string problem = write("p.txt", kOptimum);
  const struct {
    const char* name;
    const char* first;
  } cases[] = {{"p.lp", "\\ Linear program: z = c.x - v, every row an equation, x >= 0"},
               {"p.mps", "* Maximise z: MPS has no sense that all readers take (glpsol --max)"},
               {"copy.txt", "max"}};
  for (const auto& c : cases) {
    const std::string target = (folder / c.name).string();
    EXPECT_EQ(run({"--export", target, problem}), 0) << err.str();
    std::ifstream in(target);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, c.first);
  }
  std::ifstream copy(folder / "copy.txt");
  std::stringstream text;
  text << copy.rdbuf();
  // Export in the program's own format gives back the problem byte for byte.
  EXPECT_EQ(text.str(), kOptimum);
}

TEST_F(CommandLine, ALongNumberKeepsEveryDigitThroughExportAndSteps) {
  // The first coefficient has more digits than a double can keep, so a pass through double would
  // change the copied text.
  const char kLong[] = "min\n2 3\n-0.333333333333333333333 -1 0 0\n1 1 1 4\n2 1 0 6\n3 1\n";
  const std::string problem = write("long.txt", kLong);
  const std::string copy = (folder / "copy.txt").string();
  EXPECT_EQ(run({"--export", copy, problem}), 0) << err.str();
  std::ifstream in(copy);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), kLong);
  EXPECT_EQ(run({"--steps", problem}), command_line::kOptimum) << err.str();
}

TEST(CommandLineArguments, ParseIntoModes) {
  // Rows expecting Usage also expect an empty file and output. After "--" a name may begin with
  // dashes, and --help wins even where --steps lacks its file.
  const struct {
    std::vector<std::string> args;
    Mode mode;
    const char* file;
    const char* output;
  } cases[] = {
      {{}, Mode::Window, "", ""},
      {{"p.txt"}, Mode::Window, "p.txt", ""},
      {{"-platform", "offscreen", "p.txt"}, Mode::Window, "", ""},  // the toolkit's, parsed again after it
      {{"--steps", "p.txt"}, Mode::Steps, "p.txt", ""},
      {{"p.txt", "--steps", "--output", "o.tex"}, Mode::Steps, "p.txt", "o.tex"},
      {{"--export", "o.lp", "p.txt"}, Mode::Export, "p.txt", "o.lp"},
      {{"--steps", "--", "--odd name"}, Mode::Steps, "--odd name", ""},
      {{"--help"}, Mode::Help, "", ""},
      {{"--steps", "--help"}, Mode::Help, "", ""},
      {{"--version"}, Mode::Version, "", ""},
      {{"--steps"}, Mode::Usage, "", ""},
      {{"--steps", "a", "b"}, Mode::Usage, "", ""},
      {{"--steps", "--format", "pdf", "a"}, Mode::Usage, "", ""},
      {{"--steps", "--format"}, Mode::Usage, "", ""},
      {{"--export", "o.lp"}, Mode::Usage, "", ""},
      {{"--export"}, Mode::Usage, "", ""},
      {{"--steps", "--export", "o.lp", "p.txt"}, Mode::Usage, "", ""},
      {{"--export", "o.lp", "--format", "tex", "p.txt"}, Mode::Usage, "", ""},
      {{"--output", "o.txt", "p.txt"}, Mode::Usage, "", ""},
      {{"--frobnicate", "p.txt"}, Mode::Usage, "", ""},
      {{"--steps", "-x", "p.txt"}, Mode::Usage, "", ""},
      {{"a", "b"}, Mode::Usage, "", ""},
  };
  for (const auto& c : cases) {
    // The arguments joined by spaces, to name the failing case in messages.
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const auto o = command_line::parseArguments(c.args);
    EXPECT_EQ(o.mode, c.mode) << shown << o.usage;
    EXPECT_EQ(o.file, c.file) << shown;
    EXPECT_EQ(o.output, c.output) << shown;
    if (o.mode == Mode::Usage) {
      EXPECT_FALSE(o.usage.empty()) << shown;
    }
  }
  // Once the toolkit has taken its options, a single "-" is a wrong option.
  EXPECT_EQ(command_line::parseArguments({"-platform"}, true).mode, Mode::Usage);
  EXPECT_EQ(command_line::parseArguments({"p.txt"}, true).file, "p.txt");
}

TEST_F(CommandLine, HelpVersionAndUsage) {
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(out.str(), command_line::helpText());
  EXPECT_NE(out.str().find("--export OUT FILE"), std::string::npos);
  EXPECT_EQ(run({"--version"}), 0);
  EXPECT_EQ(out.str().rfind("Simplex ", 0), 0u);
  EXPECT_EQ(run({"--steps"}), command_line::kFailure);
  EXPECT_EQ(err.str(), "Simplex: a problem file is needed\nTry 'Simplex --help'.\n");
}

}  // namespace

namespace {

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A file that cannot be opened gives an empty text, so a later search in it fails as an ordinary
// expectation.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(CommandLine, GraphWritesThePictureOfTheSolveAsSvg) {
  const std::string problem = write("p.txt", kOptimum);
  const std::string svg = (folder / "p.svg").string();
  EXPECT_EQ(run({"--graph", svg, problem}), command_line::kOptimum) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
  const std::string picture = contents(svg);
  EXPECT_EQ(picture.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_EQ(occurrences(picture, "<polygon class=\"region\""), 1u);
  // One marker per tableau of the worked solution.
  ASSERT_EQ(run({"--steps", problem}), command_line::kOptimum);
  // The stream now holds the --steps run, so markers in the picture are counted against tableau
  // headings in the text.
  EXPECT_EQ(occurrences(picture, "class=\"marker "), occurrences(out.str(), "\nTableau "));
  // Without this, two counts of zero would pass as equal.
  EXPECT_GE(occurrences(picture, "class=\"marker "), 2u);

  // Written to the same path as before, so the new picture must replace the old one.
  EXPECT_EQ(run({"--graph", svg, write("u.txt", kUnbounded)}), command_line::kNoOptimum) << err.str();
  EXPECT_NE(contents(svg).find(">unbounded</text>"), std::string::npos);
}

TEST_F(CommandLine, GraphOfAProblemWithoutAPictureFailsAndWritesNothing) {
  // Two rows over five variables: three non-basic variables.
  const std::string wide = write("wide.txt", "min\n2 5\n1 1 1 0 0 0\n1 1 1 1 0 4\n1 0 0 0 1 6\n4 5\n");
  EXPECT_EQ(run({"--graph", (folder / "w.svg").string(), wide}), command_line::kFailure);
  // Five variables less two basic ones leave three, while the picture has room for two.
  EXPECT_EQ(err.str(), "Simplex: The graph needs two non-basic variables; this problem has 3.\n");
  EXPECT_FALSE(fs::exists(folder / "w.svg"));
  EXPECT_EQ(run({"--graph", (folder / "m.svg").string(), (folder / "missing.txt").string()}),
            command_line::kFailure);
  EXPECT_EQ(err.str(), "Simplex: File not found.\n");
}

TEST(CommandLineArguments, GraphTakesItsFileAndNoFormat) {
  const auto o = command_line::parseArguments({"--graph", "o.svg", "p.txt"});
  EXPECT_EQ(o.mode, Mode::Graph);
  EXPECT_EQ(o.output, "o.svg");
  EXPECT_EQ(o.file, "p.txt");
  // --graph excludes --export in either order, as well as --steps, --fractions and --format, and
  // needs both an output and a problem file.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--graph"}, {"--graph", "o.svg"}, {"--graph", "o.svg", "--export", "x.lp", "p.txt"},
        {"--export", "x.lp", "--graph", "o.svg", "p.txt"}, {"--steps", "--graph", "o.svg", "p.txt"},
        {"--graph", "o.svg", "--fractions", "p.txt"}, {"--graph", "o.svg", "--format", "tex", "p.txt"}}) {
    EXPECT_EQ(command_line::parseArguments(args).mode, Mode::Usage) << args.back();
  }
  EXPECT_NE(command_line::helpText().find("--graph OUT FILE"), std::string::npos);
}

}  // namespace
