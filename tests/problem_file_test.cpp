/*
 * Loads problem files from raw bytes into the sheet and the tableau, and checks the token and
 * program readers beneath on their own. A file holds a type line, the two sizes, the objective row
 * with its value last, the constraint rows with their right sides last, and the basis indices. The
 * fixture writes such bytes to a temporary folder and loads them through Button1Click, with the
 * dialog answered in advance; tests then inspect grids, matrix and basis, and some go on to solve.
 * Other tests give a TextReader a string or a descriptor. A failed load must leave the sheet as it
 * was.
 */
#include "problem_file/loader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "problem_file/io_error.h"
#include "problem_file/sheet_reader.h"
#include "recording_dialogs.h"
#include "tableau/simplex.h"

namespace {

namespace fs = std::filesystem;
using problem_file::TextReader;

// A folder of its own for each test, removed afterwards.
class Load : public ::testing::Test {
 protected:
  // The process id and the test name keep the folders of parallel runs apart. FormCreate sets the
  // state that later checks count on, such as type item 0 and a row count of 5.
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("simplex-load-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    sheet::FormCreate(s);
  }
  // This runs after a failed ASSERT too, so a failing test does not leave its folder behind.
  void TearDown() override { fs::remove_all(folder); }

  // Binary mode keeps CR, NUL and Ctrl-Z bytes as given. The stream is a temporary that closes at
  // the end of its statement, so the bytes are in the file before a load opens it.
  std::string write(const std::string& name, const std::string& bytes) {
    const auto path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Loads `path` through the command; returns the failure text, or "" if none.
  std::string load(const std::string& path) {
    dialogs.fileToOpen = path;
    try {
      problem_file::Button1Click(t, s, dialogs, ".");
    } catch (const core::Error& e) {
      return e.message();
    }
    return {};
  }
  // Each call overwrites the same problem.txt, so a test can load several problems in turn and
  // still read the last one by that name.
  std::string loadBytes(const std::string& bytes) { return load(write("problem.txt", bytes)); }

  fs::path folder;
  sheet::Sheet s;
  tableau::Tableau t;
  RecordingDialogs dialogs;
};

// Maximises 3 x1 + 2 x2 under x1 + x2 + x3 = 4 and 2 x1 + x2 + x4 = 6, starting from the slack
// columns 3 and 4. The optimum is x1 = 2, x2 = 2, with the value 6 + 4 = 10.
const char kExample[] = "max\n2 4\n3 2 0 0 0\n1 1 1 0 4\n2 1 0 1 6\n3 4\n";

TEST_F(Load, TheExampleFillsTheSheetAndSolves) {
  ASSERT_EQ(loadBytes(kExample), "");
  EXPECT_EQ(s.RadioGroup1.itemIndex(), 1);
  EXPECT_EQ(s.UpDownR.position(), 2);
  EXPECT_EQ(s.UpDownS.position(), 4);
  // Row 0 and column 0 hold no coefficients, so a 2 x 4 problem needs a 3 x 5 grid. Cells are
  // addressed by column first, the reverse of the rows array below.
  EXPECT_EQ(s.StringGrid1.rowCount(), 3);
  EXPECT_EQ(s.StringGrid1.colCount(), 5);
  const char* objective[] = {"3", "2", "0", "0"};
  const char* rows[2][4] = {{"1", "1", "1", "0"}, {"2", "1", "0", "1"}};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(s.StringGrid3.cell(j, 0), objective[j - 1]);
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(s.StringGrid1.cell(j, i), rows[i - 1][j - 1]);
  }
  EXPECT_EQ(s.Edit1.text(), "0");
  EXPECT_EQ(s.StringGrid4.cell(0, 1), "4");
  EXPECT_EQ(s.StringGrid4.cell(0, 2), "6");
  EXPECT_EQ(s.StringGrid2.cell(0, 1), "3");
  EXPECT_EQ(s.StringGrid2.cell(0, 2), "4");
  EXPECT_TRUE(dialogs.messages.empty());

