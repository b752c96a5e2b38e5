// Writing a file so that a failure never loses the old one.
#pragma once

#include <string>
#include <string_view>

namespace problem_writer {

// Writes `content` to `path` so that the target is either the old file,
// whole, or the new one, and keeps what the old file had:
//
// - The new text goes into a temporary file in the same folder, which is
//   flushed to disk and then put in the target's place. Where the file system
//   allows, the temporary file has no name while it is written (O_TMPFILE),
//   so a crash leaves nothing behind; it gets a name only at the end: the
//   target's own when there is no old file, else for the instant between
//   linking it in and the rename over the target. Elsewhere it is named
//   ".simplex-XXXXXX", a fixed length, so that any valid target name works.
// - The new file keeps the old one's owner, group and permissions (a new one
//   gets the usual ones under the umask). Where the owner or group cannot be
//   kept (a group member saving a colleague's file), or the old file has
//   ACLs, extended attributes or other hard links, the old file is written in
//   place instead: a copy of its contents is kept, unnamed, until the new
//   contents are flushed, and put back on a failure. So the owner never
//   changes, and a setuid or setgid bit is never carried to another owner's
//   file.
// - A symbolic link is followed to the file it names.
//
// On any failure the old file stays as it was, no temporary file is left and
// core::Error carries the file error's text as loading gives it:
// "File access denied", "File not found" (no such folder), "Invalid filename",
// "Not a regular file" (a folder as the target), "I/O error 28" (disk full).
//
// A stream is written into directly, with no temporary file, after what it
// already holds: a FIFO, a character device (a terminal, /dev/null) and
// whatever is reached through /dev or /proc (/dev/stdout, /dev/fd/3), which
// is never replaced. A block device there is "Not a regular file".
void writeFileAtomically(const std::string& path, std::string_view content);

// The system calls of a save whose failure must leave the old file whole: a
// seam, so that tests can make them fail (or stop the process) on purpose.
struct FileCalls {
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  // Opens an unnamed file for reading and writing in `folder` (O_TMPFILE); fails with
  // EOPNOTSUPP where the file system has none.
  int (*openUnnamed)(const char* folder);
};

// The operating system's own calls.
[[nodiscard]] const FileCalls& systemFileCalls();

// While it lives, the saves of this thread make (a copy of) `calls` instead
// of the system's. Scopes nest.
class ScopedFileCalls {
 public:
  explicit ScopedFileCalls(const FileCalls& calls);
  ~ScopedFileCalls();
  ScopedFileCalls(const ScopedFileCalls&) = delete;
  ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;

 private:
  FileCalls calls_;
  const FileCalls* previous_;
};

}  // namespace problem_writer
