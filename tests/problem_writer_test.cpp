// Saving problems and worked solutions: the load format's round trip, the
// solver formats read by glpsol, the worked solutions against what the window
// shows, and files that are never lost.
#include <signal.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/error.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "problem_file/loader.h"
#include "problem_file/sheet_reader.h"
#include "problem_file/text_reader.h"
#include "problem_writer/atomic_file.h"
#include "problem_writer/problem_formats.h"
#include "problem_writer/save.h"
#include "problem_writer/solution_formats.h"
#include "recording_dialogs.h"
#include "sheet_fixture.h"
#include "tableau/simplex.h"
#include "teach/sensitivity.h"

namespace {

namespace fs = std::filesystem;
using problem_writer::SolutionFormat;

// Reads raw bytes, with no newline translation. A path that cannot be opened gives an empty text
// and no error, so a missing file shows up as a failed comparison. On a named pipe the call waits
// for a writer and returns once the last writer has closed its end.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder of its own for each test, removed afterwards.
class Files : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time in separate folders.
  // Removing the folder first clears what an interrupted run with the same process id may have
  // left, because the tests compare the full list of names.
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("simplex-save-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // Write permission is given back first, since a test that stops halfway can leave the folder
  // read-only, and then its entries could not be removed.
  void TearDown() override {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
  // the file is closed before the caller goes on.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // The names in the folder, so that a left-over temporary file shows.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(folder)) all.push_back(entry.path().filename());
    // Directory iteration has no defined order; without sorting, comparisons with a fixed list
    // would depend on the file system.
    std::sort(all.begin(), all.end());
    return all;
  }

  fs::path folder;
};

// Every text of the sheet that the problem is made of.
std::vector<std::string> problemTexts(sheet::Sheet& s) {
  const int numR = s.UpDownR.position();
  const int numS = s.UpDownS.position();
  std::vector<std::string> texts{std::to_string(s.RadioGroup1.itemIndex()), std::to_string(numR),
                                 std::to_string(numS), s.Edit1.text()};
  for (int j = 1; j <= numS; ++j) texts.push_back(s.StringGrid3.cell(j, 0));
  for (int i = 1; i <= numR; ++i) {
    for (int j = 1; j <= numS; ++j) texts.push_back(s.StringGrid1.cell(j, i));
    texts.push_back(s.StringGrid4.cell(0, i));
    texts.push_back(s.StringGrid2.cell(0, i));
  }
  return texts;
}

// --- the load format ------------------------------------------------------

TEST_F(Files, SavedInputLoadsBackIntoTheSameSheet) {
  // The numbers are typed in the spelling the grids themselves use, such as 1E20 and -1.5E-7,
  // because the comparison below is on cell texts and not on values.
  const struct {
    const char* name;
    const char* separator;
    TypedProblem problem;
  } cases[] = {
      {"integers, max", ".", {true, {"3", "2", "0", "0"}, {{"1", "1", "1", "0", "4"}, {"2", "1", "0", "1", "6"}}, {"3", "4"}, "0"}},
      {"decimals and negatives, min", ".", {false, {"-0.1", "2.5", "-3.75"}, {{"0.2", "-1", "1E20", "-1.5E-7"}, {"-4", "0.333333333333333", "7", "123.25"}}, {"1", "3"}, "-2.5"}},
      {"the value constant", ".", {true, {"1", "1"}, {{"1", "0", "5"}, {"0", "1", "6"}}, {"1", "2"}, "12345.678"}},
      {"comma separator", ",", {false, {"0,5", "-1,25"}, {{"1,5", "2", "3,75"}, {"-0,001", "1", "2"}}, {"2", "1"}, "0,1"}},
      {"largest and smallest", ".", {false, {"1.79769313486231E308", "2.2250738585072E-308"}, {{"1", "0", "1E-300"}, {"0", "1", "-9.99999999999999E299"}}, {"1", "2"}, "0"}},
  };
  for (const auto& c : cases) {
    sheet::Sheet typed;
    type(typed, c.problem);
    const std::string file = path("saved.txt");
    // The separator belongs to the sheet and not to the file: it is needed to read the typed cells
    // here and to fill the loaded ones below, while loadProgram reads the same format without
    // being given one. Each case overwrites the file of the case before.
    problem_writer::saveProblem(file, problem_file::readSheet(typed, c.separator));

    sheet::Sheet loaded;
    sheet::FormCreate(loaded);
    tableau::Tableau t;
    problem_file::loadIntoSheet(file, t, loaded, c.separator);
    EXPECT_EQ(problemTexts(loaded), problemTexts(typed)) << c.name << "\n" << readFile(file);
  }
}

TEST_F(Files, TheLoadFormatIsWhatLoadingReads) {
  // Three cells are left empty: the cost of x2, the entry of x3 in row 1 and the value box. All
  // three are expected as 0 in the file, and the 1/4 in row 2 as 0.25.
  TypedProblem p{true, {"3", "", "0.1"}, {{"1", "1", "", "4"}, {"2", "1", "1/4", "6"}}, {"1", "2"}, ""};
  sheet::Sheet s;
  type(s, p);
  // The order of the file is the direction, then the number of rows and of variables, the costs
  // with the value at their end, each row with its right-hand side at the end, and last the basis.
  // Here "3 0 0.1 0" is three costs followed by the value 0.
  EXPECT_EQ(problem_writer::loadFormatText(problem_file::readSheet(s, ".")),
            "max\n2 3\n3 0 0.1 0\n1 1 0 4\n2 1 0.25 6\n1 2\n");
  EXPECT_EQ(s.StringGrid3.cell(2, 0), "") << "reading for a save writes nothing into the sheet";
  // The sum differs from 0.3 in its last bit, and 17 digits are needed to read the same double
  // back. 1e20 needs one digit, and negative zero loses its sign.
  EXPECT_EQ(problem_writer::shortestText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(problem_writer::shortestText(-0.0), "0");
  EXPECT_EQ(problem_writer::shortestText(1e20), "1e+20");
}

// The program of a sheet, field by field, exactly.
void expectSamePrograms(const lp::Program& a, const lp::Program& b, const std::string& name) {
  EXPECT_EQ(a.maximise, b.maximise) << name;
  EXPECT_EQ(a.numR, b.numR) << name;
  EXPECT_EQ(a.numS, b.numS) << name;
  EXPECT_EQ(a.c, b.c) << name;
  EXPECT_EQ(a.v, b.v) << name;
  EXPECT_EQ(a.A, b.A) << name;
  EXPECT_EQ(a.b, b.b) << name;
  EXPECT_EQ(a.basis, b.basis) << name;
}

TEST_F(Files, SheetsHoldingFractionsComeBackExactly) {
  const struct {
    const char* name;
    const char* separator;
    TypedProblem problem;
    // The default lets the other cases leave the field out; the last one sets it to false and so
    // stops after the comparison of the programs.
    bool shortFractions = true;  // each fits the grids' 15 digits
  } cases[] = {
      {"thirds and sevenths", ".", {true, {"1/3", "-2/7"}, {{"2/3", "1", "1/3"}, {"0", "-22/7", "5/3"}}, {"1", "2"}, "1/9"}},
      {"fractions beside decimals, not in lowest terms", ".", {false, {"0.1", "-2/6", "1/4"}, {{"0.2", "4/8", "-3/9", "1E-7"}, {"1/10", "-1.5", "10/4", "7/3"}}, {"3", "1"}, "-0.05"}},
      {"comma separator", ",", {false, {"0,5", "1/3"}, {{"1,25", "-5/6", "2"}, {"1", "2/3", "0,1"}}, {"2", "1"}, "4/3"}},
      {"long fractions", ".", {false, {"123456789012345678901/3", "1/98765432109876543210"}, {{"1", "0", "-12345678901234567890123456789/987654321"}, {"0", "1", "1"}}, {"1", "2"}, ""}, false},
  };
  for (const auto& c : cases) {
    sheet::Sheet typed;
    type(typed, c.problem);
    // The program read from the typed cells is the reference for both comparisons: first against
    // the file read without a sheet, then against a sheet filled from that file and read again.
    const lp::Program program = problem_file::readSheet(typed, c.separator);
    const std::string file = path("saved.txt");
    problem_writer::saveProblem(file, program);
    expectSamePrograms(problem_file::loadProgram(file), program, std::string(c.name) + "\n" + readFile(file));
    // Loaded into a sheet, the sheet states the same program for the next
    // solve; a fraction too long for the grids' 15 digits shows as decimals.
    if (!c.shortFractions) continue;
    sheet::Sheet loaded;
    sheet::FormCreate(loaded);
    tableau::Tableau t;
    problem_file::loadIntoSheet(file, t, loaded, c.separator);
    expectSamePrograms(problem_file::readSheet(loaded, c.separator), program, c.name);
  }
}

TEST_F(Files, TheLoadFormatWritesFractionsOnlyWhereDecimalsFallShort) {
  sheet::Sheet s;
  // The third objective cell has 64 bytes in lowest terms, the fourth 65.
  const std::string fits = "1/" + std::string(61, '9') + "7";
  // A numerator of 1 is in lowest terms whatever stands below it, so the lengths stay as typed: 2
  // + 61 + 1 = 64 and 3 + 61 + 1 = 65. A denominator ending in 7 has no factor 2 or 5, so neither
  // fraction has a finite decimal form.
  const std::string tooLong = "1/1" + std::string(61, '9') + "7";
  type(s, {false, {"1/3", "0.1", fits, tooLong}, {{"-2/6", "1/4", "1/2", "3/5", "2.5E-7"}, {"1", "0", "0", "1", "-10/3"}}, {"1", "4"}, "1/7"});
  const lp::Program p = problem_file::readSheet(s, ".");
  // A fraction with an exact short decimal is written as that decimal: 1/4 gives 0.25 and 3/5
  // gives 0.6. -2/6 has none and appears reduced, as -1/3. The one of 65 bytes falls back to its
  // nearest double, although that is not exact.
  EXPECT_EQ(problem_writer::loadFormatText(p),
            "min\n2 4\n1/3 0.1 " + fits + " " + problem_writer::shortestText(number_text::nearestDouble(mpq_class(tooLong))) +
                " 1/7\n-1/3 0.25 0.5 0.6 2.5e-07\n1 0 0 1 -10/3\n1 4\n");
  // Ties the 64 bytes above to the loader's own limit. If that constant changes, this line fails,
  // and the two lengths in the test have to move with it.
  EXPECT_EQ(fits.size(), problem_file::kRealTokenLength);
  // Solvers read no fractions: the LP and MPS files keep the nearest double's text.
  for (const std::string& text : {problem_writer::cplexLpText(p), problem_writer::freeMpsText(p)}) {
    // The search covers the entire text, so a slash in a heading or a comment line of the solver
    // file would fail too. The sixteen threes come from the cost 1/3 and the entry -1/3.
    EXPECT_EQ(text.find('/'), std::string::npos) << text;
    EXPECT_NE(text.find("0.3333333333333333"), std::string::npos) << text;
  }
}

TEST_F(Files, ABadCellRefusesTheSaveBeforeAnythingIsWritten) {
  // Each case starts from this valid problem and spoils a single cell, so the message can come
  // from that cell alone.
  const TypedProblem good{false, {"1", "2"}, {{"1", "0", "4"}, {"0", "1", "6"}}, {"1", "2"}, "5"};
  const struct {
    std::function<void(sheet::Sheet&)> spoil;
    const char* message;
  } cases[] = {
      {[](sheet::Sheet& s) { s.StringGrid1.setCell(2, 2, "abc"); }, "Cell x2 of constraint 2 is not a number: 'abc'"},
      {[](sheet::Sheet& s) { s.StringGrid3.setCell(1, 0, "1,5"); }, "Cell x1 of the objective is not a number: '1,5'"},
      {[](sheet::Sheet& s) { s.StringGrid4.setCell(0, 1, "four"); }, "The right-hand side of constraint 1 is not a number: 'four'"},
      {[](sheet::Sheet& s) { s.Edit1.setText("v"); }, "The value box is not a number: 'v'"},
      {[](sheet::Sheet& s) { s.StringGrid2.setCell(0, 2, ""); }, "The basis index of constraint 2 is missing"},
      {[](sheet::Sheet& s) { s.StringGrid2.setCell(0, 1, "1.5"); }, "The basis index of constraint 1 is not a whole number: '1.5'"},
  };
  for (const auto& c : cases) {
    sheet::Sheet s;
    type(s, good);
    c.spoil(s);
    RecordingDialogs dialogs;
    dialogs.fileToSave = path("problem.txt");
    try {
      problem_writer::Button2Click(s, dialogs, ".");
      // Reached when no error was thrown. Without it a save that accepted the bad cell could pass
      // the part of the test that looks at the message.
      ADD_FAILURE() << "saved: " << c.message;
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    // The cells are read before the file dialog opens, so the user is not asked for a name that
    // could not be used. The empty folder shows that neither a target nor a temporary file was
    // made.
    EXPECT_TRUE(dialogs.askedSaveFolders.empty()) << c.message;
    EXPECT_TRUE(names().empty()) << c.message;
  }
}

TEST_F(Files, SaveInputAsksInTheWorkingFolderAndTheNamePicksTheFormat) {
  sheet::Sheet s;
  type(s, {true, {"3", "2"}, {{"1", "1", "4"}, {"2", "1", "6"}}, {"1", "2"}, "0"});
  RecordingDialogs dialogs;
  // The last ending alone decides, in either case of letters: p.lp.txt is a load file, and so is a
  // name with no ending.
  const struct {
    const char* name;
    const char* starts;
  } cases[] = {{"p.txt", "max\n"}, {"p", "max\n"}, {"p.LP", "\\ Linear program"}, {"p.lp", "\\ Linear program"},
               {"p.mps", "* Maximise"}, {"p.MPS", "* Maximise"}, {"p.lp.txt", "max\n"}};
  for (const auto& c : cases) {
    dialogs.fileToSave = path(c.name);
    problem_writer::Button2Click(s, dialogs, ".");
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means that the file begins with the text.
    EXPECT_EQ(readFile(path(c.name)).rfind(c.starts, 0), 0u) << c.name;
  }
  ASSERT_FALSE(dialogs.askedSaveFolders.empty());
  // Checked for the first question alone, which comes before any file has been saved through these
  // dialogs.
  EXPECT_EQ(dialogs.askedSaveFolders[0], fs::current_path().string());
  dialogs.fileToSave.reset();  // cancel: nothing written
  const auto before = names();
  problem_writer::Button2Click(s, dialogs, ".");
  EXPECT_EQ(names(), before);
}

// --- the solver formats, read by glpsol ------------------------------------

struct SolverAnswer {
  std::string status;  // glpsol's "Status:" word
  double value = 0;
  int columns = 0;
};

// An LP file states its own direction, but for MPS it is passed on the command line as --max. With
// --nopresol the simplex method itself reaches the verdict. The report goes to the file named by
// out and is searched there; what the program prints is thrown away.
SolverAnswer runGlpsol(const std::string& option, const std::string& file, bool maximise,
                       const std::string& out) {
  const std::string command = std::string(SIMPLEX_GLPSOL) + " --nopresol " + option + " '" + file +
                              "'" + (option == "--freemps" && maximise ? " --max" : "") + " -o '" +
                              out + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  const std::string report = readFile(out);
  // The word after a label of the report ("Status:     OPTIMAL").
  auto after = [&report](const std::string& label) {
    const auto at = report.find(label);
    if (at == std::string::npos) return std::string();
    std::istringstream words(report.substr(at + label.size()));
    std::string word;
    words >> word;
    return word;
  };
  SolverAnswer a;
  a.status = after("Status:");
  const std::string value = after("Objective:  z =");
  const std::string columns = after("Columns:");
  EXPECT_FALSE(a.status.empty() || value.empty() || columns.empty()) << report;
  // A missing value becomes NaN, which is not near any number, and a missing column count becomes
  // -1, which equals no count. Both keep std::stod and std::stoi from throwing on an empty text,
  // so the test goes on to the caller's own checks.
  a.value = value.empty() ? NAN : std::stod(value);
  a.columns = columns.empty() ? -1 : std::stoi(columns);
  return a;
}

TEST_F(Files, GlpsolReadsTheLpAndMpsFilesAndFindsOurOptimum) {
  if (std::string(SIMPLEX_GLPSOL).empty()) GTEST_SKIP() << "glpsol not found at configure time";
  const struct {
    const char* name;
    TypedProblem problem;
  } cases[] = {
      {"max, two products", {true, {"3", "2", "0", "0"}, {{"1", "1", "1", "0", "4"}, {"2", "1", "0", "1", "6"}}, {"3", "4"}, ""}},
      {"max with a value constant", {true, {"3", "5", "0", "0", "0"}, {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}}, {"3", "4", "5"}, "7.5"}},
      {"min, negative right-hand sides", {false, {"2", "3", "0", "0"}, {{"-1", "-1", "1", "0", "-4"}, {"-1", "-3", "0", "1", "-6"}}, {"3", "4"}, "-1.25"}},
      {"min, equality rows, basis not canonical", {false, {"1", "2", "3"}, {{"1", "1", "1", "6"}, {"1", "-1", "2", "2"}}, {"1", "2"}, ""}},
      {"min, decimals", {false, {"0.1", "-0.7", "0", "0"}, {{"0.3", "0.9", "1", "0", "2.5"}, {"1.1", "-0.2", "0", "1", "0.4"}}, {"3", "4"}, "0.05"}},
      {"max, degenerate", {true, {"3", "9", "0", "0"}, {{"1", "4", "1", "0", "8"}, {"1", "2", "0", "1", "4"}}, {"3", "4"}, ""}},
      {"unbounded", {true, {"1", "0", "0", "0"}, {{"1", "-1", "1", "0", "1"}, {"0", "-1", "0", "1", "2"}}, {"3", "4"}, "0"}},
      {"infeasible", {false, {"1", "1", "0"}, {{"1", "1", "1", "-1"}, {"1", "0", "0", "2"}}, {"3", "1"}, "0"}},
      {"no costs, a variable in no row", {false, {"0", "0", "0"}, {{"1", "0", "0", "3"}, {"0", "1", "0", "4"}}, {"1", "2"}, ""}},
      {"max, fractions", {true, {"1/3", "2/7", "0", "0"}, {{"1/2", "1", "1", "0", "10/3"}, {"3", "-1/6", "0", "1", "5"}}, {"3", "4"}, "-1/9"}},
  };
  for (const auto& c : cases) {
    sheet::Sheet s;
    type(s, c.problem);
    // The program has to be read before the solve, because solving shows its tableaux in the same
    // grids and so overwrites the typed problem.
    const lp::Program program = problem_file::readSheet(s, ".");
    tableau::Tableau t;
    RecordingDialogs dialogs;
    tableau::Button3Click(t, s, dialogs, ".");
    ASSERT_FALSE(t.inputError) << c.name;
    // The verdict of our own solver is the expected answer, so nothing is written out by hand: the
    // test is about agreement between the two solvers on one problem.
    const char* expected = t.outcome.verdict == lp::Verdict::Optimal     ? "OPTIMAL"
                           : t.outcome.verdict == lp::Verdict::Unbounded ? "UNBOUNDED"
                                                                         : "INFEASIBLE";
    for (const char* ending : {".lp", ".mps"}) {
      const std::string file = path(std::string("problem") + ending);
      problem_writer::saveProblem(file, program);
      // The ending is compared as a std::string, since comparing two character pointers would
      // compare addresses and not letters.
      const SolverAnswer answer = runGlpsol(ending == std::string(".lp") ? "--lp" : "--freemps", file,
                                            program.maximise, path("report.txt"));
      EXPECT_EQ(answer.status, expected) << c.name << ending << "\n" << readFile(file);
      // Every variable is there, also one with no cost and no entry; the constant is one more.
      EXPECT_EQ(answer.columns, program.numS + (program.v != 0)) << c.name << ending;
      if (t.outcome.verdict == lp::Verdict::Optimal) {
        // Row 0 of the exact tableau is the objective, and its right-hand side is the value
        // reached. The tolerance is relative above 1 and absolute below it: a value of 40 may
        // differ by 0.00004, one of 0.2 by 0.000001.
        const double ours = number_text::nearestDouble(t.exact.m[0][t.exact.rhs()]);
        EXPECT_NEAR(answer.value, ours, 1e-6 * std::max(1.0, std::fabs(ours))) << c.name << ending;
      }
    }
  }
}

// --- worked solutions -----------------------------------------------------

// The problem and the texts the window showed at each "Steps" box.
struct Shown {
  // Filled by the solver through the hook while it runs. It is what the writers under test turn
  // into text, whereas atSteps comes from the grids and so is an independent witness.
  tableau::WorkedSolution record;
  std::vector<std::vector<std::string>> atSteps;  // per box: row 0 then rows 1 ..., each basis, entries, b
};

// Flattens the grids in the order in which csvTableaux flattens a CSV block, so the two can be
// compared directly. Row 0 starts with z and ends with the value box; a constraint starts with its
// basic variable. Three constraints with five variables give 4 times 7 = 28 texts.
std::vector<std::string> tableauTexts(sheet::Sheet& s, int numR, int numS) {
  std::vector<std::string> texts;
  std::vector<std::string> row0{"z"};
  for (int j = 1; j <= numS; ++j) row0.push_back(s.StringGrid3.cell(j, 0));
  row0.push_back(s.Edit1.text());
  texts.insert(texts.end(), row0.begin(), row0.end());
  for (int i = 1; i <= numR; ++i) {
    texts.push_back("x" + s.StringGrid2.cell(0, i));
    for (int j = 1; j <= numS; ++j) texts.push_back(s.StringGrid1.cell(j, i));
    texts.push_back(s.StringGrid4.cell(0, i));
  }
  return texts;
}

// Runs the solve with two observers: the record hook and the message callback. Both refer to local
// objects here and are used during the click alone, so nothing points at them once the result has
// been returned.
Shown solveShowing(const TypedProblem& p, const std::string& separator) {
  Shown shown;
  sheet::Sheet s;
  type(s, p);
  const int numR = static_cast<int>(p.rows.size());
  const int numS = static_cast<int>(p.objective.size());
  tableau::Tableau t;
  RecordingDialogs dialogs;
  // The grids are read while the box is up, since the next step will overwrite them. Messages with
  // another text add no entry, so atSteps holds one entry per "Steps" box.
  dialogs.onMessage = [&](const std::string& text) {
    if (text == "Steps") shown.atSteps.push_back(tableauTexts(s, numR, numS));
  };
  tableau::SolveHooks hooks;
  hooks.record = &shown.record;
  tableau::Button3Click(t, s, dialogs, separator, hooks);
  return shown;
}

// The tableau blocks of the CSV text: each the cells of its rows after the header.
std::vector<std::vector<std::string>> csvTableaux(const std::string& csv) {
  std::vector<std::vector<std::string>> blocks;
  std::istringstream in(csv);
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    // The CSV lines end in a carriage return and a newline, and getline removes the newline alone.
    // Left in place, the carriage return would stick to the last cell, and a blank line would not
    // count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Basis,", 0) == 0) {
      blocks.emplace_back();
      inTable = true;
      continue;
    }
    if (line.empty()) inTable = false;
    if (!inTable) continue;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) blocks.back().push_back(cell);
  }
  return blocks;
}

