#include "problem_writer/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <cstring>
#include <random>
#include <vector>

#include "core/error.h"
#include "problem_file/io_error.h"

namespace problem_writer {
namespace {

int openUnnamed(const char* folder) { return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }

constexpr FileCalls kSystemCalls{::fsync, ::rename, ::linkat, openUnnamed};
thread_local const FileCalls* tCalls = &kSystemCalls;

const FileCalls& calls() { return *tCalls; }

[[noreturn]] void fail(int errnum) { throw core::Error(problem_file::ioErrorText(errnum)); }

// The temporary file's name, its last six letters chosen at random: fixed in
// length whatever the target's, so that a target name of the longest valid
// length still works.
constexpr char kTemporaryPattern[] = ".simplex-XXXXXX";
constexpr std::size_t kRandomLetters = 6;

void writeAll(int fd, std::string_view content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// A file in the target's folder that is written before it takes the target's
// place. Unnamed (O_TMPFILE) where the file system allows, so that nothing is
// left whatever happens to the process; else named after kTemporaryPattern
// and removed unless it has taken the target's place.
class TemporaryFile {
 public:
  // `folder` is the folder to open ("." or ending in "/"); `prefix` what
  // goes before a name in it ("" or `folder`).
  TemporaryFile(const std::string& folder, std::string prefix) : prefix_(std::move(prefix)) {
    // Linking an unnamed file in needs its /proc name.
    if (::access("/proc/self/fd", X_OK) == 0) {
      fd_ = calls().openUnnamed(folder.c_str());
      if (fd_ >= 0) return;
      // Only a file system (or kernel) without unnamed files falls back.
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
    }
    std::string pattern = prefix_ + kTemporaryPattern;
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) fail(errno);
    name_ = std::move(pattern);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }

  // A copy that only this process needs: its name, if any, goes at once.
  void forgetName() {
    if (!name_.empty()) ::unlink(name_.c_str());
    name_.clear();
  }

  // Puts the written file, flushed, in the place of `target`, replacing
  // whatever is there; `replacing` says whether there is an old file. The
  // steps between a new name and the rename are as few as can be: a process
  // killed there leaves that name behind.
  void replace(const std::string& target, bool replacing) {
    if (name_.empty()) {
      // With no old file the unnamed file becomes the target in one step.
      if (!replacing) {
        if (link(target) == 0) return;
        if (errno != EEXIST) fail(errno);
      }
      linkUnderTemporaryName();
    }
    if (calls().rename(name_.c_str(), target.c_str()) != 0) fail(errno);
    name_.clear();
  }

 private:
  int link(const std::string& to) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return calls().linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
  }

  void linkUnderTemporaryName() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = prefix_ + kTemporaryPattern;
      for (std::size_t k = name.size() - kRandomLetters; k < name.size(); ++k) name[k] = kLetters[letter(random)];
      if (link(name) == 0) {
        name_ = std::move(name);
        return;
      }
      if (errno != EEXIST) fail(errno);
    }
    fail(EEXIST);
  }

  std::string prefix_;
  std::string name_;  // empty while the file has no name
  int fd_ = -1;
};

// Closes a descriptor on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_;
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

// Whether the file has extended attributes (ACLs are kept as such) that a
// new file would not get. The security label is left out: a new file in the
// same folder gets one of its own.
bool hasExtendedAttributes(const std::string& path) {
  for (;;) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return false;  // none, or a file system without them
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
    if (got <= 0) return false;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += std::strlen(&names[at]) + 1) {
      if (std::strcmp(&names[at], "security.selinux") != 0) return true;
    }
    return false;
  }
}

// Gives the new file the old one's owner and group; false where that is not
// permitted (only root may give a file away, only a member of a group give
// it that group).
bool keepOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) fail(errno);
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  if (::fstat(fd, &now) != 0) fail(errno);
  return now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

// Copies `size` bytes from the start of `from` to the start of `to`.
void copyContents(int from, int to, off_t size) {
  std::vector<char> buffer(64 * 1024);
  off_t at = 0;
  while (at < size) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno);
    if (got == 0) break;  // shorter than it was
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) fail(errno);
      done += put;
    }
    at += got;
  }
}

// Writes the old file itself, so that it stays the same file with its
// owner, group, ACLs, attributes and links; an unnamed copy of the old
// contents is put back if the new ones cannot be written and flushed.
void writeInPlace(const std::string& path, const std::string& folder, const std::string& prefix,
                  std::string_view content) {
  const Descriptor target(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (target.fd() < 0) fail(errno);
  struct stat old {};
  if (::fstat(target.fd(), &old) != 0) fail(errno);
  if (!S_ISREG(old.st_mode)) throw core::Error("Not a regular file");

  TemporaryFile copy(folder, prefix);
  copy.forgetName();
  copyContents(target.fd(), copy.fd(), old.st_size);
  try {
    if (::lseek(target.fd(), 0, SEEK_SET) != 0) fail(errno);
    writeAll(target.fd(), content);
    if (::ftruncate(target.fd(), static_cast<off_t>(content.size())) != 0) fail(errno);
    if (calls().fsync(target.fd()) != 0) fail(errno);
  } catch (...) {
    // The old contents back, as whole as they were; the first error is the
    // one to report.
    try {
      copyContents(copy.fd(), target.fd(), old.st_size);
    } catch (const core::Error&) {
    }
    if (::ftruncate(target.fd(), old.st_size) != 0) {
    }
    (void)::fsync(target.fd());
    throw;
  }
}

// The rename (or the new name) itself reaches the disk with the folder.
void syncFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

const FileCalls& systemFileCalls() { return kSystemCalls; }

ScopedFileCalls::ScopedFileCalls(const FileCalls& calls) : calls_(calls), previous_(tCalls) { tCalls = &calls_; }

ScopedFileCalls::~ScopedFileCalls() { tCalls = previous_; }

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
  const bool replacing = ::stat(path.c_str(), &old) == 0;
  if (replacing) {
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

  const std::string prefix = slash == std::string::npos ? "" : folder;
  // What a new file could not carry over keeps the old file, written in place.
  if (replacing && (old.st_nlink > 1 || hasExtendedAttributes(path))) {
    writeInPlace(path, folder, prefix, content);
    return;
  }
  {
    TemporaryFile temporary(folder, prefix);
    if (!replacing || keepOwner(temporary.fd(), old)) {
      writeAll(temporary.fd(), content);
      // After the owner: a change of owner clears the setuid and setgid bits.
      if (::fchmod(temporary.fd(), mode) != 0) fail(errno);
      if (calls().fsync(temporary.fd()) != 0) fail(errno);
      temporary.replace(path, replacing);
      syncFolder(folder);
      return;
    }
  }
  writeInPlace(path, folder, prefix, content);
}

}  // namespace problem_writer