  // Both basis columns cost 0, so z is 0 and the row repeats the objective 3 2 0 0, followed by
  // the value 0.
  tableau::initialMatrix(t, s, dialogs, ".");
  EXPECT_EQ(t.matrix[0], (tableau::poleR{1, 3, 2, 0, 0, 0}));  // max: c - z of the slack basis

  tableau::Button3Click(t, s, dialogs, ".");
  auto lines = s.Memo1.lines();
  // Sorting keeps the check independent of the order in which the solution lists its variables.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"x[1]=2", "x[2]=2"}));
  EXPECT_EQ(s.Edit1.text(), "10");
}

TEST_F(Load, ShippedExamplesLoadAndSolve) {
  // One sheet and one tableau serve the examples in turn, so each load must also replace what the
  // solve before it left behind.
  const struct {
    const char* file;
    const char* value;
  } examples[] = {{"max_two_products.txt", "10"},
                  {"min_wyndor.txt", "-36"},
                  {"max_degenerate.txt", "18"},
                  {"min_negative_rhs.txt", "9"}};
  for (const auto& e : examples) {
    ASSERT_EQ(load(std::string(SIMPLEX_EXAMPLES) + "/" + e.file), "") << e.file;
    tableau::Button3Click(t, s, dialogs, ".");
    EXPECT_EQ(s.Edit1.text(), e.value) << e.file;
    EXPECT_NE(s.Memo1.lines().front(), "No optimal solution") << e.file;
  }
}

TEST_F(Load, FirstLineIsMaxOnlyWhenExactlyMax) {
  // A CR is dropped wherever it stands in the line, so "ma\rx" counts as max, but case and
  // trailing blanks matter. Any other first line listed here, even an empty one, gives item 0
  // without an error.
  const struct {
    const char* line;
    int item;
  } cases[] = {{"max\n", 1}, {"max\r\n", 1}, {"ma\rx\n", 1}, {"MAX\n", 0},
               {"max \n", 0}, {"min\n", 0},  {"\n", 0},       {"maximum\n", 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(loadBytes(std::string(c.line) + "2 2\n1 1 0\n1 0 1\n0 1 1\n1 2\n"), "") << c.line;
    EXPECT_EQ(s.RadioGroup1.itemIndex(), c.item) << c.line;
  }
}

TEST_F(Load, RowsSpreadOverLinesAndTheRestOfALineIsIgnored) {
  // Once a row has its numbers, the rest of that line is skipped: the objective takes 1 2 3 4 from
  // two lines and leaves "extra 5". Tabs and a lone CR merely separate numbers, so "5 6\r7 8" is a
  // full row.
  ASSERT_EQ(loadBytes("min\r\n2 3 these words are ignored\r\n1\t2\n3 4 extra 5\n"
                      "5 6\r7 8\n9 10 11 12 and more\n 1\n\n 2"),
            "");
  EXPECT_EQ(t.matrix[0], (tableau::poleR{0, 1, 2, 3, 4}));
  EXPECT_EQ(t.matrix[1], (tableau::poleR{0, 5, 6, 7, 8}));
  EXPECT_EQ(t.matrix[2], (tableau::poleR{0, 9, 10, 11, 12}));
  // The tableau counts rows from 1, so entry 0 stands for no row and stays 0.
  EXPECT_EQ(t.basis, (std::vector<std::int8_t>{0, 1, 2}));
}

TEST_F(Load, EndOfFileReadsZeroAndCtrlZEndsTheFile) {
  ASSERT_EQ(loadBytes("max\n2 2\n1 1 0\n1 0 4\n0 1 6\n1"), "");
  EXPECT_EQ(s.StringGrid2.cell(0, 2), "0");  // the missing last basis index
  // Ctrl-Z hides the 6 and the basis line after it, so the last right side and both basis indices
  // read as 0. The blank after \x1a also stops the hex escape from taking in the digit.
  ASSERT_EQ(loadBytes("max\n2 2\n1 1 0\n1 0 4\n0 1\x1a 6\n1 2\n"), "");
  EXPECT_EQ(t.matrix[2][3], 0);
  EXPECT_EQ(t.basis[1], 0);
}

TEST_F(Load, BasisIndicesKeepTheirLowEightBitsSigned) {
  // 300 is 256 + 44, so its low byte is 44; $FF is 255, which is -1 as a signed byte. Neither is
  // refused, although the problem has just two columns.
  ASSERT_EQ(loadBytes("min\n2 2\n1 1 0\n1 0 4\n0 1 6\n300 $FF\n"), "");
  EXPECT_EQ(t.basis[1], 44);
  EXPECT_EQ(t.basis[2], -1);
  EXPECT_EQ(s.StringGrid2.cell(0, 2), "-1");
}

TEST(TextReaderTokens, RealsFollowTheFileGrammar) {
  // This grammar differs from that of typed numbers: "e5" and "-" have no digits in front and read
  // as 0 here, while textToFloat refuses both. A value too small for a double becomes 0 as well.
  const struct {
    const char* token;
    double value;
  } valid[] = {{"2.5", 2.5}, {"-3", -3},  {"1e-3", 1e-3}, {"4E2", 400}, {".5", 0.5},
               {"5.", 5},    {".", 0},    {"e5", 0},      {"-", 0},    {"+.5e+1", 5},
               {"1e-400", 0}, {"007.25", 7.25}};
  for (const auto& c : valid) {
    TextReader reader(c.token);
    EXPECT_EQ(problem_file::readReal(reader), c.value) << c.token;
  }
  // The whole token has to fit the grammar; in "1e5x" the valid start does not save the rest.
  for (const char* token : {"1,5", "1e", "abc", "1.2.3", "--1", "0x10", "1e5x", "1e+", "$1"}) {
    TextReader reader(token);
    try {
      (void)problem_file::readReal(reader);
      ADD_FAILURE() << "read '" << token << "'";
    } catch (const core::Error& e) {
      EXPECT_EQ(e.message(), "Invalid numeric input") << token;
    }
  }
  TextReader huge("1e400");
  try {
    (void)problem_file::readReal(huge);
    ADD_FAILURE() << "read 1e400";
  } catch (const core::Error& e) {
    EXPECT_EQ(e.message(), "Floating point overflow");
  }
}

TEST(TextReaderTokens, FractionsAreReadExactly) {
  const struct {
    const char* token;
    // The expected fractions are given in lowest terms, because the constructor from two numbers
    // does not reduce them and the comparison needs reduced values.
    mpq_class value;
  } accepted[] = {{"1/3", mpq_class(1, 3)},   {"-2/6", mpq_class(-1, 3)}, {"+4/2", mpq_class(2)},
                  {"0/5", mpq_class(0)},      {"-0/7", mpq_class(0)},     {"007/014", mpq_class(1, 2)},
                  {"22/7", mpq_class(22, 7)}, {"1/1", mpq_class(1)},
                  {"12345678901234567890/3", mpq_class(mpz_class("4115226300411522630"))}};
  for (const auto& c : accepted) {
    TextReader exact(c.token);
    EXPECT_EQ(problem_file::readExactReal(exact), c.value) << c.token;
    // Reading consumes the token, so the second function needs a reader of its own.
    TextReader nearest(c.token);
    // get_d rounds toward zero, which for the values in this table is also the nearest double.
    // 1/10, whose nearest double lies above it, could not be expected in this way.
    EXPECT_EQ(problem_file::readReal(nearest), c.value.get_d()) << c.token;
  }
  for (const char* token : {"1/0", "-3/0", "0/00", "1/", "/3", "-/3", "/", "1.5/2", "1/2.5", "1/-2", "1/+2",
                            "1//2", "1/2/3", "1e2/3", "1/2e3", "1/2x", "--1/2", "1,5/2", "0x1/2", "$1/2"}) {
    // The exact and the rounding reader must refuse the same tokens with the same message.
    for (bool exact : {false, true}) {
      TextReader reader(token);
      try {
        if (exact) {
          (void)problem_file::readExactReal(reader);
        } else {
          (void)problem_file::readReal(reader);
        }
        ADD_FAILURE() << "read '" << token << "'";
      } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), "Invalid numeric input") << token;
      }
    }
  }
  // A fraction is one token: what follows the blank is the next number.
  TextReader two("1/2 /3");
  EXPECT_EQ(problem_file::readExactReal(two), mpq_class(1, 2));
  EXPECT_THROW((void)problem_file::readExactReal(two), core::Error);
}

