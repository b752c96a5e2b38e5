#include "problem_writer/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "problem_file/io_error.h"

namespace problem_writer {
namespace {

[[noreturn]] void fail(int errnum) { throw core::Error(problem_file::ioErrorText(errnum)); }

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
    std::vector<char> name(path_.begin(), path_.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) fail(errno);
    path_ = name.data();
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
  }
  void keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

// The file a path names once its symbolic links are followed; the path
// itself when it names nothing yet.
std::string resolved(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real) != nullptr) return real;
  return path;  // a dangling link: the rename replaces the link
}

// Whether `path` names a stream rather than a file of its own: a pipe or a
// character device (a terminal, /dev/null), or anything reached through /dev
// or /proc, such as /dev/stdout and /proc/self/fd/1 whatever they lead to.
// Nothing there is ever replaced: with its descriptor closed, /dev/stdout
// would otherwise be a dangling link that the rename replaces.
bool namesAStream(const std::string& path) {
  const auto system = [](std::string_view p) { return p.rfind("/dev/", 0) == 0 || p.rfind("/proc/", 0) == 0; };
  if (system(path)) return true;
  char target[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
  if (length > 0 && system(std::string_view(target, static_cast<std::size_t>(length)))) return true;
  struct stat file {};
  return ::stat(path.c_str(), &file) == 0 && (S_ISFIFO(file.st_mode) || S_ISCHR(file.st_mode));
}

// A stream cannot be renamed over, nor has it an old text to keep: the text
// goes straight into it, after what it holds (the shell's ">>" stays an
// append). Opening a pipe waits for its reader, as any writer into a pipe does.
bool writtenIntoStream(const std::string& path, std::string_view content) {
  if (!namesAStream(path)) return false;
  struct stat file {};
  if (::stat(path.c_str(), &file) == 0 && S_ISBLK(file.st_mode)) {
    throw core::Error("Not a regular file");  // a disk is no place for a text
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EISDIR) throw core::Error("Not a regular file");
    fail(errno);
  }
  const auto failWith = [fd](int error) {
    ::close(fd);
    fail(error);
  };
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) failWith(errno);
    done += static_cast<std::size_t>(written);
  }
  if (::close(fd) != 0) fail(errno);
  return true;
}

}  // namespace

void writeFileAtomically(const std::string& requested, std::string_view content) {
  if (requested.empty()) fail(ENOENT);
  if (writtenIntoStream(requested, content)) return;
  const std::string path = resolved(requested);
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) fail(EISDIR);

  mode_t mode = 0666;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) throw core::Error("Not a regular file");
    // A file the user may not write is not replaced, even where the folder
    // would allow the rename.
    if (::access(path.c_str(), W_OK) != 0) fail(errno);
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    fail(errno);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  // Hidden, and named after the target, so that a left-over one is recognisable.
  TemporaryFile temporary((slash == std::string::npos ? "" : folder) + "." + base + ".XXXXXX");
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(temporary.fd(), data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fchmod(temporary.fd(), mode) != 0) fail(errno);
  if (::fsync(temporary.fd()) != 0) fail(errno);
  temporary.close();
  if (::rename(temporary.path().c_str(), path.c_str()) != 0) fail(errno);
  temporary.keep();
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace problem_writer