// x3, x4 and x5 are slacks and basic at the start. The optimum is x1 = 2 and x2 = 6 with 3·2 + 5·6
// = 36. Rows 2 and 3 are then tight (2·6 = 12 and 3·2 + 2·6 = 18), and row 1 has 2 to spare. The
// later tests rely on these figures.
const TypedProblem kWyndor{true, {"3", "5", "0", "0", "0"},
                           {{"1", "0", "1", "0", "0", "4"}, {"0", "2", "0", "1", "0", "12"}, {"3", "2", "0", "0", "1", "18"}},
                           {"3", "4", "5"}, ""};
// Typed with decimals, negative entries and a value other than 0, so that each of these passes
// through the writers and through withComma.
const TypedProblem kDecimals{false, {"0.1", "-0.7", "0", "0"},
                             {{"0.3", "0.9", "1", "0", "2.5"}, {"1.1", "-0.2", "0", "1", "0.4"}}, {"3", "4"}, "0.05"};
// Once x1 is basic in row 1, z = 1 + x2 − x3, and the column of x2 holds −1 in both rows. So x2
// can grow without limit, and z grows with it.
const TypedProblem kUnbounded{true, {"1", "0", "0", "0"}, {{"1", "-1", "1", "0", "1"}, {"0", "-1", "0", "1", "2"}}, {"3", "4"}, "0"};

