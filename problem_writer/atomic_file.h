// Writing a file so that a failure never loses the old one.
#pragma once

#include <string>
#include <string_view>

namespace problem_writer {

// Writes `content` to `path`: into a temporary file in the same folder, which
// is flushed to disk and then renamed over the target, so that the target is
// either the old file, whole, or the new one. The new file keeps the old
// one's permissions (a new one gets the usual ones under the umask). A
// symbolic link is followed to the file it names.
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

}  // namespace problem_writer