TEST(TextReaderTokens, WholeNumbersAndTokenLimits) {
  TextReader ints("12 -7 $FF 0x10 x1F $FFFFFFFF +3");
  for (int expected : {12, -7, 255, 16, 31, -1, 3}) EXPECT_EQ(problem_file::readInteger(ints), expected);
  EXPECT_EQ(problem_file::readInteger(ints), 0);  // end of file
  for (const char* token : {"1.5", "12a", "2147483648", "$123456789", "-"}) {
    TextReader reader(token);
    EXPECT_THROW((void)problem_file::readInteger(reader), core::Error) << token;
  }
  // Bytes of 32 and below separate tokens; a run longer than the limit is cut.
  TextReader controls(std::string("\t1\x01\x00 2\r3", 9));
  // The length 9 carries the inner NUL, where a constructor without a length would stop, as well
  // as the closing one; both act as blanks.
  for (int expected : {1, 2, 3}) EXPECT_EQ(problem_file::readInteger(controls), expected);
  TextReader longReal(std::string(70, '1'));
  // The first token takes 64 of the 70 digits, which makes 1.11e63, and the six left over become
  // the next number. Integers are cut at 32: the 31 zeros and the 1 form one token, and the 2 is
  // read separately.
  EXPECT_EQ(problem_file::readReal(longReal), 1.1111111111111111e63);
  EXPECT_EQ(problem_file::readReal(longReal), 111111);
  TextReader longInt(std::string(31, '0') + "12");
  EXPECT_EQ(problem_file::readInteger(longInt), 1);
  EXPECT_EQ(problem_file::readInteger(longInt), 2);
}