// The same problem as a user with a decimal comma types it.
TypedProblem withComma(TypedProblem p) {
  auto comma = [](std::string& text) { std::replace(text.begin(), text.end(), '.', ','); };
  for (auto& cell : p.objective) comma(cell);
  for (auto& row : p.rows) for (auto& cell : row) comma(cell);
  comma(p.value);
  return p;
}

TEST(WorkedSolution, ItsTableauxAreTheOnesTheStepsBoxesShowed) {
  for (const TypedProblem* p : {&kWyndor, &kDecimals, &kUnbounded}) {
    const Shown shown = solveShowing(*p, ".");
    ASSERT_FALSE(shown.atSteps.empty());
    const auto blocks = csvTableaux(problem_writer::workedSolutionText(shown.record, SolutionFormat::Csv));
    // The starting tableau, then one per box, in order.
    ASSERT_EQ(blocks.size(), shown.atSteps.size() + 1);
    for (std::size_t k = 0; k < shown.atSteps.size(); ++k) EXPECT_EQ(blocks[k + 1], shown.atSteps[k]) << k;
  }
}

TEST(WorkedSolution, NumbersUseAPointWhateverTheSheetsSeparator) {
  const Shown shown = solveShowing(withComma(kDecimals), ",");
  // The value cell is subtracted in the objective, so 0,05 appears as "− 0.05", and x3 and x4 with
  // cost 0 are left out. The minus here is the typographic sign and not the hyphen of the
  // keyboard.
  EXPECT_NE(problem_writer::workedSolutionText(shown.record, SolutionFormat::Text)
                .find("Minimise z = 0.1 x1 − 0.7 x2 − 0.05\n"),
            std::string::npos);
  // No decimal comma in the formats whose fields a comma does not separate.
  for (auto format : {SolutionFormat::Text, SolutionFormat::Html, SolutionFormat::Tex}) {
    const std::string text = problem_writer::workedSolutionText(shown.record, format);
    EXPECT_NE(text.find("0.1"), std::string::npos);
    // Starts at 1 and stops one short of the end, so both neighbours exist; writing k + 1 < size
    // avoids the wrap-around that size − 1 would have on an empty text. A comma in a list is
    // followed by a space and passes. The cast is needed because isdigit is undefined for negative
    // characters, which bytes beyond ASCII can be.
    for (std::size_t k = 1; k + 1 < text.size(); ++k) {
      ASSERT_FALSE(text[k] == ',' && std::isdigit(static_cast<unsigned char>(text[k - 1])) &&
                   std::isdigit(static_cast<unsigned char>(text[k + 1])))
          << text.substr(k - 1, 3);
    }
  }
  // The grids showed the same numbers with the user's separator; the CSV
  // blocks hold them with ".".
  for (std::size_t k = 0; k < shown.atSteps.size(); ++k) {
    // Changes a copy of the recorded texts; a comma in them can be a decimal separator and nothing
    // else, since each cell stands on its own.
    auto withPoint = shown.atSteps[k];
    for (auto& cell : withPoint) std::replace(cell.begin(), cell.end(), ',', '.');
    EXPECT_EQ(csvTableaux(problem_writer::workedSolutionText(shown.record, SolutionFormat::Csv))[k + 1],
              withPoint);
  }
}

