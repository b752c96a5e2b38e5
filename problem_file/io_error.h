// The texts of file errors, by the operating system's error number.
#pragma once

#include <string>

namespace problem_file {

//   ioErrorText(ENOENT)  -> "File not found"
//   ioErrorText(ENOTDIR) -> "Invalid filename"
//   ioErrorText(EMFILE)  -> "Too many open files"
//   ioErrorText(EACCES)  -> "File access denied"
//   ioErrorText(EIO)     -> "I/O error 5"
[[nodiscard]] std::string ioErrorText(int errnum);

}  // namespace problem_file
