// The worked solution as a teacher hands it out: whole texts against golden
// files, the words of the notes and the outcome, and the LaTeX document as
// pdflatex sets it (its fonts, nothing wider than the page).
//
// After a deliberate change to the texts, SIMPLEX_UPDATE_GOLDEN=1 rewrites
// the golden files in tests/data/handout from what the writers give; the
// difference is then read and committed with the change.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "problem_file/loader.h"
#include "problem_writer/solution_formats.h"
#include "recording_dialogs.h"
#include "sheet_fixture.h"
#include "tableau/simplex.h"

namespace {

namespace fs = std::filesystem;
using problem_writer::SolutionFormat;

const fs::path kData = SIMPLEX_TEST_DATA;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The record of solving `sheet` as "Simplex method" does.
tableau::WorkedSolution solved(sheet::Sheet& sheet) {
  tableau::Tableau t;
  RecordingDialogs dialogs;
  tableau::WorkedSolution record;
  tableau::SolveHooks hooks;
  hooks.record = &record;
  tableau::Button3Click(t, sheet, dialogs, ".", hooks);
  EXPECT_FALSE(t.inputError);
  return record;
}

tableau::WorkedSolution solvedFile(const fs::path& file) {
  sheet::Sheet sheet;
  sheet::FormCreate(sheet);
  tableau::Tableau t;
  problem_file::loadIntoSheet(file.string(), t, sheet, ".");
  return solved(sheet);
}

tableau::WorkedSolution solvedTyped(const TypedProblem& p) {
  sheet::Sheet sheet;
  type(sheet, p);
  return solved(sheet);
}

// --- golden files ---------------------------------------------------------

TEST(Handout, EveryFormatIsItsGoldenFileWhole) {
  // Three variables with zero, one, minus one and 3/2 among their
  // coefficients, a degenerate second step, an optimum with its sensitivity.
  const auto ws = solvedFile(kData / "handout" / "problem.simplex");
  const struct {
    const char* golden;
    SolutionFormat format;
    bool fractions;
  } cases[] = {
      {"handout.txt", SolutionFormat::Text, false},       {"handout.csv", SolutionFormat::Csv, false},
      {"handout.html", SolutionFormat::Html, false},      {"handout.tex", SolutionFormat::Tex, false},
      {"handout_fractions.txt", SolutionFormat::Text, true}, {"handout_fractions.tex", SolutionFormat::Tex, true},
  };
  const bool update = std::getenv("SIMPLEX_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : cases) {
    const std::string text = problem_writer::workedSolutionText(ws, c.format, c.fractions);
    const fs::path golden = kData / "handout" / c.golden;
    if (update) std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, readFile(golden)) << c.golden << " (SIMPLEX_UPDATE_GOLDEN=1 rewrites it)";
  }
}

// --- the words ------------------------------------------------------------

std::string plain(const tableau::WorkedSolution& ws) {
  return problem_writer::workedSolutionText(ws, SolutionFormat::Text);
}