TEST(WorkedSolution, EveryFormatMarksEachPivotAndNamesItsVariables) {
  const Shown shown = solveShowing(kWyndor, ".");
  const auto& steps = shown.record.steps;
  // With fewer than two steps, the counts and positions below would say little about marking each
  // pivot in its own tableau.
  ASSERT_GE(steps.size(), 2u);
  auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto k = text.find(what); k != std::string::npos; k = text.find(what, k + 1)) ++n;
    return n;
  };
  const std::string plain = problem_writer::workedSolutionText(shown.record, SolutionFormat::Text);
  const std::string tex = problem_writer::workedSolutionText(shown.record, SolutionFormat::Tex);
  const std::string html = problem_writer::workedSolutionText(shown.record, SolutionFormat::Html);
  const std::string csv = problem_writer::workedSolutionText(shown.record, SolutionFormat::Csv);
  // The count starts at the document's body, so a use of the box command in the preamble does not
  // add to it. In each format the number of marks equals the number of steps, which leaves the
  // last tableau without one.
  EXPECT_EQ(count(tex.substr(tex.find("\\begin{document}")), "\\fbox{"), steps.size());
  EXPECT_EQ(count(html, "class=\"pivot\""), steps.size());
  EXPECT_EQ(count(csv, "\r\nPivot,"), steps.size());
  // The loop variable has to be a reference into the vector: the index of the step is worked out
  // below from its address, which a copy would not give.
  for (const auto& step : steps) {
    const std::string enters = "x" + std::to_string(step.entering) + " enters";
    const std::string leaves = "x" + std::to_string(step.leaving) + " leaves";
    EXPECT_NE(plain.find(enters + ", " + leaves), std::string::npos) << plain;
    EXPECT_NE(csv.find(enters + ", " + leaves), std::string::npos);
    EXPECT_NE(html.find(enters + ", " + leaves), std::string::npos);
    EXPECT_NE(tex.find("$x_{" + std::to_string(step.entering) + "}$ enters"), std::string::npos);
    // The bracketed pivot in the plain text is the entry of the tableau before the step.
    const auto& before = shown.record.tableaux[&step - steps.data()];
    // Steps count rows and columns as the stored tableau does, with row 0 the objective, so row
    // and col index it directly. The expected text goes through the same rounding to a double as a
    // displayed number.
    const std::string pivot = number_text::floatToText(number_text::nearestDouble(before.m[step.row][step.col]), ".");
    EXPECT_NE(plain.find("[" + pivot + "]"), std::string::npos);
  }
  // In the plain text the bracketed entry stands in the pivot's row and column.
  std::istringstream lines(plain);
  std::size_t tableau = 0;
  int row = -1;
  // A line without a bar ends the current tableau, and a "Basis" line starts the next and sets row
  // to 0. The objective line then makes row 1 and the first constraint 2, so row − 1 is the row
  // number that the step uses.
  for (std::string line; std::getline(lines, line);) {
    if (line.find('|') == std::string::npos) {
      row = -1;
      continue;
    }
    if (line.rfind("  Basis", 0) == 0) {
      row = 0;
      ++tableau;
      continue;
    }
    ++row;
    if (line.find('[') == std::string::npos) continue;
    // Keeps the index below in range, and fails if the final tableau, which has no step after it,
    // carries a bracket.
    ASSERT_LE(tableau, steps.size());
    std::istringstream words(line);
    std::vector<std::string> cells;
    for (std::string w; words >> w;) cells.push_back(w);
    // The first word of a line is the basic variable, so the word at position j is the entry of
    // xj. The bar comes after the entries and shifts none of them. The bracket has to touch its
    // number, otherwise it would be a word of its own.
    const auto at = std::find_if(cells.begin(), cells.end(), [](const std::string& w) { return w[0] == '['; });
    EXPECT_EQ(row - 1, steps[tableau - 1].row) << line;
    EXPECT_EQ(at - cells.begin(), steps[tableau - 1].col) << line;
  }
  // A note with commas stays one CSV field.
  EXPECT_NE(csv.find("Tableau 0: the starting tableau,\"Pivot in row"), std::string::npos) << csv;
  for (const std::string* text : {&plain, &html, &csv}) {
    // The basis is named in the order of the rows. The objective leaves out the slacks, whose cost
    // is 0, and the value, which is 0 too.
    EXPECT_NE(text->find("Starting basis: x3 x4 x5"), std::string::npos);
    EXPECT_NE(text->find("Maximise z = 3 x1 + 5 x2"), std::string::npos);
  }
  for (const std::string* text : {&plain, &html}) {
    EXPECT_NE(text->find("Optimal solution: x1 = 2, x2 = 6, x3 = 2, x4 = 0, x5 = 0"), std::string::npos) << *text;
    EXPECT_NE(text->find("Value: z = 36"), std::string::npos);
  }
  // CSV gives the solution as a table with one line per variable, non-basic ones included with 0,
  // and z as the last line. That is why it is not searched for the sentence that the text and the
  // page share.
  EXPECT_NE(csv.find("Variable,Value\r\nx1,2\r\nx2,6\r\nx3,2\r\nx4,0\r\nx5,0\r\nz,36\r\n"), std::string::npos) << csv;
  EXPECT_NE(tex.find("$x_{2} = 6$"), std::string::npos);
}

