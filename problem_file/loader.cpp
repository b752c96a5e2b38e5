#include "problem_file/loader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/error.h"
#include "problem_file/io_error.h"
#include "tableau/display.h"

namespace problem_file {
namespace {

// Closes the file on every path out of the command.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() { ::close(fd_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

std::string workingFolder() {
  std::error_code error;
  const auto folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

}  // namespace

void readProblem(TextReader& reader, tableau::Tableau& t, sheet::Sheet& sheet) {
  // Four bytes tell "max" from every other line, however long.
  sheet.RadioGroup1.setItemIndex(reader.readLine(4) == "max" ? 1 : 0);
  const std::int32_t rows = readInteger(reader);
  const std::int32_t cols = readInteger(reader);
  reader.skipLine();
  // Checked before the counts are cut to 8 bits, so that 258 is not taken for 2.
  if (rows < sheet::kMinSize || rows > sheet::kMaxSize || cols < sheet::kMinSize ||
      cols > sheet::kMaxSize) {
    throw core::Error("Problem size out of range (" + std::to_string(rows) + " x " +
                      std::to_string(cols) + ")");
  }
  t.numR = static_cast<std::uint8_t>(rows);
  t.numS = static_cast<std::uint8_t>(cols);
  sheet::ChangeMatrix(sheet, t.numR, t.numS);
  tableau::resize(t);
  for (int i = 0; i <= t.numR; ++i) {
    for (int j = 1; j <= t.numS + 1; ++j) t.matrix[i][j] = readReal(reader);
    reader.skipLine();
  }
  for (int i = 1; i <= t.numR; ++i) t.basis[i] = static_cast<std::int8_t>(readInteger(reader));
}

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

void Button1Click(tableau::Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                  std::string_view separator) {
  const auto path = dialogs.askOpenFileName(workingFolder());
  if (!path) return;
  {
    const int fd = openProblemFile(*path);
    const FileCloser closer(fd);
    TextReader reader(fd);
    readProblem(reader, t, sheet);
  }
  tableau::ShowTable(t, sheet, separator);
}

}  // namespace problem_file