TEST(Handout, TermsAreWrittenAsATextbookWritesThem) {
  const struct {
    const char* name;
    TypedProblem problem;
    const char* line;
  } cases[] = {
      {"ones and zeros", {true, {"1", "0", "-1", "0"}, {{"1", "0", "1", "0", "2"}, {"0", "1", "0", "1", "3"}}, {"3", "4"}, ""},
       "Maximise z = x1 \u2212 x3\n"},
      {"a leading minus", {false, {"-1", "2", "0", "0"}, {{"1", "1", "1", "0", "2"}, {"1", "-1", "0", "1", "3"}}, {"3", "4"}, ""},
       "Constraint 2: x1 \u2212 x2 + x4 = 3\n"},
      {"a negative first term", {false, {"-2", "1", "0", "0"}, {{"1", "1", "1", "0", "2"}, {"1", "0", "0", "1", "3"}}, {"3", "4"}, ""},
       "Minimise z = \u22122 x1 + x2\n"},
      {"a constant", {false, {"1", "0", "0"}, {{"1", "1", "0", "2"}, {"1", "0", "1", "3"}}, {"2", "3"}, "-2.5"},
       "Minimise z = x1 + 2.5\n"},
      {"no term at all", {false, {"0", "0", "0"}, {{"1", "1", "0", "2"}, {"1", "0", "1", "3"}}, {"2", "3"}, ""},
       "Minimise z = 0\n"},
      {"a negative right-hand side", {false, {"1", "1", "0", "0"}, {{"-1", "-1", "1", "0", "-2"}, {"1", "0", "0", "1", "3"}}, {"3", "4"}, ""},
       "Constraint 1: \u2212x1 \u2212 x2 + x3 = \u22122\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = plain(solvedTyped(c.problem));
    EXPECT_NE(text.find(c.line), std::string::npos) << c.name << "\n" << text;
  }
  // In the fractions view a coefficient is its fraction.
  const auto ws = solvedTyped({true, {"1.5", "1", "0", "0"}, {{"1", "1", "1", "0", "4"}, {"1", "0", "0", "1", "3"}}, {"3", "4"}, ""});
  EXPECT_NE(problem_writer::workedSolutionText(ws, SolutionFormat::Text, true).find("Maximise z = 3/2 x1 + x2\n"),
            std::string::npos);
}

TEST(Handout, TheOutcomeGivesEveryVariableAndZ) {
  // x2 is basic at 0 (degenerate), x3 and x4 non-basic.
  const auto ws = solvedTyped({true, {"1", "0", "0", "0"}, {{"1", "0", "1", "0", "2"}, {"0", "1", "0", "1", "0"}}, {"3", "2"}, ""});
  ASSERT_EQ(ws.outcome.verdict, lp::Verdict::Optimal);
  EXPECT_NE(plain(ws).find("\nOutcome\n  Optimal solution: x1 = 2, x2 = 0, x3 = 0, x4 = 0\n  Value: z = 2\n"),
            std::string::npos)
      << plain(ws);
  EXPECT_NE(problem_writer::workedSolutionText(ws, SolutionFormat::Tex)
                .find("\\item Optimal solution: $x_{1} = 2$, $x_{2} = 0$, $x_{3} = 0$, $x_{4} = 0$\n\\item Value: $z = 2$\n"),
            std::string::npos);
}

TEST(Handout, TheZRowIsExplainedForTheSenseSolved) {
  const TypedProblem max{true, {"1", "0", "0"}, {{"1", "1", "0", "2"}, {"1", "0", "1", "3"}}, {"2", "3"}, ""};
  TypedProblem min = max;
  min.maximise = false;
  EXPECT_NE(plain(solvedTyped(max)).find("The z row holds c_j \u2212 z_j under each variable, positive where bringing the\n"
                                          "  variable into the basis would increase z, and under b the value of z at the\n"
                                          "  tableau's basic solution.\n"),
            std::string::npos);
  EXPECT_NE(plain(solvedTyped(min)).find("The z row holds z_j \u2212 c_j under each variable, positive where bringing the\n"
                                          "  variable into the basis would decrease z,"),
            std::string::npos);
  EXPECT_NE(problem_writer::workedSolutionText(solvedTyped(min), SolutionFormat::Tex).find("holds $z_j - c_j$"),
            std::string::npos);
  EXPECT_NE(problem_writer::workedSolutionText(solvedTyped(min), SolutionFormat::Html)
                .find("<p>The z row holds z<sub>j</sub> \u2212 c<sub>j</sub> under each variable"),
            std::string::npos);
}

TEST(Handout, OnlyADegenerateSimplexStepIsCalledOne) {
  // Step 2 of the golden problem pivots in a row whose b is 0.
  const std::string golden = plain(solvedFile(kData / "handout" / "problem.simplex"));
  EXPECT_NE(golden.find("x1 enters, x5 leaves; a degenerate step: b is 0 in row 2, so the basic solution and z "
                        "stay the same\n"),
            std::string::npos)
      << golden;
  EXPECT_EQ(golden.find("x2 enters, x4 leaves; a degenerate"), std::string::npos);
  // A canonical step in a row whose b is 0 only rewrites the basis: x1,
  // basic in row 1 where its entry is 0, is pivoted in row 2 and x2 moves.
  const auto canonical = solvedTyped({false, {"1", "1", "0"}, {{"0", "1", "1", "3"}, {"1", "1", "0", "0"}}, {"1", "2"}, ""});
  ASSERT_FALSE(canonical.steps.empty());
  ASSERT_EQ(canonical.steps[0].kind, lp::StepKind::Canonical);
  ASSERT_NE(canonical.steps[0].swapWith, 0);
  ASSERT_EQ(canonical.tableaux[0].m[canonical.steps[0].row][canonical.tableaux[0].rhs()], 0);
  EXPECT_EQ(plain(canonical).find("degenerate"), std::string::npos) << plain(canonical);
}

TEST(Handout, TheProofOfInfeasibilityAgreesWithItsRows) {
  const auto one = solvedTyped({false, {"1", "1", "0"}, {{"1", "1", "1", "-1"}, {"1", "0", "0", "2"}}, {"3", "1"}, "0"});
  ASSERT_EQ(one.outcome.verdict, lp::Verdict::Infeasible);
  ASSERT_EQ(one.outcome.rows.size(), 1u);
  EXPECT_NE(plain(one).find("row " + std::to_string(one.outcome.rows[0]) + " shows that no feasible point exists"),
            std::string::npos)
      << plain(one);
  // Each row has a negative entry; their sum has none and a negative b.
  const auto two = solvedTyped({false, {"-1", "0", "0", "0"}, {{"1", "-1", "1", "0", "-1"}, {"-1", "1", "0", "1", "-1"}},
                                {"3", "4"}, "0"});
  ASSERT_EQ(two.outcome.verdict, lp::Verdict::Infeasible);
  ASSERT_EQ(two.outcome.rows, (std::vector<int>{1, 2}));
  EXPECT_NE(plain(two).find("rows 1 and 2 (their sum) show that no feasible point exists"), std::string::npos)
      << plain(two);
}

// --- the LaTeX document as pdflatex sets it -------------------------------

class Latex : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(SIMPLEX_PDFLATEX).empty()) GTEST_SKIP() << "pdflatex not found at configure time";
    folder = fs::temp_directory_path() /
             ("simplex-latex-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Sets `tex` as name.pdf; returns pdflatex's log.
  std::string build(const std::string& name, const std::string& tex) {
    std::ofstream(folder / (name + ".tex"), std::ios::binary) << tex;
    const std::string command = "cd '" + folder.string() + "' && " + SIMPLEX_PDFLATEX +
                                " -interaction=nonstopmode -halt-on-error " + name + ".tex > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(folder / (name + ".log"));
    return readFile(folder / (name + ".log"));
  }

  fs::path folder;
};