TEST(WorkedSolution, NoOptimumNamesTheProvingColumnOrRows) {
  const Shown unbounded = solveShowing(kUnbounded, ".");
  ASSERT_EQ(unbounded.record.outcome.verdict, lp::Verdict::Unbounded);
  const std::string text = problem_writer::workedSolutionText(unbounded.record, SolutionFormat::Text);
  EXPECT_NE(text.find("No optimal solution"), std::string::npos);
  // The column is taken from the record and not written out, so the test holds the sentence to the
  // column that the solver reported, whichever it chose.
  EXPECT_NE(text.find("column x" + std::to_string(unbounded.record.outcome.column) + " has no positive entry"),
            std::string::npos) << text;

  // Row 1 asks three variables that may not be negative to add up to −1, so no solution exists.
  const Shown infeasible = solveShowing({false, {"1", "1", "0"}, {{"1", "1", "1", "-1"}, {"1", "0", "0", "2"}}, {"3", "1"}, "0"}, ".");
  ASSERT_EQ(infeasible.record.outcome.verdict, lp::Verdict::Infeasible);
  const std::string csv = problem_writer::workedSolutionText(infeasible.record, SolutionFormat::Csv);
  EXPECT_NE(csv.find("No optimal solution"), std::string::npos);
  EXPECT_NE(csv.find("row " + std::to_string(infeasible.record.outcome.rows.front())), std::string::npos) << csv;
}

TEST(WorkedSolution, CanonicalStepsSayWhatTheyDo) {
  // x1 has no entry in its own row 1: its pivot is in row 2, whose x2 moves to row 1.
  const Shown shown = solveShowing({false, {"1", "1", "0"}, {{"0", "1", "1", "2"}, {"1", "1", "0", "3"}}, {"1", "2"}, ""}, ".");
  ASSERT_FALSE(shown.record.steps.empty());
  // The sentence about moving to another row belongs to a step that swaps two basic variables.
  // This makes sure that the solver took such a step before the wording is checked.
  ASSERT_NE(shown.record.steps[0].swapWith, 0);
  const std::string text = problem_writer::workedSolutionText(shown.record, SolutionFormat::Text);
  EXPECT_NE(text.find("x1 enters, x2 moves to row 1"), std::string::npos) << text;

  // x2 basic in row 2 with -1 there: a pivot on its own row, no variable leaves.
  const Shown own = solveShowing({true, {"1", "0", "0"}, {{"1", "-1", "1", "1"}, {"0", "-1", "0", "0"}}, {"3", "2"}, ""}, ".");
  ASSERT_FALSE(own.record.steps.empty());
  const std::string ownText = problem_writer::workedSolutionText(own.record, SolutionFormat::Text);
  EXPECT_NE(ownText.find("(canonical form): the column of x2 becomes a unit column"), std::string::npos) << ownText;
}

TEST(WorkedSolution, LatexWritesExponentsUpright) {
  const Shown shown = solveShowing({false, {"1.5E-7", "1"}, {{"1", "0", "1E20"}, {"0", "1", "1"}}, {"1", "2"}, ""}, ".");
  const std::string tex = problem_writer::workedSolutionText(shown.record, SolutionFormat::Tex);
  // The braces around −7 make TeX set the minus as a sign; without them it would be spaced as a
  // subtraction. A positive exponent is written with no plus.
  EXPECT_NE(tex.find("$1.5\\mathrm{E}{-7}$"), std::string::npos) << tex;
  EXPECT_NE(tex.find("$1\\mathrm{E}{20}$"), std::string::npos);
}