// Everything a load may change, as text.
std::vector<std::string> sheetState(sheet::Sheet& s) {
  std::vector<std::string> state{std::to_string(s.RadioGroup1.itemIndex()),
                                 std::to_string(s.UpDownR.position()),
                                 std::to_string(s.UpDownS.position()), s.Edit1.text()};
  // The loops run to the largest size and not to the current one, so a stray write into a cell
  // outside the problem shows up too.
  for (int i = 0; i <= sheet::kMaxSize; ++i) {
    for (int j = 0; j <= sheet::kMaxSize; ++j) state.push_back(s.StringGrid1.cell(j, i));
    state.push_back(s.StringGrid2.cell(0, i));
    state.push_back(s.StringGrid3.cell(i, 0));
    state.push_back(s.StringGrid4.cell(0, i));
  }
  state.push_back(std::to_string(s.StringGrid1.rowCount()) + "x" +
                  std::to_string(s.StringGrid1.colCount()));
  return state;
}

TEST_F(Load, AFailureAnywhereLeavesTheSheetAsItWas) {
  // A typed "min" problem of 3 x 3 with a value; each file below fails at
  // another place, after the type line and the size that would change it.
  sheet::ChangeMatrix(s, 3, 3);
  for (int j = 1; j <= 3; ++j) {
    s.StringGrid3.setCell(j, 0, std::to_string(j));
    for (int i = 1; i <= 3; ++i) s.StringGrid1.setCell(j, i, std::to_string(i * j));
  }
  s.StringGrid2.setCell(0, 1, "1");
  s.Edit1.setText("7");
  const auto before = sheetState(s);
  // The tableau is compared along with the sheet, since a load writes to both.
  const auto matrixBefore = t.matrix;
  // Sizes are checked at full width before use: 258 is 256 + 2 and would pass as 2 if it were cut
  // to eight bits like a basis index. The message gives the number in decimal, so $102 appears as
  // 258.
  const struct {
    const char* bytes;
    const char* message;
  } cases[] = {
      {"max\n4 5\n1 2 3 4 5 6\n6 7 x 9 10 1\n", "Invalid numeric input"},         // in a row
      {"max\n2 2\n1 1 0\n1 0 4\n0 1 6\n1 two\n", "Invalid numeric input"},        // the last basis index
      {"max\n2 2\n1e400 1 0\n", "Floating point overflow"},                       // the objective row
      {"max\n2 2\n1 1 0\n1 0 4\n0 1 1e400\n1 2\n", "Floating point overflow"},    // the last number
      {"max\n25 3\n1 1 1 1\n", "Problem size out of range (25 x 3)"},
      {"max\n300 4\n", "Problem size out of range (300 x 4)"},
      {"max\n258 2\n", "Problem size out of range (258 x 2)"},
      {"max\n3 21\n", "Problem size out of range (3 x 21)"},
      {"max\n1 5\n", "Problem size out of range (1 x 5)"},
      {"max\n-1 4\n", "Problem size out of range (-1 x 4)"},
      {"max\n$102 3\n", "Problem size out of range (258 x 3)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(loadBytes(c.bytes), c.message) << c.bytes;
    EXPECT_EQ(sheetState(s), before) << c.bytes;
    EXPECT_EQ(t.matrix, matrixBefore) << c.bytes;
  }
}

TEST(ReadProgram, TokensAreReadAsTheExactDecimalsTheySpell) {
  TextReader reader("max\n2 2\n0.1 -2.5e-1 .5\n1e2 5. 3\n1e-400 0 -0\n300 $FF\n");
  // The program counts from 0 where the tableau and the grids count from 1: A[0][1] is the second
  // coefficient of the first row, and v is the number after the costs.
  const lp::Program p = problem_file::readProgram(reader);
  EXPECT_TRUE(p.maximise);
  ASSERT_EQ(p.numR, 2);
  ASSERT_EQ(p.numS, 2);
  // A rational tells the difference here: the double nearest to 0.1 is not exactly 1/10 and would
  // fail.
  EXPECT_EQ(p.c[0], mpq_class(1, 10));
  EXPECT_EQ(p.c[1], mpq_class(-1, 4));
  EXPECT_EQ(p.v, mpq_class(1, 2));
  EXPECT_EQ(p.A[0][0], 100);
  EXPECT_EQ(p.A[0][1], 5);
  EXPECT_EQ(p.b[0], 3);
  EXPECT_EQ(p.A[1][0], 0);  // too small for a double: 0, as the grids would show it
  EXPECT_EQ(p.basis, (std::vector<int>{44, -1}));
}

TEST_F(Load, FractionsShowAsFractionsSoThatTheSheetStatesTheLoadedProgram) {
  // Short exact decimals win over the spelling in the file, so 1/4 is shown as 0.25, while 1/3 and
  // 22/7 have no finite decimals and stay fractions. -2/6 is reduced on the way.
  const std::string file = write("p.txt", "min\n2 3\n1/3 0.1 -2/6 22/7\n1 1/4 1 2/3\n0 1 1 1/2\n1 3\n");
  ASSERT_EQ(load(file), "");
  EXPECT_EQ(s.StringGrid3.cell(1, 0), "1/3");
  EXPECT_EQ(s.StringGrid3.cell(2, 0), "0.1");   // its decimals say it exactly
  EXPECT_EQ(s.StringGrid3.cell(3, 0), "-1/3");
  EXPECT_EQ(s.Edit1.text(), "22/7");
  EXPECT_EQ(s.StringGrid1.cell(2, 1), "0.25");  // so do these
  EXPECT_EQ(s.StringGrid4.cell(0, 1), "2/3");
  EXPECT_EQ(s.StringGrid4.cell(0, 2), "0.5");
  // The sheet, read as the solve reads it, is the file's program exactly.
  const lp::Program loaded = problem_file::loadProgram(file);
  const lp::Program shown = problem_file::readSheet(s, ".");
  EXPECT_EQ(shown.c, loaded.c);
  EXPECT_EQ(shown.v, loaded.v);
  EXPECT_EQ(shown.A, loaded.A);
  EXPECT_EQ(shown.b, loaded.b);
  EXPECT_EQ(shown.c[0], mpq_class(1, 3));
  // A zero denominator fails as any bad number, and changes nothing.
  const auto before = s.StringGrid3.cell(1, 0);
  EXPECT_EQ(loadBytes("max\n2 2\n1 1/0 0\n1 0 4\n0 1 6\n1 2\n"), "Invalid numeric input");
  EXPECT_EQ(s.StringGrid3.cell(1, 0), before);
  // The failed file began with "max", so item 0 shows that its type line was not applied either.
  EXPECT_EQ(s.RadioGroup1.itemIndex(), 0);
}

TEST_F(Load, FileErrorsHaveTheirTexts) {
  const std::string plain = write("plain.txt", kExample);
  ::mkfifo((folder / "fifo").c_str(), 0600);
  // The second path uses a file as if it were a folder, and the third is longer than a name may
  // be; both give the same text. The last three exist but are not regular files. Opening a FIFO
  // for reading normally blocks until a writer comes, so a load that waited would hang the test
  // here.
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {(folder / "missing.txt").string(), "File not found"},
      {plain + "/inside", "Invalid filename"},
      {std::string(5000, 'a'), "Invalid filename"},
      {folder.string(), "Not a regular file"},
      {(folder / "fifo").string(), "Not a regular file"},  // at once: no writer is awaited
      {"/dev/zero", "Not a regular file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(load(c.path), c.message) << c.path.substr(0, 80);
    EXPECT_EQ(s.RadioGroup1.itemIndex(), 0) << "nothing changed for " << c.path.substr(0, 80);
  }
}

// UTF-16 text of an ASCII string, little or big endian.
std::string utf16(const std::string& ascii, bool littleEndian) {
  std::string out;
  for (char c : ascii) {
    // Each ASCII character becomes two bytes with a zero high byte; the braces build a string of
    // exactly two characters, so the NUL is kept.
    out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

TEST_F(Load, AUtf8ByteOrderMarkIsSkippedAndUtf16IsRefused) {
  const std::string problem = "max\n2 2\n3 2 0\n1 0 4\n0 1 6\n1 2\n";
  // NUL bytes count as blanks between tokens, so without a refusal UTF-16 digits would still read
  // as numbers and just the type line would be lost. A second UTF-8 mark belongs to the first
  // line, which then is not "max", hence item 0 with no error. The split literal keeps the 3 out
  // of the hex escape.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
    int item;
  } cases[] = {
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + problem, "", 1},
      {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBFmax\r\n2 2\r\n3 2 0\r\n1 0 4\r\n0 1 6\r\n1 2\r\n", "", 1},
      {"a mark after the start is text", "max\n2 2\n\xEF\xBB\xBF" "3 2 0\n1 0 4\n0 1 6\n1 2\n", "Invalid numeric input", 0},
      {"two marks: the second is text", "\xEF\xBB\xBF\xEF\xBB\xBF" + problem, "", 0},
      {"UTF-16 LE with its mark", "\xFF\xFE" + utf16(problem, true), "Invalid numeric input", 0},
      {"UTF-16 BE with its mark", "\xFE\xFF" + utf16(problem, false), "Invalid numeric input", 0},
      {"UTF-16 LE without a mark", utf16(problem, true), "Invalid numeric input", 0},
      {"UTF-16 BE without a mark", utf16(problem, false), "Invalid numeric input", 0},
  };
  for (const auto& c : cases) {
    // An accepted file before this one may have left item 1, so each case starts from a fresh
    // sheet.
    sheet::FormCreate(s);
    EXPECT_EQ(loadBytes(c.bytes), c.message) << c.name;
    EXPECT_EQ(s.RadioGroup1.itemIndex(), c.item) << c.name;
    if (*c.message == '\0') {
      EXPECT_EQ(s.StringGrid3.cell(1, 0), "3") << c.name;
    }
  }
}

// Reads the problem in `path` straight from its descriptor; returns the
// failure text ("" if none) and how far into the file the reading went.
std::pair<std::string, off_t> readFrom(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path;
  std::string message;
  try {
    // The reader is gone before the offset is taken, so the descriptor has to outlive it; this
    // function closes it.
    TextReader reader(fd);
    (void)problem_file::readProgram(reader);
  } catch (const core::Error& e) {
    message = e.message();
  }
  // The offset counts bytes fetched from the file, including those buffered but not yet parsed, so
  // callers can set an upper bound but not an exact figure.
  const off_t offset = ::lseek(fd, 0, SEEK_CUR);
  ::close(fd);
  return {message, offset};
}

TEST_F(Load, ReadingStopsAtTheEndOfTheProblemOrAtItsFirstError) {
  // Sparse files of a gigabyte each (NUL bytes are blanks): read to its end,
  // any of them would take seconds.
  constexpr off_t kGigabyte = off_t{1} << 30;
  // A problem that ends or fails early may cost up to 65536 bytes, which leaves room for reading
  // in blocks.
  constexpr off_t kChunk = 64 * 1024;
  const struct {
    const char* name;
    std::string start;
    const char* message;
    // The limit on problem size bounds the last two cases. The blanks after "2 4" run into it and
    // fail, where a real end of file would have given zeros.
    off_t readAtMost;
  } cases[] = {
      {"garbage after the problem", std::string(kExample) + "and then a lot of garbage", "", kChunk},
      {"a bad token", "max\n2 4\n3 z", "Invalid numeric input", kChunk},
      {"blanks before the first row", "max\n2 4\n", "Invalid numeric input",
       static_cast<off_t>(problem_file::kMaxProblemBytes)},
      {"a first line with no end", std::string(2 * problem_file::kMaxProblemBytes, 'x'), "Invalid numeric input",
       static_cast<off_t>(problem_file::kMaxProblemBytes)},
  };
  for (const auto& c : cases) {
    const std::string path = write("large.txt", c.start);
    // Lengthening the file this way writes no data. Where the file system refuses, the test is
    // skipped, which also leaves out the checks below.
    if (::truncate(path.c_str(), kGigabyte) != 0) GTEST_SKIP() << "no file of a gigabyte here: " << std::strerror(errno);
    const auto [message, offset] = readFrom(path);
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_LE(offset, c.readAtMost) << c.name;
  }

  // The rest of a line may be long, within the limit.
  ASSERT_EQ(loadBytes("max" + std::string(100000, ' ') + "a comment\n2 2\n3 2 0\n1 0 4\n0 1 6\n1 2\n"), "");
  EXPECT_EQ(s.RadioGroup1.itemIndex(), 0);  // "max" and more is not "max"
  EXPECT_EQ(s.StringGrid3.cell(1, 0), "3");
}

TEST_F(Load, AProblemOfTheLargestSizeLoads) {
  // 20 x 20, each number a token of the longest length, no two alike.
  auto number = [](int i, int j) {
    // The padding fills each token up to the length limit exactly; one digit more and the reader
    // would split it in two.
    std::string digits = std::to_string(i) + "." + std::to_string(j);
    while (digits.size() < problem_file::kRealTokenLength) digits += '7';
    return digits;
  };
  std::string text = "max\n20 20\n";
  for (int i = 0; i <= 20; ++i) {
    // Row 0 is the objective and rows 1 to 20 are the constraints. Each has 21 numbers, the last
    // being the value or the right side.
    for (int j = 0; j <= 20; ++j) text += number(i, j) + (j < 20 ? " " : "\n");
  }
  for (int i = 1; i <= 20; ++i) text += std::to_string(i) + (i < 20 ? " " : "\n");
  ASSERT_EQ(loadBytes(text), "");
  EXPECT_EQ(s.UpDownR.position(), 20);
  EXPECT_EQ(s.UpDownS.position(), 20);
  EXPECT_EQ(s.StringGrid1.rowCount(), 21);
  EXPECT_EQ(s.StringGrid1.colCount(), 21);
  // Each value exactly where it belongs: its digits over a power of ten.
  auto exact = [](const std::string& decimal) {
    const auto point = decimal.find('.');
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, decimal.size() - point - 1);
    // Dropping the point and dividing by ten to the number of decimals keeps each digit: "1.25"
    // gives 125/100, reduced to 5/4. Base 10 must be stated because a text such as "0.07" leaves
    // leading zeros, which GMP would otherwise take for octal.
    mpq_class value(mpz_class(decimal.substr(0, point) + decimal.substr(point + 1), 10), scale);
    value.canonicalize();
    return value;
  };
  // The file left by loadBytes is read again without the grids, so the full length of the tokens
  // can be compared.
  const lp::Program p = problem_file::loadProgram((folder / "problem.txt").string());
  ASSERT_EQ(p.numR, 20);
  ASSERT_EQ(p.numS, 20);
  EXPECT_TRUE(p.maximise);
  for (int j = 1; j <= 20; ++j) EXPECT_EQ(p.c[j - 1], exact(number(0, j - 1))) << j;
  EXPECT_EQ(p.v, exact(number(0, 20)));
  for (int i = 1; i <= 20; ++i) {
    // Row i of the program matches row i of the text because the objective took row 0; columns
    // have no such offset, hence j - 1 on both sides.
    for (int j = 1; j <= 20; ++j) EXPECT_EQ(p.A[i - 1][j - 1], exact(number(i, j - 1))) << i << ", " << j;
    EXPECT_EQ(p.b[i - 1], exact(number(i, 20))) << i;
    EXPECT_EQ(p.basis[i - 1], i);
  }
}

TEST(IoErrors, TextsByErrorNumber) {
  EXPECT_EQ(problem_file::ioErrorText(ENOENT), "File not found");
  EXPECT_EQ(problem_file::ioErrorText(ENOTDIR), "Invalid filename");
  EXPECT_EQ(problem_file::ioErrorText(ENAMETOOLONG), "Invalid filename");
  EXPECT_EQ(problem_file::ioErrorText(EMFILE), "Too many open files");
  EXPECT_EQ(problem_file::ioErrorText(ENFILE), "Too many open files");
  EXPECT_EQ(problem_file::ioErrorText(EACCES), "File access denied");
  EXPECT_EQ(problem_file::ioErrorText(EPERM), "File access denied");
  // An error number without a text of its own is shown as the bare number; EIO is 5.
  EXPECT_EQ(problem_file::ioErrorText(EIO), "I/O error 5");
}

TEST_F(Load, TheFileIsFreeAgainAfterAFailure) {
  const std::string path = write("bad.txt", "max\n2 2\n1 z\n");
  EXPECT_EQ(load(path), "Invalid numeric input");
  const int other = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  // An flock lock belongs to the open file and not to the process, so one kept by the load would
  // conflict even here. LOCK_NB makes the call return at once and not wait for it.
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "the load still holds the file";
  ::close(other);
}

TEST_F(Load, CancelChangesNothingAndTheDialogStartsInTheWorkingFolder) {
  s.StringGrid1.setCell(1, 1, "7");
  // An empty answer stands for a cancelled dialog.
  dialogs.fileToOpen.reset();
  problem_file::Button1Click(t, s, dialogs, ".");
  EXPECT_EQ(s.StringGrid1.cell(1, 1), "7");
  EXPECT_EQ(s.UpDownR.position(), 5);
  EXPECT_EQ(s.RadioGroup1.itemIndex(), 0);
  EXPECT_TRUE(dialogs.messages.empty());
  // The dialog is still asked once, and the folder offered is the current working folder.
  ASSERT_EQ(dialogs.askedFolders.size(), 1u);
  EXPECT_EQ(dialogs.askedFolders[0], fs::current_path().string());
}

}  // namespace
