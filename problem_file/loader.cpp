#include "problem_file/loader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "core/error.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "problem_file/io_error.h"
#include "tableau/display.h"

namespace problem_file {
namespace {

// Closes the file on every path out of the load.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() { ::close(fd_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};


}  // namespace

int openProblemFile(const std::string& path) {
  // Non-blocking, so that a FIFO does not wait for a writer before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw core::Error(ioErrorText(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int errnum = errno;
    ::close(fd);
    if (S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) ||
        S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode)) {
      throw core::Error("Not a regular file");
    }
    throw core::Error(ioErrorText(errnum));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Others may still read the file; a writer that asks for a lock waits. No
  // lock at all (a file system without locks) is no reason to fail.
  (void)::flock(fd, LOCK_SH | LOCK_NB);
  return fd;
}

std::string workingFolder() {
  std::error_code error;
  const auto folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

lp::Program readProgram(TextReader& reader) {
  lp::Program p;
  reader.skipByteOrderMark();
  // Four bytes tell "max" from every other line, however long.
  p.maximise = reader.readLine(4) == "max";
  const std::int32_t rows = readInteger(reader);
  const std::int32_t cols = readInteger(reader);
  reader.skipLine();
  // Checked before the counts are cut to 8 bits, so that 258 is not taken for 2.
  if (rows < sheet::kMinSize || rows > sheet::kMaxSize || cols < sheet::kMinSize ||
      cols > sheet::kMaxSize) {
    throw core::Error("Problem size out of range (" + std::to_string(rows) + " x " +
                      std::to_string(cols) + ")");
  }
  p.numR = rows;
  p.numS = cols;
  p.c.resize(cols);
  for (auto& cj : p.c) cj = readExactReal(reader);
  p.v = readExactReal(reader);
  reader.skipLine();
  p.A.assign(rows, std::vector<lp::Rational>(cols));
  p.b.resize(rows);
  for (int i = 0; i < rows; ++i) {
    for (auto& a : p.A[i]) a = readExactReal(reader);
    p.b[i] = readExactReal(reader);
    reader.skipLine();
  }
  p.basis.resize(rows);
  for (auto& k : p.basis) k = static_cast<std::int8_t>(readInteger(reader));
  return p;
}

lp::Program loadProgram(const std::string& path) {
  const int fd = openProblemFile(path);
  const FileCloser closer(fd);
  TextReader reader(fd);
  return readProgram(reader);
}

std::string programCellText(const lp::Rational& x, std::string_view separator, bool fractions) {
  const std::string shown = fractions ? number_text::rationalToText(x, separator)
                                      : number_text::floatToText(number_text::nearestDouble(x), separator);
  return number_text::textToRational(shown, separator) == x ? shown : number_text::exactText(x, separator);
}

void showProgram(const lp::Program& p, tableau::Tableau& t, sheet::Sheet& sheet,
                 std::string_view separator, bool fractions) {
  // Converted first, so that an overflow changes nothing.
  tableau::poleR2 matrix(p.numR + 1, tableau::poleR(p.numS + 2));
  for (int j = 1; j <= p.numS; ++j) matrix[0][j] = number_text::nearestDouble(p.c[j - 1]);
  matrix[0][p.numS + 1] = number_text::nearestDouble(p.v);
  for (int i = 1; i <= p.numR; ++i) {
    for (int j = 1; j <= p.numS; ++j) {
      matrix[i][j] = number_text::nearestDouble(p.A[i - 1][j - 1]);
    }
    matrix[i][p.numS + 1] = number_text::nearestDouble(p.b[i - 1]);
  }
  sheet.RadioGroup1.setItemIndex(p.maximise ? 1 : 0);
  t.numR = static_cast<std::uint8_t>(p.numR);
  t.numS = static_cast<std::uint8_t>(p.numS);
  sheet::ChangeMatrix(sheet, t.numR, t.numS);
  t.matrix = std::move(matrix);
  t.exact = {};  // the load fills the doubles only
  t.basis.assign(p.numR + 1, 0);
  for (int i = 1; i <= p.numR; ++i) t.basis[i] = static_cast<std::int8_t>(p.basis[i - 1]);
  // Written as ShowTable writes a tableau, each cell stating its value
  // exactly, so that the next solve reads what the file held.
  auto text = [&](const lp::Rational& x) { return programCellText(x, separator, fractions); };
  for (int j = 1; j <= p.numS; ++j) {
    for (int i = 1; i <= p.numR; ++i) sheet.StringGrid1.setCell(j, i, text(p.A[i - 1][j - 1]));
    sheet.StringGrid3.setCell(j, 0, text(p.c[j - 1]));
  }
  sheet.Edit1.setText(text(p.v));
  for (int i = 1; i <= p.numR; ++i) {
    sheet.StringGrid4.setCell(0, i, text(p.b[i - 1]));
    sheet.StringGrid2.setCell(0, i, number_text::intToText(t.basis[i]));
  }
}

lp::Program loadIntoSheet(const std::string& path, tableau::Tableau& t, sheet::Sheet& sheet,
                          std::string_view separator) {
  lp::Program p = loadProgram(path);
  showProgram(p, t, sheet, separator);
  return p;
}

std::optional<lp::Program> Button1Click(tableau::Tableau& t, sheet::Sheet& sheet,
                                        core::UserDialogs& dialogs, std::string_view separator) {
  const auto path = dialogs.askOpenFileName(workingFolder());
  if (!path) return std::nullopt;
  return loadIntoSheet(*path, t, sheet, separator);
}

}  // namespace problem_file