TEST(WorkedSolution, TheFractionsViewWritesFractions) {
  const Shown shown = solveShowing(kWyndor, ".");
  const std::string decimals = problem_writer::workedSolutionText(shown.record, SolutionFormat::Text);
  // The last argument switches the view and is false when left out. The thirds come from the pivot
  // on the 3 in row 3 of this problem; the record is the same for both texts, so only the writing
  // differs.
  const std::string fractions = problem_writer::workedSolutionText(shown.record, SolutionFormat::Text, true);
  EXPECT_NE(decimals.find("0.333333333333333"), std::string::npos);
  EXPECT_EQ(fractions.find("0.333333333333333"), std::string::npos);
  EXPECT_NE(fractions.find("1/3"), std::string::npos);
  EXPECT_NE(problem_writer::workedSolutionText(shown.record, SolutionFormat::Tex, true).find("\\dfrac{1}{3}"),
            std::string::npos);
}

TEST(WorkedSolution, TheSensitivitySectionFollowsAnOptimumInEveryFormat) {
  const Shown shown = solveShowing(kWyndor, ".");
  ASSERT_EQ(shown.record.outcome.verdict, lp::Verdict::Optimal);
  // Worked out from the program as it was typed and the last tableau of the record, the optimal
  // one. An earlier tableau would give other prices and ranges.
  const teach::Sensitivity s = teach::sensitivity(shown.record.program, shown.record.tableaux.back());
  for (bool fractions : {false, true}) {
    const teach::NumberStyle style{fractions, "."};
    const std::vector<teach::TextTable> tables{teach::constraintsTable(s, style), teach::variablesTable(s, style)};
    // The textbook's figures (y2 = 3/2, b2 from 6 to 18; x4 non-basic at -3/2, c4 up to 3/2).
    const std::string half = fractions ? "3/2" : "1.5";
    ASSERT_EQ(tables[0].rows.size(), 3u);
    // Row 1 uses 2 of its 4 units. One unit more is worth nothing, and b1 may fall to 2 or rise
    // without limit before the basis changes.
    EXPECT_EQ(tables[0].rows[0], (std::vector<std::string>{"1", "0", "2", "+∞"}));
    // With rows 2 and 3 tight, x1 = (18 − b2)/3 has to stay between 0 and 4, which holds for b2
    // from 6 to 18. One unit more of b2 adds 5/2 through x2 and takes 1 through x1, so it is worth
    // 3/2.
    EXPECT_EQ(tables[0].rows[1], (std::vector<std::string>{"2", half, "6", "18"}));
    // x4 is the slack of row 2 and costs 0, so its reduced cost is 0 minus that row's price of
    // 3/2. Its own cost could rise to 3/2 before it would pay to bring it in.
    EXPECT_EQ(tables[1].rows[3], (std::vector<std::string>{"x4", "0", "-" + half, "-∞", half}));

    // Plain text: the heading, then teach's own lines indented under it, last.
    std::string plain = "\nSensitivity\n";
    const auto lines = teach::sensitivityLines(s, style);
    for (std::size_t k = 1; k < lines.size(); ++k) plain += "  " + lines[k] + "\n";
    const std::string text = problem_writer::workedSolutionText(shown.record, SolutionFormat::Text, fractions);
    ASSERT_GE(text.size(), plain.size());
    // Comparing the tail and not searching for it shows that nothing follows the section. The size
    // is asserted first, since a shorter text would make the start position wrap around.
    EXPECT_EQ(text.substr(text.size() - plain.size()), plain) << text;

    // CSV: each table under its name, a row per line, after the outcome.
    std::string csv = "\r\nSensitivity\r\n";
    // Joins the cells without quoting them, which is right as long as no name, header or number in
    // these tables contains a comma.
    auto csvLine = [](const std::vector<std::string>& cells) {
      std::string line;
      for (const auto& cell : cells) line += (line.empty() ? "" : ",") + cell;
      return line + "\r\n";
    };
    for (const auto& t : tables) {
      csv += t.name + "\r\n" + csvLine(t.header);
      for (const auto& row : t.rows) csv += csvLine(row);
    }
    const std::string csvText = problem_writer::workedSolutionText(shown.record, SolutionFormat::Csv, fractions);
    ASSERT_GE(csvText.size(), csv.size());
    EXPECT_EQ(csvText.substr(csvText.size() - csv.size()), csv) << csvText;

    // HTML: a table per name, a header cell per column, a row per entry; the
    // infinities as characters.
    const std::string html = problem_writer::workedSolutionText(shown.record, SolutionFormat::Html, fractions);
    EXPECT_NE(html.find("<h2>Sensitivity</h2>"), std::string::npos);
    for (const auto& t : tables) {
      EXPECT_NE(html.find(">" + t.name + "</h3>\n<table aria-labelledby="), std::string::npos) << html;
      std::string header = "<tr>";
      for (const auto& h : t.header) header += "<th scope=\"col\">" + h + "</th>";
      EXPECT_NE(html.find(header + "</tr>"), std::string::npos) << header;
      for (const auto& row : t.rows) {
        // The first cell of a row is its heading and is marked as such; the others are plain
        // cells. The row is searched for as one piece, so a cell that is missing or out of order
        // fails.
        std::string tr = "<tr><th scope=\"row\">" + row[0] + "</th>";
        for (std::size_t k = 1; k < row.size(); ++k) tr += "<td>" + row[k] + "</td>";
        EXPECT_NE(html.find(tr + "</tr>"), std::string::npos) << tr;
      }
    }

    // LaTeX: a tabular per table, numbers in math, the infinities as \infty.
    const std::string tex = problem_writer::workedSolutionText(shown.record, SolutionFormat::Tex, fractions);
    const std::string texHalf = fractions ? "\\dfrac{3}{2}" : "1.5";
    EXPECT_NE(tex.find("\\subsection*{Sensitivity}\n\\subsubsection*{Constraints}\n\\begin{lrbox}{\\tablebox}\n"
                       "\\begin{tabular}{lrrr}\n\\entrystrut Row & Shadow price & b from & b to \\\\\n\\hline\n"
                       "\\entrystrut 1 & $0$ & $2$ & $+\\infty$ \\\\\n"
                       "\\entrystrut 2 & $" + texHalf + "$ & $6$ & $18$ \\\\\n"),
              std::string::npos) << tex;
    EXPECT_NE(tex.find("\\subsubsection*{Variables}\n\\begin{lrbox}{\\tablebox}\n\\begin{tabular}{lrrrr}\n"),
              std::string::npos);
    // A negative fraction carries its sign in front of \dfrac and not in the numerator, which is
    // why the minus stands before texHalf in both views.
    EXPECT_NE(tex.find("\\entrystrut $x_{4}$ & $0$ & $-" + texHalf + "$ & $-\\infty$ & $" + texHalf + "$ \\\\\n"),
              std::string::npos) << tex;
    // The character has to be replaced by \infty throughout, since pdflatex stops at a Unicode
    // character that has no definition.
    EXPECT_EQ(tex.find("∞"), std::string::npos);
  }
}

TEST(WorkedSolution, NoSensitivityWithoutAnOptimum) {
  const Shown unbounded = solveShowing(kUnbounded, ".");
  // Two different ways of having no optimum are tried, as each could reach the section by a path
  // of its own.
  const Shown infeasible = solveShowing({false, {"1", "1", "0"}, {{"1", "1", "1", "-1"}, {"1", "0", "0", "2"}}, {"3", "1"}, "0"}, ".");
  for (const Shown* shown : {&unbounded, &infeasible}) {
    ASSERT_NE(shown->record.outcome.verdict, lp::Verdict::Optimal);
    for (auto format : {SolutionFormat::Text, SolutionFormat::Csv, SolutionFormat::Html, SolutionFormat::Tex}) {
      const std::string text = problem_writer::workedSolutionText(shown->record, format);
      EXPECT_NE(text.find("No optimal solution"), std::string::npos);
      EXPECT_EQ(text.find("Sensitivity"), std::string::npos) << text;
      // The column title is searched for as well as the heading, so tables written without their
      // heading would also be noticed.
      EXPECT_EQ(text.find("Shadow price"), std::string::npos);
    }
  }
}