// The lines of the log that call a box overfull by more than a point:
// "Overfull \hbox (290.1pt too wide) in paragraph at lines 40--52".
std::vector<std::string> overfullBeyondAPoint(const std::string& log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Overfull \\", 0) != 0) continue;
    const auto open = line.find('(');
    if (open == std::string::npos || std::strtod(line.c_str() + open + 1, nullptr) > 1.0) found.push_back(line);
  }
  return found;
}

// The types of the fonts pdffonts lists for `pdf`, one entry per font.
std::vector<std::string> fontTypes(const fs::path& pdf) {
  std::vector<std::string> types;
  FILE* pipe = ::popen((std::string(SIMPLEX_PDFFONTS) + " '" + pdf.string() + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return types;
  char line[512];
  for (int n = 0; std::fgets(line, sizeof line, pipe); ++n) {
    if (n < 2) continue;  // the heading and its rule
    // The type follows the name: "Type 1", "Type 3", "TrueType", ...
    std::istringstream words(line);
    std::string name, type, number;
    words >> name >> type;
    if (type == "Type") words >> number, type += " " + number;
    types.push_back(type);
  }
  ::pclose(pipe);
  return types;
}

TEST_F(Latex, A20By20HandoutFitsThePageInScalableFonts) {
  const auto large = solvedFile(kData / "dense_20x20.txt");
  const auto small = solvedFile(kData / "handout" / "problem.simplex");
  ASSERT_GT(large.tableaux.size(), 1u);
  for (bool fractions : {false, true}) {
    const std::string view = fractions ? "fractions" : "decimals";
    const struct {
      std::string name;
      const tableau::WorkedSolution* ws;
      bool landscape;
    } cases[] = {{"large_" + view, &large, true}, {"small_" + view, &small, false}};
    for (const auto& c : cases) {
      const std::string tex = problem_writer::workedSolutionText(*c.ws, SolutionFormat::Tex, fractions);
      // A tableau wider than the portrait text goes on landscape pages.
      EXPECT_EQ(tex.find("\\begin{landscape}") != std::string::npos, c.landscape) << c.name;
      const std::string log = build(c.name, tex);
      EXPECT_EQ(overfullBeyondAPoint(log), std::vector<std::string>{}) << c.name;
      if (std::string(SIMPLEX_PDFFONTS).empty()) continue;
      const auto types = fontTypes(folder / (c.name + ".pdf"));
      EXPECT_FALSE(types.empty()) << c.name;
      for (const auto& type : types) EXPECT_NE(type, "Type 3") << c.name << ": a bitmap font";
    }
  }
  if (std::string(SIMPLEX_PDFFONTS).empty()) GTEST_SKIP() << "pdffonts not found at configure time: fonts not checked";
}

}  // namespace