TEST_F(Files, TheHtmlPageIsOneWellFormedDocument) {
  if (std::string(SIMPLEX_XMLLINT).empty()) GTEST_SKIP() << "xmllint not found at configure time";
  for (const TypedProblem* p : {&kWyndor, &kUnbounded}) {
    const Shown shown = solveShowing(*p, ".");
    for (bool fractions : {false, true}) {
      const std::string file = path("solution.html");
      problem_writer::saveSolution(file, shown.record, fractions);
      // The HTML parser knows HTML 4 only, not the inline SVG of HTML5: it
      // reads the page without its picture, which the XML pass checks.
      std::string page = readFile(file);
      const auto svg = page.find("<svg ");
      // The 7 is the length of "</svg>" and its newline, so the cut ends just behind them. A page
      // without a picture is left whole, which the check before it sees to.
      if (svg != std::string::npos) page.erase(svg, page.find("</svg>\n", svg) + 7 - svg);
      std::ofstream(path("solution-html4.html"), std::ios::binary) << page;
      // As XML: one root element, every tag closed; as HTML: no parser complaint.
      for (const char* mode : {"", "--html "}) {
        // The XML pass, with an empty mode, reads the saved page itself; the HTML pass reads the
        // copy without the picture.
        const std::string checked = *mode ? path("solution-html4.html") : file;
        // xmllint reports on standard error, and the pipe carries standard output alone, so the
        // two are joined.
        const std::string command = std::string(SIMPLEX_XMLLINT) + " --noout " + mode + "'" + checked + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string complaints;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) complaints += buffer;
        // Both checks are needed: a complaint can come with an exit status of 0, and a command
        // that failed to run need not print one.
        EXPECT_EQ(::pclose(pipe), 0) << mode << complaints;
        EXPECT_EQ(complaints, "") << mode;
      }
    }
  }
}

TEST_F(Files, TheLatexDocumentBuilds) {
  const Shown shown = solveShowing(kWyndor, ".");
  for (bool fractions : {false, true}) {
    const std::string tex = problem_writer::workedSolutionText(shown.record, SolutionFormat::Tex, fractions);
    EXPECT_EQ(tex.rfind("\\documentclass[a4paper]{article}", 0), 0u);
    EXPECT_NE(tex.find("\\begin{document}"), std::string::npos);
    // "\end{document}" has 14 characters and the newline is the fifteenth, so nothing may follow
    // the end of the document.
    EXPECT_EQ(tex.substr(tex.size() - 15), "\\end{document}\n");
    int depth = 0;
    // Braces have to balance and no closing one may come before its opening one. Together with the
    // even number of dollar signs below, this catches a cell cut short even where no pdflatex is
    // installed.
    for (char ch : tex) {
      depth += ch == '{' ? 1 : ch == '}' ? -1 : 0;
      ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(std::count(tex.begin(), tex.end(), '$') % 2, 0);
    EXPECT_NE(tex.find("\\subsection*{Sensitivity}"), std::string::npos);
    EXPECT_NE(tex.find("$+\\infty$"), std::string::npos);
    if (std::string(SIMPLEX_PDFLATEX).empty()) continue;  // said below, once the text is checked
    const std::string file = path("solution.tex");
    problem_writer::saveSolution(file, shown.record, fractions);
    // Running inside the test's folder puts the PDF and the auxiliary files where TearDown removes
    // them. The two options make an error end the run, where pdflatex would otherwise wait for an
    // answer at the keyboard.
    const std::string command = "cd '" + folder.string() + "' && " + SIMPLEX_PDFLATEX +
                                " -interaction=nonstopmode -halt-on-error solution.tex > build.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(folder / "build.log");
    EXPECT_TRUE(fs::exists(folder / "solution.pdf"));
  }
  // The skip comes after the loop because it returns from the test at once; placed inside, it
  // would leave the fractions view unchecked.
  if (std::string(SIMPLEX_PDFLATEX).empty()) GTEST_SKIP() << "pdflatex not found at configure time: the documents were not built";
}

TEST_F(Files, SaveSolutionPicksTheFormatByName) {
  const Shown shown = solveShowing(kWyndor, ".");
  RecordingDialogs dialogs;
  const struct {
    const char* name;
    const char* starts;
  } cases[] = {{"s.tex", "\\documentclass"}, {"s.HTML", "<!DOCTYPE html>"}, {"s.htm", "<!DOCTYPE html>"},
               {"s.csv", "Worked solution\r\n"}, {"s.txt", "Worked solution\n\nProblem\n"}, {"s", "Worked solution\n\n"}};
  for (const auto& c : cases) {
    dialogs.fileToSave = path(c.name);
    // The record is enough to write every format: no sheet is passed, so what the grids show by
    // now has no influence on the file.
    problem_writer::Button5Click(shown.record, dialogs);
    EXPECT_EQ(readFile(path(c.name)).rfind(c.starts, 0), 0u) << c.name;
  }
}

TEST(WorkedSolution, PlainTextColumnsAreAligned) {
  const Shown shown = solveShowing(kDecimals, ".");
  std::istringstream in(problem_writer::workedSolutionText(shown.record, SolutionFormat::Text));
  std::string line;
  std::vector<std::string> block;
  int blocks = 0;
  // Closes the block gathered so far. It runs at each line without a bar, where an empty block is
  // ignored, and once more after the loop, for a tableau that ends the text.
  auto check = [&] {
    if (block.empty()) return;
    ++blocks;
    // Every row of a tableau puts its "|" before b at the same place.
    const auto bar = block.front().find('|');
    for (const auto& row : block) EXPECT_EQ(row.find('|'), bar) << row;
    block.clear();
  };
  while (std::getline(in, line)) {
    if (line.find('|') != std::string::npos) block.push_back(line);
    else check();
  }
  check();
  // Without the count, a tableau that was missing or had run into its neighbour could pass the
  // alignment check.
  EXPECT_EQ(blocks, static_cast<int>(shown.record.tableaux.size()));
}

// --- never losing a file --------------------------------------------------

TEST_F(Files, ANewFileGetsTheUsualPermissions) {
  // A new file asks for 0666, and a umask of 027 takes away group write and everything for others,
  // leaving 0640. The mask holds for the whole process, so the old one is put back right after the
  // write.
  const mode_t old = ::umask(027);
  problem_writer::writeFileAtomically(path("new.txt"), "text");
  ::umask(old);
  EXPECT_EQ(fs::status(path("new.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Files, WritingReplacesTheFileAndKeepsItsPermissions) {
  write("target.txt", "old");
  // 0640 is not what a new file gets under the common umask of 022, which would be 0644. Finding
  // it after the write shows that the old file's permissions were carried over.
  fs::permissions(path("target.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                  fs::perm_options::replace);
  problem_writer::writeFileAtomically(path("target.txt"), "new text");
  EXPECT_EQ(readFile(path("target.txt")), "new text");
  EXPECT_EQ(fs::status(path("target.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The target being the one name left shows that the temporary file was renamed or removed.
  EXPECT_EQ(names(), std::vector<std::string>{"target.txt"});

  // A link is followed: the file it names is replaced, the link stays.
  fs::create_symlink("target.txt", folder / "link.txt");
  problem_writer::writeFileAtomically(path("link.txt"), "through the link");
  EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
  EXPECT_EQ(readFile(path("target.txt")), "through the link");
}

TEST_F(Files, APipeOrADeviceIsWrittenIntoWithNoTemporaryFile) {
  const std::string fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for reading waits for a writer, and opening it for writing waits for a reader,
  // so the two ends need separate threads.
  std::thread reader([&] { received = readFile(fifo); });
  try {
    problem_writer::writeFileAtomically(fifo, "through the pipe");
  } catch (const core::Error& e) {
    // After a failed write the reader may still be waiting in its open. Opening and closing the
    // other end gives it an end of file; without that, the join below would not return.
    ADD_FAILURE() << e.message();
    ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go
  }
  // Joining before looking at received makes sure that the text is complete and that the two
  // threads do not touch it at once.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(names(), std::vector<std::string>{"pipe"});

  // A device is written, never renamed over.
  problem_writer::writeFileAtomically("/dev/null", "nothing kept");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Files, ADiskIsNotWrittenInto) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  // A node of a device that no driver serves (major 240 is for local use):
  // were it opened, the open would fail with "I/O error 6".
  const std::string disk = "/dev/shm/simplex-disk-" + std::to_string(::getpid());
  ASSERT_EQ(::mknod(disk.c_str(), S_IFBLK | 0600, ::makedev(240, 0)), 0) << std::strerror(errno);
  std::string message;
  try {
    problem_writer::writeFileAtomically(disk, "text");
  } catch (const core::Error& e) {
    message = e.message();
  }
  // Looked up before the node is removed and checked afterwards, so the node is gone even when an
  // expectation fails.
  const bool stillADisk = fs::is_block_file(disk);
  ::unlink(disk.c_str());
  EXPECT_EQ(message, "Not a regular file");
  EXPECT_TRUE(stillADisk);
}

TEST_F(Files, ADescriptorsNameIsWrittenIntoAndNeverReplaced) {
  // What the shell's ">>" gave as standard output: the text follows what the
  // file holds, in the same file.
  write("log.txt", "before\n");
  // In append mode each write lands at the end of the file, wherever the descriptor stood before.
  // That is what lets two writes follow "before" without overwriting it.
  const int fd = ::open(path("log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(::stat(path("log.txt").c_str(), &before), 0);
  for (const std::string name : {"/dev/fd/", "/proc/self/fd/"}) {
    problem_writer::writeFileAtomically(name + std::to_string(fd), name + "\n");
  }
  struct stat after {};
  ASSERT_EQ(::stat(path("log.txt").c_str(), &after), 0);
  // The same inode means that the file was written in place. A rename would have put a new file
  // under this name, and the open descriptor would go on pointing at the old one.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(readFile(path("log.txt")), "before\n/dev/fd/\n/proc/self/fd/\n");
  ::close(fd);

  // A link to a closed descriptor is not a dangling link to replace.
  fs::create_symlink("/proc/self/fd/" + std::to_string(fd), folder / "closed");
  std::string message;
  try {
    problem_writer::writeFileAtomically(path("closed"), "text");
  } catch (const core::Error& e) {
    message = e.message();
  }
  // The descriptor has been closed, so its number leads nowhere, and the write has to fail.
  // Treating the link as dangling and creating its target, or replacing the link, is what the two
  // checks below rule out.
  EXPECT_EQ(message, "File not found");
  EXPECT_TRUE(fs::is_symlink(folder / "closed"));
  EXPECT_EQ(names(), (std::vector<std::string>{"closed", "log.txt"}));
}

TEST_F(Files, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  write("old.txt", "the old problem");
  write("plain", "a file, not a folder");
  fs::create_directories(folder / "folder");
  const struct {
    const char* name;
    std::string target;
    const char* message;
    bool needsNonRoot;
    // Brings about the failure before the attempt, and restore undoes it. Both may be empty, for
    // the targets that fail by themselves.
    std::function<void()> arrange;
    std::function<void()> restore;
  } cases[] = {
      {"a folder as the target", path("folder"), "Not a regular file", false, {}, {}},
      {"no such folder", path("missing/p.txt"), "File not found", false, {}, {}},
      {"a file as the folder", path("plain/p.txt"), "Invalid filename", false, {}, {}},
      {"the disk full", path("old.txt"), "I/O error 27", false,
       [] {
         ::signal(SIGXFSZ, SIG_IGN);
         // The limit is 8 bytes and the text has 36, so the write fails partway with error 27,
         // "file too large". The signal is ignored first because by default it would end the
         // process before the error could be returned.
         const rlimit small{8, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &small);
       },
       [] {
         // Only the soft limit was lowered; the hard one was set to infinity, so raising the soft
         // limit again needs no privilege.
         const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &none);
       }},
      {"a read-only file", path("old.txt"), "File access denied", true,
       [this] { fs::permissions(path("old.txt"), fs::perms::owner_read, fs::perm_options::replace); },
       [this] { fs::permissions(path("old.txt"), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace); }},
      {"a read-only folder", path("old.txt"), "File access denied", true,
       [this] { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace); },
       [this] { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace); }},
  };
  // Permissions do not stop root: those cases run as a user, the folder being theirs.
  for (const auto& name : {std::string(), std::string("old.txt"), std::string("plain"), std::string("folder")}) {
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown((folder / name).c_str(), 65534, 65534), 0) << name;
    }
  }
  const auto before = names();
  for (const auto& c : cases) {
    if (c.arrange) c.arrange();
    // Returns the error's text, or an empty one if the write succeeded. No case expects an empty
    // text, so a write that should have failed and did not is reported as a mismatch. A plain text
    // is also easy to hand back from the child process.
    auto attempt = [&c]() -> std::string {
      try {
        problem_writer::writeFileAtomically(c.target, "a new problem, longer than the limit");
      } catch (const core::Error& e) {
        return e.message();
      }
      return "";
    };
    const std::string message = c.needsNonRoot ? testing_child::inChild(testing_child::kNobody, attempt) : attempt();
    // Comes before the expectations, so that the next case starts from normal conditions and a
    // failure report is not itself cut off by the file size limit.
    if (c.restore) c.restore();
    EXPECT_EQ(message, c.message) << c.name;
    // Checked after every case, also those aimed at another target, so damage done by one case is
    // reported under its own name.
    EXPECT_EQ(readFile(path("old.txt")), "the old problem") << c.name;
    EXPECT_EQ(names(), before) << c.name;
    EXPECT_TRUE(fs::is_empty(folder / "folder")) << c.name;
  }
}

TEST_F(Files, AFailedSaveShowsTheFileErrorText) {
  sheet::Sheet s;
  type(s, {false, {"1", "2"}, {{"1", "0", "4"}, {"0", "1", "6"}}, {"1", "2"}, ""});
  RecordingDialogs dialogs;
  // The dialog hands back a folder as the chosen file. The problem itself is valid, so the cells
  // are read without complaint and the failure comes from the write.
  dialogs.fileToSave = folder.string();
  try {
    problem_writer::Button2Click(s, dialogs, ".");
    ADD_FAILURE() << "a folder was written";
  } catch (const core::Error& e) {
    // Button2Click lets the write error through to its caller unchanged; the full stop is added
    // when the message is turned into the text for display.
    EXPECT_EQ(core::errorDisplayText(e.message()), "Not a regular file.");
  }
}

}  // namespace
